// The exhaust's sputter: a sound-module effect that follows the engine's RPM,
// torque and throttle and crackles on its trigger when the player's car
// backfires in neutral or first gear.
#pragma once

#include "sound/carsfx/SFX_Base.h"

namespace Attrib { namespace Gen { class engineaudio; } }
namespace Trel { class CAR_Sputter; }
class SFXCTL_Shifting;
class SFXCTL_3DCarPos;

class CARSFX_SparkChatter : public CARSFX {
public:
    CARSFX_SparkChatter() = default;
    ~CARSFX_SparkChatter() override { Destroy(); }
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return s_TypeInfo.typeName; }
    int GetController(int i) override;
    void AttachController(SFXCTL* controller) override;
    void SetupSFX(CSTATE_Base* state) override;
    void SetupLoadData() override;
    void InitSFX() override;
    void Destroy() override;
    void UpdateParams(float dt) override;
    void ProcessUpdate() override;

    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<CARSFX_SparkChatter>(allocator); }

    SFXCTL_Shifting* m_pShiftingCTL = nullptr;
    Trel::CAR_Sputter* m_pSparkChatterControl = nullptr;
    const Attrib::Gen::engineaudio* m_pSweetnersData = nullptr;
    SFXCTL_3DCarPos* m_p3DCarPosCtl = nullptr;
};
