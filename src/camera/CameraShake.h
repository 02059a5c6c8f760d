// Short procedural camera shakes, one shaker per local player: a square wave
// whose height follows a fixed decay envelope.
#pragma once

#include "core/math/bVector.h"
#include "core/tune/AverageWindow.h"

constexpr int MAX_NUM_PLAYERS = 4;

struct sEnvelopePoint {
    float fTime;
    float fValue;
};

struct tEnvelope {
    sEnvelopePoint* pPoints;  // in increasing time
    int nPoints;

    int GetIndex(float t) const;
    bool OutOfRange(float t) const;
    float GetSlope(int i) const;
    float GetValue(float t) const;
};

extern tEnvelope ShakeAmplitudeEnvelope;

class tShaker {
public:
    tShaker();

    void Reset();
    void StartShaking(bVector3* v, float duration, float frequency, bool smoothing);
    void Update(float dt);
    float GetAmplitude() const;
    void GetValue(bVector3* out);

    bVector3 vShake;           // the negated start vector
    tEnvelope* pAmplitude;     // null when idle
    AverageWindow pAmplitudeSmooth;
    float fTime;               // 0..1 along the shake
    float fDuration;           // seconds
    float fFrequency;          // half-waves per whole shake
    bool fDoSmoothing;
};

extern tShaker CameraShakers[MAX_NUM_PLAYERS];
extern const float kDefaultShakeFrequency;

void UpdateCameraShakers(float dt);
void ResetCameraShakers();
void GetShake(int player, bVector3* out);
void ForceCameraShake(int player, bVector3* v, float duration, float frequency, float smoothing);
void ForceCameraShake(int player, bVector3* v);
// Starts a shake from a car's acceleration when it is strong enough.
void MaybeCameraShake(int player, bVector3* accel, float unused);
// Adds the view's shake to a view matrix as a small rotation.
void ApplyCameraShake(int view, bMatrix4* m);
