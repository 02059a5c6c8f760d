// The side channels of an animation: discrete state keys, raw and compact
// events over a time interval, and phase angles of cyclic motion.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "anim/qxgl4/EventChannels.h"
#include "anim/qxgl4/PhaseChannel.h"
#include "anim/qxgl4/RawStateChannel.h"
#include "ChannelTestSupport.h"

using namespace channel_test;

namespace {

// --- state -----------------------------------------------------------------------------

// Keys at frames 2, 5 and 9, each four 2-bit fields (state bytes 0 to 3), an
// 8-bit field (byte 4), a 16-bit field kept in one byte (byte 5) and a 16-bit
// field kept in two (bytes 6 and 7). Key i's 8-bit field is 10 + i.
uint32_t HandMadeState(AnimBankWriter& w)
{
    std::vector<uint8_t> bytes;
    // Appends the two bytes of v in the machine's own order. The parameter is a copy, so literals
    // and casts can be passed and its address taken.
    auto put16 = [&](uint16_t v) { bytes.insert(bytes.end(), reinterpret_cast<uint8_t*>(&v), reinterpret_cast<uint8_t*>(&v) + 2); };
    const AnimMemoryMap head = {{AnimTypeId::ANIM_RAWSTATE}, 1};
    bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(&head), reinterpret_cast<const uint8_t*>(&head) + 4);
    // 12 is the length GetLength gives back in a later test, and 3 is the number of keys. The
    // length is thus stored and not taken from the last key, which stands at frame 9.
    put16(12), put16(3);
    // Seven field codes follow. Each key then takes 10 bytes: a 4-byte time and 6 bytes of packed
    // fields (1 for the four 2-bit fields, 1 for the 8-bit field and 2 for each 16-bit field).
    bytes.push_back(7), bytes.push_back(4 + 6);
    // A field code holds its kind from bit 13 up and its state byte in the low bits: the fourth
    // 2-bit field is 1 << 13 | 3 = 0x2003.
    for (uint16_t offset = 0; offset < 4; ++offset) put16(static_cast<uint16_t>(1 << 13 | offset));
    put16(3 << 13 | 4);
    put16(4 << 13 | 5);
    // The same kind as the code before it. Bit 11 makes the difference between a field kept in two
    // state bytes and one kept in its low byte.
    put16(4 << 13 | 1 << 11 | 6);
    // 10 + 2 x 7 = 24 bytes: the keys start there, on a multiple of 4.
    const float times[3] = {2, 5, 9};
    for (int i = 0; i < 3; ++i) {
        // At 10 bytes a key the keys start at bytes 24, 34 and 44, so the time of the second is
        // not on a multiple of 4. The times are therefore appended byte by byte.
        bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(&times[i]), reinterpret_cast<const uint8_t*>(&times[i]) + 4);
        // 0xE4 is 11 10 01 00 in binary. The exclusive or with i (0 to 2) changes just the last of
        // the four fields, to 0, 1 or 2.
        bytes.push_back(static_cast<uint8_t>(0xE4 ^ i));  // fields 3, 2, 1, 0 (key 0)
        bytes.push_back(static_cast<uint8_t>(10 + i));
        put16(0x1234), put16(static_cast<uint16_t>(0x5678 + i));
    }
    return w.Append(bytes.data(), bytes.size());
}

TEST(StateChannel, FieldsUnpackMostSignificantBitsFirstIntoTheirPlaces)
{
    OneRecord bank(HandMadeState);
    FnAnim* channel = bank.Fresh();
    // The state starts at zero, so that the check of byte 8 below shows a write past the last
    // field.
    State state = {};
    ASSERT_TRUE(channel->EvalState(2, &state));
    EXPECT_EQ(state.mBytes[0], 3);
    EXPECT_EQ(state.mBytes[1], 2);
    EXPECT_EQ(state.mBytes[2], 1);
    EXPECT_EQ(state.mBytes[3], 0);
    EXPECT_EQ(state.mBytes[4], 10);
    EXPECT_EQ(state.mBytes[5], 0x34) << "a 16-bit field kept in one byte keeps its low byte";
    u16 wide;
    // Copied out because byte 6 of a byte array need not be read as a 16-bit object.
    std::memcpy(&wide, state.mBytes + 6, 2);
    EXPECT_EQ(wide, 0x5678);
    EXPECT_EQ(state.mBytes[8], 0) << "nothing past the fields";
}

