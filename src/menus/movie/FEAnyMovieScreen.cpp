// The movie screens: see FEAnyMovieScreen.h.
#include "menus/movie/FEAnyMovieScreen.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <strings.h>

#include "core/Korb.hpp"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "database/DALManager.h"
#include "devlink/MoskInterface.h"
#include "frontend/FEManager.h"
#include "frontend/FEObjectHelpers.h"
#include "frontend/FEPackageManager.h"
#include "frontend/cFEng.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEngine.h"
#include "frontend/feng/FEImage.h"
#include "frontend/flows/FEStateManager.h"
#include "frontend/movieplayer/MoviePlayer.h"
#include "frontend/subtitles/SubTitler.h"
#include "host/os/OSReport.h"
#include "main/TimeManager.h"
#include "menus/common/Vignetting.h"
#include "menus/ingame/FeChyron.h"
#include "sound/SoundPause.h"

namespace {

constexpr unsigned int kScreenTick = 0xC98356BAu;
constexpr unsigned int kPadAccept = 0x406415E3u;
constexpr unsigned int kMovieObject = 0x0348FF9Fu;  // "movie"
constexpr unsigned int kHideGarageCar = 0x0AD4BBDCu, kShowGarageCar = 0x18883F75u;
constexpr const char* kVignette = "Vignetting.fng";
constexpr const char* kGarage = "FeGarageMain.fng";
constexpr unsigned char kVignettePriority = 101;
constexpr int kWidescreenOption = 5057;
constexpr float kSeqSkippableAfter = 5.0f;

// Taking the array by reference keeps its size known here: 63 characters and the terminator fit. A
// longer name trips the assert, and snprintf cuts it instead of writing past the end.
void CopyMovieName(char (&to)[64], const char* from)
{
    bAssertMsg(std::strlen(from) < sizeof(to), "(u32)bStrLen(filename) < sizeof(MovieFilename)");
    std::snprintf(to, sizeof(to), "%s", from);
}

// Null and the empty string both count as no name.
bool Named(const char* name) { return name != nullptr && name[0] != '\0'; }

// A name may come from a movie's script: without one the stored name stays.
void StoreMovieName(char (&to)[64], const char* filename, const char* screen)
{
    if (!Named(filename)) {
        OSReport("WARNING: %s::SetMovieName: no movie named\n", screen);
        return;
    }
    CopyMovieName(to, filename);
}

// Does nothing when the garage screen is not up, so callers need not check for it.
void TellGarage(unsigned int message)
{
    FEPackageManager* packages = FEPackageManager::Get();
    if (MenuScreen* garage = packages != nullptr ? packages->FindScreen(kGarage) : nullptr)
        garage->NotificationMessage(message, nullptr, 0, 0);
}

// Subtracts raw clock ticks first and converts only the difference to seconds.
float SecondsSince(const Timer& start)
{
    Timer span;
    span.mOSTime = TimeManager::RealTimer.mOSTime - start.mOSTime;
    return span.GetSeconds();
}

}  // namespace

// Stores the name, then queues the package. The screen is built later and takes no name of its
// own: it reads MovieFilename, so the name has to be in place before the push.
void FEAnyMovieScreen::PushMovie(const char* filename, bool bAutoExit)
{
    mAutoExit = bAutoExit;
    // A call without a name plays the one stored earlier through SetMovieName. If that is empty
    // too, nothing is pushed and sIsMoviePlaying is left alone.
    if (Named(filename)) {
        SetMovieName(filename);
    } else if (MovieFilename[0] == '\0') {
        // The name may come from a movie's script: no movie, no screen.
        OSReport("WARNING: FEAnyMovieScreen::PushMovie: no movie to play\n");
        return;
    }
    sIsMoviePlaying = true;
    if (cFEng::mInstance != nullptr) cFEng::mInstance->QueuePackagePush(kPackage, 0);
    // Telemetry is sent only while the development link is connected, and the plugin itself may
    // still be absent.
    if (Mosk::MoskInterface::IsConnected()) {
        if (Mosk::TelemetryPlugin* telemetry = Mosk::MoskInterface::GetTelemetryPlugin()) {
            const Mosk::Coordinate3d none(0.0f, 0.0f, 0.0f);
            telemetry->LogEvent("FMV", "Start", 0.0f, 0, 0.0f, MovieFilename, nullptr, nullptr, nullptr, none, none);
        }
    }
}

void FEAnyMovieScreen::SetMovieName(const char* filename) { StoreMovieName(MovieFilename, filename, "FEAnyMovieScreen"); }

MenuScreen* FEAnyMovieScreen::Create(ScreenConstructorData* sd)
{
    return new (kMemCategory_FE, "FEAnyMovieScreen", 0) FEAnyMovieScreen(sd);
}

