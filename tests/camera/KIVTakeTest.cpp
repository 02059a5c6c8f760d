// Camera takes: the stored layout and packing, the checks a bundle's take
// must pass, and evaluation over time (intervals, cubics, assemblies).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "camera/KIVTake.h"
#include "core/memory/MemoryOperators.h"
#include "tools/lib/KIVTakeWriter.h"
#include "KIVTestSupport.h"

namespace {

// A take built by the writer, held 4-byte aligned as a loaded chunk holds it.
struct StoredTake {
    // Rounding up to whole words and adding one more keeps words.data() non-null even for an empty
    // input, with zeros behind the take: 70 bytes give 18 + 1 words. size keeps the unpadded byte
    // count, because the checks compare against the stored length.
    explicit StoredTake(const std::vector<unsigned char>& bytes) : words((bytes.size() + 3) / 4 + 1, 0), size(bytes.size())
    {
        std::memcpy(words.data(), bytes.data(), bytes.size());
    }
    // A take may still point here when the test's fixture goes.
    ~StoredTake() { KIVTestSupport::ChunkGraveyard().push_back(std::move(words)); }
    KIVTakeData* Data() { return reinterpret_cast<KIVTakeData*>(words.data()); }
    std::vector<unsigned int> words;
    size_t size;
};

// The counts are unsigned, so a channel with no intervals would wrap to a huge number if 2 were
// simply subtracted.
unsigned int Inner(unsigned int n, unsigned int less) { return n > less ? n - less : 0; }

// The stored length worked out by hand from the counts.
unsigned int ExpectedSize(const KIVElementCount* counts)
{
    // The fixed part in front of the channel tables, and so the whole length of a take without any
    // channel.
    unsigned int blocks = 68;
    // Two bytes per stored key index and two per stored boundary. The first and last interval need
    // no key index, and n intervals have n - 1 boundaries between them: 4 intervals take 2 * 2 + 2
    // * 3 = 10 bytes.
    for (int c = 0; c < eKIV_NUM_CHANNELS; ++c) blocks += 2 * Inner(counts[c].nIntervals, 2) + 2 * Inner(counts[c].nIntervals, 1);
    // The element streams start on a word, so 68 + 10 = 78 bytes are padded to 80.
    blocks = (blocks + 3) / 4 * 4;
    for (int e = 0; e < eKIV_NUM_ELEMENTS; ++e) {
        const KIVElementCount& c = counts[KIVElementDescriptions[e].nChannelNumber];
        // Elements below eKIV_NUM_KEY_ELEMENTS store one value per key, the others one per
        // interval.
        const unsigned int n = e < eKIV_NUM_KEY_ELEMENTS ? c.nKeys : c.nIntervals;
        // Each element is padded to whole words on its own: six 12-bit values are 72 bits, which
        // take 3 words or 12 bytes.
        blocks += 4 * ((n * KIVElementDescriptions[e].nDataBits + 31) / 32);
    }
    return blocks;
}

class KIVTakeTest : public ::testing::Test {
protected:
    // The writer, the layout and ExpectedSize work from the description tables, so these are
    // filled before a test builds its first take.
    void SetUp() override { InitKIVDescriptions(); }
};

TEST_F(KIVTakeTest, ComputedSizeMatchesTheStoredLengthAndTheHandCount)
{
    struct Case {
        int channel;
        int keys;
        std::vector<float> boundaries;
    };
    const std::vector<std::vector<Case>> cases = {
        {},
        {{eKIV_CHANNEL_MAIN, 2, {}}},
        {{eKIV_CHANNEL_MAIN, 3, {0.5f}}},
        {{eKIV_CHANNEL_MAIN, 5, {0.2f, 0.4f, 0.8f}}, {eKIV_CHANNEL_TAG, 4, {0.3f, 0.6f}}},
        {{eKIV_CHANNEL_LENS, 6, {0.1f, 0.2f, 0.3f, 0.4f}}, {eKIV_CHANNEL_FADE, 3, {0.5f}},
         {eKIV_CHANNEL_SHAKE_DATA, 7, {}}},
    };
    for (const std::vector<Case>& take : cases) {
        KIVTakeWriter w(2.0f);
        for (const Case& c : take) {
            std::vector<unsigned short> keys;
            // Makes one key index per inner interval, two fewer than there are intervals: three
            // boundaries give {1, 2}. Writing the test as i + 1 <= size avoids size() - 1, which
            // would wrap for a channel without boundaries.
            for (size_t i = 1; i + 1 <= c.boundaries.size(); ++i) keys.push_back(static_cast<unsigned short>(i));
            w.SetChannel(c.channel, c.keys, c.boundaries, keys);
        }
        StoredTake t(w.Build());
        EXPECT_EQ(t.Data()->ComputeActualSize(), t.size);
        // The comparison with the writer alone would pass if both made the same mistake; the hand
        // count shares only the counts and the description tables with them.
        EXPECT_EQ(t.Data()->ComputeActualSize(), ExpectedSize(t.Data()->ElementCounts));
        EXPECT_EQ(t.size % 4, 0u);
    }
}

TEST_F(KIVTakeTest, ElementsTakeWholeWordsOfTheirBits)
{
    KIVElementCount counts[eKIV_NUM_CHANNELS] = {};
    // The pair is intervals first, then keys, the reverse of SetChannel, which takes the keys and
    // derives the intervals from the boundaries.
    counts[eKIV_CHANNEL_MAIN] = {3, 4};  // CUBIC_EYE: 3 one-bit values
    counts[eKIV_CHANNEL_LENS] = {1, 6};  // NEAR_CLIP: 6 twelve-bit values
    const KIVTakeLayout layout(counts);
    EXPECT_EQ(layout.ElementWords[eKIV_CUBIC_EYE], 1u);
    EXPECT_EQ(layout.ElementWords[eKIV_NEAR_CLIP], 3u);
    // EYE_X is a key element of 32 bits, so it follows the 4 keys and not the 3 intervals.
    EXPECT_EQ(layout.ElementWords[eKIV_EYE_X], 4u);
    // One interval stores no key index and no boundary; two store one boundary.
    EXPECT_EQ(layout.KeyIndexOffset[eKIV_CHANNEL_LENS], layout.KeyIndexOffset[eKIV_CHANNEL_FOCUS]);
    // FOCUS comes right after LENS in both tables, so equal offsets mean that LENS takes no room
    // there.
    EXPECT_EQ(layout.ParameterOffset[eKIV_CHANNEL_LENS], layout.ParameterOffset[eKIV_CHANNEL_FOCUS]);
    counts[eKIV_CHANNEL_LENS] = {2, 6};
    const KIVTakeLayout two(counts);
    EXPECT_EQ(two.KeyIndexOffset[eKIV_CHANNEL_LENS], two.KeyIndexOffset[eKIV_CHANNEL_FOCUS]);
    // Offsets count bytes, and the one boundary is a 16-bit number. The key index table is still
    // empty, as neither of two intervals is an inner one.
    EXPECT_EQ(two.ParameterOffset[eKIV_CHANNEL_FOCUS] - two.ParameterOffset[eKIV_CHANNEL_LENS], 2u);
}

TEST_F(KIVTakeTest, FixedValuesDecodeAboutTheirDefault)
{
    const KIVElementDescription& dutch = KIVElementDescriptions[eKIV_DUTCH];
    // Ten bits give the codes 0 to 1023. Code 511 is the default, with 511 steps below it and 512
    // above, so the steps on the two sides differ slightly in size while both ends of the range
    // are still reached.
    EXPECT_EQ(dutch.QuantSlotsLo, 511);
    EXPECT_EQ(dutch.QuantSlotsHi, 512);
    // Compared exactly: the default has to come back without any rounding error.
    EXPECT_EQ(dutch.Decode(511), 0.0f);
    EXPECT_FLOAT_EQ(dutch.Decode(0), -0.25f);
    EXPECT_FLOAT_EQ(dutch.Decode(1023), 0.25f);
    // Floats keep their width; a default sitting on the range's end has no slots on that side.
    EXPECT_EQ(KIVElementDescriptions[eKIV_EYE_X].nDataBits, 32);
    EXPECT_EQ(KIVElementDescriptions[eKIV_FOCAL_DISTANCE].QuantSlotsLo, 0);
    EXPECT_EQ(KIVElementDescriptions[eKIV_FOCAL_DISTANCE].Decode(0), 0.0f);
    EXPECT_EQ(KIVChannelDescriptions[eKIV_CHANNEL_ASSEMBLY].nKeyElements, 0);
    // With interval elements only, an assembly channel can have intervals and no keys at all,
    // which AssemblyFixture makes use of.
    EXPECT_EQ(KIVChannelDescriptions[eKIV_CHANNEL_ASSEMBLY].nIntervalElements, 3);
    EXPECT_EQ(KIVChannelDescriptions[eKIV_CHANNEL_MAIN].nKeyElements, 10);
}

TEST_F(KIVTakeTest, BitStreamsReadBackAcrossByteBoundaries)
{
    KIVTakeWriter w(1.0f);
    w.SetChannel(eKIV_CHANNEL_LENS, 6, {});
    // Every second 12-bit value starts in the middle of a byte, and the third one also crosses
    // from the first word into the second. Neighbours such as 0x001 and 0xfff would show bits
    // leaking from one value into the next.
    const unsigned int raws[6] = {0xabc, 0x001, 0xfff, 0x800, 0x7ff, 0x123};
    for (int i = 0; i < 6; ++i) w.SetRaw(eKIV_NEAR_CLIP, i, raws[i]);
    w.SetChannel(eKIV_CHANNEL_TAG, 2, {0.5f});
    // A 32-bit value with its top bit set would be damaged by a detour through float, and the four
    // different bytes of the next one would reveal a changed byte order.
    w.SetInt(eKIV_EVENT_TAG, 0, 0xdeadbeefu);
    w.SetInt(eKIV_EVENT_TAG, 1, 0x01020304u);
    StoredTake t(w.Build());
    const KIVTakeLayout layout(t.Data()->ElementCounts);
    const unsigned char* base = t.Data()->Bytes();
    const KIVElementDescription& clip = KIVElementDescriptions[eKIV_NEAR_CLIP];
    for (int i = 0; i < 6; ++i) EXPECT_EQ(clip.GetRawInt(base + layout.ElementOffset[eKIV_NEAR_CLIP], i), raws[i]);
    // The first value's top bits sit in the first byte: the stream is not byte-swapped.
    EXPECT_EQ(base[layout.ElementOffset[eKIV_NEAR_CLIP]], 0xab);
    const KIVElementDescription& tag = KIVElementDescriptions[eKIV_EVENT_TAG];
    EXPECT_EQ(tag.GetValue(base + layout.ElementOffset[eKIV_EVENT_TAG], 0).UnsignedInt(), 0xdeadbeefu);
    EXPECT_EQ(tag.GetValue(base + layout.ElementOffset[eKIV_EVENT_TAG], 1).UnsignedInt(), 0x01020304u);
}

TEST_F(KIVTakeTest, ABundleTakeIsCheckedBeforeUse)
{
    struct Case {
        const char* name;
        int channel, keys;
        std::vector<float> boundaries;
        std::vector<unsigned short> keyIndices;
        float length;
        int cut;  // bytes missing from the chunk
        bool good;
    };
    // An interval runs from its key to the following one. Start key 3 of 4 would therefore need a
    // key 4, and a single key cannot carry any interval. A boundary at 0 or 1 would leave the
    // first or the last interval empty.
    const Case cases[] = {
        {"good", eKIV_CHANNEL_MAIN, 4, {0.3f, 0.6f}, {1}, 2.0f, 0, true},
        {"runs past the chunk", eKIV_CHANNEL_MAIN, 4, {0.3f, 0.6f}, {1}, 2.0f, 4, false},
        {"intervals without keys", eKIV_CHANNEL_MAIN, 1, {0.5f}, {}, 2.0f, 0, false},
        {"key index past the keys", eKIV_CHANNEL_MAIN, 4, {0.3f, 0.6f}, {3}, 2.0f, 0, false},
        {"boundaries out of order", eKIV_CHANNEL_MAIN, 4, {0.6f, 0.3f}, {1}, 2.0f, 0, false},
        {"an empty interval", eKIV_CHANNEL_MAIN, 4, {0.5f, 0.5f}, {1}, 2.0f, 0, false},
        {"a boundary at the start", eKIV_CHANNEL_MAIN, 3, {0.0f}, {}, 2.0f, 0, false},
        {"a boundary at the end", eKIV_CHANNEL_MAIN, 3, {1.0f}, {}, 2.0f, 0, false},
        {"a negative length", eKIV_CHANNEL_MAIN, 2, {}, {}, -1.0f, 0, false},
    };
    for (const Case& c : cases) {
        KIVTakeWriter w(c.length);
        w.SetChannel(c.channel, c.keys, c.boundaries, c.keyIndices);
        StoredTake t(w.Build());
        // Check returns null for a take it accepts. Only the size passed in is shortened by cut;
        // the bytes stay in place, so the refusal has to come from comparing lengths.
        EXPECT_EQ(KIVTakeData::Check(t.Data(), t.size - c.cut) == nullptr, c.good) << c.name;
    }
    // One byte less than the fixed part, with no data behind it: the size has to be judged before
    // the first read.
    EXPECT_NE(KIVTakeData::Check(nullptr, 67), nullptr);
    KIVTakeWriter nan(1.0f);
    nan.SetChannel(eKIV_CHANNEL_MAIN, 2, {});
    // Every ordered comparison with a NaN is false, so it can slip through a plain range test; the
    // stored floats have to be looked at for it explicitly.
    nan.SetFloat(eKIV_LOOK_Y, 1, std::nanf(""));
    StoredTake t(nan.Build());
    EXPECT_NE(KIVTakeData::Check(t.Data(), t.size), nullptr);
    // A stored take claiming to be built in memory would be freed from its chunk.
    KIVTakeWriter marked(1.0f);
    marked.SetChannel(eKIV_CHANNEL_MAIN, 2, {});
    StoredTake m(marked.Build());
    // The take has to pass first, so that the refusal below can only come from the Allocated mark.
    ASSERT_EQ(KIVTakeData::Check(m.Data(), m.size), nullptr);
    m.Data()->Allocated = 1;
    EXPECT_NE(KIVTakeData::Check(m.Data(), m.size), nullptr);
}

// A MAIN channel of `intervals` chained intervals with EYE_X = 10 * key.
StoredTake MainTake(const std::vector<float>& boundaries, const std::vector<unsigned short>& keys, int nKeys,
                    float length = 4.0f)
{
    KIVTakeWriter w(length);
    w.SetChannel(eKIV_CHANNEL_MAIN, nKeys, boundaries, keys);
    for (int k = 0; k < nKeys; ++k) w.SetFloat(eKIV_EYE_X, k, 10.0f * static_cast<float>(k));
    return StoredTake(w.Build());
}

TEST_F(KIVTakeTest, AChannelWithoutIntervalsReadsItsDefaults)
{
    KIVTakeWriter w(1.0f);
    StoredTake t(w.Build());
    KIVTake take;
    // SetData also evaluates the take at the given time, so values can be read without a call to
    // SetParameter.
    take.SetData(t.Data(), 0.3f);
    EXPECT_FLOAT_EQ(take.GetValueFloat(eKIV_EYE_X), -4.7f);
    EXPECT_FLOAT_EQ(take.GetValueFloat(eKIV_EYE_Z), 1.6f);
    EXPECT_EQ(take.GetValueInt(eKIV_APERTURE), 37);
    EXPECT_EQ(take.GetValueInt(eKIV_TIME_SCALE), 100);
    // The cubic switch is on by default; a test that wants linear motion has to store a 0.
    EXPECT_EQ(take.GetValueInt(eKIV_CUBIC_EYE), 1);
    EXPECT_EQ(take.Channels[eKIV_CHANNEL_MAIN].nCurrentInterval, KIVChannel::kNoInterval);
}

TEST_F(KIVTakeTest, ABoundaryBelongsToTheLaterIntervalAndOneToTheLast)
{
    // Three intervals over four keys: [0,1], [1,2] and [2,3]. Only the middle one has its start
    // key stored, the {1}.
    StoredTake t = MainTake({0.25f, 0.5f}, {1}, 4);
    KIVTake take;
    take.SetData(t.Data(), 0.0f);
    struct Case {
        float t;
        int interval;
    };
    // The last entry goes back from the end to 0.1, so the interval search must also work when
    // time runs backwards.
    const Case cases[] = {{0.0f, 0}, {0.2f, 0}, {0.25f, 1}, {0.49f, 1}, {0.5f, 2}, {0.99f, 2}, {1.0f, 2}, {0.1f, 0}};
    for (const Case& c : cases) {
        take.SetParameter(c.t, false, false);
        EXPECT_EQ(take.Channels[eKIV_CHANNEL_MAIN].nCurrentInterval, c.interval) << c.t;
    }
    take.SetParameter(1.0f, true, false);
    EXPECT_FLOAT_EQ(take.GetValueFloat(eKIV_EYE_X), 30.0f);
}

TEST_F(KIVTakeTest, SlopesBlendAcrossSharedKeysAndKeepTheChordAtAHardCut)
{
    // Keys 0..3 (EYE_X 0, 10, 20, 30); intervals [0,1], [1,2] share key 1.
    StoredTake soft = MainTake({0.5f}, {}, 3);
    KIVTake take;
    take.SetData(soft.Data(), 0.25f);
    // (Nearly) equal sizes: the slope at the shared key averages the two chords (both 10).
    EXPECT_NEAR(take.GetSlope(eKIV_EYE_X, eKIV_CHANNEL_MAIN, 0, 1), 10.0f, 1e-3f);
    // Intervals [0,1] and [2,3]: a hard cut, each keeps its own chord.
    KIVTakeWriter w(4.0f);
    w.SetChannel(eKIV_CHANNEL_MAIN, 4, {0.5f});
    const float eye[4] = {0.0f, 10.0f, 40.0f, 100.0f};
    for (int k = 0; k < 4; ++k) w.SetFloat(eKIV_EYE_X, k, eye[k]);
    StoredTake cut(w.Build());
    take.SetData(cut.Data(), 0.25f);
    // Interval 0 ends on key 1 and interval 1 starts on key 2. The step from 10 to 40 between
    // those keys belongs to neither, so it must not enter a slope.
    EXPECT_TRUE(take.Channels[eKIV_CHANNEL_MAIN].IsHardCut(1, 0));
    EXPECT_FLOAT_EQ(take.GetSlope(eKIV_EYE_X, eKIV_CHANNEL_MAIN, 0, 1), 10.0f);
    // The chord of the second interval is 100 - 40.
    EXPECT_FLOAT_EQ(take.GetSlope(eKIV_EYE_X, eKIV_CHANNEL_MAIN, 1, 0), 60.0f);
    // Chord slopes at both ends: the cubic is the straight line.
    EXPECT_NEAR(take.GetValueFloat(eKIV_EYE_X), 5.0f, 1e-4f);
}

TEST_F(KIVTakeTest, ASharedKeyBlendsNeighboursByIntervalSize)
{
    KIVTakeWriter w(4.0f);
    w.SetChannel(eKIV_CHANNEL_MAIN, 3, {0.25f});
    const float eye[3] = {0.0f, 10.0f, 40.0f};
    for (int k = 0; k < 3; ++k) w.SetFloat(eKIV_EYE_X, k, eye[k]);
    // Key 1 is the end of interval 0 and the start of interval 1, the only key where the two
    // chords, 10 and 30, are blended.
    w.SetFloat(eKIV_TANGENT_EYE, 1, 2.0f);
    StoredTake t(w.Build());
    KIVTake take;
    take.SetData(t.Data(), 0.1f);
    // w = 0.25, A = 0.75: a = 0.75, b = 0.25 * 0.25 / 0.75; times the end key's tangent (2, as stored).
    const KIVChannel& main = take.Channels[eKIV_CHANNEL_MAIN];
    // Sizes and tangent are read back from the take, since both are stored rounded and the exact
    // 0.25 and 2 would disturb the tight comparison below.
    const float w0 = main.GetIntervalSize(0), A = main.GetIntervalSize(1);
    EXPECT_NEAR(w0, 0.25f, 1e-4f);
    const float a = A / (w0 + A);
    // The factor w0 / A turns the neighbour's chord into this interval's length: 30 over 0.75 is
    // 10 over 0.25. With a = 0.75 and b = 0.0833 the slope is 2 * (7.5 + 2.5) = 20.
    const float b = (1.0f - a) * w0 / A;
    const float tangent = take.GetValueFloat(eKIV_TANGENT_EYE, 1);
    EXPECT_NEAR(tangent, 2.0f, 0.02f);
    EXPECT_NEAR(take.GetSlope(eKIV_EYE_X, eKIV_CHANNEL_MAIN, 0, 1), tangent * (a * 10.0f + b * 30.0f), 1e-3f);
    // With the cubic switch off the interval moves linearly, its tangent ignored.
    w.SetInt(eKIV_CUBIC_EYE, 0, 0);
    StoredTake linear(w.Build());
    // 0.125 is the middle of the first interval, hence 5 on the straight line from 0 to 10.
    take.SetData(linear.Data(), 0.125f);
    EXPECT_FLOAT_EQ(take.GetSlope(eKIV_EYE_X, eKIV_CHANNEL_MAIN, 0, 1), 10.0f);
    EXPECT_NEAR(take.GetValueFloat(eKIV_EYE_X), 5.0f, 1e-3f);
}

TEST_F(KIVTakeTest, IntegerKeyElementsInterpolateAsFloatsAndRoundHalvesUp)
{
    const int elements[] = {eKIV_APERTURE, eKIV_TIME_SCALE, eKIV_LETTERBOX, eKIV_FADE};
    for (int e : elements) {
        KIVTakeWriter w(1.0f);
        w.SetChannel(KIVElementDescriptions[e].nChannelNumber, 2, {});
        w.SetInt(e, 0, 10);
        w.SetInt(e, 1, 11);
        StoredTake t(w.Build());
        KIVTake take;
        // Halfway between 10 and 11 is 10.5, which must give 11 where truncation would give 10; at
        // 0.4 the value 10.4 goes down.
        take.SetData(t.Data(), 0.5f);
        EXPECT_EQ(take.Values[e].SignedInt(), 11) << KIVElementDescriptions[e].sTag;
        take.SetParameter(0.4f, false, false);
        EXPECT_EQ(take.Values[e].SignedInt(), 10) << KIVElementDescriptions[e].sTag;
    }
}

TEST_F(KIVTakeTest, TheSameTimeTwiceDoesNoWork)
{
    StoredTake t = MainTake({0.5f}, {}, 3);
    KIVTake take;
    take.SetData(t.Data(), 0.25f);
    const float before = take.GetValueFloat(eKIV_EYE_X);
    // Spoils the cubic on purpose, so that any evaluation with the old coefficients would change
    // the value.
    take.Cubics[eKIV_EYE_X].mCoeff[3] = 1000.0f;
    EXPECT_FALSE(take.SetParameter(0.25f, false, false));
    EXPECT_EQ(take.GetValueFloat(eKIV_EYE_X), before);
    // Forcing the update at an unchanged time rebuilds the coefficients too, which removes the
    // spoiled one.
    take.SetParameter(0.25f, true, false);
    EXPECT_FLOAT_EQ(take.GetValueFloat(eKIV_EYE_X), before);
}

// A group holding takes and one assembly, as the loader leaves them.
struct AssemblyFixture {
    AssemblyFixture(bool containsSubTake)
        : sub0(MainTake({}, {}, 2, 2.0f)), sub1(MainTake({}, {}, 2, 8.0f)), assembly(Build(containsSubTake))
    {
        for (StoredTake* t : {&sub0, &sub1}) {
            // The assembly stores only the numbers of its sub-takes. These are positions in the
            // group's TakeList, so the order of AddTail makes sub0 number 0 and sub1 number 1.
            t->Data()->Group = &group;
            group.TakeList.AddTail(t->Data());
            ++group.NumTakes;
        }
        assembly.Data()->Group = &group;
        group.AssemblyList.AddTail(assembly.Data());
        group.NumAssemblyTakes = 1;
    }
    static StoredTake Build(bool containsSubTake)
    {
        KIVTakeWriter w(4.0f);
        w.SetChannel(eKIV_CHANNEL_ASSEMBLY, 0, {0.5f});
        w.SetChannel(eKIV_CHANNEL_SHAKE, 2, {});
        // A constant, non-zero shake of the assembly's own, so that a test can tell a silenced
        // shake from one that was never there.
        w.SetFloat(eKIV_SHAKE_AMPLITUDE, 0, 0.5f);
        w.SetFloat(eKIV_SHAKE_AMPLITUDE, 1, 0.5f);
        for (int i = 0; i < 2; ++i) {
            w.SetInt(eKIV_CONTAINS_SUBTAKE, i, containsSubTake ? 1 : 0);
            w.SetInt(eKIV_TAKE_NUMBER, i, static_cast<unsigned int>(i));
        }
        w.SetFloat(eKIV_TAKE_START, 1, 0.25f);
        return StoredTake(w.Build());
    }
    // Declared first and so destroyed last. Its lists link takes whose words have by then moved to
    // the graveyard, where the addresses stay valid.
    KIVGroup group;
    StoredTake sub0, sub1, assembly;
};

TEST_F(KIVTakeTest, AnAssemblyMapsItsTimeIntoTheSubTake)
{
    AssemblyFixture f(true);
    KIVTake take;
    take.SetData(f.assembly.Data(), 0.25f);
    EXPECT_EQ(take.pSubTakeData, f.sub0.Data());
    // 0.25 of a 4 s assembly is 1 s into the 2 s sub-take.
    EXPECT_FLOAT_EQ(take.fSubParameter, 0.5f);
    // The assembly has no MAIN channel, so this is the sub-take's eye, halfway from 0 to 10.
    EXPECT_NEAR(take.GetValueFloat(eKIV_EYE_X), 5.0f, 1e-4f);
    EXPECT_TRUE(take.SetParameter(0.75f, false, false));
    // 0.75 lies in the second interval, 0.25 past its start at 0.5.
    EXPECT_EQ(take.pSubTakeData, f.sub1.Data());
    // Start 0.25, plus 0.25 of the assembly scaled by 4 s / 8 s.
    EXPECT_FLOAT_EQ(take.fSubParameter, 0.375f);
    EXPECT_FLOAT_EQ(take.GetSubTakeLength(), 8.0f);
    EXPECT_EQ(f.group.GetTakeNumber(f.sub1.Data()), 1);
    // Only TakeList is numbered; assemblies sit in a list of their own and give -1.
    EXPECT_EQ(f.group.GetTakeNumber(f.assembly.Data()), -1);
    f.group.FlushTakes();
    f.group.FlushAssemblyTakes();
}

TEST_F(KIVTakeTest, AnAssemblyIntervalWithoutASubTakeStopsTheShake)
{
    AssemblyFixture f(false);
    KIVTake take;
    take.SetData(f.assembly.Data(), 0.25f);
    EXPECT_EQ(take.pSubTakeData, nullptr);
    // The assembly stores an amplitude of 0.5 here, yet zero is expected.
    EXPECT_EQ(take.GetValueFloat(eKIV_SHAKE_AMPLITUDE), 0.0f);
    EXPECT_EQ(take.GetValueFloat(eKIV_SHAKE_FREQUENCY), 0.0f);
    f.group.FlushTakes();
    f.group.FlushAssemblyTakes();
}

TEST_F(KIVTakeTest, GroupsFreeOnlyTakesBuiltInMemory)
{
    KIVGroup group;
    StoredTake inChunk = MainTake({}, {}, 2);
    group.TakeList.AddTail(inChunk.Data());
    const std::vector<unsigned char> bytes = KIVTakeWriter(1.0f).Build();
    // The group will free this block itself, so it comes from the game's own operator new and not
    // from a vector.
    char* memory = new (kMemCategory_KIV, "KIVTakeData", 0) char[bytes.size()];
    std::memcpy(memory, bytes.data(), bytes.size());
    KIVTakeData* built = reinterpret_cast<KIVTakeData*>(memory);
    built->Allocated = 1;
    group.TakeList.AddTail(built);
    // The count is separate from the list and has to be set along with it.
    group.NumTakes = 2;
    group.FlushAllocatedTakes();
    EXPECT_EQ(group.NumTakes, 1);
    EXPECT_EQ(group.GetTake(0), inChunk.Data());
    EXPECT_EQ(group.GetTake(1), nullptr);
    group.FlushTakes();
    EXPECT_EQ(group.NumTakes, 0);
    // The take has left the list, but its memory must still be intact, because the chunk owns it.
    EXPECT_EQ(inChunk.Data()->ComputeActualSize(), inChunk.size);
}

TEST(KIVNumbers, RoundingAndModulo)
{
    EXPECT_EQ(KIV::RoundFloatToInt(0.5f), 1);
    EXPECT_EQ(KIV::RoundFloatToInt(0.49f), 0);
    EXPECT_EQ(KIV::Round(2.5f), 3.0f);
    // The % operator would give -1 here; the result is wanted in 0 to 4.
    EXPECT_EQ(KIV::SignedMod(-1, 5), 4);
    EXPECT_EQ(KIV::SignedMod(7, 5), 2);
}

}  // namespace
