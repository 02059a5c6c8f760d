// The animation controller: plays up to four function objects (translations,
// rotations, scales, a spare) on one skeleton at 30 frames a second, with
// delays, loops and ping-pong, and makes the global bone matrices.
#pragma once

#include "anim/AnimBanks.h"
#include "anim/AnimClock.h"
#include "anim/AnimPart.h"
#include "anim/qxgl4/FnAnim.h"
#include "core/list/bList.hpp"

// Which channels UpdateAnimPose evaluates.
extern bool Anim_Apply_Rots;
extern bool Anim_Apply_Scales;
extern bool Anim_Apply_Trans;

class CAnimCtrl : public bTNode<CAnimCtrl> {
public:
    enum : unsigned int {
        kApplyInvBaseMatrix = 0x01,
        kPlayForward = kAnimClockLinear,
        kPingPong = kAnimClockPingPong,
        kLoop = kAnimClockLoop,
        kUseLoopRange = 0x40,
        kDelayMaster = kAnimClockDelayMaster,
        kDelayLocal = kAnimClockDelayLocal,
    };
    enum { kChannelTrans = 0, kChannelRots = 1, kChannelScales = 2, kNumChannels = 4 };

    CAnimCtrl() { Clear(); }
    ~CAnimCtrl() { Purge(); }
    CAnimCtrl(const CAnimCtrl&) = delete;
    CAnimCtrl& operator=(const CAnimCtrl&) = delete;

    void Clear();
    // Frees the pose buffers and returns the channels' objects to the pool.
    void Cleanup();
    void Purge()
    {
        Cleanup();
        Clear();
    }
    bool CreateFnAnimFromBank(CAnimBank* bank, int index, int channel);
    // False when no loaded bank holds the name.
    bool CreateFnAnimFromNamehash(unsigned int nameHash, int channel);
    // True only when a forward play that does not loop reached its end.
    bool AdvanceAnimTime(float dt);
    // Evaluates the channels at the time into global matrices; once a render
    // frame unless forced (1 when the frame's pose stands, else 0).
    int UpdateAnimPose(bool force);
    void CorrectCharacters();

    eAC_PlaybackDirection PlayDirection;
    eAC_StartType StartType;
    eAC_PlayState PlayState;
    float MasterDelayElapsed;
    float LocalDelayElapsed;
    unsigned int m_NameHash;
    CAnimPart m_animPart;
    unsigned int m_flags;
    int m_loop_range_start;
    int m_loop_range_end;
    float m_f_loop_start;
    float m_f_loop_end;
    QxGL4Anim::FnAnim* m_pFnAnim[kNumChannels];
    float m_fframe;
    float m_startTime;
    float m_timeScale;
    float m_animLength;  // frames
    float m_evalTime;    // frames
    float m_masterDelayTime;  // seconds
    float m_localDelayTime;
    unsigned int m_evalTimeStamp;
    unsigned int m_eFrameCounterTimeStamp;
    int m_isAllocated;
};
