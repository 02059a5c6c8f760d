// The play clock shared by the animation controllers of scenes and of the
// world: a master delay before the first play, a local delay before each
// loop, then linear (once or looping) or ping-pong playback over a range of
// frames. The controllers keep the clock's fields under the same names.
#pragma once

#include "core/math/bScalar.h"

enum eAC_PlaybackDirection { eACPD_FWD = 0, eACPD_REV = 1 };
enum eAC_StartType { eACST_IMMEDIATE = 0, eACST_TRIGGERED = 1 };
enum eAC_PlayState { eACPS_STOPPED = 0, eACPS_PLAYING = 1, eACPS_PAUSED = 2 };

enum : unsigned int {
    kAnimClockLinear = 0x08,
    kAnimClockPingPong = 0x10,
    kAnimClockLoop = 0x20,
    kAnimClockDelayMaster = 0x80,
    kAnimClockDelayLocal = 0x100,
};

// Linear wins when both play types are set; neither set plays linear.
inline unsigned int AnimClockPlayType(unsigned int flags)
{
    if ((flags & kAnimClockLinear) && (flags & kAnimClockPingPong)) return flags & ~kAnimClockPingPong;
    if (!(flags & (kAnimClockLinear | kAnimClockPingPong))) return flags | kAnimClockLinear;
    return flags;
}

// A clock at rest: stopped at frame 0, forwards, started at once, no delays
// run, at full speed; the flags and loop range cleared.
template <typename Ctrl>
void ClearAnimClock(Ctrl& c)
{
    c.PlayDirection = eACPD_FWD;
    c.StartType = eACST_IMMEDIATE;
    c.PlayState = eACPS_STOPPED;
    c.MasterDelayElapsed = c.LocalDelayElapsed = 0.0f;
    c.m_flags = 0;
    c.m_loop_range_start = c.m_loop_range_end = 0;
    c.m_fframe = 0.0f;
    c.m_startTime = 0;
    c.m_timeScale = 1.0f;
    c.m_animLength = c.m_evalTime = 0.0f;
    c.m_masterDelayTime = c.m_localDelayTime = 0.0f;
}

// Whether a delay of `delay` seconds, `elapsed` seconds run, still holds the clock.
inline bool AnimClockWaits(bool enabled, float scale, float fps, float elapsed, float delay, float time, float end)
{
    return enabled && scale * fps * elapsed < fps * delay && time < end;
}

// One step of dt seconds at `scale` x `fps` frames a second over [start, end];
// true when a linear play that does not loop reached its end.
template <typename Ctrl>
bool AdvanceAnimClock(Ctrl& c, float dt, float scale, float fps, float start, float end)
{
    const float step = scale * fps * dt;
    const float length = end - start;
    float time = c.m_evalTime;
    bool reachedEnd = false;
    const bool masterWaits = AnimClockWaits(c.m_flags & kAnimClockDelayMaster, scale, fps, c.MasterDelayElapsed,
                                            c.m_masterDelayTime, time, end);
    const bool localWaits = AnimClockWaits(c.m_flags & kAnimClockDelayLocal, scale, fps, c.LocalDelayElapsed,
                                           c.m_localDelayTime, time, end);
    if (masterWaits || localWaits) {
        // A standing clock (scale 0) never counts a delay down.
        if (scale != 0.0f) {
            float& elapsed = masterWaits ? c.MasterDelayElapsed : c.LocalDelayElapsed;
            const float delayFrames = fps * (masterWaits ? c.m_masterDelayTime : c.m_localDelayTime);
            const float frames = scale * fps * elapsed + step;
            // The frames past the delay carry into the time.
            if (frames > delayFrames) time += bFMod(frames, delayFrames);
            elapsed = frames / scale / fps;
        }
    } else if (c.m_flags & kAnimClockLinear) {
        time += step;
        if (time > end) {
            if (c.m_flags & kAnimClockLoop) {
                time -= length;
                c.LocalDelayElapsed = 0.0f;
            } else {
                time = end;
                reachedEnd = true;
            }
        }
    } else if (c.PlayDirection == eACPD_FWD) {
        time += step;
        if (time > end) {
            c.PlayDirection = eACPD_REV;
            time = end - (time - end);
        }
    } else {
        time -= step;
        if (time < start) {
            time = start;
            c.PlayDirection = eACPD_FWD;
            c.LocalDelayElapsed = 0.0f;
        }
    }
    c.m_evalTime = time;
    return reachedEnd;
}
