// The decoder base, the registry and the uncompressed and XAS1 decoders.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "AudioTestSupport.h"
#include "audio/codec/DecoderList.h"
#include "audio/codec/DecoderRegistry.h"
#include "audio/codec/Xas1Format.h"
#include "audio/core/GuidList.h"
#include "lib/PcmWriter.h"
#include "lib/Xas1Writer.h"

using namespace qv::audio::core;

namespace {

// Drives each decoder by the same path: Make builds it through DecoderFactory, Feed queues encoded
// requests in the decoder's ring, Pull drains them through DecodeImpl into one row of floats per
// channel, and Release ends it. The tests compare those rows with hand-worked values, with a
// second decode or with the source tone. They also check the bookkeeping of the request ring, the
// contents and order of the registry, and what the factory allocates or returns when memory is
// refused. The system and its counting allocator come from the AudioSystem fixture.
struct Decoders : AudioSystem {
    Decoder* Make(DecoderDesc* desc, uint32_t channels)
    {
        // The 20 is the number of request slots in the ring. The full-ring test depends on it:
        // feeds 0 to 19 are taken and the next one is refused.
        Decoder* d = DecoderFactory(desc, channels, 20, system);
        // A fatal ASSERT needs a void function, so a null decoder is recorded as a failure here
        // and still returned.
        EXPECT_NE(d, nullptr);
        return d;
    }

