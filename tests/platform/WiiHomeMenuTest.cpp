// Tests of the home-button menu's modal loop: the player's choice, the queues flushed on closing, movies, and missing data.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include "support/ScopedFEng.h"
#include <algorithm>
#include <vector>
#include "core/Korb.hpp"
#include "frontend/FrontendServices.h"
#include "host/input/WPAD.h"
#include "host/os/OS.h"
#include "platform/PlenkSyncTask.h"
#include "platform/PlenkThread.h"
#include "platform/input/ActionQueue.h"
#include "platform/startup/ConsoleShell.h"
#include "platform/startup/WiiHomeMenu.h"
#include "sound/SoundPause.h"

namespace {

// Drives the home-button menu's modal loop with a single made-up press and looks at what closing
// the menu leaves behind. The fixture builds a menu whose data is missing, and a helper marks it
// available by hand and runs the loop to its end. The loop only records a request to reset or to
// go to the system menu; DVDErrorTask acts on it later, finding the menu through
// WiiHomeMenu::mObj. An exit hook turns that exit into an ExitTaken exception, so the test goes on
// and can read which exit was taken.
struct ExitTaken {
    OSHostExit kind;
};
// Throwing keeps control from coming back to the code that asked for the exit, and unwinds to the
// test's catch.
void ThrowingExit(OSHostExit kind, u32) { throw ExitTaken{kind}; }

// A disc error seen by the disc-error task while the menu is open.
void DiscErrorDuringMenu(void*, int) { ++g_discErrorFrames; }

class WiiHomeMenuModal : public ::testing::Test {
protected:
    void SetUp() override {
        OSInit();
        THREAD_init();
        ConsoleShellHostReset();
        // The switch is global, so its old value is put back once the constructor has printed into
        // the capture.
        const int releasePrints = EnableReleasePrintf;
        EnableReleasePrintf = 1;
        testing::internal::CaptureStdout();
        mMenu = new WiiHomeMenu;  // the test disc has no home-menu data
        std::fflush(stdout);
        mPrinted = testing::internal::GetCapturedStdout();
        EnableReleasePrintf = releasePrints;
        mMovie.fStatus = MoviePlayer::kStatusPlaying;
        gMoviePlayer = &mMovie;
        mFrontEnd->PushNoControlPackage("Movie.fng", 0);
    }
    void TearDown() override {
        SYNCTASK_del(DiscErrorDuringMenu);
        // Only OpenWithAPressAt makes the menu available in these tests, so this HBMDelete pairs
        // with its HBMCreate.
        if (mMenu->mAvailable) HBMDelete();
        mMenu->mAvailable = false;
        delete mMenu;
        gMoviePlayer = nullptr;
        // Two tests point mObj at the menu deleted above, so it is cleared before anything can
        // follow it.
        WiiHomeMenu::mObj = nullptr;
        OSHostSetExitHook(nullptr);
        ConsoleShellHostReset();
    }
    // As though the data had loaded; remote 0 presses A with its pointer at (x, 0).
    void OpenWithAPressAt(float x) {
        mMenu->mAvailable = true;
        HBMCreate(&mMenu->mInfo);
        KPADStatus s = {};
        s.hold = s.trig = WPAD_BUTTON_A;
        // Differs from the zeroed default, so a device type that was kept can be told from one
        // that was cleared.
        s.dev_type = WPAD_DEV_CLASSIC;
        mMenu->mPadStatus[0] = s;
        // The loop reads the press through the menu's own pad copy, the same record that is
        // checked for being cleared afterwards.
        mMenu->mConData.wiiCon[0].kpad = &mMenu->mPadStatus[0];
        mMenu->mConData.wiiCon[0].posX = x;
        mMenu->mConData.wiiCon[0].posY = 0;
        mMenu->mActive = true;
        // Returns only when the menu has closed, so callers can check the results at once.
        mMenu->MaybeEnterModalLoop();
    }

    WiiHomeMenu* mMenu = nullptr;
    std::string mPrinted;
    MoviePlayer mMovie;
    ScopedFEng mFrontEnd{"Movie.fng"};
};

}  // namespace

