// The events that act on world objects and models: explosions, knocked props
// and fragments, model effects, hiding, killing and waking objects, dynamic
// road regions, puddles and gameplay moments.
#include <algorithm>

#include "ai/AIServices.h"
#include "attrib/AttribSupport.h"
#include "attrib/gen/AttribGen.h"
#include "core/com/UCOMFactory.h"
#include "core/random/bRandom.h"
#include "core/umath/VU0.h"
#include "events/generated/EventClasses.h"
#include "events/messages/Messages.h"
#include "physics/CollisionGeometry.h"
#include "physics/Explosion.h"
#include "physics/IBoundable.h"
#include "physics/Smackable.h"
#include "sim/Sim.h"
#include "sim/SimEffect.h"
#include "sim/SimServer.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IModel.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISceneryModel.h"
#include "sim/interfaces/IVehicle.h"
#include "world/DynamicSurface.h"
#include "world/TrackPathManager.h"
#include "world/WTrigger.h"
#include "world/WWorldPos.h"
#include "world/WorldConn.h"

namespace {

// Carries out events on world objects, models, track zones and the ground. Events hold handles,
// not pointers, and look them up when they run, with a null check for an object that is gone.
// Explosions and Smackable bodies are made by packing a parameter record and asking the simable
// factory for a class by name. The two explosion events share one admission test and one spawner,
// while explosions and model effects share the lookup of named points.
typedef UCOM::Factory<Sim::Param, ISimable, UCrc32> SimableFactory;

// The class of the effects a model plays.
constexpr unsigned int kEffectsClassKey = 0xebcee74cu;
static_assert(Attrib::Gen::effects::ClassKey() == kEffectsClassKey);
// An explosion grows for at most this long.
constexpr float kMaxExpansionTime = 30.0f;
// Puddles lie only on ground flatter than this (normal y).
constexpr float kMaxPuddleSlope = 0.8f;
// No two dynamic zones can overlap more often than this.
constexpr int kMaxZones = 1024;

UCrc32 Name(EventSys::Hash32 hash) { return UCrc32(hash.Value); }

UMath::Vector3 Xyz(const UMath::Vector4& v) { return {v.x, v.y, v.z}; }

// Whether an explosion of this growth may be made.
bool AdmitExplosion(float speed, float radius, float startRadius)
{
    // Refusing a zero or negative speed first keeps the division below defined.
    if (radius <= 0.0f || speed <= 0.0f) return false;
    const float t = radius / speed;
    // The time is measured from radius zero, whatever the start radius. A radius of 50 at speed 25
    // gives 2 seconds and passes if two simulation steps fit into it; at speed 1 it gives 50
    // seconds and is refused.
    if (t > kMaxExpansionTime || t < 2.0f * Sim::GetTimeStep()) return false;
    return startRadius < radius;
}

void SpawnExplosion(const UMath::Vector3& position, float speed, float startRadius, float radius, HMODEL model,
                    bool effectThis, bool damage, bool includePlayers, bool excludeVehicles, bool excludeSmackables)
{
    // Smackables and vehicles are targets by default, players only on request. Exclusions come
    // last and clear only their own flag, so including players while excluding vehicles leaves
    // smackables and players.
    unsigned int targets = Explosion::kTargetSmackables | Explosion::kTargetVehicles;
    if (includePlayers) targets |= Explosion::kTargetPlayers;
    if (excludeVehicles) targets &= ~Explosion::kTargetVehicles;
    if (excludeSmackables) targets &= ~Explosion::kTargetSmackables;
    const ExplosionParams params(speed, startRadius, radius, position, model, effectThis, damage, targets);
    SimableFactory::CreateInstance(UCrc32("Explosion"), Sim::Param::Of(params));
}

// A point of the model: its origin for no name, else the named child of its
// collision bounds in the world, with the child's orientation. False when
// the model's bounds lack that child.
bool ModelPoint(const IModel* model, UCrc32 name, UMath::Vector3& position, UMath::Vector4* orientation)
{
    UMath::Matrix4 transform;
    model->GetTransform(transform);
    // This path leaves the orientation unwritten even when one is asked for, so a caller that
    // passes a null name must have its own default direction.
    if (name == UCrc32::kNull) {
        position = Xyz(transform.v3);
        return true;
    }
    const CollisionGeometry::Bounds* bounds = model->GetCollisionGeometry();
    if (bounds == nullptr || bounds->fCollection == nullptr) return false;
    const CollisionGeometry::Bounds* child = bounds->fCollection->GetChild(bounds, name);
    if (child == nullptr) return false;
    // The position is taken from model space to world space, but the orientation below stays
    // relative to the model. A caller that wants a world direction must still rotate it by the
    // model's transform, as EPlayObjectEffect does.
    VU0_MATRIX4_vect3mult(child->fPosition.Decompress(), transform, position);
    if (orientation != nullptr) *orientation = child->fOrientation.Decompress();
    return true;
}

CollisionGeometry::IBoundable* Boundable(ISimable* simable)
{
    IRigidBody* body = simable != nullptr ? simable->GetRigidBody() : nullptr;
    // A dynamic_cast of null yields null, so a missing simable or body needs no further check.
    return dynamic_cast<CollisionGeometry::IBoundable*>(body);
}

}  // namespace

