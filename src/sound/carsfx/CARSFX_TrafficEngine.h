// The looping engine of a car heard cheaply: traffic cars, and the AI racers
// and cops the attachment logic gives a light state. One sound-module
// instance whose range follows the car's speed and whose volume, pitch and
// azimuth follow the state's mixer outputs.
#pragma once

#include "core/math/bVector.h"
#include "sound/carsfx/SFX_Base.h"

class SFXCTL_3DObjPos;
namespace Trel { class FX_TRAFFIC; }

class CARSFX_TrafficEngine : public CARSFX {
public:
    // Full range from this speed up.
    static constexpr float kFullRangeMph = 140.0f;
    static constexpr int kMaxRange = 1024;

    CARSFX_TrafficEngine() = default;
    ~CARSFX_TrafficEngine() override;
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return GetTypeInfo()->typeName; }
    int GetController(int i) override { return i == 0 ? PositionControllerClass() : -1; }
    void AttachController(SFXCTL* controller) override;
    void InitSFX() override;
    void InitEngine();
    void ProcessUpdate() override;
    void Detach() override;
    void Destroy() override;

    // The range a car at that velocity (m/s) is heard over: 0 parked, full at 140 mph.
    static int GetRange(const bVector3& velocity);

    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<CARSFX_TrafficEngine>(allocator); }

    Trel::FX_TRAFFIC* m_ptrelTranfficEng = nullptr;
    SFXCTL_3DObjPos* m_p3DCarPosCtl = nullptr;
    int refCnt = 0;
    unsigned char EngTypeID = 0;

protected:
    // The traffic state's own positioner; the racers' states use their car positioner.
    virtual int PositionControllerClass() const { return 0; }
};

class CARSFX_LowLodAiEngine : public CARSFX_TrafficEngine {
public:
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<CARSFX_LowLodAiEngine>(allocator); }

protected:
    int PositionControllerClass() const override { return 7; }
};

class CARSFX_LowLodCopEngine : public CARSFX_TrafficEngine {
public:
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<CARSFX_LowLodCopEngine>(allocator); }

protected:
    int PositionControllerClass() const override { return 7; }
};
