// The cinematic's audio: the scene's sound stream, its playback clock and the
// button-through sound of a skipped scene.
// Interim: the requests are recorded until game audio is built; a queued
// stream is always ready and no stream reports a playback time.
#pragma once

namespace zyl { namespace Audio {

class AudioNis {
public:
    static bool IsNISStreamQueued() { return true; }
    static void QueueNISStream(unsigned int sceneHash, int track)
    {
        sQueuedScene = sceneHash;
        sQueuedTrack = track;
    }
    static void PlayNIS() { ++sPlays; }
    // Milliseconds played; negative when the stream reports none.
    static int GetPlaybackTimeMs() { return -1; }
    static void NISFinished() { ++sFinished; }
    static void QueueButtonThrough(unsigned int sceneHash) { sButtonThrough = sceneHash; }
    // The race countdown's sound stream.
    static void START_321Countdown() { ++sCountdownStarts; }

    static inline unsigned int sQueuedScene = 0;
    static inline int sQueuedTrack = 0;
    static inline int sPlays = 0;
    static inline int sFinished = 0;
    static inline unsigned int sButtonThrough = 0;
    static inline int sCountdownStarts = 0;
};

}}  // namespace zyl::Audio