TEST(StateChannel, TheStateAtATimeIsThatOfTheLastKeyAtOrBeforeIt)
{
    OneRecord bank(HandMadeState);
    FnAnim* channel = bank.Fresh();
    struct Case {
        float time;
        int key;
    };
    // In order, so that the search runs forward and back from its last key.
    const Case cases[] = {{-5, 0}, {0, 0}, {2, 0}, {4.9f, 0}, {5, 1}, {8, 1}, {9, 2}, {100, 2}, {6, 1}, {1, 0}, {9.5f, 2}, {2.5f, 0}};
    // Byte 4 names the key that was found, as key i holds 10 + i there. Time -5 lies before the
    // first key and still yields key 0; 4.9 yields key 0 because the key at 5 has not come yet.
    // The state is cleared for each case, so a result left by the one before cannot pass.
    for (const Case& c : cases) {
        State state = {};
        ASSERT_TRUE(channel->EvalState(c.time, &state));
        EXPECT_EQ(state.mBytes[4], 10 + c.key) << c.time;
    }
    float length = 0;
    EXPECT_TRUE(channel->GetLength(length));
    EXPECT_EQ(length, 12);
    float one = 5;
    channel->Eval(0, 6, &one);
    EXPECT_EQ(one, 5) << "a float output is no state";
}

struct ByteIs : StateTest {
    // The index is not checked in Matches, so it has to lie inside mBytes.
    ByteIs(int at, int value) : at(at), value(value) {}
    bool Matches(const State& state) const override { return state.mBytes[at] == value; }
    int at, value;
};

TEST(StateChannel, FindTimeLooksOnlyAfterTheStartTime)
{
    OneRecord bank(HandMadeState);
    FnAnim* channel = bank.Fresh();
    float time = -1;
    // Key 1 holds 10 + 1 = 11 in byte 4 and stands at frame 5.
    EXPECT_TRUE(channel->FindTime(ByteIs(4, 11), 0, time));
    EXPECT_EQ(time, 5);
    // Byte 5 is 0x34 in all three keys, so the answer depends on the start time alone: 2 would
    // come back if the key at the start counted.
    EXPECT_TRUE(channel->FindTime(ByteIs(5, 0x34), 2, time)) << "the key at the start time is passed over";
    EXPECT_EQ(time, 5);
    time = -1;
    // Just key 0 holds 10, and it stands at the start time itself, so nothing after that matches.
    EXPECT_FALSE(channel->FindTime(ByteIs(4, 10), 2, time));
    EXPECT_EQ(time, -1) << "unchanged without a match";
}

// --- events ----------------------------------------------------------------------------

struct Recorder : EventHandler {
    bool HandleEvent(const Event& event, void* data, float currentTime) override
    {
        // The time is logged in tenths of a frame, cut to a whole number: event 1 at 29.5 reads
        // "1@295 ".
        log += std::to_string(event.eventId) + "@" + std::to_string(static_cast<int>(event.triggerTime * 10)) + " ";
        lastData = data;
        lastTime = currentTime;
        // The tests give ids 0 and 1 to raw events, whose data is the caller's own pointer, and
        // ids from 2 up to compact events, whose data is a TrelData. Reading a raw event's pointer
        // as a TrelData would read the fixture as something it is not.
        if (event.eventId >= 2) {
            const auto* trel = static_cast<const TrelData*>(data);
            userData = trel->mUserData;
            crc = trel->mInterfaceCRC;
            // Copied, so that a test can compare the parameters after the event call has returned.
            params.assign(trel->mParams, trel->mParams + trel->mNumParams);
            numParams = trel->mNumParams;
        }
        return true;
    }
    std::string Take()
    {
        // Clears the log as it returns it, so each call reports just the events since the one
        // before.
        std::string text = log;
        log.clear();
        return text;
    }
    std::string log;
    void* lastData = nullptr;
    float lastTime = 0;
    void* userData = nullptr;  // of the last compact event
    int crc = 0, numParams = -1;
    std::vector<int> params;
};

