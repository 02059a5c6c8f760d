// The whoosh of a traffic car a player flashes past: a splice of the whoosh
// bank from the block of the car's drive-by type, louder the faster the
// two pass, at most one every few seconds per car.
#pragma once

#include "sound/SoundStates.h"
#include "sound/carsfx/SFX_Base.h"

class ZubTunerCar;
namespace zyl { namespace Audio { namespace Splicer { class Splice; } } }

class CARSFX_TrafficWoosh : public CARSFX {
public:
    static constexpr float kWooshRadius = 10.0f;
    // Relative speeds (m/s): none at or below the least, full intensity a span above it.
    static constexpr float kLeastWooshSpeed = 10.0f;
    static constexpr float kWooshSpeedSpan = 50.0f;
    static constexpr float kWooshRest = 3.0f;
    static constexpr signed char kWooshBank = 1;

    CARSFX_TrafficWoosh() = default;
    ~CARSFX_TrafficWoosh() override;
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return GetTypeInfo()->typeName; }
    void UpdateParams(float dt) override;
    void ProcessUpdate() override;
    void Detach() override { Destroy(); }
    void Destroy() override;

    // 0 .. 125.73 for relative speeds of 10 .. 59.5 m/s and more.
    static float GetWooshIntensity(float relativeSpeed);
    // The flat speed (m/s) of the car against the player's car nearest it; 0 without one.
    float GetRelativeSpeed() const;

    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<CARSFX_TrafficWoosh>(allocator); }

    zyl::Audio::Splicer::Splice* m_DriveByWoosh = nullptr;
    float tSinceLastWoosh = -10.0f;

    // The variation counter every traffic whoosh shares.
    static inline int s_WooshVariation = 0;

protected:
    // The player car near enough to whoosh past, or null.
    virtual ZubTunerCar* GetPlayerCarInRadius();
    // The kind of thing the player passes.
    virtual eDRIVE_BY_TYPE GetWooshType();
};
