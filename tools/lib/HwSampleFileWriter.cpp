// The sample file's header bits, hardware block, channel records and frames.
#include "lib/HwSampleFileWriter.h"

#include <cstring>

#include "audio/sndplayer/SndPlayerFile.h"

namespace {
// Assembles a whole sample file in memory: the packed header, a gap, the hardware block, one
// record per channel, then the channels' frames. WriteHwSampleFile works out the offsets first,
// because the block stores them, and fills a zeroed buffer through PutSampleField, which copies
// values in host byte order at offsets that need not be aligned for their type. Nothing is written
// to disk here; the caller gets the bytes.
template <typename T>
void PutSampleField(std::vector<u8>& out, size_t at, T v)
{
    std::memcpy(out.data() + at, &v, sizeof(T));
}

constexpr size_t kSampleSkippedBytes = 8, kSampleBlockBytes = 16, kSampleRecordBytes = 40, kSampleDataAlign = 32;
}  // namespace

// Needs at least one channel, because the block's loop and end nibbles are taken from the first.
// `layout` may be null.
std::vector<u8> WriteHwSampleFile(const std::vector<DspAdpcmSample>& channels, u32 sampleRate, u32 numSamples,
                                long loopStart, HwSampleFileLayout* layout, u32 codec)
{
    const bool looped = loopStart >= 0;
    qv::audio::core::SndPlayerHeader h{};
    h.codec = u8(codec);
    h.numChannels = u8(channels.size());
    h.playType = qv::audio::core::PLAYTYPE_RAM;
    h.loopFlag = looped ? 1 : 0;
    h.sampleRate = s32(sampleRate);
    h.numSamples = s32(numSamples);
    h.loopStart = looped ? s32(loopStart) : -1;
    std::vector<u8> packed(qv::audio::core::PackedHeaderSize(h));
    packed.resize(qv::audio::core::PackHeader(h, packed.data()));

    const size_t block = packed.size() + kSampleSkippedBytes;
    // Rounds the end of the records up to the next 32-byte boundary: with the block at 20 and one
    // channel, 20 + 16 + 40 = 76 becomes 96.
    const size_t data = (block + kSampleBlockBytes + kSampleRecordBytes * channels.size() + kSampleDataAlign - 1) / kSampleDataAlign * kSampleDataAlign;
    size_t longest = 0;
    for (const DspAdpcmSample& c : channels) longest = c.data.size() > longest ? c.data.size() : longest;
    const u32 stride = u32((longest + kSampleDataAlign - 1) / kSampleDataAlign * kSampleDataAlign);

    // The zero fill supplies the skipped bytes, the padding before the data and the tail of any
    // channel shorter than `stride`.
    std::vector<u8> out(data + stride * channels.size(), 0);
    std::memcpy(out.data(), packed.data(), packed.size());
    const DspAdpcmSample& first = channels.front();
    // Counted from the block, not from the file's start: data at 96 and a block at 20 store 76.
    PutSampleField<u32>(out, block, u32(data - block));
    PutSampleField<u32>(out, block + 4, looped ? first.loopNibble : 0);
    PutSampleField<u32>(out, block + 8, first.endNibble);
    PutSampleField<u32>(out, block + 12, stride);
    for (size_t k = 0; k < channels.size(); ++k) {
        const DspAdpcmSample& c = channels[k];
        const size_t record = block + kSampleBlockBytes + k * kSampleRecordBytes;
        std::memcpy(out.data() + record, c.adpcm.a, sizeof(c.adpcm.a));
        PutSampleField<u16>(out, record + 32, c.adpcm.pred_scale);
        PutSampleField<u16>(out, record + 34, c.loop.loop_pred_scale);
        PutSampleField<s16>(out, record + 36, c.loop.loop_yn1);
        PutSampleField<s16>(out, record + 38, c.loop.loop_yn2);
        std::memcpy(out.data() + data + k * stride, c.data.data(), c.data.size());
    }
    if (layout) *layout = HwSampleFileLayout{block, data, stride};
    return out;
}
