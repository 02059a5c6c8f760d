// The ambience of the zone the player drives through: the world's
// "Ambience" parameter map gives the zone under the player's car, and the
// "ambience" collection's layers name the sound-module ambience of each zone.
// Split screen has none.
#pragma once

#include "attrib/gen/AttribGen.h"
#include "sound/carsfx/SFX_Base.h"

class ParameterAccessor;
// The world's "Ambience" map: its integer 0 is the zone at a point.
extern ParameterAccessor AmbienceAccessor;

class SFXObj_Ambience : public CARSFX {
public:
    SFXObj_Ambience();
    ~SFXObj_Ambience() override {}
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return s_TypeInfo.typeName; }
    void InitSFX() override;
    void SetupLoadData() override { InitSFX(); }
    void UpdateParams(float dt) override;
    void ProcessUpdate() override {}
    void Destroy() override {}

    // The sound-module id of a zone; 0 when no layer names it.
    int AmbienceOfZone(int zone) const;

    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<SFXObj_Ambience>(allocator); }

    int m_CurrentAmbience = 0;
    Attrib::Gen::parameter_maps mAttrib;
};
