// The sample file writer: chunking at the loop start and the RAM part's
// end, per-codec blocks, and the chunk headers of both formats.
#include "SampleFileWriter.h"

#include <speex/speex.h>

#include <algorithm>
#include <cmath>

#include "DspAdpcmWriter.h"
#include "SeekTableWriter.h"

using namespace qv::audio::core;

namespace {

// Clamping before scaling keeps the result within -32767..32767, so the cast cannot overflow and
// -32768 does not occur. Halves round away from zero: 0.5 gives 16383.5, stored as 16384.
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
    // Counted per channel, so a stereo block of 1024 here holds 2048 values.
    int32_t numSamples;
};

// The boundaries chunks may not cross: the loop start and the RAM part's end.
std::vector<int32_t> ChunkStarts(const SampleFileSource& s, int32_t total, int32_t step)
{
    // The total is itself a cut, so the last chunk stops at the end of the data. With total 3000,
    // loop start 1000 and step 1024 the starts are 0, 1000 and 2024: the loop start shortens the
    // first chunk and the stepping begins again from it.
    std::vector<int32_t> cuts = {total};
    // A loop start of 0 needs no cut because the first chunk starts there anyway, and -1 means no
    // loop.
    if (s.loopStart > 0) cuts.push_back(s.loopStart);
    if (s.playType == PLAYTYPE_GIGASTREAM && s.numSamplesInRam > 0 && s.numSamplesInRam < total)
        cuts.push_back(s.numSamplesInRam);
    std::sort(cuts.begin(), cuts.end());
    std::vector<int32_t> starts;
    int32_t at = 0;
    for (int32_t cut : cuts) {
        // The step must be positive or this would not end. Two equal cuts do no harm, since the
        // second finds at already there and adds nothing.
        for (; at < cut; at = std::min(at + step, cut)) starts.push_back(at);
    }
    return starts;
}

std::vector<Block> PcmBlocks(const SampleFileSource& s, int32_t total)
{
    std::vector<Block> blocks;
    // The floor of 1 keeps ChunkStarts moving when samplesPerChunk is zero or negative.
    const std::vector<int32_t> starts = ChunkStarts(s, total, std::max(1, s.samplesPerChunk));
    for (size_t i = 0; i < starts.size(); ++i) {
        const int32_t end = i + 1 < starts.size() ? starts[i + 1] : total;
        Block b{{}, end - starts[i]};
        // Chunk positions are per channel while the source is interleaved, hence the scaling. A
        // stereo chunk from 1000 to 2024 reads values 2000 to 4047 and yields 4096 bytes.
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
        // The channel is pulled out of the interleaved source into a run of its own and encoded
        // whole. The chunks below only slice the finished bytes, so chunking does not alter the
        // coding.
        std::vector<s16> pcm(static_cast<size_t>(total));
        for (int32_t i = 0; i < total; ++i) pcm[size_t(i)] = ToPcm16(s.samples[size_t(i) * s.numChannels + c]);
        channels.push_back(DspAdpcmEncode(pcm.data(), pcm.size(), s.loopStart));
    }
    // An ADPCM frame is 14 samples in 8 bytes, so the step is rounded down to whole frames, at
    // least one: 1024 becomes 1022.
    const int32_t step = std::max(14, s.samplesPerChunk / 14 * 14);
    std::vector<Block> blocks;
    const std::vector<int32_t> starts = ChunkStarts(s, total, step);
    for (size_t i = 0; i < starts.size(); ++i) {
        const int32_t end = i + 1 < starts.size() ? starts[i + 1] : total;
        Block b{{}, end - starts[i]};
        // The start rounds down to a frame and the end rounds up, so a short last frame is kept.
        // Samples 1022 to 2044 give bytes 584 to 1168 of each channel. The min calls below hold
        // both ends inside the encoded data.
        const size_t from = size_t(starts[i] / 14) * 8, to = size_t((end + 13) / 14) * 8;
        for (const DspAdpcmSample& c : channels)
            b.bytes.insert(b.bytes.end(), c.data.begin() + long(std::min(from, c.data.size())),
                           c.data.begin() + long(std::min(to, c.data.size())));
        blocks.push_back(std::move(b));
    }
    return blocks;
}

