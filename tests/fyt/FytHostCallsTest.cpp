// The host's entry points: script calls by name with a text result, input,
// and saved-input recording and playback.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FytPlayerFixture.h"
#include "fyt/FytHostCalls.h"
#include "fyt/FytSavedInputs.h"
#include "fyt/scene/FytInputWords.h"
#include "lib/FytSavedInputWriter.h"

namespace {

// join(a, b) gives a + "," + b; the root defines it in its first frame.
const char* kJoin = R"(
    DefineFunction "join", ("a", "b"), jEnd
    PushStringGetVar "a"
    Push ","
    Add2
    PushStringGetVar "b"
    Add2
    Return
jEnd:
)";

// Fixture that plays the host. The runtime's callbacks are plain function pointers with no context
// argument, so they write to static members, and the tests drive the entry points and then read
// what was recorded, grabbed, reported done or asserted.
class FytHostCallsTest : public FytPlayerTest {
protected:
    void SetUp() override
    {
        FytPlayerTest::SetUp();
        // Static members outlive a test, so each test has to start by emptying them.
        sRecords.clear();
        sGrabs.clear();
        sDone.clear();
        sAsserts = 0;
        gFytFuncs.pfnDebugAddSavedInput = Record;
        gFytFuncs.pfnDebugSetScreenGrabPending = GrabPending;
        gFytFuncs.pfnPlaySavedInputsDone = Done;
        gFytFuncs.pfnAssertFailMsg = AssertMsg;
        // The test runtime starts no update half: these stand in for its start.
        gbUpdateInitialized = true;
        // The checkpoint storage is made after the base class has started the runtime, and
        // TearDown frees it before the base class shuts down.
        FytSavedInputCheckpointsCreate();
    }
    void TearDown() override
    {
        gbSavedInputsEnabled = 0;
        gSIPlayback = SavedInputPlayback();
        gFytFuncs.pfnDebugAddSavedInput = nullptr;
        gFytFuncs.pfnDebugSetScreenGrabPending = nullptr;
        gFytFuncs.pfnPlaySavedInputsDone = nullptr;
        gFytFuncs.pfnAssertFailMsg = nullptr;
        FytSavedInputCheckpointsDestroy();
        gbUpdateInitialized = false;
        FytPlayerTest::TearDown();
    }
    // Brings up a root movie from the given frames: the movie is offered under the name "m",
    // requested for _level0 and linked by LinkerUpdate. The assertion at the end leaves only this
    // helper when it fails, not the test that called it.
    void ShowRoot(std::vector<FytSourceFrame> frames, std::vector<FytSourceCharacter> characters = {})
    {
        Offer("m", Movie(std::move(frames), std::move(characters)));
        FytLoadAnimation("m", "_level0");
        LinkerUpdate();
        ASSERT_NE(Pool()->GetRootMovie(), nullptr);
    }

    // Bytes of a broken stream: host-order words.
    static void Put32(std::vector<uint8_t>& s, uint32_t v)
    {
        const size_t at = s.size();
        s.resize(at + 4);
        // Copying the bytes avoids writing a 32-bit value through a pointer that may not be
        // aligned.
        std::memcpy(s.data() + at, &v, 4);
    }
    // Hands over the stream as a pointer and a size in bytes. The records are worked off by later
    // FytUpdate calls, and the tests keep the stream in scope until those are done.
    void Play(std::vector<uint8_t>& s)
    {
        FytDebugPlaySavedInputs(reinterpret_cast<FytSavedInputRecord*>(s.data()), static_cast<int>(s.size()));
    }

    static void Record(FytSavedInputRecord* r, int size)
    {
        // The bytes are copied so that a test can look at the record after the callback has
        // returned.
        const auto* p = reinterpret_cast<const uint8_t*>(r);
        sRecords.emplace_back(p, p + size);
    }
    static void GrabPending(const char* tick) { sGrabs.push_back(tick); }
    // A null reason is stored as empty text, because a std::string must not be built from a null
    // pointer.
    static void Done(bool finished, const char* reason) { sDone.push_back({finished, reason ? reason : ""}); }
    static void AssertMsg(const char*, const char*, const char*, unsigned) { ++sAsserts; }

    static inline std::vector<std::vector<uint8_t>> sRecords;
    static inline std::vector<std::string> sGrabs;
    static inline std::vector<std::pair<bool, std::string>> sDone;
    static inline int sAsserts = 0;
};

