// Triggers: the volume, classification, occupancy, script messages and race
// conditions, activation, and the icon and model a trigger carries.
#include "gameplay/GTrigger.h"

#include <cmath>
#include <new>

#include "attrib/AttribHash.h"
#include "attrib/Collection.h"
#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "core/memory/MemoryOperators.h"
#include "core/math/bCoordSys.h"
#include "database/DALWorldMap.h"
#include "events/messages/Messages.h"
#include "frontend/localization/Localization.h"
#include "gameplay/GCollectionKey.h"
#include "gameplay/GIcon.h"
#include "gameplay/GManager.h"
#include "gameplay/GObjectBlock.h"
#include "gameplay/GRaceDatabase.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "sim/interfaces/ISimable.h"
#include "render/EmitterSystem.h"
#include "world/WCollisionAssets.h"
#include "world/WCollisionMgr.h"
#include "anim/WorldAnim.h"
#include "world/WorldModel.h"

// Builds a world volume from a trigger's gameplay collection and turns cars entering, touching and
// leaving it into script messages. Construction sets up the volume, class flags, icon and model;
// Enable then registers the volume with the collision world and manages its effects.
// NotifySimableTrigger tests the race conditions, updates the list of cars inside and queues the
// messages. The class flags in mFlags steer the later steps, such as whether effects must wait for
// ground to be loaded and whether a finish line is lit.
bool EnableCopsInFirstLap = false;

namespace {

constexpr unsigned int kTriggerInternalEvent = 0xc34649c0;  // EGTriggerInternal
constexpr unsigned int kTimeBonusTemplate = 0x76720f56;
constexpr unsigned int kBoostStartTemplate = 0x75576314;
constexpr unsigned int kBoostStopTemplate = 0xa881d9cc;
constexpr unsigned int kIconShown = GIcon::kFlag_Show | GIcon::kFlag_ShowOnMap;
constexpr unsigned int kTrapAndCheckpointColour = 0xFFF29010;
constexpr unsigned int kEventDominatedColour = 0xFFFFBC13;
constexpr unsigned int kEventColour = 0xFF1ACDFC;

const EventSys::Hash32 kGameplayPort("Gameplay");

unsigned int TemplateKey(const char* name) { return Attrib::StringHash32(name); }

// A trigger's icon lives in the manager's table until the trigger goes; a
// full table leaves the trigger without one.
GIcon* AllocIcon(GIcon::Type type, const UMath::Vector3& position)
{
    return GManager::Get().AllocIcon(type, position, 0.0f, false);
}

GIcon::Type RaceIconType(GRace::Type type)
{
    switch (type) {
    case GRace::kRaceType_P2P:
        return GIcon::kType_RaceSprint;
    case GRace::kRaceType_Circuit:
    case GRace::kRaceType_EliminationRace:
    case GRace::kRaceType_TeamRace:
        return GIcon::kType_RaceCircuit;
    case GRace::kRaceType_Drag:
        return GIcon::kType_RaceDrag;
    case GRace::kRaceType_SpeedTrap:
        return GIcon::kType_RaceSpeedtrap;
    case GRace::kRaceType_TimedCircuit:
        return GIcon::kType_TimedCircuit;
    // Classify takes kType_Invalid to mean that the race gets no icon.
    default:
        return GIcon::kType_Invalid;
    }
}

GRaceParameters* RaceOfKey(unsigned int key)
{
    // Key 0 stands for no race, and null is also the answer while the race database does not
    // exist.
    return key != 0 && GRaceDatabase::Exists() ? GRaceDatabase::Get().GetRaceFromKey(key) : nullptr;
}

// Places an effect with a translation to the world point (in render axes).
void PlaceEffect(AcidEffect* effect, const UMath::Vector3& point)
{
    // An empty slot is normal here: a trigger without side spacing fills only the first of its two
    // effect slots.
    if (effect == nullptr) return;
    bVector3 render;
    bConvertFromVesk(render, bVector3(point.x, point.y, point.z));
    // The first three rows are the identity, so the effect gets a place but no turn or scale.
    bMatrix4 m;
    m.v0 = bVector4(1.0f, 0.0f, 0.0f, 0.0f);
    m.v1 = bVector4(0.0f, 1.0f, 0.0f, 0.0f);
    m.v2 = bVector4(0.0f, 0.0f, 1.0f, 0.0f);
    m.v3 = bVector4(render.x, render.y, render.z, 1.0f);
    effect->MoveTo(&m);
}

}  // namespace

