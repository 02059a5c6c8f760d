// One complete set of camera values (a key) and its noise layers.
#pragma once

#include "core/math/bVector.h"

constexpr int MAX_CAMERA_NOISE_NUM = 3;

// One noise layer: per-axis frequency multiplier of the noise clock and
// per-axis amplitude (metres for position, degrees for rotation).
struct WaveData3 {
    bVector3 frequency;
    bVector3 amplitude;
};

struct CameraParams {
    bMatrix4 Matrix;       // world to camera, translation in row 3
    bVector3 Position;     // derived from Matrix
    bVector3 Direction;    // unit forward axis, derived from Matrix
    bVector3 Target;       // Position + Direction * TargetDistance
    WaveData3 PosNoise[MAX_CAMERA_NOISE_NUM];
    WaveData3 RotNoise[MAX_CAMERA_NOISE_NUM];
    bVector3 PosNoise2Value;  // smoothed running value of positional layer 2
    bVector3 RotNoise2Value;
    float FocalDistance;
    float DepthOfField;
    float DOFFalloff;
    float DOFMaxIntensity;
    float NearZ;
    float FarZ;
    float LB_height;
    float SimTimeMultiplier;  // below 1.0 requests a slower game
    bVector4 FadeColor;
    float TargetDistance;
    unsigned short FieldOfView;  // 65536 to a turn

    CameraParams();
};