TEST_F(FytHostCallsTest, AScriptCallGetsTextArgumentsInOrderAndGivesItsResultCutToTheBuffer)
{
    ShowRoot({FytSourceFrame{{FytDoAction(kJoin)}}});
    // Measured once the movie is up. Later checks compare against it to show that a call leaves
    // neither arguments nor results on the script stack.
    const long height = gFytActionInterpreter.stackCount();
    // The old text makes a call that writes nothing show up in the comparison.
    char result[32] = "stale";
    // The null is the path of the clip to call on and the 2 is the number of text arguments that
    // follow; it has to match them, as the compiler does not check a variable argument list.
    FytCallFunction("join", result, sizeof(result), nullptr, 2, "first", "second");
    EXPECT_STREQ(result, "first,second");
    // A small buffer takes what fits, always terminated.
    char small[5];
    // With no zero byte in the buffer beforehand, the terminator must come from the call: four
    // letters of "first,second" and the zero fill the five bytes.
    std::memset(small, 'x', sizeof(small));
    FytCallFunction("join", small, sizeof(small), nullptr, 2, "first", "second");
    EXPECT_STREQ(small, "firs");
    // No buffer: the result is still popped.
    FytCallFunction("join", nullptr, 0, nullptr, 2, "a", "b");
    EXPECT_EQ(gFytActionInterpreter.stackCount(), height);
    // A path naming nothing calls on the root; a name naming nothing gives undefined.
    FytCallFunction("join", result, sizeof(result), "nowhere", 2, "p", "q");
    EXPECT_STREQ(result, "p,q");
    FytCallFunction("missing", result, sizeof(result), nullptr, 0);
    EXPECT_STREQ(result, "undefined");
    // The value form passes values as they are.
    FytCallFunctionOpti("join", result, sizeof(result), nullptr, 2, Int(1), Int(2));
    // The function adds "," to a before it adds b, so 1 becomes the text "1," and the result is
    // "1,2" and not the sum 3.
    EXPECT_STREQ(result, "1,2");
    EXPECT_EQ(gFytActionInterpreter.stackCount(), height);
}

TEST_F(FytHostCallsTest, LiveInputIsQueuedOnlyWhileTheRuntimeIsUpAndNothingPlays)
{
    ShowRoot({FytSourceFrame{}, FytSourceFrame{}});
    // Gamepad0 appears as controller 2 in the word that is checked below.
    FytAddToInputQueue(FytInputType_PadA, FytInputState_Pressed, FytInputController_Gamepad0);
    FytSetDPDPosition(10, 20, 1);
    ASSERT_EQ(Pool()->mnQueuedInputs, 2);
    EXPECT_EQ(Pool()->maQueuedInputs[0], FytButtonWord(FytInputType_PadA, FytInputState_Pressed, 2));
    EXPECT_EQ(Pool()->maQueuedInputs[1], FytPointerWord(10, 20, 1));
    // No update runs in this test, so the queue is emptied by hand before the next part.
    Pool()->mnQueuedInputs = 0;

    FytSavedInputWriter stream;
    // A grab at tick 100 is never reached without an update, which keeps playback active while the
    // three kinds of live input are tried.
    stream.ScreenGrab(100);
    Play(stream.Bytes());
    FytAddToInputQueue(FytInputType_PadB, FytInputState_Pressed, FytInputController_Gamepad0);
    FytAddToInputAnalogQueue(FytAnalogStickInfo{0.5f, 0.5f, 2, FytInputType_LeftAnalogStick});
    FytSetDPDPosition(1, 2, 0);
    EXPECT_EQ(Pool()->mnQueuedInputs, 0);
    // Assigning a fresh state ends playback, so that the last part depends on gbUpdateInitialized
    // alone.
    gSIPlayback = SavedInputPlayback();

    gbUpdateInitialized = false;
    FytAddToInputQueue(FytInputType_PadB, FytInputState_Pressed, FytInputController_Gamepad0);
    gbUpdateInitialized = true;
    EXPECT_EQ(Pool()->mnQueuedInputs, 0);
}

