/*
 * Turns the music source into map and stream files: Build walks the tracks and runs BuildMode for
 * each of the two modes. BuildMode walks the mode's events, and a phrase gets its node and its
 * synthesised samples when an event or an ending first reaches it, so a phrase nothing reaches is
 * left out. Nodes and sources grow in step, which ties node n to sample n - 1. The stream is laid
 * out before the map is written, because the map's sample table holds the stream's offsets.
 */
#include "lib/MusicDiscWriter.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "lib/ChunkWriter.h"
#include "lib/MusicMapWriter.h"
#include "lib/MusicStreamWriter.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace MusicDiscWriter {

namespace {
// A multiple of 1000, so a millisecond is exactly 32 samples and the integer division in
// SynthesisePhrase loses nothing.
constexpr int kRate = 32000;

bool Refuse(const fs::path& source, const std::string& why)
{
    std::fprintf(stderr, "%s: %s\n", source.c_str(), why.c_str());
    return false;
}

// The names are joined to output paths, so a separator, a colon or a ".." is refused, even inside
// a longer name such as "a..b".
bool PlainName(const std::string& name)
{
    return !name.empty() && name.find_first_of("\\/:") == std::string::npos && name.find("..") == std::string::npos;
}

// One mode's map and stream: each phrase its events name becomes a node.
bool BuildMode(const json& mode, const json& phrases, int noteMs, float loudness, const fs::path& source,
               const fs::path& out)
{
    const std::string mapName = mode.value("map", ""), streamName = mode.value("stream", "");
    if (!PlainName(mapName) || !PlainName(streamName) || !mode.contains("events") || !mode["events"].is_array())
        return Refuse(source, "a mode without its map, stream and events");
    std::map<std::string, int> nodeOf;
    std::vector<SampleFileSource> sources;
    MusicMapWriter w;
    w.tracks.push_back({});
    MusicMapWriter::Node entry;
    entry.index = 0;
    entry.partID = 0;
    w.nodes.push_back(entry);
    // Each phrase a node once: a loop repeats until an event moves on; an
    // ending plays once, then stops or goes on into the phrase it names.
    std::string error;
    // Gives the node of a phrase, or -1 with `error` set, and calls itself through `self` for the
    // phrase an ending names. A 0 in nodeOf means not made yet, which works because node 0 is the
    // entry.
    auto nodeFor = [&](const std::string& phrase, auto& self) -> int {
        int& node = nodeOf[phrase];
        if (node != 0) return node;
        const json& p = phrases[phrase];
        SampleFileSource s;
        s.sampleRate = kRate;
        s.samples = SynthesisePhrase(p.value("notes", std::vector<float>{}), noteMs, loudness);
        sources.push_back(s);
        // Stored in nodeOf before the recursion below, so endings that lead round to each other
        // find the number and stop.
        node = static_cast<int>(w.nodes.size());
        const int selfNode = node;
        MusicMapWriter::Node n;
        n.index = node;
        n.partID = 0;
        w.nodes.push_back(n);
        int next = selfNode;
        if (p.value("ends", false)) {
            next = -1;
            const std::string then = p.value("then", "");
            if (!then.empty()) {
                if (!phrases.contains(then) || then == phrase) {
                    error = "the ending \"" + phrase + "\" goes on into no other described phrase";
                    return -1;
                }
                next = self(then, self);
                if (next < 0) return -1;
            }
        }
        // Reached by index, since the recursion may have grown w.nodes and moved its elements.
        w.nodes[size_t(selfNode)].branches = {{0, 127, next}};
        return selfNode;
    };
    for (const json& e : mode["events"]) {
        if (!e.is_array() || e.size() != 2 || !e[0].is_string() || !e[1].is_string())
            return Refuse(source, "an event is not [id, phrase]");
        const std::string phrase = e[1].get<std::string>();
        if (!phrases.contains(phrase)) return Refuse(source, "the event phrase \"" + phrase + "\" is not described");
        const int node = nodeFor(phrase, nodeFor);
        if (node < 0) return Refuse(source, error);
        MusicMapWriter::Event ev;
        // Base 0 accepts decimal as well as 0x hex. The low 24 bits are kept, so 0x12345678
        // becomes 0x345678.
        ev.eventID = static_cast<int>(std::stoul(e[0].get<std::string>(), nullptr, 0) & 0xFFFFFFu);
        ev.actions = {MusicMapWriter::MakeAction(Path::PATHACT_BRANCHTO, {{"node", node}, {"ofsection", -1}})};
        w.events.push_back(ev);
    }
    // Node 1 is the phrase of the first event listed, so the order of the events decides where the
    // entry leads.
    w.nodes[0].branches = {{0, 127, 1}};
    const MusicStream stream = WriteMusicStream(sources);
    // The duration is in milliseconds: three notes of 250 ms are 24000 samples, and 24000 * 1000 /
    // 32000 gives 750.
    for (size_t i = 0; i < sources.size(); ++i)
        w.samples.push_back({stream.sampleOffsets[i],
                             static_cast<uint32_t>(sources[i].samples.size() * 1000 / kRate)});
    // Neither file is opened until the map is accepted, so a refused map leaves earlier output as
    // it was.
    const std::vector<unsigned char> map = w.Write(&error);
    if (map.empty()) return Refuse(source, mapName + ": " + error);
    if (!ChunkWriter::WriteBytes((out / mapName).c_str(), map)) return Refuse(out / mapName, "cannot write");
    if (!ChunkWriter::WriteBytes((out / streamName).c_str(), stream.bytes))
        return Refuse(out / streamName, "cannot write");
    return true;
}
}  // namespace

