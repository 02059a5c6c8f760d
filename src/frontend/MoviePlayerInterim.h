// The full-screen movie player.
// Interim: playing and paused flags and a count of updates, until the movie player is built.
#pragma once

class MoviePlayer {
public:
    // What to play: the files, whether with sound, looping, its kind and volume.
    struct Settings {
        char video_filename[256] = {};
        char audio_filename[256] = {};
        bool sound = true;
        bool loop = false;
        int type = 0;
        int volume = 0;
    };
    // Interim: the settings are kept for the next play.
    void Init(const Settings& settings) { mSettings = settings; }
    Settings mSettings;
    bool IsMoviePlaying() const { return mPlaying; }
    void Pause() { mPaused = true; }
    void UnPause(bool) { mPaused = false; }
    void Stop() { mPlaying = false; mPaused = false; }
    void Update() { ++mUpdates; }
    // The player's state: kStatePlaying while a movie plays, else 0.
    static constexpr int kStatePlaying = 5;
    int GetState() const { return mPlaying ? kStatePlaying : 0; }
    bool mPlaying = false;
    bool mPaused = false;
    int mUpdates = 0;
};
extern MoviePlayer* gMoviePlayer;
// Draws the current picture: the movie layer's draw routine. Interim: nothing to draw yet.
inline void REVDrawMovie() {}
// Shuts the player down. Interim: counts the calls.
inline int gMoviePlayerShutDowns = 0;
inline void MoviePlayer_ShutDown() { ++gMoviePlayerShutDowns; }
// Starts the player up and plays what it was set up with.
// Interim: count the calls and keep the last settings, in the player when there is one.
inline int gMoviePlayerStartUps = 0;
inline int gMoviePlayerPlays = 0;
inline MoviePlayer::Settings gMoviePlayerLastSettings;
inline void MoviePlayer_StartUp() { ++gMoviePlayerStartUps; }
inline void MoviePlayer_Play()
{
    ++gMoviePlayerPlays;
    if (gMoviePlayer != nullptr) {
        gMoviePlayerLastSettings = gMoviePlayer->mSettings;
        gMoviePlayer->mPlaying = true;
    }
}
