// The full-screen movie player: one movie at a time, through the movie
// package's player, with its picture handed to the movie layer's back end.
#pragma once

#include "platform/input/IUnplugErrorAllowable.h"

namespace RCMP {
class AV_PLAYER;
struct FRAME;
}  // namespace RCMP
namespace Qx { namespace Allocator { class IAllocatorAdaptorPlenkShape; } }
struct TextureInfo;

class MoviePlayer : public IUnplugErrorAllowable {
public:
    struct Settings {
        Settings();
        Settings(const Settings& other) { *this = other; }
        Settings& operator=(const Settings& other);

        unsigned int volume;      // 0 to 127
        unsigned int bufferSize;  // the video stream's buffer
        unsigned int activeController;
        int type;  // 0: the VP6 picture layout
        int movieId;
        bool preload;  // read the whole file first instead of streaming it
        bool sound;
        bool loop;
        bool pal;
        char video_filename[256];
        char audio_filename[256];
    };

    // fStatus and fLiveStatus.
    enum {
        kStatusEnded = 0,  // live status only: no more pictures and the sound has finished
        kStatusStopped = 1,
        kStatusFailed = 2,  // the package's player could not be made
        kStatusCreated = 3,
        kStatusPlaying = 5,
    };
    static constexpr unsigned int kDefaultBufferSize = 0x200000;
    // Pictures the package may hand out at once, and the lead in frame times.
    static constexpr unsigned long kFramesOutstanding = 2;

    MoviePlayer();
    ~MoviePlayer() override;
    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;

    void Init(const Settings& settings);
    void Play();
    // Once a front-end frame; only a playing movie advances.
    void Update();
    void Pause();
    // Resumes; with `mute` the sound comes back at volume 0.
    void UnPause(bool mute);
    void Stop();
    bool IsMoviePlaying() const { return fStatus >= kStatusCreated && fStatus <= kStatusPlaying; }
    bool IsUnplugMessageAllowed() override { return false; }
    // 20 on a PAL display, else 16.
    static int GetMillisecondsPerFrame();

    Settings mSettings;
    unsigned int fCurFrameNum;
    int fStatus;
    int fLiveStatus;
    unsigned int mTicker;
    bool mTickerFirstTime;
    bool mMoviePaused;
    int mili_seconds, seconds, minutes;
    float milliseconds, prevMilliseconds;
    RCMP::AV_PLAYER* fPlayer;
    RCMP::FRAME* CurFrame;
    Qx::Allocator::IAllocatorAdaptorPlenkShape* mAllocator;

private:
    void ResetTimer();
    void GetFirstFrame();
    void UpdateFunction();
};

extern MoviePlayer* gMoviePlayer;
// The game ticker when the movie started; -1 after shut-down.
extern long long gMovieStartTime;
extern TextureInfo* MovieTextureInfo;

// Makes the player when there is none.
void MoviePlayer_StartUp();
void MoviePlayer_Play();
// Deletes the player and gives back the sound the movie paused.
void MoviePlayer_ShutDown();
// Whether a movie has the disc and the frame to itself.
bool GiveTheMoviePlayerBandwidth();
