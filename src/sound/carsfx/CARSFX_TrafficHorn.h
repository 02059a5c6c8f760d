// The horn of a traffic car or truck: it honks now and then at a fast player
// close ahead (or right behind), never twice within a few seconds, less
// often while another horn has just honked, and fades out at its end.
#pragma once

#include "sound/carsfx/SFX_Base.h"
#include "sound/sfxctl/ZubSndUtil.h"

class SFXCTL_3DObjPos;
namespace Trel { class ENV_STATIC; }

class CARSFX_TrafficHorn : public CARSFX {
public:
    // Seconds after a honk or a refused attempt before the horn tries again.
    static constexpr float kHonkRest = 3.0f;
    // A horn that honked less than this ago makes the others' chance decide.
    static constexpr float kOtherHornRest = 5.0f;
    static constexpr float kHonkChance = 0.3f;
    static constexpr float kLeastPlayerSpeed = 10.0f;
    static constexpr float kShortestHonk = 1.2f;
    static constexpr float kHonkSpread = 2.8f;
    static constexpr float kFadeOutMs = 150.0f;

    CARSFX_TrafficHorn();
    ~CARSFX_TrafficHorn() override;
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return GetTypeInfo()->typeName; }
    int GetController(int i) override { return i == 0 && HasPositionController() ? 0 : -1; }
    void AttachController(SFXCTL* controller) override;
    void UpdateParams(float dt) override;
    void ProcessUpdate() override;
    void UpdateMixerOutputs() override;
    void Detach() override { TREL_EndHonk(); }
    void Destroy() override { TREL_EndHonk(); }

    void TREL_BeginHonk(int id);
    void TREL_EndHonk();
    void TREL_UpdateHOnk();
    bool IsHonking() const { return m_HornSound != nullptr; }
    // Honks asked for from outside are not played: starting does nothing,
    // so stopping has nothing of its own to end.
    void StartHonkHorn() {}
    void StopHonkHorn() {}
    // Whether local player `player`'s car is where this car would honk at it.
    bool IsPlayerCarInRange(int player) const;

    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<CARSFX_TrafficHorn>(allocator); }

    SFXCTL_3DObjPos* m_p3DCarPosCtl = nullptr;
    Trel::ENV_STATIC* m_HornSound = nullptr;
    float HornDuration = 0.0f;
    float tHornBegin = 0.0f;
    float tSinceLastHorn = 0.0f;
    bool SND_PlayingHonk = false;
    bool ShouldHonk = true;
    float tSinceLastAttemptedToHonk = 0.0f;
    cInterpLine HonkFadeOut;
    bool IsEndingHonk = false;

    // The state time of the last honk any horn began.
    static inline float g_LastTrafficHonkTime = 0.0f;

protected:
    virtual bool HasPositionController() const { return true; }
};

// A truck's horn: the traffic horn without a positioner.
class CARSFX_TruckHorn : public CARSFX_TrafficHorn {
public:
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<CARSFX_TruckHorn>(allocator); }

protected:
    bool HasPositionController() const override { return false; }
};