class Events : public ::testing::Test {
protected:
    // The members initialise in the order they are declared. The bank must come before the
    // channel, which is made from it.
    OneRecord bank{[](AnimBankWriter& w) { return w.AddRawEvents(1, {{0, 1, 0, 0}, {1, 10, 0, 0}, {0, 20, 0, 0}, {1, 29.5f, 0, 0}}); }};
    Recorder recorder;
    // The table is indexed by event id. Entries past the first two are null.
    EventHandler* handlers[kNumEventHandlers] = {&recorder, &recorder};
    FnAnim* channel = bank.Fresh();

    std::string Walk(float from, float to)
    {
        channel->EvalEvent(from, to, handlers, this);
        return recorder.Take();
    }
};

TEST_F(Events, PlayingInSmallStepsFiresEveryEventOnce)
{
    std::string all;
    // 0.25 is exact in binary, so the intervals meet without gaps. Times 1, 10 and 20 each end one
    // interval and begin the next, and still fire once.
    for (float t = 0; t < 30; t += 0.25f) all += Walk(t, t + 0.25f);
    EXPECT_EQ(all, "0@10 1@100 0@200 1@295 ");
    EXPECT_EQ(recorder.lastData, this);
}

TEST_F(Events, AWrapFiresTheEventsToTheEndThenThoseFromTheStart)
{
    Walk(0, 29);
    // An end before the start within one call means a wrap: 29.5 fires first, then the event at 1.
    EXPECT_EQ(Walk(29, 2), "1@295 0@10 ");
    // The handler is given the end of the interval, 2, and not the time of the event, 1.
    EXPECT_EQ(recorder.lastTime, 2);
    EXPECT_EQ(Walk(2, 12), "1@100 ");
}

TEST_F(Events, EqualTimesFireTheEventsAtThatTimeAtEveryCall)
{
    Walk(0, 5);
    EXPECT_EQ(Walk(10, 10), "1@100 ");
    EXPECT_EQ(Walk(10, 10), "1@100 ");
    EXPECT_EQ(Walk(12, 12), "");
}

TEST_F(Events, APoseEvaluationFiresNothing)
{
    // A compound channel's Eval hands its pose to every channel.
    std::vector<float> pose(64, 1.0f);
    channel->Eval(0, 30, pose.data());
    // The full list still fires, so the pose evaluation to time 30 did not move the channel's
    // place among its events.
    EXPECT_EQ(Walk(0, 30), "0@10 1@100 0@200 1@295 ");
}

TEST_F(Events, SeekingBackFiresNothingBeforeTheNewInterval)
{
    Walk(0, 26);
    // Going back between calls is a seek and not a wrap, since 5 to 6 runs forward. The event at 1
    // lies before the new interval and stays silent.
    EXPECT_EQ(Walk(5, 6), "");
    EXPECT_EQ(Walk(6, 12), "1@100 ");
    Walk(12, 26);
    EXPECT_EQ(Walk(0.5f, 2), "0@10 ");
}

TEST(CompactEvents, ParametersUnpackFromOneBitStreamAndGoToTheirHandlers)
{
    // Each parameter is given by its smallest value and its width in bits: {100, 3} holds 100 to
    // 107 and {-10, 5} holds -10 to 21.
    const std::vector<AnimBankWriter::TrelKind> kinds = {
        {2, 0xBEEF, {{100, 3}, {-10, 5}}},
        {3, 0x1234, {}},
        {5, 0x0001, {{0, 8}}},  // its handler entry is null
    };
    uint32_t record = 0;
    OneRecord bank(
        [&](AnimBankWriter& w) {
            const uint32_t dict = w.AddTrelDictionary(kinds);
            // An event names its kind by position in the list and not by id: the one at time 2 is
            // kind 2, with id 5, and the one at time 3 is kind 1, with id 3.
            record = w.AddTrelEvents(1, dict, kinds, {{0, 1, {105, 11}}, {2, 2, {7}}, {1, 3, {}}});
            return record;
        });
    const auto* events = reinterpret_cast<const TrelEventChannel*>(bank.Record());
    // 105 - 100 = 5 in the low 3 bits, 11 + 10 = 21 in the next 5: one byte.
    EXPECT_EQ(events->mTrelData[events->mTrelDataIndex[0]], 5 | 21 << 3);
    Recorder recorder;
    EventHandler* handlers[kNumEventHandlers] = {};
    handlers[2] = handlers[3] = &recorder;
    int user = 0;
    FnAnim* channel = bank.Fresh();
    channel->EvalEvent(0, 1.5f, handlers, &user);
    EXPECT_EQ(recorder.Take(), "2@10 ");
    EXPECT_EQ(recorder.crc, 0xBEEF);
    EXPECT_EQ(recorder.params, (std::vector<int>{105, 11}));
    // The caller's pointer travels inside the TrelData, while raw events receive it directly.
    EXPECT_EQ(recorder.userData, &user);
    channel->EvalEvent(1.5f, 5, handlers, &user);
    EXPECT_EQ(recorder.Take(), "3@30 ") << "the event without a handler is passed over";
    EXPECT_EQ(recorder.numParams, 0);
    EXPECT_EQ(recorder.crc, 0x1234);
}

