// The director's drive action: the camera of normal driving. It owns the
// view's chase camera and the anchor of the followed car, fills the anchor
// from the car every frame, turns hits and nearby explosions into shakes,
// drives the zoom and the cinematic slow motion, passes the look input on
// and tells the traffic where the camera is.
#pragma once

#include "camera/CameraAI.h"
#include "camera/CameraAnchor.h"
#include "core/Timer.h"
#include "events/messages/Messages.h"
#include "camera/AttachableCameraAction.h"
#include "sim/SimCollision.h"
#include "sim/interfaces/ITrafficCenter.h"
#include "world/WorldConn.h"

class CDActionDrive : public CameraAI::Action,
                      public AttachableCameraAction,
                      public Sim::Collision::IListener,
                      public ITrafficCenter {
public:
    CDActionDrive(CameraAI::Director* director, IPlayer* player);
    ~CDActionDrive() override;

    // Only for a view whose local player has settings and a car with a world id.
    static CameraAI::Action* Construct(CameraAI::Director* director);

    void Update(float dt) override;
    void Reset() override;
    const Attrib::StringKey& GetName() const override;
    Attrib::StringKey GetNext() const override { return Attrib::StringKey(); }
    CameraMover* GetMover() override { return mMover; }
    void SetSpecial(float seconds) override;

    bool GetTrafficBasis(UMath::Matrix4& basis, UMath::Vector3& velocity) override;
    void OnCollision(const Sim::Collision::Info& info) override;
    void MessageJumpCut(const MJumpCut& message) const;
    void AquireCar();
    void FetchTargetOrientPos();
    void OnCarDetached();

    void OnDetached(IAttachable* other) override;

    CameraAI::Director* mDirector;
    CameraMover* mMover;
    CameraAnchor* mAnchor;
    WorldConn::Reference mTarget;
    IPlayer* mPlayer;
    // The player's link, taken while the player is whole: it is compared
    // when the player detaches from its own destructor.
    IAttachable* mPlayerLink;
    IVehicle* mVehicle;
    float mChronovelScale;
    EVIEW_ID mViewID;
    float mWorldCollisionTime;
    float mGroundCollisionTime;
    float mObjectCollisionTime;
    float mPulseTimer;
    float mCinematicMomementTimer;
    bool mCinematicMomementTimerInc;
    int mGear;
    Timer mTimeDetached;
    float mActualZoom;
    float mMinTimeBeforeNextCarShake;
    float mMinTimeBeforeNextWallShake;
    float mTimeUpdatingEyeLook;
    Dudaza::HHANDLER mMsgJumpCut;
    bool mCarChanged;

    static float kCinematicMomementSeconds;
    static bool gCinematicMomementCamera;
    static bool gChronovelCamera;

private:
    // The car's placement with its translation moved to the car's bottom centre.
    bMatrix4 CarMatrix() const;
    // The car's tuning collection key: its lower-cased model name.
    unsigned long CarCameraKey() const;
    void TakeCar(IVehicle* vehicle);
    void FeedAnchor(float dt);
    // An outside camera stops following once the time limit ran out, unless
    // the player finished in time.
    bool IsHeldByExpiredTime() const;
    // A pursuit's roadblock lies just ahead, within a quarter second's travel.
    bool IsCloseToRoadBlock() const;
    // On-screen facts of the racer (or cop) number index the view follows.
    void PrintTargetDebug(IVehicle& vehicle, int index, bool cop) const;
    void ShakeFrom(const Sim::Collision::Info& info, const char* collection, float* coolDown, bool wall);
};

// A car's camera tuning collection key: its lower-cased model name (0 without a car).
unsigned long CarCameraKeyOf(const IVehicle* vehicle);

// Debug switch: the drift-race look-ahead camera.
extern bool SmartLookAheadCamera;

// The collections of the collision shakes.
constexpr char kCarShakeCollection[] = "car_hit";
constexpr char kObjectShakeCollection[] = "object_hit";
constexpr char kWallShakeCollection[] = "wall_hit";
