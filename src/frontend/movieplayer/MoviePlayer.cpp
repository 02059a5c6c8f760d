// The movie player: see MoviePlayer.h.
#include "frontend/movieplayer/MoviePlayer.h"

#include <cstdio>

#include "core/Korb.hpp"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "devlink/MoskInterface.h"
#include "frontend/FEManager.h"
#include "frontend/movieplayer/MoviePlayerMemory.h"
#include "frontend/movieplayer/REVHW_VD.h"
#include "frontend/plenk/PlenkShape.h"
#include "frontend/rcmp/RcmpAvPlayer.h"
#include "frontend/subtitles/SubTitler.h"
#include "host/gx/GX.h"
#include "host/vi/VI.h"
#include "main/Joylog.h"
#include "main/Startup.h"
#include "platform/PlenkSyncTask.h"
#include "platform/PlenkThread.h"
#include "platform/startup/WiiHomeMenu.h"
#include "sound/SoundPause.h"
#include "sound/voice/RcmpAudioPlayer.h"
#include "world/TrackStreamer.h"

// Plays one movie at a time through this global player. MoviePlayer_StartUp creates it, Init must
// supply the settings before MoviePlayer_Play opens the movie and shows its first frame, and
// Update then decodes, detects the end, deletes the player and tells the front end. UpdateFunction
// records the end in fLiveStatus only; Update copies it to fStatus once the input log agrees, so a
// replay ends on the captured update. GXDrawDone comes before frames are released or the player is
// deleted, since the graphics processor may still be reading them.
MoviePlayer* gMoviePlayer = nullptr;
// Ticker value taken when play is requested, and -1 again after shutdown.
long long gMovieStartTime = -1;
TextureInfo* MovieTextureInfo = nullptr;

namespace {

// The home-button menu stays shut while a player exists.
constexpr int kMovieLockout = 4;
constexpr unsigned int kFullVolume = 127;

// Cuts a longer path to 255 characters and always terminates it.
void CopyPath(char (&to)[256], const char* from) { std::snprintf(to, sizeof(to), "%s", from); }

// Volumes outside 0 to 127 (a sign-extended setting reads as a huge one) are
// held to that range.
unsigned int HeldVolume(unsigned int volume)
{
    // Tested as signed first, so 0xFFFFFFFF gives 0 and not full volume, while 200 gives 127.
    if (static_cast<int>(volume) < 0) return 0;
    return volume > kFullVolume ? kFullVolume : volume;
}

void TellMovieComplete()
{
    if (FEManager::mInstance != nullptr) FEManager::mInstance->OnMovieComplete();
}

// The player's allocator for the shape package, made once.
Qx::Allocator::IAllocatorAdaptorPlenkShape* ShapeAllocator()
{
    static Qx::Allocator::IAllocatorAdaptorPlenkShape* sAdaptor =
        new (kMemCategory_MoviePlayer, "PlenkFileAllocator", 0) Qx::Allocator::IAllocatorAdaptorPlenkShape();
    return sAdaptor;
}

}  // namespace

// The sound default is read from the global switch when the settings are made, so later changes to
// the switch do not reach them.
MoviePlayer::Settings::Settings()
    : volume(kFullVolume), bufferSize(kDefaultBufferSize), activeController(0), type(0), movieId(0), preload(false),
      sound(IsSoundEnabled != 0), loop(false), pal(false), video_filename(), audio_filename()
{
}

MoviePlayer::Settings& MoviePlayer::Settings::operator=(const Settings& other)
{
    // Copying a path onto itself with snprintf is undefined, so self-assignment must stop here.
    if (this == &other) return *this;
    volume = other.volume;
    bufferSize = other.bufferSize;
    activeController = other.activeController;
    type = other.type;
    movieId = other.movieId;
    preload = other.preload;
    sound = other.sound;
    loop = other.loop;
    pal = other.pal;
    CopyPath(video_filename, other.video_filename);
    CopyPath(audio_filename, other.audio_filename);
    return *this;
}

