// The sample file's header bits, hardware block, channel records and frames.
#include "lib/SampleFileWriter.h"

#include <cstring>

namespace {
// Appends `bits` bits of v, most significant first.
struct SampleHeaderBits {
    void Put(u32 v, u32 bits)
    {
        for (u32 i = bits; i-- > 0;) {
            if (position % 8 == 0) bytes.push_back(0);
            if ((v >> i) & 1u) bytes.back() |= u8(0x80u >> (position % 8));
            ++position;
        }
    }
    std::vector<u8> bytes;
    u32 position = 0;
};

template <typename T>
void PutSampleField(std::vector<u8>& out, size_t at, T v)
{
    std::memcpy(out.data() + at, &v, sizeof(T));
}

constexpr size_t kSampleSkippedBytes = 8, kSampleBlockBytes = 16, kSampleRecordBytes = 40, kSampleDataAlign = 32;
}  // namespace

std::vector<u8> WriteSampleFile(const std::vector<DspAdpcmSample>& channels, u32 sampleRate, u32 numSamples,
                                long loopStart, SampleFileLayout* layout, u32 codec)
{
    const bool looped = loopStart >= 0;
    SampleHeaderBits header;
    header.Put(0, 4);  // version
    header.Put(codec, 4);
    header.Put(u32(channels.size() - 1), 6);
    header.Put(sampleRate, 18);
    header.Put(0, 2);  // type
    header.Put(looped ? 1 : 0, 1);
    header.Put(numSamples, 29);
    if (looped) header.Put(u32(loopStart), 32);

    const size_t block = header.bytes.size() + kSampleSkippedBytes;
    const size_t data = (block + kSampleBlockBytes + kSampleRecordBytes * channels.size() + kSampleDataAlign - 1) / kSampleDataAlign * kSampleDataAlign;
    size_t longest = 0;
    for (const DspAdpcmSample& c : channels) longest = c.data.size() > longest ? c.data.size() : longest;
    const u32 stride = u32((longest + kSampleDataAlign - 1) / kSampleDataAlign * kSampleDataAlign);

    std::vector<u8> out(data + stride * channels.size(), 0);
    std::memcpy(out.data(), header.bytes.data(), header.bytes.size());
    const DspAdpcmSample& first = channels.front();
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
    if (layout) *layout = SampleFileLayout{block, data, stride};
    return out;
}
