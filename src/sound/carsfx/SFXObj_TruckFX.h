// A truck's air hisses: a short hiss on each gear change and one when it
// comes to a stop under braking, heard while the sound module plays them.
#pragma once

#include "sound/carsfx/SFX_Base.h"

namespace Trel { class FX_TRUCK_FX; }

class SFXObj_TruckFX : public CARSFX {
public:
    // Below this the truck counts as standing.
    static constexpr float kStoppedMph = 1.0f;

    SFXObj_TruckFX() = default;
    ~SFXObj_TruckFX() override;
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return s_TypeInfo.typeName; }
    void InitSFX() override;
    void UpdateParams(float dt) override;
    void ProcessUpdate() override;
    void Detach() override { Destroy(); }
    void Destroy() override;

    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<SFXObj_TruckFX>(allocator); }

    Trel::FX_TRUCK_FX* m_pTruckFX = nullptr;
    float m_fSpeed = 0.0f;
    bool m_bStopped = true;

private:
    // Starts effect `id`; false (and nothing kept) when the sound module does not take it.
    bool StartHiss(int id);
};