    // Pulls up to n samples a call until `total` came or the ring ran dry;
    // one row per channel.
    static std::vector<std::vector<float>> Pull(Decoder* d, int32_t total, int32_t n)
    {
        const uint32_t channels = d->mNumChannels;
        // Each channel has room for 2048 samples, so n must not exceed that; the largest n passed
        // in this file is 1000.
        std::vector<float> storage(channels * 2048);
        SampleBuffer out{};
        out.mpStorage = storage.data();
        out.mMaxSamples = 2048;
        out.mNumChannels = uint8_t(channels);
        std::vector<std::vector<float>> rows(channels);
        while (total > 0) {
            // Taking the smaller of n and total stops the last call from consuming samples a later
            // Pull should get. With total 140 and n 1000 it asks for 140.
            const int32_t got = DecoderBaseModule::DecodeImpl(d, &out, std::min(n, total));
            // A dry ring gives 0. Without this exit total would stop falling and the loop would
            // never end.
            if (got == 0) break;
            // Copied out after each call, because the next call reads its samples from the start
            // of the same storage.
            for (uint32_t ch = 0; ch < channels; ++ch)
                rows[ch].insert(rows[ch].end(), out.LockChannel(ch), out.LockChannel(ch) + got);
            total -= got;
        }
        // Rows are shorter than total when the ring ran dry, so the callers check the row size
        // before they index.
        return rows;
    }
};

// Packs four characters with the first in the top byte, so "Xas1" becomes 0x58617331. The uint8_t
// casts keep a negative char from spreading its sign over the higher bytes.
uint32_t GuidOf(const char* s) { return uint32_t(uint8_t(s[0])) << 24 | uint8_t(s[1]) << 16 | uint8_t(s[2]) << 8 | uint8_t(s[3]); }

DecoderDesc* DescOf(PcmForm form)
{
    switch (form) {
    case PcmForm::Big16: return Pcm16BigDec::GetDecoderDesc();
    case PcmForm::Little16: return Pcm16LittleDec::GetDecoderDesc();
    case PcmForm::Big24: return Pcm24BigDec::GetDecoderDesc();
    case PcmForm::Little24: return Pcm24LittleDec::GetDecoderDesc();
    case PcmForm::Signed8: return Pcm8SignedDec::GetDecoderDesc();
    case PcmForm::Unsigned8: return Pcm8UnsignedDec::GetDecoderDesc();
    // FloatNative leaves the switch for the return below it, which also gives a result for a value
    // that has no case.
    case PcmForm::FloatNative: break;
    }
    return PcmFloatNativeDec::GetDecoderDesc();
}

// Comparing bits is stricter than comparing floats: 0.0 and -0.0 differ, and a NaN equals itself.
// The memcpy reads the pattern without breaking the aliasing rules.
uint32_t Bits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

// Interleaved samples, with a different frequency and phase for each channel so that swapped
// channels do not match. The amplitude must stay within -1 to 1 to fit int16_t; 0.5 peaks near
// 16384, and a negative value inverts the wave.
std::vector<int16_t> Tone(size_t frames, uint32_t channels, double amplitude)
{
    std::vector<int16_t> pcm(frames * channels);
    for (size_t i = 0; i < frames; ++i)
        for (uint32_t ch = 0; ch < channels; ++ch)
            pcm[i * channels + ch] =
                int16_t(std::lround(amplitude * 32767 * std::sin(0.05 * double(i) * (ch + 1) + 0.3 * ch)));
    return pcm;
}

TEST_F(Decoders, UncompressedFormsConvertAsEachFormDefines)
{
    struct Case {
        DecoderDesc* desc;
        std::vector<uint8_t> bytes;
        float expected;
    };
    // The two 16-bit forms scale differently. Little-endian divides by 32767, so 0x7FFF gives
    // exactly 1.0 and 0x8000 falls just below -1; big-endian divides by 32768, so 0x8000 gives
    // exactly -1. Unsigned bytes are centred on 0x80: 0xFF gives (255 - 128) / 128 = 0.9921875.
    const Case cases[] = {
        {Pcm8UnsignedDec::GetDecoderDesc(), {0x00}, -1.0f},
        {Pcm8UnsignedDec::GetDecoderDesc(), {0x80}, 0.0f},
        {Pcm8UnsignedDec::GetDecoderDesc(), {0xFF}, 0.9921875f},
        {Pcm8SignedDec::GetDecoderDesc(), {0x80}, -1.0f},
        {Pcm8SignedDec::GetDecoderDesc(), {0x7F}, 0.9921875f},
        {Pcm16LittleDec::GetDecoderDesc(), {0xFF, 0x7F}, 1.0f},
        {Pcm16LittleDec::GetDecoderDesc(), {0x00, 0x80}, -32768.0f / 32767.0f},
        {Pcm16BigDec::GetDecoderDesc(), {0x7F, 0xFF}, 32767.0f / 32768.0f},
        {Pcm16BigDec::GetDecoderDesc(), {0x80, 0x00}, -1.0f},
        {Pcm24BigDec::GetDecoderDesc(), {0x7F, 0xFF, 0xFF}, 8388607.0f / 8388608.0f},
        {Pcm24BigDec::GetDecoderDesc(), {0x80, 0x00, 0x00}, -1.0f},
        {Pcm24BigDec::GetDecoderDesc(), {0x00, 0x00, 0x01}, 1.0f / 8388608.0f},
        {Pcm24LittleDec::GetDecoderDesc(), {0xFF, 0xFF, 0x7F}, 8388607.0f / 8388608.0f},
        {Pcm24LittleDec::GetDecoderDesc(), {0x01, 0x00, 0x00}, 1.0f / 8388608.0f},
        {Pcm24LittleDec::GetDecoderDesc(), {0x00, 0x00, 0x80}, -1.0f},
    };
    for (const Case& c : cases) {
        Decoder* d = Make(c.desc, 1);
        // The count is in samples per channel, not bytes: a three-byte 24-bit sample is still fed
        // as 1.
        ASSERT_NE(d->Feed(c.bytes.data(), 1, Decoder::FEEDTYPE_NEWSTREAM, 0, nullptr, 0, 0), -1);
        const auto rows = Pull(d, 1, 1);
        ASSERT_EQ(rows[0].size(), 1u);
        EXPECT_EQ(Bits(rows[0][0]), Bits(c.expected)) << std::hex << c.desc->guid << " byte " << int(c.bytes[0]);
        // Each form's own GUID.
        EXPECT_EQ(d->mGuid, c.desc->guid);
        d->Release();
    }
    // These two lines check the constants of the table, not a decoder: they show how far each
    // divisor moves the value from -1 or 1.
    EXPECT_NEAR(-32768.0f / 32767.0f, -1.0000305f, 1e-7f);
    EXPECT_NEAR(32767.0f / 32768.0f, 0.99996948f, 1e-7f);

    // Native floats pass bit for bit, whatever they hold.
    const uint32_t patterns[] = {0x7FC12345u, 0x80000000u, 0x00000001u, 0x3F800000u, 0xFF800000u};
    Decoder* d = Make(PcmFloatNativeDec::GetDecoderDesc(), 1);
    d->Feed(patterns, 5, Decoder::FEEDTYPE_NEWSTREAM, 0, nullptr, 0, 0);
    const auto rows = Pull(d, 5, 5);
    ASSERT_EQ(rows[0].size(), 5u);
    // The patterns are a NaN with a payload, minus zero, the smallest denormal, 1.0 and minus
    // infinity. Arithmetic on the way through could alter some of them, which a plain copy does
    // not.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Bits(rows[0][i]), patterns[i]);
    d->Release();
}

// Every uncompressed form starts a request `decoderSkip` frames in, so the
// next request starts with its own first frame.
TEST_F(Decoders, EveryUncompressedFormAppliesTheSkipAndKeepsRequestsApart)
{
    const PcmForm forms[] = {PcmForm::Big16,   PcmForm::Little16,  PcmForm::Big24,      PcmForm::Little24,
                             PcmForm::Signed8, PcmForm::Unsigned8, PcmForm::FloatNative};
    // Two stereo streams of 8 frames; left counts up, right down.
    std::vector<float> a, b;
    // The streams do not overlap: the left side of a ends at 7/16 and that of b starts at 1/2. The
    // smallest step, 1/64, is wider than the 8-bit tolerance of 1/128, so a slip of one frame
    // shows.
    for (int i = 0; i < 8; ++i) {
        a.insert(a.end(), {i / 16.0f, -i / 16.0f});
        b.insert(b.end(), {0.5f + i / 64.0f, -0.5f - i / 64.0f});
    }
    for (PcmForm form : forms) {
        SCOPED_TRACE(InfoOf(form).guid);
        // The writer counts single values, 16 here, while Feed below counts frames, 8 for the same
        // data.
        const auto bytesA = WritePcm(form, a.data(), a.size());
        const auto bytesB = WritePcm(form, b.data(), b.size());
        Decoder* d = Make(DescOf(form), 2);
        d->Feed(bytesA.data(), 8, Decoder::FEEDTYPE_NEWSTREAM, 3, nullptr, 0, 0);
        d->Feed(bytesB.data(), 4, Decoder::FEEDTYPE_CONTINUE, 0, nullptr, 0, 0);
        const auto rows = Pull(d, 100, 100);
        // Eight frames less the skip of 3 leave 5, and the second request adds 4.
        ASSERT_EQ(rows[0].size(), 9u);
        // One step of an 8-bit form is 1/128. The tighter bound is slightly more than a 16-bit
        // step and also covers the difference between dividing by 32767 and by 32768.
        const float tolerance = form == PcmForm::Signed8 || form == PcmForm::Unsigned8 ? 1 / 128.0f : 1 / 32000.0f;
        for (int i = 0; i < 5; ++i) {
            EXPECT_NEAR(rows[0][i], a[2 * (i + 3)], tolerance) << i;
            EXPECT_NEAR(rows[1][i], a[2 * (i + 3) + 1], tolerance) << i;
        }
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(rows[0][5 + i], b[2 * i], tolerance) << i;
            EXPECT_NEAR(rows[1][5 + i], b[2 * i + 1], tolerance) << i;
        }
        d->Release();
    }
}

