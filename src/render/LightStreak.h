// Light streaks: glowing trails that run along a spline in the garage, loop,
// freeze at a point or fade out, and the manager that keeps them.
#pragma once

#include "attrib/gen/AttribGen.h"
#include "core/list/bList.hpp"
#include "core/math/bVector.h"

class EmitterDataAttribWrapper;
class QuickSpline;
struct TextureInfo;

class LightStreak : public bTNode<LightStreak> {
public:
    enum State { State_LOOP = 0, State_WAITING_TO_LOOP = 1, State_FROZEN = 2, State_FINISHING_UP = 3, State_DEAD = 4 };

    LightStreak(const Attrib::Collection* streak, QuickSpline* spline, EmitterDataAttribWrapper* emitterData);
    ~LightStreak();
    LightStreak(const LightStreak&) = delete;
    LightStreak& operator=(const LightStreak&) = delete;

    void Update(float dt, const bVector3& offset);
    void FinishUp();
    // Spline parameter per second, and the streak's length in parameter units.
    float ReadTelluxSpeed();
    float ReadTelluxLength() const;
    float ClampToSpline(float t) const;

    bVector3 m_PositionOffset;
    Attrib::Gen::lightstreak m_TelluxLightStreak;
    QuickSpline* m_SplinePath;
    EmitterDataAttribWrapper* m_EmitterData;  // owned
    float m_PosOnSplineHead;
    float m_PosOnSplineTail;
    float m_Speed = 0.0f;
    float m_FreezePoint = 1.0f;
    float m_WaitTime = 0.0f;
    float m_WaitTimeLeft = 0.0f;
    State m_State = State_LOOP;
    float m_AlphaScale = 1.0f;
    float m_AlphaDecrement = 0.0f;
    TextureInfo* m_TextureInfo = nullptr;
};

class LightStreakManager {
public:
    static constexpr int kCapacity = 16;
    // Forgets every streak (their owner deletes them).
    void Clear() { mNumStreaks = 0; }
    LightStreak* mStreaks[kCapacity] = {};
    int mNumStreaks = 0;
};

extern LightStreakManager gLightStreakManager;
