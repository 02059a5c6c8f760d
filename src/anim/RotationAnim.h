// Rotation of a world-animation node about its own axes: a continuous spin
// at a speed in degrees a second, or a swing of a shift angle either side,
// following a half-sine table and resting a moment at each extreme.
#pragma once

#include "core/math/bVector.h"

class RotState {
public:
    explicit RotState(float speed = 0.0f) : m_RotationSpeed(speed) {}
    ~RotState();
    RotState(const RotState&) = delete;
    RotState& operator=(const RotState&) = delete;

    void SetShiftAngle(float angle);
    // Builds the swing table of a state with a shift angle.
    void Init();
    void Update(float t);
    void Reset() { m_CurrentAngle = m_SweepCycle = 0.0f; }

    float m_RotationSpeed = 0.0f;  // degrees per second
    float m_ShiftAngle = 0.0f;     // degrees
    float m_CurrentAngle = 0.0f;   // degrees
    float m_Direction = 0.0f;      // +1 or -1
    int m_delay = 0;               // updates still to hold
    int m_nFrames = 0;             // entries of the swing table
    float* m_OffsetDegree = nullptr;
    float m_SweepCycle = 0.0f;  // seconds into the current half swing
};

class RotationAnim {
public:
    void SetSpeeds(float x, float y, float z);
    void SetShiftAngles(float x, float y, float z);
    void Init();
    void Update(float dt);
    bool NeedRotate() const;
    // matrix = rotation x matrix, the rotation about X, then Y, then Z.
    void Animate(bMatrix4* matrix) const;
    void Reset();

    RotState m_RotState[3];  // X, Y, Z
};

// A whole number of degrees as a 16-bit angle (0x10000 a turn).
unsigned short WorldAnimDegreesToAngle(float degrees);