TEST_F(Decoders, AFullRingRefusesAFeedAndCountsWhatIsLeft)
{
    Decoder* d = Make(Pcm16BigDec::GetDecoderDesc(), 1);
    static const uint8_t data[4096] = {};
    // Request i holds 100 + i samples and skips i, so each has 100 left to give. Feed returns the
    // index of the slot it filled.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(d->Feed(data, 100 + i, Decoder::FEEDTYPE_CONTINUE, i, nullptr, 0, 0), i);
    std::vector<uint8_t> before(reinterpret_cast<uint8_t*>(d->Requests()),
                                reinterpret_cast<uint8_t*>(d->Requests() + 20));
    const uint8_t feedSlot = d->mFeedSlot;
    // The returned 0 is also a valid slot index, so it cannot show the refusal by itself; the
    // unchanged request records and feed slot do.
    EXPECT_EQ(d->Feed(data, 5, Decoder::FEEDTYPE_NEWSTREAM, 0, nullptr, 0, 0), 0);
    EXPECT_EQ(std::memcmp(before.data(), d->Requests(), before.size()), 0);
    EXPECT_EQ(d->mFeedSlot, feedSlot);

    // The decode slot counts from its skip; a queued slot is its samples less its skip.
    EXPECT_EQ(d->GetSamplesRemaining(0), 100);
    EXPECT_EQ(d->GetSamplesRemaining(7), 107 - 7);
    Pull(d, 60, 60);
    EXPECT_EQ(d->GetSamplesRemaining(0), 40);
    Pull(d, 40 + 100, 1000);  // slot 0 done, then slot 1 from its skip of 1 to its end (101)
    EXPECT_EQ(d->GetSamplesRemaining(0), 0);
    EXPECT_EQ(d->GetSamplesRemaining(1), 0);
    EXPECT_EQ(d->mDecodeSlot, 2);
    // The counter starts at the slot's skip, so slot 2, fed with a skip of 2, reads 2 before
    // anything is pulled from it.
    EXPECT_EQ(d->mDecodeSlotSamplesDecoded, 2);
    // The freed slot takes a feed again.
    EXPECT_EQ(d->Feed(data, 5, Decoder::FEEDTYPE_CONTINUE, 0, nullptr, 0, 0), 0);
    d->Release();
}