TEST_F(WiiHomeMenuModal, MissingDataLeavesTheMenuUnavailableAndHomeDoesNothing) {
    EXPECT_FALSE(mMenu->mAvailable);
    EXPECT_NE(mPrinted.find("ERROR: Wii home menu failed to initialize\n"), std::string::npos) << mPrinted;
    KPADStatus home = {};
    home.hold = WPAD_BUTTON_HOME;
    mMenu->mConData.wiiCon[0].kpad = &home;
    mMenu->Update(false);
    EXPECT_FALSE(mMenu->mActive);
    // Forces the active flag that Update refused to set, to show that the loop checks availability
    // for itself.
    mMenu->mActive = true;
    mMenu->MaybeEnterModalLoop();  // does nothing while unavailable
    EXPECT_EQ(mMenu->mLastExitButton, HBM_SELECT_NULL);
    // The lockout flags still work.
    mMenu->Lockout(2);
    EXPECT_TRUE(mMenu->IsLockedOut());
    mMenu->CancelLockout(2);
    EXPECT_FALSE(mMenu->IsLockedOut());
}

TEST_F(WiiHomeMenuModal, SystemMenuButtonFlushesEnabledQueuesAndLeadsToTheSystemMenu) {
    ActionQueue enabled(false), disabled(false);
    disabled.Enable(false);
    enabled.mPort = disabled.mPort = 0;
    ActionData a(FRONTENDACTION_ACCEPT, 1.0f, 0), b(FRONTENDACTION_ACCEPT, 1.0f, 0);
    enabled.ReceiveAction(a, false);
    disabled.ReceiveAction(b, false);
    // If nothing had been queued, the emptiness check after closing would pass without any flush.
    ASSERT_FALSE(enabled.IsEmpty());

    OpenWithAPressAt(-0.5f);  // the system-menu button
    EXPECT_EQ(mMenu->mLastExitButton, HBM_SELECT_BTN1);
    EXPECT_TRUE(mMenu->mRequestSysMenu);
    EXPECT_FALSE(mMenu->mRequestReset);
    EXPECT_FALSE(mMenu->mActive);
    EXPECT_TRUE(enabled.IsEmpty());
    EXPECT_FALSE(disabled.IsEmpty());
    // Opening the menu must leave no pause behind: neither the sound's error pause nor the
    // movie's.
    EXPECT_FALSE(zyl::Audio::SoundPause::Instance().IsPaused(ePAUSE_ERROR));
    EXPECT_TRUE(mMovie.IsMoviePlaying());
    EXPECT_FALSE(mMovie.mMoviePaused);
    // The pad copy is cleared but for its device type.
    EXPECT_EQ(mMenu->mPadStatus[0].trig, 0u);
    EXPECT_EQ(mMenu->mPadStatus[0].dev_type, WPAD_DEV_CLASSIC);

    // The next disc-error iteration returns to the system menu.
    WiiHomeMenu::mObj = mMenu;
    OSHostSetExitHook(ThrowingExit);
    try {
        DVDErrorTask(nullptr, 0);
        ADD_FAILURE() << "no exit";
    } catch (const ExitTaken& e) {
        EXPECT_EQ(e.kind, OS_HOST_EXIT_RETURN_TO_MENU);
    }
}

TEST_F(WiiHomeMenuModal, ResetAfterADiscErrorInTheMenuStopsTheMovie) {
    // TearDown removes this task, so it is taken off even when the test ends early.
    SYNCTASK_add(DiscErrorDuringMenu, -1, 0, nullptr);
    OpenWithAPressAt(0.5f);  // the reset button
    EXPECT_TRUE(mMenu->mRequestReset);
    EXPECT_FALSE(mMenu->mRequestSysMenu);
    EXPECT_FALSE(mMovie.IsMoviePlaying());
    mFrontEnd.Frame();
    const std::vector<unsigned long>& heard = mFrontEnd.mInterface.notified;
    // Only the message's presence is checked, since other messages may be heard in the same frame.
    EXPECT_NE(std::find(heard.begin(), heard.end(), 0xC3960EB9u), heard.end()) << "the screens hear the movie stop";

    WiiHomeMenu::mObj = mMenu;
    OSHostSetExitHook(ThrowingExit);
    try {
        DVDErrorTask(nullptr, 0);
        ADD_FAILURE() << "no exit";
    } catch (const ExitTaken& e) {
        EXPECT_EQ(e.kind, OS_HOST_EXIT_RESTART);
    }
}
