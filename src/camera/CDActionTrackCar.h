// The director's two short cut-away actions: the roadside camera a totalled
// car cuts to, and the pursuit camera that swings to a chasing police car.
// Both follow the view's player car through an anchor.
#pragma once

#include "camera/AttachableCameraAction.h"
#include "camera/CameraAI.h"
#include "camera/CameraAnchor.h"
#include "sim/interfaces/ITrafficCenter.h"
#include "world/WorldConn.h"

// What the two cut-away actions share: the player, the car it drives and
// the anchor kept on that car.
class TrackCameraAction : public CameraAI::Action, public AttachableCameraAction, public ITrafficCenter {
public:
    ~TrackCameraAction() override;

    void Reset() override {}
    Attrib::StringKey GetNext() const override { return Attrib::StringKey(); }
    CameraMover* GetMover() override { return mMover; }

    bool GetTrafficBasis(UMath::Matrix4& basis, UMath::Vector3& velocity) override;
    void OnDetached(IAttachable* other) override;
    void OnCarDetached();
    // Follows the player's current car, letting go of one it no longer drives.
    void AquireCar();

    CameraMover* mMover;
    CameraAnchor* mAnchor;
    WorldConn::Reference mTarget;
    IPlayer* mPlayer;
    // The player's link, taken while the player is whole: it is compared
    // when the player detaches from its own destructor.
    IAttachable* mPlayerLink;
    IVehicle* mVehicle;
    EVIEW_ID mViewID;

protected:
    TrackCameraAction(CameraAI::Director* director, IPlayer* player);
    // The player of a view with settings and a car in the world, or null.
    static IPlayer* FollowablePlayer(CameraAI::Director* director);
    // The car's matrix (render axes) moved to its centre of gravity; onCentreLine
    // drops the sideways part of that centre first.
    bMatrix4 CentreOfGravityMatrix(bool onCentreLine) const;
    // The common start of an update: false when there is no player any more.
    bool BeginUpdate();
};

class CDActionTrackCar : public TrackCameraAction {
public:
    CDActionTrackCar(CameraAI::Director* director, IPlayer* player);
    static CameraAI::Action* Construct(CameraAI::Director* director);

    void Update(float dt) override;
    const Attrib::StringKey& GetName() const override;
};

class CDActionTrackCop : public TrackCameraAction {
public:
    CDActionTrackCop(CameraAI::Director* director, IPlayer* player);
    static CameraAI::Action* Construct(CameraAI::Director* director);

    void Update(float dt) override;
    const Attrib::StringKey& GetName() const override;
};
