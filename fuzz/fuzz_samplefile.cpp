// Fuzz target: a sample file from one buffer. The first byte picks the
// format's chunk reader and the Speex channel count; the rest is read as a
// header, walked with both chunk parsers and the chunk reader, and decoded
// as Speex frames.
#include <new>
#include <vector>

#include "FuzzSupport.h"
#include "audio/codec/QxSpeexDec.h"
#include "audio/sndplayer/SndPlayer1.h"

using namespace qv::audio::core;

namespace {

constexpr int32_t kMaxSpeexSamples = 6400;

void WalkParsers(unsigned char* data, size_t size)
{
    for (auto parse : {&SndPlayerParseChunk0, &SndPlayerParseChunk1}) {
        size_t at = 0;
        for (int n = 0; n < 4096 && at < size; ++n) {
            unsigned chunk = 0;
            if (parse(data + at, unsigned(size - at), 0, nullptr, nullptr, nullptr, &chunk) ==
                PlenkFile::PARSE_RETURN_MORE_DATA_NEEDED)
                break;
            if (chunk == 0 || chunk > size - at) __builtin_trap();  // a parser must move on within the data
            at += chunk;
        }
    }
}

void WalkChunks(uint32_t version, const unsigned char* data, size_t size)
{
    size_t at = 0;
    SndPlayerChunk c;
    for (int n = 0; n < 4096 && at < size; ++n) {
        if (!ReadChunk(version, data + at, uint32_t(size - at), &c)) break;
        if (c.pBlock && (c.pBlock < data || c.pBlock + c.blockBytes > data + size)) __builtin_trap();
        at += c.size;
    }
}

// The Speex decoder over a stand-alone block: a two-slot request ring after it.
void DecodeSpeex(uint32_t channels, const unsigned char* data, size_t size)
{
    uint32_t alignment = 0;
    const uint32_t instance = (QxSpeexDec::GetSize(channels, &alignment) + 7u) / 8u * 8u;
    std::vector<uint64_t> memory((instance + 2 * sizeof(RequestDesc)) / 8 + 2);
    Decoder* d = new (memory.data()) Decoder();
    d->mNumChannels = uint8_t(channels);
    d->mRequestDescOffset = instance;
    d->mMaxSlots = 2;
    for (uint32_t i = 0; i < 2; ++i) d->Requests()[i] = {};
    if (!QxSpeexDec::CreateInstanceEvent(d)) {
        QxSpeexDec::ReleaseEvent(d);
        d->~Decoder();
        return;
    }
    std::vector<float> storage(channels * QxSpeexDec::kFrameSamples);
    SampleBuffer out{nullptr, storage.data(), nullptr, 0, uint16_t(QxSpeexDec::kFrameSamples), uint8_t(channels)};
    const int32_t samples = size > 2 ? int32_t((data[0] << 8 | data[1]) % kMaxSpeexSamples) + 1 : 1;
    d->Feed(data, samples, Decoder::FEEDTYPE_NEWSTREAM, 0, nullptr, 0, int32_t(size));
    for (int calls = 0; calls < 64 && QxSpeexDec::DecodeEvent(d, &out, QxSpeexDec::kFrameSamples) > 0; ++calls) {
    }
    QxSpeexDec::ReleaseEvent(d);
    d->~Decoder();
}

void Run(const uint8_t* raw, size_t size)
{
    if (size < 1) return;
    const uint8_t flags = raw[0];
    // Room for the longest header behind its 'H' prefix, zero-filled.
    std::vector<unsigned char> padded(raw + 1, raw + size);
    const size_t bytes = padded.size();
    padded.resize(bytes < 24 ? 24 : bytes, 0);
    SndPlayerHeader h;
    const unsigned char* after = UnpackHeader(padded.data(), &h);
    SndPlayer1::FileInfo info;
    SndPlayer1::GetFileInfo(padded.data(), &info);
    const size_t headerEnd = size_t(after - padded.data());
    FuzzBuffer body(padded.data() + (headerEnd < bytes ? headerEnd : bytes), headerEnd < bytes ? bytes - headerEnd : 0);
    WalkParsers(body.Data(), body.Size());
    WalkChunks(flags & 1u, body.Data(), body.Size());
    DecodeSpeex((flags >> 1 & 1u) + 1, body.Data(), body.Size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    return FuzzRun(Run, data, size);
}
