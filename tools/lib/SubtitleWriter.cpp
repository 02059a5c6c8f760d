// Subtitle files and the demo disc's subtitles: see SubtitleWriter.h.
#include "lib/SubtitleWriter.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "frontend/feng/FEHash.h"
#include "frontend/subtitles/SubTitler.h"
#include "lib/JsonSources.h"
#include "lib/LanguageWriter.h"

namespace SubtitleWriter {

// Packs the key frames as raw SubtitleInfo records in the order given, without sorting them by
// time.
std::vector<unsigned char> SubtitleFile(const std::vector<KeyFrame>& keyFrames, bool terminated)
{
    std::vector<SubtitleInfo> records;
    for (const KeyFrame& k : keyFrames) {
        // Times are rounded to the nearest tenth: 1.26 s becomes 13. They are limited to 0 to
        // 0xFFFE (6553.4 s), so that no key frame can carry the 0xFFFF that marks the end record.
        const long tenths = std::lround(k.seconds * 10.0f);
        records.push_back({static_cast<unsigned short>(tenths < 0 ? 0 : tenths > 0xFFFE ? 0xFFFE : tenths), 0, k.hash});
    }
    if (terminated) records.push_back({kSubtitleEnd, 0, 0});
    std::vector<unsigned char> bytes(records.size() * sizeof(SubtitleInfo));
    // An empty, unterminated list gives an empty file and skips the copy.
    if (!records.empty()) std::memcpy(bytes.data(), records.data(), bytes.size());
    return bytes;
}

namespace {

// Appends the key frames to `out` and stops at the first bad one with the reason in `error`. `out`
// may then hold the frames before it, so the caller must drop it.
bool ReadKeyFrames(const std::filesystem::path& file, std::vector<KeyFrame>& out, std::string& error)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // Parsing without exceptions gives a discarded value for bad text. A file that cannot be
    // opened reads as empty text and ends in the same error.
    const nlohmann::json source = nlohmann::json::parse(text.str(), nullptr, false);
    if (source.is_discarded() || !source.contains("keyframes") || !source["keyframes"].is_array()) {
        error = "needs a list \"keyframes\"";
        return false;
    }
    for (const nlohmann::json& k : source["keyframes"]) {
        if (!k.is_object() || !k.contains("time") || !k["time"].is_number()) {
            error = "a key frame needs a \"time\" in seconds";
            return false;
        }
        KeyFrame frame{k["time"].get<float>(), 0};
        // A label takes precedence when both are given. The two names are hashed by different
        // functions, so a name under the wrong key gives a hash that will not match.
        if (k.contains("label") && k["label"].is_string()) {
            frame.hash = LanguageWriter::LabelHash(k["label"].get<std::string>());
        } else if (k.contains("object") && k["object"].is_string()) {
            frame.hash = FEHashUpper(k["object"].get<std::string>().c_str());
        } else {
            error = "a key frame needs a \"label\" or an \"object\"";
            return false;
        }
        out.push_back(frame);
    }
    return true;
}

}  // namespace

// Stops at the first source that fails, leaving files already written in place. Without any
// sources it returns true and creates no folder.
bool BuildSubtitleFiles(const std::string& srcDir, const std::string& discDir)
{
    const std::filesystem::path outDir = std::filesystem::path(discDir) / "SUBTITLES";
    for (const std::filesystem::path& src : JsonSourcesIn(std::filesystem::path(srcDir) / "subtitles")) {
        std::vector<KeyFrame> keyFrames;
        std::string error;
        if (!ReadKeyFrames(src, keyFrames, error)) {
            std::fprintf(stderr, "subtitles: '%s': %s\n", src.c_str(), error.c_str());
            return false;
        }
        std::error_code ec;
        // The error code is not tested here: if the folder is missing, the stream below fails to
        // open and the write is reported.
        std::filesystem::create_directories(outDir, ec);
        const std::vector<unsigned char> bytes = SubtitleFile(keyFrames);
        // The stem carries the movie's name over, so intro.json becomes intro.sub. An empty key
        // frame list still gives a file with the end record.
        std::ofstream out(outDir / (src.stem().string() + ".sub"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "subtitles: cannot write '%s'\n", (outDir / src.stem()).c_str());
            return false;
        }
    }
    return true;
}

}  // namespace SubtitleWriter
