/*
 * Turns JSON descriptions of mix maps into binary images made of 32-bit words. The folder walk
 * reads each source, FromJson fills a MixMapWriter from its text, and Write lays out a header, a
 * table of states and then the states themselves. Offsets are written as placeholders first and
 * patched when the place of their target is known. The parsing helpers report trouble by throwing,
 * and FromJson turns that into a message and a false result. Write itself reports nothing: values
 * too large for their bit field are masked.
 */
#include "lib/MixMapWriter.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "lib/ChunkWriter.h"

using namespace Morvex;
namespace fs = std::filesystem;

namespace {

// The image under construction. Positions are given in bytes, as the format's offsets are, though
// storage is by whole words.
class Words {
public:
    // The offset at which the next Put will land, so it must be taken before the block it is to
    // point at is written.
    size_t Here() const { return mWords.size() * 4; }
    void Put(unsigned v) { mWords.push_back(v); }
    // Replaces a word already put; the offset must be a multiple of 4 below Here().
    void PutAt(size_t byteOffset, unsigned v) { mWords[byteOffset / 4] = v; }
    std::vector<unsigned char> Bytes() const
    {
        // The words are copied as they lie in memory, which gives the byte order of the machine
        // running the writer. An empty list is skipped because its data pointer may be null.
        std::vector<unsigned char> out(mWords.size() * 4);
        if (!out.empty()) std::memcpy(out.data(), mWords.data(), out.size());
        return out;
    }

private:
    std::vector<unsigned> mWords;
};

// The swing as a signed 16-bit value with the number of scale ids above it: -600 with two scales
// gives 0x0002FDA8. The count has five bits, so 31 ids are the most it can express.
unsigned ScaleCntSwing(int swing, size_t scales)
{
    return (static_cast<unsigned>(swing) & 0xFFFF) | (static_cast<unsigned>(scales & 0x1F) << 16);
}

// Holds 0 to 4095 frames; higher bits are cut off, so 4096 would become 0.
unsigned Field12(int frames) { return static_cast<unsigned>(frames) & 0xFFF; }

// Appends one state: eight header words, then a block for each list that is not empty. Records
// vary in length, since their ids follow them directly, so a block can only be walked from its
// start by the counts in its records.
void WriteState(Words& w, const MixMapWriter::State& s)
{
    const size_t hdr = w.Here();
    // Word 0 is the state's index. The others start as absent, and blockAt replaces those whose
    // block is written, so an empty list keeps the absent mark.
    for (int i = 0; i < 8; ++i) w.Put(i == 0 ? static_cast<unsigned>(s.index) : static_cast<unsigned>(kMixMapAbsent));
    // Call this just before the first word of a block. The offset counts from the state's own
    // header, so the first block written is at 32.
    auto blockAt = [&](int field) { w.PutAt(hdr + 4 * field, static_cast<unsigned>(w.Here() - hdr)); };
    const unsigned state = static_cast<unsigned>(s.index) & 0xFF;

    if (!s.mixControls.empty()) {
        blockAt(1);
        w.Put(static_cast<unsigned>(s.mixControls.size()));
        // Three zero words fill the block header to four words; the master channel block uses the
        // first of them for its object count.
        for (int i = 0; i < 3; ++i) w.Put(0);
        for (const MixMapWriter::MixControl& c : s.mixControls) {
            // The curve replaces bits 24 to 27 of the input id; curve 8 puts 0x08000000 there.
            w.Put((c.input & ~0x0F000000u) | ((static_cast<unsigned>(c.curve) & 0xF) << 24));
            w.Put(ScaleCntSwing(c.swing, c.scales.size()));
            for (unsigned id : c.scales) w.Put(id);
        }
    }
    if (!s.controls3D.empty()) {
        blockAt(2);
        w.Put(static_cast<unsigned>(s.controls3D.size()));
        for (int i = 0; i < 3; ++i) w.Put(0);
        for (const MixMapWriter::Control3D& c : s.controls3D) {
            // Here the same four bits carry the number of cameras, so a control can have at most
            // 15.
            w.Put((c.controller & ~0x0F000000u) | ((static_cast<unsigned>(c.cameras.size()) & 0xF) << 24));
            for (const MixMapWriter::CameraEntry& e : c.cameras) {
                w.Put((static_cast<unsigned>(e.camera & 0xF) << 24) | (static_cast<unsigned>(e.distanceSource & 0xF) << 12) |
                      (static_cast<unsigned>(e.azimuthSource & 0xF) << 8));
                // The curves are not packed in index order: from the top they are 0, 2, 3, 1.
                // Curves {1, 2, 3, 4} give 0x1342 in the upper half; the lower half is the signed
                // Doppler velocity.
                w.Put((static_cast<unsigned>(e.curves[0] & 0xF) << 28) | (static_cast<unsigned>(e.curves[1] & 0xF) << 16) |
                      (static_cast<unsigned>(e.curves[2] & 0xF) << 24) | (static_cast<unsigned>(e.curves[3] & 0xF) << 20) |
                      (static_cast<unsigned>(e.dopplerVelocity) & 0xFFFF));
                // One word for each boundary, the maximum above the minimum, 15 bits each: 5 to
                // 100 gives 0x00640005.
                for (int k = 0; k < 4; ++k)
                    w.Put((static_cast<unsigned>(e.maxDistance[k] & 0x7FFF) << 16) | static_cast<unsigned>(e.minDistance[k] & 0x7FFF));
            }
        }
    }
    if (!s.events.empty()) {
        blockAt(6);
        w.Put(static_cast<unsigned>(s.events.size()));
        for (int i = 0; i < 3; ++i) w.Put(0);
        unsigned index = 0;
        for (const MixMapWriter::Event& e : s.events) {
            // The low byte is the event's position in the list, so reordering the events changes
            // the number each one carries.
            w.Put((static_cast<unsigned>(DMIXID_EVTCTL) << 29) | (static_cast<unsigned>(e.envelope & 0xF) << 24) | (state << 16) |
                  (e.gated ? kMixEvtGated : 0u) | (e.levelMode ? kMixEvtLevelMode : 0u) | (e.retrigger ? kMixEvtRetrigger : 0u) |
                  (index++ & 0xFF));
            w.Put(ScaleCntSwing(e.swing, e.scales.size()));
            w.Put(e.trigger);
            // Times take the low 12 bits of a half word and curves the four bits above: an attack
            // of 30 frames with curve 9 gives 0x901E.
            w.Put(Field12(e.attack) | (static_cast<unsigned>(e.attackCurve & 0xF) << 12));
            w.Put(Field12(e.sustain) | (static_cast<unsigned>(e.decayCurve & 0xF) << 12) | (Field12(e.decay) << 16));
            w.Put(Field12(e.release) | (static_cast<unsigned>(e.releaseCurve & 0xF) << 12) |
                  (static_cast<unsigned>(e.sustainLevel & 0xFFFF) << 16));
            for (unsigned id : e.scales) w.Put(id);
        }
    }
    if (!s.subChannels.empty()) {
        blockAt(3);
        w.Put(static_cast<unsigned>(s.subChannels.size()));
        for (int i = 0; i < 3; ++i) w.Put(0);
        for (const MixMapWriter::SubChannel& c : s.subChannels) {
            // Bit 28 marks a sub channel; the master channels below write the same word without
            // it.
            w.Put((1u << 28) | (static_cast<unsigned>(c.inputs.size() & 0xFF) << 16) | (state << 8));
            // The lower limit is kept as 16-bit two's complement, -10000 becoming 0xD8F0. The
            // upper limit has 15 bits and no sign.
            w.Put((static_cast<unsigned>(c.upper & 0x7FFF) << 16) | (static_cast<unsigned>(c.lower + 65536) & 0xFFFF));
            for (unsigned id : c.inputs) w.Put(id);
        }
    }
    if (!s.masterChannels.empty()) {
        blockAt(4);
        w.Put(static_cast<unsigned>(s.masterChannels.size()));
        // Distinct destinations: channels sending to one object follow each other.
        unsigned objects = 0;
        // Counts runs, not unique ids: objects A, A, B give 2, but A, B, A give 3. The list must
        // therefore come grouped by object.
        for (size_t i = 0; i < s.masterChannels.size(); ++i)
            if (i == 0 || s.masterChannels[i].object != s.masterChannels[i - 1].object) ++objects;
        w.Put(objects);
        w.Put(0);
        w.Put(0);
        for (const MixMapWriter::MasterChannel& c : s.masterChannels) {
            w.Put((static_cast<unsigned>(c.inputs.size() & 0xFF) << 16) | (state << 8));
            w.Put(static_cast<unsigned>(c.base & 0xFFFF) << 16);
            w.Put(c.object);
            for (unsigned id : c.inputs) w.Put(id);
        }
        // The preset block has no header of its own. It holds a record for every master channel in
        // the same order, with a count of 0 where there are no presets, so both blocks can be
        // walked together.
        blockAt(5);
        for (const MixMapWriter::MasterChannel& c : s.masterChannels) {
            w.Put((static_cast<unsigned>(c.presetType & 0xF) << 24) | static_cast<unsigned>(c.presets.size() & 0xFF));
            // One word a preset: slot 1 with no 3D input (31) and offset 0 gives 0x07E00000. The
            // offset is a signed 16-bit value.
            for (const MixMapWriter::Preset& p : c.presets)
                w.Put((p.azimuth ? 0x80000000u : 0u) | (static_cast<unsigned>(p.slot & 0x1F) << 26) |
                      (static_cast<unsigned>(p.input3D & 0x1F) << 21) | (static_cast<unsigned>(p.offset) & 0xFFFF));
        }
    }
}

}  // namespace

