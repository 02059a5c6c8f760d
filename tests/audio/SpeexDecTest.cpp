// The Speex decoder on streams the writer encodes: the dropped start, whole
// frames, the trimmed end, the tone's frequency, a decoder skip, stereo
// order, continuing data and a damaged length byte.
#include <cmath>

#include "AudioTestSupport.h"
#include "audio/codec/QxSpeexDec.h"
#include "lib/SampleFileWriter.h"

namespace {

using namespace qv::audio::core;

// Frequency from the first and last rising zero crossings, interpolated.
double ToneFrequency(const std::vector<float>& x, double rate)
{
    // A negative value marks "no crossing yet". That works because a crossing's time is at least
    // 0: i - 1 starts at 0 and the interpolated part is not negative.
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (size_t i = 1; i < x.size(); ++i) {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f) {
            // Straight-line estimate of where the wave meets zero between two samples. With x[4] =
            // -0.1 and x[5] = 0.3, t = 4 + 0.1 / 0.4 = 4.25. The divisor is above zero because the
            // left sample is negative and the right one is not.
            const double t = double(i - 1) + double(-x[i - 1]) / double(x[i] - x[i - 1]);
            if (first < 0.0) first = t;
            last = t;
            ++crossings;
        }
    }
    // N crossings enclose N - 1 periods, so 11 crossings spread over 320 samples at 32000 Hz give
    // 10 * 32000 / 320 = 1000 Hz. With fewer than two, last equals first and the division would be
    // by zero, so 0 is returned instead.
    return crossings > 1 ? double(crossings - 1) * rate / (last - first) : 0.0;
}

// Interleaved sines at half scale and 32000 Hz, one frequency per channel, so hz must hold at
// least `channels` entries and the result has count * channels values.
std::vector<float> Tone(int32_t count, uint32_t channels, const double* hz)
{
    std::vector<float> s;
    for (int32_t i = 0; i < count; ++i)
        for (uint32_t c = 0; c < channels; ++c) s.push_back(float(0.5 * std::sin(2.0 * 3.141592653589793 * hz[c] * i / 32000.0)));
    return s;
}

struct SpeexDecTest : AudioSystem {
    // The data chunks of a Speex RAM sample: the blocks and their samples.
    struct Chunk {
        // Points into the RAM image of the SampleFile and owns nothing, so the file must outlive
        // its chunks.
        const uint8_t* block;
        uint32_t bytes;
        int32_t samples;
    };
    std::vector<Chunk> Chunks(const SampleFile& f)
    {
        std::vector<Chunk> out;
        // The first chunk follows the packed header, and each chunk's own size leads to the next
        // until the image is used up.
        for (size_t at = PackedHeaderSize(f.header); at < f.ram.size();) {
            SndPlayerChunk c;
            // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and
            // this function returns a vector.
            EXPECT_TRUE(ReadChunk(0, f.ram.data() + at, uint32_t(f.ram.size() - at), &c));
            out.push_back({c.pBlock, c.blockBytes, c.numSamples});
            at += c.size;
        }
        return out;
    }
    SampleFile Encode(int32_t count, uint32_t channels, const double* hz)
    {
        SampleFileSource s;
        s.codec = SNDPLAYER_CODEC_QXSPEEX;
        s.numChannels = uint8_t(channels);
        s.samples = Tone(count, channels, hz);
        return WriteSampleFile(s);
    }
    // Every call's count, and the samples of each channel.
    std::vector<int32_t> DecodeAll(Decoder* d, std::vector<std::vector<float>>* out)
    {
        std::vector<int32_t> counts;
        // Asks for up to 640 samples a call and stops at the first count that is zero or negative.
        // The same block buffer is passed every time, so the samples are copied out before the
        // next call. `out` must already hold one vector per channel.
        for (int32_t n; (n = QxSpeexDec::DecodeEvent(d, d->BlockBuffer(), 640)) > 0;) {
            counts.push_back(n);
            for (uint32_t c = 0; c < d->mNumChannels; ++c)
                (*out)[c].insert((*out)[c].end(), d->BlockBuffer()->LockChannel(c), d->BlockBuffer()->LockChannel(c) + n);
        }
        return counts;
    }
};

