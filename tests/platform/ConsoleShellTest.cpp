// Tests of the console shell: console language, disc-error task, exits, warning screen and home menu.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include "support/ScopedFEng.h"
#include "frontend/feng/FEObject.h"
#include "frontend/feng/FEPackage.h"
#include "database/memcard/WiiMemcardManager.h"
#include "frontend/FrontendServices.h"
#include "host/dvd/DVD.h"
#include "host/input/PAD.h"
#include "host/gx/GX.h"
#include "host/gx/GXHostLog.h"
#include "host/gx/GXRaster.h"
#include "host/os/OS.h"
#include "host/os/OSPower.h"
#include "host/sc/SC.h"
#include "host/vi/VI.h"
#include "platform/BuildFlags.h"
#include "platform/PlenkSyncTask.h"
#include "platform/PlenkThread.h"
#include "platform/startup/ConsoleShell.h"
#include "platform/startup/WiiHomeMenu.h"
#include "platform/startup/WiiStrapScreen.h"
#include "render/VtxAttrMan.h"
#include "support/RenderEngineScope.h"
#include "sound/SoundPause.h"

namespace {

// Copies zero-terminated 16-bit text into a string, so that comparisons look at the characters and
// not at the pointers. The pointer must not be null.
std::u16string Text(const unsigned short* t) {
    std::u16string s;
    while (*t) s += static_cast<char16_t>(*t++);
    return s;
}

// A memory-card manager whose busy state the test sets: a save in progress.
class BusyCard : public WiiMemcardManager {
public:
    bool IsCardBusy() override { return mBusy; }
    bool mBusy = false;
};

// Carries the kind of exit from the hook to the test's catch block.
struct ExitTaken {
    OSHostExit kind;
};
// Throwing unwinds DVDErrorTask at the point of the exit, so the test goes on and can check which
// exit was asked for.
void ThrowingExit(OSHostExit kind, u32) { throw ExitTaken{kind}; }

// A script run on every iteration of the disc-error task that follows one
// showing an error (a sync task run on every SYNCTASK_run the task makes).
int sIteration = 0;
// While this is null the iterations are not counted, so a script's first call gets 1 even if the
// task ran before.
void (*sScript)(int) = nullptr;
void ScriptTask(void*, int) {
    if (sScript) sScript(++sIteration);
}

// Puts the host's clean state in place before each test and undoes the globals afterwards. A test
// chooses a drive status and a script, then calls DVDErrorTask; the script must end the error or
// throw, since the task stays in its loop while the error lasts.
class ConsoleShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        OSInit();
        THREAD_init();
        ConsoleShellHostReset();
        VIHostReset();
        GXHostClearLog();
        DVDHostSetDriveStatus(DVD_STATE_END);
        OSHostSetExitHook(ThrowingExit);
        sIteration = 0;
        sScript = nullptr;
        SYNCTASK_add(ScriptTask, -1, 0, nullptr);
        // Shutting down first drops any layouts an earlier test left, so that init starts afresh.
        VtxAttrMan::shutdown();
        VtxAttrMan::init();  // the disc-error screen draws with the render start-up's vertex layouts
        mRenderEngine.emplace();  // and sets the front end's view
    }
    void TearDown() override {
        // The engine goes first, while the vertex layouts it was set up after still exist; they
        // are shut down at the end.
        mRenderEngine.reset();
        SYNCTASK_del(ScriptTask);
        OSHostSetExitHook(nullptr);
        DVDHostSetDriveStatus(DVD_STATE_END);
        OSHostSetResetButton(false);
        // A test may have installed a card that was local to its body and is gone by now, so the
        // pointer must not outlive it.
        MemcardManager::spInstance = nullptr;
        ZYL::isEUBuild = false;
        SCHostSetLanguage(SC_LANG_ENGLISH);
        // A script that throws leaves the task in the middle of an error with the sound still
        // paused, so the pause is lifted here until none is left.
        while (zyl::Audio::SoundPause::Instance().IsPaused(ePAUSE_ERROR))
            zyl::Audio::SoundPause::Instance().Resume(ePAUSE_ERROR, "GC Error");
        ConsoleShellHostReset();
        VtxAttrMan::shutdown();
    }
    std::optional<RenderEngineScope> mRenderEngine;
};

}  // namespace