std::vector<float> SynthesisePhrase(const std::vector<float>& notesHz, int noteMs, float loudness)
{
    // A length of zero or less counts as 1 ms; 250 ms gives 32 * 250 = 8000 samples.
    const size_t perNote = static_cast<size_t>(kRate / 1000 * (noteMs > 0 ? noteMs : 1));
    std::vector<float> out(perNote * notesHz.size());
    for (size_t n = 0; n < notesHz.size(); ++n) {
        const double step = 2.0 * 3.14159265358979 * notesHz[n] / kRate;
        for (size_t i = 0; i < perNote; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(perNote);
            // Climbs over the first twentieth of the note, then falls in a line towards 0: 0.95 at
            // t = 0.05, 0.5 at t = 0.5. Notes start at zero and end near it, so they join without
            // a click.
            const float envelope = std::fmin(1.0f, t * 20.0f) * (1.0f - t);
            out[n * perNote + i] = loudness * envelope * static_cast<float>(std::sin(step * static_cast<double>(i)));
        }
    }
    return out;
}

bool Build(const std::string& srcDir, const std::string& discDir)
{
    const fs::path source = fs::path(srcDir) / "sound" / "music" / "MUSIC.json";
    std::error_code ec;
    if (!fs::exists(source, ec)) return true;
    std::ifstream in(source);
    std::stringstream text;
    text << in.rdbuf();
    // Checked first because json::parse throws on bad text.
    if (!json::accept(text.str())) return Refuse(source, "not JSON");
    const json j = json::parse(text.str());
    if (!j.contains("tracks") || !j["tracks"].is_array()) return Refuse(source, "no list of tracks");
    for (const json& track : j["tracks"]) {
        const std::string name = track.value("name", "");
        if (!PlainName(name) || !track.contains("phrases") || !track["phrases"].is_object())
            return Refuse(source, "a track without its directory name and phrases");
        const fs::path out = fs::path(discDir) / "SOUND" / "PFData" / name;
        fs::create_directories(out, ec);
        if (ec) return Refuse(out, "cannot create the folder");
        const int noteMs = track.value("noteMs", 250);
        const float loudness = track.value("loudness", 0.3f);
        // BuildMode has printed its own reason when it fails, so a message is added here just for
        // an absent mode.
        for (const char* mode : {"solo", "multiplayer"})
            if (!track.contains(mode) ||
                !BuildMode(track[mode], track["phrases"], noteMs, loudness, source, out))
                return track.contains(mode) ? false : Refuse(source, std::string("a track without its ") + mode + " mode");
    }
    return true;
}

}  // namespace MusicDiscWriter
