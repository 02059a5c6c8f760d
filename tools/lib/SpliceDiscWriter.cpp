/*
 * Turns a JSON list of banks into splice bank files, with every sound synthesised from a few
 * numbers instead of read from a recording. Build checks the source and makes the output folder,
 * then hands each bank to BuildBank. That checks every sound, synthesises and encodes its samples,
 * adds one or more splices that play them, and passes the collected bank to WriteSpliceBank. The
 * first refusal prints a message and ends the run, and banks written before it stay on disc.
 * Splice numbers follow from the order of the sounds, so moving a sound or changing its count
 * renumbers those after it.
 */
#include "lib/SpliceDiscWriter.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "lib/ChunkWriter.h"
#include "lib/SpliceBankWriter.h"
#include "sound/carsfx/WooshBlocks.h"

namespace fs = std::filesystem;

namespace SpliceDiscWriter {

// Generates noise from a seeded integer generator, so equal arguments give the same samples on
// each run. Any kind other than "sweep" gives the burst. Seed 0 is replaced by 1, so these two
// sound alike.
std::vector<float> SynthesiseSplice(const std::string& kind, float loudness, int milliseconds, uint32_t seed)
{
    // 32 samples a millisecond: 200 ms gives 6400 samples. Zero or negative lengths give an empty
    // result, and the loop with its division by n is not entered.
    const int n = 32 * milliseconds;  // 32000 Hz
    std::vector<float> out(size_t(n > 0 ? n : 0));
    uint32_t state = seed ? seed : 1;
    float low = 0.0f;
    for (int i = 0; i < n; ++i) {
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits of the state, less 2^23, give a value from -1 up to just below 1.
        const float noise = float(int32_t(state >> 8) - (1 << 23)) / float(1 << 23);
        const float t = float(i) / float(n);
        if (kind == "sweep") {
            // The cut-off rises to the middle, then falls; the level follows it.
            const float shape = std::sin(3.14159265f * t);
            // The one-pole filter's coefficient runs from 0.02 at the ends to 0.52 in the middle;
            // a larger one lets more high frequencies through.
            const float k = 0.02f + 0.5f * shape;
            low += k * (noise - low);
            // The factor 2 makes up for level lost in the filter. The result may pass ±1.0, which
            // SpliceAdpcmSample clamps.
            out[size_t(i)] = loudness * shape * low * 2.0f;
        } else {
            // The envelope falls from 1 at the start to about 0.0025 (e^-6) at the end, so the
            // burst ends without an audible step.
            out[size_t(i)] = loudness * noise * std::exp(-6.0f * t);
        }
    }
    return out;
}

namespace {
// Splice numbers are 16-bit; no bank of the game comes near this.
constexpr size_t kMaxBankSplices = 1024;

// The whoosh blocks by name: a sound that names one must start at its first splice.
struct NamedBlock {
    const char* name;
    // The splice number at which the block has to start in its bank.
    int first;
};
constexpr NamedBlock kWooshBlocks[] = {
    {"WHSH_Post_Fast_01", WHSH_Post_Fast_01},     {"WHSH_Post_Slow_01", WHSH_Post_Slow_01},
    {"WHSH_Bridge_Slow_01", WHSH_Bridge_Slow_01}, {"WHSH_Tunnel_Slow_01", WHSH_Tunnel_Slow_01},
    {"WHSH_TunOut_Med_01", WHSH_TunOut_Med_01},   {"WHSH_Pre_Med_01", WHSH_Pre_Med_01},
    {"WHSH_Smack_Fast_01", WHSH_Smack_Fast_01},   {"WHSH_Smack_Med_01", WHSH_Smack_Med_01},
    {"WHSH_Traf_Fst_01", WHSH_Traf_Fst_01},       {"WHSH_Traf_Med_01", WHSH_Traf_Med_01},
};

// -1 for a name the table does not hold.
int WooshBlockFirst(const std::string& name)
{
    for (const NamedBlock& b : kWooshBlocks)
        if (name == b.name) return b.first;
    return -1;
}

// Always returns false, so that a caller can report and fail in one return statement.
bool Refuse(const fs::path& source, const char* why)
{
    std::fprintf(stderr, "%s: %s\n", source.c_str(), why);
    return false;
}

bool BuildBank(const nlohmann::json& bank, const fs::path& source, const fs::path& out)
{
    if (!bank.contains("file") || !bank["file"].is_string() || !bank.contains("sounds") || !bank["sounds"].is_array())
        return Refuse(source, "a bank without its file name and sounds");
    const std::string file = bank["file"].get<std::string>();
    // The name is joined to the output folder below, so one with a parent path is refused to keep
    // the bank directly in that folder.
    if (file.empty() || fs::path(file).has_parent_path()) return Refuse(source, "a bank file name with a folder");
    SpliceBankSource src;
    src.name = bank.value("name", file);
    // Each sound of a bank takes the next seed, so two bursts of equal length still differ. The
    // count restarts at 1 for every bank, so editing one bank leaves the others' noise unchanged.
    uint32_t seed = 1;
    for (const nlohmann::json& s : bank["sounds"]) {
        const std::string kind = s.value("kind", "burst");
        const float loudness = s.value("loudness", 1.0f);
        const int ms = s.value("milliseconds", 200);
        if (ms <= 0 || ms > 5000 || loudness <= 0.0f || loudness > 1.0f) return Refuse(source, "a sound out of range");
        // A sound may fill a run of splice numbers, all playing its one sample.
        const int count = s.value("count", 1);
        // With 1000 splices already in the bank, a count of 24 still fits and 25 is refused. As
        // each sound adds at least one splice, the limit also keeps sample indices within 16 bits.
        if (count < 1 || src.splices.size() + size_t(count) > kMaxBankSplices)
            return Refuse(source, "a sound's count out of range");
        if (s.contains("block") &&
            (!s["block"].is_string() || WooshBlockFirst(s["block"].get<std::string>()) != int(src.splices.size())))
            return Refuse(source, "a sound's whoosh block is unknown or does not start at its first splice");
        // Taken before the sample is added, so it is that sample's own index, and all splices of
        // the run refer to it.
        const uint16_t index = uint16_t(src.samples.size());
        src.samples.push_back({SpliceAdpcmSample(SynthesiseSplice(kind, loudness, ms, seed++)), {}});
        for (int n = 0; n < count; ++n) {
            SpliceBankSource::Splice splice;
            splice.data = DefaultSpliceData();
            splice.data.SpliceIndex = uint16_t(src.splices.size());
            splice.data.Duration = float(ms) / 1000.0f;
            auto ref = DefaultSpliceSampleRef(index, uint8_t(s.value("priority", 10)));
            ref.Duration = float(ms) / 1000.0f;
            ref.RND_Vol = 0.8f;
            ref.RND_Pitch = 0.1f;
            // One cluster of type 0 holding the single reference.
            splice.clusters.push_back({0, {ref}});
            src.splices.push_back(splice);
        }
    }
    return ChunkWriter::WriteBytes((out / file).c_str(), WriteSpliceBank(src)) || Refuse(out / file, "cannot write");
}
}  // namespace

bool Build(const std::string& srcDir, const std::string& discDir)
{
    const fs::path source = fs::path(srcDir) / "sound" / "splicer" / "SPLICES.json";
    std::error_code ec;
    // A source tree without splices is no error: nothing is written, not even the folder.
    if (!fs::exists(source, ec)) return true;
    std::ifstream in(source);
    std::stringstream text;
    text << in.rdbuf();
    // Checked before parsing because parse would throw on malformed text; an unreadable or empty
    // file is refused here too.
    if (!nlohmann::json::accept(text.str())) return Refuse(source, "not JSON");
    const nlohmann::json j = nlohmann::json::parse(text.str());
    if (!j.contains("banks") || !j["banks"].is_array()) return Refuse(source, "no list of banks");
    const fs::path out = fs::path(discDir) / "SOUND" / "Splicer";
    fs::create_directories(out, ec);
    if (ec) return Refuse(out, "cannot create the folder");
    for (const nlohmann::json& bank : j["banks"])
        if (!BuildBank(bank, source, out)) return false;
    return true;
}

}  // namespace SpliceDiscWriter