// ---- construction -----------------------------------------------------------------

GTrigger::GTrigger(const unsigned int& key)
    : GRuntimeInstance(key, kType), mDirection(GameplayDirection(Rotation())), mTriggerEnabled(0),
      mTriggerEventData{kTriggerInternalEvent, key, 0, 0}, mParticleEffect{nullptr, nullptr}, mWorldModel(nullptr),
      mIcon(nullptr), mEnabled(false), mActivationReferences(0), mCondNumberOfLap(CondNumberOfLap()),
      mCondPositionOfTriggerer(CondPositionOfTriggerer()), mCondTimeSinceStart(CondTimeSinceStart()),
      mObserveConditionOnlyInLapX(ObserveConditionOnlyInLapX()), mTriggerKey(key)
{
    // BuildVolume assigns the volume's flags as a whole, so it has to run before Classify and the
    // checks below, whose Disable calls clear the enabled bit.
    BuildVolume();
    Classify();
    CreateModel();
    // Nothing is registered with the collision world at this point, so Disable removes nothing
    // there; it leaves the tag off until Enable or AddActivationReference turns it on.
    for (const char* tag : {"curvetag_start_left", "curvetag_start_right", "curvetag_stop", "curvetag_splitcollision"})
        if (IsDerivedFromTemplate(TemplateKey(tag))) Disable();
    if (IsDerivedFromTemplate(kBoostStartTemplate) || IsDerivedFromTemplate(kBoostStopTemplate)) Disable();
}

void GTrigger::BuildVolume()
{
    UMath::Matrix4 rotation;
    GameplayRotationMatrix(Rotation(), rotation);
    float radius = 0.0f;
    UMath::Vector3 dimensions;
    UMath::Vector3 size;
    float bound;
    unsigned int shape = WTrigger::kShape_Box;
    // A radius wins over dimensions, and a trigger with neither becomes a thin box, Width() wide
    // and 1 long.
    if (Radius(radius)) {
        // The world's round volume: an upright cylinder of that radius.
        shape = WTrigger::kShape_Cylinder;
        size = {2.0f * radius, 2.0f * radius, 2.0f * radius};
        bound = radius;
    } else if (Dimensions(dimensions)) {
        size = GameplaySizeToWorld(dimensions);
        // Half the diagonal of the footprint, so the bound reaches the corners: sizes of 6 and 8
        // give sqrt(9 + 16) = 5.
        bound = std::sqrt(0.25f * size.x * size.x + 0.25f * size.z * size.z);
    } else {
        size = {Width(), 50.0f, 1.0f};
        // The same half diagonal with the length fixed at 1, whose share is 0.25.
        bound = std::sqrt(0.25f * size.x * size.x + 0.25f);
    }
    const UMath::Vector3 centre = GameplayPointToWorld(Position());
    WTrigger& w = mWorldTrigger;
    // The fourth component of these two rows carries the size along that axis, not part of the
    // rotation.
    w.fMatRow0Width = {rotation.v0.x, rotation.v0.y, rotation.v0.z, size.x};
    w.fMatRow2Length = {rotation.v2.x, rotation.v2.y, rotation.v2.z, size.z};
    w.fHeight = 2.0f * size.y;
    w.fPosRadius = {centre.x, centre.y, centre.z, bound};
    w.fShape = shape;
    w.fType = 1;
    w.fFingerprint = 0;
    w.fFlags = kWorldFlags | (OneShot() ? static_cast<unsigned int>(WTrigger::kOneShot) : 0u);
    // A hit fires EGTriggerInternal with this trigger's key.
    w.fEvent = reinterpret_cast<EventSys::StaticData*>(mTriggerEventData);
}

