// Tyre squeal and scrub: one skid effect fed with the car's sideways and
// lengthwise slip, speed, braking and reverse, and four mixer inputs the
// mixer shapes into the forward, side, back and drift layers.
#pragma once

#include "core/tune/AverageWindow.h"
#include "sound/carsfx/SFX_Base.h"

class SFXCTL_Wheel;
class SFXCTL_3DLeftWheelPos;
class SFXCTL_3DRightWheelPos;
namespace Trel {
class FX_SKID;
class FX_SKID_MOD;
class FX_SKID_NG;
}  // namespace Trel

class CARSFX_Skids : public CARSFX {
public:
    // The legacy skid effect is never made; only the slip-driven one sounds.
    static inline bool bUseNGSkids = true;
    static inline bool bSkidsDebugOuptut = false;
    static inline bool bPrintGrapheData = false;

    CARSFX_Skids();
    ~CARSFX_Skids() override;
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return s_TypeInfo.typeName; }
    int GetController(int i) override;
    void AttachController(SFXCTL* controller) override;
    void SetupLoadData() override;
    void InitSFX() override;
    void Destroy() override;
    void ProcessUpdate() override;
    void Detach() override;
    void UpdateMixerOutputs() override;

    void UpdateSkids() {}
    void UpdateSkidsNG();
    int GetLatSlip();
    int GetLongSlip();

    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<CARSFX_Skids>(allocator); }

    Trel::FX_SKID* m_pSkidControl = nullptr;
    Trel::FX_SKID_MOD* m_pSkidMod = nullptr;
    Trel::FX_SKID_NG* m_pSkidControlNG = nullptr;
    int SkidType = 0;
    int m_SkidAzimuth[2] = {0, 0};
    int mCarClass = -1;
    SFXCTL_Wheel* m_pWheelCtl = nullptr;
    SFXCTL_3DLeftWheelPos* m_pLeftWheelPos = nullptr;
    SFXCTL_3DRightWheelPos* m_pRightWheelPos = nullptr;
    bool mDataLoaded = false;
    AverageWindow mLatSlipValues{0.2f, 60.0f};
    float mRawLatSlipValue = 0.0f;
    float mRawLongSlipValue = 0.0f;

private:
    bool Braking() const;
    void PrintSkids() const;
};

// Traffic cars: the same sound without the wheel positions.
class CARSFX_TrafficSkids : public CARSFX_Skids {
public:
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return s_TypeInfo.typeName; }
    int GetController(int i) override { return i == 0 ? 1 : -1; }
    void Detach() override { CARSFX_Skids::Detach(); }

    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<CARSFX_TrafficSkids>(allocator); }
};
