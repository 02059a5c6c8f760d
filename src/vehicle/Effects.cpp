// Collision effects: choosing the effect by contact kind and surface, hits,
// scrapes, the landing-impact limit and the factories.
#include "vehicle/Effects.h"

#include <cmath>

#include "attrib/Attribute.h"
#include "attrib/AttribUserTypes.h"
#include "attrib/Instance.h"
#include "core/memory/MemoryOperators.h"
#include "core/umath/UMath.h"
#include "physics/VehicleBehavior.h"
#include "physics/VehicleSystem.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/IVehicle.h"

namespace {

constexpr unsigned long kDefaultSurface = 0xeec2271a;  // the "default" record's surface key

// Each hashed name is the key of an attribute on the owner that holds a list of effect records.
// DoHit also compares keys to recognise landings, so these constants select behaviour as well as
// data.
const unsigned long kOnHitWorld = Attrib::StringHash32("OnHitWorld");
const unsigned long kOnScrapeWorld = Attrib::StringHash32("OnScrapeWorld");
const unsigned long kOnHitObject = Attrib::StringHash32("OnHitObject");
const unsigned long kOnScrapeObject = Attrib::StringHash32("OnScrapeObject");
const unsigned long kOnHitGround = Attrib::StringHash32("OnHitGround");
const unsigned long kOnScrapeGround = Attrib::StringHash32("OnScrapeGround");
const unsigned long kOnBottomOut = Attrib::StringHash32("OnBottomOut");
const unsigned long kOnBottomScrape = Attrib::StringHash32("OnBottomScrape");
const unsigned long kOnDetached = Attrib::StringHash32("OnDetached");

UMath::Vector3 Scaled(const UMath::Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s}; }
float Dot(const UMath::Vector3& a, const UMath::Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Zero stands for no other participant, whether the handle is null or no longer finds an instance.
unsigned int WorldIdOf(HSIMABLE handle)
{
    const ISimable* simable = handle != nullptr ? ISimable::FindInstance(handle) : nullptr;
    return simable != nullptr ? simable->GetWorldID() : 0u;
}

// Effects seen from a player's view carry that view's bit.
unsigned int ViewFlags(const ISimable* simable)
{
    IVehicle* vehicle = nullptr;
    if (simable == nullptr || !simable->QueryInterface(&vehicle) || vehicle == nullptr) return 0;
    const int viewport = vehicle->GetViewportFlags();
    // View 0 gives 0x20, view 1 gives 0x40; a vehicle reporting -1 gets no view bit.
    return viewport != -1 ? 0x20u << viewport : 0u;
}

const Attrib::Collection* SurfaceCollection(const SimSurface& surface) { return surface.GetConstCollection(); }

}  // namespace

// ---- the lookup

void EffectLookup::Init(const SimSurface& surface, const Attrib::Instance& source, unsigned long key)
{
    // The last answer is kept under three keys: the owner's attribute collection, the contact kind
    // and the surface. Contacts tend to repeat on one surface, and a repeat returns here without
    // searching.
    const unsigned long sourceKey = source.GetCollection();
    const unsigned long surfaceKey = surface.GetCollection();
    if (sourceKey == mSourceKey && key == mDataKey && surfaceKey == mSurfaceKey) return;
    // The keys are stored before the search, so a lookup that finds nothing is remembered too, as
    // an empty effect with zero speeds.
    mSourceKey = sourceKey;
    mDataKey = key;
    mSurfaceKey = surfaceKey;
    mEffect = Attrib::RefSpec();
    mMinSpeed = mMaxSpeed = 0.0f;

    Attrib::Attribute records;
    if (!source.IsValid() || !source.Lookup(static_cast<unsigned int>(key), records)) return;
    const unsigned int count = records.GetLength();
    const auto choose = [this](const EffectLinkageRecord& r) {
        mEffect = r.mEffect;
        mMinSpeed = r.mMinSpeed;
        mMaxSpeed = r.mMaxSpeed;
    };
    // Returns the first record for the surface, so a later duplicate is ignored. The pointer
    // refers into the attribute data and is used at once.
    const auto find = [&records, count](unsigned long surfaceCollection) -> const EffectLinkageRecord* {
        for (unsigned int i = 0; i < count; ++i) {
            const EffectLinkageRecord& r = records.Get<EffectLinkageRecord>(i);
            if (r.mSurface.GetCollectionKey() == surfaceCollection) return &r;
        }
        return nullptr;
    };
    // The default goes in first and stays only if the walk below finds nothing. With records for
    // the default and a parent surface, a child surface without its own ends up with the parent's.
    if (const EffectLinkageRecord* fallback = find(kDefaultSurface)) choose(*fallback);
    // The surface's own record wins, then the nearest ancestor's.
    for (SimSurface s = surface; s.GetConstCollection() != nullptr && s != SimSurface::kNull;
         s = s.GetParentSurface()) {
        if (const EffectLinkageRecord* own = find(s.GetCollection())) {
            choose(*own);
            return;
        }
    }
}

