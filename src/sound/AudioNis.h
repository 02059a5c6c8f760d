// The cinematic's audio as the scene code drives it: the scene's sound
// stream, its playback clock, the exit sound of a skipped scene and the race
// countdown's stream. Each call goes to the main state's stream object and,
// at a scene's start and end, to the pause and control states that duck the
// rest of the mix. Nothing happens while sound or cinematic audio is off.
#pragma once

namespace zyl { namespace Audio {

class SFXObj_NISStream;

class AudioNis {
public:
    static void START_321Countdown();
    static void QueueNISButtonThrough(unsigned long nisKey, int);
    static void QueueNISStream(unsigned long nisKey, int n);
    // True while disabled: scenes never wait for their audio then.
    static bool IsNISStreamQueued();
    static void PlayNIS();
    static void NISFinished();
    // Milliseconds played, -1 without a stream.
    static int GetNisPlaybackTime();

    // State 0 of the main manager, its object of class 4; null without one.
    static SFXObj_NISStream* GetNisStream_Object();
};

}}  // namespace zyl::Audio
