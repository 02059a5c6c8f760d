// The object walks of a package's load and unload: see FEngObjectCallbacks.h.
#include "frontend/FEngObjectCallbacks.h"

#include <cstdio>
#include <cstring>

#include "attrib/gen/AttribGen.h"
#include "core/hash/bStringHash.h"
#include "frontend/FEManager.h"
#include "frontend/FEngInterfaces.h"
#include "frontend/cFEngRender.h"
#include "frontend/localization/Languages.h"
#include "frontend/movieplayer/MoviePlayer.h"
#include "frontend/cFEng.h"
#include "frontend/feng/FEGroup.h"
#include "frontend/feng/FEImage.h"
#include "frontend/feng/FEPackage.h"
#include "frontend/feng/FEString.h"
#include "host/os/OSReport.h"
#include "main/Startup.h"
#include "platform/gamefile/bFile.h"

namespace {
// Visits a package's objects one at a time; each Callback returns true to continue the walk or
// false to end it. The movie starter and stopper end it at the first movie object, while the
// others go on through the rest. Starting a movie checks its name, builds the disc paths, picks
// sound and volume, then drives the shared gMoviePlayer. When the movie cannot play, the finished
// message is queued to the package instead. The other walks change flags, visibility, text or
// cached draws in place.
constexpr unsigned long kButtonFlag = 0x10000000;
// Sent to a package when its movie finished (or could not play).
constexpr unsigned int kMovieFinishedMessage = 0xC3960EB9u;
constexpr unsigned int kMovieFinishedParam = 0xFFFF;
constexpr int kMoviePathSize = 256;

void QueueMovieFinished(FEPackage* package)
{
    if (cFEng::mInstance != nullptr && package != nullptr)
        cFEng::mInstance->QueueGameMessage(kMovieFinishedMessage, package->name, kMovieFinishedParam);
}

// The front end's sound settings, where the movies' volumes are kept.
constexpr unsigned int kMovieSoundCollection = 0xC831160Au;

// The volume the settings give the movie; the player's own default when they
// give none (the settings are optional data).
int MovieVolume(const char* name, int fallback)
{
    const Attrib::Gen::frontend_sfx sfx(kMovieSoundCollection, 0);
    if (!sfx.IsValid()) return fallback;
    // Settings entries are keyed by the hash of the bare movie name, without folder or suffix; the
    // first match wins.
    const unsigned int hash = bStringHash(name);
    for (unsigned int i = 0; i < sfx.Num_MovieVolumes(); ++i)
        if (sfx.MovieVolumes(i).mMovieHash == hash) return sfx.MovieVolumes(i).mVolume;
    return fallback;
}

// Formats a movie path; false when it did not fit.
bool MoviePath(char (&path)[kMoviePathSize], const char* name, const char* suffix)
{
    const int n = std::snprintf(path, sizeof(path), "MOVIES\\Widescreen\\%s%s", name, suffix);
    // snprintf returns the length it needed, not what it wrote, so 256 or more means the path was
    // cut.
    return n >= 0 && n < kMoviePathSize;
}
}  // namespace

bool FEngIsSafeMovieName(const char* name)
{
    // This bounds the name alone; MoviePath checks the whole path. A name of 240 characters passes
    // here but needs 262 with the 18 of the folder and the 4 of ".vp6", so it is refused there.
    if (name == nullptr || name[0] == '\0' || std::strlen(name) >= static_cast<size_t>(kMoviePathSize)) return false;
    if (std::strchr(name, '/') != nullptr || std::strchr(name, '\\') != nullptr || std::strchr(name, ':') != nullptr)
        return false;
    return std::strstr(name, "..") == nullptr;
}