// ---- Effects

Effects::Effects(const BehaviorParams& bp)
    : Behavior(bp, 0),
      mCollisionBody(nullptr),
      mScrape(GetIOwner() != nullptr ? GetIOwner()->GetWorldID() : 0u,
              GetIOwner() != nullptr ? GetIOwner()->GetAttributes().GetConstCollection() : nullptr),
      mScrapeTimeOut(0.0f),
      mLandingImpactTimer(kLandingWindow),
      mMaxNumLandingImpactEffects(kMaxLandingImpacts),
      mNumLandingImpactEffects(0)
{
    // Outside a running simulation there is no dispatcher and so no collisions to hear.
    if (GetIOwner() != nullptr && Sim::Internal::CDispatcher::Exists())
        Sim::Collision::AddListener(this, GetIOwner(), "Effects");
}

// Listening ends under the same conditions as it began, so a dispatcher that has already gone is
// not touched. The scrape is stopped here as well, since nothing would time it out afterwards.
Effects::~Effects()
{
    if (GetIOwner() != nullptr && Sim::Internal::CDispatcher::Exists())
        Sim::Collision::RemoveListener(this, GetIOwner());
    mScrape.Stop();
}

void Effects::OnBehaviorChange(const UCrc32& mechanic) { QueryBehavior(mechanic, &mCollisionBody); }

void Effects::OnTaskSimulate(float dt)
{
    // Contacts arrive one by one, so a scrape is held between them. DoScrape refills the timer on
    // each success, and only a gap longer than kScrapeLinger pauses the effect.
    if (!mScrape.IsPaused()) {
        mScrapeTimeOut -= dt;
        if (mScrapeTimeOut < 0.0f) mScrape.SetPaused(true);
    }
    // The window runs on its own and is not restarted by a landing. Hits late in one window and
    // early in the next are counted separately, so a short burst across the boundary can exceed
    // the limit of a single window.
    if (mLandingImpactTimer > 0.0f) {
        mLandingImpactTimer -= dt;
    } else {
        mLandingImpactTimer = kLandingWindow;
        mNumLandingImpactEffects = 0;
    }
}

bool Effects::DoScrape(const SimSurface& surface, const UMath::Vector3& position, const UMath::Vector3& velocity,
                       const UMath::Vector3& normal, unsigned long key, HSIMABLE other)
{
    const float speed = std::sqrt(Dot(velocity, velocity));
    // Too slow a slide returns without pausing, so a scrape already playing runs out through its
    // timer instead of cutting off.
    if (speed <= 1.0f) return false;
    const unsigned int flags = ViewFlags(GetIOwner());
    // Scrapes and hits keep separate lookups. A contact asks for both in turn, and with one shared
    // lookup each would push out the other's cached answer.
    if (GetIOwner() != nullptr) mScrapeEffects.Init(surface, GetIOwner()->GetAttributes(), key);
    const Attrib::Collection* effect = mScrapeEffects.mEffect.GetCollection();
    const float lo = mScrapeEffects.mMinSpeed, hi = mScrapeEffects.mMaxSpeed;
    // Requiring hi above lo also protects the division below. Unlike a slow slide, a missing
    // effect or a speed under the record's minimum silences the running scrape at once.
    if (GetIOwner() == nullptr || effect == nullptr || speed < lo || hi <= lo) {
        mScrape.SetPaused(true);
        return false;
    }
    // With limits 5 and 25, a speed of 15 gives 0.5. At exactly 5 the ratio is 0 and is raised to
    // 0.1, so a scrape that starts is never at zero strength; beyond 25 it stays at 1.
    const float intensity = UMath::Clamp((speed - lo) / (hi - lo), 0.1f, 1.0f);
    // The strength travels as the length of the vector, so the normal gives the direction and the
    // intensity the magnitude.
    mScrape.Set(effect, position, Scaled(normal, intensity), SurfaceCollection(surface), false, WorldIdOf(other),
                flags);
    mScrape.SetPaused(false);
    mScrapeTimeOut = kScrapeLinger;
    return true;
}

