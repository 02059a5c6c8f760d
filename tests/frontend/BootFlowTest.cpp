// The boot flow under a recording parent, without screens: a screen change
// completes when the test reports the screen gone, movies report their start
// and end as the movie screen does, and the clock is the front end's real
// time, moved by the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/flows/FEBootFlowStateManager.h"
#include "host/os/OSTime.h"
#include "main/TimeManager.h"
#include "menus/movie/FEAnyMovieScreen.h"
#include "platform/input/ActionQueue.h"
#include "platform/startup/WiiHomeMenu.h"
#include "support/ThrowingAsserts.h"
#include "frontend/FlowTestSupport.h"

namespace {

using Boot = FEBootFlowStateManager;

// Runs the boot flow by calling the root manager's callbacks where screens, movies and the pad
// would. A test pushes a flow with StartBoot and then reports events to it: Movie and MovieEnds
// for a movie, Accept for the pad, and Gone when a screen has left, which completes a requested
// change of state. The flow also depends on globals such as SkipMovies, the real timer and the
// pending home menu lockout, so the constructor sets these afresh for each test. Time passes only
// when a test calls Seconds.
struct BootFlowFixture : FlowTestBase {
    BootFlowFixture()
    {
        SkipMovies = 0;
        // Starting at 100 s puts an action time of 0 far enough back to count as long past.
        TimeManager::RealTimer.mOSTime = OSSecondsToTicks(100);
        // The flow clears this after its first lockout, so it is set again to make each test look
        // like a fresh run.
        Boot::sHomeMenuLockoutPending = true;
    }
    // A test may have pointed mObj at a menu on its own stack, so the earlier pointer goes back
    // before anything can follow the dead one.
    ~BootFlowFixture() override { WiiHomeMenu::mObj = savedHome; }

    Boot* StartBoot(int entryPoint)
    {
        Boot* boot = Boot::CreateInstance(&root, entryPoint);
        // Pushing starts the flow, so its first state is already entered when StartBoot returns.
        root.PushChildManager(boot, 1);
        return boot;
    }
    void Movie() { root.OnMovieStarted(); }
    void MovieEnds()
    {
        // The end of a movie only requests the change; the Gone that follows completes it.
        root.OnMovieComplete();
        Gone();
    }
    void Accept() { root.OnPadAccept(); }
    // Multiplied as a double and cast afterwards, so that parts of a second such as 0.1 are kept.
    void Seconds(double s) { TimeManager::RealTimer.mOSTime += static_cast<s64>(s * OS_TIMER_CLOCK); }
    // What the flow shows now: the movie it asked for, or its last screen.
    std::string Showing(const Boot* boot) const
    {
        switch (boot->mCurState) {
        case Boot::BOOT_STATE_LOGO_PLAYING:
        case Boot::BOOT_STATE_BUMPER_PLAYING:
        case Boot::BOOT_STATE_TUTORIAL_PLAYING: return FEAnyMovieScreen::MovieFilename;
        default: return boot->mLastScreenPushed;
        }
    }