void GTrigger::Classify()
{
    UMath::Vector3 position;
    GetPosition(position);
    // The templates are tried in this order and the first match decides; a trigger derived from
    // none of them gets no class flag and no icon here.
    if (IsDerivedFromTemplate(TemplateKey("engagetrigger"))) {
        mFlags |= kFlag_TriggerEngage;
        if (GRaceParameters* race = RaceOfKey(RaceReference().mCollectionKey)) {
            const GIcon::Type type = RaceIconType(race->GetRaceType());
            if (type != GIcon::kType_Invalid) {
                mIcon = AllocIcon(type, position);
                if (mIcon != nullptr) mIcon->mRaceHash = race->GetEventHash();
                // This has an effect only once the engage flag and mIcon are both set, hence its
                // place after them.
                RefreshIconColor();
            }
        }
    } else if (IsDerivedFromTemplate(TemplateKey("speedtrap"))) {
        mFlags |= kFlag_TriggerSpeedTrap;
        const bool freeWorld = FreeWorldSpeedTrap();
        mIcon = AllocIcon(freeWorld ? GIcon::kType_SpeedTrap : GIcon::kType_SpeedTrapInRace, position);
        if (mIcon != nullptr) {
            // A trap that belongs to a race starts with its icon hidden, trading kFlag_Show for
            // kFlag_ShowWhenSpawned.
            if (!freeWorld)
                mIcon->mFlags =
                    static_cast<unsigned char>((mIcon->mFlags & ~GIcon::kFlag_Show) | GIcon::kFlag_ShowWhenSpawned);
            mIcon->mColour = kTrapAndCheckpointColour;
            mIcon->mTexHash = bStringHash("MINIMAP_ICON_SPEEDTRAP");
        }
        if (freeWorld && BinIndex() > 0) ShowIcon();  // shown from the start
    } else if (IsDerivedFromTemplate(TemplateKey("finishline"))) {
        mFlags |= kFlag_TriggerFinishLine;
    } else if (IsDerivedFromTemplate(kTimeBonusTemplate)) {
        mFlags |= kFlag_TriggerTimeBonus | kFlag_TriggerOnGround;
        mIcon = AllocIcon(GIcon::kType_TimeBonusCheckPoint, position);
        if (mIcon != nullptr) {
            mIcon->mColour = kTrapAndCheckpointColour;
            mIcon->mTexHash = bStringHash("MINIMAP_ICON_CHECKPOINT");
        }
        ShowIcon();
        // The icon shows at once, but the volume stays out of the collision world until the
        // trigger is enabled.
        Disable();
    }
}

void GTrigger::CreateModel()
{
    const Attrib::StringKey& name = ModelName();
    if (name.IsEmpty()) return;
    // The model is placed in the stored axes, where the third one is up.
    const UMath::Vector3& scale = ModelScale();
    const UMath::Vector3& at = Position();
    bMatrix4 m;
    m.v0 = bVector4(scale.x, 0.0f, 0.0f, 0.0f);
    m.v1 = bVector4(0.0f, scale.y, 0.0f, 0.0f);
    m.v2 = bVector4(0.0f, 0.0f, scale.z, 0.0f);
    m.v3 = bVector4(at.x, at.y, at.z + ModelHeight(), 1.0f);
    mWorldModel = new (kMemCategory_Gameplay, "GTrigger model", 0)
        WorldModel(bStringHash(name.GetString()), &m, false, false);
    // The model stays hidden until EnableParticleEffects(true) shows it; the trigger owns it and
    // deletes it in the destructor.
    mWorldModel->SetEnabledFlag(false);
}

GTrigger::~GTrigger()
{
    // The collision world holds a pointer to mWorldTrigger, a member, so the volume has to be
    // removed before the object goes.
    Disable();
    ClearParticleEffects();
    // The icon belongs to the manager's table. At shutdown the manager may be gone first, and then
    // there is no table to return it to.
    if (mIcon != nullptr && GManagerBase::mObj != nullptr) GManager::Get().FreeIcon(mIcon);
    mIcon = nullptr;
    delete mWorldModel;
    mWorldModel = nullptr;
}

// ---- activation -------------------------------------------------------------------

void GTrigger::Enable(bool on)
{
    WCollisionAssets* assets = WCollisionAssets::sWCollisionAssets;
    // mTriggerEnabled records that the volume is registered, mEnabled what was last asked for.
    // They differ when the trigger is enabled while no collision assets exist. Testing
    // mTriggerEnabled keeps a repeated call from registering the volume twice.
    if (on && mTriggerEnabled == 0 && assets != nullptr) {
        assets->AddTrigger(&mWorldTrigger);
        mTriggerEnabled = 1;
    } else if (!on && mTriggerEnabled != 0) {
        if (assets != nullptr) assets->RemoveTrigger(&mWorldTrigger);
        mTriggerEnabled = 0;
    }
    if (on) {
        mWorldTrigger.fFlags = mWorldTrigger.fFlags | WTrigger::kEnabled;
        // Triggers on the ground get no effects here; RefreshParticleEffects and
        // NotifyCollisionPackLoaded create them.
        if ((mFlags & kFlag_TriggerOnGround) == 0) CreateAllParticleEffects();
    } else {
        mWorldTrigger.fFlags = mWorldTrigger.fFlags & ~static_cast<unsigned int>(WTrigger::kEnabled);
        ClearParticleEffects();
    }
    mEnabled = on;
}