// Returns true only when an effect was really fired; EffectsSmackable relies on this to decide
// whether the ordinary handling must follow.
bool Effects::DoHit(const SimSurface& surface, float impact, const UMath::Vector3& position,
                    const UMath::Vector3& velocity, const UMath::Vector3& normal, unsigned long key, HSIMABLE other,
                    HSIMABLE me)
{
    // This compares the squared speed with 1, which is the same threshold of 1 that DoScrape
    // applies to the plain speed.
    if (Dot(velocity, velocity) <= 1.0f || GetIOwner() == nullptr) return false;
    ISimable* owner = GetIOwner();
    mHitEffects.Init(surface, owner->GetAttributes(), key);
    const Attrib::Collection* effect = mHitEffects.mEffect.GetCollection();
    if (effect == nullptr) return false;
    // The impact must be in the unit of the record's limits. That unit depends on the caller:
    // ordinary contacts pass an impulse, while bottoming out and detaching pass a speed.
    const float intensity = UMath::Ramp(impact, mHitEffects.mMinSpeed, mHitEffects.mMaxSpeed);
    if (intensity <= 0.0f) return false;
    const unsigned int actee = WorldIdOf(other);
    const UMath::Vector3 magnitude = Scaled(normal, intensity);
    // The view comes from the participant named by the caller, not from the owner, and a null
    // handle gives no view bit.
    const unsigned int flags = ViewFlags(me != nullptr ? ISimable::FindInstance(me) : nullptr);

    UMath::Vector3 at = position;
    if (key == kOnHitGround || key == kOnBottomOut) {
        // Checked only after the effect and its strength are known, so a landing too weak to be
        // heard does not use up the allowance. Ground hits and bottoming out share one count.
        if (mNumLandingImpactEffects >= mMaxNumLandingImpactEffects) return false;
        ++mNumLandingImpactEffects;
        // A landing thuds from the underside of the body, not the contact point.
        if (const IRigidBody* body = owner->GetRigidBody()) {
            at = body->GetPosition();
            // The shift is along the world's vertical, not the body's up axis: a dimension of 1.4
            // lowers the point by 0.7. Without a rigid body the contact point is kept.
            at.y -= 0.5f * body->GetDimension().y;
        }
    }
    Sim::Effect::Fire(effect, at, magnitude, owner->GetWorldID(), owner->GetAttributes().GetConstCollection(),
                      SurfaceCollection(surface), actee, flags);
    return true;
}

void Effects::OnHitWorld(const SimSurface& surface, float impulse, const UMath::Vector3& position,
                         const UMath::Vector3& velocity, const UMath::Vector3& normal, HSIMABLE me)
{
    DoHit(surface, impulse, position, velocity, normal, kOnHitWorld, nullptr, me);
}

void Effects::OnScrapeWorld(const SimSurface& surface, const UMath::Vector3& position, const UMath::Vector3& velocity,
                            const UMath::Vector3& normal)
{
    DoScrape(surface, position, velocity, normal, kOnScrapeWorld, nullptr);
}

void Effects::OnHitObject(const SimSurface& surface, float impulse, const UMath::Vector3& position,
                          const UMath::Vector3& velocity, const UMath::Vector3& normal, HSIMABLE other, HSIMABLE me)
{
    DoHit(surface, impulse, position, velocity, normal, kOnHitObject, other, me);
}

void Effects::OnScrapeObject(const SimSurface& surface, const UMath::Vector3& position,
                             const UMath::Vector3& velocity, const UMath::Vector3& normal, HSIMABLE other)
{
    DoScrape(surface, position, velocity, normal, kOnScrapeObject, other);
}

void Effects::OnHitGround(const SimSurface& surface, float impulse, const UMath::Vector3& position,
                          const UMath::Vector3& velocity, const UMath::Vector3& normal, HSIMABLE me)
{
    DoHit(surface, impulse, position, velocity, normal, kOnHitGround, nullptr, me);
}

void Effects::OnScrapeGround(const SimSurface& surface, const UMath::Vector3& position,
                             const UMath::Vector3& velocity, const UMath::Vector3& normal)
{
    DoScrape(surface, position, velocity, normal, kOnScrapeGround, nullptr);
}