bool FEngMovieStarter::Callback(FEObject* obj)
{
    if (obj->Type != FE_Movie) return true;
    // Set before any early return, so it also names a movie that was skipped or refused.
    mStarted = obj;
    if (SkipMovies != 0) {
        QueueMovieFinished(pPackage);
        return false;
    }
    // For a movie object the handle holds a pointer to its name.
    const char* name = reinterpret_cast<const char*>(obj->Handle);
    char video[kMoviePathSize], audio[kMoviePathSize], english[kMoviePathSize];
    char language[40];
    std::snprintf(language, sizeof(language), "_%s.sps", GetLanguageName(GetCurrentLanguage()));
    // The order matters: the name is checked before it is formatted into a path. A refused name
    // leaves the buffers unfilled, which is why the test below looks at named before it reads
    // video.
    const bool named = FEngIsSafeMovieName(name) && MoviePath(video, name, ".vp6") && MoviePath(audio, name, language) &&
                       MoviePath(english, name, "_english.sps");
    if (!named) OSReport("FEngMovieStarter: movie name \"%s\" refused\n", name != nullptr ? name : "");
    if (!named || !bFileExists(video)) {
        // The flow waiting on the movie hears that it started and finished.
        if (named) OSReport("FEngMovieStarter: the movie file \"%s\" does not exist\n", video);
        if (FEManager::mInstance != nullptr) FEManager::mInstance->OnMovieStarted();
        QueueMovieFinished(pPackage);
        return false;
    }
    MoviePlayer_StartUp();
    MoviePlayer::Settings settings;
    // The player's default goes in as the fallback, so a movie without an entry keeps it.
    settings.volume = static_cast<unsigned int>(MovieVolume(name, static_cast<int>(settings.volume)));
    // Copies the whole 256-byte buffer, not just the text, so the settings' field must be at least
    // that large.
    std::memcpy(settings.video_filename, video, sizeof(video));
    // Sound is tried in the current language, then in English; with neither the movie plays
    // silent.
    if (bFileExists(audio)) {
        std::memcpy(settings.audio_filename, audio, sizeof(audio));
    } else if (bFileExists(english)) {
        std::memcpy(settings.audio_filename, english, sizeof(english));
    } else {
        OSReport("FEngMovieStarter: the movie audio file \"%s\" does not exist; playing without sound\n", audio);
        settings.audio_filename[0] = '\0';
        settings.sound = false;
    }
    settings.loop = true;
    settings.type = 0;
    if (gMoviePlayer != nullptr) gMoviePlayer->Init(settings);
    MoviePlayer_Play();
    return false;
}

bool FEngMovieStopper::Callback(FEObject* obj)
{
    if (obj->Type != FE_Movie) return true;
    if (gMoviePlayer != nullptr) gMoviePlayer->Stop();
    MoviePlayer_ShutDown();
    return false;
}

bool FEngHidePCObjects::Callback(FEObject* obj)
{
    if ((obj->Flags & kPCOnlyFlags) == 0) return true;
    FE::Object::SetVisibility(obj, false);
    // A hidden object must not stay marked as a button; the forced update is requested after both
    // changes.
    obj->Flags &= ~kButtonFlag;
    obj->Flags |= FF_ForceUpdate;
    return true;
}

bool FEngTransferFlagsToChildren::Callback(FEObject* obj)
{
    // Only the requested flags that the group really has are passed on. With 0x6 requested and 0x2
    // set on the group, its children get 0x2.
    const unsigned long carried = obj->Flags & FlagToTransfer;
    if (obj->Type != FE_Group || carried == 0) return true;
    for (FEObject* child = static_cast<FEGroup*>(obj)->GetFirstChild(); child != nullptr; child = child->GetNextObject()) {
        child->Flags |= carried;
        // The child has its flags by now, so a nested group passes them further down together with
        // requested flags of its own.
        Callback(child);
    }
    return true;
}

bool RenderObjectDisconnect::Callback(FEObject* obj)
{
    if (pFEngRenderer != nullptr) pFEngRenderer->RemoveCachedRender(obj);
    return true;
}

bool ObjectDirtySetter::Callback(FEObject* obj)
{
    obj->Flags |= FF_DirtyFlags;
    // Packs came or go: an image binds its texture again when next drawn.
    if (obj->Type == FE_Image || obj->Type == FE_MultiImage || obj->Type == FE_AnimImage)
        if (FEImage* image = dynamic_cast<FEImage*>(obj)) image->ForgetTexture();
    if (cFEngRender::mInstance != nullptr) cFEngRender::mInstance->RemoveCachedRender(obj);
    return true;
}

bool ObjectVisibilitySetter::Callback(FEObject* obj)
{
    FE::Object::SetVisibility(obj, Visible);
    return true;
}

bool FEngSetGroupLanguageHash::Callback(FEObject* obj)
{
    if (FEString* text = FEObjectAs<FEString>(obj, FE_String)) FE::String::SetLanguageHash(text, Hash);
    return true;
}

bool FEngSetGroupString::Callback(FEObject* obj)
{
    if (obj->Type == FE_String) FE::String::SetString(obj, string);
    return true;
}

bool FEngGroupFEPrintf::Callback(FEObject* obj)
{
    FEString* text = FEObjectAs<FEString>(obj, FE_String);
    if (text == nullptr) return true;
    char copy[1024];
    // Each text gets a fresh copy because the store function takes a writable buffer. Text beyond
    // 1023 characters is cut.
    std::snprintf(copy, sizeof(copy), "%s", string);
    FEngStoreFormattedText(text, copy);
    return true;
}