void GTrigger::AddActivationReference()
{
    ++mActivationReferences;
    // Several users can hold the trigger on at once: after two calls here, one removal leaves it
    // enabled and the second disables it.
    if (!mEnabled) Enable(true);
}

void GTrigger::RemoveActivationReference()
{
    if (mActivationReferences > 0) --mActivationReferences;
    // A removal at count 0 still disables, so it also turns off a trigger that was switched on by
    // Enable without a reference.
    if (mActivationReferences < 1) Disable();
}

void GTrigger::PreRaceReset()
{
    if (IsDerivedFromTemplate(TemplateKey("animtrigger"))) {
        const Attrib::StringKey& name = AnimationName();
        WorldAnim* anim = name.IsNotEmpty() ? g_WorldAnimTrees.FindAnimTree(bStringHashUpper(name.GetString())) : nullptr;
        // Without its animation the trigger is useless for this race, and returning here also
        // skips the one-shot enabling below.
        if (anim == nullptr) {
            Disable();
            return;
        }
        anim->JumpToBeginForTrigger();
    }
    // A one-shot volume switches itself off when hit, so it has to be enabled afresh for each
    // race.
    if (OneShot()) Enable(true);
}

// ---- occupancy and messages ----------------------------------------------------------

bool GTrigger::IsInside(ISimable* simable) const
{
    for (ISimable* inside : mSimObjInside)
        if (inside == simable) return true;
    return false;
}

void GTrigger::MarkAsInside(ISimable* simable)
{
    // A full trigger tracks no more cars; the world keeps reporting them.
    if (IsInside(simable) || mSimObjInside.size() >= static_cast<unsigned int>(kMaxSimablesInside)) return;
    mSimObjInside.push_back(simable);
}

void GTrigger::MarkAsOutside(ISimable* simable)
{
    for (auto it = mSimObjInside.begin(); it != mSimObjInside.end(); ++it) {
        if (*it != simable) continue;
        // Erasing invalidates the iterator, so the loop must end here. One removal is enough,
        // since MarkAsInside refuses duplicates.
        mSimObjInside.erase(it, it + 1);
        return;
    }
}