TEST_F(SpeexDecTest, AStreamDropsItsStartThenGivesWholeFramesAndItsTone)
{
    const double hz[1] = {1000.0};
    const SampleFile f = Encode(1000, 1, hz);
    const std::vector<Chunk> chunks = Chunks(f);
    ASSERT_EQ(chunks.size(), 1u);
    Decoder* d = DecoderFactory(QxSpeexDec::GetDecoderDesc(), 1, 20, system);
    ASSERT_NE(d, nullptr);
    d->Feed(chunks[0].block, chunks[0].samples, Decoder::FEEDTYPE_NEWSTREAM, 0, nullptr, 0, int32_t(chunks[0].bytes));
    std::vector<std::vector<float>> out(1);
    // The stream's first 509 decoded samples are dropped: 640 - 509 = 131 come from the first
    // frame and 640 from the second. The third is trimmed to 1000 - 771 = 229, so the total
    // matches what was encoded.
    EXPECT_EQ(DecodeAll(d, &out), (std::vector<int32_t>{131, 640, 229}));
    // The first 200 samples are left out so that the codec's onset does not disturb the crossings.
    // The 800 that remain hold about 25 periods of 32 samples.
    EXPECT_NEAR(ToneFrequency(std::vector<float>(out[0].begin() + 200, out[0].end()), 32000.0), 1000.0, 20.0);
    d->Release();
}

TEST_F(SpeexDecTest, ADecoderSkipIsDecodedAndDroppedSoTheBlockStartsAtItsSample)
{
    const double hz[1] = {1000.0};
    const SampleFile f = Encode(1000, 1, hz);
    const std::vector<Chunk> chunks = Chunks(f);
    ASSERT_EQ(chunks.size(), 1u);
    std::vector<std::vector<float>> whole(1), skipped(1);
    // Decodes the same chunk twice, each time with a new decoder. The run without a skip is the
    // reference for the run with one.
    for (int32_t skip : {0, 300}) {
        Decoder* d = DecoderFactory(QxSpeexDec::GetDecoderDesc(), 1, 20, system);
        ASSERT_NE(d, nullptr);
        d->Feed(chunks[0].block, chunks[0].samples, Decoder::FEEDTYPE_NEWSTREAM, skip, nullptr, 0, int32_t(chunks[0].bytes));
        const std::vector<int32_t> counts = DecodeAll(d, skip ? &skipped : &whole);
        // Two frames give 1280 samples, and 1280 - 809 = 471 are kept. The last call brings the
        // 229 that complete 1000 - 300 = 700.
        if (skip) {
            // 509 + 300 dropped: the first frame wholly, 169 of the second.
            EXPECT_EQ(counts, (std::vector<int32_t>{471, 229}));
        }
        d->Release();
    }
    ASSERT_EQ(skipped[0].size(), 700u);
    // Exact equality is possible because the skipped part is still decoded, so the codec state at
    // sample 300 is the same in both runs. Jumping over the frames would leave a different state.
    for (size_t i = 0; i < 700; ++i) ASSERT_EQ(skipped[0][i], whole[0][300 + i]) << i;
}

