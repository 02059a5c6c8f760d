// The roadside cut-away camera: placed ahead of the car beside the road, it
// stays put, turns and zooms to follow the car past, slows the game down and
// asks its director to end the cut once the car has come to rest.
#pragma once

#include "attrib/gen/AttribGen.h"
#include "camera/CameraMover.h"
#include "core/Timer.h"
#include "core/cubic/tCubic.h"
#include "core/umath/UMathTypes.h"

namespace DC {
class Cubic3D;
}

// Per placement type (the placement always picks type 2 today).
extern const float Tweak_JumpCamSimSpeedMult[3];
extern const float Tweak_AddToEyeHeight[3];
extern const float TrackCarStartToZoom[3];
extern const float TrackCarStartingFocalDistance[3];
extern const float TrackCarFocalDistance[3];
extern const float TrackCarIsoStartingZoomDistance[3];
extern const float TrackCarIsoZoomDistance[3];
extern const float TrackCarLookOffsetX[3];
extern const float TrackCarLookOffsetZ[3];
// Eye lift per type; index 3 is for the sideways candidates.
extern const float TrackCarEyeOffsetZ[4];
// Index 2: far look-ahead seconds, index 3: near look-ahead seconds.
extern const float Tweak_JumpCamPositionSpeedMult[4];
extern bVector4 TrackCarCameraNoiseFrequency;
extern bVector4 TrackCarCameraNoiseAmplitude;

class TrackCarCameraMover : public CameraMover {
public:
    TrackCarCameraMover(int view, CameraAnchor* anchor, bool focusEffects);
    ~TrackCarCameraMover() override;

    // Places the eye beside the road ahead of the car.
    void Init();
    void Update(float dt) override;
    CameraAnchor* GetAnchor() const override { return CarToFollow; }
    bVector3* GetTarget() const override;

    bVector3 Eye;
    bVector3 PreviousEye;
    DC::Cubic3D* Look;
    CameraAnchor* CarToFollow;
    Timer Started;
    tCubic1D FOVCubic;
    tCubic1D FocalDistCubic;
    tCubic1D InitialJumpError;
    Attrib::Gen::cameratrackcarshake ShakeSpline;
    float ShakeSplineParam;
    bool FocusEffects;
    int CameraType;
    float GroundedTime;
    float WaitTime;

private:
    // World seconds since the last placement.
    float SecondsSincePlacement() const;
    void EndCut() const;
    // A candidate's score, or 0 when the car cannot be seen from it.
    float ScoreCandidate(const UMath::Vector3& candidate, const UMath::Vector3& car, const UMath::Vector3& lead,
                         const bVector3& aim, float weight);
};

// How far ahead a placement looks at a speed (m/s): the far and near times
// (seconds) and the metres the road is followed to the far point.
struct TrackCarLookAhead {
    float farTime;
    float nearTime;
    float roadAdvance;
};
TrackCarLookAhead TrackCarLookAheadAt(float speed);
// An eye that lands in the one known spot of the city where it ends up inside
// a building goes to a fixed spot nearby instead.
void KeepEyeOutOfBuilding(bVector3* eye);

// Raises a simulation-axis point to the ground under it (type 3 snaps to it)
// and lifts it by the type's eye height; only while racing.
void FixWorldHeight(UMath::Vector3* pos, int type);
// The weight of a placement: candidates near the car, near the last eye or
// seen from the last eye's direction count less. No earlier eye: 1.
float GetCameraCutBoost(const bVector3* previousEye, const bVector3* candidate, const bVector3* car);
bool IsBeingPursued(int view);
// An active police car within 30 m of the anchor's car.
bool IsAnyCopNear(CameraAnchor* anchor);
inline float CrossXY(const bVector3& a, const bVector3& b) { return a.x * b.y - a.y * b.x; }