TEST_F(ConsoleShellTest, LanguageTableWithTheEuropeanMend) {
    // One console language with the result expected outside the European build (other) and inside
    // it (europe). French, for example, gives English in the first and French in the second, while
    // Japanese falls back to European English only in the second.
    struct Case {
        u8 console;
        eLanguages other, europe;
    } cases[] = {
        {SC_LANG_JAPANESE, eLANGUAGE_JAPANESE, eLANGUAGE_ENGLISH_EUROPE},
        {SC_LANG_ENGLISH, eLANGUAGE_ENGLISH, eLANGUAGE_ENGLISH_EUROPE},
        {SC_LANG_FRENCH, eLANGUAGE_ENGLISH, eLANGUAGE_FRENCH},
        {SC_LANG_GERMAN, eLANGUAGE_ENGLISH, eLANGUAGE_GERMAN},
        {SC_LANG_SPANISH, eLANGUAGE_ENGLISH, eLANGUAGE_SPANISH},
        {SC_LANG_ITALIAN, eLANGUAGE_ENGLISH, eLANGUAGE_ITALIAN},
        {SC_LANG_DUTCH, eLANGUAGE_ENGLISH, eLANGUAGE_DUTCH},
        {SC_LANG_KOREAN, eLANGUAGE_ENGLISH, eLANGUAGE_ENGLISH_EUROPE},
    };
    for (const Case& c : cases) {
        SCHostSetLanguage(c.console);
        ZYL::isEUBuild = false;
        // The cast makes a failure print the language as a number and not as a character.
        EXPECT_EQ(GC_GetOSLanguage(), c.other) << int(c.console);
        ZYL::isEUBuild = true;
        EXPECT_EQ(GC_GetOSLanguage(), c.europe) << int(c.console);
    }
    // European English keeps its own fatal text.
    EXPECT_NE(Text(DVDErrorMessage(eLANGUAGE_ENGLISH_EUROPE, 4)), Text(DVDErrorMessage(eLANGUAGE_ENGLISH, 4)));
    EXPECT_EQ(Text(DVDErrorMessage(eLANGUAGE_FRENCH, 5)), u"Chargement...");
}

TEST_F(ConsoleShellTest, ValidErrorStates) {
    // These states pass through unchanged, while those in the next loop all count as no error and
    // become 0.
    for (int s : {5, 4, 6, 11, -1}) EXPECT_EQ(DVDValidErrorState(s), s);
    for (int s : {0, 1, 2, 3, 7}) EXPECT_EQ(DVDValidErrorState(s), 0);
}

TEST_F(ConsoleShellTest, NoErrorRunsOneIterationBetweenDimmingOffAndOn) {
    DVDErrorTask(nullptr, 0);
    // The search gives a position in the call log, so it is checked before it is used as an index.
    // The second search starts one entry later and so proves the order, off before on.
    int off = GXHostFind("VIEnableDimming");
    ASSERT_GE(off, 0);
    EXPECT_EQ(GXHostCalls()[off].args[0], 0.0);
    int on = GXHostFind("VIEnableDimming", off + 1);
    ASSERT_GT(on, off);
    EXPECT_EQ(GXHostCalls()[on].args[0], 1.0);
    // No scene was begun, so the error screen was never drawn.
    EXPECT_EQ(GXHostCount("eBeginScene"), 0u);
    EXPECT_TRUE(VIHostIsDimmingEnabled());
    EXPECT_FALSE(InDVDErrorTask);
}

