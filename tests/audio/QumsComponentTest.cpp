// Module components, run one at a time on hand-made states, and the player
// component through a bank with a recording sample-player factory.
#include "audio/QumsTestSupport.h"

#include <set>

namespace {

using namespace qums_test;
using namespace Snd9;

// Runs one update of a component through the runtime's function table, with the component type as
// index. The state is changed in place, so repeated calls on the same bytes are successive
// updates. Neither the type nor the size of the state is checked here.
int32_t QRun(uint8_t type, QumsStateBytes& s) { return sndqumsfuncs[type](s.bytes.data()); }
// Reads a signed word at a byte offset from the start of the state. The copy avoids any demand on
// alignment, and the caller must keep the offset plus 4 within the state.
int32_t QWord(const QumsStateBytes& s, uint32_t at)
{
    int32_t v;
    std::memcpy(&v, s.bytes.data() + at, 4);
    return v;
}
void SetWord(QumsStateBytes& s, uint32_t at, int32_t v) { std::memcpy(s.bytes.data() + at, &v, 4); }

struct QumsComponent : ::testing::Test {
    void SetUp() override
    {
        QumsHostReset();
        // Restarts the random sequence, so the picks do not depend on which tests ran before.
        iSNDrandomReset();
        // An update lasts 24 ms in all these tests, so a time of 48 ms in a state means two
        // updates.
        gQumsTimerPeriod = 24.0f;
    }
};

TEST_F(QumsComponent, CounterWrapsBothWaysAndSetOverrides)
{
    QumsStateBytes down;
    // The arguments are minimum, maximum, current, step, trigger and set value. Here 2 - 1 = 1
    // falls below 2 and gives 5. The set value 99 lies outside 2 to 5 and so has no effect, as
    // does -7 in the next case.
    down.bytes = Counter(2, 5, 2, -1, 1, 99).state;
    EXPECT_EQ(QRun(COMPONENT_COUNTER, down), 5) << "below the minimum wraps to the maximum";
    QumsStateBytes up;
    up.bytes = Counter(2, 5, 5, 1, 1, -7).state;
    EXPECT_EQ(QRun(COMPONENT_COUNTER, up), 2);
    QumsStateBytes set;
    set.bytes = Counter(2, 5, 4, 1, 1, 3).state;
    EXPECT_EQ(QRun(COMPONENT_COUNTER, set), 3);
    // Offset 8 is the third word of the state, the current value, so the override is returned
    // without being stored there.
    EXPECT_EQ(QWord(set, 8), 4) << "a set value leaves the current one";
    QumsStateBytes idle;
    // With the trigger at 0 the step is not applied, and the set value 9 is out of range, so the
    // current 4 comes back.
    idle.bytes = Counter(2, 5, 4, 1, 0, 9).state;
    EXPECT_EQ(QRun(COMPONENT_COUNTER, idle), 4);
}

// Builds the state of a shuffle that picks from 10 up to 10 + range - 1. A 16-byte head is
// followed by one byte per entry, then padding, then the trigger word.
QumsStateBytes QShuffle(uint16_t range)
{
    QumsStateBytes s;
    // The trigger input follows the entries, on the next word.
    const int16_t trigger = int16_t((16 + range + 3) & ~3);
    s.i16(trigger).u8(1).u8(0).i32(10).i16(0).i16(int16_t(range)).i32(0);
    // The bag starts in ascending order, each value once; the component itself has to do the
    // mixing.
    for (uint16_t i = 0; i < range; ++i) s.u8(uint8_t(i));
    while (s.size() % 4) s.u8(0);
    return s.i32(1);  // the trigger input
}

TEST_F(QumsComponent, ShuffleNeverRepeatsBackToBackAcrossPasses)
{
    QumsStateBytes s = QShuffle(4);
    // Outside 10 to 13, so the first pick cannot count as a repeat.
    int32_t last = -1;
    std::multiset<int32_t> seen;
    // 400 picks from a bag of four are 100 full passes, so comparing neighbours also covers each
    // change from one pass to the next.
    for (int i = 0; i < 400; ++i) {
        const int32_t v = QRun(COMPONENT_RANDOMSHUFFLE, s);
        ASSERT_GE(v, 10);
        ASSERT_LE(v, 13);
        ASSERT_NE(v, last) << "pick " << i;
        last = v;
        seen.insert(v);
    }
    for (int v = 10; v < 14; ++v) EXPECT_EQ(seen.count(v), 100u) << "every pass plays each value once";
    // A bag of one, and of none, still answers.
    QumsStateBytes one = QShuffle(1);
    EXPECT_EQ(QRun(COMPONENT_RANDOMSHUFFLE, one), 10);
    EXPECT_EQ(QRun(COMPONENT_RANDOMSHUFFLE, one), 10);
    QumsStateBytes none = QShuffle(0);
    EXPECT_EQ(QRun(COMPONENT_RANDOMSHUFFLE, none), 10);
    QumsStateBytes quiet = QShuffle(4);
    // Offset 20 is where the trigger lies for a range of 4. The output word starts at 0, and that
    // is what comes back.
    SetWord(quiet, 20, 0);
    EXPECT_EQ(QRun(COMPONENT_RANDOMSHUFFLE, quiet), 0) << "no trigger keeps the output";
}

TEST_F(QumsComponent, RandomAndWeightedPicks)
{
    QumsStateBytes r;
    r.i32(-3).i32(0).i32(0).i32(1);
    EXPECT_EQ(QRun(COMPONENT_RANDOM, r), -3) << "a range of 0 gives the minimum";
    // Find the draw whose roll is 30, then replay up to it.
    int k = 0;
    // Counts the draws up to the one wanted. The replay below makes k - 1 of them, which leaves
    // the k-th for the component itself. The cast to unsigned keeps the remainder from being
    // negative.
    do ++k;
    while (uint32_t(iSNDrandom()) % 100u != 30u);
    // Weights that add up to 100: rolls 0 to 29 give index 0, 30 to 59 index 1 and 60 to 99 index
    // 2. A roll of exactly 30 tests the border between the first two.
    const std::vector<uint8_t> table = QumsTable(1, 0, 2, 1.0f, {30, 30, 40});
    // With a range of 3 the result is the minimum 5 plus index 1, so 6. With a range of 1 the
    // index lies outside the range, and the previous output -1 stays.
    for (int32_t range : {3, 1}) {
        iSNDrandomReset();
        for (int i = 1; i < k; ++i) iSNDrandom();
        QumsStateBytes w;
        w.i32(0).i32(5).i32(range).i32(-1).i32(1);
        const auto* t = reinterpret_cast<const TABLE*>(table.data());
        // The first word of the state is the table's address, taken as four bytes. The table must
        // outlive the runs that use this state.
        std::memcpy(w.bytes.data(), &t, 4);
        EXPECT_EQ(QRun(COMPONENT_RANDOMWEIGHTED, w), range == 3 ? 6 : -1)
            << "roll 30 with {30, 30, 40} is index 1; weights below it change nothing";
    }
}

TEST_F(QumsComponent, ArithmeticTable)
{
    // Each row gives the state's words in order, then the result. Division truncates toward zero
    // and answers 0 for a zero divisor, and also for INT32_MIN / -1, whose quotient does not fit.
    // The limited forms hold their limit first or after the count: 3 - 9 is raised to -2, and 5 +
    // 6 + 7 = 18 is cut to 10. The selector of a mux counts from 1 and gives 0 when it is past the
    // inputs.
    const struct {
        uint8_t type;
        std::vector<int32_t> words;
        int32_t result;
    } cases[] = {
        {COMPONENT_DIVIDE, {7, 0}, 0},
        {COMPONENT_MODULO, {7, 0}, 0},
        {COMPONENT_DIVIDE, {-7, 2}, -3},
        {COMPONENT_MODULO, {-7, 2}, -1},
        {COMPONENT_DIVIDE, {INT32_MIN, -1}, 0},
        {COMPONENT_SUBTRACTMIN, {-2, 3, 9}, -2},
        {COMPONENT_MULTIPLYMAX, {10, 3, 4}, 10},
        {COMPONENT_MIN2, {3, -4}, -4},
        {COMPONENT_MAX2, {3, -4}, 3},
        {COMPONENT_ADDMAX, {3, 100, 5, 6, 7}, 18},
        {COMPONENT_ADDMAX, {3, 10, 5, 6, 7}, 10},
        {COMPONENT_MIN, {3, 5, 2, 9}, 2},
        {COMPONENT_MAX, {0, 5}, 5},
        {COMPONENT_MUX, {2, 2, 11, 22}, 22},
        {COMPONENT_MUX, {2, 3, 11, 22}, 0},
        {COMPONENT_MERGE, {2, 0, 0}, 0},
        {COMPONENT_MERGE, {2, 0, 4}, 1},
    };
    for (const auto& c : cases) {
        QumsStateBytes s;
        for (int32_t w : c.words) s.i32(w);
        EXPECT_EQ(QRun(c.type, s), c.result) << int(c.type) << " " << c.words[0];
    }
    QumsStateBytes scale;
    // 0.5 * 3 * 5 is 7.5, and the fraction is dropped.
    scale.i32(2).f32(0.5f).i32(3).i32(5);
    EXPECT_EQ(QRun(COMPONENT_SCALE, scale), 7);
}

// Builds an envelope state: a 24-byte head, 8 bytes of duration and target for each segment, then
// the control word. The head's first field is the offset of that control word, so it has to grow
// with the segments; three segments put it at 48.
QumsStateBytes QEnvelope(float initial, std::vector<std::pair<float, float>> segs, int16_t release)
{
    QumsStateBytes s;
    const uint16_t ctl = uint16_t(24 + 8 * segs.size());
    s.i16(int16_t(ctl)).u8(0).u8(0).f32(0).f32(0).f32(0).u8(uint8_t(segs.size())).u8(0).i16(release).f32(initial);
    for (auto [d, t] : segs) s.f32(d).f32(t);
    return s.i32(0);
}

TEST_F(QumsComponent, EnvelopeRunsHoldsReleasesAndEnds)
{
    // 48 ms up to 100, 48 ms down to 50, release: 24 ms to 0 (ends).
    QumsStateBytes e = QEnvelope(0.0f, {{48, 100}, {48, 50}, {24, 10}}, 2);
    const uint32_t ctl = 24 + 8 * 3;
    SetWord(e, ctl, 1);
    // The value before the step is returned: first the initial 0, then 50, since 24 of the 48 ms
    // lead halfway to 100.
    EXPECT_EQ(QRun(COMPONENT_ENVELOPE, e), 0);
    EXPECT_EQ(QRun(COMPONENT_ENVELOPE, e), 50);
    SetWord(e, ctl, 2);
    EXPECT_EQ(QRun(COMPONENT_ENVELOPE, e), 50) << "hold freezes";
    EXPECT_EQ(QRun(COMPONENT_ENVELOPE, e), 50);
    // Returning from hold to play goes on from the frozen place, so the next value is 100 and no
    // time has been lost.
    SetWord(e, ctl, 1);
    EXPECT_EQ(QRun(COMPONENT_ENVELOPE, e), 100);
    SetWord(e, ctl, 3);
    QRun(COMPONENT_ENVELOPE, e);
    // Byte 3 is the index of the current segment. The release skips the rest of the second segment
    // and goes straight to index 2.
    EXPECT_EQ(e.bytes[3], 2) << "release jumps to its segment";
    EXPECT_EQ(QRun(COMPONENT_ENVELOPE, e), 0) << "the last segment ends at 0";
    // An index equal to the number of segments marks the end. The last segment's target of 10 is
    // not what the envelope ends on.
    EXPECT_EQ(e.bytes[3], 3);
    // Control 0 followed by 1 starts the envelope afresh. The first release then jumps to segment
    // 2 and the second run completes its 24 ms; if the release jumped again, the index would still
    // be 2.
    SetWord(e, ctl, 0);
    QRun(COMPONENT_ENVELOPE, e);
    SetWord(e, ctl, 1);
    QRun(COMPONENT_ENVELOPE, e);
    SetWord(e, ctl, 3);
    QRun(COMPONENT_ENVELOPE, e);
    QRun(COMPONENT_ENVELOPE, e);
    EXPECT_EQ(e.bytes[3], 3) << "release jumps once";
}

TEST_F(QumsComponent, DelayLineTableRampOscillator)
{
    QumsStateBytes d;
    // A 12-byte head, four words of history, the input at offset 28 and the delay in milliseconds
    // at offset 32. The first field holds the input's offset.
    d.i16(12 + 16).i16(4).i16(0).i16(0).i32(-1).zero(16).i32(77).i32(0);
    EXPECT_EQ(QRun(COMPONENT_DELAYLINE, d), 77) << "0 ms passes the input straight";
    // 48 ms at 24 ms per update is a delay of two, so the inputs 1, 2 and 3 bring the 1 back on
    // the third run. Until then the empty history gives 0.
    SetWord(d, 32, 48);  // two updates
    SetWord(d, 28, 1);
    EXPECT_EQ(QRun(COMPONENT_DELAYLINE, d), 0);
    SetWord(d, 28, 2);
    QRun(COMPONENT_DELAYLINE, d);
    SetWord(d, 28, 3);
    EXPECT_EQ(QRun(COMPONENT_DELAYLINE, d), 1);

    // The keys run from 10 to 13 with half an entry per key. Key 13 lands at (13 - 10) * 0.5 =
    // 1.5, midway between 100 and 200.
    const std::vector<uint8_t> table = QumsTable(2, 10, 13, 0.5f, {0, 100, 200});
    QumsStateBytes t;
    t.i32(0).i32(-1).i32(0).i32(13);
    const auto* tp = reinterpret_cast<const TABLE*>(table.data());
    std::memcpy(t.bytes.data(), &tp, 4);
    EXPECT_EQ(QRun(COMPONENT_TABLE, t), 150) << "x 3 at 0.5 steps: between entries 1 and 2";
    SetWord(t, 12, 99);
    EXPECT_EQ(QRun(COMPONENT_TABLE, t), 150) << "clamped to the maximum";

    QumsStateBytes still;
    still.f32(0).f32(0).i32(0).i32(0).i32(100).i32(0).i32(50);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(QRun(COMPONENT_RAMP, still), 0) << "speed 0 never moves";
    QumsStateBytes jump;
    jump.f32(0).f32(0).i32(0).i32(5).i32(0).i32(4096).i32(50);
    EXPECT_EQ(QRun(COMPONENT_RAMP, jump), 50) << "time 0 jumps";
    QumsStateBytes ramp;
    // A speed of 4096 runs the ramp at its stated time: 48 ms to 50 takes two updates of 25 each,
    // after which the value stays on the target.
    ramp.f32(0).f32(0).i32(0).i32(0).i32(48).i32(4096).i32(50);
    EXPECT_EQ(QRun(COMPONENT_RAMP, ramp), 25);
    EXPECT_EQ(QRun(COMPONENT_RAMP, ramp), 50);
    EXPECT_EQ(QRun(COMPONENT_RAMP, ramp), 50);

    QumsStateBytes sq;
    // An update of 24 ms is half of the 48 ms period, so two runs fall in opposite halves of the
    // wave: first 0, then the amplitude 9.
    sq.u8(1).zero(3).f32(0.25f).i32(48).i32(9);
    EXPECT_EQ(QRun(COMPONENT_OSCILLATOR, sq), 0);
    EXPECT_EQ(QRun(COMPONENT_OSCILLATOR, sq), 9);
    // The peak at 256 and the trough at 768 put a full turn at 1024 steps, with results scaled to
    // 65535.
    EXPECT_EQ(iSNDsin(256), 65535);
    EXPECT_EQ(iSNDsin(768), -65535);
}

// A bank whose module plays through a player component driven from the test.
struct QumsPlayerComponent : QumsFixture {
    // Builds and loads a bank with the given sample group and creates one engine, leaving the
    // player pointer on the live component state. The two samples are filled with 1 and 2, so the
    // first byte tells which one was played. The assertion can end this method early, with engine
    // and player still null.
    void Load(std::vector<Snd10SampleEntry> group)
    {
        QumsBankSource src;
        // The player's selection is 5, past the end of every group loaded by these tests.
        src.modules.push_back(ModuleOf("Engine", {Destructor(), Destroy(), Player(0, 5, 0)}));
        src.blocks.push_back(QumsSampleGroup(group));
        src.samples = {std::vector<uint8_t>(64, 1), std::vector<uint8_t>(64, 2)};
        handle = Add(WriteQumsBank(src));
        ASSERT_GT(handle, 0);
        // Installed before the engine exists, so the sounds its player starts go to the recording
        // factory.
        Qums::SetSamplePlayerFactory(&factory);
        engine = Create("Engine", 11);
        // The component states begin 24 bytes into the instance; the destructor's 20 and the
        // destroy component's 16 come before the player's.
        player = At<PLAYERSTATE>(FirstModule(handle)->moduleInstance, 24 + 36);
    }
    void TearDown() override
    {
        // The class goes before the base tear-down takes the runtime away. It is null if Load
        // stopped early.
        if (engine) engine->Release();
        QumsFixture::TearDown();
    }
    // Runs one player update directly, without the timer or the module's other components. Control
    // 0 stops, 1 plays and 2 pauses; the result tells whether a sound is playing.
    int32_t Step(int32_t control)
    {
        player->playcontrol = control;
        return SNDQUMSI_updateplayer(player);
    }
    FakeFactory factory;
    int32_t handle = 0;
    Trel::Class* engine = nullptr;
    PLAYERSTATE* player = nullptr;
};

TEST_F(QumsPlayerComponent, SelectionPastTheGroupPlaysTheLastEntry)
{
    // Selection 5 is held to the last of the two entries, whose sample 1, priority 200 and offset
    // 4096 all differ from those of the first.
    Load({Entry(0, 10), Entry(1, 200, 4096)});
    EXPECT_EQ(Step(1), 1);
    EXPECT_EQ(factory.log.lastPriority, 200);
    EXPECT_EQ(factory.log.lastOffset, 4096);
    EXPECT_EQ(*static_cast<const uint8_t*>(factory.log.lastSample), 2);
    EXPECT_EQ(player->Outputs()->timeleft, 500);
    EXPECT_EQ(player->Outputs()->timecurr, 20);
}

TEST_F(QumsPlayerComponent, SilentEntryAndEmptyGroupPlayNothing)
{
    // A sample index of -1 is an entry that stands for silence: the selection is held to it, but
    // no sample player is requested.
    Load({Entry(-1)});
    EXPECT_EQ(Step(1), 0);
    EXPECT_TRUE(factory.log.calls.empty());
    EXPECT_EQ(player->pSamplePlayer, nullptr);
}

TEST_F(QumsPlayerComponent, EmptyGroupIsSilence)
{
    // Without entries there is no last one to fall back on, so the player must give up before it
    // reads an entry.
    Load({});
    EXPECT_EQ(Step(1), 0);
    EXPECT_TRUE(factory.log.calls.empty());
}

TEST_F(QumsPlayerComponent, EndedSoundRestartsOnStopThenPlayButNotPauseThenPlay)
{
    Load({Entry(0)});
    Step(1);
    ASSERT_EQ(factory.log.players.size(), 1u);
    factory.log.players.back().alive = 0;  // the voice was expelled
    // Play is still asked for, yet the update drops the dead player and starts no other. A sound
    // that has ended stays ended until a stop is seen.
    EXPECT_EQ(Step(1), 0);
    EXPECT_EQ(player->pSamplePlayer, nullptr);
    Step(2);
    Step(1);
    EXPECT_EQ(factory.log.players.size(), 1u) << "pause then play does not restart an ended sound";
    Step(0);
    EXPECT_EQ(Step(1), 1);
    EXPECT_EQ(factory.log.players.size(), 2u) << "stop then play does";
    // This time the sound is alive, so pausing and playing act on the existing player.
    Step(2);
    Step(1);
    EXPECT_EQ(factory.log.calls.back(), "unpause");
}

}  // namespace
