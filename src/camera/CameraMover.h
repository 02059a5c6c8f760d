// The camera mover base: the object that places one view's camera each frame.
// It links itself into its view's mover list, takes the view's camera while
// enabled, keeps a small collision cache for its obstacle queries and holds
// the shared geometry that keeps cameras out of walls, ground and cars.
#pragma once

#include "camera/Camera.h"
#include "core/list/bList.hpp"
#include "core/math/bVector.h"
#include "core/umath/UMathTypes.h"
#include "world/WWorldPos.h"

class CameraAnchor;
class View;
class WCollider;
class eView;

enum CameraMoverTypes {
    CM_NONE_TYPE = 0,
    CM_DRIVE_CUBIC = 1,
    CM_DEBUG_WORLD = 2,
    CM_ROAD_EDITOR = 3,
    CM_ORBIT_CAR = 4,
    CM_REAR_VIEW_MIRROR = 5,
    CM_TRACK_CAR = 6,
    CM_TRACK_COP = 7,
    CM_MAX = 8,
    CM_SELECT_CAR = 9,
    CM_STILL = 10,
    CM_RACE_START = 11,
    CM_ZONE_FREEZE = 12,
    CM_ZONE_PREVIEW = 13,
    CM_AUTO_PILOT = 14,
    CM_KIV = 15,
    CM_ANIMATION_CONTROLLER = 16,
    CM_COP_VIEW = 17,
    CM_ANIMATION_ENTITY = 18,
    CM_SHOWCASE = 19,
    CM_PIP = 20,
    CM_CAR_FRAMERATE_MOVER = 21,
    CM_LAST_MOVER_TYPE = 20,  // the same value as CM_PIP
};

enum POVTypes { POV_OUTSIDE_CLOSE = 0, NUM_POV_TYPES = 1 };

// Wall and ground margin of the eye: index 1 for the car-select, cinematic
// and frame-rate movers, index 0 for the others.
extern float Tweak_TopologyMargin[2];

class CameraMover : public bTNode<CameraMover> {
public:
    // With view -1 the mover has no view and no camera; otherwise it takes
    // the view's camera and enables itself.
    CameraMover(int view, CameraMoverTypes type);
    virtual ~CameraMover();
    CameraMover(const CameraMover&) = delete;
    CameraMover& operator=(const CameraMover&) = delete;

    virtual void Update(float dt) { (void)dt; }
    virtual void Render(eView* view) { (void)view; }
    virtual CameraAnchor* GetAnchor() const { return nullptr; }
    virtual void UpdateEyeLook() {}
    virtual void SetLookDir(unsigned short dir) { (void)dir; }
    virtual void SetLookbackSpeed(float speed) { (void)speed; }
    virtual void SetPovType(int pov) { (void)pov; }
    virtual int GetPOVType() const { return -1; }
    virtual bool IsHoodPOV() const { return false; }
    virtual bool IsOutsidePOV() const { return true; }
    virtual bool IsRenderCarPOV() const { return true; }
    virtual bool IsLookBackPOV() const { return false; }
    virtual float MinDistToWall() const { return 0.7f; }
    virtual void ResetState() {}
    virtual void Enable();
    virtual void Disable();
    virtual bVector3* GetTarget() const;

    CameraMoverTypes GetType() const { return Type; }
    int GetViewID() const { return ViewID; }
    bool IsEnabled() const { return Enabled != 0; }
    Camera* GetCamera() const { return pCamera; }

    static bool DoesCameraTypeDisablePreculler(CameraMoverTypes type);

    // Whether the world blocks the segment a-b (simulation axes; lift raises
    // both ends 0.5 m first).
    bool IsSomethingInBetween(const UMath::Vector4& a, const UMath::Vector4& b, bool lift);
    // The same for render-axis points, always lifted.
    bool IsSomethingInBetween(const bVector3* a, const bVector3* b);
    // World up turned about the from-to line by the bank angle.
    static void ComputeBankedUpVector(bVector3* up, bVector3* from, bVector3* to, unsigned short bank);
    // Keeps walls between target and eye from swallowing the eye: correction
    // (w 0) to add to the eye. Returns whether the minus-side probe hit.
    bool EnforceMinGapToWalls(WCollider* collider, const bVector3* target, const bVector3* eye, bVector4* correction);
    // Wall correction, then keeps the eye above the ground (and under a
    // tunnel's roof); true when it moved the eye.
    bool AdjustHeightAroundTopology(bVector3* eye, const bVector3* target);
    // AdjustHeightAroundTopology on a view matrix, keeping the target where it was on screen.
    bool MinGapTopology(bMatrix4* m, const bVector3* target);
    // Moves the eye of m to eye while the target keeps its screen position.
    void IsoProjectionMatrix(bMatrix4* m, const bVector3* eye, const bVector3* target, const bVector2* screen);
    // Height to add to the eye to clear the first avoidable car it is inside.
    float AdjustHeightAroundCar(const bVector3* eye, const bVector3* look, const bVector3* velocity,
                                float heightMargin, float sideMargin, unsigned int worldID);
    // Lifts the eye of m over cars through a PI controller; true when a car lifted it.
    bool MinGapCars(bMatrix4* m, const bVector3* target, const bVector3* velocity, float dt, float heightMargin,
                    float sideMargin, float pGain, float iGain, unsigned int worldID);

    CameraMoverTypes Type;
    int ViewID;
    int Enabled;
    View* pView;
    Camera* pCamera;
    int RenderDash;
    WCollider* mCollider;
    WWorldPos mWPos;
    float fAccumulatedClearance;
    float mLastAdjust;
    float mSumErrorAdjust;
    float mZoom;
    bVector2 mCameraRotation;
};

// Runs every view's game camera mover once and feeds the player cameras to the track streamer.
void UpdateCameraMovers(float dt);
// After a race restart: the directors and every player view's mover start afresh.
void CameraMoverRestartRace();