// ---- Explosions ------------------------------------------------------------------------------

void ESpawnExplosion::OnPerform()
{
    IModel* model = IModel::FindInstance(fhModel);
    if (model == nullptr || !AdmitExplosion(fSpeed, fRadius, fStartRadius)) return;
    UMath::Vector3 position;
    // A misspelt or absent point name cancels the explosion; it does not fall back to the model's
    // origin.
    if (!ModelPoint(model, Name(fPosition), position, nullptr)) return;
    SpawnExplosion(position, fSpeed, fStartRadius, fRadius, fhModel, fEffectThis != 0, fDoesDamage != 0,
                   fIncludePlayers != 0, fExcludeVehicles != 0, fExcludeSmackables != 0);
}

void ESpawnWorldExplosion::OnPerform()
{
    if (!AdmitExplosion(fSpeed, fRadius, fStartRadius)) return;
    // Authored in render axes.
    const UMath::Vector3 position{-fPositionY, fPositionZ, fPositionX};
    // An authored point (1, 2, 3) arrives here as (-2, 3, 1), which makes the authored z the
    // height. No model stands behind this explosion, so the model handle is null.
    SpawnExplosion(position, fSpeed, fStartRadius, fRadius, nullptr, fEffectThis != 0, fDoesDamage != 0,
                   fIncludePlayers != 0, fExcludeVehicles != 0, fExcludeSmackables != 0);
}

// ---- Knocked props and fragments --------------------------------------------------------------

void ESpawnSmackable::OnConstruct()
{
    // A prop's own body passing through its trigger spawns nothing.
    const ISimable* simable = ISimable::FindInstance(fhSimable);
    if (simable == nullptr) return;
    const IModel* model = IModel::FindInstance(fModel);
    // Equal world ids mean that the object passing through is the prop itself. OnPerform later
    // looks up this same handle and gives up when it finds no model, so clearing it cancels the
    // spawn.
    if (model == nullptr || model->GetWorldID() == simable->GetWorldID()) fModel = nullptr;
}

void ESpawnSmackable::OnPerform()
{
    UMath::Matrix4 matrix;
    VU0_quattom4(fOrientation, matrix);
    // The position goes in after the rotation has been built, with w set to 1 so that the fourth
    // vector acts as a translation.
    matrix.v3 = UMath::Vector4{fPosition.x, fPosition.y, fPosition.z, 1.0f};
    IModel* model = IModel::FindInstance(fModel);
    if (model == nullptr) return;
    // Called on the paths where the model exists but no prop came of it, so that the trigger can
    // fire again. After a successful spawn the flag is left alone.
    const auto rearm = [this]() {
        if (fTrigger != nullptr) fTrigger->fFlags |= WTrigger::kEnabled;
    };
    // A model that already has a simable must not get a second body, and a hidden one has nothing
    // to knock over.
    if (model->IsHidden() || model->GetSimable() != nullptr) {
        rearm();
        return;
    }
    const ISceneryModel* scenery = UCOM::QueryInterface<ISceneryModel>(model);
    // True only for a scenery model whose wake count is still zero; other models, and scenery with
    // a higher count, pass false.
    const bool fromScenery = scenery != nullptr && scenery->GetWakeCount() == 0;
    // The velocities are read from the model before the Smackable is built on it and put on the
    // new body afterwards, so the prop carries on with the motion the model had.
    UMath::Vector3 linear, angular;
    model->GetLinearVelocity(linear);
    model->GetAngularVelocity(angular);
    const SmackableParams params(matrix, fromScenery, model, false);
    ISimable* prop = SimableFactory::CreateInstance(UCrc32("Smackable"), Sim::Param::Of(params));
    if (prop == nullptr) {
        rearm();
        return;
    }
    if (IRigidBody* body = prop->GetRigidBody()) {
        body->SetLinearVelocity(linear);
        body->SetAngularVelocity(angular);
    }
}