    WiiHomeMenu* savedHome = WiiHomeMenu::mObj;
};

TEST_F(BootFlowFixture, FromPowerOnItRunsEveryScreenInOrderAndExitsWithZero)
{
    Boot* boot = StartBoot(Boot::kEntryFromPowerOn);
    EXPECT_TRUE(root.IsGameMode(11));
    EXPECT_FALSE(root.IsGameMode(12));
    enum Step { kNone, kAccept, kMovie, kMovieEnds, kGone };
    const struct {
        Step step;
        int state;
        const char* showing;
    } road[] = {
        // The start-up check without a memory card ended at once.
        {kNone, Boot::BOOT_STATE_LOGO_PLAYING, "Qx_Logo"},
        {kAccept, Boot::BOOT_STATE_LOGO_PLAYING, "Qx_Logo"},  // the logo cannot be skipped
        {kMovie, Boot::BOOT_STATE_LOGO_PLAYING, "Qx_Logo"},
        {kAccept, Boot::BOOT_STATE_LOGO_PLAYING, "Qx_Logo"},
        {kMovieEnds, Boot::BOOT_STATE_PSA_SHOWN, "FePSAScreen.fng"},
        {kAccept, Boot::BOOT_STATE_PSA_SHOWN, "FePSAScreen.fng"},
        {kGone, Boot::BOOT_STATE_BUMPER_PLAYING, "Qx_Bumper"},
        {kMovie, Boot::BOOT_STATE_BUMPER_PLAYING, "Qx_Bumper"},
        {kAccept, Boot::BOOT_STATE_BUMPER_PLAYING, "Qx_Bumper"},  // skipped: leaving
        {kGone, Boot::BOOT_STATE_TITLE_SHOWN, "Title_Screen.fng"},
        {kAccept, Boot::BOOT_STATE_TITLE_SHOWN, "Title_Screen.fng"},
        {kGone, Boot::BOOT_STATE_TUTORIAL_PLAYING, "ZYLTutorialMovie"},
        {kMovie, Boot::BOOT_STATE_TUTORIAL_PLAYING, "ZYLTutorialMovie"},
        {kAccept, Boot::BOOT_STATE_TUTORIAL_PLAYING, "ZYLTutorialMovie"},
    };
    // Each row makes one step and then states what must hold. An accept on a skippable screen
    // leaves the state as it is, and the next kGone moves it on. kMovieEnds includes its own Gone,
    // so that row changes state at once.
    for (const auto& r : road) {
        SCOPED_TRACE(r.showing);
        SCOPED_TRACE(r.step);
        switch (r.step) {
        case kNone: break;
        case kAccept: Accept(); break;
        case kMovie: Movie(); break;
        case kMovieEnds: MovieEnds(); break;
        case kGone: Gone(); break;
        }
        EXPECT_EQ(boot->mCurState, r.state);
        EXPECT_EQ(Showing(boot), r.showing);
        EXPECT_TRUE(root.done.empty());
    }
    // The last row accepted the tutorial, so this completes the final change. Only now may the
    // parent hear of an exit.
    Gone();
    EXPECT_EQ(root.done, std::vector<int>{0});
    EXPECT_EQ(boot->mSubState, FEStateManager::kSubStateFinished);
}

TEST_F(BootFlowFixture, AFailedStartUpCheckSkipsTheNoticeScreen)
{
    IsMemcardEnabled = 1;  // the check waits for its result
    const struct {
        int exitPoint;
        int afterLogo;
    } cases[] = {{1, Boot::BOOT_STATE_PSA_SHOWN}, {0, Boot::BOOT_STATE_PSA_SHOWN}, {2, Boot::BOOT_STATE_BUMPER_PLAYING}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exitPoint);
        Boot* boot = StartBoot(Boot::kEntryFromPowerOn);
        ASSERT_EQ(boot->mCurState, Boot::BOOT_STATE_BOOTUP_CHECK_RUNNING);
        ASSERT_NE(FEMemcardStateManager::sInstance, nullptr);
        EXPECT_EQ(FEMemcardStateManager::sInstance->mEntryPoint, 2) << "the start-up check";
        // Ends the card check by hand with the exit point of this case, which lets the boot flow
        // go on to the logo.
        FlowFinisher::Finish(FEMemcardStateManager::sInstance, c.exitPoint);
        EXPECT_EQ(boot->mCurState, Boot::BOOT_STATE_LOGO_PLAYING);
        EXPECT_EQ(boot->mBootCheckFailed, c.exitPoint == 2);
        Movie();
        MovieEnds();
        // The outcome is held in mBootCheckFailed while the logo plays and takes effect only here:
        // exit point 2 goes straight to the bumper, 0 and 1 show the notice.
        EXPECT_EQ(boot->mCurState, c.afterLogo);
        EndChild();
    }
}

TEST_F(BootFlowFixture, AMovieEndReportedBeforeItsStartIsIgnoredUnlessMoviesAreSkipped)
{
    for (int skip : {0, 1}) {
        SCOPED_TRACE(skip);
        SkipMovies = skip;
        Boot* boot = StartBoot(Boot::kEntryFromPowerOn);
        // No start was reported. With movies on, the flow must stay at the logo; with movies
        // skipped, the end alone has to carry it forward.
        MovieEnds();
        EXPECT_EQ(boot->mCurState, skip ? Boot::BOOT_STATE_PSA_SHOWN : Boot::BOOT_STATE_LOGO_PLAYING);
        if (!skip) {
            // Once the movie has ended, a late second end is not another skip.
            Movie();
            MovieEnds();
            MovieEnds();
            EXPECT_EQ(boot->mCurState, Boot::BOOT_STATE_PSA_SHOWN);
        }
        EndChild();
    }
    // A global that outlives this test; left at 1 it would make later flows skip their movies.
    SkipMovies = 0;
}