void GTrigger::NotifySimableTrigger(ISimable* simable, int stimulus)
{
    if (simable == nullptr || (stimulus != kStimulusEnter && stimulus != kStimulusExit)) return;
    const bool exit = stimulus == kStimulusExit;
    // Taken before the list changes, because the choice between a first entry and a repeated touch
    // below depends on the earlier state.
    const bool wasInside = IsInside(simable);
    // The conditions see the occupancy from before this touch: a car that
    // was let in stays let in, and a car turned away is not counted inside,
    // so it is asked again on its next touch.
    const bool met = AllConditionsMet(simable);
    // A leaving car is dropped from the list even when the conditions fail; otherwise it would
    // count as inside after it had gone.
    if (exit) {
        MarkAsOutside(simable);
    } else if (!wasInside && met) {
        MarkAsInside(simable);
    }
    if (!met) {
        // A one-shot volume disabled itself on the hit: it must keep firing.
        if (mWorldTrigger.fFlags & WTrigger::kOneShot)
            mWorldTrigger.fFlags = mWorldTrigger.fFlags | WTrigger::kEnabled;
        return;
    }
    const GCollectionKey sender(this);
    const HSIMABLE handle = simable->GetInstanceHandle();
    if (exit) {
        if (FireOnExit()) MTriggerExit(sender, handle).Enqueue(kGameplayPort, 0);
        // For a finish line this waits for the last car: while another is still inside, the line
        // stays occupied and its effects stay as they are.
        if ((mFlags & kFlag_TriggerFinishLine) != 0 && (mFlags & (kFlag_TriggerTimeBonus | kFlag_TriggerOccupied)) != 0 &&
            !IsAnythingInside()) {
            // The flag has to go first, because EnableParticleEffects(true) does not light the
            // effects while it is set.
            mFlags &= static_cast<unsigned short>(~kFlag_TriggerOccupied);
            EnableParticleEffects(mEnabled);
        }
        // A time-bonus checkpoint is used up only by a player, so an AI car driving through leaves
        // its icon and effects in place. Other ground triggers react to any car.
        if ((mFlags & kFlag_TriggerOnGround) != 0 && ((mFlags & kFlag_TriggerTimeBonus) == 0 || simable->IsPlayer())) {
            HideIcon();
            ClearParticleEffects();
        }
        return;
    }
    if (!wasInside) {
        // The new car is already in the list, so a size of 1 means the trigger was empty before it
        // came.
        if (mSimObjInside.size() == 1 && (mFlags & (kFlag_TriggerFinishLine | kFlag_TriggerTimeBonus)) != 0 &&
            (mFlags & kFlag_TriggerOccupied) == 0) {
            if ((mFlags & kFlag_TriggerTimeBonus) != 0 && simable->IsPlayer()) EnableParticleEffects(false);
            // Set after the call above, since EnableParticleEffects(false) clears this same flag.
            mFlags |= kFlag_TriggerOccupied;
        }
        MTriggerEnter(sender, handle).Enqueue(kGameplayPort, 0);
        const Attrib::Collection* collection = GetConstCollection();
        const Attrib::Collection* parent = collection != nullptr ? collection->GetParent() : nullptr;
        const Attrib::StringKey& anim = AnimationName();
        // Only the direct parent collection is compared here. The animation starts on entry, not
        // on the repeated touches of a car already inside.
        if (parent != nullptr && parent->GetKey() == TemplateKey("animtrigger") && anim.IsNotEmpty()) {
            if (WorldAnim* a = g_WorldAnimTrees.FindAnimTree(bStringHashUpper(anim.GetString()))) a->Play();
        }
    }
    // Sent for every accepted touch: a car's first touch queues MTriggerEnter and then this, later
    // touches only this.
    MTriggerInside(sender, handle).Enqueue(kGameplayPort, 0);
}

bool GTrigger::AllConditionsMet(ISimable* simable)
{
    const int inertLaps = InertOpeningLaps();
    // With no condition set, any car passes, even outside a race. Once one is set, a car without a
    // racer record is refused below.
    if (mCondNumberOfLap == 0 && mCondPositionOfTriggerer == 0 && mCondTimeSinceStart == 0 &&
        mObserveConditionOnlyInLapX == 0 && inertLaps <= 0)
        return true;
    GRaceStatus* status = GRaceStatus::fObj;
    GRacerInfo* racer = status != nullptr ? status->GetRacerInfo(simable) : nullptr;
    if (racer == nullptr) return false;
    // Laps count from 1 here: a racer with no completed lap is in lap 1.
    const int lap = racer->mLapsCompleted + 1;
    // Outside the named lap the other conditions are waived, not failed: with a value of 2, a car
    // in lap 1 or 3 passes at once.
    if (mObserveConditionOnlyInLapX != 0 && mObserveConditionOnlyInLapX != lap) return true;
    if (mCondNumberOfLap != 0 && mCondNumberOfLap != lap) return false;
    // With one inert lap, a car in lap 1 is refused and one in lap 2 goes on to the next test.
    // Elimination races and EnableCopsInFirstLap lift this rule.
    if (inertLaps > 0 && lap <= inertLaps && !EnableCopsInFirstLap) {
        const GRaceParameters* race = status->GetRaceParameters();
        if (race == nullptr || race->GetRaceType() != GRace::kRaceType_EliminationRace) return false;
    }
    if (mCondPositionOfTriggerer != 0 && mCondPositionOfTriggerer != racer->GetRanking()) return false;
    // A car already inside is spared only the time limits; the lap and ranking tests above still
    // apply to it.
    if (IsInside(simable)) return true;
    const float time = racer->mRaceTimer.GetTime();
    // The sign picks the side of the limit: -30 refuses a car once its race timer is past 30, and
    // 30 refuses it until the timer gets there.
    if (mCondTimeSinceStart < 0 && time > static_cast<float>(-mCondTimeSinceStart)) return false;
    if (mCondTimeSinceStart > 0 && time < static_cast<float>(mCondTimeSinceStart)) return false;
    return true;
}

