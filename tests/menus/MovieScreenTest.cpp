// The movie screens: the movie object named after the movie, the sound and
// the overlays put away while it plays, "seq" movies skippable after 5 s,
// the screen that closes itself, and no controller-unplugged screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devlink/MoskInterface.h"
#include "frontend/FEObjectHelpers.h"
#include "frontend/FEPackageManager.h"
#include "frontend/FEngJoyInput.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEImage.h"
#include "frontend/flows/FEStateManager.h"
#include "frontend/movieplayer/MoviePlayer.h"
#include "frontend/subtitles/SubTitler.h"
#include "host/os/OSReport.h"
#include "host/os/OSTime.h"
#include "host/sc/SC.h"
#include "main/TimeManager.h"
#include "menus/common/Vignetting.h"
#include "menus/movie/FEAnyMovieScreen.h"
#include "render/RenderModule.h"
#include "sound/SoundPause.h"
#include "support/EventQueues.h"
#include "support/ScopedFEProfiles.h"
#include "support/ScopedFEng.h"
#include "support/ScreenRows.h"

namespace {

constexpr unsigned long kTick = 0xC98356BAu, kAccept = 0x406415E3u;
constexpr unsigned long kHideGarageCar = 0x0AD4BBDCu, kShowGarageCar = 0x18883F75u;

// The report hook is a plain function pointer and can carry no state, so the text gathers in a
// global. It is appended to, so several warnings can be searched for in one string.
std::string gReported;
void Report(const char* text) { gReported += text; }

// The fixture builds a small movie package of its own and drives time through the real timer.
// Names, the skip flag, the aspect ratio and the player are all global and outlive a screen, so
// the destructor resets them.
struct MovieScreenTest : ::testing::Test {
    MovieScreenTest()
    {
        EnsureEventQueues();
        mSavedJoy = cFEngJoyInput::mInstance;
        cFEngJoyInput::mInstance = &joy;
        fng::Package movie;
        movie.name = "FEAnyMovie";
        movie.resources = {fng::Resource{0, "movie", 4}};
        fng::Object object;
        object.type = FE_Movie;
        object.name = "movie";
        // This is an index into the package's resources, so it refers to the single "movie"
        // resource above.
        object.resource = 0;
        fng::Script wide;
        wide.name = "WS_MOVIE";
        // The default script comes first and WS_MOVIE second, so the widescreen test can tell
        // whether the screen switched to it.
        object.scripts = {fng::Script{}, wide};
        movie.objects = {object};
        ScopedFEng::AddPackage(fng::WritePackage(movie));
        ScopedFEng::AddScreen("FESubtitler.fng");
        // The clock starts well away from zero, and After() moves it on from here without any real
        // waiting.
        TimeManager::RealTimer.mOSTime = OSSecondsToTicks(100);
    }
    ~MovieScreenTest() override
    {
        // Closing a movie screen can already have taken the player away, so it is shut down only
        // if one is left.
        if (gMoviePlayer != nullptr) MoviePlayer_ShutDown();
        cFEngJoyInput::mInstance = mSavedJoy;
        FEAnyMovieScreen::MovieFilename[0] = '\0';
        gSkipMovieFromTimeOut = false;
        // A change of aspect ratio is followed by eForgetWidescreen, here and in the widescreen
        // test, so that an answer remembered from the old ratio is not used.
        SCHostSetAspectRatio(SC_ASPECT_RATIO_4x3);
        eForgetWidescreen();
    }
    void Push(const char* movie, bool autoExit)
    {
        // The push is only queued until the frame runs; without the frame, Screen() would not find
        // the new screen.
        FEAnyMovieScreen::PushMovie(movie, autoExit);
        feng.Frame();
    }
    static FEAnyMovieScreen* Screen()
    {
        // The cast is unchecked and the result is used directly by most callers, so a test whose
        // push may be refused asks Up() instead.
        return static_cast<FEAnyMovieScreen*>(FEPackageManager::Get()->FindScreen(FEAnyMovieScreen::kPackage));
    }
    bool Up() { return feng->IsPackagePushed(FEAnyMovieScreen::kPackage); }
    void Close()
    {
        feng->QueuePackagePop(1);
        feng.Frame();
    }
    static void After(int ms) { TimeManager::RealTimer.mOSTime += OSMillisecondsToTicks(ms); }

