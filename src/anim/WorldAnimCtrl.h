// The time controller of a world animation: key-frame time at 15 frames a
// second, with a master delay before the first play, a local delay before
// each loop, and linear (once or looping) or ping-pong playback.
#pragma once

#include "anim/AnimClock.h"
#include "core/CoreTypes.h"
#include "core/list/bList.hpp"

enum : u32 {
    WAC_PLAY_TYPE_FLAG_LINEAR = kAnimClockLinear,
    WAC_PLAY_TYPE_FLAG_PINGPONG = kAnimClockPingPong,
    WAC_PLAY_FLAG_LOOP = kAnimClockLoop,
    WAC_START_FLAG_DELAY_MASTER = kAnimClockDelayMaster,
    WAC_START_FLAG_DELAY_LOCAL = kAnimClockDelayLocal,
};

class WorldAnimCtrl : public bTNode<WorldAnimCtrl> {
public:
    WorldAnimCtrl() { Clear(); }
    ~WorldAnimCtrl() { Clear(); }

    void Clear();
    void Play() { PlayState = eACPS_PLAYING; }
    void Pause() { PlayState = eACPS_PAUSED; }
    // Back to the first frame, paused, ready for the trigger that plays it.
    void JumpToBeginForTrigger();
    // Advances by dt seconds; true when a play once (not looping) reached its end.
    bool AdvanceAnimTime(float dt);

    eAC_PlaybackDirection PlayDirection;
    eAC_StartType StartType;
    eAC_PlayState PlayState;
    float MasterDelayElapsed;  // seconds
    float LocalDelayElapsed;
    u32 m_flags;
    int m_loop_range_start;
    int m_loop_range_end;
    float m_f_speed_modifier;
    float m_fframe;
    int m_startTime;
    float m_timeScale;
    float m_animLength;  // frames
    float m_evalTime;    // frames
    float m_masterDelayTime;  // seconds
    float m_localDelayTime;
};