// One contact is offered as both a hit and a scrape. The hit is judged by the closing velocity and
// the scrape by the sliding velocity, so a head-on blow gives only the first and a glancing slide
// may give only the second.
void Effects::OnCollision(const Sim::Collision::Info& info)
{
    if (IsPaused()) return;
    const SimSurface surfaceA(info.objAsurface), surfaceB(info.objBsurface);
    switch (info.type) {
    case Sim::Collision::Info::WORLD:
        // For world contacts the owner is taken to be participant A, so the surface struck is B's
        // and the impulse is A's. Ground contacts below follow the same rule.
        OnHitWorld(surfaceB, info.impulseA, info.position, info.closingVel, info.normal, info.objA);
        OnScrapeWorld(surfaceB, info.position, info.slidingVel, info.normal);
        break;
    case Sim::Collision::Info::OBJECT: {
        // Either participant may be the owner here. Surface, impulse, handles and normal must all
        // be swapped together, or the effect would mix the two sides.
        const bool second = GetIOwner() != nullptr && info.objB == GetIOwner()->GetInstanceHandle();
        // Seen from the second participant, the contact points the other way.
        const UMath::Vector3 normal = second ? Scaled(info.normal, -1.0f) : info.normal;
        // The surface is that of the other object: an owner that is B looks up its effect by A's
        // surface.
        const SimSurface& surface = second ? surfaceA : surfaceB;
        const float impulse = second ? info.impulseB : info.impulseA;
        const HSIMABLE other = second ? info.objA : info.objB;
        const HSIMABLE me = second ? info.objB : info.objA;
        OnHitObject(surface, impulse, info.position, info.closingVel, normal, other, me);
        OnScrapeObject(surface, info.position, info.slidingVel, normal, other);
        break;
    }
    case Sim::Collision::Info::GROUND:
        OnHitGround(surfaceB, info.impulseA, info.position, info.closingVel, info.normal, info.objA);
        OnScrapeGround(surfaceB, info.position, info.slidingVel, info.normal);
        break;
    default: break;
    }
}

// ---- cars

EffectsCar::EffectsCar(const BehaviorParams& bp) : EffectsVehicle(bp), mSuspension(nullptr)
{
    // The suspension may be absent, in which case IsBottomingOut answers false and the car falls
    // back to the ordinary ground effects.
    if (GetIOwner() != nullptr) GetIOwner()->QueryInterface(&mSuspension);
}

void EffectsCar::OnBehaviorChange(const UCrc32& mechanic)
{
    // The base class keeps its own collision body pointer up to date here, so the call has to stay
    // in this override.
    Effects::OnBehaviorChange(mechanic);
    QueryBehavior(mechanic, &mSuspension);
}

// True when at least three wheels are on the ground and the contact normal is close enough to the
// body's up axis, so the floor is touching rather than a side. A true answer also proves that the
// owner and its rigid body exist.
bool EffectsCar::IsBottomingOut(const UMath::Vector3& normal) const
{
    if (mSuspension == nullptr || mSuspension->GetNumWheelsOnGround() <= 2) return false;
    const IRigidBody* body = GetIOwner() != nullptr ? GetIOwner()->GetRigidBody() : nullptr;
    if (body == nullptr) return false;
    UMath::Vector3 up;
    body->GetUpVector(up);
    return Dot(up, normal) > VehicleSystem::ENABLE_ROLL_STOPS_THRESHOLD;
}

void EffectsCar::OnHitGround(const SimSurface& surface, float impulse, const UMath::Vector3& position,
                             const UMath::Vector3& velocity, const UMath::Vector3& normal, HSIMABLE me)
{
    if (!IsBottomingOut(normal)) {
        Effects::OnHitGround(surface, impulse, position, velocity, normal, me);
        return;
    }
    // The speed into the ground replaces the impulse: a velocity of (0, -6, 20) on a normal of (0,
    // 1, 0) gives 6. The limits in the bottom-out records are therefore speeds.
    DoHit(surface, -Dot(velocity, normal), position, velocity, normal, kOnBottomOut, nullptr, me);
}

