// The compound channel: one record that groups the channel records of one
// animation, evaluated through one function object.
#pragma once

#include "anim/qxgl4/FnAnim.h"

namespace QxGL4Anim {

struct CompoundChannel : AnimMemoryMap {
    AttributeBlock* mAttributeBlock;  // holds "FPS"
    u16 mNumChannels;
    u16 mNumFrames;
    // Then mNumChannels pointers to the sub-records.
    AnimMemoryMap** Channels() { return reinterpret_cast<AnimMemoryMap**>(this + 1); }

    // Load-time set-up of every sub-record, last to first.
    static void InitAnimMemoryMap(AnimMemoryMap* anim);
};
static_assert(sizeof(CompoundChannel) == 12);

class FnCompoundChannel : public FnAnimMemoryMap {
public:
    FnCompoundChannel() : FnAnimMemoryMap(AnimTypeId::ANIM_COMPOUND) {}
    ~FnCompoundChannel() override { ReleaseChannels(); }

    u16 GetTargetCheckSum() override { return mpAnim->mTargetCheckSum; }
    const AttributeBlock* GetAttributes() override { return Record()->mAttributeBlock; }
    void UseFPS(bool useFPS) override;
    bool GetLength(float& length) override;
    void Eval(float previousTime, float currentTime, float* out) override;
    bool EvalSQT(float time, float* pose, const BoneMask* mask) override;
    bool EvalPose(float time, const PosePaletteBank* palettes, float* pose) override;
    bool EvalWeights(float time, float* weights) override;
    bool EvalVel2D(float time, float* velocity) override;
    bool EvalState(float time, State* state) override;
    bool EvalEvent(float previousTime, float currentTime, EventHandler** handlers, void* context) override;
    bool EvalPhase(float time, PhaseValue& phase) override;
    bool FindTime(const StateTest& test, float startTime, float& time) override;
    PhaseChan* GetPhaseChan() override;
    void SetAnimMemoryMap(AnimMemoryMap* anim) override;

    FnAnim** mChannels = nullptr;  // made on first use
    bool mUseFPS = false;
    unsigned char mFPS = 0;

private:
    CompoundChannel* Record() const { return static_cast<CompoundChannel*>(mpAnim); }
    // Seconds to frames when the channel counts in seconds.
    float Frames(float time) const { return mUseFPS ? time * mFPS : time; }
    bool CreateChannels();
    void ReleaseChannels();
    // Calls `op` on every sub-channel, last to first; true when any answered true.
    template <typename Op>
    bool EachChannel(Op op);
};

}  // namespace QxGL4Anim
