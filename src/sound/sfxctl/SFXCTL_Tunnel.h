// Where a car is acoustically: in a tunnel or not, which reverb layer of the
// world's "Reverb" map lies under it, whether a tunnel entrance or exit is
// just ahead (for its whoosh), and whether the tunnel walls hide an AI or
// police car from the player. It cross-fades the reverb send and dry levels
// when the reverb changes and raises the tunnel and occlusion mixer inputs.
#pragma once

#include "attrib/gen/AttribGen.h"
#include "core/math/bVector.h"
#include "sound/SoundStates.h"
#include "sound/sfxctl/SFXCTL.h"
#include "sound/sfxctl/ZubSndUtil.h"
#include "world/TrackPathManager.h"

class ParameterAccessor;

enum eREVERBFX {
    RVRB_NONE = 0,
    RVRB_TUNNEL = 1,
    RVRB_MAX_TYPES = 1,
};

// One reverb module: levels in hundredths of a dB, fades in ms.
struct stREVERB_PARAMS {
    int SlickoWet;
    int SlickoDry;
    int QumsWet;
    int QumsDry;
    int FadeOut;
    int FadeIn;
};

// By eREVERBFX: the open air and the tunnel.
extern const stREVERB_PARAMS g_REVERBFXMODULES[RVRB_MAX_TYPES + 1];
extern const float TimeBetweenOcclusionTests;
extern const float MaxDistanceToOccludeTest;
extern Slope g_WooshVol_vs_Vel;
extern const int ReverbZoneCrossMap[1];
// The world's "Reverb" map: item 0 the layer value, item 2 a level offset.
extern ParameterAccessor ReverbAccessor;

class SFXCTL_Tunnel : public SFXCTL {
public:
    SFXCTL_Tunnel();
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return s_TypeInfo.typeName; }
    int GetController(int) override { return -1; }
    void AttachController(SFXCTL*) override {}
    void Destroy() override {}
    void InitSFX() override;
    void UpdateParams(float dt) override;
    void UpdateMixerOutputs() override;

    void UpdateDriveBySnds(float dt);
    void UpdateIsInTunnel(float dt);
    void UpdateCityVerb(float dt);
    void UpdateReflectionParams(float dt);
    void UpdateOcclusion(float dt);
    // The first zone of the type holding pos whose height reaches the car's; null when none.
    TrackPathZone* GetTunnelType(const bVector3& pos, eTrackPathZoneType type);
    void PlayTunnelWoosh(eDRIVE_BY_TYPE type);
    void EndTunnelVerb();
    // Starts the cross-fade to the type's reverb: the current one fades out first.
    void SetCurrentReverbType(eREVERBFX type, int offset);
    void AdjustReverbOffset(int offset);

    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<SFXCTL_Tunnel>(allocator); }
    static inline eTrackPathZoneType m_PlayerZoneType = TRACK_PATH_ZONE_RESET;

    bool m_bIsInTunnel = false;
    bool m_bWasInTunnel = false;
    float m_LastOcclusionTest = 0.0f;  // s to the next occlusion test
    bool IsOccluded = false;
    eTrackPathZoneType FutureZoneType = TRACK_PATH_ZONE_RESET;
    eTrackPathZoneType CurZoneType = TRACK_PATH_ZONE_RESET;

    bool bPlayDriveBy = false;  // one frame
    bVector3 vDriveByLoc = {0.0f, 0.0f, 0.0f};
    float m_fIntensity = 0.0f;
    float tTimeToWaitBeforeAnotherDriveBy = 0.0f;
    TrackPathZone* pLastZoneWePlayedWooshFor = nullptr;
    bool bPlayTunnelExit = false;  // one frame
    float m_fExitIntensity = 0.0f;
    float tTimeToWaitBeforeAnotherExitDriveBy = 0.0f;
    TrackPathZone* pLastZoneWePlayedExitWooshFor = nullptr;

    bool bIsTunnelRamping = false;
    int m_PrevReverbZone = -1;
    int m_CurReverbZone = -1;
    cInterpLine ReflRamp;
    bool bFadingOut = false;
    bool bFadingIn = false;
    bool bIsReadyForSwitch = false;
    bool m_IsLeadCar = false;
    eREVERBFX m_ReverbType = RVRB_NONE;
    eREVERBFX m_TargetType = RVRB_NONE;
    float m_ReverbOffset = 0.0f;  // hundredths of a dB

    // Linear gains: the fade's start values and its targets.
    float m_CurWetSlicko = 0.0f;
    float m_CurDrySlicko = 1.0f;
    float m_CurWetQums = 0.0f;
    float m_CurDryQums = 1.0f;
    float m_CurWetSlickoTarget = 0.0f;
    float m_CurWetQumsTarget = 0.0f;
    float m_CurDrySlickoTarget = 1.0f;
    float m_CurDryQumsTarget = 1.0f;
    // 0 .. 32767: the granular engine voices' and the sound modules' sends.
    int m_SlickoWetVol = 0;
    int m_SlickoDryVol = 127;
    int m_QUMSWetVol = 0;
    int m_QUMSDryVol = 0;

    bool bToggleOffset = false;
    bool mIsInTunnelZone = false;
    Attrib::Gen::parameter_maps mAttrib;
    int m_ReverbId = 0;
    float m_ReverbDelay = 0.0f;
    float m_ReverbSpaceSize = 0.0f;
    float m_ReverbBrightness = 0.0f;
    bool mIsInCustomTunnel = false;

private:
    // The output of a start value moved toward its target by the ramp.
    static int Faded(float start, float target, float ramp);
};