void EffectsCar::OnScrapeGround(const SimSurface& surface, const UMath::Vector3& position,
                                const UMath::Vector3& velocity, const UMath::Vector3& normal)
{
    if (!IsBottomingOut(normal)) {
        Effects::OnScrapeGround(surface, position, velocity, normal);
        return;
    }
    // The drag is heard near the rear of the underside.
    const IRigidBody* body = GetIOwner()->GetRigidBody();
    // No null checks are needed, because IsBottomingOut has just returned true for this owner and
    // body.
    UMath::Vector3 up, forward;
    body->GetUpVector(up);
    body->GetForwardVector(forward);
    const UMath::Vector3 dim = body->GetDimension();
    const UMath::Vector3& centre = body->GetPosition();
    // Built on the body's own axes, so the point follows pitch and roll. A level car at (0, 1, 0)
    // facing +z with dimensions (1, 0.5, 2) gives (0, 0.5, -1.5). The contact position passed in
    // is not used on this path.
    const UMath::Vector3 point{centre.x - up.x * dim.y - forward.x * 0.75f * dim.z,
                               centre.y - up.y * dim.y - forward.y * 0.75f * dim.z,
                               centre.z - up.z * dim.y - forward.z * 0.75f * dim.z};
    DoScrape(surface, point, velocity, normal, kOnBottomScrape, nullptr);
}

// ---- smackables

void EffectsSmackable::OnCollision(const Sim::Collision::Info& info)
{
    const HSIMABLE self = GetIOwner() != nullptr ? GetIOwner()->GetInstanceHandle() : nullptr;
    // Detaching is measured by the closing speed, not by the impulse in the collision info, so its
    // records need speed limits.
    const float closing = std::sqrt(Dot(info.closingVel, info.closingVel));
    bool fired = false;
    // Only the object that came loose plays the detach effect; when the other participant
    // detached, the contact is handled as an ordinary one. The surface used is that of whatever
    // struck it.
    if (info.objADetached && info.objA == self) {
        fired = DoHit(SimSurface(info.objBsurface), closing, info.position, info.closingVel, info.normal, kOnDetached,
                      info.objB, info.objA);
    } else if (info.objBDetached && info.objB == self) {
        fired = DoHit(SimSurface(info.objAsurface), closing, info.position, info.closingVel, info.normal, kOnDetached,
                      info.objA, info.objB);
    }
    // A detach effect replaces both the hit and the scrape of this contact. If none is defined, or
    // the blow was too weak for it, the ordinary handling still gets its chance.
    if (!fired) Effects::OnCollision(info);
}

// ---- factories

Behavior* EffectsVehicle::Construct(const BehaviorParams& bp)
{
    // Each factory allocates under the physics memory category with its own class name as the tag,
    // and hands the object back as a plain Behavior.
    return new (kMemCategory_Physics, "EffectsVehicle", 0) EffectsVehicle(bp);
}

// Ties the hashed class name to its factory. Whoever asks for the behaviour by name must use
// exactly this spelling, since only the hash is passed on.
Behavior::Prototype gEffectsVehiclePrototype VEHICLE_BEHAVIOR_ROW(7)(UCrc32("EffectsVehicle"), EffectsVehicle::Construct);

Behavior* EffectsCar::Construct(const BehaviorParams& bp)
{
    return new (kMemCategory_Physics, "EffectsCar", 0) EffectsCar(bp);
}

// The row numbers in this group run from 7 to 11 without a repeat; a new prototype needs a number
// of its own.
Behavior::Prototype gEffectsCarPrototype VEHICLE_BEHAVIOR_ROW(8)(UCrc32("EffectsCar"), EffectsCar::Construct);

Behavior* EffectsPlayer::Construct(const BehaviorParams& bp)
{
    return new (kMemCategory_Physics, "EffectsPlayer", 0) EffectsPlayer(bp);
}

Behavior::Prototype gEffectsPlayerPrototype VEHICLE_BEHAVIOR_ROW(9)(UCrc32("EffectsPlayer"), EffectsPlayer::Construct);

Behavior* EffectsSmackable::Construct(const BehaviorParams& bp)
{
    return new (kMemCategory_Physics, "EffectsSmackable", 0) EffectsSmackable(bp);
}

Behavior::Prototype gEffectsSmackablePrototype VEHICLE_BEHAVIOR_ROW(10)(UCrc32("EffectsSmackable"), EffectsSmackable::Construct);

Behavior* EffectsFragment::Construct(const BehaviorParams& bp)
{
    return new (kMemCategory_Physics, "EffectsFragment", 0) EffectsFragment(bp);
}

// Like the rows above, this is a global object built during static initialisation, before main
// runs.
Behavior::Prototype gEffectsFragmentPrototype VEHICLE_BEHAVIOR_ROW(11)(UCrc32("EffectsFragment"), EffectsFragment::Construct);