void ESpawnFragment::OnPerform()
{
    IModel* parent = IModel::FindInstance(fhModel);
    if (parent == nullptr) return;
    const UCrc32 part = Name(fHeirarchyName), collision = Name(fCName), type = Name(fAttributeName),
                 joint = Name(fJointName);
    // Both gates come before SpawnModel, so a refused fragment leaves nothing to release. The
    // first refuses a part that is not visible, the second a part that already has a child model;
    // each has its own flag to lift it.
    if (!fAllowHiddenSpawn && !parent->IsPartVisible(part)) return;
    if (!fAllowDupes && parent->GetChildModel(part) != nullptr) return;
    IModel* child = parent->SpawnModel(part, collision, type);
    if (child == nullptr) return;
    const CollisionGeometry::Bounds* geometry = child->GetCollisionGeometry();
    // The geometry supplies the fragment's offset from its parent, so without it the child cannot
    // be placed. From SpawnModel on, each failure path has to release the child before returning.
    if (geometry == nullptr) {
        child->ReleaseModel();
        return;
    }
    UMath::Matrix4 local, parentTransform, world;
    VU0_quattom4(geometry->fOrientation.Decompress(), local);
    const UMath::Vector3 offset = geometry->fPosition.Decompress();
    local.v3 = UMath::Vector4{offset.x, offset.y, offset.z, 1.0f};
    parent->GetTransform(parentTransform);
    // The child's own placement is applied first and the parent's second. With an offset of (0, 1,
    // 0) and an unrotated parent at (10, 0, 5), the fragment starts at (10, 1, 5).
    VU0_MATRIX4_mult(local, parentTransform, world);

    ISimable* fragment = nullptr;
    if (!fNoPhysics) {
        const SmackableParams params(world, false, child, fSimplePhysics != 0);
        fragment = SimableFactory::CreateInstance(UCrc32("Smackable"), Sim::Param::Of(params));
        if (fragment == nullptr) {
            child->ReleaseModel();
            return;
        }
    } else {
        // Without physics no simable is made: the child's world id and transform go to the world
        // service, and the handler returns after the hiding steps below.
        WorldConn::Pkt_Body_Send body(child->GetWorldID(), world);
        Sim::SendService(UCrc32(WorldConn::kServiceKey), &body);
    }
    // Hiding waits until the fragment exists, so a failed spawn leaves the parent looking whole.
    if (fHidePart) parent->HidePart(part);
    if (fHideParent) parent->HideModel();
    if (fragment == nullptr) return;

    ISimable* parentSimable = parent->GetSimable();
    ICollisionBody* parentBody = nullptr;
    // The node switched off has the name the fragment's collision was spawned with, so the piece
    // stops counting as part of the parent once it has a body of its own.
    if (fDisableParentCollisionNode && parentSimable != nullptr && parentSimable->QueryInterface(&parentBody))
        parentBody->EnableCollisionGeometries(collision, false);
    // The velocities scaled here are those stored in the event, not the parent's current ones. A
    // factor of 0.5 turns (20, 0, 0) into (10, 0, 0); zero or less leaves the new body's
    // velocities untouched.
    if (fInheritVelocity > 0.0f) {
        if (IRigidBody* body = fragment->GetRigidBody()) {
            const float k = fInheritVelocity;
            body->SetLinearVelocity(UMath::Vector3{fVelocity.x * k, fVelocity.y * k, fVelocity.z * k});
            body->SetAngularVelocity(
                UMath::Vector3{fAngularVelocity.x * k, fAngularVelocity.y * k, fAngularVelocity.z * k});
        }
    }
    // A joint needs a parent with a simable, which must not be a player's, and a joint name. That
    // one name is used on both bodies, so parent and fragment must each know it.
    if (parentSimable == nullptr || parentSimable->IsPlayer() || joint == UCrc32::kNull) return;
    CollisionGeometry::IBoundable* a = Boundable(parentSimable);
    CollisionGeometry::IBoundable* b = Boundable(fragment);
    if (a != nullptr && b != nullptr) CollisionGeometry::CreateJoint(a, joint, b, joint, nullptr, nullptr, 2);
}

