// The QxLayer3 decoders over streams re-packed from lame-made layer III
// fixtures: they agree with the frame decoder sample for sample after the
// delay, skip through the seek table, honour the version-2 offset modes,
// give each channel pair its own core, and stay inside damaged data.
#include <gtest/gtest.h>

#include <cstring>

#include "AudioTestSupport.h"
#include "Layer3TestSupport.h"
#include "audio/codec/Layer3Dec.h"
#include "audio/codec/QxLayer3Dec.h"
#include "lib/QxLayer3Writer.h"

using namespace qv::audio::core;

namespace {

// Decode and FrameDecode feed a whole stream and collect its samples by channel, while Event asks
// the codec for one block, so a test can look at the decoder's state in between. Whoever calls
// Make owns the decoder and must release it.
struct QxLayer3DecTest : AudioSystem {
    Decoder* Make(DecoderDesc* desc, uint32_t channels)
    {
        Decoder* d = DecoderFactory(desc, channels, 20, system);
        // This check does not stop the test; callers use the pointer right away.
        EXPECT_NE(d, nullptr);
        return d;
    }
    // The frame decoder's output of a whole fixture.
    std::vector<std::vector<float>> FrameDecode(const std::vector<uint8_t>& stream, uint32_t channels)
    {
        Decoder* d = Make(Layer3Dec::GetDecoderDesc(), channels);
        // Each granule gives 576 samples per channel, so ten granules make 5760.
        const int32_t total = int32_t(SplitLayer3Granules(stream).size()) * 576;
        d->Feed(stream.data(), total, Decoder::FEEDTYPE_NEWSTREAM, 0, nullptr, 0, int32_t(stream.size()));
        auto rows = PullAll(d, total, 1000);
        d->Release();
        return rows;
    }
    std::vector<std::vector<float>> Decode(DecoderDesc* desc, const QxLayer3Written& w, uint32_t channels,
                                           int32_t samples, int32_t skip = 0)
    {
        Decoder* d = Make(desc, channels);
        // Feed takes the full length together with the skip, and the skipped samples are never
        // delivered. That is why only samples - skip are pulled: 5000 with a skip of 30 gives
        // 4970.
        d->Feed(w.data.data(), samples, Decoder::FEEDTYPE_NEWSTREAM, skip, w.seekTable.data(), 0,
                int32_t(w.data.size()));
        auto rows = PullAll(d, samples - skip, 1000);
        d->Release();
        return rows;
    }
    // One decode event straight on the codec, as the block loop calls it.
    static int32_t Event(Decoder* d) { return d->mpDecodeEvent(d, d->BlockBuffer(), 576); }
};

struct Source {
    const char* name;
    uint32_t channels;
};
// The set covers stereo and mono as well as 44 and 22 kHz material.
const Source kSources[] = {{"m1-44k-nores", 2}, {"m1-44k-nores-mono", 1}, {"m2-22k-nores", 2}};

TEST_F(QxLayer3DecTest, RepackedFixturesMatchTheFrameDecoderAfterTheDelay)
{
    for (const Source& s : kSources) {
        const std::vector<uint8_t> stream = ReadLayer3Fixture(std::string(s.name) + ".mp3");
        const auto granules = SplitLayer3Granules(stream);
        // The comparison needs total - 1105 to be positive; five granules already give 2880
        // samples.
        ASSERT_GT(granules.size(), 4u) << s.name;
        const auto reference = FrameDecode(stream, s.channels);
        const QxLayer3SubStream sub = QxLayer3Granules(granules, s.channels);
        const int32_t total = int32_t(granules.size()) * 576;

        // Version 1 removes the 1105-sample delay; version 2 keeps it.
        const auto v1 = Decode(QxLayer31Dec::GetDecoderDesc(), WriteQxLayer31({sub}), s.channels, total - 1105);
        // The same granules go through both containers, so a difference can only come from the
        // repacking or from how the delay is handled.
        const auto v2 = Decode(QxLayer32SpikeDec::GetDecoderDesc(), WriteQxLayer32({sub}), s.channels, total);
        for (uint32_t ch = 0; ch < s.channels; ++ch) {
            ASSERT_EQ(v1[ch].size(), size_t(total - 1105)) << s.name;
            ASSERT_EQ(v2[ch].size(), size_t(total)) << s.name;
            // The samples must be equal bit for bit. Index 0 of version 1 lines up with 1105 of
            // the reference, which is one whole granule and 529 samples of the next.
            for (int32_t i = 0; i < total - 1105; ++i) ASSERT_EQ(v1[ch][i], reference[ch][i + 1105]) << s.name << i;
            for (int32_t i = 0; i < total; ++i) ASSERT_EQ(v2[ch][i], reference[ch][i]) << s.name << i;
        }
    }
}

TEST_F(QxLayer3DecTest, VersionOneDelayAndSkipsThroughTheSeekTable)
{
    const std::vector<uint8_t> stream = ReadLayer3Fixture("m1-44k-nores-mono.mp3");
    const QxLayer3Written w = WriteQxLayer31({QxLayer3Granules(SplitLayer3Granules(stream), 1)});
    // The largest skip below jumps seven steps and decodes an eighth, so the stream has to be
    // longer than that.
    ASSERT_GT(w.timeSteps, 9);
    auto seekSum = [&](int n) {
        uint32_t sum = 0;
        // Each table entry is a unit's size in bytes, high byte first: 01 A0 is 416. The sum over
        // the first n entries is therefore the offset of unit n.
        for (int i = 0; i < n; ++i) sum += uint32_t(w.seekTable[2 * i] << 8 | w.seekTable[2 * i + 1]);
        return sum;
    };
    // With a skip, delay and skip are dropped together: (30 + 1105) / 576 is 1 step with 559 left,
    // and 576 - 559 = 17. Likewise 4105 / 576 is 7 with 73 left, which leaves 503.
    struct Case {
        int32_t skip;
        int32_t firstEvent;  // samples the first decode event gives
        int32_t stepsJumped;
    };
    // No skip: the first unit is all delay, the second gives 529..575.
    // 30: one step jumped, delay 529 then 30 more dropped. 3000: seven
    // steps jumped (2927 samples), 73 dropped, no delay left.
    const Case cases[] = {{0, 47, 0}, {30, 17, 1}, {3000, 503, 7}};
    for (const Case& c : cases) {
        Decoder* d = Make(QxLayer31Dec::GetDecoderDesc(), 1);
        auto* q = static_cast<QxLayer3DecBase*>(d);
        d->Feed(w.data.data(), w.timeSteps * 576 - 1105, Decoder::FEEDTYPE_NEWSTREAM, c.skip, w.seekTable.data(), 0,
                int32_t(w.data.size()));
        const int32_t first = Event(d);
        EXPECT_EQ(first, c.firstEvent) << c.skip;
        EXPECT_EQ(q->mLatency, 0) << c.skip;
        EXPECT_EQ(q->mSkipSamples, 0) << c.skip;
        // Counts the units consumed after one event. Without a skip the first unit is decoded but
        // yields nothing, so the same event goes on to a second; after a jump one decoded unit is
        // enough. The three cases give 2, 2 and 8.
        const int units = c.stepsJumped + (c.skip == 0 ? 2 : 1);
        EXPECT_EQ(q->mpEncodedSample, w.data.data() + seekSum(units)) << c.skip;
        d->Release();
    }
    // Without a skip the first samples delivered are 529..575 of the second unit.
    const int32_t total = w.timeSteps * 576 - 1105;
    const auto whole = Decode(QxLayer31Dec::GetDecoderDesc(), w, 1, total);
    Decoder* d = Make(QxLayer31Dec::GetDecoderDesc(), 1);
    d->Feed(w.data.data(), total, Decoder::FEEDTYPE_NEWSTREAM, 0, w.seekTable.data(), 0, int32_t(w.data.size()));
    EXPECT_EQ(Event(d), 47);
    // The single event must hold the same samples that the whole decode begins with.
    for (int i = 0; i < 47; ++i) ASSERT_EQ(d->BlockBuffer()->LockChannel(0)[i], whole[0][i]);
    d->Release();
}

TEST_F(QxLayer3DecTest, SkipsJumpWholeTimeStepsAndLeaveTheRest)
{
    const auto granules = SplitLayer3Granules(ReadLayer3Fixture("m2-22k-nores.mp3"));
    const QxLayer3SubStream sub = QxLayer3Granules(granules, 2);
    const QxLayer3Written v1 = WriteQxLayer31({sub}), v2 = WriteQxLayer32({sub});
    ASSERT_GE(v1.timeSteps, 13);
    // Bytes of the first n units of a version-2 stream, by their headers.
    auto blockBytes = [&](int n) {
        size_t at = 0;
        // Version-2 units carry their own size, so walking the headers gives a byte offset that
        // does not depend on the seek table being checked.
        for (int i = 0; i < n; ++i) at += QxLayer32Block::ReadBlockSize(v2.data.data() + at);
        return at;
    };
    auto stepBytes = [&](int n) {
        size_t sum = 0;
        for (int i = 0; i < n; ++i) sum += size_t(v1.seekTable[2 * i] << 8 | v1.seekTable[2 * i + 1]);
        return sum;
    };
    struct Case {
        DecoderDesc* desc;
        const QxLayer3Written* w;
        int32_t skip;
        int32_t latency, skipLeft;  // after the jump
        size_t jumped;              // bytes
    };
    // A jump uses up the delay before the skip. 30 is covered by neither a step nor the delay, so
    // one step leaves 529 and 30. For 6922, 13 steps are 7488 samples, 1105 of them delay, which
    // leaves 6922 - 6383 = 539; without delay 12 steps are 6912 and leave 10.
    const Case cases[] = {
        {QxLayer31Dec::GetDecoderDesc(), &v1, 30, 529, 30, stepBytes(1)},
        {QxLayer31Dec::GetDecoderDesc(), &v1, 3000, 0, 73, stepBytes(7)},
        // 13 steps: ten through the table's first entry, three by their headers.
        {QxLayer32SpikeDec::GetDecoderDesc(), &v2, 6922, 0, 6922 - (13 * 576 - 1105), blockBytes(13)},
        // The PCM class counts no delay: 12 steps of 576.
        {QxLayer32PcmDec::GetDecoderDesc(), &v2, 6922, 0, 10, blockBytes(12)},
    };
    for (const Case& c : cases) {
        Decoder* d = Make(c.desc, 2);
        auto* q = static_cast<QxLayer3DecBase*>(d);
        // SkipBlocks is called directly, so the fields it works from are set by hand. Reset has to
        // come first, or it could undo them.
        q->Reset();
        q->mNewFeed = 1;
        q->mpEncodedSample = c.w->data.data();
        q->mpSeekData = reinterpret_cast<const int16_t*>(c.w->seekTable.data());
        q->mSkipSamples = c.skip;
        q->SkipBlocks();
        EXPECT_EQ(q->mLatency, c.latency) << c.skip;
        EXPECT_EQ(q->mSkipSamples, c.skipLeft) << c.skip;
        // The read position must land exactly on a unit's first byte, since decoding resumes there
        // and reads a header.
        EXPECT_EQ(q->mpEncodedSample, c.w->data.data() + c.jumped) << c.skip;
        d->Release();
    }
}

TEST_F(QxLayer3DecTest, VersionTwoOffsetModesTrimMuteOrCarryPcm)
{
    const std::vector<uint8_t> stream = ReadLayer3Fixture("m1-44k-nores-mono.mp3");
    const auto granules = SplitLayer3Granules(stream);
    const QxLayer3Written plainStream = WriteQxLayer32({QxLayer3Granules(granules, 1)});
    // The undisturbed decode of the first four units is the yardstick for the modes below.
    const auto plain = Decode(QxLayer32SpikeDec::GetDecoderDesc(), plainStream, 1, 4 * 576);

    QxLayer3SubStream sub = QxLayer3Granules(granules, 1);
    sub.units.resize(4);
    // Ignoring 100 samples shortens the unit to 476, while muting 100 keeps all 576 and silences
    // the start.
    sub.units[1].mode = BLOCKOFFSETMODE_IGNORE;
    sub.units[1].offsetSamples = 100;
    sub.units[2].mode = BLOCKOFFSETMODE_MUTE;
    sub.units[2].offsetSamples = 100;
    // This unit has no coded granule, only 200 PCM samples, so it delivers 200 and not 576.
    sub.units[3].granule.clear();
    sub.units[3].mode = BLOCKOFFSETMODE_PRESERVE;
    // A ramp from -15000 to 14850 in steps of 150; every value differs, so a shifted or repeated
    // sample would show.
    for (int i = 0; i < 200; ++i) sub.units[3].pcm.push_back(int16_t(i * 150 - 15000));
    const QxLayer3Written w = WriteQxLayer32({sub});
    ASSERT_FALSE(w.data.empty());

    for (DecoderDesc* desc : {QxLayer32SpikeDec::GetDecoderDesc(), QxLayer32PcmDec::GetDecoderDesc()}) {
        Decoder* d = Make(desc, 1);
        // The request is the sum of what the four units give: 576 + 476 + 576 + 200 = 1828.
        d->Feed(w.data.data(), 576 + 476 + 576 + 200, Decoder::FEEDTYPE_NEWSTREAM, 0, w.seekTable.data(), 0,
                int32_t(w.data.size()));
        // The pointer is fetched once, which relies on each event writing from the start of the
        // same block buffer.
        const float* row = d->BlockBuffer()->LockChannel(0);
        ASSERT_EQ(Event(d), 576);
        for (int i = 0; i < 576; ++i) ASSERT_EQ(row[i], plain[0][i]);
        ASSERT_EQ(Event(d), 476);
        for (int i = 0; i < 476; ++i) ASSERT_EQ(row[i], plain[0][576 + 100 + i]);
        ASSERT_EQ(Event(d), 576);
        // The part after the mute equals the plain decode, which also shows that the unit before
        // it was decoded in full although 100 of its samples were dropped: layer III overlaps
        // neighbouring granules.
        for (int i = 0; i < 576; ++i) ASSERT_EQ(row[i], i < 100 ? 0.0f : plain[0][2 * 576 + i]);
        ASSERT_EQ(Event(d), 200);
        // PCM is scaled by 32768, so the first value is -15000 / 32768, about -0.458.
        for (int i = 0; i < 200; ++i) ASSERT_EQ(row[i], float(i * 150 - 15000) / 32768.0f);
        d->Release();
    }
}

TEST_F(QxLayer3DecTest, ThreeChannelsDecodeAsAPairAndASingle)
{
    const auto stereo = SplitLayer3Granules(ReadLayer3Fixture("m1-44k-nores.mp3"));
    const auto mono = SplitLayer3Granules(ReadLayer3Fixture("m1-44k-nores-mono.mp3"));
    const QxLayer3SubStream a = QxLayer3Granules(stereo, 2), b = QxLayer3Granules(mono, 1);
    // The order of the substreams sets the channels: the pair fills 0 and 1, the single fills 2.
    const QxLayer3Written both = WriteQxLayer31({a, b});
    // One length serves all three decodes, so the rows have equal size and can be compared as
    // whole vectors.
    const int32_t total = both.timeSteps * 576 - 1105;
    const auto pair = Decode(QxLayer31Dec::GetDecoderDesc(), WriteQxLayer31({a}), 2, total);
    const auto single = Decode(QxLayer31Dec::GetDecoderDesc(), WriteQxLayer31({b}), 1, total);
    const auto three = Decode(QxLayer31Dec::GetDecoderDesc(), both, 3, total);
    ASSERT_EQ(three.size(), 3u);
    ASSERT_EQ(three[2].size(), size_t(total));
    EXPECT_EQ(three[0], pair[0]);
    EXPECT_EQ(three[1], pair[1]);
    EXPECT_EQ(three[2], single[0]);
}

TEST_F(QxLayer3DecTest, PcmBlocksAreClampedToTheUnitAndDataEndsInSilence)
{
    const auto granules = SplitLayer3Granules(ReadLayer3Fixture("m1-44k-nores.mp3"));
    QxLayer3SubStream sub = QxLayer3Granules(granules, 2);
    const QxLayer3Written plainStream = WriteQxLayer31({sub});
    const int32_t total = plainStream.timeSteps * 576 - 1105;
    const auto plain = Decode(QxLayer31Dec::GetDecoderDesc(), plainStream, 2, total);

    // 500 samples from 300 would run 224 past the unit: only 276 are written,
    // and channel 1 keeps its own samples.
    sub.units[3].pcmOffset = 300;
    // PCM is stored channel after channel, not interleaved: 500 values for the left, then 500 for
    // the right. Opposite signs make a mix-up of the two visible, and 16384 / 32768 gives the 0.5
    // expected below.
    sub.units[3].pcm.assign(1000, 0);
    for (int i = 0; i < 500; ++i) sub.units[3].pcm[i] = 16384, sub.units[3].pcm[500 + i] = -16384;
    const QxLayer3Written w = WriteQxLayer31({sub});
    const auto rows = Decode(QxLayer31Dec::GetDecoderDesc(), w, 2, total);
    // Unit 3 starts at sample 1728 of the stream, which is 623 in the output once the delay is
    // removed.
    const int unit3 = 3 * 576 - 1105;
    for (int i = 0; i < 576; ++i) {
        // The coded samples stay up to 299; from 300 the remaining 276 are PCM.
        ASSERT_EQ(rows[0][unit3 + i], i < 300 ? plain[0][unit3 + i] : 0.5f) << i;
        ASSERT_EQ(rows[1][unit3 + i], i < 300 ? plain[1][unit3 + i] : -0.5f) << i;
    }

    // A request whose data ends halfway delivers every sample it covers:
    // what lies past the end is silence, never bytes beyond it.
    std::vector<uint8_t> half(plainStream.data.begin(), plainStream.data.begin() + long(plainStream.data.size() / 2));
    Decoder* d = Make(QxLayer31Dec::GetDecoderDesc(), 2);
    // The byte count is that of the shortened copy, while the request still asks for the full
    // length.
    d->Feed(half.data(), total, Decoder::FEEDTYPE_NEWSTREAM, 0, nullptr, 0, int32_t(half.size()));
    const auto cut = PullAll(d, total, 1000);
    d->Release();
    ASSERT_EQ(cut[0].size(), size_t(total));
    // Only the last 576 samples are checked, which lie well past the point where half the data
    // runs out.
    for (size_t i = cut[0].size() - 576; i < cut[0].size(); ++i) ASSERT_EQ(cut[0][i], 0.0f);
}

TEST_F(QxLayer3DecTest, DamagedUnitsDecodeSafely)
{
    // Bytes of a version-1 and a version-2 stream overwritten in turn: every
    // sample of the request comes, and nothing past the data is read.
    const auto granules = SplitLayer3Granules(ReadLayer3Fixture("m2-22k-nores.mp3"));
    const QxLayer3SubStream sub = QxLayer3Granules(granules, 2);
    struct Form {
        DecoderDesc* desc;
        QxLayer3Written w;
    };
    const Form forms[] = {{QxLayer31Dec::GetDecoderDesc(), WriteQxLayer31({sub})},
                          {QxLayer32SpikeDec::GetDecoderDesc(), WriteQxLayer32({sub})}};
    for (const Form& f : forms) {
        // Version 2 keeps its delay and could give 1105 samples more; the shorter request suits
        // both forms.
        const int32_t total = f.w.timeSteps * 576 - 1105;
        // Each pass starts from an intact copy and alters up to 9 bytes, at 0, 29, 58 and so on.
        // Headers, side data and coded samples are thus hit separately, and the pattern changes
        // with the position.
        for (size_t at = 0; at < f.w.data.size(); at += 29) {
            std::vector<uint8_t> damaged = f.w.data;
            for (size_t i = at; i < std::min(damaged.size(), at + 9); ++i) damaged[i] ^= uint8_t(0x5A + 3 * i);
            Decoder* d = Make(f.desc, 2);
            d->Feed(damaged.data(), total, Decoder::FEEDTYPE_NEWSTREAM, 0, nullptr, 0, int32_t(damaged.size()));
            const auto rows = PullAll(d, total, 1000);
            d->Release();
            // Damaged data has no expected sound, so only the number of samples is checked.
            ASSERT_EQ(rows[0].size(), size_t(total)) << at;
        }
    }
}

// The factory is run again and again, with a later allocation refused each time, until none of its
// allocations is hit. The number of the pass that succeeds is then the number of allocations the
// factory needs.
TEST_F(QxLayer3DecTest, EveryRefusedAllocationFailsTheFactoryAndLeavesNothing)
{
    struct Case {
        DecoderDesc* desc;
        uint32_t channels;
    };
    const Case cases[] = {{Layer3Dec::GetDecoderDesc(), 2}, {QxLayer31Dec::GetDecoderDesc(), 3},
                          {QxLayer32PcmDec::GetDecoderDesc(), 1}};
    for (const Case& c : cases) {
        for (int refused = 0;; ++refused) {
            const size_t live = allocator.live.size();
            // failAt is an absolute index, so the count so far is added: with 40 made, refused = 2
            // fails the third one from here.
            allocator.failAt = allocator.count + refused;
            Decoder* d = DecoderFactory(c.desc, c.channels, 20, system);
            // Switched off at once, before anything else in the test can allocate.
            allocator.failAt = -1;
            if (d) {
                EXPECT_GE(refused, 3);  // the instance, the filterbank state, the block storage at least
                d->Release();
                break;
            }
            // After a refusal the factory must have given back whatever it had obtained before it
            // failed.
            EXPECT_EQ(allocator.live.size(), live) << refused;
            // Ends the test if the factory keeps failing; without this limit the loop would have
            // no end.
            ASSERT_LT(refused, 10);
        }
    }
}

}  // namespace
