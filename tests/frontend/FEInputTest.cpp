// Pad and pointer input: presses, holds and releases as messages, direction
// repeat and button navigation, pointer enter, leave and click.
#include <gtest/gtest.h>

#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEMessages.h"
#include "FEngPackageTestSupport.h"

namespace {

// Drives a whole engine through simulated pad and pointer frames and checks, in order, which
// messages the game hears back. Each test describes a package whose responses forward chosen
// messages to the game as marker numbers, pushes it through the fixture, then calls Frame or Point
// once per engine update. The game object holds the state that links the two sides: the input the
// engine reads and the list of notifications it produces. A package must be pushed, and its
// current button set where one matters, before the first frame. Two tests stand apart and check
// the message tables and the pad's hold counters directly.
constexpr unsigned long PAD_ACCEPT = 0x406415E3u;
constexpr unsigned long PAD_ACCEPT_RELEASED = 0xC12E9E27u;
constexpr unsigned long PAD_BACK = 0x911AB364u;
constexpr unsigned long PAD_START = 0xB5AF2461u;
constexpr unsigned long PAD_RIGHT = 0xB5971BF1u;
constexpr unsigned long PAD_UP = 0x72619778u;
constexpr unsigned long PAD_UPRIGHT = 0x6FD81B16u;

// A game whose first pad and first pointer the test sets frame by frame; the
// pointer touches an object when it lies right of the object's centre.
class InputGame : public PackageGame {
public:
    // Pads other than the first read as having no buttons down.
    unsigned long GetJoyPadMask(unsigned char pad) override { return pad == 0 ? pad0 : 0; }
    void GetMouseInfo(unsigned char port, FEMouseInfo& info) override
    {
        // For any other port, info stays as the caller passed it.
        if (port == 0) info = pointer;
    }
    // The vertical position is ignored, and x = 0, the centre itself, counts as touching.
    bool DoesPointTouchObject(float x, float, FEObject*) override { return x >= 0.0f; }
    unsigned long pad0 = 0;
    FEMouseInfo pointer{};
};

// A response that tells the game `heard`.
fng::Response Tell(unsigned long msg, unsigned long heard) { return {msg, {{FERC_SendGameMessage, heard, 0, ""}}}; }

struct InputFixture : ::testing::Test {
    InputFixture()
    {
        engine.pInterface = &game;
        engine.SetNumJoyPads(1);
    }
    // The body runs before the members are destroyed, and engine, declared after game, goes first.
    // So the engine is torn down with no interface set.
    ~InputFixture() override { engine.pInterface = nullptr; }
    FEPackage* Push(const fng::Package& p)
    {
        // The image is stored under the package's file name and the engine is given the same name,
        // so two packages pushed in one test need different names or the second image replaces the
        // first.
        game.images[fng::FileName(p)] = fng::WritePackage(p);
        FEPackage* pkg = engine.PushPackage(fng::FileName(p).c_str(), 0, 0x1, false);
        // Set here because the tests rely on input reaching the package; a failed push returns
        // null, which callers check before using it.
        if (pkg != nullptr) pkg->bInputEnabled = true;
        return pkg;
    }
    // One frame with the pad's buttons; what the game heard during it.
    std::vector<unsigned long> Frame(unsigned long pad, long ticks = 20)
    {
        game.pad0 = pad;
        // Cleared just before the update, so anything told while pushing a package or setting the
        // current button is left out of the frame's result.
        game.notified.clear();
        engine.Update(ticks, 0);
        std::vector<unsigned long> heard;
        for (const HeardMessage& m : game.notified) heard.push_back(m.msg);
        return heard;
    }
    InputGame game;
    FEngine engine;
};

using Heard = std::vector<unsigned long>;

TEST(FEInputTables, MessageIdsAreTheHashesOfTheirNames)
{
    // The indices are spread over the tables, so an entry missing or out of place shifts a later
    // one and fails here.
    EXPECT_EQ(FEHash("PAD_ACCEPT"), PadButtonHash[4]);
    EXPECT_EQ(FEHash("PAD_RTRIGGER_HELD"), PadButtonHeldHash[8]);
    EXPECT_EQ(FEHash("PAD_BUTTON9"), PadButtonHash[18]);
    EXPECT_EQ(FEHash("PAD_BUTTON9_RELEASED"), PadReleasedHash[18]);
    EXPECT_EQ(FEHash("PAD_LTRIGGER_RELEASED"), PadReleasedHash[7]);
    EXPECT_EQ(FEHash("PAD_DOWNLEFT"), FEDirection_Message[5]);
    EXPECT_EQ(FEHash("BUTTON_RELEASED"), FEMsg::BUTTON_RELEASED);
    EXPECT_EQ(FEHash("MOUSE_RIGHT_HELD"), FEMsg::MOUSE_RIGHT_HELD);
}

TEST_F(InputFixture, AHeldDirectionRepeatsAfterTheFirstDelayThenFaster)
{
    fng::Package p;
    p.responses = {Tell(PAD_RIGHT, 1)};
    ASSERT_NE(Push(p), nullptr);
    // Frames of 20 ticks: held 320 ticks at frame 16, then 120 more every 6 frames.
    std::vector<int> fired;
    // Firing at frame 16 but not at 15 puts the first delay above 300 ticks and at most 320.
    // Without the release at frame 30 the next repeat after 28 would come at 34; instead the press
    // at 31 starts over, giving 31 + 16 = 47, then 53 and 59.
    for (int frame = 0; frame < 60; ++frame) {
        const bool down = frame < 30 || frame > 30;
        if (!Frame(down ? static_cast<unsigned long>(FEPad_Right) : 0ul).empty()) fired.push_back(frame);
    }
    // Released at frame 30: the next press fires at once and waits the first delay again.
    EXPECT_EQ(fired, (std::vector<int>{0, 16, 22, 28, 31, 47, 53, 59}));
}

TEST_F(InputFixture, TwoDirectionsTogetherGiveTheDiagonalAlone)
{
    fng::Package p;
    // The two single directions are answered as well, so either one sent beside the diagonal would
    // show up in the result.
    p.responses = {Tell(PAD_RIGHT, PAD_RIGHT), Tell(PAD_UP, PAD_UP), Tell(PAD_UPRIGHT, PAD_UPRIGHT)};
    ASSERT_NE(Push(p), nullptr);
    EXPECT_EQ(Frame(FEPad_Up | FEPad_Right), Heard{PAD_UPRIGHT});
    // The diagonal's hold carries on as the diagonal.
    for (int i = 0; i < 15; ++i) EXPECT_EQ(Frame(FEPad_Up | FEPad_Right), Heard{});
    // Frame 16 of the hold, 320 ticks after the press: the diagonal waits the same first delay as
    // a single direction.
    EXPECT_EQ(Frame(FEPad_Up | FEPad_Right), Heard{PAD_UPRIGHT});
}

// A package with one button; what each side answers is told to the game.
struct AcceptCase {
    const char* what;
    bool buttonAnswersPress;
    bool packageAnswersRelease;
    bool startEqualsAccept;
    unsigned long press;  // the button pressed and released
    // Compared as whole lists, so the order of arrival counts: the button's answer comes before
    // the package's.
    Heard onPress, onRelease;
};

// A press falls through to the package only if the button has no response to it, while a release
// is offered to both. In "package alone" the press gives 0xA0, yet the release still gives the
// button's 0xB1 and then the package's 0xA1. No row expects PkgAcceptUp, so a PAD_ACCEPT_RELEASED
// reaching the package fails the case.
TEST_F(InputFixture, AcceptGoesToTheCurrentButtonWhenItAnswersAndElseToThePackage)
{
    constexpr unsigned long BtnPress = 0xB0, BtnRelease = 0xB1, PkgAccept = 0xA0, PkgRelease = 0xA1, PkgStart = 0xA6,
                            PkgAcceptUp = 0xA2;
    const std::vector<AcceptCase> cases = {
        {"button answers, package does not", true, false, false, FEPad_Accept, {BtnPress}, {BtnRelease}},
        {"both answer", true, true, false, FEPad_Accept, {BtnPress}, {BtnRelease, PkgRelease}},
        {"package alone", false, true, false, FEPad_Accept, {PkgAccept}, {BtnRelease, PkgRelease}},
        {"start as accept", true, false, true, FEPad_Start, {BtnPress, PkgStart}, {BtnRelease}},
        {"start alone", true, false, false, FEPad_Start, {PkgStart}, {}},
    };
    for (const AcceptCase& c : cases) {
        SCOPED_TRACE(c.what);
        fng::Package p;
        // The row's index makes the name unique, P0 to P4; c must stay a reference into the vector
        // for the subtraction to work.
        p.name = std::string("P") + std::to_string(&c - cases.data());
        fng::Object b = ObjectAt(1, FEVector3(0, 0, 1));
        b.flags = FF_Button;
        b.responses = {Tell(FEMsg::BUTTON_RELEASED, BtnRelease)};
        if (c.buttonAnswersPress) b.responses.push_back(Tell(FEMsg::BUTTON_PRESSED, BtnPress));
        p.objects = {b};
        p.responses = {Tell(PAD_ACCEPT, PkgAccept), Tell(PAD_START, PkgStart), Tell(PAD_ACCEPT_RELEASED, PkgAcceptUp)};
        if (c.packageAnswersRelease) p.responses.push_back(Tell(FEMsg::BUTTON_RELEASED, PkgRelease));
        FEPackage* pkg = Push(p);
        ASSERT_NE(pkg, nullptr);
        pkg->bStartEqualsAccept = c.startEqualsAccept;
        pkg->SetCurrentButton(pkg->ButtonMap.pList[0], false, true);
        EXPECT_EQ(Frame(c.press), c.onPress);
        // Holding the button for a second frame sends nothing more.
        EXPECT_EQ(Frame(c.press), Heard{});
        EXPECT_EQ(Frame(0), c.onRelease);
        // The package goes before the next row is pushed, so it cannot answer that row's input;
        // the release above also leaves the pad clear, so the next press counts as new.
        EXPECT_TRUE(engine.UnloadPackage(pkg));
    }
}

TEST_F(InputFixture, MovingOffAButtonWhileAcceptIsHeldReleasesItFirst)
{
    fng::Package p;
    fng::Object left = ObjectAt(1, FEVector3(0, 0, 1));
    left.flags = FF_Button;
    left.responses = {Tell(FEMsg::BUTTON_PRESSED, 0xB0), Tell(FEMsg::BUTTON_RELEASED, 0xB1),
                      Tell(FEMsg::BUTTON_UNHIGHLIGHT, 0xC1)};
    fng::Object right = ObjectAt(2, FEVector3(100, 0, 1));
    right.flags = FF_Button;
    // The right button answers a release too, so one sent to it by mistake would be heard as 0xB2.
    right.responses = {Tell(FEMsg::BUTTON_HIGHLIGHT, 0xC2), Tell(FEMsg::BUTTON_RELEASED, 0xB2)};
    p.objects = {left, right};
    p.responses = {Tell(PAD_ACCEPT_RELEASED, 0xA2)};
    FEPackage* pkg = Push(p);
    ASSERT_NE(pkg, nullptr);
    pkg->SetCurrentButton(pkg->ButtonMap.pList[0], false, true);
    EXPECT_EQ(Frame(FEPad_Accept), Heard{0xB0});
    // The order matters: the old button is released, then loses its highlight, and only then does
    // the new one gain it.
    EXPECT_EQ(Frame(FEPad_Accept | FEPad_Right), (Heard{0xB1, 0xC1, 0xC2}));
    EXPECT_EQ(pkg->pCurrentButton, pkg->ButtonMap.pList[1]);
    // The new button never had accept pressed on it: the release goes to the package alone.
    EXPECT_EQ(Frame(0), Heard{0xA2});
}

TEST_F(InputFixture, AMessageThatDisablesInputStopsTheRestOfTheFrame)
{
    fng::Package p;
    // Responses run in sequence, so the game still hears 0xA0 before input is switched off; back
    // and right, handled after accept in the same frame, are then dropped.
    p.responses = {{PAD_ACCEPT, {{FERC_SendGameMessage, 0xA0, 0, ""}, {FERC_SetInputEnabled, 0, 0, ""}}},
                   Tell(PAD_BACK, 0xA5), Tell(PAD_RIGHT, 0xA7)};
    FEPackage* pkg = Push(p);
    ASSERT_NE(pkg, nullptr);
    EXPECT_EQ(Frame(FEPad_Accept | FEPad_Back | FEPad_Right), Heard{0xA0});
    EXPECT_FALSE(pkg->bInputEnabled);
    // Without the accept both would have been heard.
    pkg->bInputEnabled = true;
    // An empty frame lets go of the buttons, since back and right were down already and would not
    // count as new presses.
    Frame(0);
    EXPECT_EQ(Frame(FEPad_Back | FEPad_Right), (Heard{0xA5, 0xA7}));
}

struct PointerFixture : InputFixture {
    PointerFixture()
    {
        fng::Package p;
        fng::Object target = ObjectAt(1, FEVector3(0, 0, 1));
        target.flags = FF_MouseObject;
        // Shares the target's place but lacks the pointer flag when the package loads, so it stays
        // silent until a test sets the flag and rebuilds the list.
        fng::Object late = ObjectAt(2, FEVector3(0, 0, 1));
        for (fng::Object* o : {&target, &late})
            for (unsigned long msg : {FEMsg::MOUSE_ENTER, FEMsg::MOUSE_EXIT, FEMsg::MOUSE_LEFT_PRESSED,
                                      FEMsg::MOUSE_LEFT_HELD, FEMsg::MOUSE_LEFT_RELEASED, FEMsg::MOUSE_WHEEL_UP})
                o->responses.push_back(Tell(msg, msg + o->guid));
        // Adding the GUID tells the two senders apart: the target's messages arrive as msg + 1,
        // the late object's as msg + 2.
        p.objects = {target, late};
        pkg = Push(p);
        engine.Mouse[0].bIsEnabled = true;
        engine.Mouse[0].bHasInteraction = true;
        game.pointer.IsConnected = game.pointer.IsPosValid = true;
    }
    // The pointer at screen x (the object's centre is at 320) with its buttons.
    Heard Point(long x, unsigned short buttons, long wheel = 0)
    {
        // With the centre at 320, x = 400 lies 80 to the right and touches, while x = 100 lies 220
        // to the left and does not.
        game.pointer.XPos = x;
        game.pointer.YPos = 240;
        game.pointer.ButtonMask = buttons;
        game.pointer.WheelDelta = wheel;
        return Frame(0);
    }
    FEPackage* pkg = nullptr;
};

TEST_F(PointerFixture, PressingOutsideAndDraggingOnGivesEnterAndHeldButNoPress)
{
    ASSERT_NE(pkg, nullptr);
    const unsigned long T = 1;  // the target's GUID, added to each message it tells
    EXPECT_EQ(Point(100, 0x1), Heard{});
    EXPECT_EQ(Point(400, 0x1), (Heard{FEMsg::MOUSE_ENTER + T, FEMsg::MOUSE_LEFT_HELD + T}));
    EXPECT_EQ(Point(400, 0x0, 1), (Heard{FEMsg::MOUSE_LEFT_RELEASED + T, FEMsg::MOUSE_WHEEL_UP + T}));
    EXPECT_EQ(Point(400, 0x1), Heard{FEMsg::MOUSE_LEFT_PRESSED + T});
    // In the frame the pointer leaves, the object is still told that the button is held, after its
    // exit.
    EXPECT_EQ(Point(100, 0x1), (Heard{FEMsg::MOUSE_EXIT + T, FEMsg::MOUSE_LEFT_HELD + T}));
    // Released outside: nothing.
    EXPECT_EQ(Point(100, 0x0), Heard{});
}

TEST_F(PointerFixture, AnObjectBecomingAPointerTargetIsFollowedOnlyAfterTheListIsRebuilt)
{
    ASSERT_NE(pkg, nullptr);
    FEObject* late = pkg->FindObjectByGUID(2);
    late->Flags |= FF_MouseObject;
    EXPECT_EQ(Point(400, 0x0), Heard{FEMsg::MOUSE_ENTER + 1});
    pkg->BuildMouseObjectStateList();
    // The target was entered before the rebuild yet sends no exit here: rebuilding starts the
    // touch states afresh, which is why both objects report an enter next.
    EXPECT_EQ(Point(100, 0x0), Heard{});
    EXPECT_EQ(Point(400, 0x0), (Heard{FEMsg::MOUSE_ENTER + 1, FEMsg::MOUSE_ENTER + 2}));
}

// The target answers both enter and press, so silence at x = 400 with the button down shows that
// the pointer was skipped altogether.
TEST_F(PointerFixture, APointerThatIsNotEnabledOrHasNoValidPositionIsIgnored)
{
    ASSERT_NE(pkg, nullptr);
    engine.Mouse[0].bIsEnabled = false;
    EXPECT_EQ(Point(400, 0x1), Heard{});
    engine.Mouse[0].bIsEnabled = true;
    game.pointer.IsPosValid = false;
    EXPECT_EQ(Point(400, 0x1), Heard{});
}

TEST(FEJoyPadTest, HeldCountsAndTheirDecrement)
{
    FEJoyPad pad;
    pad.Update(0x3, 20);
    EXPECT_TRUE(pad.WasPressed(0x3));
    EXPECT_EQ(pad.HeldFor(0x3), 0u);
    pad.Update(0x3, 20);
    pad.Update(0x1, 30);
    EXPECT_TRUE(pad.WasHeld(0x1));
    // Only the second button was let go, so one released button in the mask is enough.
    EXPECT_TRUE(pad.WasReleased(0x3));
    EXPECT_EQ(pad.HeldFor(0x1), 50u);
    EXPECT_EQ(pad.HeldFor(0x3), 20u);  // the shorter of the two; a released count stays
    // The shortest hold over no buttons at all comes out as the largest unsigned value.
    EXPECT_EQ(pad.HeldFor(0), 0xFFFFFFFFu);
    pad.DecrementHold(0x3, 30);
    EXPECT_EQ(pad.HeldCount[0], 20u);
    // 50 - 30 leaves 20 for the first button; the second has 20, less than the 30 taken off, and
    // stops at zero instead of wrapping round.
    EXPECT_EQ(pad.HeldCount[1], 0u);
}

}  // namespace
