// The base of the engine-driven car sound states: the engine, shifting,
// turbo and acceleration attribute sets of the bound car for its sound
// objects and controllers, and the hooks the player and AI states fill in.
#pragma once

#include "attrib/gen/AttribGen.h"
#include "core/math/bVector.h"
#include "sound/LodInfoState.h"
#include "sound/Zub_CarState.h"

class SFXCTL_Physics;
struct DriverInfo;

// Messages game code sends a car state.
enum eSFXMessageType {
    eSFXMSG_NONE = 0,
    eSFXMSG_PHYSICS_GEAR_CHANGE = 1,
    eSFXMSG_BOTTOM_OUT = 5,   // a: intensity << 8
    eSFXMSG_TRUNK_BOUNCE = 6, // b: intensity, the bits of a float
};

class ZubCar : public zyl::Audio::LodInfoState {
public:
    ZubCar() = default;
    // Forgets the shared shift and turbo sets when they are this state's.
    ~ZubCar() override;

    // `thing` is the car's Zub_CarState.
    void Attach(void* thing) override;
    bool Detach() override;
    void UpdateParams(float dt) override;
    void ProcessUpdate() override;
    const StateInfo* GetStateInfo() const override { return &s_StateInfo; }

    virtual void ProcessSoundSphere(unsigned int, int, bVector3*, float) {}
    virtual void UpdateCarPhysics() {}
    virtual void StartHonkHorn() {}
    virtual void StopHonkHorn() {}
    virtual bool IsHonking() { return false; }
    virtual int SFXMessage(eSFXMessageType, unsigned int, unsigned int) { return 0; }
    virtual void UpdatePov() { m_IsDriveCamera = 0; }
    virtual int UpdateRotation()
    {
        m_Rotation = 512;
        return 0;
    }

    // The bound car's engine audio, or the front end's without a car.
    const Attrib::Gen::engineaudio& GetEngineAttributes() const;
    float GetVelocityMagnitudeMPH() const;

    // The first car attached since the last reset sets the shared sets.
    static void ResetStaticShiftAndTurboInfo();

    static StateInfo s_StateInfo;
    static inline Attrib::Gen::shiftpattern* g_ShiftInfo = nullptr;
    static inline Attrib::Gen::turbosfx* g_TurboInfo = nullptr;

    int m_nHornState = 0;
    SFXCTL_Physics* m_pPhysicsCTL = nullptr;  // set by the physics controller itself
    float PhysTRQ = 0.0f;
    float PhysRPM = 0.0f;
    bool bIsAccelerating = false;
    Gear CurGear = NEUTRAL;
    float fTrottle = 0.0f;
    bool m_bIsInSoundSphere = false;
    bVector3 m_v3CurSpherePos = {0.0f, 0.0f, 0.0f};
    float m_fSphereRadius = 0.0f;
    DriverInfo* m_pDriverInfo = nullptr;
    int m_PovType = 0;
    int m_IsDriveCamera = 0;
    int m_Rotation = 512;
    Attrib::Gen::engineaudio mEngineInfo;
    Attrib::Gen::shiftpattern mShiftInfo;
    Attrib::Gen::turbosfx mTurboInfo;
    Attrib::Gen::acceltrans mAccelInfo;
    Attrib::Gen::engineaudio m_FEEngineAttribs;
};