TEST_F(BootFlowFixture, TheTitleWaitsWhileInputComesThenFallsBackToTheBumper)
{
    // A front-end queue that the game's input feeds, and two it does not read.
    ActionQueue feng(0, cFEngJoyInput::kFEActionQueueKey, "fEnG", false), other(1, 0, "Other", false),
        unplugged(2, 0, "FEng", false);
    for (ActionQueue* q : {&feng, &other, &unplugged}) {
        // Each of the other two lacks something that feng has: one goes by a different name, the
        // other is not connected.
        q->mConnected = q != &unplugged;
        q->mState = ActionQueue::AQS_ENABLED;
        q->mActionTime.mOSTime = 0;
    }
    Boot* boot = StartBoot(Boot::kEntryAttract);
    ASSERT_EQ(boot->mCurState, Boot::BOOT_STATE_BUMPER_PLAYING);
    Movie();
    MovieEnds();
    ASSERT_EQ(boot->mCurState, Boot::BOOT_STATE_TITLE_SHOWN);
    // Each round lasts 32 s, yet its tick comes only 2 s after feng's input. Five rounds make 160
    // s on the title, which shows that the wait runs from the last input and not from the first
    // showing.
    for (int i = 0; i < 5; ++i) {
        Seconds(30.0f);
        feng.mActionTime = TimeManager::RealTimer;
        Seconds(2.0f);
        other.mActionTime = unplugged.mActionTime = TimeManager::RealTimer;  // never counted
        root.OnScreenTick();
        Gone();  // a transition asked for would take place here
        ASSERT_EQ(boot->mCurState, Boot::BOOT_STATE_TITLE_SHOWN) << "input " << i;
    }
    Seconds(30.0f);  // 32 s since the last input
    root.OnScreenTick();
    Gone();
    EXPECT_EQ(boot->mCurState, Boot::BOOT_STATE_TITLE_SHOWN) << "32 s is not yet more than 32 s";
    Seconds(0.1f);
    root.OnScreenTick();
    // The timer is cleared when the change is requested, before the screen has gone.
    EXPECT_FALSE(boot->mTimer.IsSet());
    Gone();
    EXPECT_EQ(boot->mCurState, Boot::BOOT_STATE_BUMPER_PLAYING) << "the attract loop";
    Movie();
    MovieEnds();
    EXPECT_EQ(boot->mCurState, Boot::BOOT_STATE_TITLE_SHOWN) << "and the title again";
    // The title's own start counts as input: shown just now, it waits.
    feng.mActionTime.mOSTime = 0;
    // By now feng's time of 0 is more than 300 s old, so only the title's own start, 31 s ago, can
    // keep it waiting.
    Seconds(31.0f);
    root.OnScreenTick();
    Gone();
    EXPECT_EQ(boot->mCurState, Boot::BOOT_STATE_TITLE_SHOWN);
}

TEST_F(BootFlowFixture, TheHomeMenuStaysShutForTheTitlesFirstSecondOnceARun)
{
    WiiHomeMenu home;
    WiiHomeMenu::mObj = &home;
    StartBoot(Boot::kEntryAttract);
    Movie();
    MovieEnds();
    // The waits add up: the ticks fall 0, 0.9 and 1.1 s after the title appears, and only the last
    // is past the first second.
    const struct {
        float after;
        bool locked;
    } ticks[] = {{0.0f, true}, {0.9f, true}, {0.2f, false}};
    for (const auto& t : ticks) {
        Seconds(t.after);
        root.OnScreenTick();
        EXPECT_EQ(home.mLockoutFlags & 1, t.locked ? 1 : 0) << t.after;
    }
    // Once used up, the lockout is not started again by a later title.
    EXPECT_FALSE(Boot::sHomeMenuLockoutPending);
    home.Lockout(1);  // locked by somebody else meanwhile: lifted from now on
    root.OnScreenTick();
    EXPECT_EQ(home.mLockoutFlags, 0);
}

TEST_F(BootFlowFixture, AcceptingTheTitleFromPowerOnGivesPlayerZeroTheLastPort)
{
    for (int entry : {Boot::kEntryFromPowerOn, Boot::kEntryAttract}) {
        SCOPED_TRACE(entry);
        // Port 4, player 2 and last port 6 all differ from one another, so a value that was copied
        // cannot be mistaken for one left alone.
        fe.mFE.SetPlayersJoystickPort(0, 4);
        fe.mFE.mCurrControllingPlayer = 2;
        fe.mFE.mLastInputPort = 6;
        joy.SetRequiredJoy(6, false);
        Boot* boot = StartBoot(entry);
        if (entry == Boot::kEntryFromPowerOn) {
            Movie(), MovieEnds();  // logo
            Accept(), Gone();      // notice
        }
        Movie(), MovieEnds();  // bumper
        ASSERT_EQ(boot->mCurState, Boot::BOOT_STATE_TITLE_SHOWN);
        Accept();
        const bool fromPowerOn = entry == Boot::kEntryFromPowerOn;
        // Checked before Gone, because the accept itself assigns the port, not the change of
        // screen. From the attract entry all three values must stay as they were set.
        EXPECT_EQ(fe.mFE.GetPlayersJoystickPort(0), fromPowerOn ? 6 : 4);
        EXPECT_EQ(joy.IsRequiredJoy(6), fromPowerOn);
        EXPECT_EQ(fe.mFE.mCurrControllingPlayer, fromPowerOn ? 0 : 2);
        Gone();
        EXPECT_EQ(boot->mCurState, Boot::BOOT_STATE_TUTORIAL_PLAYING);
        EndChild();
    }
}

TEST_F(BootFlowFixture, TheAttractEntryNeedsABumperState)
{
    // Replaces the state list with one that holds only the logo, so the attract entry has no
    // bumper to jump to.
    struct NoBumper : FEBootFlowStateManager {
        using FEBootFlowStateManager::FEBootFlowStateManager;
        void InitStateList() override { AddState(BOOT_STATE_LOGO); }
    };
    NoBumper* boot = new NoBumper(&root, Boot::kEntryAttract);
    // The failure comes from the push and not from the constructor, since the state list is needed
    // only once the flow starts. FailureOf returns the message, of which a part is matched.
    EXPECT_NE(FailureOf([&] { root.PushChildManager(boot, 1); }).find("ERROR: Trying to jump to attract state but it does not exist!"),
              std::string::npos);
}

}  // namespace
