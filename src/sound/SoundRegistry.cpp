// The catalogue of sound classes, registered on every boot load. The order
// decides between classes that answer for the same number.
#include "sound/STATEMGR_Base.h"
#include "sound/SoundStates.h"

// Sound objects first, then controllers. The catalogue's objects and
// controllers join here, at their places, as they are built: none is yet.
void RegisterSFX() {}

// ZubAITunerCar, ZubTrafficCar, ZubTunerCar, ZubTruck and ZubCopCar lead the
// list, and CSTATE_Music follows CSTATE_DriveBy, when they are built.
void RegisterStates()
{
    CSTATEMGR_Base::RegisterSTATE(&CSTATE_Collision::s_StateInfo);
    CSTATEMGR_Base::RegisterSTATE(&zyl::Audio::CSTATE_Pickup::s_StateInfo);
    CSTATEMGR_Base::RegisterSTATE(&CSTATE_Main::s_StateInfo);
    CSTATEMGR_Base::RegisterSTATE(&CSTATE_DriveBy::s_StateInfo);
    CSTATEMGR_Base::RegisterSTATE(&CSTATE_WorldObject::s_StateInfo);
}
