// The numeric tools every controller shares: timed ramps with curve shapes,
// chains of ramps, a clamped linear map, per-frame rate limiters, a bounded
// random walk, and the local player's car nearest a point.
#pragma once

#include "core/math/bVector.h"

class Zub_CarState;
class ZubTunerCar;

// Metres a second to miles an hour, as the car sounds count speed.
constexpr float kMphPerMetrePerSecond = 2.23699f;

enum eCURVETYPE {
    LINEAR = 0,
    PARABOLIC = 1,
    INV_PARABOLIC = 2,
    SINUSOID = 3,  // evaluated as LINEAR
    POWER = 4,     // evaluated as LINEAR
    EQ_PWR_SQ = 5,
};

// One timed ramp from Start to Finish; a line never initialised never moves.
class cInterpLine {
public:
    // A length of 0 ms or less gives a 0.01 s ramp.
    void Initialize(float start, float finish, float lengthMs, eCURVETYPE curve);
    void Update(float dt);
    // Follows a moving target: a complete line takes the target at once.
    void Update(float dt, float newFinish);

    float ElapsedTime = 0.0f;
    float Length = 0.0f;
    float Start = 0.0f;
    float Finish = 0.0f;
    eCURVETYPE CurveTypes = LINEAR;
    float CurValue = 0.0f;
    bool bComplete = true;
};

// A chain of up to five ramps played one after the other.
class cPathLine {
public:
    static constexpr int kMaxStages = 5;

    cPathLine() { ClearStages(); bComplete = true; }
    void ClearStages();
    // The new stage count, or -1 with five stages already.
    int AddStage(float start, float finish, int lengthMs, eCURVETYPE curve);
    void Update(float dt);

    float ElapsedTime;
    float Length[6];
    float Start[6];
    float Finish[6];
    bool IsLinked[6];
    eCURVETYPE CurveTypes[6];
    int num_stages;
    int cur_stage;
    float CurValue;
    bool bComplete;
};

// Maps [Start, Finish] onto [Min, Max], clamped at both ends.
class Slope {
public:
    Slope() = default;
    Slope(float min, float max, float start, float finish) { Initialize(min, max, start, finish); }
    void Initialize(float min, float max, float start, float finish);
    float GetValue(float x);
    void Regenerate();

    float Min = 0.0f;
    float Max = 0.0f;
    float Start = 0.0f;
    float Finish = 0.0f;
    float LastInput = 0.0f;
    float LastOutput = 0.0f;
    bool bNeedsRegenerate = false;
};

// Moves prev toward target by at most maxUp up or maxDown down.
template <typename T>
T smooth(T prev, T target, T maxUp, T maxDown)
{
    if (target > prev + maxUp) return prev + maxUp;
    if (target < prev - maxDown) return prev - maxDown;
    return target;
}
template <typename T>
T smooth(T prev, T target, T maxStep)
{
    return smooth(prev, target, maxStep, maxStep);
}

// A random walk bounded to MidPoint ± Range, drawn from the sound system's own sequence.
class Jitterer {
public:
    void Reset(float mid, float range, float maxDelta);
    void Update();
    float GetValue() const;

    float mCurrentPos = 0.0f;
    float mCurrentDelta = 0.0f;
    float mMaxDelta = 0.0f;
    float mMidPoint = 0.0f;
    float mRange = 0.0f;
    float mMultiplier = 1.0f;
};

// Wheel speed ramps: gear in, redline delay factor out; wheel load in, 0 .. 1023 out.
extern Slope RedLineDelayPerGear;
extern const float gWheelLoadThreshold[2];
extern Slope g_WheelLoadSlope;

float DistSqrdBetween(const bVector3* a, const bVector3* b);
// The car's position within r of pos: each axis first, then the sphere.
bool IsCarInRadius(const Zub_CarState* car, const bVector3* pos, float r);
// The local player's car (or, with useCamera, sound camera) nearest pos and
// its player index; only players 0 and 1 compete, a tie goes to player 0.
Zub_CarState* GetClosestPlayerCar(const bVector3* pos, bool useCamera, int& index);
Zub_CarState* GetClosestPlayerCar(const bVector3* pos);
// The first local player's car state whose car lies closer than r to pos.
ZubTunerCar* GetPlayerCarInRadius(bVector3& pos, float r);
