// Smackable props over their life: the death grace and its three ends
// (sinking away, re-armed scenery, released), falling out of the world, and
// the stimuli that collisions and explosions give the prop's effects.
#include <algorithm>
#include <cmath>

#include "events/EventSequencerEngine.h"
#include "physics/Explosion.h"
#include "physics/Smackable.h"
#include "sim/Sim.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IExplosion.h"
#include "sim/interfaces/IModel.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISceneryModel.h"
#include "sim/interfaces/ITriggerableModel.h"
#include "world/DamageZone.h"
#include "world/WWorldPos.h"

namespace {

// An impulse of this much (and a world hit at this speed) is the strongest impact.
constexpr float kFullImpact = 44.703f;
// A ground hit at this speed is the strongest.
constexpr float kFullGroundImpact = 10.0f;
// Collisions closing slower than this make no sound or sparks.
constexpr float kMinClosingSpeed = 1.0f;

}  // namespace

// ---- Death -------------------------------------------------------------------------------

bool Smackable::ShouldDie() const
{
    // A prop that is sinking is ended by ProcessDropout instead, and one with a simple body does
    // not die by this route.
    if (mDroppingOut || mCollisionBody == nullptr) return false;
    if (!mCollisionBody->IsModeling()) return true;
    // A sleeping body counts as finished only if it has had no object collision; one that is no
    // longer modelled counts at once, by the line above.
    return mCollisionBody->IsSleeping() && !mCollisionBody->HasHadObjectCollision();
}

// The grace must run out without a break, as one tick on which ShouldDie is false restores it to
// 0.125. With ticks of 0.1 it goes to 0.025, then to -0.075, and the third tick acts.
void Smackable::ProcessDeath(float dt)
{
    if (!ShouldDie()) {
        mLife = kDeathGrace;
        return;
    }
    if (mLife > 0.0f) {
        mLife -= dt;
        return;
    }
    // A loose prop with a dropout time sinks first and is killed later by ProcessDropout. One
    // still attached to the world goes on to the endings below.
    if (mCollisionBody != nullptr && mDropOutTimerMax > 0.0f && !mCollisionBody->IsAttachedToWorld()) {
        mCollisionBody->DisableModeling();
        mCollisionBody->DisableTriggering();
        mDropTimer = mDropOutTimerMax;
        // Set at once, because modelling is now off and ShouldDie would otherwise report the prop
        // as finished again before the next simulation step.
        mDroppingOut = true;
        return;
    }
    // Scenery is re-armed only when the prop sleeps on a valid ground face, so a trigger is not
    // placed where there is no ground.
    if (mModel != nullptr && mCollisionBody != nullptr && GetWPos().FaceValid() && mCollisionBody->IsSleeping()) {
        IModel* model = mModel;
        // Dropped first: the detachment below must not kill the prop before its time.
        mModel = nullptr;
        ISceneryModel* scenery = UCOM::QueryInterface<ISceneryModel>(model);
        ITriggerableModel* triggerable = UCOM::QueryInterface<ITriggerableModel>(model);
        // An untouched prop still attached to the world goes back to its original scene; a moved
        // one gets a trigger at the place where it now rests.
        if (mVirgin && mCollisionBody->IsAttachedToWorld() && scenery != nullptr) {
            scenery->RestoreScene();
        } else if (triggerable != nullptr) {
            UMath::Matrix4 transform;
            GetTransform(transform);
            triggerable->PlaceTrigger(transform, true);
            Detach(static_cast<UCOM::IUnknown*>(model));
        }
    } else if (mModel != nullptr && !mPersistant) {
        ReleaseSceneryModel();
    }
    // With mModel already cleared above, Kill has no model left to release, so re-armed scenery
    // survives the prop.
    Kill();
}

// The result becomes mDroppingOut. With DROPOUT of 2 and 0.5 the prop sinks 0.5 per second for 2
// seconds, about 1 unit, and is then killed. The last step still returns true.
bool Smackable::ProcessDropout(float dt)
{
    if (mDropOutTimerMax <= 0.0f || mDropTimer <= 0.0f) return false;
    mDropTimer -= dt;
    if (IRigidBody* body = GetRigidBody()) body->ModifyYPos(-mAttributes.DROPOUT(1) * dt);
    if (mDropTimer <= 0.0f) {
        mDropTimer = 0.0f;
        Kill();
    }
    return true;
}

void Smackable::ProcessOffWorld(float dt)
{
    if (mAttributes.ALLOW_OFF_WORLD()) return;
    const IRigidBody* body = GetRigidBody();
    if (body == nullptr) return;
    const UMath::Vector3 position = body->GetPosition();
    // This is a reference to the prop's own world position, so the face found here is the one
    // ProcessDeath tests on a later tick.
    WWorldPos& ground = GetWPos();
    ground.FindClosestFace(position, true);
    // The prop counts as in the world while the ground is no higher than the top of its bounding
    // sphere. At height 5 with radius 0.5, ground at 5.4 resets the timer and ground at 5.6 lets
    // it run, as does a missing face.
    if (ground.FaceValid() && ground.HeightAtPoint(position) <= position.y + body->GetRadius()) {
        mOffWorldTimer = 0.0f;
        return;
    }
    mOffWorldTimer += dt;
    // A full second off the world without a break is needed, about ten ticks of 0.1, so a brief
    // miss does no harm.
    if (mOffWorldTimer < kOffWorldLimit) return;
    if (!mPersistant) ReleaseSceneryModel();
    Kill();
}