TEST_F(FytHostCallsTest, RecordingBracketsEachFrameWithAScreenGrab)
{
    ShowRoot({FytSourceFrame{}, FytSourceFrame{}, FytSourceFrame{}});
    FytDebugEnableSavedInputs(1);
    // Enabling the recording leaves the tick at 0, where the stream has to begin.
    EXPECT_EQ(gnCurTick, 0u);
    FytAddToInputQueue(FytInputType_PadA, FytInputState_Pressed, FytInputController_Gamepad0);
    FytAddToInputAnalogQueue(FytAnalogStickInfo{0.25f, -0.5f, 2, FytInputType_LeftAnalogStick});
    FytUpdate(100, FytAnimLevel_ALL);  // three frames due, one runs
    FytDebugEnableSavedInputs(0);
    // The four records are the button word, the stick word, the stick sample and the grab.
    ASSERT_EQ(sRecords.size(), 4u);
    EXPECT_EQ(sRecords[0].size(), 8u);
    // A record opens with its tick in four bytes, so byte 4 is the low byte of the word, which
    // also tells the kind of record.
    EXPECT_EQ(sRecords[0][4], FytButtonWord(FytInputType_PadA, FytInputState_Pressed, 2) & 0xFF);
    EXPECT_EQ(sRecords[1].size(), 8u);  // the stick word, then its sample
    EXPECT_EQ(sRecords[2].size(), 16u);
    ASSERT_EQ(sRecords[3].size(), 8u);
    // Kind 3 is the screen grab, written once for the one frame that ran.
    EXPECT_EQ(sRecords[3][4], 3);
    uint32_t tick;
    std::memcpy(&tick, sRecords[3].data(), 4);
    ASSERT_EQ(sGrabs.size(), 1u);
    char expected[16];
    // The grab callback gets the tick as decimal text with at least six digits, so tick 7 would be
    // "000007".
    std::snprintf(expected, sizeof(expected), "%06u", tick);
    EXPECT_EQ(sGrabs[0], expected);

    // The stream the writer makes of the same inputs is the one recorded.
    uint32_t inputTick;
    std::memcpy(&inputTick, sRecords[0].data(), 4);
    FytSavedInputWriter writer;
    writer.Input(inputTick, FytButtonWord(FytInputType_PadA, FytInputState_Pressed, 2));
    writer.Stick(inputTick, FytButtonWord(FytInputType_LeftAnalogStick, FytInputState_Pressed, 2),
                 FytAnalogStickInfo{0.25f, -0.5f, 2, FytInputType_LeftAnalogStick});
    writer.ScreenGrab(tick);
    std::vector<uint8_t> recorded;
    // Joined, the records take 8 + 8 + 16 + 8 = 40 bytes. The sample starts at 16 with two floats,
    // and its controller byte is at 24, which leaves 25 to 27 as padding to be cleared before the
    // comparison.
    for (const auto& r : sRecords) recorded.insert(recorded.end(), r.begin(), r.end());
    std::vector<uint8_t> written = writer.Bytes();
    ASSERT_EQ(recorded.size(), written.size());
    // The sample's three bytes after its controller byte are padding.
    for (size_t at = 16 + 9; at < 16 + 12; ++at) recorded[at] = written[at] = 0;
    EXPECT_EQ(recorded, written);
}

TEST_F(FytHostCallsTest, ACheckpointNameThatDoesNotFitWritesNothingAndIsReported)
{
    // 253 characters is the longest name taken; one more is refused further down.
    EXPECT_TRUE(FytSavedInputWriteCheckpoint(std::string(253, 'n').c_str()));
    ASSERT_EQ(sRecords.size(), 1u);
    EXPECT_EQ(sRecords[0].size(), 260u);  // 253 + 6 rounded up to 4
    EXPECT_EQ(sRecords[0][4], 6);
    // The name starts after four tick bytes and the kind byte, so its terminator is at 4 + 1 + 253
    // = 258.
    EXPECT_EQ(sRecords[0][258], 0);
    FytSavedInputWriter writer;
    ASSERT_TRUE(writer.Checkpoint(0, std::string(253, 'n')));
    EXPECT_EQ(sRecords[0], writer.Bytes());
    // A refused name leaves no partial record: the count stays at one and a single assertion is
    // reported.
    EXPECT_FALSE(FytSavedInputWriteCheckpoint(std::string(254, 'n').c_str()));
    EXPECT_EQ(sRecords.size(), 1u);
    EXPECT_EQ(sAsserts, 1);
    // The writer keeps the same limit as the runtime, so it cannot produce a checkpoint that the
    // runtime would not record.
    EXPECT_FALSE(writer.Checkpoint(0, std::string(254, 'n')));
}