void GTrigger::SetPositionDirection(const UMath::Vector3& position, const UMath::Vector3& direction)
{
    // Only a registered volume has a place in the world's grid to move.
    if (mTriggerEnabled != 0) {
        mWorldTrigger.UpdatePos(position, static_cast<unsigned int>(reinterpret_cast<uintptr_t>(&mWorldTrigger)));
    } else {
        // The fourth component is the bounding radius from BuildVolume, which a move must keep.
        mWorldTrigger.fPosRadius = {position.x, position.y, position.z, mWorldTrigger.fPosRadius.w};
    }
    // The side spacing of effects is worked out from this heading, so pairs placed later follow
    // it.
    mDirection = direction;
}

// ---- icons ------------------------------------------------------------------------

void GTrigger::ShowIcon()
{
    if (mIcon != nullptr) mIcon->mFlags = static_cast<unsigned char>(mIcon->mFlags | kIconShown);
}

void GTrigger::HideIcon()
{
    if (mIcon != nullptr) mIcon->mFlags = static_cast<unsigned char>(mIcon->mFlags & ~kIconShown);
}

void GTrigger::RefreshIconColor()
{
    if ((mFlags & kFlag_TriggerEngage) == 0 || mIcon == nullptr) return;
    const GRaceParameters* race = RaceOfKey(RaceReference().mCollectionKey);
    if (race == nullptr) return;
    const unsigned int hash = race->GetEventHash();
    DALWorldMap* worldMap = DALWorldMap::Get();
    if (worldMap == nullptr) return;
    DALWorldMapHandle track;
    // Looks for the map track that carries this race's event hash. If none matches, the icon keeps
    // the colour and texture it had.
    for (bool more = worldMap->GetFirstTrack(track, false); more; more = worldMap->GetNextTrack(track)) {
        int eventHash = 0;
        if (!worldMap->GetInt(track, 9016, eventHash, 0) || static_cast<unsigned int>(eventHash) != hash) continue;
        const bool dominated = DALWorldMap::IsDominated(hash);
        mIcon->mColour = dominated ? kEventDominatedColour : kEventColour;
        // Owning an event is enough for the owned texture, but only dominating it changes the
        // colour: an owned, undominated event shows the owned texture in kEventColour.
        mIcon->mTexHash = dominated || DALWorldMap::IsOwned(hash) ? FEHashUpper("MINIMAP_ICON_EVENT_OWNED")
                                                                  : FEHashUpper("MINIMAP_ICON_EVENT");
        return;
    }
}

// ---- particle effects ----------------------------------------------------------------

bool GTrigger::DropToGround(UMath::Vector3& point) const
{
    WCollisionMgr collisions(0, 3);
    float height = 0.0f;
    // On failure the point is left as it was, and CreateAllParticleEffects relies on that to keep
    // the trigger's height.
    if (!collisions.GetWorldHeightAtPointRigorous(point, height, nullptr)) return false;
    point.y = height;
    return true;
}

bool GTrigger::GetParticlePositions(UMath::Vector3& left, UMath::Vector3& right)
{
    GetPosition(left);
    const bool onGround = (mFlags & kFlag_TriggerOnGround) != 0;
    const float d = ParticleHalfSpacing();
    if (d > 0.0f) {
        // Sideways: world up crossed with the facing.
        const UMath::Vector3 side = {mDirection.z * d, 0.0f, -mDirection.x * d};
        // left holds the trigger's centre up to here. It is copied because both posts are measured
        // from it and the next line overwrites it.
        const UMath::Vector3 centre = left;
        left = {centre.x - side.x, centre.y - side.y, centre.z - side.z};
        right = {centre.x + side.x, centre.y + side.y, centre.z + side.z};
        if (!onGround) return false;
        // Both drops run before the results are combined; calling them inside the && would leave
        // the right post undropped whenever the left one found no ground.
        const bool leftFound = DropToGround(left);
        const bool rightFound = DropToGround(right);
        return leftFound && rightFound;
    }
    // Without spacing there is one point, returned in left, and right is not written.
    return onGround && DropToGround(left);
}

AcidEffect* GTrigger::CreateParticleEffect(const char* name, UMath::Vector3& point)
{
    AcidEffect* effect = gEmitterSystem.CreateAcidEffect(Attrib::StringKey(name), 0x8040000);
    if (effect == nullptr) return nullptr;
    PlaceEffect(effect, point);
    effect->mFlags |= 1u;
    // The particle system can delete the effect on its own; the callback then empties the slot, so
    // the trigger keeps no dangling pointer.
    effect->SubscribeToDeletion(this, &GTrigger::NotifyAcidEffectDelete);
    // New effects start dark, and EnableParticleEffects decides when they light up.
    effect->Disable();
    // Creation has handed the effect to the particle system already.
    return effect;
}

