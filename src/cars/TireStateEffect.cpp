// A tyre's surface effect: the particle effect of one emitter group, made,
// carried along under the tyre and let go.
#include "cars/TireState.h"

#include "render/EmitterSystem.h"

namespace {
// Effects tied to a car, as its other effects are made.
constexpr unsigned int kTireEffectFlags = 0x10800000u;
}  // namespace

void TireState::Effect::Set(unsigned int key, float minVel, float maxVel)
{
    mEmitterKey = key;
    mMinVel = minVel;
    mMaxVel = maxVel;
}

float TireState::Effect::SpeedRamp(float speed) const
{
    if (!(mMaxVel > mMinVel)) return speed >= mMinVel ? 1.0f : 0.0f;
    const float t = (speed - mMinVel) / (mMaxVel - mMinVel);
    return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}

void TireState::Effect::CreateFX(const bMatrix4& world)
{
    mGroupKey = mEmitterKey;
    // The particle system may refuse one (its budgets are full, or it is
    // off); the effect then stays off this frame rather than stop the game.
    mGroup = gEmitterSystem.CreateAcidEffect(mEmitterKey, kTireEffectFlags | mFlags);
    if (mGroup == nullptr) return;
    mGroup->SubscribeToDeletion(this, NotifyTireStateEffectOfEmitterDelete);
    mGroup->SetLocalWorld(&world);
}

void TireState::Effect::ReleaseFX()
{
    if (mGroup == nullptr) return;
    mGroup->UnSubscribe();
    delete mGroup;
    mGroup = nullptr;
    mGroupKey = 0;
}

void TireState::Effect::SetFlags(unsigned int flags)
{
    mFlags = flags;
    if (mGroup != nullptr) mGroup->mFlags |= flags;
}

void TireState::Effect::Update(float dt, const bVector3* velocity, const bMatrix4* world, float intensity,
                               const bVector4& position, float speed)
{
    if (mEmitterKey == 0 || !(intensity > 0.0f) || world == nullptr) {
        ReleaseFX();
        return;
    }
    bMatrix4 at = *world;
    at.v3 = bVector4(position.x, position.y, position.z, 1.0f);
    if (mGroup == nullptr || mGroupKey != mEmitterKey) {
        ReleaseFX();
        CreateFX(at);
        if (mGroup == nullptr) return;
    }
    const bVector3 still(0.0f, 0.0f, 0.0f);
    mGroup->MoveTo(&at);
    mGroup->Enable();
    mGroup->mIntensity = intensity;
    mGroup->SetCarParams(-1.0f, -1.0f, G_MAX, false, false, speed);
    mGroup->SetInheritVelocity(velocity != nullptr ? velocity : &still);
    mGroup->Update(dt);
}

void TireState::Effect::NotifyTireStateEffectOfEmitterDelete(void* owner, AcidEffect* effect)
{
    Effect* self = static_cast<Effect*>(owner);
    if (self->mGroup != effect) return;
    self->mGroup = nullptr;
    self->mGroupKey = 0;
}