namespace {
// The text shown at each iteration, indexed by the iteration number, which starts at 1.
std::u16string sSeen[400];
bool sPausedDuringError = false;
// Records the message on each iteration and drives the disc through its states: cover open at
// first, busy from iteration 2, and no error from 300, which lets the task end.
void CoverOpenScript(int i) {
    // The drive may stay busy a little longer while it works through the
    // disc checks the task queued.
    if (i < 400) sSeen[i] = Text(s_CurrentError);
    if (i == 1) sPausedDuringError = zyl::Audio::SoundPause::Instance().IsPaused(ePAUSE_ERROR);
    if (i == 2) DVDHostSetDriveStatus(DVD_STATE_BUSY);
    if (i == 300) DVDHostSetDriveStatus(DVD_STATE_END);
}
}  // namespace

TEST_F(ConsoleShellTest, CoverOpenShowsInsertDiscThenLoadingDotsThenResumes) {
    DVDHostSetDriveStatus(DVD_STATE_COVER_OPEN);
    sScript = CoverOpenScript;
    DVDErrorTask(nullptr, 0);
    EXPECT_EQ(sSeen[1], Text(DVDErrorMessage(eLANGUAGE_ENGLISH, 0)));
    EXPECT_TRUE(sPausedDuringError);
    EXPECT_EQ(zyl::Audio::SoundPause::Instance().mLastTag, std::string("GC Error"));
    // Busy from iteration 2: the loading text, its dots stepping every 64 iterations.
    EXPECT_EQ(sSeen[10], u"Loading...");
    // The samples lie 64 iterations apart, one for each step of the dots: none at 70, one at 134,
    // two at 198 and three at 262. Spaces fill the missing dots, so the text keeps its ten
    // characters.
    EXPECT_EQ(sSeen[70], u"Loading   ");
    EXPECT_EQ(sSeen[134], u"Loading.  ");
    EXPECT_EQ(sSeen[198], u"Loading.. ");
    EXPECT_EQ(sSeen[262], u"Loading...");
    EXPECT_EQ(g_discErrorOccured, 0);
    EXPECT_FALSE(zyl::Audio::SoundPause::Instance().IsPaused(ePAUSE_ERROR));
    EXPECT_TRUE(VIHostIsDimmingEnabled());
}

namespace {
// Minus one means the script never counted, which also fails the check for more than 100 pixels.
int sLitMessagePixels = -1;
// After the first frame of the error screen: the lit pixels where the
// message starts; then the cover is closed.
void CountMessagePixels(int i) {
    if (i != 1) return;
    // Drawing must be finished before the pixels are read back.
    GXDrawDone();
    int lit = 0;
    for (u32 y = 40; y < 90; ++y)
        for (u32 x = 40; x < 400; ++x) lit += GXHostEfbColour(x, y).r > 100 ? 1 : 0;
    sLitMessagePixels = lit;
    // Ends the error, so the task returns after this one measured frame.
    DVDHostSetDriveStatus(DVD_STATE_END);
}
}  // namespace

// The screen prints its message through the text layer in the console's
// font: on the rasteriser's picture its glyphs light the first line.
TEST_F(ConsoleShellTest, CoverOpenPrintsItsMessageOnThePicture) {
    GXHostSetBackEnd(GXHostRasteriser());
    GXHostSetRasterWorkers(1);
    // The picture starts black, so any lit pixel comes from the error screen.
    GXHostEfbFill({0, 0, 0, 255}, 0xFFFFFF);
    DVDHostSetDriveStatus(DVD_STATE_COVER_OPEN);
    sLitMessagePixels = -1;
    sScript = CountMessagePixels;
    DVDErrorTask(nullptr, 0);
    // Read before the rasteriser is detached, as the picture belongs to it. The point lies well
    // away from the message.
    const GXColor far = GXHostEfbColour(600, 400);
    GXHostSetRasterWorkers(0);
    GXHostSetBackEnd(nullptr);
    EXPECT_GT(sLitMessagePixels, 100);
    EXPECT_EQ(far.r, 0) << "nothing but the message is drawn";
}

