/*
 * Turns a JSON list of engine sounds into one crossfade table file each in the disc's SLK folder.
 * Build walks the list; for each entry ReadSide lays the given values over the defaults of a fresh
 * SideTable and checks their ranges, and WriteSideTable then synthesises the sweep and packs it
 * into the table's bytes. The first bad entry or failed write ends the build through Refuse, and
 * the files written before it stay on the disc.
 */
#include "lib/EngineSoundDiscWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "lib/ChunkWriter.h"
#include "lib/CrossfadeTableWriter.h"

namespace fs = std::filesystem;

namespace EngineSoundDiscWriter {

std::vector<unsigned char> WriteSideTable(const SideTable& side)
{
    using W = CrossfadeTableWriter;
    W w;
    // Only the first slot carries the side's RPM range; the other three run from 0 to 1.
    w.groups = {{0, {{side.rpmMin, side.rpmMax, side.rpmMin}, {0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}}}};
    W::Track track;
    track.id = 1;
    track.assets = {W::Window(0, side.windowIn, side.windowRise, side.windowOut, side.windowFall)};
    w.tracks = {track};
    const GranularData sweep = WriteGranularEngine(side.sweep);
    w.outputs = {{TMIX::kOutSlk, 0.0f, std::vector<unsigned char>(sweep.bytes.begin(), sweep.bytes.end())}};
    return w.Write();
}

namespace {

// Returns false so that a caller can report and give up in one statement.
bool Refuse(const fs::path& source, const char* why)
{
    std::fprintf(stderr, "%s: %s\n", source.c_str(), why);
    return false;
}

// A key left out keeps the value already in side, so an entry with only a file name gives the
// default table.
bool ReadSide(const nlohmann::json& t, SideTable& side)
{
    side.rpmMin = t.value("rpmMin", side.rpmMin);
    side.rpmMax = t.value("rpmMax", side.rpmMax);
    if (t.contains("window")) {
        const nlohmann::json& win = t["window"];
        side.windowIn = win.value("in", side.windowIn);
        side.windowRise = win.value("rise", side.windowRise);
        side.windowOut = win.value("out", side.windowOut);
        side.windowFall = win.value("fall", side.windowFall);
    }
    if (t.contains("sweep")) {
        const nlohmann::json& s = t["sweep"];
        GranularSweep& g = side.sweep;
        g.minRpm = s.value("minRpm", g.minRpm);
        g.maxRpm = s.value("maxRpm", g.maxRpm);
        g.cycles = s.value("cycles", g.cycles);
        g.segments = s.value("segments", g.segments);
        g.topCycles = s.value("topCycles", g.topCycles);
        g.sampleRate = s.value("sampleRate", g.sampleRate);
        g.level = s.value("level", g.level);
        if (s.contains("harmonics")) g.harmonics = s["harmonics"].get<std::vector<float>>();
    }
    const GranularSweep& g = side.sweep;
    // The fade in must end before the fade out starts: by default 500 + 400 = 900, well under
    // 10100. The limits on cycles and topCycles bound the size of the sweep, and there can't be
    // more segments than cycles.
    return side.rpmMin > 0.0f && side.rpmMax > side.rpmMin && side.windowRise > 0.0f && side.windowFall > 0.0f &&
           side.windowOut >= side.windowIn + side.windowRise && g.minRpm > 0.0f && g.maxRpm > g.minRpm &&
           g.cycles >= 2 && g.cycles <= 4096 && g.topCycles >= 0 && g.topCycles <= 4096 && g.segments >= 1 && g.segments <= g.cycles && g.sampleRate >= 8000 &&
           g.sampleRate <= 48000 && !g.harmonics.empty() && g.level > 0.0f && g.level <= 1.0f;
}

}  // namespace

bool Build(const std::string& srcDir, const std::string& discDir)
{
    const fs::path source = fs::path(srcDir) / "sound" / "engine" / "ENGINES.json";
    std::error_code ec;
    // The description is optional: without it nothing is created and the build still succeeds.
    if (!fs::exists(source, ec)) return true;
    std::ifstream in(source);
    std::stringstream text;
    text << in.rdbuf();
    // Checked first because parse throws on malformed text, while this way it ends as an ordinary
    // refusal.
    if (!nlohmann::json::accept(text.str())) return Refuse(source, "not JSON");
    const nlohmann::json j = nlohmann::json::parse(text.str());
    if (!j.contains("tables") || !j["tables"].is_array()) return Refuse(source, "no list of tables");
    const fs::path out = fs::path(discDir) / "SOUND" / "Engine" / "SLK";
    fs::create_directories(out, ec);
    if (ec) return Refuse(out, "cannot create the folder");
    for (const nlohmann::json& t : j["tables"]) {
        if (!t.contains("file") || !t["file"].is_string()) return Refuse(source, "a table without its file name");
        const std::string file = t["file"].get<std::string>();
        // A name like "a/b.bin" is refused, as no folders are made below the SLK one.
        if (file.empty() || fs::path(file).has_parent_path()) return Refuse(source, "a table file name with a folder");
        SideTable side;
        if (!ReadSide(t, side)) return Refuse(source, "a table out of range");
        if (!ChunkWriter::WriteBytes((out / file).c_str(), WriteSideTable(side))) return Refuse(out / file, "cannot write");
    }
    return true;
}

}  // namespace EngineSoundDiscWriter