TEST_F(FytHostCallsTest, AOneGrabStreamEndsAfterOneUpdate)
{
    ShowRoot({FytSourceFrame{}, FytSourceFrame{}});
    FytSavedInputWriter stream;
    stream.ScreenGrab(0);
    // The only record is due at tick 0, so the first update performs the grab, finds the stream
    // used up and reports a finished playback with no reason.
    Play(stream.Bytes());
    FytUpdate(16, FytAnimLevel_ALL);
    ASSERT_EQ(sDone.size(), 1u);
    EXPECT_TRUE(sDone[0].first);
    EXPECT_EQ(sDone[0].second, "");
    EXPECT_FALSE(FytSavedInputPlaybackActive());
    ASSERT_EQ(sGrabs.size(), 1u);
    EXPECT_EQ(sGrabs[0], "000000");
}

TEST_F(FytHostCallsTest, PlaybackAppliesInputsAtTheirTicks)
{
    ShowRoot({FytSourceFrame{}, FytSourceFrame{}});
    FytSavedInputWriter stream;
    const uint32_t word = FytButtonWord(FytInputType_PadA, FytInputState_Pressed, 2);
    stream.Input(3, word);
    // The later grab keeps the stream going after the input, so the end of playback can be told
    // apart from the input being applied.
    stream.ScreenGrab(40);
    Play(stream.Bytes());
    // Updates of 2 are too short for a frame to fall due. The first stops short of tick 3, and
    // after the second the word is still in the queue to be looked at, because no frame has
    // processed it.
    FytUpdate(2, FytAnimLevel_ALL);
    EXPECT_EQ(Pool()->mnQueuedInputs, 0);
    FytUpdate(2, FytAnimLevel_ALL);  // tick 3 is reached: the word is queued
    ASSERT_EQ(Pool()->mnQueuedInputs, 1);
    EXPECT_EQ(Pool()->maQueuedInputs[0], word);
    EXPECT_TRUE(sDone.empty());
    // This passes tick 40, so the grab is reached and playback ends.
    FytUpdate(100, FytAnimLevel_ALL);
    ASSERT_EQ(sDone.size(), 1u);
    EXPECT_TRUE(sDone[0].first);
}

TEST_F(FytHostCallsTest, ACheckpointHoldsPlaybackOnlyWhileItsMovieIsLoading)
{
    ShowRoot({FytSourceFrame{}, FytSourceFrame{}});
    // The root is loaded: playback goes on.
    FytSavedInputWriter loaded;
    // The checkpoint names the movie that ShowRoot has already linked, so there is nothing to wait
    // for.
    ASSERT_TRUE(loaded.Checkpoint(0, "m"));
    loaded.ScreenGrab(2);
    Play(loaded.Bytes());
    FytUpdate(16, FytAnimLevel_ALL);
    FytUpdate(16, FytAnimLevel_ALL);
    ASSERT_EQ(sDone.size(), 1u);
    EXPECT_TRUE(sDone[0].first);

    // A movie still loading holds it until that movie has linked.
    Offer("lib", Movie({FytSourceFrame{}}), Later);
    // The answer to this request is held back until AnswerPending, so level 1 exists but has no
    // movie yet.
    FytLoadAnimation("lib", "_level1");
    FytSavedInputWriter loading;
    ASSERT_TRUE(loading.Checkpoint(0, "lib"));
    loading.ScreenGrab(2);
    Play(loading.Bytes());
    // Four updates of 16 go well past the grab at tick 2, so only the checkpoint can be what holds
    // playback.
    for (int i = 0; i < 4; ++i) FytUpdate(16, FytAnimLevel_ALL);
    EXPECT_EQ(sDone.size(), 1u);
    EXPECT_TRUE(FytSavedInputPlaybackActive());
    // The character instance may still be null while the movie loads, so it is tested before the
    // clip is asked for its kind.
    EXPECT_EQ(_FytGetAnimationAtLevel(1)->GetCharacterInst() ? _FytGetAnimationAtLevel(1)->IsAnimationInst() : false,
              false);
    AnswerPending();
    // Linking may take more than one update. The loop stops as soon as the second report arrives
    // and gives up after three, so a playback that stays held fails the assertion and does not
    // hang the test.
    for (int i = 0; i < 3 && sDone.size() == 1; ++i) FytUpdate(16, FytAnimLevel_ALL);
    ASSERT_EQ(sDone.size(), 2u);
    EXPECT_TRUE(sDone[1].first);
    EXPECT_TRUE(_FytGetAnimationAtLevel(1)->IsAnimationInst());
}

