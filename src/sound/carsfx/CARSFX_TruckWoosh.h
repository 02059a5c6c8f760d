// The whoosh of a truck's trailer: the traffic whoosh heard from where the
// trailer is. A player crossing the trailer's path hears the truck's own
// drive-by type; one driving alongside hears a passing car.
#pragma once

#include "core/math/bVector.h"
#include "sound/carsfx/CARSFX_TrafficWoosh.h"
#include "world/WorldConn.h"

class SFXCTL_3DObjPos;

class CARSFX_TruckWoosh : public CARSFX_TrafficWoosh {
public:
    // Below this |cos| between the player's heading and the trailer's way the player crosses it.
    static constexpr float kCrossingCosine = 0.2f;

    CARSFX_TruckWoosh();
    ~CARSFX_TruckWoosh() override;
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    int GetController(int i) override { return i == 0 ? 20 : -1; }
    void AttachController(SFXCTL* controller) override;
    void InitSFX() override;
    void UpdateParams(float dt) override;
    void Detach() override;
    void Destroy() override;

    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<CARSFX_TruckWoosh>(allocator); }

    SFXCTL_3DObjPos* m_p3DTrailerPos = nullptr;
    bVector3 m_vTrailerPos;
    bVector3 m_vTrailerVel;
    WorldConn::Reference m_TrailerRef;

protected:
    ZubTunerCar* GetPlayerCarInRadius() override;
    eDRIVE_BY_TYPE GetWooshType() override;

private:
    void ReleaseTrailer();
};