// Speex frames: the sample position where frame k starts (the first frame's
// output starts with the decoder's dropped latency), and the frame that
// starts at or before a position.
int32_t SpeexFrameStart(int32_t k) { return k == 0 ? 0 : k * kSpeexFrameSamples - kSpeexLatencySamples; }
// The latency shifts every frame after the first: frame 1 starts at 131 and frame 2 at 771.
// Position 1000 gives 1509 / 640, so frame 2.
int32_t SpeexFrameAt(int32_t position) { return (position + kSpeexLatencySamples) / kSpeexFrameSamples; }

// Chunks of up to 8 frames, cut where the loop and the RAM part start (the
// source's positions already moved to frame starts).
std::vector<Block> SpeexBlocks(const SampleFileSource& s, int32_t total)
{
    // Indexed by channel, then frame, then byte. Each channel is encoded from the same sample
    // count, so the frame count of channel 0 serves for all.
    std::vector<std::vector<std::vector<uint8_t>>> channels;
    for (uint32_t c = 0; c < s.numChannels; ++c)
        channels.push_back(EncodeSpeexFrames(s.samples.data() + c, total, s.numChannels));
    const int32_t frames = channels.empty() ? 0 : int32_t(channels[0].size());
    std::vector<int32_t> cuts = {frames};
    // With the whole length as step, ChunkStarts returns just 0 and the loop and RAM cuts, which
    // are then turned into frame numbers. The fallback of 1 keeps the step positive for an empty
    // source.
    for (const int32_t p : ChunkStarts(s, total, total > 0 ? total : 1))
        if (p > 0) cuts.push_back(SpeexFrameAt(p));
    std::sort(cuts.begin(), cuts.end());
    constexpr int32_t kFramesPerChunk = 8;
    std::vector<Block> blocks;
    int32_t f = 0;
    for (const int32_t cut : cuts) {
        for (; f < cut; f = std::min(f + kFramesPerChunk, cut)) {
            const int32_t next = std::min(f + kFramesPerChunk, cut);
            // The last frame decodes past the end of the source because of the encoder's padding,
            // so the count is trimmed to the total. For 1000 samples, 3 frames reach position 1411
            // but the block counts 1000.
            Block b{{}, std::min(SpeexFrameStart(next), total) - SpeexFrameStart(f)};
            // Channels alternate frame by frame here, unlike the ADPCM blocks, where a channel's
            // whole run comes first.
            for (int32_t k = f; k < next; ++k)
                for (const auto& c : channels) b.bytes.insert(b.bytes.end(), c[size_t(k)].begin(), c[size_t(k)].end());
            blocks.push_back(std::move(b));
        }
    }
    return blocks;
}

void AppendChunk(std::vector<uint8_t>* out, uint8_t version, const Block& b, bool endsRequest)
{
    // The stored size includes these 8 header bytes. A 584-byte block gives 0x250; format 0 sets
    // the top bit on the last chunk (0x80000250), while format 1 puts the type in the top byte,
    // leaves 24 bits for the size and ignores endsRequest.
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
    // The first 4 bytes are left for the type and size word, and that size counts them too.
    std::vector<uint8_t> out(4 + PackedHeaderSize(h), 0);
    PackHeader(h, out.data() + 4);
    WriteBig32(out.data(), uint32_t(CHUNKTYPE_HEADER) << 24 | uint32_t(out.size()));
    return out;
}

}  // namespace

std::vector<std::vector<uint8_t>> EncodeSpeexFrames(const float* samples, int32_t count, uint32_t stride)
{
    // One encoder runs through all frames of the call because each frame's coding depends on those
    // before it. Every channel therefore needs its own call.
    void* state = speex_encoder_init(speex_lib_get_mode(SPEEX_MODEID_UWB));
    spx_int32_t rate = 32000, quality = 8;
    speex_encoder_ctl(state, SPEEX_SET_SAMPLING_RATE, &rate);
    speex_encoder_ctl(state, SPEEX_SET_QUALITY, &quality);
    SpeexBits bits;
    speex_bits_init(&bits);
    std::vector<std::vector<uint8_t>> frames;
    // The decoder drops its latency from the output, so that many more samples must go in. A count
    // of 1000 needs 1509, which takes 3 frames; the positions past the source are filled with
    // silence.
    const int32_t needed = count + kSpeexLatencySamples;
    float frame[kSpeexFrameSamples];
    for (int32_t at = 0; at < needed; at += kSpeexFrameSamples) {
        for (int32_t i = 0; i < kSpeexFrameSamples; ++i)
            frame[i] = at + i < count ? std::clamp(samples[size_t(at + i) * stride], -1.0f, 1.0f) * 32767.0f : 0.0f;
        // Only the bit buffer is emptied, not the encoder state, so each frame starts on its own
        // byte boundary.
        speex_bits_reset(&bits);
        speex_encode(state, frame, &bits);
        std::vector<uint8_t> out(1 + 255);
        // The limit of 255 bytes keeps the length within the single byte in front.
        const int n = speex_bits_write(&bits, reinterpret_cast<char*>(out.data() + 1), 255);
        out[0] = uint8_t(n);
        out.resize(size_t(1 + n));
        frames.push_back(std::move(out));
    }
    speex_bits_destroy(&bits);
    speex_encoder_destroy(state);
    return frames;
}

