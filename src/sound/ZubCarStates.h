// The car sound states of each kind of car: player cars, AI racers, cops,
// trucks and traffic.
#pragma once

#include "sound/ZubCar.h"

class ZubTunerCar : public ZubCar {
public:
    ZubTunerCar() { m_Rotation = 0; }
    void UpdateParams(float dt) override;
    int SFXMessage(eSFXMessageType type, unsigned int a, unsigned int b) override;
    // Reads the first player's game camera: the drive camera and its point of view.
    void UpdatePov() override;
    int UpdateRotation() override
    {
        m_Rotation = 0;
        return 0;
    }
    virtual int Play(void*) { return 0; }
    const StateInfo* GetStateInfo() const override { return &s_StateInfo; }

    static StateInfo s_StateInfo;

    int m_playerID = 0;
    float m_fCarVolume = 0.0f;
    bool BottomOutPlay = false;
    int BottomOutIntensity = 0;
    bool TrunkBouncePlay = false;
    float TrunkBounceInstensity = 0.0f;
    bool PlayBackFire = false;
    bool bFirstUpdate = true;
};

class ZubAITunerCar : public ZubCar {
public:
    ZubAITunerCar();
    ~ZubAITunerCar() override;
    void UpdateParams(float dt) override;
    int SFXMessage(eSFXMessageType type, unsigned int a, unsigned int b) override;
    const StateInfo* GetStateInfo() const override { return &s_StateInfo; }

    static StateInfo s_StateInfo;

    int m_PitchOffset = 0;
    bool mPhysicsChangedGear = false;  // a gear-change message came since the last update
};

class ZubCopCar : public ZubAITunerCar {
public:
    const StateInfo* GetStateInfo() const override { return &s_StateInfo; }
    static StateInfo s_StateInfo;
};

class ZubTruck : public ZubAITunerCar {
public:
    const StateInfo* GetStateInfo() const override { return &s_StateInfo; }
    static StateInfo s_StateInfo;
};

// Traffic cars: bound to a car, without engine sound sets.
class ZubTrafficCar : public zyl::Audio::LodInfoState {
public:
    // `thing` is the car's Zub_CarState.
    void Attach(void* thing) override;
    bool Detach() override;
    const StateInfo* GetStateInfo() const override { return &s_StateInfo; }

    static StateInfo s_StateInfo;
};
