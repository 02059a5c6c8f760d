// The catalogue of sound classes, registered on every boot load. The order
// decides between classes that answer for the same number.
#include "sound/SFXObj_NISStream.h"
#include "sound/STATEMGR_Base.h"
#include "sound/SoundStates.h"
#include "sound/ZubCarStates.h"
#include "sound/carsfx/CARSFX_BottomOut.h"
#include "sound/carsfx/CARSFX_CopSpeech.h"
#include "sound/carsfx/CARSFX_Nitrous.h"
#include "sound/carsfx/CARSFX_PreColWoosh.h"
#include "sound/carsfx/CARSFX_RoadNoise.h"
#include "sound/carsfx/CARSFX_Shift.h"
#include "sound/carsfx/CARSFX_Siren.h"
#include "sound/carsfx/CARSFX_Skids.h"
#include "sound/carsfx/CARSFX_SparkChatter.h"
#include "sound/carsfx/CARSFX_TrafficEngine.h"
#include "sound/carsfx/CARSFX_TrafficHorn.h"
#include "sound/carsfx/CARSFX_TrafficWoosh.h"
#include "sound/carsfx/CARSFX_TruckWoosh.h"
#include "sound/carsfx/CARSFX_Turbo.h"
#include "sound/carsfx/CARSFX_WindNoise.h"
#include "sound/carsfx/SFXObj_Collision.h"
#include "sound/carsfx/SFXObj_Engine.h"
#include "sound/carsfx/SFXObj_FEHUD.h"
#include "sound/carsfx/SFXObj_Pickup.h"
#include "sound/carsfx/SFXObj_Reverb.h"
#include "sound/carsfx/SFXObj_TruckFX.h"
#include "sound/carsfx/SFX_Common.h"
#include "sound/carsfx/SfxObj_Colortake.h"
#include "sound/music/MusicState.h"
#include "sound/music/SFXCTL_DynMusic.h"
#include "sound/music/SFXObj_DynMusic.h"
#include "sound/sfxctl/SFXCTL_3DRearPos.h"
#include "sound/sfxctl/SFXCTL_3DWheelPos.h"
#include "sound/sfxctl/SFXCTL_AIPhysics.h"
#include "sound/sfxctl/SFXCTL_AccelTrans.h"
#include "sound/sfxctl/SFXCTL_Engine_CG.h"
#include "sound/sfxctl/SFXCTL_Jitter.h"
#include "sound/sfxctl/SFXCTL_MasterVol.h"
#include "sound/sfxctl/SFXCTL_Physics.h"
#include "sound/sfxctl/SFXCTL_Shifting.h"
#include "sound/sfxctl/SFXCTL_Siren.h"
#include "sound/sfxctl/SFXCTL_Tunnel.h"
#include "sound/sfxctl/SFXCTL_Wheel.h"
#include "sound/world/SFXObj_Ambience.h"
#include "sound/world/SFXObj_Woosh.h"
#include "sound/world/SFXObj_WorldObject.h"

