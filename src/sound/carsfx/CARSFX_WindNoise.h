// The air heard: the rush around a moving car as two sources orbiting it at a
// radius and angle set by speed, and the weather wind, quieter the faster the
// car goes.
#pragma once

#include "core/math/bVector.h"
#include "sound/carsfx/SFX_Base.h"
#include "sound/sfxctl/ZubSndUtil.h"

class SFXCTL_3DLeftWindPos;
class SFXCTL_3DRightWindPos;
namespace Trel {
class FX_WIND;
class FX_WIND_Weather;
}  // namespace Trel

// Of the two entries the wind object keeps, the first supplies the weight that is sent as the
// effect's intensity.
struct stZub_WindParams {
    int nCurrentChannel = 0;
    int nCrossFadeWeight = 0;
};

class CARSFX_WindNoise : public CARSFX {
public:
    CARSFX_WindNoise() = default;
    ~CARSFX_WindNoise() override;
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return s_TypeInfo.typeName; }
    // Asks for the right source's controller first and the left one's second; -1 answers every
    // other index. AttachController must handle the same two numbers.
    int GetController(int i) override { return i == 0 ? 19 : (i == 1 ? 18 : -1); }
    void AttachController(SFXCTL* controller) override;
    void SetupSFX(CSTATE_Base* state) override;
    void InitSFX() override;
    void Destroy() override;
    void UpdateParams(float dt) override;
    void ProcessUpdate() override;

    void UpdateTRELParams();
    void UpdateMasterVolume() {}

    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<CARSFX_WindNoise>(allocator); }

    bool IsInitialized = false;
    bool m_bIsInSpacialTranslation = false;
    bVector3 m_v3FinalLeftPos = {}, m_v3FinalRightPos = {}, m_v3StartLeftPos = {}, m_v3StartRightPos = {},
             m_v3CurLeftPos = {}, m_v3CurRightPos = {};
    // The two sources.
    bVector3 m_v3CarBaseLeftPos = {0.0f, 0.0f, 0.0f};
    // World positions, rewritten by UpdateParams. The controllers receive the addresses of these
    // members, so they must remain members and not become locals of the update.
    bVector3 m_v3CarBaseRightPos = {0.0f, 0.0f, 0.0f};
    bVector3 m_v3LeftDeltaTrans = {}, m_v3RightDeltaTrans = {};
    float m_fLeftDistTravel = 0.0f, m_fRightDistTravel = 0.0f;
    float m_fmsTimeToTravelLeftDist = 0.0f, m_fmsTimeToTravelRightDist = 0.0f;
    bool m_bReturnFromLeft = false, m_bReturnFromRight = false;
    float m_fTimeEffectStartLeft = 0.0f, m_fTimeEffectStartRight = 0.0f;
    // Whole milliseconds between the last two enabled updates, stored as a float.
    float m_fmsTickDiff = 0.0f;
    // Milliseconds of the sound system's running time at the last update.
    unsigned int m_nLastTickUpdate = 0;
    int m_angleTravelLeft = 0, m_angleTravelRight = 0;
    float m_fStartVelocityMag = 0.0f;
    // The orbit radius after the bounding sphere's limit has been applied, the same for both
    // sources.
    float m_fcurwindradius = 0.0f;
    // A 15-bit weight from 1638 at the least speed to just under 32767. It is 0 until the first
    // update that finds a car and a camera, so the wind starts silent.
    int m_nVelocityWeightedVolume = 0;
    // Owned: InitSFX creates it and Destroy deletes it. It stays null when sound is off.
    Trel::FX_WIND* m_pTrelWind = nullptr;
    stZub_WindParams m_stWindParams[2];
    SFXCTL_3DLeftWindPos* m_p3DLeftWindPos = nullptr;
    SFXCTL_3DRightWindPos* m_p3DRightWindPos = nullptr;
};

extern Slope WeatherWindVolSlope;

// It has no initialisation of its own; the first UpdateParams creates the effect.
class CARSFX_WindWeather : public CARSFX {
public:
    CARSFX_WindWeather() = default;
    ~CARSFX_WindWeather() override;
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return s_TypeInfo.typeName; }
    void Destroy() override;
    void UpdateParams(float dt) override;
    void ProcessUpdate() override;

    void Play();

    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<CARSFX_WindWeather>(allocator); }

    float WeatherIntensity = 0.0f;
    // The volume factor from the car's speed, computed by UpdateParams and applied by
    // ProcessUpdate.
    float WeatherSpeedScale = 0.0f;
    // Owned, and deleted by Destroy.
    Trel::FX_WIND_Weather* m_ptrelWind = nullptr;
    // Read once when the effect is created, so it does not follow later changes of the count.
    int refCnt = 0;
};
