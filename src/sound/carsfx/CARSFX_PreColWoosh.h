// The rush of air before a head-on hit: a whoosh splice started when the
// game warns that the player's car is about to meet a barrier, faded out when
// the warnings stop, last too long or the car hits. Warnings must come every
// frame; after a fade-out new ones are ignored for a moment.
#pragma once

#include "events/Dudaza.h"
#include "sound/carsfx/SFX_Base.h"
#include "sound/sfxctl/ZubSndUtil.h"

struct MAudioReflection;
namespace zyl { namespace Audio { namespace Splicer { class Splice; } } }

class CARSFX_PreColWoosh : public CARSFX {
public:
    // Seconds a warning may last, and that new warnings are ignored after a fade-out.
    static constexpr float kMaxWarning = 0.4f;
    static constexpr float kResetTime = 0.4f;
    static constexpr float kFadeOutMs = 130.0f;

    CARSFX_PreColWoosh();
    ~CARSFX_PreColWoosh() override;
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return s_TypeInfo.typeName; }
    void InitSFX() override;
    void Destroy() override {}
    void Detach() override {}
    void UpdateParams(float dt) override;
    void ProcessUpdate() override;
    // Bus handlers are const; they change the mutable warning state.
    void MsgBarrier(const MAudioReflection& msg) const;
    void MsgBarrierHit(const MAudioReflection& msg) const;
    void BailOnWoosh() const;
    // The whoosh's intensity (0 .. 127) at a car speed in m/s.
    static float WooshIntensity(float speed);

    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<CARSFX_PreColWoosh>(allocator); }
    // The turn through the pre-collision block's variations, shared by every such whoosh.
    static inline int sWooshCounter = 0;

    mutable bool bBarrierDetected = false;
    mutable bool bGoingToCollide = false;
    mutable bool bBailOnAll = false;
    mutable float mDurationActive = 0.0f;
    mutable float mResetTime = 0.0f;
    mutable cInterpLine WooshFadeOut;
    zyl::Audio::Splicer::Splice* m_pWoosh = nullptr;
    Dudaza::HHANDLER mMsgBarrier;
    Dudaza::HHANDLER mMsgBarrierHit;
};