// The third header word, 16, is the byte offset of the state table, which has one entry for each
// of numStates. Table entries count from the start of the image, unlike the offsets inside a
// state.
std::vector<unsigned char> MixMapWriter::Write() const
{
    Words w;
    w.Put(static_cast<unsigned>(mapId));
    w.Put(static_cast<unsigned>(numStates));
    w.Put(16);
    w.Put(0);
    for (int i = 0; i < numStates; ++i) w.Put(static_cast<unsigned>(kMixMapAbsent));
    for (const State& s : states) {
        // A state outside the table has no entry to patch, so it is left out. If two states share
        // an index, the entry points at the later one.
        if (s.index < 0 || s.index >= numStates) continue;
        w.PutAt(16 + 4 * static_cast<size_t>(s.index), static_cast<unsigned>(w.Here()));
        WriteState(w, s);
    }
    return w.Bytes();
}

// --- the JSON source ----------------------------------------------------------

namespace {

using nlohmann::json;

// Not derived from std::exception, so FromJson needs a handler for it beside the one for the JSON
// library.
struct JsonError {
    std::string text;
};

// In this table and the three below, a name's position is the number that goes into the image. The
// order must match the enums, and a new name belongs at its enum value.
const char* const kStateNames[] = {"eMM_MAIN",      "eMM_MUSIC",       "eMM_PLAYERCAR", "eMM_AIRACECAR",
                                   "eMM_COPCAR",    "eMM_TRAFFIC",     "eMM_ENVIRONMENT", "eMM_COLLISION",
                                   "eMM_DRIVEBY",   "eMM_TRUCK",       "eMM_PICKUP"};
const char* const kCurveNames[] = {"SHAPE_DWN_EQPWR",         "SHAPE_UP_EQPWR",         "SHAPE_DWN_EQPWR_SQ",
                                   "SHAPE_UP_EQPWR_SQ",       "SHAPE_DWN_ONE_MIN_EQPWR", "SHAPE_UP_ONE_MIN_EQPWR",
                                   "SHAPE_DWN_ONE_MIN_EQPWR_SQ", "SHAPE_UP_ONE_MIN_EQPWR_SQ", "SHAPE_DWN_LINEAR",
                                   "SHAPE_UP_LINEAR"};
const char* const kEnvelopeNames[] = {"DMENV_AR", "DMENV_ASR", "DMENV_ATR", "DMENV_ADSR", "DMENV_LFO"};
const char* const kPresetNames[] = {"DMX_VOL", "DMX_PITCH", "DMX_FREQ", "DMX_AZIM", "DMX_DEPTH"};

// Exact, case-sensitive match. An unknown name throws instead of returning a marker, so callers
// can use the result unchecked.
template <size_t N>
int NameIndex(const char* const (&names)[N], const std::string& name, const char* what)
{
    for (size_t i = 0; i < N; ++i)
        if (name == names[i]) return static_cast<int>(i);
    throw JsonError{std::string("unknown ") + what + " \"" + name + "\""};
}

// "KIND STATE N [SLOT]": mixctl, sub, master, 3d and event name elements by
// index; object and controller name a game object and its input slot.
unsigned ParseId(const json& j)
{
    // A plain number is taken as an id already packed; a negative one is not unsigned and fails
    // the next test.
    if (j.is_number_unsigned()) return j.get<unsigned>();
    if (!j.is_string()) throw JsonError{"an id is neither a number nor a text"};
    std::istringstream in(j.get<std::string>());
    std::string kind, state;
    unsigned a = 0, b = 0;
    in >> kind >> state >> a;
    // Tested before SLOT is read, because SLOT may be missing and then stays 0. "controller
    // eMM_PLAYERCAR 0 1" gives state 2, number 0, slot 1.
    if (!in) throw JsonError{"id \"" + j.get<std::string>() + "\" is not KIND STATE N"};
    const unsigned s = static_cast<unsigned>(NameIndex(kStateNames, state, "state"));
    if (kind == "object" || kind == "controller") {
        in >> b;
        return MakeDMixObjectID(kind == "object" ? DMIXID_SFXOBJ : DMIXID_SFXCTL, s, a, b);
    }
    if (kind == "mixctl") return MakeDMixElementID(DMIXID_MIXCTL, s, a);
    if (kind == "sub" || kind == "master") return MakeDMixChannelID(kind == "sub", s, a);
    if (kind == "3d") return MakeDMixElementID(DMIXID_3DMIXCTL, s, a);
    if (kind == "event") return MakeDMixElementID(DMIXID_EVTCTL, s, a);
    throw JsonError{"unknown id kind \"" + kind + "\""};
}

// A missing key means no ids. The order of the source is kept.
std::vector<unsigned> ParseIds(const json& o, const char* key)
{
    std::vector<unsigned> ids;
    if (o.contains(key))
        for (const json& j : o.at(key)) ids.push_back(ParseId(j));
    return ids;
}

// Lists and fields read with value() may be left out and take the default given; those read with
// at() are required, and the library throws when they are missing.
void ParseState(const json& o, MixMapWriter::State& s)
{
    for (const json& c : o.value("mixControls", json::array())) {
        MixMapWriter::MixControl m;
        m.input = ParseId(c.at("input"));
        m.curve = NameIndex(kCurveNames, c.at("curve").get<std::string>(), "curve");
        m.swing = c.value("swing", 0);
        m.scales = ParseIds(c, "scales");
        s.mixControls.push_back(m);
    }
    for (const json& c : o.value("controls3D", json::array())) {
        MixMapWriter::Control3D m;
        m.controller = ParseId(c.at("controller"));
        for (const json& e : c.at("cameras")) {
            MixMapWriter::CameraEntry ce;
            ce.camera = e.value("camera", 0);
            ce.distanceSource = e.value("distanceSource", 0);
            ce.azimuthSource = e.value("azimuthSource", 0);
            ce.dopplerVelocity = e.value("dopplerVelocity", 0);
            for (int k = 0; k < 4; ++k) {
                // All four boundaries must be there, or at(k) throws; further ones are ignored.
                const json& b = e.at("boundaries").at(k);
                ce.curves[k] = NameIndex(kCurveNames, b.at("curve").get<std::string>(), "curve");
                ce.minDistance[k] = b.at("min").get<int>();
                ce.maxDistance[k] = b.at("max").get<int>();
            }
            m.cameras.push_back(ce);
        }
        s.controls3D.push_back(m);
    }
    for (const json& c : o.value("events", json::array())) {
        MixMapWriter::Event e;
        e.envelope = NameIndex(kEnvelopeNames, c.at("envelope").get<std::string>(), "envelope");
        e.gated = c.value("gated", false);
        e.levelMode = c.value("levelMode", false);
        e.retrigger = c.value("retrigger", false);
        e.trigger = ParseId(c.at("trigger"));
        e.swing = c.value("swing", 0);
        e.attack = c.value("attack", 0);
        e.sustain = c.value("sustain", 0);
        e.decay = c.value("decay", 0);
        e.release = c.value("release", 0);
        e.sustainLevel = c.value("sustainLevel", 0);
        e.attackCurve = NameIndex(kCurveNames, c.value("attackCurve", std::string("SHAPE_UP_LINEAR")), "curve");
        e.decayCurve = NameIndex(kCurveNames, c.value("decayCurve", std::string("SHAPE_UP_LINEAR")), "curve");
        e.releaseCurve = NameIndex(kCurveNames, c.value("releaseCurve", std::string("SHAPE_UP_LINEAR")), "curve");
        e.scales = ParseIds(c, "scales");
        s.events.push_back(e);
    }
    for (const json& c : o.value("subChannels", json::array())) {
        MixMapWriter::SubChannel m;
        m.upper = c.value("upper", 0);
        m.lower = c.value("lower", -10000);
        m.inputs = ParseIds(c, "inputs");
        s.subChannels.push_back(m);
    }
    for (const json& c : o.value("masterChannels", json::array())) {
        MixMapWriter::MasterChannel m;
        m.base = c.value("base", 0);
        m.object = ParseId(c.at("object"));
        m.inputs = ParseIds(c, "inputs");
        m.presetType = NameIndex(kPresetNames, c.at("presetType").get<std::string>(), "preset type");
        for (const json& p : c.at("presets")) {
            MixMapWriter::Preset pr;
            pr.slot = p.at("slot").get<int>();
            pr.offset = p.value("offset", 0);
            // 31 stands for no 3D input, the largest value the five-bit field can hold.
            pr.input3D = p.value("input3D", 31);
            pr.azimuth = p.value("azimuth", false);
            m.presets.push_back(pr);
        }
        s.masterChannels.push_back(m);
    }
}

}  // namespace

