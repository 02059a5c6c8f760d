// The car states' rear and front positioners: a car heard from behind its
// centre (AI and cop cars 4 m back, a player car up to 1 m back while the
// camera is inside it) or from 2 m ahead.
#pragma once

#include "sound/sfxctl/SFXCTL_3DObjPos.h"

class SFXCTL_3DRearPos : public SFXCTL_3DCarPos {
public:
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    void InitSFX() override;
    void UpdateParams(float dt) override;

    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<SFXCTL_3DRearPos>(allocator); }

    bVector3 vRearPos = {0.0f, 0.0f, 0.0f};
};

class SFXCTL_3DAIRearPos : public SFXCTL_3DRearPos {
public:
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<SFXCTL_3DAIRearPos>(allocator); }
};

class SFXCTL_3DCopRearPos : public SFXCTL_3DRearPos {
public:
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<SFXCTL_3DCopRearPos>(allocator); }
};

// Has a descriptor but is never registered, so no state makes one.
class SFXCTL_3DFrontPos : public SFXCTL_3DCarPos {
public:
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    void InitSFX() override;
    void UpdateParams(float dt) override;

    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<SFXCTL_3DFrontPos>(allocator); }

    bVector3 vFrontPos = {0.0f, 0.0f, 0.0f};
};