TEST_F(FytHostCallsTest, ARecordThatDoesNotFitEndsPlaybackWithAReason)
{
    ShowRoot({FytSourceFrame{}, FytSourceFrame{}});
    const uint32_t stick = FytButtonWord(FytInputType_LeftAnalogStick, FytInputState_Pressed, 2);
    struct Case {
        const char* what;
        std::vector<uint8_t> stream;
    };
    // The streams are built by hand, since each one breaks off in a different way within a record.
    std::vector<Case> cases;
    // Four bytes hold the tick, but the kind byte that must follow is absent.
    cases.push_back({"a tick alone", {0, 0, 0, 0}});
    {
        std::vector<uint8_t> s;
        Put32(s, 0);
        Put32(s, stick);
        Put32(s, 0);  // 4 of the sample's 16 bytes
        cases.push_back({"a stick word cut short", s});
    }
    {
        std::vector<uint8_t> s;
        Put32(s, 0);
        // Kind 6 is a checkpoint; its name runs to the end of the stream without a zero byte.
        s.insert(s.end(), {6, 'a', 'b', 'c'});  // no terminator
        cases.push_back({"a checkpoint without its end", s});
    }
    {
        std::vector<uint8_t> s;
        Put32(s, 0);
        // Kind 7 is followed by a spare byte and a two-byte length. 0xFFFF reads as 65535 in
        // either byte order, while only four more bytes follow.
        s.insert(s.end(), {7, 0, 0xFF, 0xFF});  // 65535 bytes announced
        Put32(s, 0);
        cases.push_back({"a custom record too long", s});
    }
    for (Case& c : cases) {
        // Cleared for each case, so that exactly one report must come from this stream. Playback
        // being inactive at the end of a case lets the next one start fresh.
        sDone.clear();
        Play(c.stream);
        FytUpdate(16, FytAnimLevel_ALL);
        ASSERT_EQ(sDone.size(), 1u) << c.what;
        EXPECT_FALSE(sDone[0].first) << c.what;
        EXPECT_FALSE(sDone[0].second.empty()) << c.what;
        EXPECT_FALSE(FytSavedInputPlaybackActive()) << c.what;
    }
}

TEST_F(FytHostCallsTest, ThePointerEventControllerOfAClip)
{
    ShowRoot({FytSourceFrame{{Place(1, 1, "button")}}, FytSourceFrame{}}, {Sprite({FytSourceFrame{}})});
    // The lookup uses the name given when the sprite was placed on the root's first frame.
    FytCIH* clip = Clip("button");
    ASSERT_NE(clip, nullptr);
    // Four different controllers, so that an event answered from the wrong field is noticed.
    clip->mRollOverController = FytInputController_DPD0;
    clip->mRollOutController = FytInputController_DPD1;
    clip->mPressController = FytInputController_DPD2;
    clip->mReleaseController = FytInputController_DPD3;
    const struct {
        FytDPDEvent event;
        FytInputController expected;
    } cases[] = {{FytDPDEvent_RollOver, FytInputController_DPD0},
                 {FytDPDEvent_RollOut, FytInputController_DPD1},
                 {FytDPDEvent_Press, FytInputController_DPD2},
                 {FytDPDEvent_Release, FytInputController_DPD3},
                 {FytDPDEvent(9), FytInputController_Keyboard}};
    for (const auto& c : cases) {
        FytInputController out = FytInputController_Keyboard;
        FytGetDPDEventControllerId("button", c.event, out);
        EXPECT_EQ(out, c.expected) << c.event;
    }
    // Starting from a controller that no clip here holds shows that a path naming nothing leaves
    // the output untouched.
    FytInputController out = FytInputController_Mouse;
    FytGetDPDEventControllerId("nothing", FytDPDEvent_Press, out);
    EXPECT_EQ(out, FytInputController_Mouse);
}

}  // namespace