void GTrigger::CreateAllParticleEffects()
{
    const Attrib::StringKey& name = ParticleEffect();
    if (name.IsEmpty()) return;
    UMath::Vector3 centre;
    GetPosition(centre);
    const float d = ParticleHalfSpacing();
    if (d <= 0.0f) {
        // A filled slot is kept, so calling this again does not create a second effect.
        if (mParticleEffect[0] == nullptr) mParticleEffect[0] = CreateParticleEffect(name.GetString(), centre);
        return;
    }
    // Facing (0, 0, 1) with a spacing of 3 gives a side vector of (3, 0, 0), so the posts stand 3
    // to either side of the centre.
    const UMath::Vector3 side = {mDirection.z * d, 0.0f, -mDirection.x * d};
    UMath::Vector3 points[2] = {{centre.x - side.x, centre.y, centre.z - side.z},
                                {centre.x + side.x, centre.y, centre.z + side.z}};
    for (int i = 0; i < 2; ++i) {
        if (mParticleEffect[i] != nullptr) continue;
        DropToGround(points[i]);  // without ground the post keeps the trigger's height
        mParticleEffect[i] = CreateParticleEffect(name.GetString(), points[i]);
    }
}

void GTrigger::ClearParticleEffects()
{
    for (AcidEffect*& effect : mParticleEffect) {
        if (effect == nullptr) continue;
        // Unsubscribing first keeps the deletion from calling back into this trigger while its
        // slots are being walked.
        effect->UnSubscribe();
        delete effect;
        effect = nullptr;
    }
}

void GTrigger::NotifyAcidEffectDelete(void* owner, AcidEffect* effect)
{
    // The callback is static, so the trigger comes back through the owner pointer given at
    // subscription.
    GTrigger* trigger = static_cast<GTrigger*>(owner);
    for (AcidEffect*& slot : trigger->mParticleEffect)
        if (slot == effect) slot = nullptr;
}

void GTrigger::EnableParticleEffects(bool on)
{
    if (!on) {
        for (AcidEffect* effect : mParticleEffect)
            if (effect != nullptr) effect->Disable();
        mFlags &= static_cast<unsigned short>(~kFlag_TriggerOccupied);
    } else if ((mFlags & kFlag_TriggerOccupied) == 0) {
        for (AcidEffect* effect : mParticleEffect)
            if (effect != nullptr) effect->Enable();
    }
    if (mWorldModel != nullptr) mWorldModel->SetEnabledFlag(on);
}

bool GTrigger::IsCurrentFinishLine() const
{
    const GRaceStatus* status = GRaceStatus::fObj;
    const GRaceParameters* race = status != nullptr ? status->GetRaceParameters() : nullptr;
    return race != nullptr && race->GetFinishTrigger() == this;
}

void GTrigger::RefreshParticleEffects()
{
    ClearParticleEffects();
    // The old effects are gone by now, so a finish line that the current race does not use ends up
    // without any.
    if ((mFlags & kFlag_TriggerFinishLine) != 0 && !IsCurrentFinishLine()) return;
    mFlags &= static_cast<unsigned short>(~kFlag_TriggerOccupied);
    UMath::Vector3 left, right;
    // A ground trigger needs ground under each of its points before effects are made. The
    // positions serve only as that test, since CreateAllParticleEffects works out its own.
    if ((mFlags & kFlag_TriggerOnGround) == 0 || GetParticlePositions(left, right)) {
        CreateAllParticleEffects();
        // Passing mEnabled leaves the effects of a disabled trigger created but dark.
        EnableParticleEffects(mEnabled);
    }
    if (mFlags & kFlag_TriggerTimeBonus) ShowIcon();
}