namespace {
// Presses the reset button on iteration 1 and releases it on 3. If no exit has come after 50
// iterations it throws another kind, so a failure shows as a wrong kind and not as an endless
// loop.
void ResetDuringCoverOpen(int i) {
    if (i == 1) OSHostSetResetButton(true);
    if (i == 3) OSHostSetResetButton(false);  // the reset takes effect on release
    if (i > 50) throw ExitTaken{OS_HOST_EXIT_SHUTDOWN};
}
}  // namespace

TEST_F(ConsoleShellTest, ResetDuringCoverOpenReturnsToTheSystemMenu) {
    DVDHostSetDriveStatus(DVD_STATE_COVER_OPEN);
    sScript = ResetDuringCoverOpen;
    try {
        DVDErrorTask(nullptr, 0);
        FAIL() << "no exit";
    } catch (const ExitTaken& e) {
        EXPECT_EQ(e.kind, OS_HOST_EXIT_RETURN_TO_MENU);
    }
    EXPECT_TRUE(gShutdownInProgress);
    EXPECT_TRUE(VIHostIsBlack());
}

// Press and release arrive in separate runs of the task while the card is busy, and neither may
// exit. Once the save is over, the next run must carry out the remembered reset without a new
// press. With no disc error showing, the exit is a restart and not a return to the menu.
TEST_F(ConsoleShellTest, ResetDuringASaveIsDeferredThenRestarts) {
    BusyCard card;
    card.mBusy = true;
    MemcardManager::spInstance = &card;
    OSHostSetResetButton(true);
    DVDErrorTask(nullptr, 0);
    OSHostSetResetButton(false);
    DVDErrorTask(nullptr, 0);
    EXPECT_FALSE(gShutdownInProgress);
    card.mBusy = false;
    try {
        DVDErrorTask(nullptr, 0);
        FAIL() << "no exit";
    } catch (const ExitTaken& e) {
        EXPECT_EQ(e.kind, OS_HOST_EXIT_RESTART);
    }
}

TEST_F(ConsoleShellTest, PadResetCombinationMustBeHeldOver500Ms) {
    // The virtual clock moves only when told to, so the limit can be tested exactly: at 500 ms
    // nothing happens, at 502 ms the exit comes.
    OSHostUseVirtualClock(true, OSSecondsToTicks(10));
    HardwarePadStatus[0].button = 0x1600;
    DVDErrorTask(nullptr, 0);
    OSHostAdvanceClock(OSMillisecondsToTicks(500));
    // The combination is written again before each run, so that it counts as held whatever the run
    // did to the status.
    HardwarePadStatus[0].button = 0x1600;
    DVDErrorTask(nullptr, 0);
    EXPECT_FALSE(gShutdownInProgress);
    OSHostAdvanceClock(OSMillisecondsToTicks(2));
    HardwarePadStatus[0].button = 0x1600;
    EXPECT_THROW(DVDErrorTask(nullptr, 0), ExitTaken);
    OSHostUseVirtualClock(false);
}

TEST_F(ConsoleShellTest, HomeMenuSystemMenuRequestGivesCode100) {
    WiiHomeMenu menu;  // no data files: unavailable, flags still usable
    WiiHomeMenu* saved = WiiHomeMenu::mObj;
    WiiHomeMenu::mObj = &menu;
    menu.mRequestSysMenu = true;
    try {
        DVDErrorTask(nullptr, 0);
        // FAIL would return from the test at once and leave mObj pointing at the local menu;
        // ADD_FAILURE lets the restore below run.
        ADD_FAILURE() << "no exit";
    } catch (const ExitTaken& e) {
        EXPECT_EQ(e.kind, OS_HOST_EXIT_RETURN_TO_MENU);
    }
    WiiHomeMenu::mObj = saved;
}