// Text that does not parse leaves `out` untouched; a later error leaves it partly filled, so it is
// only of use after true.
bool MixMapWriter::FromJson(const std::string& text, MixMapWriter& out, std::string& error)
{
    try {
        const json doc = json::parse(text);
        out = MixMapWriter{};
        out.mapId = doc.value("mapId", 0);
        out.numStates = doc.value("numStates", static_cast<int>(eMM_MAX_MAIN_MIXSTATES));
        if (out.numStates < 0 || out.numStates > kMixMapMaxStates)
            throw JsonError{"numStates " + std::to_string(out.numStates) + " is not 0 to 25"};
        // The library iterates an object's keys in sorted order, so states are stored by name and
        // not by index. That does no harm, as the image's table finds each by its index.
        for (const auto& [name, state] : doc.at("states").items()) {
            State s;
            s.index = NameIndex(kStateNames, name, "state");
            if (s.index >= out.numStates) throw JsonError{"state " + name + " is beyond numStates"};
            ParseState(state, s);
            out.states.push_back(s);
        }
        return true;
    } catch (const JsonError& e) {
        error = e.text;
    } catch (const json::exception& e) {
        error = e.what();
    }
    return false;
}

// A missing source folder counts as success with nothing to build. The first source that fails
// ends the run, and the maps written before it stay on the disc.
bool MixMapWriter::BuildMixMapFiles(const std::string& srcDir, const std::string& discDir)
{
    const fs::path src = fs::path(srcDir) / "sound";
    std::error_code ec;
    if (!fs::is_directory(src, ec)) return true;
    const fs::path out = fs::path(discDir) / "SOUND" / "MixMaps";
    fs::create_directories(out, ec);
    if (ec) return false;
    for (const fs::directory_entry& entry : fs::directory_iterator(src, ec)) {
        if (entry.path().extension() != ".json") continue;
        if (entry.path().filename() == "CHECK.json") continue;  // the sound check's files (SoundCheckWriter)
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        MixMapWriter map;
        std::string error;
        // A file that could not be read arrives as empty text, which is not valid JSON, so it is
        // reported here too.
        if (!MixMapWriter::FromJson(text.str(), map, error)) {
            std::fprintf(stderr, "mix map %s: %s\n", entry.path().c_str(), error.c_str());
            return false;
        }
        const fs::path target = out / (entry.path().stem().string() + ".mxb");
        if (!ChunkWriter::WriteBytes(target.c_str(), map.Write())) return false;
    }
    // If the folder could not be opened the loop did not run, and only `ec` tells.
    return !ec;
}
