// Spins and swings of world-animation nodes.
#include "anim/RotationAnim.h"

#include <cmath>

#include "core/ConsoleArith.h"
#include "core/math/bAngle.h"
#include "core/memory/MemoryOperators.h"
#include "render/eMath.h"

namespace {
constexpr float kSwingFramesPerSecond = 30.0f;
// Updates a swing rests at its extreme.
constexpr int kSwingRest = 10;
}  // namespace

RotState::~RotState() { delete[] m_OffsetDegree; }

void RotState::SetShiftAngle(float angle)
{
    m_ShiftAngle = std::fabs(angle);
    if (m_ShiftAngle > 0.0f) m_Direction = 1.0f;
}

void RotState::Init()
{
    delete[] m_OffsetDegree;
    m_OffsetDegree = nullptr;
    m_nFrames = 0;
    // Only a forward speed sweeps a swing; anything else has no table.
    if (!(m_ShiftAngle > 0.0f) || !(m_RotationSpeed > 0.0f)) return;
    const float frames = 0.5f + 2.0f * m_ShiftAngle / (m_RotationSpeed / kSwingFramesPerSecond);
    // A table past any sensible size is a slow spin of a huge angle: keep it bounded.
    m_nFrames = frames < 65536.0f ? static_cast<int>(frames) : 65536;
    if (m_nFrames < 1) return;
    m_OffsetDegree = new (kMemCategory_Anim, "WorldAnim", 0) float[m_nFrames];
    if (!m_OffsetDegree) {
        m_nFrames = 0;
        return;
    }
    for (int k = 0; k < m_nFrames; ++k)
        m_OffsetDegree[k] = m_ShiftAngle * bSin(static_cast<unsigned short>(
                                               static_cast<int>(10430.378f * 3.1415927f * k / m_nFrames)));
}

void RotState::Update(float t)
{
    if (m_OffsetDegree) {
        if (m_delay >= 1) {
            --m_delay;
            return;
        }
        m_SweepCycle += t;
        int k = FloatToInt32Sat(kSwingFramesPerSecond * m_SweepCycle);
        if (k >= m_nFrames) {
            m_SweepCycle = 0.0f;
            m_Direction = -m_Direction;
            k -= m_nFrames;
        }
        // A step longer than a half swing still lands inside the table.
        if (k >= m_nFrames) k %= m_nFrames;
        if (k < 0) k = 0;
        if (k == m_nFrames / 2) m_delay = kSwingRest;
        m_CurrentAngle = m_Direction * m_OffsetDegree[k];
        return;
    }
    m_CurrentAngle += m_RotationSpeed * t;
    if (m_CurrentAngle >= 360.0f || m_CurrentAngle < 0.0f) {
        m_CurrentAngle = std::fmod(m_CurrentAngle, 360.0f);
        if (m_CurrentAngle < 0.0f) m_CurrentAngle += 360.0f;
    }
}

void RotationAnim::SetSpeeds(float x, float y, float z)
{
    m_RotState[0].m_RotationSpeed = x;
    m_RotState[1].m_RotationSpeed = y;
    m_RotState[2].m_RotationSpeed = z;
}

void RotationAnim::SetShiftAngles(float x, float y, float z)
{
    m_RotState[0].SetShiftAngle(x);
    m_RotState[1].SetShiftAngle(y);
    m_RotState[2].SetShiftAngle(z);
}

void RotationAnim::Init()
{
    for (RotState& state : m_RotState) state.Init();
}

void RotationAnim::Update(float dt)
{
    // Half the step turns the node: the speeds were tuned that way.
    for (RotState& state : m_RotState) state.Update(0.5f * dt);
}

bool RotationAnim::NeedRotate() const
{
    for (const RotState& state : m_RotState)
        if (state.m_RotationSpeed > 0.0f) return true;
    return false;
}

unsigned short WorldAnimDegreesToAngle(float degrees)
{
    return static_cast<unsigned short>(static_cast<int>(65536.0f * degrees) / 360);
}

void RotationAnim::Animate(bMatrix4* matrix) const
{
    bMatrix4 r;
    eIdentity(&r);
    void (*const rotate[3])(bMatrix4*, const bMatrix4*, unsigned short) = {eRotateX, eRotateY, eRotateZ};
    for (int axis = 0; axis < 3; ++axis) {
        const float angle = m_RotState[axis].m_CurrentAngle;
        if (angle != 0.0f) rotate[axis](&r, &r, WorldAnimDegreesToAngle(angle));
    }
    eMulMatrix(matrix, &r, matrix);
}

void RotationAnim::Reset()
{
    for (RotState& state : m_RotState) state.Reset();
}
