// The flow base: routing of reports to the deepest active flow, screen
// transitions (exit, switch, child hand-over), deferred deletion of a
// finished child, the option history and the pad-button tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "devlink/MoskInterface.h"
#include "events/EventSys.h"
#include "frontend/FEPackageManager.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEInput.h"
#include "frontend/feng/FEPackage.h"
#include "frontend/flows/FEStateManager.h"
#include "menus/MenuScreen.h"
#include "menus/movie/FEAnyMovieScreen.h"
#include "support/EventQueues.h"
#include "support/ScopedFEng.h"
#include "support/ThrowingAsserts.h"

namespace {

// Counts the runs of ~Flow, since a deleted flow can no longer be asked anything. Each fixture's
// root raises it too, so a test that reads it sets it to zero first.
int sDeletedFlows = 0;

// A flow that records what reached it and lets the test drive its moves.
struct Flow : FEStateManager {
    // The default mode of -1 matches none of the modes the tests ask about, so a flow built
    // without a mode, such as root, answers 0 to them.
    explicit Flow(FEStateManager* parent, int gameMode = -1) : FEStateManager(parent), mGameMode(gameMode) {}
    ~Flow() override { ++sDeletedFlows; }
    void Start() override { ++starts; }
    // Keeps the exit points in order, so a test can tell when the report came and also that it
    // came just once.
    void HandleChildFlowDone(int exitPoint) override { done.push_back(exitPoint); }
    void HandlePadAccept() override { ++accepts; }
    void HandlePadButton3() override { pressed.push_back(3); }
    void HandleRTrigger() override { pressed.push_back(11); }
    void HandleLTriggerRelease() override { released.push_back(10); }
    void HandlePadButton9Release() override { released.push_back(9); }
    // Answers for this flow alone. Passing the question down to an active child is the work of
    // IsGameMode in the base.
    int HandleIsGameMode(int mode) override { return mode == mGameMode ? 1 : 0; }
    using FEStateManager::ChangeState;
    using FEStateManager::Exit;
    using FEStateManager::LeaveCurrentScreen;
    using FEStateManager::Pop;
    using FEStateManager::Push;
    using FEStateManager::PushMovie;
    using FEStateManager::PushChildManager;
    using FEStateManager::Switch;
    using FEStateManager::SwitchBack;
    using FEStateManager::SwitchChildManager;

    int mGameMode;
    int starts = 0;
    int accepts = 0;
    std::vector<int> done;
    std::vector<int> pressed;
    std::vector<int> released;
};

struct FlowFixture : ::testing::Test {
    FlowFixture()
    {
        // The queues have to exist before they can be flushed. The flush empties them of events
        // from earlier tests, because one test checks the exact number of events a later Flush
        // handles.
        EnsureEventQueues();
        EventSys::Flush(0);
        package.OldControllers = 0;  // a package that took control from none
    }
    // This body runs before the members are destroyed, so the queues are cleared while root and
    // feng still exist.
    ~FlowFixture() override { EventSys::ClearQueues(-1); }

    // A screen the flows pushed is built: the engine pushes it and the screen reports.
    void Built()
    {
        // The frame comes first because a push is only queued until the engine updates. The one
        // screen object stands for whichever package was pushed.
        feng.Frame();
        root.OnScreenConstructed(&screen);
    }
    // The screen in control finished its exit: popped, destroyed, reported.
    void Gone()
    {
        // The order matters: the finished exit leads to a pop, the frame carries that pop out, and
        // then the two destruction reports let the flow take its next step.
        root.OnExitComplete();
        feng.Frame();
        root.OnScreenDestructing(&screen);
        root.OnScreenDestructed();
    }
    // How many times a screen was asked to leave going back.
    long LeavesBack()
    {
        // The list holds what the engine has already handed to the game, so a leave message still
        // waiting in the engine's queue is not counted until a frame has run.
        const std::vector<unsigned long>& heard = feng.mInterface.notified;
        return std::count(heard.begin(), heard.end(), static_cast<unsigned long>(LEAVE_BACK));
    }

