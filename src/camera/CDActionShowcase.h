// The director's photo action: follows the player's car with an anchor and
// frames it from the side through the photo camera.
#pragma once

#include "camera/AttachableCameraAction.h"
#include "camera/CameraAI.h"
#include "camera/CameraAnchor.h"
#include "world/WorldConn.h"

class ShowcaseCameraMover;

class CDActionShowcase : public CameraAI::Action, public AttachableCameraAction {
public:
    CDActionShowcase(CameraAI::Director* director, IPlayer* player);
    ~CDActionShowcase() override;

    // Only for a view whose local player has settings and a car with a world id.
    static CameraAI::Action* Construct(CameraAI::Director* director);

    void Update(float dt) override;
    void Reset() override {}
    const Attrib::StringKey& GetName() const override;
    Attrib::StringKey GetNext() const override { return Attrib::StringKey(); }
    CameraMover* GetMover() override;

    void OnDetached(IAttachable* other) override;
    void OnCarDetached();
    void AquireCar();

    ShowcaseCameraMover* mMover;
    CameraAnchor* mAnchor;
    WorldConn::Reference mTarget;
    IPlayer* mPlayer;
    // The player's link, taken while the player is whole: it is compared
    // when the player detaches from its own destructor.
    IAttachable* mPlayerLink;
    IVehicle* mVehicle;
    EVIEW_ID mViewID;

private:
    // The car's placement (render axes) with its translation at the centre of
    // gravity; on the centre line, the gravity centre's sideways offset is dropped.
    bMatrix4 CarMatrix(bool centreLine) const;
    void ReleaseCar();
};
