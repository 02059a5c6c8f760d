// A particle effect on a car: made from its emitter group when the key
// changes, moved with the car and fed the car's state each frame.
#include <cmath>

#include "cars/VehicleRenderConn.h"
#include "render/EmitterSystem.h"
#include "render/eMath.h"

namespace {
// A car's effects: tied to a connection, shown in the views its bit names.
constexpr unsigned int kCarEffectFlags = 0x10800000u;

// Joins the effect's own offset to the car's placement. Without a world matrix the local one is
// the whole placement.
bMatrix4 Placed(const bMatrix4& local, const bMatrix4* world)
{
    if (world == nullptr) return local;
    bMatrix4 out;
    eMulMatrix(&out, &local, world);
    return out;
}
}  // namespace

VehicleRenderConn::Effect::Effect(const bMatrix4* local)
{
    if (local != nullptr)
        mLocalMatrix = *local;
    else
        eIdentity(&mLocalMatrix);
}

VehicleRenderConn::Effect::~Effect()
{
    // The subscription ends before the delete, so deleting the effect here does not call
    // HandleAcidEffectDelete on an object already being destroyed.
    Remove();
    if (mAcidEffect == nullptr) return;
    mAcidEffect->UnSubscribe();
    delete mAcidEffect;
    mAcidEffect = nullptr;
}

void VehicleRenderConn::Effect::Update(const bMatrix4* worldmatrix, unsigned long emitterkey, float dT,
                                       float emitter_intensity, const bVector3* inherit_velocity, float fEnginePower,
                                       float fEngineRPM, GearID fGear, bool bNOSActive, bool isAccelerating,
                                       int playerId)
{
    // Only a new key rebuilds the effect. A change of playerId alone does not, and a creation that
    // returned null is not tried again until the key changes, since mKey already holds it.
    if (emitterkey != mKey) {
        mPlayerID = playerId;
        if (mAcidEffect != nullptr) {
            mAcidEffect->UnSubscribe();
            delete mAcidEffect;
            mAcidEffect = nullptr;
        }
        mKey = static_cast<unsigned int>(emitterkey);
        // The key names an emitter group; without one the effect stays off.
        if (mKey != 0) {
            // The view bit moves up with the player: player 0 gives 0x20, player 1 gives 0x40. A
            // negative id adds no view bit.
            const unsigned int views = playerId >= 0 ? 0x20u << playerId : 0u;
            mAcidEffect = gEmitterSystem.CreateAcidEffect(mKey, kCarEffectFlags | views);
            if (mAcidEffect != nullptr) {
                // The effect can be deleted elsewhere; this callback then clears mAcidEffect,
                // which would otherwise dangle.
                mAcidEffect->SubscribeToDeletion(this, HandleAcidEffectDelete);
                const bMatrix4 at = Placed(mLocalMatrix, worldmatrix);
                mAcidEffect->SetLocalWorld(&at);
            }
        }
    }
    // Null here means key 0, a failed creation or an effect deleted since.
    if (mAcidEffect == nullptr) return;
    const bMatrix4 at = Placed(mLocalMatrix, worldmatrix);
    mAcidEffect->MoveTo(&at);
    mAcidEffect->Enable();
    mAcidEffect->mIntensity = emitter_intensity;
    // The speed is the length of the velocity: (3, 4, 0) gives 5, and no velocity gives 0.
    const float speed = inherit_velocity != nullptr
                            ? std::sqrt(inherit_velocity->x * inherit_velocity->x +
                                        inherit_velocity->y * inherit_velocity->y +
                                        inherit_velocity->z * inherit_velocity->z)
                            : 0.0f;
    mAcidEffect->SetCarParams(fEnginePower, fEngineRPM, fGear, bNOSActive, isAccelerating, speed);
    if (inherit_velocity != nullptr) mAcidEffect->SetInheritVelocity(inherit_velocity);
    mAcidEffect->Update(dT);
}

// Only disables the effect. Object and key stay, so the next Update with the same key enables it
// again.
void VehicleRenderConn::Effect::Stop()
{
    if (mAcidEffect != nullptr) mAcidEffect->Disable();
}

void VehicleRenderConn::Effect::HandleAcidEffectDelete(void* owner, AcidEffect* effect)
{
    Effect* self = static_cast<Effect*>(owner);
    // A notice about an effect that has since been replaced must not clear the current one.
    if (self->mAcidEffect != effect) return;
    self->mAcidEffect = nullptr;
    // With the key back at 0, the next Update that brings a nonzero key builds a new effect.
    self->mKey = 0;
}