    ScopedFEng feng{"Vignetting.fng", "FeGarageMain.fng"};
    // The recording row stands in for the garage screen, so the messages sent to it can be
    // counted.
    ScopedScreenRow garage{"FeGarageMain.fng"};
    ScopedFEProfiles fe;
    cFEngJoyInput joy;
    cFEngJoyInput* mSavedJoy;
};

TEST_F(MovieScreenTest, OnlyASeqMovieBecomesSkippableAndOnlyFiveSecondsAfterTheScreenIsMade)
{
    struct Case {
        const char* movie;
        bool seq;
    };
    // The name must begin with the three letters in either case: "SeQ01_Harbour" and bare "seq"
    // count, "Intro_seq" has them too late, and "Se" is too short.
    for (const Case c : {Case{"SeQ01_Harbour", true}, Case{"seq", true}, Case{"Intro_seq", false}, Case{"Se", false}}) {
        SCOPED_TRACE(c.movie);
        Push(c.movie, false);
        ASSERT_NE(Screen(), nullptr);
        // The first case leaves the flag set, so this check in the second also shows that it does
        // not carry over from one movie to the next.
        EXPECT_FALSE(gSkipMovieFromTimeOut);
        After(4900);
        Screen()->NotificationMessage(kTick, nullptr, 0, 0);
        EXPECT_FALSE(gSkipMovieFromTimeOut) << "not before";
        // 4900 ms and 200 ms make 5100 ms, past the 5 s limit. The accept message sent at that
        // time changes nothing; the tick after it does the check.
        After(200);
        Screen()->NotificationMessage(kAccept, nullptr, 0, 0);
        EXPECT_FALSE(gSkipMovieFromTimeOut) << "on the screen's tick";
        Screen()->NotificationMessage(kTick, nullptr, 0, 0);
        EXPECT_EQ(gSkipMovieFromTimeOut, c.seq);
        Close();
        EXPECT_STREQ(FEAnyMovieScreen::MovieFilename, "") << "the name goes with the screen";
    }
}

TEST_F(MovieScreenTest, AScreenAskedToExitClosesOnAcceptOrWhenTheMovieIsOver)
{
    MoviePlayer_StartUp();
    Push("Intro", false);
    // The same accept message is sent again further down with auto exit on, where it closes the
    // screen.
    Screen()->NotificationMessage(kAccept, nullptr, 0, 0);
    feng.Frame();
    EXPECT_TRUE(Up()) << "without auto exit accept leaves the screen to the flow";
    Close();

    Push("Intro", true);
    EXPECT_TRUE(FEAnyMovieScreen::sIsMoviePlaying);
    // The test disc has no such movie: the package hears at once that it
    // finished. Here a player plays on (the screen going took the last one).
    feng.Frame();
    MoviePlayer_StartUp();
    gMoviePlayer->fStatus = MoviePlayer::kStatusPlaying;
    // With the player's status at playing, a tick must not close the screen even though auto exit
    // is on.
    Screen()->NotificationMessage(kTick, nullptr, 0, 0);
    feng.Frame();
    EXPECT_TRUE(Up()) << "the movie plays on";
    Screen()->NotificationMessage(kAccept, nullptr, 0, 0);
    feng.Frame();
    EXPECT_FALSE(Up());
    EXPECT_FALSE(FEAnyMovieScreen::sIsMoviePlaying);
    EXPECT_EQ(gMoviePlayer, nullptr) << "its package's movie went with it";

    // A stopped movie closes it; a paused one does not.
    Push("Intro", true);
    feng.Frame();
    MoviePlayer_StartUp();
    gMoviePlayer->Stop();
    // The player is both stopped and marked paused, and the pause wins: the tick leaves the screen
    // up.
    gMoviePlayer->mMoviePaused = true;
    Screen()->NotificationMessage(kTick, nullptr, 0, 0);
    feng.Frame();
    EXPECT_TRUE(Up());
    // Nothing but the pause mark changes between the two ticks, so it alone accounts for the
    // screen closing on the second.
    gMoviePlayer->mMoviePaused = false;
    Screen()->NotificationMessage(kTick, nullptr, 0, 0);
    feng.Frame();
    EXPECT_FALSE(Up());
}

TEST_F(MovieScreenTest, WhileTheMovieIsUpTheSoundOverlayAndGarageCarAreAwayAndComeBackAfter)
{
    // Both packages must be up before the movie, since what the movie screen puts away is what it
    // later has to bring back.
    feng->PushNoControlPackage("Vignetting.fng", 101);
    feng->QueuePackagePush("FeGarageMain.fng", 0);
    feng.Frame();
    ASSERT_TRUE(feng->IsPackagePushed("Vignetting.fng"));
    ASSERT_TRUE(joy.IsAllowingControllerError());
    // The counts start here, so messages the garage screen received while being pushed are not
    // among them.
    RecordingScreen::Reset();

    Push("Intro", false);
    EXPECT_FALSE(feng->IsPackagePushed("Vignetting.fng")) << "the overlay is taken down";
    EXPECT_TRUE(zyl::Audio::SoundPause::Instance().IsPaused(eSNDPAUSE_FMV));
    EXPECT_EQ(RecordingScreen::Count("FeGarageMain.fng", kHideGarageCar), 1);
    EXPECT_FALSE(joy.IsAllowingControllerError()) << "no controller-unplugged screen over a movie";
    // These two flags on the screen note that the car was hidden and that the overlay is owed
    // back; both are undone once Close() has run.
    EXPECT_TRUE(Screen()->bHidGarage && Screen()->mReturnVignette);

    Close();
    EXPECT_TRUE(feng->IsPackagePushed("Vignetting.fng")) << "and put back";
    EXPECT_NE(Vignetting::mInstance, nullptr) << "its screen is made again";
    EXPECT_FALSE(zyl::Audio::SoundPause::Instance().IsPaused(eSNDPAUSE_FMV));
    EXPECT_EQ(RecordingScreen::Count("FeGarageMain.fng", kShowGarageCar), 1);
    EXPECT_TRUE(joy.IsAllowingControllerError());

    // The name is set before the push because the subtitle screen works from it as it is made. It
    // is cleared again when the package goes, as checked below.
    FESubtitler::SetMovieName("Intro");
    // This time no movie screen is up, so the blocked controller error can come only from the
    // subtitle screen.
    feng->QueuePackagePush("FESubtitler.fng", 0);
    feng.Frame();
    EXPECT_FALSE(joy.IsAllowingControllerError()) << "nor over the subtitles";
    EXPECT_NE(SubTitler::s_pCurrentSubtitler, nullptr);
    EXPECT_NE(SubTitler::s_pCurrentSubtitler->m_LastTime, 0u) << "the subtitles' clock runs";
    feng->QueuePackagePop(1);
    feng.Frame();
    EXPECT_EQ(SubTitler::s_pCurrentSubtitler, nullptr);
    EXPECT_STREQ(FESubtitler::MovieFilename, "");
    EXPECT_TRUE(joy.IsAllowingControllerError());
}

TEST_F(MovieScreenTest, TheMovieObjectTakesTheMoviesNameAndItsWidescreenScriptAndTheSubtitlesStart)
{
    for (bool wide : {false, true}) {
        // The ratio is set before the push because the movie object's script is chosen while the
        // screen is being made. The 4:3 round shows that WS_MOVIE is not simply set by default.
        SCHostSetAspectRatio(wide ? SC_ASPECT_RATIO_16x9 : SC_ASPECT_RATIO_4x3);
        eForgetWidescreen();
        Push("Crew_Night", false);
        FEObject* movie = FE::Object::FindObject(FEAnyMovieScreen::kPackage, 0x0348FF9Fu);
        ASSERT_NE(movie, nullptr);
        // A movie object's Handle carries the address of the name text, not a texture hash as for
        // the images, hence the cast to a string.
        EXPECT_STREQ(reinterpret_cast<const char*>(movie->Handle), "Crew_Night");
        EXPECT_EQ(FE::Object::IsScriptSet(movie, FEHashUpper("WS_MOVIE")), wide);
        ASSERT_NE(Screen()->mpSubtitler, nullptr);
        // The screen's own subtitler is also the current one, and closing the screen must clear
        // that global pointer along with it.
        EXPECT_EQ(SubTitler::s_pCurrentSubtitler, Screen()->mpSubtitler);
        EXPECT_NE(dynamic_cast<ScriptTriggerSubTitler*>(Screen()->mpSubtitler), nullptr) << "chosen by the name";
        EXPECT_FALSE(Screen()->CanStartRandomizingStrings()) << "the subtitler's answer";
        Close();
        EXPECT_EQ(SubTitler::s_pCurrentSubtitler, nullptr);
    }
}

TEST_F(MovieScreenTest, AMissingNameIsRefusedWithAWarningAndAStoredOneStillPlays)
{
    gReported.clear();
    OSHostSetReportHook(Report);
    // The cast gives both entries one type; a bare nullptr beside "" would leave the list without
    // a type to deduce. No name is stored at this point, so neither push has anything to fall back
    // on.
    for (const char* name : {static_cast<const char*>(nullptr), ""}) {
        Push(name, false);
        EXPECT_FALSE(Up());
    }
    FESubtitler::SetMovieName(nullptr);
    // The hook is removed before the checks, so later reports do not add to the text being
    // searched.
    OSHostSetReportHook(nullptr);
    EXPECT_NE(gReported.find("WARNING: FEAnyMovieScreen::PushMovie: no movie to play\n"), std::string::npos);
    EXPECT_NE(gReported.find("WARNING: FESubtitler::SetMovieName: no movie named\n"), std::string::npos);

    Mosk::TelemetryPlugin link;
    link.mEnabled = true;
    // The link is a local, so the global pointer is cleared after the push, before the link goes
    // out of scope. The event it recorded stays readable in the object itself.
    Mosk::MoskInterface::mHostTelemetry = &link;
    FEAnyMovieScreen::SetMovieName("Stored");
    // The same null push was refused above. The difference is the name stored on the line before,
    // which PushMovie falls back on.
    Push(nullptr, false);
    Mosk::MoskInterface::mHostTelemetry = nullptr;
    EXPECT_TRUE(Up()) << "the stored name plays";
    EXPECT_STREQ(link.mLastEventCategory, "FMV") << "the developer link hears of it";
    EXPECT_STREQ(link.mLastEventName, "Start");
    EXPECT_STREQ(link.mLastEventText1, "Stored");
    EXPECT_STREQ(reinterpret_cast<const char*>(FE::Object::FindObject(FEAnyMovieScreen::kPackage, 0x0348FF9Fu)->Handle),
                 "Stored");
    Close();
}

}  // namespace
