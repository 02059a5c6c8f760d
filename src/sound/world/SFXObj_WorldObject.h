// The sound of a world object near a player: a fixed emitter's looping
// sound-module effect, or the moving sound of an animated object (a train,
// a plane, a crane), each following the mixer from where it stands.
#pragma once

#include "core/math/bVector.h"
#include "sound/carsfx/SFX_Base.h"

namespace Trel { class ENV_STATIC; class FX_animated_objects; }
class CSTATE_WorldObject;
class SFXCTL_3DFountainPos;

class SFXObj_WorldObject : public CARSFX {
public:
    SFXObj_WorldObject() = default;
    ~SFXObj_WorldObject() override;
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return s_TypeInfo.typeName; }
    int GetController(int i) override { return i == 0 ? 0 : -1; }
    void AttachController(SFXCTL* controller) override;
    void InitSFX() override;
    void ProcessUpdate() override;
    void Detach() override;
    void Destroy() override;

    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<SFXObj_WorldObject>(allocator); }

    Trel::ENV_STATIC* m_ptrelSFX = nullptr;
    Trel::FX_animated_objects* mWorldAnimSound = nullptr;
    bVector3 mObjPos = {0.0f, 0.0f, 0.0f};
    SFXCTL_3DFountainPos* m_p3DObjPos = nullptr;

private:
    CSTATE_WorldObject* State() const;
    void UpdateFixedEmitter();
    void UpdateAnimatedObject();
};