TEST_F(Decoders, Xas1SkipDropsWholeBlocksByAddressAndTheRestFromTheNext)
{
    const auto pcm = Tone(512, 2, 0.5);
    const auto xas = WriteXas1(pcm.data(), 512, 2);
    // 512 frames make 4 blocks of 128 for each of 2 channels, at 76 bytes a block.
    ASSERT_EQ(xas.size(), 4u * 2 * 76);

    Decoder* whole = Make(Xas1Dec::GetDecoderDesc(), 2);
    whole->Feed(xas.data(), 512, Decoder::FEEDTYPE_NEWSTREAM, 0, nullptr, 0, 0);
    const auto reference = Pull(whole, 512, 512);
    whole->Release();

    Decoder* d = Make(Xas1Dec::GetDecoderDesc(), 2);
    // 200 is one whole block of 128 plus 72 samples of the second, which leaves 512 - 200 = 312.
    d->Feed(xas.data(), 512, Decoder::FEEDTYPE_NEWSTREAM, 200, nullptr, 0, 0);
    EXPECT_EQ(d->GetSamplesRemaining(0), 312);
    SampleBuffer* block = d->BlockBuffer();
    // Pulls just what the second block has left, 128 - 72 = 56, so that its buffer can be checked
    // before later blocks refill it.
    const auto first = Pull(d, 56, 1000);
    EXPECT_EQ(block->mNumSamples, 56);  // samples 72..127 of the second block
    const auto rest = Pull(d, 1000, 1000);
    for (uint32_t ch = 0; ch < 2; ++ch) {
        std::vector<float> got = first[ch];
        got.insert(got.end(), rest[ch].begin(), rest[ch].end());
        ASSERT_EQ(got.size(), 312u);
        // Exact equality is expected because a block decodes from its own bytes alone, so passing
        // over the first block cannot change the ones after it.
        for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], reference[ch][200 + i]) << ch << " " << i;
    }
    d->Release();
}