    // Declared before root and screen, so the engine is there when they are built and is destroyed
    // after them.
    ScopedFEng feng{"A.fng", "B.fng", "C.fng", "D.fng", "P.fng"};
    Flow root{nullptr};
    // The screen of a package that took control from another, so the flows count it.
    struct Screen : MenuScreen {
        explicit Screen(ScreenConstructorData data) : MenuScreen(&data) {}
        // Stores the hash in place of moving a highlight. A value of 0 means that the flow asked
        // for no option.
        void SetInitialOptionUsingDescHash(int hash) override { mInitialOption = hash; }
        int mInitialOption = 0;
    };
    // Must stay ahead of screen, whose initializer takes its address. Tests set OldControllers to
    // 1 when the flows should count the screen.
    FEPackage package;
    Screen screen{{"A.fng", &package, 0}};
};

TEST_F(FlowFixture, AnExitLeavesTheScreensForTheParentOrPopsThemOneByOneFirst)
{
    // Both values go through the same two pushes, so the difference seen below comes from the
    // second argument of Exit alone.
    for (bool keepScreens : {false, true}) {
        SCOPED_TRACE(keepScreens);
        package.OldControllers = 1;
        Flow* child = new Flow(&root);
        root.PushChildManager(child, 2);
        child->Push("A.fng", 1);
        Built();
        child->Push("B.fng", 2);
        Built();
        ASSERT_EQ(feng.Count(), 2);
        EXPECT_EQ(root.mNumScreensPushed, 2) << "the root counts its descendants' screens";

        child->Exit(7, keepScreens);
        // With false the child reports 7 from inside Exit and asks no screen to leave. With true
        // it sends the leave message, waits for each screen to go, and reports 7 after the last.
        if (!keepScreens) {
            EXPECT_EQ(root.done, std::vector<int>{7}) << "told at once";
            feng.Frame();
            EXPECT_EQ(feng.Count(), 2) << "both screens are left for the parent";
            EXPECT_EQ(LeavesBack(), 0);
        } else {
            EXPECT_TRUE(root.done.empty());
            feng.Frame();
            EXPECT_EQ(LeavesBack(), 1);
            // The count goes from 2 to 1 here, so the child is not done yet. The second call
            // brings it to 0 and lets the exit point through.
            Gone();
            EXPECT_TRUE(root.done.empty()) << "one screen is still up";
            Gone();
            EXPECT_EQ(root.done, std::vector<int>{7});
            EXPECT_EQ(feng.Count(), 0);
        }
        EXPECT_EQ(child->mSubState, FEStateManager::kSubStateFinished);
        EXPECT_EQ(root.mChildManager, nullptr);
        // The child is finished and unlinked by now but still allocated, since its deletion waits
        // as an event. Without this flush it would stay pending into the next pass.
        EventSys::Flush(0);  // the deferred deletion
        // From here on the state is put back for the second pass, whose count of 2 and single exit
        // code hold only if it starts with no packages and an empty list.
        feng->QueuePackagePop(0);
        feng.Frame();
        // The pop above went straight to the package manager and not through a flow, so the flow's
        // own count is set by hand.
        root.mNumScreensPushed = 0;
        root.done.clear();
        feng.mInterface.notified.clear();
    }
}

TEST_F(FlowFixture, ASwitchPopsItsScreensThenPushesAndChangesState)
{
    package.OldControllers = 1;
    for (const char* name : {"A.fng", "B.fng", "C.fng"}) {
        root.Push(name, 1);
        Built();
    }
    // The 9 becomes mCurState and the 3 is the number of screens that must go before P.fng is
    // pushed.
    root.Switch("P.fng", LEAVE_BACK, 9, 3);
    for (int popped = 1; popped <= 3; ++popped) {
        SCOPED_TRACE(popped);
        // Checked at the top of each pass, so with 0, 1 and 2 screens gone. A push that came
        // before the third would show here.
        EXPECT_FALSE(feng->IsPackagePushed("P.fng"));
        Gone();
        EXPECT_EQ(root.mCurState, 9) << "the state changes at the first screen gone";
    }
    // Gone runs its frame before the destruction reports, so a push made in answer to the last
    // report needs one more frame.
    feng.Frame();
    EXPECT_TRUE(feng->IsPackageInControl("P.fng"));
    EXPECT_EQ(feng.Count(), 1) << "three popped, one pushed";
    EXPECT_STREQ(root.mLastScreenPushed, "P.fng");
    // The pending name is cleared once it has been used, so it is not left over for the next
    // screen that goes away.
    EXPECT_EQ(root.mNextScreen, nullptr);
}

TEST_F(FlowFixture, ASwitchedChildStartsOnceTheCurrentScreenIsDestroyed)
{
    root.Push("A.fng", 1);
    Built();
    Flow* child = new Flow(&root);
    // The state changes at once, but the child is neither linked nor started while A.fng is up.
    // Until then mChildManager is null and reports stop at root.
    root.SwitchChildManager(child, 4, 0);
    EXPECT_EQ(root.mCurState, 4);
    EXPECT_EQ(child->starts, 0);
    EXPECT_EQ(root.mChildManager, nullptr);
    Gone();
    EXPECT_EQ(root.mChildManager, child);
    EXPECT_EQ(child->starts, 1);
}

TEST_F(FlowFixture, ReportsReachTheDeepestActiveFlowAndAFinishedChildIsDeletedByTheEventQueue)
{
    Flow* child = new Flow(&root);
    root.PushChildManager(child, 3);
    // No screen is up, and a pushed child starts inside the call itself, unlike a switched one,
    // which waits for the current screen to be destroyed.
    EXPECT_EQ(child->starts, 1);
    root.OnPadAccept();
    root.OnPadButton(BUTTON_3);
    root.OnPadButton(PAD_RTRIGGER);
    root.OnPadButtonRelease(PAD_LTRIGGER);
    root.OnPadButtonRelease(BUTTON_9);
    EXPECT_EQ(child->accepts, 1);
    // 3 and 11 are the marks that Flow's own handlers store, in the order of the two presses.
    // Releases go to a separate list, so a mix-up of the two tables would show.
    EXPECT_EQ(child->pressed, (std::vector<int>{3, 11}));
    EXPECT_EQ(child->released, (std::vector<int>{10, 9}));
    EXPECT_EQ(root.accepts, 0);

    // Finished but not yet deleted: the parent takes the reports.
    child->mSubState = FEStateManager::kSubStateFinished;
    root.OnPadAccept();
    EXPECT_EQ(root.accepts, 1);
    EXPECT_EQ(child->accepts, 1);

    // Flows of earlier tests have raised the counter, so it starts again from zero here.
    sDeletedFlows = 0;
    // Unlinks the child at once and leaves its deletion to an event, because a child normally
    // reports from its own code and must outlive that call.
    root.OnChildFlowDone(0);
    EXPECT_EQ(root.mChildManager, nullptr);
    EXPECT_EQ(sDeletedFlows, 0) << "not while its own code may run";
    EXPECT_EQ(EventSys::Flush(0), 1) << "one EDeleteChildManager in queue 0";
    EXPECT_EQ(sDeletedFlows, 1);

    // Accept has its own entry point, OnPadAccept. Sent through OnPadButton it matches no table
    // row and hits the assert, whose text FailureOf returns.
    EXPECT_NE(FailureOf([this] { root.OnPadButton(PAD_ACCEPT); }).find("doesn't know how to process this pad button"),
              std::string::npos);
}

TEST_F(FlowFixture, ReturningToAMenuHighlightsItsLastChoiceAndForgetsTheChoicesFurtherIn)
{
    // State 1 remembers 0xA and state 2 remembers 0xB. Back in state 1, the constructed screen is
    // given 0xA, and the entry of state 2 is dropped along with that of state 1.
    root.ChangeState(1);
    root.OnOptionSelected(0xA, PAD_ACCEPT);
    root.ChangeState(2);
    root.OnOptionSelected(0xB, PAD_ACCEPT);
    root.ChangeState(1);
    root.OnScreenConstructed(&screen);
    EXPECT_EQ(screen.mInitialOption, 0xA);
    EXPECT_EQ(root.mStateOptions, nullptr) << "both entries are gone";

    // Cleared by hand so that a second highlight, of whatever option, would be seen.
    screen.mInitialOption = 0;
    root.OnScreenConstructed(&screen);
    EXPECT_EQ(screen.mInitialOption, 0) << "nothing remembered for state 1 any more";
}

TEST_F(FlowFixture, LeavingWithoutAControllingScreenPopsOnePackageAtOnce)
{
    // Pushed without control, the package is up but FindPackageWithControl finds none, so there is
    // no screen that could play an exit and report its end.
    feng->PushNoControlPackage("A.fng", 0);
    ASSERT_EQ(feng.Count(), 1);
    ASSERT_EQ(feng->FindPackageWithControl(), nullptr);
    root.LeaveCurrentScreen(LEAVE_BACK);
    // Read before any frame runs, because a frame would carry out the queued pop and empty the
    // list.
    EXPECT_EQ(feng->mFEng->PackageCommands.GetNumElements(), 1u) << "one pop queued at once";
    EXPECT_EQ(LeavesBack(), 0) << "no screen to ask";
}

TEST_F(FlowFixture, OnlyAFlowInTheActiveChainAnswersAGameMode)
{
    Flow* boot = new Flow(&root, 11);
    root.PushChildManager(boot, 1);
    EXPECT_TRUE(root.IsGameMode(11));
    for (int mode : {0, 2, 3, 7, 9}) EXPECT_FALSE(root.IsGameMode(mode)) << mode;
    // The child is still linked at this point. Its sub-state alone takes it out of the chain, and
    // root, with mode -1, does not match 11 either.
    boot->mSubState = FEStateManager::kSubStateFinished;
    EXPECT_FALSE(root.IsGameMode(11)) << "a finished flow no longer answers";
}

TEST_F(FlowFixture, TheDeveloperLinkHearsWhichScreenAFlowShowsAndWhichOptionIsHighlighted)
{
    Mosk::TelemetryPlugin link;
    link.mEnabled = true;
    // Points at a local object, so it has to be null again before the test returns. The last part
    // of the test does that and also uses it to check the case with no link.
    Mosk::MoskInterface::mHostTelemetry = &link;
    package.OldControllers = 1;
    root.Push("A.fng", 1);
    Built();
    EXPECT_STREQ(Mosk::ZYLExtension::Instance().mScreenName, "A.fng");
    root.Push("B.fng", 2);
    Built();
    // Checked before B.fng has gone: the name changes when the pop is asked for, not when it is
    // complete.
    root.Pop(LEAVE_BACK, 1);
    EXPECT_STREQ(Mosk::ZYLExtension::Instance().mScreenName, "A.fng") << "a pop names the screen at the base";
    Gone();
    root.SwitchBack("C.fng", 3, 1);
    EXPECT_STREQ(Mosk::ZYLExtension::Instance().mScreenName, "C.fng");
    Gone();
    feng.Frame();

    root.OnOptionHighlighted(0xF0000001u);
    // 0xF0000001 is 15 * 16^7 + 1 = 4026531841. Printed as a signed number it would come out
    // negative, so this also fixes the format as unsigned.
    EXPECT_STREQ(link.GetState("CursorHash"), "4026531841") << "the option in decimal";
    EXPECT_EQ(Mosk::MoskInterface::mFEOption, static_cast<int>(0xF0000001u));

    root.PushMovie("Intro", 4, true);
    EXPECT_STREQ(link.mLastAssetCategory, "FMV StateManager");
    EXPECT_STREQ(link.mLastAssetName, "Intro");
    EXPECT_STREQ(Mosk::ZYLExtension::Instance().mScreenName, "FEAnyMovie.fng") << "the movie's screen is pushed";
    // PushMovie leaves its name and playing flag in statics that outlive the fixture, so they are
    // reset for later tests.
    FEAnyMovieScreen::MovieFilename[0] = '\0';
    FEAnyMovieScreen::sIsMoviePlaying = false;

    Mosk::MoskInterface::mHostTelemetry = nullptr;
    root.Push("D.fng", 5);
    EXPECT_STREQ(Mosk::ZYLExtension::Instance().mScreenName, "FEAnyMovie.fng") << "no link, no report";
    root.OnOptionHighlighted(7);
    EXPECT_EQ(Mosk::MoskInterface::mFEOption, static_cast<int>(0xF0000001u));
    Mosk::MoskInterface::mFEOption = 0;
}

TEST(FEStateManagerButtons, TheScreensPadMessagesTranslateToPadButtons)
{
    // A message and its _RELEASED form give the same button, so the caller must tell a press from
    // a release itself. Names without a row, such as PAD_BUTTON10 (the digits end at 9), give
    // PAD_BUTTON_UNDEFINED.
    const struct {
        const char* message;
        ePadButton button;
    } cases[] = {
        {"PAD_BUTTON0", BUTTON_0},        {"PAD_BUTTON9_RELEASED", BUTTON_9},   {"PAD_BUTTON4", BUTTON_4},
        {"PAD_LTRIGGER", PAD_LTRIGGER},   {"PAD_RTRIGGER_RELEASED", PAD_RTRIGGER}, {"PAD_ACCEPT", PAD_ACCEPT},
        {"PAD_START_RELEASED", PAD_START}, {"BUTTON_PRESSED", PAD_BUTTON_PRESSED}, {"BUTTON_RELEASED", PAD_BUTTON_PRESSED},
        {"PAD_BACK", PAD_BUTTON_UNDEFINED}, {"PAD_BUTTON10", PAD_BUTTON_UNDEFINED},
    };
    for (const auto& c : cases) EXPECT_EQ(FEStateManager::TranslateFEButtonHash(FEHash(c.message)), c.button) << c.message;
    // These constants are written out as numbers in the code and must equal the hashes of the
    // names that screens send.
    EXPECT_EQ(FEHash("BUTTON_PRESSED"), FEMsg::BUTTON_PRESSED);
    EXPECT_EQ(FEHash("LEAVE_BACK"), LEAVE_BACK);
    EXPECT_EQ(FEHash("LEAVE_ACCEPT"), LEAVE_ACCEPT);
}

}  // namespace
