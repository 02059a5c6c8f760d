// The director's cinematic camera action: follows the scene's car with an
// anchor and plays the manager's chosen take through a cinematic mover.
#pragma once

#include "camera/CameraAI.h"
#include "camera/CameraAnchor.h"
#include "camera/KIVCameraMover.h"
#include "events/messages/Messages.h"
#include "camera/AttachableCameraAction.h"
#include "world/WorldConn.h"

class CDActionKiv : public CameraAI::Action, public AttachableCameraAction {
public:
    explicit CDActionKiv(CameraAI::Director* director);
    ~CDActionKiv() override;

    // Null without a car, or when the manager has no take to play (unless replays are forced).
    static CameraAI::Action* Construct(CameraAI::Director* director);

    void Update(float dt) override;
    void Reset() override;
    const Attrib::StringKey& GetName() const override;
    Attrib::StringKey GetNext() const override;
    CameraMover* GetMover() override { return mMover; }
    void SetSpecial(float) override {}

    void OnDetached(IAttachable* other) override;

    void OnKIVCarAttach(const MKIVCarAttach& message) const;
    void AquireCar();
    void ReleaseCar(bool detach);

    ActionQueue mActionQ;
    Attrib::StringKey mPrev;
    EVIEW_ID mViewID;
    CameraAnchor* mAnchor;
    KIVCameraMover* mMover;
    WorldConn::Reference mTarget;
    IVehicle* mVehicle;
    HSIMABLE mKIVCar;
    Dudaza::HHANDLER mKIVCarAttach;
    bool mDone;

private:
    // The car's placement (render axes), its position moved to the centre of gravity.
    bMatrix4 CarMatrix() const;
    void FeedAnchor();
};
