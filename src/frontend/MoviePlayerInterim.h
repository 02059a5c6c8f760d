// The full-screen movie player.
// Interim: playing and paused flags and a count of updates, until the movie player is built.
#pragma once

class MoviePlayer {
public:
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
// Shuts the player down. Interim: counts the calls.
inline int gMoviePlayerShutDowns = 0;
inline void MoviePlayer_ShutDown() { ++gMoviePlayerShutDowns; }