// A single direction moves the cursor by 9/256. A diagonal scales each axis by 0.7071, giving
// 0.024859, so it is no faster than a straight move. Opposite directions cancel and return false,
// as does a centred stick. The analogue step divides by 28.444445 and turns y round, so pushing up
// gives a negative value.
TEST(HomeMenuCursor, DigitalAndAnalogSteps) {
    f32 c[2] = {0, 0};
    EXPECT_TRUE(WiiHomeMenu::calcDigitalCursorPos(0x8000, c));  // right
    EXPECT_FLOAT_EQ(c[0], 9.0f / 256);
    c[0] = c[1] = 0;
    EXPECT_TRUE(WiiHomeMenu::calcDigitalCursorPos(0x0001 | 0x0002, c));  // up-left
    EXPECT_FLOAT_EQ(c[0], -0.024858983f);
    EXPECT_FLOAT_EQ(c[1], -0.024858983f);
    c[0] = c[1] = 0;
    EXPECT_FALSE(WiiHomeMenu::calcDigitalCursorPos(0x0001 | 0x4000, c));  // up and down
    EXPECT_EQ(c[1], 0);
    EXPECT_TRUE(WiiHomeMenu::calcAnalogCursorPos(10, 10, c));
    EXPECT_FLOAT_EQ(c[0], 10 / 28.444445f);
    EXPECT_FLOAT_EQ(c[1], -10 / 28.444445f);
    EXPECT_FALSE(WiiHomeMenu::calcAnalogCursorPos(0, 0, c));
}

TEST(HomeMenuLockout, IconShowsForOneAndAHalfSecondsAndIgnoresPressesMeanwhile) {
    WiiHomeMenu menu;
    menu.mAvailable = true;  // stands for loaded data
    menu.Lockout(32);
    KPADStatus s = {};
    s.hold = WPAD_BUTTON_HOME;
    // The menu reads the status through this pointer, so the status must stay alive while input is
    // handled.
    menu.mConData.wiiCon[0].kpad = &s;
    menu.HandleInput();
    EXPECT_EQ(menu.mLockIconState, 1);
    EXPECT_FALSE(menu.mActive);
    int steps = 0;
    // Steps of 1/100 second need about 150 to reach 1.5 seconds; the cap of 1000 stops the loop if
    // the icon never goes away.
    while (menu.mLockIconState != 0 && steps < 1000) {
        menu.AnimateLockoutIcon(1.0f / 100);
        ++steps;
    }
    EXPECT_NEAR(steps, 150, 2);
    menu.mAvailable = false;
}

// Both remotes press HOME in the same frame. Were each press to toggle the menu, the second would
// close it again, so it must end up open.
TEST(HomeMenuInput, TwoRemotesOpenOnceAndAHeldHomeDoesNotReopen) {
    WiiHomeMenu menu;
    KPADStatus a = {}, b = {};
    a.hold = b.hold = WPAD_BUTTON_HOME;
    menu.mConData.wiiCon[0].kpad = &a;
    menu.mConData.wiiCon[1].kpad = &b;
    menu.HandleInput();
    EXPECT_TRUE(menu.mActive);
    // Closes the menu by hand while both buttons stay down.
    menu.mActive = false;
    menu.HandleInput();  // still held: no new press
    EXPECT_FALSE(menu.mActive);
}

namespace {
bool sMoviePausedDuringError = false;
// Notes on the first iteration whether the movie is paused, then ends the error. It needs
// gMoviePlayer to be set.
void MovieScript(int i) {
    if (i == 1) sMoviePausedDuringError = gMoviePlayer->mMoviePaused;
    if (i == 2) DVDHostSetDriveStatus(DVD_STATE_END);
}
}  // namespace