void GTrigger::NotifyCollisionPackLoaded(int section, bool loaded)
{
    for (GObjectIterator<GTrigger> it(kFlag_TriggerOnGround); it.IsValid(); it.Advance()) {
        GTrigger& t = *it.GetInstance();
        // The icon's section numbers tell where the trigger lies, so one without an icon cannot be
        // matched and is passed over.
        if (t.mIcon == nullptr || (t.mIcon->mSectionID != section && t.mIcon->mCombSectionID != section)) continue;
        if ((t.mFlags & kFlag_TriggerFinishLine) != 0 && !t.IsCurrentFinishLine()) continue;
        if (!loaded) {
            // A time-bonus checkpoint keeps its icon while its section is unloaded; only its
            // effects go.
            if ((t.mFlags & kFlag_TriggerTimeBonus) == 0) t.HideIcon();
            t.ClearParticleEffects();
            continue;
        }
        if (t.mEnabled) t.CreateAllParticleEffects();
        UMath::Vector3 left, right;
        // A single effect is created at the trigger's own height, so this second placement is what
        // sets it on the newly loaded ground.
        if (t.GetParticlePositions(left, right)) {
            PlaceEffect(t.mParticleEffect[0], left);
            // Without side spacing right holds no value, but the second slot is then empty and
            // PlaceEffect returns before reading the point.
            PlaceEffect(t.mParticleEffect[1], right);
        }
        t.ShowIcon();
    }
}

void GTrigger::RemoveAllRaceEffects()
{
    for (GObjectIterator<GTrigger> it(kFlag_TriggerFinishLine | kFlag_TriggerTimeBonus); it.IsValid(); it.Advance())
        it.GetInstance()->ClearParticleEffects();
}

// ---- classification queries --------------------------------------------------------

ePickUpType GTrigger::GetPickupType() const
{
    // ePickUpType_Random is also the answer for a trigger that is no pickup at all, so it does not
    // prove that there is one.
    if (!IsDerivedFromTemplate(TemplateKey("pickup"))) return ePickUpType_Random;
    static const struct {
        unsigned int key;
        ePickUpType type;
    } kinds[] = {
        {0x83add6bc, ePickUpType_OffRoadTire},
        {TemplateKey("pickup_nitro"), ePickUpType_Nitro},
        {0x3c98b2dd, ePickUpType_OilSlick},
        {TemplateKey("pickup_virus"), ePickUpType_Virus},
        {TemplateKey("pickup_rocket"), ePickUpType_Rocket},
        {TemplateKey("pickup_longrangerocket"), ePickUpType_LongRangeRocket},
        {TemplateKey("pickup_random"), ePickUpType_Random},
        {TemplateKey("pickup_warpspeed"), ePickUpType_WarpSpeed},
        {TemplateKey("pickup_smokevision"), ePickUpType_SmokeVision},
        {TemplateKey("pickup_repair"), ePickUpType_Repair},
        {TemplateKey("pickup_protectiveshell"), ePickUpType_ProtectiveShell},
        {0xb6a0b5b4, ePickUpType_HeatOpponents},
        {0x4f5e04a9, ePickUpType_LoseHeat},
    };
    // The first match wins, so if one kind's template derives from another's, the more specific
    // one has to stand earlier in the table.
    for (const auto& kind : kinds)
        if (IsDerivedFromTemplate(kind.key)) return kind.type;
    return ePickUpType_Random;
}

eCurveTagType GTrigger::GetCurveTagType() const
{
    static const struct {
        unsigned int key;
        eCurveTagType type;
    } tags[] = {
        {TemplateKey("curvetag_start_left"), eCurveTagType_PowerslideStart_Left},
        {TemplateKey("curvetag_start_right"), eCurveTagType_PowerslideStart_Right},
        {TemplateKey("curvetag_stop"), eCurveTagType_PowerslideStop},
        {kBoostStartTemplate, eCurveTagType_BoostStart},
        {kBoostStopTemplate, eCurveTagType_BoostStop},
        {TemplateKey("curvetag_splitcollision"), eCurveTagType_SplitCollisionAvoidance},
    };
    for (const auto& tag : tags)
        if (IsDerivedFromTemplate(tag.key)) return tag.type;
    // Callers are expected to ask only about curve tags; any other trigger asserts and then yields
    // eCurveTagType_Num.
    bAssertMsg(false, "Unknown curve tag template");
    return eCurveTagType_Num;
}

eTunnelTagType GTrigger::GetTunnelTagType() const
{
    if (IsDerivedFromTemplate(TemplateKey("tunneltag_start"))) return eTunnelTagType_Start;
    if (IsDerivedFromTemplate(TemplateKey("tunneltag_stop"))) return eTunnelTagType_Stop;
    // Not being a tunnel tag is an ordinary answer here, given without an assertion.
    return eTunnelTagType_Num;
}