// Sound objects first, then controllers. The catalogue's objects and the
// rest of its controllers join here, at their places, as they are built.
void RegisterSFX()
{
    // Each call passes the address of a class's static descriptor; no sound object is created
    // here. Because the calls stand in one function, their order is the order written here.
    // Descriptors that registered themselves from static constructors would depend on the
    // initialisation order between source files, which C++ does not fix. A new class needs its own
    // line, placed with care if it shares its number with another.
    CSTATEMGR_Base::RegisterSFX(&zyl::Audio::SFXObj_Engine::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFX(&zyl::Audio::SfxObj_Colortake::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFX(&SFXObj_TruckFX::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFX(&CARSFX_TruckWoosh::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFX(&CARSFX_Skids::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFX(&CARSFX_RoadNoise::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFX(&CARSFX_Shift::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFX(&CARSFX_Turbo::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFX(&CARSFX_Nitrous::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFX(&CARSFX_WindNoise::s_TypeInfo);
    // Not every class has a header of its own name in the list above: this one, CARSFX_CopSiren
    // and CARSFX_TruckHorn, for instance, are declared in headers named after something else.
    // Check what a header declares before dropping its include.
    CSTATEMGR_Base::RegisterSFX(&CARSFX_WindWeather::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFX(&CARSFX_PreColWoosh::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFX(&CARSFX_SparkChatter::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFX(&CARSFX_BottomOut::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFX(&SFXObj_Ambience::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFX(&SFXObj_Collision::s_TypeInfo);
    // Classes inside zyl::Audio need the qualified name, as this function stands in the global
    // namespace. SFXObj_Pickup is also the class whose static Pause and Resume SoundPause calls
    // when the SFX group flips.
    CSTATEMGR_Base::RegisterSFX(&zyl::Audio::SFXObj_Pickup::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFX(&SFX_Common::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFX(&SFXObj_Woosh::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFX(&SFXObj_FEHUD::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFX(&CARSFX_CopSiren::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFX(&CARSFX_PlayerSiren::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFX(&SFXObj_Speech::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFX(&CARSFX_CopSpeech::s_TypeInfo);
    // Stands well after CARSFX_Skids. Sorting the list by name or grouping related classes would
    // change which entry comes first, so keep relative places when editing.
    CSTATEMGR_Base::RegisterSFX(&CARSFX_TrafficSkids::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFX(&zyl::Audio::SFXObj_NISStream::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFX(&SFXObj_Reverb::s_TypeInfo);
    // The sound object and the controller with matching names are separate classes with separate
    // descriptors. SFXCTL_DynMusic has its own call at the end of the controllers, and registering
    // one does not bring in the other.
    CSTATEMGR_Base::RegisterSFX(&zyl::Audio::SFXObj_DynMusic::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFX(&CARSFX_TrafficEngine::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFX(&CARSFX_LowLodAiEngine::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFX(&CARSFX_LowLodCopEngine::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFX(&CARSFX_TrafficHorn::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFX(&CARSFX_TrafficWoosh::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFX(&SFXObj_WorldObject::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFX(&CARSFX_TruckHorn::s_TypeInfo);
    // From here on the descriptors go through RegisterSFXCTL instead of RegisterSFX. A controller
    // belongs in this half, and its place counts relative to the other controllers.
    CSTATEMGR_Base::RegisterSFXCTL(&SFXCTL_AccelTrans::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFXCTL(&SFXCTL_Engine_CG::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFXCTL(&SFXCTL_Physics::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFXCTL(&SFXCTL_TruckPhysics::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFXCTL(&SFXCTL_Shifting::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFXCTL(&SFXCTL_Wheel::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFXCTL(&SFXCTL_Tunnel::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFXCTL(&SFXCTL_MasterVol::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFXCTL(&zyl::Audio::SFXCTL_Jitter::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFXCTL(&SFXCTL_GameState::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFXCTL(&zyl::Audio::SFXCTL_CopSiren::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFXCTL(&zyl::Audio::SFXCTL_PlayerSiren::s_TypeInfo);
    // Counterpart of SfxObj_Colortake, which is registered second among the sound objects;
    // removing the feature means removing both lines.
    CSTATEMGR_Base::RegisterSFXCTL(&zyl::Audio::SFXCTL_Colortake::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFXCTL(&SFXCTL_3DCarPos::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFXCTL(&SFXCTL_3DRearPos::s_TypeInfo);
    // SFXCTL_3DRearPos, SFXCTL_3DAIRearPos and SFXCTL_3DCopRearPos are three descriptors, each
    // registered on its own even though only the first has a header of its own name in the list
    // above.
    CSTATEMGR_Base::RegisterSFXCTL(&SFXCTL_3DAIRearPos::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFXCTL(&SFXCTL_3DCopRearPos::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFXCTL(&SFXCTL_3DColPos::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFXCTL(&SFXCTL_3DScrapePos::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFXCTL(&SFXCTL_3DTrafficPos::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFXCTL(&SFXCTL_3DFountainPos::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFXCTL(&zyl::Audio::SFXCTL_3DPickupPos::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFXCTL(&SFXCTL_3DWooshPos::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFXCTL(&SFXCTL_3DRightWheelPos::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFXCTL(&SFXCTL_3DLeftWheelPos::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFXCTL(&SFXCTL_3DRightWindPos::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFXCTL(&SFXCTL_3DLeftWindPos::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFXCTL(&SFXCTL_3DTrailerPos::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFXCTL(&zyl::Audio::SFXCTL_DynMusic::s_TypeInfo);
}

// States have their own descriptor member, s_StateInfo, and their own call. Neither this function
// nor RegisterSFX calls the other, so the caller must run both to get the whole catalogue.
void RegisterStates()
{
    CSTATEMGR_Base::RegisterSTATE(&ZubAITunerCar::s_StateInfo);
    CSTATEMGR_Base::RegisterSTATE(&ZubTrafficCar::s_StateInfo);
    CSTATEMGR_Base::RegisterSTATE(&ZubTunerCar::s_StateInfo);
    CSTATEMGR_Base::RegisterSTATE(&ZubTruck::s_StateInfo);
    CSTATEMGR_Base::RegisterSTATE(&ZubCopCar::s_StateInfo);
    // The descriptors of CSTATE_Collision, CSTATE_Pickup, CSTATE_Main, CSTATE_DriveBy and
    // CSTATE_WorldObject are defined in SoundStates.cpp. They share allocator index 0 and are told
    // apart by their manager slot. Each carries the create function for its class, so registering
    // the descriptor is enough to make the state constructible through it.
    CSTATEMGR_Base::RegisterSTATE(&CSTATE_Collision::s_StateInfo);
    CSTATEMGR_Base::RegisterSTATE(&zyl::Audio::CSTATE_Pickup::s_StateInfo);
    CSTATEMGR_Base::RegisterSTATE(&CSTATE_Main::s_StateInfo);
    CSTATEMGR_Base::RegisterSTATE(&CSTATE_DriveBy::s_StateInfo);
    CSTATEMGR_Base::RegisterSTATE(&zyl::Audio::CSTATE_Music::s_StateInfo);
    CSTATEMGR_Base::RegisterSTATE(&CSTATE_WorldObject::s_StateInfo);
}