// ---- Collisions and explosions -------------------------------------------------------------

void Smackable::OnCollision(const Sim::Collision::Info& info)
{
    // The sequencer comes from the model, so collisions after the model is released are ignored.
    if (GetEventSequencer() == nullptr) return;
    const UMath::Vector3& v = info.closingVel;
    const float speed = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (speed < kMinClosingSpeed) return;
    // Stored before OnImpact, because the stimuli pass this prop as their context and
    // GetDynamicData answers with this point.
    mLastCollisionPosition = UMath::Vector4{info.position.x, info.position.y, info.position.z, 1.0f};
    const HSIMABLE self = GetInstanceHandle();
    // The prop may be either party of the collision; it takes the impulse and velocity of its own
    // side and looks up the other by handle.
    if (info.objA == self) {
        mLastImpactSpeed = info.objAVel;
        OnImpact(info.impulseA, speed, info.type, ISimable::FindInstance(info.objB));
    } else if (info.objB == self) {
        mLastImpactSpeed = info.objBVel;
        OnImpact(info.impulseB, speed, info.type, ISimable::FindInstance(info.objA));
    }
}

// Object hits are scaled by impulse, ground and world hits by closing speed. A hit by a player's
// vehicle sends three stimuli of equal strength: object, player and vehicle.
void Smackable::OnImpact(float impulse, float speed, int type, ISimable* other)
{
    if (GetEventSequencer() == nullptr) return;
    switch (type) {
    case Sim::Collision::Info::OBJECT:
        if (other == nullptr) return;
        DoImpactStimulus(EventSys::Hash32("OBJECT_COLLISION").Value, impulse / kFullImpact);
        if (other->IsPlayer()) DoImpactStimulus(EventSys::Hash32("PLAYER_COLLISION").Value, impulse / kFullImpact);
        if (other->GetSimableType() == SIMABLE_VEHICLE)
            DoImpactStimulus(EventSys::Hash32("VEHICLE_COLLISION").Value, impulse / kFullImpact);
        break;
    case Sim::Collision::Info::GROUND:
        DoImpactStimulus(EventSys::Hash32("GROUND_COLLISION").Value, speed / kFullGroundImpact);
        break;
    case Sim::Collision::Info::WORLD:
        DoImpactStimulus(EventSys::Hash32("WORLD_COLLISION").Value, speed / kFullImpact);
        break;
    default:
        break;
    }
}

void Smackable::DoImpactStimulus(unsigned int system, float strength)
{
    EventSequencer::IEngine* sequencer = GetEventSequencer();
    if (sequencer == nullptr || sequencer->FindSystem(EventSys::Hash32(system)) == nullptr) return;
    // Gives 1 to 7 levels, and a strong hit also fires all weaker ones. A ground hit at speed 5
    // has strength 0.5, so levels 0 to 3 are sent; strengths outside 0 to 1 are clamped.
    const int levels = 1 + static_cast<int>(6.0f * std::clamp(strength, 0.0f, 1.0f));
    for (int level = 0; level < levels; ++level)
        sequencer->ProcessStimulus(EventSys::Hash32(system),
                                   EventSys::Hash32(DamageZone::GetImpactStimulus(static_cast<unsigned int>(level))),
                                   Sim::GetTime(), this, EventSequencer::QUEUE_ALLOW);
}

// False means the explosion does not affect this prop: it does not target smackables or the
// response is not positive. A response of 0.5 to an expansion speed of 20 pushes with 10.
bool Smackable::OnExplosion(const UMath::Vector3& normal, const UMath::Vector3& point, float dt,
                            IExplosion* explosion)
{
    if ((explosion->GetTargets() & Explosion::kTargetSmackables) == 0) return false;
    const float response = mAttributes.EXPLOSION_RESPONSE();
    if (response <= 0.0f) return false;
    Explosion::Push(GetRigidBody(), normal, point, dt, response * explosion->GetExpansionSpeed());
    if (EventSequencer::IEngine* sequencer = GetEventSequencer()) {
        const float now = Sim::GetTime();
        // No context is passed here, unlike for impacts, so the last collision point is not
        // offered to these effects.
        sequencer->ProcessStimulus(EventSys::Hash32("EXPLOSION"), now, nullptr, EventSequencer::QUEUE_ALLOW);
        if (explosion->HasDamage())
            sequencer->ProcessStimulus(EventSys::Hash32("EXPLOSION_DAMAGE"), now, nullptr,
                                       EventSequencer::QUEUE_ALLOW);
    }
    Explosion::TellCause(this, explosion);
    return true;
}
