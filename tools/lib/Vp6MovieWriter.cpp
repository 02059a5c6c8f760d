/*
 * Assembles a movie in memory as a run of tagged, sized chunks and writes it out in one go. Each
 * kind of frame or sound goes through Chunk, which appends to the one byte buffer, so the order of
 * calls is the order in the file and Header has to come first. BuildMovieFiles drives this from
 * JSON: each source gets its own writer, AddSourceFrames checks it and adds the header and frames,
 * and Save stores the result. The frame payloads are made by hand from a few header bytes and
 * zeros, with no encoder involved.
 */
#include "tools/lib/Vp6MovieWriter.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "frontend/rcmp/RcmpCodec.h"
#include "lib/JsonSources.h"

namespace writer {

namespace {

// Lowest byte first: 320 in two bytes gives 0x40, 0x01. Shifting a 32-bit value by 32 or more is
// undefined, hence the test on i. A field narrower than the value drops its upper bytes.
void PutLe(std::vector<unsigned char>& out, unsigned int value, int bytes)
{
    // Fields wider than the value (the header's 8 reserved bytes) are padded with zeros.
    for (int i = 0; i < bytes; ++i) out.push_back(i < 4 ? static_cast<unsigned char>(value >> (8 * i)) : 0);
}

}  // namespace

// The tag must have at least four characters; a terminator is not written. The size field counts
// the chunk header as well as the payload. An override changes that field alone, and the whole
// payload is still appended.
void Vp6MovieWriter::Chunk(const char* tag, const std::vector<unsigned char>& payload, unsigned int size)
{
    mBytes.insert(mBytes.end(), tag, tag + 4);
    PutLe(mBytes, size != 0 ? size : static_cast<unsigned int>(payload.size()) + RCMP::kRcmpChunkHeader, 4);
    mBytes.insert(mBytes.end(), payload.begin(), payload.end());
}

// The fields add up to 24 payload bytes, and their order and widths fix the offsets below. Width,
// height and scale keep their low 16 bits.
void Vp6MovieWriter::Header(int width, int height, unsigned int rate, unsigned int scale, const char* codec)
{
    // Offsets from the chunk start: codec 8, width 12, height 14, rate 24, scale 28.
    std::vector<unsigned char> p;
    p.insert(p.end(), codec, codec + 4);
    PutLe(p, static_cast<unsigned int>(width), 2);
    PutLe(p, static_cast<unsigned int>(height), 2);
    PutLe(p, 0, 8);
    PutLe(p, rate, 4);
    PutLe(p, scale, 2);
    PutLe(p, 0, 2);
    Chunk("MVhd", p);
}

void Vp6MovieWriter::KeyFrame(const std::vector<unsigned char>& payload) { Chunk("MV0K", payload); }
void Vp6MovieWriter::Frame(const std::vector<unsigned char>& payload) { Chunk("MV0F", payload); }
void Vp6MovieWriter::DroppedFrame() { Chunk("MV0F", {}); }
void Vp6MovieWriter::Sound(const std::vector<unsigned char>& payload) { Chunk("SCDl", payload); }

bool Vp6MovieWriter::Save(const std::string& path) const
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = std::fwrite(mBytes.data(), 1, mBytes.size(), f) == mBytes.size();
    // fclose comes first so that the file is closed even after a short write. Its result matters
    // because buffered bytes may reach the disk, and fail to, only at this point.
    return std::fclose(f) == 0 && ok;
}