// The decoded tone stays close to its source in units of each sub-block's
// residual step (the stored samples' step is 16 units).
TEST_F(Decoders, AWrittenXas1ToneDecodesWithinTheCodecsStep)
{
    const size_t frames = 1000;
    const auto pcm = Tone(frames, 2, 0.7);
    const auto xas = WriteXas1(pcm.data(), frames, 2);
    Decoder* d = Make(Xas1Dec::GetDecoderDesc(), 2);
    d->Feed(xas.data(), int32_t(frames), Decoder::FEEDTYPE_NEWSTREAM, 0, nullptr, 0, 0);
    // Neither 1000 nor 300 is a multiple of 128, so pulls end inside blocks and the last block is
    // only partly used.
    const auto rows = Pull(d, int32_t(frames), 300);
    d->Release();
    double worst = 0, sum = 0;  // errors in steps
    for (uint32_t ch = 0; ch < 2; ++ch) {
        ASSERT_EQ(rows[ch].size(), frames);
        for (size_t i = 0; i < frames; ++i) {
            // Blocks alternate by channel, and each covers 128 frames in four sub-blocks of 32.
            // Frame 300 of channel 1 is in block (2 * 2 + 1) = 5, at byte 380; 300 % 128 = 44 puts
            // it in sub-block 1, whose header is at byte 384.
            const uint8_t* blockBytes = &xas[((i / 128) * 2 + ch) * 76];
            const Xas1SubBlockHeader h = ReadXas1Header(blockBytes + 4 * ((i % 128) / 32));
            // The first two samples of a sub-block are stored directly, in steps of 16 units. The
            // others step by 2^(-3 - shift): 1/8 at shift 0, 1/32768 at shift 12.
            const double step = (i % 32) < 2 ? 16 / 32768.0 : std::ldexp(1.0, -3 - h.shift);
            const double e = std::fabs(rows[ch][i] - pcm[i * 2 + ch] / 32768.0) / step;
            sum += e * e;
            worst = std::max(worst, e);
        }
    }
    // Greedy quantising may clamp near a sub-block's end, never by more
    // than a few steps; on average it stays within half a step.
    EXPECT_LE(worst, 4.0);
    // This is the root mean square over both channels, so a few clamped samples may pass the first
    // limit without hiding a general loss of precision.
    EXPECT_LE(std::sqrt(sum / (2 * frames)), 0.5);
}

// A request that ends inside a block gives only its own samples from it;
// the next request starts on a block of its own, however the samples are pulled.
TEST_F(Decoders, ABlockRequestEndingInsideABlockLeavesTheRestUnread)
{
    const auto pcmA = Tone(256, 1, 0.4);
    const auto pcmB = Tone(128, 1, -0.6);
    const auto xasA = WriteXas1(pcmA.data(), 256, 1);
    const auto xasB = WriteXas1(pcmB.data(), 128, 1);
    std::vector<float> expectA(256), expectB(128);
    // The expected samples come straight from the block decoder, bypassing Feed and the ring, so
    // only the request handling is under test.
    DecodeXas1Block(xasA.data(), expectA.data());
    DecodeXas1Block(xasA.data() + 76, expectA.data() + 128);
    DecodeXas1Block(xasB.data(), expectB.data());

    // The sizes cover a pull larger than everything queued, two that cut blocks unevenly, and one
    // of exactly a block.
    for (int32_t pull : {1000, 50, 7, 128}) {
        SCOPED_TRACE(pull);
        Decoder* d = Make(Xas1Dec::GetDecoderDesc(), 1);
        // The data holds 256 samples but the request only 200, so its second block may give 72 and
        // the other 56 must not appear.
        d->Feed(xasA.data(), 200, Decoder::FEEDTYPE_NEWSTREAM, 0, nullptr, 0, 0);
        d->Feed(xasB.data(), 128, Decoder::FEEDTYPE_CONTINUE, 0, nullptr, 0, 0);
        const auto rows = Pull(d, 1000, pull);
        ASSERT_EQ(rows[0].size(), 328u);
        for (size_t i = 0; i < 200; ++i) ASSERT_EQ(rows[0][i], expectA[i]) << i;
        for (size_t i = 0; i < 128; ++i) ASSERT_EQ(rows[0][200 + i], expectB[i]) << i;
        d->Release();
    }
}

// Damaged headers stay inside the tables: the predictor index wraps at 4
// and the shift stops at 12.
TEST_F(Decoders, Xas1OutOfRangeHeadersDecodeAsTheNearestValidOnes)
{
    const auto pcm = Tone(128, 1, 0.3);
    auto good = WriteXas1(pcm.data(), 128, 1);
    for (uint32_t k = 0; k < 4; ++k) {
        // Sets the largest valid predictor index and, below, the largest valid shift. The upper
        // halves of both bytes are kept, so the two blocks differ in these fields alone.
        good[4 * k] = uint8_t((good[4 * k] & 0xF0) | 3);
        good[4 * k + 2] = uint8_t((good[4 * k + 2] & 0xF0) | 12);
    }
    auto bad = good;
    for (uint32_t k = 0; k < 4; ++k) {
        // 15 wraps at 4 to index 3, and a shift of 15 stops at 12, so this block must decode to
        // the same bits as the good one.
        bad[4 * k] = uint8_t((bad[4 * k] & 0xF0) | 15);
        bad[4 * k + 2] = uint8_t((bad[4 * k + 2] & 0xF0) | 15);
    }
    float expect[128], got[128];
    DecodeXas1Block(good.data(), expect);
    DecodeXas1Block(bad.data(), got);
    for (int i = 0; i < 128; ++i) ASSERT_EQ(Bits(got[i]), Bits(expect[i])) << i;
}