// Clears the stage for the movie, then starts it with its subtitles. What it pauses, hides or pops
// is put back by the destructor, with bHidGarage and mReturnVignette recording which of the
// optional steps took place.
FEAnyMovieScreen::FEAnyMovieScreen(ScreenConstructorData* sd)
    : MenuScreen(sd), mpSubtitler(nullptr), bHidGarage(false), mTimer(TimeManager::RealTimer),
      mSeqMovie(strncasecmp(MovieFilename, "seq", 3) == 0), mReturnVignette(false)
{
    // Cleared for each movie, or a timeout reached in the previous one would carry over to this
    // one.
    gSkipMovieFromTimeOut = false;
    zyl::Audio::SoundPause::Instance().Pause(eSNDPAUSE_FMV, "FEMovieStateManager()");
    FeChyron::Dismiss();
    if (cFEng::mInstance != nullptr && cFEng::mInstance->IsPackagePushed(kVignette)) {
        // The flag is set only when the vignette was really up, so the destructor does not add one
        // that was not there before.
        cFEng::mInstance->PopNoControlPackage(kVignette);
        mReturnVignette = true;
    }
    FEPackageManager* packages = FEPackageManager::Get();
    if (packages != nullptr && packages->FindScreen(kGarage) != nullptr) {
        TellGarage(kHideGarageCar);
        bHidGarage = true;
    }
    // Starts at 0, so an option that cannot be read leaves the movie object in its normal layout.
    int wide = 0;
    gTheDALManager.GetInt(kWidescreenOption, wide);
    if (wide != 0) FE::Object::SetScript(PackageFilename, kMovieObject, FEHashUpper("WS_MOVIE"), true);
    FEObject* movie = FE::Object::FindObject(PackageFilename, kMovieObject);
    // The type is checked before the cast, because the object found by hash need not be a movie.
    if (movie != nullptr && movie->Type == FE_Movie) FE::Movie::SetMovieName(static_cast<FEMovie*>(movie), MovieFilename);
    // There may be no subtitler for a movie, which is why each later use tests for null.
    mpSubtitler = SubTitler::CreateSubTitler(MovieFilename);
    if (mpSubtitler != nullptr) mpSubtitler->BeginningMovie(MovieFilename, PackageFilename);
}

FEAnyMovieScreen::~FEAnyMovieScreen()
{
    sIsMoviePlaying = false;
    // Emptied so that a later PushMovie without a name does not replay this movie.
    MovieFilename[0] = '\0';
    delete mpSubtitler;
    mpSubtitler = nullptr;
    zyl::Audio::SoundPause::Instance().Resume(eSNDPAUSE_FMV, "~FEMovieStateManager()");
    // Only a garage that the constructor told to hide its car is told to show it again.
    if (bHidGarage) TellGarage(kShowGarageCar);
    if (FEManager::mInstance != nullptr) FEManager::mInstance->SetQxTraxSecondButton();
    if (mReturnVignette) {
        // The vignette may have been pushed again by someone else during the movie; it is then not
        // pushed twice, but Setup still runs.
        if (cFEng::mInstance != nullptr && !cFEng::mInstance->IsPackagePushed(kVignette))
            cFEng::mInstance->mFEng->PushPackage(kVignette, kVignettePriority, 0, false);
        Vignetting::Get()->Setup();
    }
}

void FEAnyMovieScreen::NotificationMessage(unsigned long Message, FEObject* pObject, unsigned long Param1,
                                           unsigned long Param2)
{
    // Every message reaches the subtitler, not just ticks, and does so before the base class
    // handles it.
    if (mpSubtitler != nullptr) mpSubtitler->Update(static_cast<unsigned int>(Message));
    // Only names starting with "seq" in either case, such as "SEQ_A", can time out. The flag goes
    // up on the first tick more than 5 s after the screen was built.
    if (Message == kScreenTick && mSeqMovie && SecondsSince(mTimer) > kSeqSkippableAfter) gSkipMovieFromTimeOut = true;
    MenuScreen::NotificationMessage(Message, pObject, Param1, Param2);
    // Without auto-exit the screen does not close itself: whoever pushed it has to pop it.
    if (!mAutoExit || gMoviePlayer == nullptr) return;
    // A paused movie is not playing either, so the pause is tested as well; otherwise pausing
    // would close the screen.
    const bool over = !gMoviePlayer->IsMoviePlaying() && !gMoviePlayer->mMoviePaused;
    if (over || Message == kPadAccept) {
        // Cleared before the pop is queued. The screen goes on receiving messages until the pop
        // happens, and each would otherwise queue another one.
        mAutoExit = false;
        if (cFEng::mInstance != nullptr) cFEng::mInstance->QueuePackagePop(1);
    }
}

bool FEAnyMovieScreen::CanStartRandomizingStrings() const
{
    // With no subtitler there is nothing to wait for, so the answer is yes.
    return mpSubtitler == nullptr || mpSubtitler->CanStartRandomizingStrings();
}

void FESubtitler::SetMovieName(const char* filename) { StoreMovieName(MovieFilename, filename, "FESubtitler"); }

MenuScreen* FESubtitler::Create(ScreenConstructorData* sd)
{
    return new (kMemCategory_FE, "FESubtitler", 0) FESubtitler(sd);
}

// Runs subtitles without a movie object of its own. The constructor therefore reports the first
// frame itself, after BeginningMovie has set the subtitler up.
FESubtitler::FESubtitler(ScreenConstructorData* sd) : MenuScreen(sd), mpSubtitler(SubTitler::CreateSubTitler(MovieFilename))
{
    if (mpSubtitler != nullptr) mpSubtitler->BeginningMovie(MovieFilename, PackageFilename);
    SubTitler::NotifyFirstFrame();
}

FESubtitler::~FESubtitler()
{
    // The name serves one screen only: the next one needs its own SetMovieName call first.
    MovieFilename[0] = '\0';
    delete mpSubtitler;
    mpSubtitler = nullptr;
}

void FESubtitler::NotificationMessage(unsigned long Message, FEObject* pObject, unsigned long Param1,
                                      unsigned long Param2)
{
    // The subtitler advances on the messages passed on here, before the base class sees them.
    if (mpSubtitler != nullptr) mpSubtitler->Update(static_cast<unsigned int>(Message));
    MenuScreen::NotificationMessage(Message, pObject, Param1, Param2);
}

MenuScreen* CreateFEAnyMovieScreen(ScreenConstructorData* sd) { return FEAnyMovieScreen::Create(sd); }
MenuScreen* CreateFESubtitler(ScreenConstructorData* sd) { return FESubtitler::Create(sd); }
