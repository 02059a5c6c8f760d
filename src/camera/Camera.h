// Each view's camera: the view matrix a mover publishes each frame, the
// values derived from it and their rate of change, blending, hand-held noise
// and the lens, clip, letterbox, fade and time-scale values.
#pragma once

#include "camera/CameraAnchor.h"
#include "camera/CameraBlender.h"
#include "camera/CameraParams.h"
#include "camera/CameraShake.h"
#include "core/math/bVector.h"

// The developer tool's camera answer (80 bytes at fixed places).
struct QuibbenfarthResponsePacket {
    int UseMatrix = 0;  // non-zero: the tool's matrix replaces the game camera
    int Pad1 = 0;
    int Pad2 = 0;
    int Pad3 = 0;
    bMatrix4 CamMatrix;  // translation row in centimetres
};
static_assert(sizeof(QuibbenfarthResponsePacket) == 80, "the tool's camera answer is 80 bytes");
static_assert(__builtin_offsetof(QuibbenfarthResponsePacket, CamMatrix) == 16, "the matrix follows four words");

class Camera {
public:
    Camera();

    // Publishes this frame's view matrix (the only way a mover does).
    void SetCameraMatrix(const bMatrix4& m, float elapsed);
    // Fills the velocity key from the current and previous keys; returns 1 / ElapsedTime.
    float PopulateVelocityKey();

    void ResetNoise();
    void SetNoiseFrequency(int id, bVector4& v);
    void SetNoiseAmplitude(int id, bVector4& v);
    void SetPosNoise(int id, WaveData3& w);
    void SetRotNoise(int id, WaveData3& w);
    // Post-multiplies m by this frame's hand-held noise.
    void ApplyNoise(bMatrix4* m, float time, float intensity);
    // Scales a rotation so noise looks the same on screen at any field of view.
    unsigned short FovRelativeAngle(unsigned short angle) const;

    void ResetCameraBlender(float smoothTime) { mCameraBlender.Reset(CurrentKey, VelocityKey, smoothTime); }
    void SetFocalDistance(float f);
    void SetDepthOfField(float f);
    void SetTargetDistance(float f);
    void SetFadeColor(float r, float g, float b, float a);
    // Replaces the matrix by the developer tool's one when the tool may steer the camera.
    bool CheckQuibbenfarthCameraOverride();

    // The camera update of each frame: movers, then shakers.
    static void UpdateAll(float dt);

    CameraParams CurrentKey;
    CameraParams PreviousKey;
    CameraParams VelocityKey;  // rate of change of the current key, per second
    bool bClearVelocity;
    float ElapsedTime;
    int LastUpdateTime;
    int RenderDash;
    float NoiseIntensity;  // length of the last positional noise offset
    CameraBlender mCameraBlender;
    bool mEnableBlender;

    // Set by the developer tool while it holds the cameras still.
    static bool StopUpdating;
    static QuibbenfarthResponsePacket QuibbenfarthResponse;
};

// The noise functions behind ApplyNoise (range about -1..1).
float NoiseBase(int n);
float NoiseInterpolated(float x);
float Noise(float x);
float Noise2(float x);

// The cameras of the four player views; they live for the whole program.
extern Camera Player1Camera;
extern Camera Player2Camera;
extern Camera Player3Camera;
extern Camera Player4Camera;

// Whether the QF2 server check has run; every world load clears it.
extern int WeHaveCheckedIfQF2ServerExists;

// Raised when the player changes the driving camera.
extern bool gCameraChangedAfterDefaultCameraOverride;
