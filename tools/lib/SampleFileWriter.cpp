// The sample file writer: chunking at the loop start and the RAM part's
// end, per-codec blocks, and the chunk headers of both formats.
#include "SampleFileWriter.h"

#include <speex/speex.h>

#include <algorithm>
#include <cmath>

#include "DspAdpcmWriter.h"

using namespace qv::audio::core;

namespace {

int16_t ToPcm16(float v)
{
    const float s = std::round(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
    return int16_t(s);
}

void AppendBig32(std::vector<uint8_t>* out, uint32_t v)
{
    uint8_t b[4];
    WriteBig32(b, v);
    out->insert(out->end(), b, b + 4);
}

// One block of the decoder and the samples it decodes to.
struct Block {
    std::vector<uint8_t> bytes;
    int32_t numSamples;
};

// The boundaries chunks may not cross: the loop start and the RAM part's end.
std::vector<int32_t> ChunkStarts(const SampleFileSource& s, int32_t total, int32_t step)
{
    std::vector<int32_t> cuts = {total};
    if (s.loopStart > 0) cuts.push_back(s.loopStart);
    if (s.playType == PLAYTYPE_GIGASTREAM && s.numSamplesInRam > 0 && s.numSamplesInRam < total)
        cuts.push_back(s.numSamplesInRam);
    std::sort(cuts.begin(), cuts.end());
    std::vector<int32_t> starts;
    int32_t at = 0;
    for (int32_t cut : cuts) {
        for (; at < cut; at = std::min(at + step, cut)) starts.push_back(at);
    }
    return starts;
}

std::vector<Block> PcmBlocks(const SampleFileSource& s, int32_t total)
{
    std::vector<Block> blocks;
    const std::vector<int32_t> starts = ChunkStarts(s, total, std::max(1, s.samplesPerChunk));
    for (size_t i = 0; i < starts.size(); ++i) {
        const int32_t end = i + 1 < starts.size() ? starts[i + 1] : total;
        Block b{{}, end - starts[i]};
        for (int32_t k = starts[i] * s.numChannels; k < end * s.numChannels; ++k) {
            const uint16_t v = uint16_t(ToPcm16(s.samples[size_t(k)]));
            b.bytes.push_back(uint8_t(v >> 8));
            b.bytes.push_back(uint8_t(v));
        }
        blocks.push_back(std::move(b));
    }
    return blocks;
}

// Each channel is encoded once; a block holds each channel's frames in turn.
std::vector<Block> AdpcmBlocks(const SampleFileSource& s, int32_t total)
{
    std::vector<DspAdpcmSample> channels;
    for (uint32_t c = 0; c < s.numChannels; ++c) {
        std::vector<s16> pcm(static_cast<size_t>(total));
        for (int32_t i = 0; i < total; ++i) pcm[size_t(i)] = ToPcm16(s.samples[size_t(i) * s.numChannels + c]);
        channels.push_back(DspAdpcmEncode(pcm.data(), pcm.size(), s.loopStart));
    }
    const int32_t step = std::max(14, s.samplesPerChunk / 14 * 14);
    std::vector<Block> blocks;
    const std::vector<int32_t> starts = ChunkStarts(s, total, step);
    for (size_t i = 0; i < starts.size(); ++i) {
        const int32_t end = i + 1 < starts.size() ? starts[i + 1] : total;
        Block b{{}, end - starts[i]};
        const size_t from = size_t(starts[i] / 14) * 8, to = size_t((end + 13) / 14) * 8;
        for (const DspAdpcmSample& c : channels)
            b.bytes.insert(b.bytes.end(), c.data.begin() + long(std::min(from, c.data.size())),
                           c.data.begin() + long(std::min(to, c.data.size())));
        blocks.push_back(std::move(b));
    }
    return blocks;
}

std::vector<Block> SpeexBlocks(const SampleFileSource& s, int32_t total)
{
    std::vector<std::vector<std::vector<uint8_t>>> channels;
    for (uint32_t c = 0; c < s.numChannels; ++c)
        channels.push_back(EncodeSpeexFrames(s.samples.data() + c, total, s.numChannels));
    const size_t frames = channels.empty() ? 0 : channels[0].size();
    constexpr size_t kFramesPerChunk = 8;
    std::vector<Block> blocks;
    int32_t left = total;
    for (size_t f = 0; f < frames; f += kFramesPerChunk) {
        const size_t n = std::min(kFramesPerChunk, frames - f);
        int32_t decoded = int32_t(n) * kSpeexFrameSamples - (f == 0 ? kSpeexLatencySamples : 0);
        decoded = std::min(decoded, left);
        left -= decoded;
        Block b{{}, decoded};
        for (size_t k = f; k < f + n; ++k)
            for (const auto& c : channels) b.bytes.insert(b.bytes.end(), c[k].begin(), c[k].end());
        blocks.push_back(std::move(b));
    }
    return blocks;
}

void AppendChunk(std::vector<uint8_t>* out, uint8_t version, const Block& b, bool endsRequest)
{
    const uint32_t size = uint32_t(b.bytes.size()) + 8;
    if (version == 0) {
        AppendBig32(out, size | (endsRequest ? 0x80000000u : 0u));
        AppendBig32(out, uint32_t(b.numSamples));
    } else {
        AppendBig32(out, uint32_t(kSampleFileDataChunk) << 24 | size);
        AppendBig32(out, uint32_t(b.numSamples));
    }
    out->insert(out->end(), b.bytes.begin(), b.bytes.end());
}

std::vector<uint8_t> HeaderChunk(const SndPlayerHeader& h)
{
    std::vector<uint8_t> out(4 + PackedHeaderSize(h), 0);
    PackHeader(h, out.data() + 4);
    WriteBig32(out.data(), uint32_t(CHUNKTYPE_HEADER) << 24 | uint32_t(out.size()));
    return out;
}

}  // namespace

std::vector<std::vector<uint8_t>> EncodeSpeexFrames(const float* samples, int32_t count, uint32_t stride)
{
    void* state = speex_encoder_init(speex_lib_get_mode(SPEEX_MODEID_UWB));
    spx_int32_t rate = 32000, quality = 8;
    speex_encoder_ctl(state, SPEEX_SET_SAMPLING_RATE, &rate);
    speex_encoder_ctl(state, SPEEX_SET_QUALITY, &quality);
    SpeexBits bits;
    speex_bits_init(&bits);
    std::vector<std::vector<uint8_t>> frames;
    const int32_t needed = count + kSpeexLatencySamples;
    float frame[kSpeexFrameSamples];
    for (int32_t at = 0; at < needed; at += kSpeexFrameSamples) {
        for (int32_t i = 0; i < kSpeexFrameSamples; ++i)
            frame[i] = at + i < count ? std::clamp(samples[size_t(at + i) * stride], -1.0f, 1.0f) * 32767.0f : 0.0f;
        speex_bits_reset(&bits);
        speex_encode(state, frame, &bits);
        std::vector<uint8_t> out(1 + 255);
        const int n = speex_bits_write(&bits, reinterpret_cast<char*>(out.data() + 1), 255);
        out[0] = uint8_t(n);
        out.resize(size_t(1 + n));
        frames.push_back(std::move(out));
    }
    speex_bits_destroy(&bits);
    speex_encoder_destroy(state);
    return frames;
}

SampleFile WriteSampleFile(const SampleFileSource& s)
{
    SampleFile file;
    const int32_t total = s.numChannels ? int32_t(s.samples.size() / s.numChannels) : 0;
    std::vector<Block> blocks = s.codec == SNDPLAYER_CODEC_QXSPEEX ? SpeexBlocks(s, total)
                                : s.codec == SNDPLAYER_CODEC_GCADPCM ? AdpcmBlocks(s, total)
                                                                      : PcmBlocks(s, total);
    SndPlayerHeader& h = file.header;
    h = {s.version, s.codec, s.numChannels, s.playType, uint8_t(s.loopStart >= 0), s.sampleRate, total,
         s.loopStart, s.playType == PLAYTYPE_GIGASTREAM ? s.numSamplesInRam : 0, 0};
    // Which blocks lie in RAM, and the stream's byte offset of the loop
    // start (format 1 streams begin with their own 'H' chunk).
    const int32_t inRam = s.playType == PLAYTYPE_RAM ? total : s.playType == PLAYTYPE_GIGASTREAM ? s.numSamplesInRam : 0;
    const bool streamed = s.playType != PLAYTYPE_RAM;
    const uint32_t streamHeaderBytes = s.version == 1 && streamed ? 4 + PackedHeaderSize(h) : 0;
    std::vector<uint8_t> ramChunks, streamChunks;
    int32_t at = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const bool ram = at < inRam;
        std::vector<uint8_t>* out = ram ? &ramChunks : &streamChunks;
        if (!ram && at == s.loopStart) h.loopStartStreamOffset = streamHeaderBytes + uint32_t(out->size());
        AppendChunk(out, s.version, blocks[i], i + 1 == blocks.size());
        at += blocks[i].numSamples;
    }
    if (s.version == 1) AppendBig32(streamed ? &streamChunks : &ramChunks, uint32_t(CHUNKTYPE_END) << 24 | 4u);
    if (s.version == 0) {
        file.ram.assign(PackedHeaderSize(h), 0);
        PackHeader(h, file.ram.data());
    } else {
        file.ram = HeaderChunk(h);
        if (streamed) file.stream = file.ram;
    }
    file.ram.insert(file.ram.end(), ramChunks.begin(), ramChunks.end());
    file.stream.insert(file.stream.end(), streamChunks.begin(), streamChunks.end());
    return file;
}