// --- phase -----------------------------------------------------------------------------

// Samples whose bytes are 8 i: angles 360 x 8 i / 255 - 180.
std::vector<float> Angles(int count)
{
    std::vector<float> angles;
    // The byte holds 8 i for counts up to 32 (8 x 31 = 248); the next would wrap to 0.
    for (int i = 0; i < count; ++i) angles.push_back(PhaseChan::SampleAngle(static_cast<u8>(8 * i)));
    return angles;
}

float Phase(FnAnim* channel, float time)
{
    float angle = 0;
    channel->Eval(0, time, &angle);
    return angle;
}

TEST(PhaseChannel, CyclicTimesWrapIntoTheCycle)
{
    OneRecord bank([](AnimBankWriter& w) { return w.AddPhase(1, 31, 3, PhaseChan::kCyclic | 0x08, {30}, Angles(32)); });
    FnAnim* channel = bank.Fresh();
    // The cycle is 30 frames long: 35 - 30 = 5, -5 + 30 = 25 and 65.5 - 60 = 5.5.
    EXPECT_FLOAT_EQ(Phase(channel, 35), Phase(channel, 5));
    EXPECT_FLOAT_EQ(Phase(channel, -5), Phase(channel, 25));
    EXPECT_FLOAT_EQ(Phase(channel, 65.5f), Phase(channel, 5.5f));
    EXPECT_FLOAT_EQ(Phase(channel, 5), PhaseChan::SampleAngle(40));
    auto* phase = static_cast<FnPhaseChan*>(channel);
    // This is the 3 given to AddPhase, and not the frame last evaluated, which was 5.
    EXPECT_EQ(phase->mCurrentFrame, 3);
    EXPECT_TRUE(phase->mRight);
    EXPECT_EQ(phase->GetPhaseChan(), reinterpret_cast<PhaseChan*>(bank.Record()));
}

TEST(PhaseChannel, SamplesEveryFewFramesBlendAndTimesOutsideAnOpenChannelHoldItsEnds)
{
    // 13 frames, a sample every 4: samples at frames 0, 4, 8, 12 and one more.
    OneRecord bank([](AnimBankWriter& w) { return w.AddPhase(1, 13, 0, PhaseChan::kLeft | 0x20, {}, Angles(5)); });
    FnAnim* channel = bank.Fresh();
    // Frame 6 lies halfway between the samples at frames 4 and 8, whose bytes are 8 and 16.
    EXPECT_FLOAT_EQ(Phase(channel, 6), 0.5f * PhaseChan::SampleAngle(8) + 0.5f * PhaseChan::SampleAngle(16));
    EXPECT_FLOAT_EQ(Phase(channel, 12), PhaseChan::SampleAngle(24));
    // The hold is at frame 12, the last of 13. The extra sample, byte 32, is not reached.
    EXPECT_FLOAT_EQ(Phase(channel, 500), Phase(channel, 12));
    EXPECT_FLOAT_EQ(Phase(channel, -50), PhaseChan::SampleAngle(0));
    EXPECT_FALSE(static_cast<FnPhaseChan*>(channel)->mRight);
    EXPECT_EQ(static_cast<FnPhaseChan*>(channel)->mSampleRate, 4);
    EXPECT_EQ(PhaseChan::SampleAngle(0), -180);
    EXPECT_EQ(PhaseChan::SampleAngle(255), 180);
}

}  // namespace