TEST_F(SpeexDecTest, StereoFramesComeChannelByChannelAndContinuingDataKeepsTheStates)
{
    const double hz[2] = {500.0, 1500.0};
    const SampleFile f = Encode(6000, 2, hz);
    const std::vector<Chunk> chunks = Chunks(f);
    ASSERT_EQ(chunks.size(), 2u);
    // Eight frames fill the first chunk, but it counts 509 samples fewer because of the dropped
    // start: 4611. The other 1389 are in the second chunk.
    EXPECT_EQ(chunks[0].samples, 8 * 640 - 509);
    Decoder* d = DecoderFactory(QxSpeexDec::GetDecoderDesc(), 2, 20, system);
    ASSERT_NE(d, nullptr);
    d->Feed(chunks[0].block, chunks[0].samples, Decoder::FEEDTYPE_NEWSTREAM, 0, nullptr, 0, int32_t(chunks[0].bytes));
    d->Feed(chunks[1].block, chunks[1].samples, Decoder::FEEDTYPE_CONTINUE, 0, nullptr, 0, int32_t(chunks[1].bytes));
    std::vector<std::vector<float>> out(2);
    const std::vector<int32_t> counts = DecodeAll(d, &out);
    // The first chunk gives 131 + 7 * 640 = 4611 and the second 640 + 640 + 109 = 1389. A second
    // dropped start at the chunk border would show up here as another short count.
    EXPECT_EQ(counts, (std::vector<int32_t>{131, 640, 640, 640, 640, 640, 640, 640, 640, 640, 109}));
    ASSERT_EQ(out[0].size(), 6000u);
    for (uint32_t c = 0; c < 2; ++c) {
        const std::vector<float> tail(out[c].begin() + 1000, out[c].end());
        // The channels carry different tones, so swapped or mixed channels miss the tolerance of 2
        // percent, which is 10 Hz for the first and 30 Hz for the second.
        EXPECT_NEAR(ToneFrequency(tail, 32000.0), hz[c], hz[c] * 0.02) << c;
    }
    d->Release();
}

TEST_F(SpeexDecTest, ALengthByteRunningPastItsBlockGivesSilenceAndAFreshStart)
{
    const double hz[1] = {1000.0};
    // Not const in spirit: the test overwrites a byte of this image through the chunk's block
    // pointer. Frames are laid out as a length byte and then that many bytes, so the second length
    // byte sits at 1 + block[0].
    SampleFile f = Encode(1000, 1, hz);
    std::vector<Chunk> chunks = Chunks(f);
    ASSERT_EQ(chunks.size(), 1u);
    // The second frame claims more bytes than its block has left.
    uint8_t* second = const_cast<uint8_t*>(chunks[0].block) + 1 + chunks[0].block[0];
    *second = 255;
    Decoder* d = DecoderFactory(QxSpeexDec::GetDecoderDesc(), 1, 20, system);
    ASSERT_NE(d, nullptr);
    d->Feed(chunks[0].block, chunks[0].samples, Decoder::FEEDTYPE_NEWSTREAM, 0, nullptr, 0, int32_t(chunks[0].bytes));
    std::vector<std::vector<float>> out(1);
    // The counts equal those of an intact stream. The damage costs sound but not time, so a
    // caller's sample position stays right.
    EXPECT_EQ(DecodeAll(d, &out), (std::vector<int32_t>{131, 640, 229}));
    for (size_t i = 131; i < out[0].size(); ++i) ASSERT_EQ(out[0][i], 0.0f) << i;
    // The next stream decodes as new.
    const SampleFile good = Encode(1000, 1, hz);
    const std::vector<Chunk> again = Chunks(good);
    // Feeds the decoder that has just met the damage, not a new one. The 131 at the front shows
    // that the start is dropped again, and the tone shows that no bad state was carried over.
    d->Feed(again[0].block, again[0].samples, Decoder::FEEDTYPE_NEWSTREAM, 0, nullptr, 0, int32_t(again[0].bytes));
    std::vector<std::vector<float>> fresh(1);
    EXPECT_EQ(DecodeAll(d, &fresh), (std::vector<int32_t>{131, 640, 229}));
    EXPECT_NEAR(ToneFrequency(std::vector<float>(fresh[0].begin() + 200, fresh[0].end()), 32000.0), 1000.0, 20.0);
    d->Release();
}

}  // namespace
