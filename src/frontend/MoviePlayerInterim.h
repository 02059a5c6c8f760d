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
    bool mPlaying = false;
    bool mPaused = false;
    int mUpdates = 0;
};
extern MoviePlayer* gMoviePlayer;
