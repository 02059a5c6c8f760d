// The main state's one-shot effects: the camera shot, the two pursuit-breaker
// cues and one more cue, started by MMiscSound and kept at the volumes of the
// object's mixer outputs while they play.
#pragma once

#include "events/Dudaza.h"
#include "sound/carsfx/SFX_Base.h"

struct MMiscSound;
namespace Trel {
class FX_Camera;
class FX_UVES;
}  // namespace Trel

class SFX_Common : public SFX_Base {
public:
    SFX_Common();
    ~SFX_Common() override;
    void InitSFX() override {}
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return s_TypeInfo.typeName; }
    void AttachController(SFXCTL*) override {}
    void SetupLoadData() override;
    void Destroy() override {}
    void UpdateParams(float) override {}
    void ProcessUpdate() override;
    void MsgPlayMiscSound(const MMiscSound& msg) const;

    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<SFX_Common>(allocator); }

    // Each effect while it plays, else null. The message handler is const,
    // as every bus handler is, and starts them.
    mutable Trel::FX_Camera* m_ptrelCameraShot;
    mutable Trel::FX_UVES* m_pUves;
    mutable Trel::FX_UVES* m_pPursuitBreakStart;
    mutable Trel::FX_UVES* m_pPursuitBreakEnd;
    Dudaza::HHANDLER mMsgMiscSound;
};