// ---- Model effects and state -------------------------------------------------------------------

void EPlayObjectEffect::OnPerform()
{
    if (fEffect.Value == 0) return;
    const Attrib::Collection* effect = Attrib::FindCollection(kEffectsClassKey, fEffect.Value);
    if (effect == nullptr) return;
    IModel* model = IModel::FindInstance(fhModel);
    if (model == nullptr || (!fAllowHiddenSpawn && model->IsHidden())) return;

    // Intensity becomes the length of the direction vector: 0.5 gives (0, 0.5, 0) for an effect at
    // the model's origin, and values above 1 count as 1.
    const float k = std::clamp(fIntensity, 0.0f, 1.0f);
    UMath::Matrix4 transform;
    model->GetTransform(transform);
    UMath::Vector3 position = Xyz(transform.v3), direction{0.0f, k, 0.0f};
    if (Name(fPosition) != UCrc32::kNull) {
        UMath::Vector4 orientation;
        if (!ModelPoint(model, Name(fPosition), position, &orientation)) return;
        UMath::Vector3 up;
        VU0_ExtractYAxis3FromQuat(orientation, up);
        // The up axis is a direction, so it is only rotated into the world, without the
        // translation that the position gets.
        VU0_MATRIX3x4_vect3mult(up, transform, direction);
        direction = UMath::Vector3{direction.x * k, direction.y * k, direction.z * k};
    }
    if (Name(fID) != UCrc32::kNull) {
        if (fTracking) {
            // Effects that follow the model are handed over in model space. The inverse is
            // computed in place, hence the copy of the transform.
            UMath::Matrix4 inverse = transform;
            OrthoInverse(inverse);
            // The input is a temporary copy because the result is written to the same variable;
            // otherwise components could be overwritten while still being read.
            VU0_MATRIX4_vect3mult(UMath::Vector3(position), inverse, position);
            VU0_MATRIX3x4_vect3mult(UMath::Vector3(direction), inverse, direction);
        }
        model->PlayEffect(Name(fID), effect, position, direction, fTracking != 0);
    } else {
        // An effect without a name bypasses the model, so EStopObjectEffect has no name by which
        // to stop it.
        Sim::Effect::Fire(effect, position, direction, model->GetWorldID(), model->GetAttributes().GetConstCollection(),
                          nullptr, 0, 0);
    }
}

void EStopObjectEffect::OnPerform()
{
    if (fID.Value == 0) return;
    if (IModel* model = IModel::FindInstance(fhModel)) model->StopEffect(Name(fID));
}

void EStopObjectEffects::OnPerform()
{
    if (IModel* model = IModel::FindInstance(fhModel)) model->StopEffects();
}

void EHideObject::OnPerform()
{
    if (IModel* model = IModel::FindInstance(fhModel)) model->HideModel();
}

void EHidePart::OnPerform()
{
    if (IModel* model = IModel::FindInstance(fhModel)) model->HidePart(Name(fPartName));
}

void EKillObject::OnPerform()
{
    ISimable* simable = ISimable::FindInstance(fhSimable);
    if (simable == nullptr) {
        // The model serves only as a fallback, for when the event's own simable handle finds
        // nothing.
        if (const IModel* model = IModel::FindInstance(fhModel)) simable = model->GetSimable();
    }
    if (simable != nullptr) simable->Kill();
}

