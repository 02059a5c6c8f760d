/*
 * Lays out a music stream: a tag and the head's size, a table with one entry per sample and an end
 * entry, the packed sample headers, then the sample data. The headers are packed first, because
 * their total size decides where the data can begin.
 */
#include "lib/MusicStreamWriter.h"

#include <cstring>

#include "audio/path/PathStreamHead.h"

namespace {

void PutWord(std::vector<uint8_t>& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, sizeof(v)); }
// 130 rounded to 128 gives 256, and 256 stays 256.
size_t RoundUp(size_t v, size_t to) { return (v + to - 1) / to * to; }

}  // namespace

MusicStream WriteMusicStream(const std::vector<SampleFileSource>& samples)
{
    using namespace qv::audio::core;
    std::vector<SampleFile> files;
    // Taken by value, so the caller's sources keep their own codec and play type.
    for (SampleFileSource s : samples) {
        s.codec = SNDPLAYER_CODEC_SIGN16BIG_INT;
        s.playType = PLAYTYPE_STREAM;
        s.version = 0;
        files.push_back(WriteSampleFile(s));
    }
    MusicStream out;
    std::vector<uint8_t>& b = out.bytes;
    const size_t table = Path::kStreamHeadTableStart;
    size_t at = table + (files.size() + 1) * Path::kStreamHeadEntryBytes;
    std::vector<uint32_t> headerPos;
    std::vector<uint8_t> headers;
    for (const SampleFile& f : files) {
        // Counted from the start of the stream, though `headers` is still a separate buffer.
        headerPos.push_back(static_cast<uint32_t>(at + headers.size()));
        uint8_t packed[32] = {};
        const uint32_t n = PackHeader(f.header, packed);
        headers.insert(headers.end(), packed, packed + n);
        headers.resize(RoundUp(headers.size(), 4));
    }
    // Room for the last header to be read whole, then the data's boundary.
    const size_t head = RoundUp(at + headers.size() + Path::kStreamHeadHeaderRoom, 128);
    b.assign(head, 0);
    std::memcpy(b.data(), "PMUS", 4);
    PutWord(b, 4, static_cast<uint32_t>(head));
    std::memcpy(b.data() + at, headers.data(), headers.size());
    for (size_t i = 0; i < files.size(); ++i) {
        // Offsets are handed out in units of 128 bytes, so data must start on that boundary: byte
        // 2304 is reported as 18.
        b.resize(RoundUp(b.size(), 128));
        const uint32_t pos = static_cast<uint32_t>(b.size());
        PutWord(b, table + i * 12, 0);
        PutWord(b, table + i * 12 + 4, headerPos[i]);
        PutWord(b, table + i * 12 + 8, pos);
        out.sampleOffsets.push_back(pos / 128);
        b.insert(b.end(), files[i].stream.begin(), files[i].stream.end());
    }
    const size_t end = table + files.size() * 12;
    for (int w = 0; w < 3; ++w) PutWord(b, end + static_cast<size_t>(w) * 4, Path::kStreamHeadEnd);
    out.headSize = static_cast<uint32_t>(head);
    return out;
}