SampleFile WriteSampleFile(const SampleFileSource& source)
{
    SampleFile file;
    const int32_t total = source.numChannels ? int32_t(source.samples.size() / source.numChannels) : 0;
    // Worked on as a copy, because Speex moves the loop start and RAM size. The header and the
    // chunk cuts must both use the moved values.
    SampleFileSource s = source;
    if (s.codec == SNDPLAYER_CODEC_QXSPEEX) {
        // Chunks hold whole frames: the loop and the RAM part's end start on one.
        if (s.loopStart > 0) s.loopStart = SpeexFrameStart(SpeexFrameAt(s.loopStart));
        if (s.numSamplesInRam > 0 && s.numSamplesInRam < total) s.numSamplesInRam = SpeexFrameStart(SpeexFrameAt(s.numSamplesInRam));
    }
    std::vector<Block> blocks = s.codec == SNDPLAYER_CODEC_QXSPEEX ? SpeexBlocks(s, total)
                                : s.codec == SNDPLAYER_CODEC_GCADPCM ? AdpcmBlocks(s, total)
                                                                      : PcmBlocks(s, total);
    SndPlayerHeader& h = file.header;
    // The stream offset of the loop is still 0 here and is set in the loop below, so the header
    // may only be packed after that.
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
        // Testing the block's start is enough: ChunkStarts cuts at the end of the RAM part, so no
        // block straddles it.
        const bool ram = at < inRam;
        std::vector<uint8_t>* out = ram ? &ramChunks : &streamChunks;
        // The loop start is always a block start, so equality finds it, and -1 matches nothing.
        // The size is read before the chunk is appended, so the offset points at the chunk's
        // header.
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
        // This copy must come before the RAM chunks are appended, or they would end up in the
        // stream as well.
        if (streamed) file.stream = file.ram;
    }
    file.ram.insert(file.ram.end(), ramChunks.begin(), ramChunks.end());
    file.stream.insert(file.stream.end(), streamChunks.begin(), streamChunks.end());
    return file;
}

std::vector<uint8_t> WriteSampleSeekTable(const SampleFile& f, uint16_t latency)
{
    SeekTableLayout t;
    t.version = f.header.version;
    t.packed = f.header.version == 1;
    t.latency = latency;
    if (f.header.version == 1) t.headerData.assign(f.ram.begin(), f.ram.begin() + 4 + long(PackedHeaderSize(f.header)));
    const bool streamed = f.header.playType != PLAYTYPE_RAM;
    const std::vector<uint8_t>& part = streamed ? f.stream : f.ram;
    // The bare format 0 header is not framed as a chunk, so it has to be stepped over before
    // reading chunks.
    size_t at = streamed || f.header.version == 1 ? 0 : PackedHeaderSize(f.header);
    bool started = false;
    while (at < part.size()) {
        SndPlayerChunk c;
        if (!ReadChunk(f.header.version, part.data() + at, uint32_t(part.size() - at), &c) || c.type == CHUNKTYPE_END) break;
        const int32_t samples = c.pBlock ? c.numSamples : 0;
        // The flag goes to the first chunk that has samples. In format 1 the 'H' chunk gets 0
        // samples and flag 0, the first data chunk flag 1 and the later ones 0.
        t.chunks.push_back({int32_t(c.size), 0, samples, samples > 0 && !started ? 1 : 0});
        started = started || samples > 0;
        at += c.size;
    }
    return WriteSeekTable(t);
}