std::vector<unsigned char> Vp6FlatKeyFrame(int width, int height, int quantiser)
{
    // Each count is stored in one byte, so 255 macroblocks, or 4080 pixels, is the most a side can
    // have. The division drops a partial macroblock; AddSourceFrames turns such sizes away
    // beforehand.
    const int rows = height / 16, cols = width / 16;
    // A key frame (top bit clear) with its quantiser and one coefficient
    // partition; sub-version 6 with a filter header and progressive lines;
    // the stored and shown size in macroblocks. The range-coded rest is all
    // zero bits, every block empty: six bytes a macroblock hold them.
    std::vector<unsigned char> frame = {static_cast<unsigned char>((quantiser & 0x3F) << 1),
                                        static_cast<unsigned char>(6 << 3 | 2),
                                        static_cast<unsigned char>(rows),
                                        static_cast<unsigned char>(cols),
                                        static_cast<unsigned char>(rows),
                                        static_cast<unsigned char>(cols)};
    // At 640 by 480 there are 30 rows and 40 columns, so 1200 macroblocks add 7200 zero bytes to
    // the 6 above.
    frame.resize(frame.size() + static_cast<size_t>(rows * cols * 6), 0);
    return frame;
}

std::vector<unsigned char> Vp6UnchangedFrame()
{
    // An inter frame (top bit set) whose every macroblock copies the last picture.
    std::vector<unsigned char> frame(8, 0);
    // The quantiser sits in the same bits as in a key frame; 63 with the top bit set makes 0xFE.
    frame[0] = 0x80 | (63 << 1);
    return frame;
}

namespace {

// On failure the movie may already hold the header and some frames, so the caller must drop it.
bool AddSourceFrames(const nlohmann::json& source, Vp6MovieWriter& movie, std::string& error)
{
    for (const char* key : {"width", "height", "rate", "scale", "frames"}) {
        if (!source.contains(key)) {
            error = std::string("needs \"") + key + "\"";
            return false;
        }
    }
    const int width = source["width"].get<int>(), height = source["height"].get<int>();
    if (width <= 0 || height <= 0 || width % 16 != 0 || height % 16 != 0 || width > 4080 || height > 4080) {
        error = "width and height are whole macroblocks of 16";
        return false;
    }
    movie.Header(width, height, source["rate"].get<unsigned int>(), source["scale"].get<unsigned int>());
    for (const nlohmann::json& f : source["frames"]) {
        // An entry that is not a string becomes an empty kind, which ends in the unknown-frame
        // error.
        const std::string kind = f.is_string() ? f.get<std::string>() : "";
        if (kind == "I") {
            movie.Frame(Vp6UnchangedFrame());
        } else if (kind == "D") {
            // At least one character must follow the K and all of them must be digits, so stoi has
            // a number to read: "K62" gives quantiser 62.
            movie.DroppedFrame();
        } else if (kind.size() > 1 && kind[0] == 'K' && kind.find_first_not_of("0123456789", 1) == std::string::npos) {
            movie.KeyFrame(Vp6FlatKeyFrame(width, height, std::stoi(kind.substr(1))));
        } else {
            error = "unknown frame \"" + kind + "\"";
            return false;
        }
    }
    return true;
}

}  // namespace

bool BuildMovieFiles(const std::string& srcDir, const std::string& discDir)
{
    const std::filesystem::path outDir = std::filesystem::path(discDir) / "MOVIES" / "Widescreen";
    for (const std::filesystem::path& src : JsonSourcesIn(std::filesystem::path(srcDir) / "movies")) {
        std::ifstream in(src);
        std::stringstream text;
        text << in.rdbuf();
        // With exceptions turned off, bad text gives a discarded value, which is tested below.
        const nlohmann::json source = nlohmann::json::parse(text.str(), nullptr, false);
        Vp6MovieWriter movie;
        std::string error = "not JSON";
        // The tests run left to right, so "not JSON" stands for text that does not parse or is not
        // an object; after that AddSourceFrames sets its own message.
        if (source.is_discarded() || !source.is_object() || !AddSourceFrames(source, movie, error)) {
            std::fprintf(stderr, "movie: '%s': %s\n", src.c_str(), error.c_str());
            return false;
        }
        std::error_code ec;
        // The error code is not examined here: if the folder is missing, Save cannot open its file
        // and reports it. A failure stops the run, and movies written before it stay.
        std::filesystem::create_directories(outDir, ec);
        const std::string path = (outDir / (src.stem().string() + ".vp6")).string();
        if (!movie.Save(path)) {
            std::fprintf(stderr, "movie: cannot write '%s'\n", path.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace writer
