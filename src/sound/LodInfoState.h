// The base of the car sound states: a state bound to one car's sound
// snapshot, linked into it so the attachment and detail logic can find it,
// and watching every frame for its car passing the nearest player car.
#pragma once

#include "sound/STATE_Base.h"

namespace zyl { namespace Audio {

class LodInfoState : public CSTATE_Base {
public:
    // Links the car to this state; a null car halts.
    void AttachCar(Zub_CarState* car);
    void DetachCar(Zub_CarState* car);
    void UpdateParams(float dt) override;
    // Asks the drive-by manager for a whoosh when the bound car passes the
    // nearest player car near and fast enough.
    void UpdatAIDriveBy(float dt);

    bool mbIsLightLod = false;  // the state runs with the reduced object set
};

}}  // namespace zyl::Audio