void EWakeObject::OnPerform()
{
    IModel* model = IModel::FindInstance(fhModel);
    if (model == nullptr) return;
    // Scenery takes precedence: once woken, the model is not also tried as a vehicle.
    if (ISceneryModel* scenery = UCOM::QueryInterface<ISceneryModel>(model)) {
        scenery->WakeUp();
        return;
    }
    ISimable* simable = model->GetSimable();
    IVehicle* vehicle = nullptr;
    if (simable != nullptr && simable->QueryInterface(&vehicle)) vehicle->Activate();
}

void ESetAIAvoidable::OnPerform()
{
    IModel* model = IModel::FindInstance(fhModel);
    if (model == nullptr) return;
    AI::IAvoidable* avoidable = dynamic_cast<AI::IAvoidable*>(model);
    // The model itself is asked first, then its simable. A model without a simable gives null here
    // and nothing is changed.
    if (avoidable == nullptr) avoidable = dynamic_cast<AI::IAvoidable*>(model->GetSimable());
    if (avoidable != nullptr) avoidable->MakeAIAvoidable(fEnable != 0);
}

// ---- Road regions, puddles and moments --------------------------------------------------------------

void EDynamicRegion::OnPerform()
{
    // The road network's 2-D axes.
    const bVector2 point(fPosition.z, -fPosition.x);
    TrackPathZone* zone = nullptr;
    // Handing the last zone back makes each search continue behind it, so overlapping zones all
    // get the same state. A position with x 3 and z 7 is searched at (7, -3). The bound ends the
    // loop even if the search keeps returning zones.
    for (int i = 0; i < kMaxZones; ++i) {
        zone = TheTrackPathManager.FindZone(&point, TRACK_PATH_ZONE_DYNAMIC, zone);
        if (zone == nullptr) break;
        zone->VisitInfo = fOn != 0 ? 1 : 0;
    }
}

void EPuddle::OnPerform()
{
    const Attrib::Gen::dynamicsurface attributes(fDynamicSurface.Value, 0);
    if (!attributes.IsValid()) return;
    // Capping at the largest int keeps a huge variance from turning negative in the cast.
    const int variance = static_cast<int>(std::min<unsigned long>(fCountVariance, 0x7fffffffUL));
    // The drop may not exceed the count, since the unsigned subtraction below would wrap. A count
    // of 10 with a draw of 3 leaves 7; a count of 2 with the same draw leaves 0.
    const unsigned long drop = std::min<unsigned long>(static_cast<unsigned long>(bRandom(variance)), fCount);
    const unsigned long count = fCount - drop;
    for (unsigned long i = 0; i < count; ++i) {
        UMath::Vector3 p = Xyz(fPosition);
        // The x and z offsets are drawn independently, which scatters the points over a square and
        // not a disc.
        p.x += fSpread * (bRandom(2.0f) - 1.0f);
        p.z += fSpread * (bRandom(2.0f) - 1.0f);
        WWorldPos ground(0.5f);
        ground.FindClosestFace(p, true);
        // A point without ground below is skipped and not drawn again, so fewer puddles than the
        // count may appear.
        if (!ground.FaceValid()) continue;
        p.y = ground.HeightAtPoint(p);
        UMath::Vector3 normal;
        ground.UNormal(&normal);
        // For a unit normal, 0.8 is a slope of about 37 degrees; steeper points are dropped as
        // well.
        if (normal.y > kMaxPuddleSlope) DynamicSurface::Create(p, normal, attributes);
    }
}

void EMomentStrm::OnPerform()
{
    // A key that is already set wins over the string. The hash is stored in the event, so a second
    // run does not compute it again; with neither given, the message carries key 0.
    if (fAttribKey.Value == 0 && fAttribStrm != nullptr) fAttribKey = EventSys::Hash32(Attrib::StringToKey(fAttribStrm));
    MGamePlayMoment(fPosition, fVector, fVelocity, fWorldID, fAttribKey.Value).Send(EventSys::Hash32("MomentStrm"));
}
