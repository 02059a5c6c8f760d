// Per-wheel data for the tyre sounds: normalised slip, slip per side, load,
// ground contact, the surface under each wheel and side (a blown tyre being
// a surface of its own) and positions at the wheels.
#pragma once

#include "attrib/gen/AttribGen.h"
#include "core/math/bVector.h"
#include "sim/SimSurface.h"
#include "sound/sfxctl/SFXCTL.h"

class Zub_CarState;

// Front x, front y, rear x, rear y.
extern float gWheelSlipSensitivity[4];
extern float gfTireOffsetDist;
extern float gfTireFwdOffsetDist;
extern float gfTireBackOffsetDist;

class SFXCTL_Wheel : public SFXCTL {
public:
    SFXCTL_Wheel();
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return s_TypeInfo.typeName; }
    void InitSFX() override;
    void UpdateParams(float) override { UpdateTireParams(); }

    // Mode 2: a front wheel; mode 1: the car; otherwise the wheel itself.
    const bVector3* GetWheelPos(int wheel, int mode) const;
    void UpdateTireParams();
    void GenerateWheelPosition();
    void GenerateTerrainTypes();

    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<SFXCTL_Wheel>(allocator); }

    // Wheels 0 front-left, 1 front-right, 2 rear-right, 3 rear-left.
    bVector2 m_NormWheelSlip[4];
    bVector2 m_bvTotalRightWheelSlip = {0.0f, 0.0f};
    bVector2 m_bvTotalLeftWheelSlip = {0.0f, 0.0f};
    float m_fWheelTractionMag[4] = {};
    float m_fLoad[4] = {};
    SimSurface LeftSideTerrain, RightSideTerrain, FrontLeftTerrain, FrontRightTerrain, RearLeftTerrain,
        RearRightTerrain;
    SimSurface PrevLeftSideTerrain, PrevRightSideTerrain, PrevFrontLeftTerrain, PrevFrontRightTerrain,
        PrevRearLeftTerrain, PrevRearRightTerrain;
    Attrib::Gen::skidaudio skidInfo;
    bVector3 v3NewPosLeftFront = {0.0f, 0.0f, 0.0f};
    bVector3 v3NewPosRightFront = {0.0f, 0.0f, 0.0f};
    bVector3 v3NewPosLeftRear = {0.0f, 0.0f, 0.0f};
    bVector3 v3NewPosRightRear = {0.0f, 0.0f, 0.0f};
    bool LeftSideTouchingGround = true;
    bool RightSideTouchingGround = true;
    bool FLSideTouchingGround = true;
    bool FRSideTouchingGround = true;
    bool RLSideTouchingGround = true;
    bool RRSideTouchingGround = true;

private:
    Zub_CarState* Car() const;
};
