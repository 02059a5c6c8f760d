// Engine physics made up for cars whose physics RPM the sound cannot use:
// RPM, gear and throttle synthesised from speed, acceleration and steering.
// Trucks run it under their own descriptor.
#pragma once

#include "sound/sfxctl/SFXCTL_Physics.h"
#include "sound/sfxctl/SndAIStateManager.h"

// Models an engine one frame at a time, with UpdateParams calling the other steps in a fixed
// order. The embedded state manager supplies the driving state, and the shift controller, linked
// through GetController and AttachController, overrides throttle and RPM during a shift. The truck
// class changes only the descriptor.
class SFXCTL_Shifting;

class SFXCTL_AIPhysics : public SFXCTL_Physics {
public:
    SFXCTL_AIPhysics();
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return s_TypeInfo.typeName; }
    int GetController(int i) override { return i == 0 ? 2 : -1; }
    void AttachController(SFXCTL* controller) override;
    void InitSFX() override;
    // Overridden as empty, so the inherited version does not run for these cars.
    void Destroy() override {}
    void UpdateMixerOutputs() override {}
    void UpdateParams(float dt) override;

    float GenDeltaRPM();
    void UpdateAccel(float dt);
    void UpdateRPM(float dt);
    void UpdateTorque(float dt);
    Gear SuggestGear() const;
    void UpdateGear();

    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<SFXCTL_AIPhysics>(allocator); }

    SFXCTL_Shifting* m_pShiftCtl = nullptr;
    SndAIStateManager AIStateManager;
    bool IsDrifting = false;
    bool IsCornering = false;
    // Between 0.1 and 1 once UpdateAccel has run; scales the RPM step up to third gear.
    float SteadyVelocityFactor = 0.0f;
    // Random extra RPM drawn at an upshift and added by UpdateRPM while that shift lasts.
    float TargetRPMOffset = 0.0f;
    unsigned short m_AngleDeltaRPM_LFO = 0;
    float m_DeltaRPM_LFO_Offset = 0.0f;
    int UpShiftSameGearCount = 0;
    int DownShiftSameGearCount = 0;
    float Zero60Time = 0.0f;
    // RPM step for the current frame, already scaled by frame time.
    float m_fDeltaRPM = 0.0f;

private:
    bool ShiftActive() const;
    float SpeedMph() const;
};

class SFXCTL_TruckPhysics : public SFXCTL_AIPhysics {
public:
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return s_TypeInfo.typeName; }
    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<SFXCTL_TruckPhysics>(allocator); }
};
