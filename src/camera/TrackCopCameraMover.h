// The pursuit cut-away camera: it cuts to a point beyond the nearest police
// car chasing the followed car and pans and zooms from the car to that police
// car along fixed curves, while the game stands still.
#pragma once

#include "camera/CameraMover.h"
#include "core/cubic/tCubic.h"

// A cubic Bezier curve over four control points held elsewhere (one per row).
class Bezier {
public:
    Bezier();
    void SetControlPoints(bMatrix4* points) { pControlPoints = points; }
    // Leaves out alone without control points.
    void GetPoint(bVector3* out, float t) const;

    bMatrix4* pControlPoints;
    bMatrix4 mBasis;
};

// The chase-cam zoom steps and the fractions of the way from the car to the
// police car at the look curve's control points.
extern const float TrackCopZoomTable[3];
extern const float Tweak_SimpleTrackCopPoints[4];

// Set while a pursuit cut-away camera exists: the game does not simulate then.
extern bool TrackCopCameraMover_IdleSim;

class TrackCopCameraMover : public CameraMover {
public:
    TrackCopCameraMover(int view, CameraAnchor* anchor, bool focusEffects);
    ~TrackCopCameraMover() override;

    void Init();
    void Update(float dt) override;
    CameraAnchor* GetAnchor() const override { return CarToFollow; }
    bVector3* GetTarget() const override;
    bool IsRenderCarPOV() const override { return true; }
    // The nearest visible police car chasing the followed car (render axes).
    bool FindPursuitVehiclePosition(bVector3* out);

    Bezier ZoomSpline;
    bMatrix4 ZoomVerts;
    float ZoomSplineParam;
    Bezier EyeSpline;
    bMatrix4 EyeVerts;
    float EyeSplineParam;
    Bezier LookSpline;
    bMatrix4 LookVerts;
    float LookSplineParam;
    CameraAnchor* CarToFollow;
    tCubic1D FocalDistCubic;
    bool FocusEffects;
    bool bRenderCarPOV;
    float ElapsedTime;
    float SavedZoom;
    int JumpZoomCounter;
    int CameraType;
};

// A field of view in degrees as a 16-bit angle (whole degrees, rounded down).
unsigned short TrackCopFieldOfView(float degrees);
