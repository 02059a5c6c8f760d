// Garage light streaks moving along their splines.
#include "render/LightStreak.h"

#include <algorithm>

#include "core/Korb.hpp"
#include "core/spline/QuickSpline.h"
#include "render/particles/EmitterData.h"

// Moves the head and tail of each streak along a spline, in units of the spline's parameter.
// Update rereads speed and length from the attributes and then steps a state machine: loop, wait,
// freeze, finish up or dead. FinishUp starts the fade, and it divides by the speed that Update
// stored, so an Update has to come first.
LightStreakManager gLightStreakManager;

LightStreak::LightStreak(const Attrib::Collection* streak, QuickSpline* spline, EmitterDataAttribWrapper* emitterData)
    : m_PositionOffset(0.0f, 0.0f, 0.0f),
      m_TelluxLightStreak(const_cast<Attrib::Collection*>(streak), 0),
      m_SplinePath(spline),
      m_EmitterData(emitterData),
      m_PosOnSplineHead(spline != nullptr ? spline->MinParam : 0.0f),
      m_PosOnSplineTail(m_PosOnSplineHead)
{
}

// The spline is not owned and stays.
LightStreak::~LightStreak() { delete m_EmitterData; }

float LightStreak::ClampToSpline(float t) const
{
    return std::clamp(t, m_SplinePath->MinParam, m_SplinePath->MaxParam);
}

float LightStreak::ReadTelluxSpeed()
{
    if (m_SplinePath->Length == 0.0f) m_SplinePath->CalibrateLength(16);
    bAssertMsg(m_SplinePath->Length > 0.0f, "m_SplinePath->GetLength() > 0.0f");
    // Converts distance per second to parameter per second: speed 10 on a spline of length 20 with
    // parameters 0 to 4 gives 2.
    return m_TelluxLightStreak.Speed() * (m_SplinePath->MaxParam - m_SplinePath->MinParam) / m_SplinePath->Length;
}

float LightStreak::ReadTelluxLength() const
{
    // The attribute is a fraction of the whole spline: 0.25 over parameters 0 to 4 gives 1.
    return (m_SplinePath->MaxParam - m_SplinePath->MinParam) * std::clamp(m_TelluxLightStreak.Length(), 0.0f, 1.0f);
}

void LightStreak::Update(float dt, const bVector3& offset)
{
    m_PositionOffset = offset;
    m_Speed = ReadTelluxSpeed();
    const float length = ReadTelluxLength();
    const float minP = m_SplinePath->MinParam, maxP = m_SplinePath->MaxParam;
    switch (m_State) {
    case State_LOOP:
        m_PosOnSplineHead = ClampToSpline(m_PosOnSplineHead + dt * m_Speed);
        // With the head at the end, the tail closes the gap at the same speed. Before that it
        // stays put until the gap reaches the full length, so the streak grows out of the start.
        if (m_PosOnSplineHead >= maxP) {
            m_PosOnSplineTail = ClampToSpline(m_PosOnSplineTail + dt * m_Speed);
            if (m_PosOnSplineTail >= m_PosOnSplineHead) {
                m_State = State_WAITING_TO_LOOP;
                m_WaitTimeLeft = m_WaitTime;
            }
        } else if (m_PosOnSplineHead - m_PosOnSplineTail >= length) {
            m_PosOnSplineTail = ClampToSpline(m_PosOnSplineHead - length);
        }
        break;
    case State_WAITING_TO_LOOP:
        m_WaitTimeLeft -= dt;
        if (m_WaitTimeLeft <= 0.0f) {
            m_PosOnSplineHead = m_PosOnSplineTail = minP;
            m_State = State_LOOP;
        }
        break;
    case State_FROZEN: {
        m_PosOnSplineHead += dt * m_Speed;
        // A freeze point of 0.5 on parameters 0 to 4 holds the head at 2.
        const float hold = minP + m_FreezePoint * (maxP - minP);
        if (m_PosOnSplineHead > hold) m_PosOnSplineHead = hold;
        m_PosOnSplineTail = ClampToSpline(m_PosOnSplineHead - length);
        break;
    }
    case State_FINISHING_UP:
        m_PosOnSplineHead = ClampToSpline(m_PosOnSplineHead + dt * m_Speed);
        m_PosOnSplineTail = ClampToSpline(m_PosOnSplineTail + dt * m_Speed);
        m_AlphaScale -= std::clamp(m_AlphaDecrement * dt, 0.0f, 1.0f);
        if (m_AlphaScale < 0.0f) m_State = State_DEAD;
        break;
    case State_DEAD:
        m_AlphaScale = 0.0f;
        break;
    }
}

void LightStreak::FinishUp()
{
    // A repeated call must not restart the fade from the tail's newer position.
    if (m_State == State_FINISHING_UP) return;
    m_State = State_FINISHING_UP;
    bAssertMsg(m_Speed > 0.0f, "m_Speed > 0.0f");
    // Seconds until the tail reaches the end: tail 3, end 4 and speed 2 give 0.5. A shorter
    // FadeTime wins, so 0.25 fades at 4 per second instead of 2.
    const float t = std::max(0.0f, m_SplinePath->MaxParam - m_PosOnSplineTail) / m_Speed;
    const float f = m_TelluxLightStreak.FadeTime();
    if (f > 0.0f && f < t) m_AlphaDecrement = 1.0f / f;
    else if (t > 0.0f) m_AlphaDecrement = 1.0f / t;
    else m_State = State_DEAD;
}