MoviePlayer::MoviePlayer()
    : fCurFrameNum(0), fStatus(kStatusCreated), fLiveStatus(kStatusCreated), mTicker(0), mTickerFirstTime(true),
      mMoviePaused(false), mili_seconds(0), seconds(0), minutes(0), milliseconds(0.0f), prevMilliseconds(0.0f),
      fPlayer(nullptr), CurFrame(nullptr), mAllocator(ShapeAllocator())
{
    // These hooks must be in place before Play, which takes the player's memory through
    // RCMP::Alloc.
    RCMP::rcmp_sys.AllocMemFunc = RCMP_PlayerAllocAlign;
    RCMP::rcmp_sys.FreeMemFunc = RCMP_PlayerFree;
    RCMP::rcmp_sys.m_DefaultMemDir = 0;
    PlenkShape::GraphObject::SetAllocator(mAllocator);
    if (WiiHomeMenu::mObj != nullptr) WiiHomeMenu::mObj->Lockout(kMovieLockout);
}

MoviePlayer::~MoviePlayer()
{
    RCMP::Delete(fPlayer);
    fPlayer = nullptr;
    // The frame came from the player just deleted, so the pointer is only dropped.
    CurFrame = nullptr;
    PlatFinishMovie();
    if (WiiHomeMenu::mObj != nullptr) WiiHomeMenu::mObj->CancelLockout(kMovieLockout);
}

void MoviePlayer::ResetTimer()
{
    mTicker = 0;
    mTickerFirstTime = true;
    mMoviePaused = false;
    mili_seconds = seconds = minutes = 0;
    milliseconds = prevMilliseconds = 0.0f;
}

void MoviePlayer::Init(const Settings& settings)
{
    mSettings = settings;
    ResetTimer();
}

// A PAL field lasts 20 ms; otherwise 16, the 60 Hz period cut to whole milliseconds. GetFirstFrame
// doubles it, giving 40 or 32.
int MoviePlayer::GetMillisecondsPerFrame() { return VIGetTvFormat() == VI_PAL ? 20 : 16; }

void MoviePlayer::GetFirstFrame()
{
    CurFrame = fPlayer->GetFirstFrame(kFramesOutstanding, 2 * GetMillisecondsPerFrame());
}

void MoviePlayer::Play()
{
    if (SkipMovies != 0) {
        // A skipped movie still reports completion, so that whoever waits for its end can go on.
        // No status changes and the player object stays.
        TellMovieComplete();
        return;
    }
    void* block = RCMP::Alloc("", sizeof(RCMP::AV_PLAYER), alignof(RCMP::AV_PLAYER));
    if (block != nullptr) {
        // Built in place in the library's own memory, because the destructor gives it back through
        // RCMP::Delete.
        fPlayer = new (block) RCMP::AV_PLAYER(mSettings.video_filename, mSettings.bufferSize, mSettings.audio_filename,
                                              mSettings.preload ? RCMP::PRELOAD : RCMP::STREAM,
                                              mSettings.sound ? RCMP::SOUND_ON : RCMP::SOUND_OFF,
                                              &zyl::Audio::RcmpPlayerFactory::Instance());
    }
    if (fPlayer == nullptr) {
        fStatus = fLiveStatus = kStatusFailed;
        return;
    }
    GetFirstFrame();
    if (mSettings.sound) fPlayer->SetVol(HeldVolume(mSettings.volume));
    ++fCurFrameNum;
    // Held while the first frame is handed to the display and the subtitles and front end are
    // told; the UnPause at the end starts the movie once all are ready.
    fPlayer->Pause();
    // No first frame counts as a finished movie. The status never becomes playing, so Update does
    // nothing afterwards.
    if (CurFrame == nullptr) {
        TellMovieComplete();
        return;
    }
    PlatSetFirstMovieFrame(MovieTextureInfo, CurFrame->m_Shp, mSettings.type == 0);
    SubTitler::NotifyFirstFrame();
    if (FEManager::mInstance != nullptr) FEManager::mInstance->OnMovieStarted();
    fStatus = fLiveStatus = kStatusPlaying;
    if (Mosk::MoskInterface::IsConnected()) {
        if (Mosk::TelemetryPlugin* telemetry = Mosk::MoskInterface::GetTelemetryPlugin())
            telemetry->LogAsset("FMV", mSettings.video_filename, nullptr, 1);
    }
    fPlayer->UnPause();
}