TEST_F(Decoders, TheRegistryListsEachGuidOnce)
{
    DecoderRegistry* registry = system->GetDecoderRegistry();
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(system->GetDecoderRegistry(), registry);
    DecoderDesc* xas = Xas1Dec::GetDecoderDesc();
    EXPECT_EQ(registry->RegisterDecoder(xas), xas);
    // Registering the same descriptor again returns it and adds no entry, which the count of 1
    // below confirms.
    EXPECT_EQ(registry->RegisterDecoder(xas), xas);
    EXPECT_EQ(registry->mDecoderDescList.entries, 1u);
    registry->RegisterAllDecoders();
    EXPECT_EQ(registry->mDecoderDescList.entries, 13u);

    const char* order[] = {"QL31", "L32P", "L32S", "MP30", "P6B0", "P6L0", "P2B0",
                           "P2L0", "P8S0", "P8U0", "Xas1", "PFN0", "Qsp0"};
    // Newest at the head: the list runs in reverse registration order,
    // except that Xas1 kept its first place at the tail.
    std::vector<uint32_t> listed;
    for (ListNode* n = registry->mDecoderDescList.phead; n; n = n->pnext)
        listed.push_back(DescOfListNode<DecoderDesc>(n)->guid);
    std::vector<uint32_t> expected;
    // Walks the registration order backwards, so the expected list starts Qsp0, PFN0, P8U0. Xas1
    // is left out here and added last, because it was registered before all the others.
    for (int i = 12; i >= 0; --i)
        if (std::string(order[i]) != "Xas1") expected.push_back(GuidOf(order[i]));
    expected.push_back(MakeGuid("Xas1"));
    EXPECT_EQ(listed, expected);

    EXPECT_EQ(registry->GetDecoderHandle(MakeGuid("P8U0")), Pcm8UnsignedDec::GetDecoderDesc());
    EXPECT_EQ(registry->GetDecoderHandle(MakeGuid("ZZZZ")), nullptr);
}

TEST_F(Decoders, TheFactoryFailsCleanly)
{
    // The instance, then the block storage.
    for (int fail : {0, 1}) {
        // failAt names an allocation by its running number: adding 0 refuses the next one, adding
        // 1 lets the instance through and refuses its block storage.
        allocator.failAt = allocator.count + fail;
        EXPECT_EQ(DecoderFactory(Xas1Dec::GetDecoderDesc(), 2, 20, system), nullptr) << fail;
    }
    // Lifts the refusal, so the decoder made below gets its memory.
    allocator.failAt = -1;

    const size_t before = allocator.made.size();
    Decoder* d = Make(Xas1Dec::GetDecoderDesc(), 2);
    ASSERT_EQ(allocator.made.size(), before + 2);
    EXPECT_EQ(allocator.made[before + 1].name, "Decoder block storage");
    // Two channels of 128 floats take 1024 bytes.
    EXPECT_EQ(allocator.made[before + 1].size, 2u * 128 * sizeof(float));
    EXPECT_EQ(allocator.made[before + 1].align, 32u);
    EXPECT_EQ(d->BlockBuffer()->mMaxSamples, 128);
    EXPECT_EQ(d->mIsBlockBased, 1);
    EXPECT_EQ(d->mGuid, MakeGuid("Xas1"));
    // Only two allocations are made and the samples fill the second, so the request ring lies in
    // the instance's own allocation and its alignment depends on where it is placed there.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(d->Requests()) % 8, 0u);
    d->Release();
}

}  // namespace