TEST_F(ConsoleShellTest, ADiscErrorPausesThePlayingMovieAndRedrawsTheFrontEndAfterwards) {
    MoviePlayer movie;
    movie.fStatus = MoviePlayer::kStatusPlaying;
    ScopedFEng frontEnd;
    ScopedFEng::AddScreen("Menu.fng", 1);
    frontEnd->PushNoControlPackage("Menu.fng", 0);
    FEPackage* menu = frontEnd->FindPackage("Menu.fng");
    ASSERT_NE(menu, nullptr);
    FEObject* object = static_cast<FEObject*>(menu->Objects.GetHead());
    ASSERT_NE(object, nullptr);
    // The flags are cleared first, so that finding them set afterwards proves the task asked for
    // the redraw.
    object->Flags &= ~static_cast<unsigned long>(FF_DirtyFlags);
    gMoviePlayer = &movie;
    DVDHostSetDriveStatus(DVD_STATE_NO_DISK);
    sScript = MovieScript;
    DVDErrorTask(nullptr, 0);
    // The movie is local to this test, so the global pointer is dropped before it goes away.
    gMoviePlayer = nullptr;
    EXPECT_TRUE(sMoviePausedDuringError);
    EXPECT_TRUE(movie.IsMoviePlaying());
    EXPECT_FALSE(movie.mMoviePaused);
    EXPECT_EQ(object->Flags & FF_DirtyFlags, static_cast<unsigned long>(FF_DirtyFlags)) << "every screen is drawn again";
    EXPECT_EQ(g_discErrorNumber, 0);
    EXPECT_GT(g_discErrorFrames, 0);
}

namespace {
// A type of its own, so that the test can tell the script's end from a real exit, which throws
// ExitTaken.
struct StopScript {};
WiiHomeMenu* sFatalMenu = nullptr;
std::u16string sFatalText;
bool sMenuDrawnInFatal = false;
// Presses reset and power on the first iteration and releases reset on the second, then leaves the
// task until iteration 20 to act on them. A changed mLastUpdateTime shows that the menu was
// updated. sFatalMenu is read on each iteration and must be set beforehand.
void FatalScript(int i) {
    if (i == 1) {
        sFatalText = Text(s_CurrentError);
        OSHostSetResetButton(true);
        PowerButtonPressed = 1;
    }
    if (i == 2) OSHostSetResetButton(false);
    if (sFatalMenu->mLastUpdateTime != 0) sMenuDrawnInFatal = true;
    if (i == 20) throw StopScript{};
}
}  // namespace

TEST_F(ConsoleShellTest, FatalErrorKeepsItsMessageIgnoresExitsAndHidesTheHomeMenu) {
    WiiHomeMenu menu;
    menu.mAvailable = true;  // stands for loaded data
    menu.mLastUpdateTime = 0;
    WiiHomeMenu* saved = WiiHomeMenu::mObj;
    WiiHomeMenu::mObj = &menu;
    sFatalMenu = &menu;
    sMenuDrawnInFatal = false;
    DVDHostSetDriveStatus(DVD_STATE_FATAL_ERROR);
    sScript = FatalScript;
    // The drive status never changes here, so only the script's exception ends the task. The macro
    // catches it, and the cleanup below still runs.
    EXPECT_THROW(DVDErrorTask(nullptr, 0), StopScript);  // and not ExitTaken
    WiiHomeMenu::mObj = saved;
    menu.mAvailable = false;
    EXPECT_EQ(sFatalText, Text(DVDErrorMessage(eLANGUAGE_ENGLISH, 4)));
    EXPECT_FALSE(sMenuDrawnInFatal);
    EXPECT_FALSE(gShutdownInProgress);
    EXPECT_EQ(g_discErrorNumber, DVD_STATE_FATAL_ERROR);
}

TEST_F(ConsoleShellTest, RetryScreenUpdatesTheHomeMenuUnderTheDiscErrorLockout) {
    WiiHomeMenu menu;
    menu.mAvailable = true;  // stands for loaded data
    // Zero marks a menu that was never updated; any other value afterwards shows that the retry
    // screen updated it.
    menu.mLastUpdateTime = 0;
    WiiHomeMenu* saved = WiiHomeMenu::mObj;
    WiiHomeMenu::mObj = &menu;
    DVDHostSetDriveStatus(DVD_STATE_RETRY);
    sScript = [](int i) {
        if (i == 1) DVDHostSetDriveStatus(DVD_STATE_END);
    };
    DVDErrorTask(nullptr, 0);
    WiiHomeMenu::mObj = saved;
    menu.mAvailable = false;
    EXPECT_NE(menu.mLastUpdateTime, 0);
    EXPECT_EQ(menu.mLockoutFlags, 0);  // the icon's lockout bit is cancelled again
}