void MoviePlayer::UpdateFunction()
{
    static bool sUpdating = false;
    // The tasks and the yield below can run other code; a call that comes back in here returns at
    // once and does not release the same frame twice.
    if (sUpdating) return;
    sUpdating = true;
    SYNCTASK_run();
    THREAD_yield(0);
    if (CurFrame != nullptr && fPlayer != nullptr && fPlayer->IsTimeForDecode()) {
        // The old planes may still be drawn from.
        GXDrawDone();
        fPlayer->m_pdecoder->ReleaseFrame(CurFrame);
        // A null frame means there are no more pictures. Later calls then skip decoding and only
        // wait for the sound.
        CurFrame = fPlayer->GetFrame(fPlayer->m_GoalFrame);
        if (CurFrame != nullptr) {
            ++fCurFrameNum;
            // A dropped frame is still counted and kept in CurFrame, so that it is released next
            // time, but the display gets null in place of its planes.
            if (gREVVD != nullptr) gREVVD->SetCurrentFrame(CurFrame->m_dropFrameFlag ? nullptr : CurFrame->m_Shp);
        }
    }
    // Sound that outlasts the pictures keeps the movie going; both must be over. Without a player
    // there is nothing to wait for.
    const bool ended = CurFrame == nullptr && (fPlayer == nullptr || fPlayer->IsAudioFinished());
    if (ended) {
        GXDrawDone();
        fLiveStatus = kStatusEnded;
    }
    sUpdating = false;
}

void MoviePlayer::Update()
{
    if (fStatus != kStatusPlaying) return;
    UpdateFunction();
    bool ended = fLiveStatus != kStatusPlaying;
    if (Joylog::IsReplaying()) {
        // The captured flag replaces the live result in both directions: if the live decode ends
        // three updates early, the movie still counts as playing for those three.
        ended = Joylog::GetData(32, JOYLOG_CHANNEL_MOVIE_PLAYER_STATUS) != 0;
        // The capture ended here, so the replay does, however far behind the
        // live decode is: waiting for it would never end on the replay's
        // clock, which stands still until the frame is done.
        if (ended && fLiveStatus != kStatusEnded) {
            GXDrawDone();
            fLiveStatus = kStatusEnded;
        }
    }
    // One value is logged for each update made while playing, so an added or skipped call would
    // put capture and replay out of step.
    Joylog::AddData(ended ? 1 : 0, 32, JOYLOG_CHANNEL_MOVIE_PLAYER_STATUS);
    if (!ended) return;
    fStatus = fLiveStatus;
    // This deletes the player, normally this very object, so no member may be touched afterwards.
    // The front end is told last, when gMoviePlayer is already null and a new player can be
    // created.
    MoviePlayer_ShutDown();
    TellMovieComplete();
}

void MoviePlayer::Pause()
{
    if (fPlayer != nullptr) {
        GXDrawDone();
        fPlayer->Pause();
    }
    // Set even without an open movie. fStatus stays at playing, so Update keeps running during a
    // pause.
    mMoviePaused = true;
    if (SubTitler::s_pCurrentSubtitler != nullptr) SubTitler::s_pCurrentSubtitler->Pause();
}

void MoviePlayer::UnPause(bool mute)
{
    if (fPlayer != nullptr) {
        GXDrawDone();
        // Silenced before restarting so that no sound slips out. Unpausing later without mute does
        // not bring the volume back.
        if (mute) fPlayer->SetVol(0);
        fPlayer->UnPause();
    }
    mMoviePaused = false;
    if (SubTitler::s_pCurrentSubtitler != nullptr) SubTitler::s_pCurrentSubtitler->UnPause();
}

void MoviePlayer::Stop()
{
    // Only marks the player as stopped: the movie stays open until shutdown, and Update, seeing
    // the status, reports no completion.
    fStatus = fLiveStatus = kStatusStopped;
    ResetTimer();
}

void MoviePlayer_StartUp()
{
    ShapeAllocator();
    if (gMoviePlayer == nullptr) gMoviePlayer = new (kMemCategory_MoviePlayer, "MoviePlayer", 0) MoviePlayer();
}

void MoviePlayer_Play()
{
    if (gMoviePlayer == nullptr) return;
    gMovieStartTime = bGetTicker();
    gMoviePlayer->Play();
}

void MoviePlayer_ShutDown()
{
    GXDrawDone();
    gMovieStartTime = -1;
    MoviePlayer* player = gMoviePlayer;
    // Cleared before the delete, so code reached from the destructor finds no player. With none to
    // begin with, the delete does nothing and the rest still runs.
    gMoviePlayer = nullptr;
    delete player;
    zyl::Audio::SoundPause::Instance().Resume(eSNDPAUSE_FMV, "movie_done");
    // Comes after the pointer is cleared, so GiveTheMoviePlayerBandwidth already answers false
    // when loading is refreshed.
    TheTrackStreamer.RefreshLoading();
}

bool GiveTheMoviePlayerBandwidth() { return gMoviePlayer != nullptr && gMoviePlayer->IsMoviePlaying(); }
