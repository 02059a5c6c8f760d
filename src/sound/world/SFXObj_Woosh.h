// The whoosh of a drive-by state: one splice of the whoosh bank from the
// block of the thing passed, louder and from a higher level the faster the
// car closes on it, heard where it stands. The state ends with the splice.
#pragma once

#include "sound/carsfx/SFX_Base.h"
#include "sound/sfxctl/ZubSndUtil.h"
#include "sound/SoundStates.h"

namespace zyl { namespace Audio { namespace Splicer { class Splice; } } }
class SFXCTL_3DWooshPos;

// The drive-by state's mixer slots: outputs, and the trigger inputs 11 to 13.
enum eVOL_WOOSH {
    eAZI_WOOSH_AZI = 0,
    eVOL_WOOSH_TREE = 1,
    eVOL_WOOSH_LAMPPOST = 2,
    eVOL_WOOSH_AICAR = 3,
    eVOL_WOOSH_TUNNEL_IN = 4,
    eVOL_WOOSH_TUNNEL_OUT = 5,
    eVOL_WOOSH_OVERPASS_IN = 6,
    eVOL_WOOSH_OVERPASS_OUT = 7,
    eVOL_WOOSH_SMOKABLE = 8,
    eVOL_WOOSH_BRIDGE = 9,
    eVOL_WOOSH_CAMERA_BY = 10,
    TRIG_WOOSH_EVENT = 11,
    TRIG_WOOSH_INTENSITY = 12,
    TRIG_WOOSH_CAMERA_BY = 13,
    ePCH_WOOSH_PITCH = 14,
    eVRB_WOOSH_VERB = 15,
};

// Closing speed to loudness: nothing at 18 or less, full at 45 or more.
extern Slope g_WooshVol_vs_Vel;

class SFXObj_Woosh : public CARSFX {
public:
    static constexpr signed char kWooshBank = 1;

    SFXObj_Woosh() = default;
    ~SFXObj_Woosh() override;
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return s_TypeInfo.typeName; }
    void SetupSFX(CSTATE_Base* state) override;
    int GetController(int i) override { return i == 0 ? 0 : -1; }
    void AttachController(SFXCTL* controller) override;
    void InitSFX() override;
    void UpdateParams(float dt) override;
    void ProcessUpdate() override;
    void Detach() override { Destroy(); }
    void Destroy() override;

    // 127 x the slope at the closing speed, at most 0.99 of it.
    static float GetIntensity(float closingVelocity);
    // The output slot that carries the volume of a drive-by type.
    static eVOL_WOOSH VolumeSlot(eDRIVE_BY_TYPE type);
    // The variation counter of the type's group; the groups share none.
    static int& VariationCounter(eDRIVE_BY_TYPE type);
    static void ResetVariationCounters();

    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<SFXObj_Woosh>(allocator); }

    zyl::Audio::Splicer::Splice* m_pWooshSplice = nullptr;
    CSTATE_DriveBy* m_pDriveByState = nullptr;
    SFXCTL_3DWooshPos* m_p3DPos = nullptr;
};
