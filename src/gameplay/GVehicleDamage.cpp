// The gameplay damage of one car: hits, repairs, zone levels and heat (see
// GVehicleDamage.h; its effects are in GVehicleDamageEffects.cpp).
#include "gameplay/GVehicleDamage.h"

#include "ai/AIPerpVehicle.h"
#include "ai/AIPursuit.h"
#include "ai/AITarget.h"
#include "cars/VehicleRenderConn.h"
#include "core/umath/UMath.h"
#include "database/DALManager.h"
#include "devlink/MoskInterface.h"
#include "devlink/ZYLWiiTelemetry.h"
#include "events/EventSys.h"
#include "events/RaceFlowPlayers.h"
#include "events/messages/Messages.h"
#include "events/generated/EventClasses.h"
#include "gameplay/GArcadeStatus.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "gameplay/RUrTheZone.h"
#include "physics/PhysicsTypes.h"
#include "platform/input/KeyboardManager.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IGenericMessage.h"
#include "sim/interfaces/INIS.h"
#include "sim/interfaces/IPerpetrator.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/IRigidBody.h"
#include "core/math/bCoordSys.h"
#include "sound/CollisionEvent.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/ITransmission.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/interfaces/IVehicleAI.h"
#include "vehicle/GearboxTypes.h"
#include "vehicle/SuspensionTypes.h"

// Keeps a car's hit points between 0 and 1 and turns hits, pickups and repairs into changes of
// them, of the visible zone levels and of police heat. A hit is weighed by the attack, defence and
// environment scalars, shown through UpdateVisualDamage, then taken off the hit points. Hits and
// repairs keep that order, because UpdateVisualDamage adds the change to the old hit points
// itself. Update runs down the wall timer and finishes a repair once its effect has ended. The
// static DisableDamage is shared by all cars.
int DisableCarDamage = 0;
bool GVehicleDamage::DisableDamage = false;
int GVehicleDamage::mNumAudioSFXPlayed = 0;

namespace {

constexpr unsigned int kVisualLookCollection = 0xf642ac77u;
// Pursuit data read by key.
constexpr unsigned int kDamageMultiplierKey = 0xc7a2e2a3u;      // pursuit level: cop damage multiplier
constexpr unsigned int kAIRacerHeatForceKey = 0x21012a39u;      // escalation: least force an AI racer answers
constexpr unsigned int kCopHitHeatKey = 0x21804306u;            // escalation: heat for ramming a cop
constexpr unsigned int kTrafficHitHeatKey = 0xf9887538u;        // escalation: heat for hitting traffic
constexpr unsigned int kHeatPenaltyTimerKey = 0x27648485u;      // escalation: seconds before more heat
constexpr unsigned int kFinishedBit = 0x1;
constexpr unsigned int kCarFXDamageReset = 0;
// What a heat-earning hit raises the heat by, and what the player is shown
// and hears: the localised text and the one-shot pick-up sound.
struct HeatHit {
    unsigned int heatKey;
    unsigned int textKey;
    const char* sound;
};
constexpr HeatHit kCopHit = {kCopHitHeatKey, 0x07a1714cu, "hit_cop"};
constexpr HeatHit kTrafficHit = {kTrafficHitHeatKey, 0x91288e0au, "hit_traffic"};
constexpr unsigned int kCarFXRepair = 8;
// Higher than the levels 1 to 3 that UpdateVisualDamage sets, so full damage is told apart from a
// car that was merely worn down.
constexpr unsigned int kFullDamageLevel = 6;
float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

float Dot(const UMath::Vector3& a, const UMath::Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The horizontal unit vector along v; zero when v has no horizontal length.
UMath::Vector3 FlatUnit(UMath::Vector3 v)
{
    v.y = 0.0f;
    const float len2 = v.x * v.x + v.z * v.z;
    // Returning here keeps Normalize from dividing by a zero length. Written as a negated test, it
    // also catches a length that is not a number.
    if (!(len2 > 0.0f)) return UMath::Vector3{0.0f, 0.0f, 0.0f};
    UMath::Normalize(v);
    return v;
}

// A keyed float of a collection, 0 when the collection lacks it.
float KeyedFloat(const Attrib::Instance& attribs, unsigned int key)
{
    const float* value = static_cast<const float*>(attribs.GetAttributePointer(key, 0));
    return value != nullptr ? *value : 0.0f;
}

// Null when the object is null or lacks the interface, so callers need a single test for both.
template <typename T>
T* Query(ISimable* simable)
{
    T* out = nullptr;
    return simable != nullptr && simable->QueryInterface(&out) ? out : nullptr;
}

DriverClass DriverOf(ISimable* simable)
{
    const IVehicle* vehicle = Query<IVehicle>(simable);
    return vehicle != nullptr ? vehicle->GetDriverClass() : DRIVER_NONE;
}

bool IsCop(DriverClass driver) { return driver == DRIVER_COP || driver == DRIVER_ROADBLOCKCOP; }

IVehicleAI* AIOf(ISimable* simable)
{
    const IVehicle* vehicle = Query<IVehicle>(simable);
    return vehicle != nullptr ? vehicle->GetAIVehiclePtr() : nullptr;
}

// How squarely the car meets `point` with its front: the dot of the flat
// direction to the point with the flat heading (the rear while reversing).
float FrontFacing(ISimable* simable, const UMath::Vector3& point)
{
    const IRigidBody* body = simable != nullptr ? simable->GetRigidBody() : nullptr;
    // Without a body the answer is 0, the same as for a point straight to the side. Otherwise it
    // runs from -1 to 1: for a car at the origin heading along +z, a point at (0, 1, 3) gives 1
    // and one at (2, 0, 0) gives 0.
    if (body == nullptr) return 0.0f;
    const UMath::Vector3& at = body->GetPosition();
    const UMath::Vector3 toPoint = FlatUnit(UMath::Vector3{point.x - at.x, point.y - at.y, point.z - at.z});
    UMath::Vector3 forward;
    body->GetForwardVector(forward);
    forward = FlatUnit(forward);
    const ITransmission* transmission = Query<ITransmission>(simable);
    if (transmission != nullptr && transmission->GetGear() == G_REVERSE) {
        // Only x and z need turning, since FlatUnit has already set y to zero. In reverse, a point
        // straight behind the car gives 1 instead of -1.
        forward.x = -forward.x;
        forward.z = -forward.z;
    }
    return Dot(toPoint, forward);
}

// Race kinds that each racer runs alone: nobody earns heat or rivals there.
bool IsSoloRaceKind()
{
    const GRaceStatus* race = GRaceStatus::fObj;
    if (race == nullptr || race->mRaceParms == nullptr) return false;
    const GRaceType type = race->mRaceParms->GetRaceType();
    return type == kRaceType_SpeedTrap || type == kRaceType_DriftChallenge || type == kRaceType_TimeAttack;
}

GRacerInfo* RacerOf(ISimable* simable)
{
    return GRaceStatus::fObj != nullptr && simable != nullptr ? GRaceStatus::fObj->GetRacerInfo(simable) : nullptr;
}

// Who the other car in a hit was, as the developer tools name it.
const char* PartyOf(DriverClass driver)
{
    if (IsCop(driver)) return "Cop";
    if (driver == DRIVER_TRAFFIC) return "AITraffic";
    if (driver == DRIVER_HUMAN) return "HumanRacer";
    // Whatever the tests above don't catch ends up here, a car without a driver class included.
    return "AIRacer";
}

// The race's event id, time and this car's racer index for a telemetry event.
struct TelemetryRaceContext {
    const char* eventId = nullptr;
    float raceTime = 0.0f;
    int racerIndex = -1;
};

TelemetryRaceContext RaceContextOf(ISimable* simable)
{
    TelemetryRaceContext context;
    const GRaceStatus* race = GRaceStatus::fObj;
    // Outside a race the defaults go out: no event id, time 0 and racer index -1.
    if (race == nullptr) return context;
    if (race->mRaceParms != nullptr) context.eventId = race->mRaceParms->GetEventID();
    context.raceTime = race->GetRaceTimeElapsed();
    if (const GRacerInfo* racer = RacerOf(simable)) context.racerIndex = racer->GetIndex();
    return context;
}

UMath::Vector3 PositionOf(const ISimable* simable)
{
    return simable != nullptr ? simable->GetPosition() : UMath::Vector3{0.0f, 0.0f, 0.0f};
}

bool IsCopsInRace()
{
    int cops = 0;
    // A value that can't be read counts as no cops, and so EarnHeat gives no heat.
    return DALManager::Get().GetInt(DALManager::kIsCopsInRace, cops) && cops == 1;
}

}  // namespace

GVehicleDamage::GVehicleDamage(ISimable* simable, const Attrib::Gen::pvehicle& attributes)
    : mSim(simable), mAttribs(attributes), mVisualLook(kVisualLookCollection, 0),
      mEnableCarDamage(attributes.EnableCarDamage()), mAtkScalar(attributes.AttackScalar()),
      mDefScalar(attributes.DefenseScalar()), mEnvScalar(attributes.EnvironmentScalar()),
      mAIRamAgressivityMultiplier(attributes.AIRamAgressivityMultiplier()),
      mMaxCollisionForce(attributes.MaxCollisionForce())
{
    // The switch is static, so building a car sets it again for all cars from DisableCarDamage.
    DisableDamage = DisableCarDamage == 1;
    if (DisableDamage) {
        // These values give no damage in the formulas below: an attack of 0 against a defence of 1
        // is clamped to no advantage, and an environment scalar of 0 cancels wall damage.
        mAtkScalar = 0.0f;
        mDefScalar = 1.0f;
        mEnvScalar = 0.0f;
        mAIRamAgressivityMultiplier = 1.0f;
    }
    KeyboardManager::AddFunction(KeyboardManager::eKey_D, "Disable/Enable Damage on all Vehicles", &SwitchDamageMode,
                                 KeyboardManager::eKeyboardMode_Normal);
    // The handlers are static and take no car, so the two hit point keys look up the human
    // player's car when pressed.
    KeyboardManager::AddFunction(KeyboardManager::eKey_Keypad8, "Increase HP by 5%", &AddHPDebug,
                                 KeyboardManager::eKeyboardMode_Normal);
    KeyboardManager::AddFunction(KeyboardManager::eKey_Keypad5, "Decrease HP by 5%", &SubHPDebug,
                                 KeyboardManager::eKeyboardMode_Normal);
}

// A value on a boundary falls in the worse class: 0.75 is Low and 0.25 is High. UpdateVisualDamage
// uses the same limits, so a change to them belongs in both places.
eDamageClass GVehicleDamage::GetDamageClass() const
{
    if (mHitpoints > 0.75f) return eDamageClass_None;
    if (mHitpoints > 0.5f) return eDamageClass_Low;
    if (mHitpoints > 0.25f) return eDamageClass_Medium;
    return eDamageClass_High;
}

const char* GVehicleDamage::GetDamageDescription() const
{
    switch (GetDamageClass()) {
    case eDamageClass_None: return "None";
    case eDamageClass_Low: return "Low";
    case eDamageClass_Medium: return "Medium";
    case eDamageClass_High: return "High";
    }
    return "Invalid! :(";
}

unsigned int GVehicleDamage::GetDamageDebugColor() const
{
    switch (GetDamageClass()) {
    case eDamageClass_None: return 0xff00ff00u;
    case eDamageClass_Low: return 0xffffff00u;
    case eDamageClass_Medium: return 0xffff6600u;
    case eDamageClass_High: return 0xffff0000u;
    }
    return 0xffffffffu;
}

void GVehicleDamage::Update(float dt)
{
    // The timer runs down before the early returns, so it goes on while damage is disabled or a
    // scene is playing.
    if (mWallCollisionTimer > 0.0f) mWallCollisionTimer -= dt;
    if (IsCarDamageDisable()) return;
    if (INIS::mInstance != nullptr && INIS::mInstance->IsPlaying()) return;
    if (mIsWarming) {
        // The repair effect plays on the car's render connection; without one
        // there is nothing to wait for.
        if (mSim == nullptr || VehicleRenderConn::GetCarFXIndex(mSim->GetWorldID()) != static_cast<int>(kCarFXRepair)) {
            // The zones keep their damaged look until the repair effect has finished on the car,
            // and only then take the level that UpdateVisualDamage left in mRepairLev.
            mIsWarming = false;
            SetAllZones(mRepairLev);
        }
    }
    UpdateSteam();
}

void GVehicleDamage::SetAllZones(unsigned int level)
{
    for (unsigned int zone = 0; zone < DamageZone::Info::kNumZones; ++zone) mZoneDamage.Set(zone, level);
}

bool GVehicleDamage::IsPlayerVehicle() const { return mSim != nullptr && mSim->GetPlayer() != nullptr; }

void GVehicleDamage::ReportDamage(const char* what, float damage, const UMath::Vector3& position) const
{
    if (!Mosk::MoskInterface::IsConnected()) return;
    const TelemetryRaceContext race = RaceContextOf(mSim);
    Mosk::ZYLWiiTelemetry::DamageEvent(race.eventId, race.raceTime, race.racerIndex, damage, what,
                                       IsPlayerVehicle() ? "Human" : "AI",
                                       Mosk::Coordinate3d(position.x, position.y, position.z));
}

void GVehicleDamage::ReportBoostCut() const
{
    if (!Mosk::MoskInterface::IsConnected()) return;
    // The drift nitrous ended against the wall: its end is this event, not a plain "End".
    if (ISuspension* suspension = Query<ISuspension>(mSim)) suspension->ResetBoostTracking();
    const TelemetryRaceContext race = RaceContextOf(mSim);
    const UMath::Vector3 at = PositionOf(mSim);
    Mosk::ZYLWiiTelemetry::BoostEvent(race.eventId, race.raceTime, race.racerIndex, 0.0f, "Hit Environment",
                                      IsPlayerVehicle() ? "Human" : "AI", Mosk::Coordinate3d(at.x, at.y, at.z));
}

// The visual update comes first because it compares the hit points before and after the change.
// Swapped, it would count the damage twice and miss the crossing of 0.75.
void GVehicleDamage::TakeDamage(float damage)
{
    UpdateVisualDamage(-damage);
    mHitpoints = Clamp(mHitpoints - damage, 0.0f, 1.0f);
}

// This car takes the damage and `other` deals it, so a collision that hurts both needs a call from
// each side. The result is the share of full hit points lost, and it is returned even when damage
// is disabled and nothing was taken off.
float GVehicleDamage::DoVehicularDamage(GVehicleDamage* other, bool, bool, float force, UMath::Vector3 position)
{
    if (other == nullptr) return 0.0f;
    const float facingA = FrontFacing(mSim, position);
    // The unclamped value is kept for the front-half test at the end. The damage itself uses 0 to
    // 1, so a point behind a car counts like one at its side.
    const float a = Clamp(facingA, 0.0f, 1.0f);
    const float b = Clamp(FrontFacing(other->mSim, position), 0.0f, 1.0f);
    const float spread = b > a ? b - a : a - b;
    // Two cases weigh heavily: one car's front meeting the other's side or rear, and two fronts
    // meeting. Facings of 1 and 0 give a spread of 1. Facings of 0.6 and 0.5 give a spread of just
    // 0.1, but a head-on weight of 0.55. With 0.3 and 0.3 neither case applies and the hit does no
    // damage.
    const float headOn = a > 0.4f && b > 0.4f ? Clamp((a + b) * 0.5f, 0.0f, 1.0f) : 0.0f;

    float multiplier = 1.0f;
    bool coppedByPursuit = false;
    if (IsCop(DriverOf(other->mSim))) {
        IVehicleAI* myAI = AIOf(mSim);
        AIPursuit* pursuit = myAI != nullptr ? myAI->GetPursuit() : nullptr;
        const IVehicleAI* copAI = AIOf(other->mSim);
        const AITarget* copTarget = copAI != nullptr ? copAI->GetTarget() : nullptr;
        ISimable* target = copTarget != nullptr ? copTarget->GetSimable() : nullptr;
        // The pursuit rules apply only when the cop is after the same target as the pursuit this
        // car's AI belongs to. Any other contact with a cop keeps the multiplier of 1 and can
        // still earn heat.
        if (pursuit != nullptr && target != nullptr && target == pursuit->GetTargetSimable()) {
            const Attrib::Gen::pursuitlevels* level = pursuit->GetPursuitLevelAttrib();
            // Missing level data gives a multiplier of 0, so such a hit does no damage at all.
            multiplier = level != nullptr ? KeyedFloat(*level, kDamageMultiplierKey) : 0.0f;
            coppedByPursuit = true;
            // The rival that called the police in hears that its attack worked.
            IPerpetrator* targetPerp = Query<IPerpetrator>(target);
            if (targetPerp != nullptr && targetPerp->GetAttacker() != nullptr) {
                MNotifyAttackSuccess(targetPerp->GetAttacker(), target->GetInstanceHandle(), false)
                    .Enqueue(EventSys::Hash32("Gameplay"), 0);
                // Clearing the attacker makes the notice go out once for each attack, not again on
                // the next contact.
                targetPerp->SetAttacker(nullptr);
            }
        }
    }

    const float advantage = Clamp(other->mAtkScalar - mDefScalar, 0.0f, 1.0f);
    // A car without a full-hit force in its data takes no impact at all.
    const float impact = other->mMaxCollisionForce > 0.0f ? Clamp(force / other->mMaxCollisionForce, 0.0f, 1.0f) : 0.0f;
    // With an attack of 1.2 against a defence of 0.8, half the full-hit force and a facing weight
    // of 1, the damage is 0.4 * 0.5 * 1 = 0.2. A defence at or above the attack gives none.
    const float damage = advantage * impact * (spread > headOn ? spread : headOn) * multiplier;

    if (!IsCarDamageDisable()) {
        UpdateVisualDamage(-damage);
        mTotalDamageRecieved += damage;
        mHitpoints = Clamp(mHitpoints - damage, 0.0f, 1.0f);
        other->AddTotalDamageCaused(damage);
    }
    // The last car hit, the heat and the telemetry are handled even when damage is disabled.
    mLastVehicleHit = other;
    EarnHeat(*other, force, coppedByPursuit, facingA >= 0.0f);
    ReportDamage(PartyOf(DriverOf(other->mSim)), damage, position);
    return damage;
}

// Decides whether this car answers for the contact, then adds heat by the kind of car it hit. The
// checks are ordered so that rivalry and the style penalty take effect even where no heat follows.
// A side-on contact counts as the front half, since a facing of 0 passes the caller's test.
void GVehicleDamage::EarnHeat(GVehicleDamage& other, float force, bool coppedByPursuit, bool frontHalf)
{
    IVehicle* me = Query<IVehicle>(mSim);
    IVehicle* them = Query<IVehicle>(other.mSim);
    IPerpetrator* perp = Query<IPerpetrator>(mSim);
    GRacerInfo* racer = RacerOf(mSim);
    if (me == nullptr || them == nullptr || perp == nullptr || racer == nullptr || IsSoloRaceKind()) return;
    if (racer->IsFinishReason(static_cast<int>(kFinishedBit))) return;
    if (GRaceStatus::IsEliminationRace() && racer->IsEliminated()) return;

    const DriverClass mine = me->GetDriverClass();
    const DriverClass theirs = them->GetDriverClass();
    // An AI racer hit by a player's car remembers it whatever the force, which is why this stands
    // before the force test.
    if (mine == DRIVER_RACER && other.mSim->GetPlayer() != nullptr) {
        const GRacerInfo* rammer = RacerOf(other.mSim);
        if (IVehicleAI* ai = me->GetAIVehiclePtr(); ai != nullptr && rammer != nullptr)
            ai->RivalryOnRam(rammer->GetIndex(), force);
    }
    const Attrib::Gen::pursuitescalation& escalation = perp->GetPursuitEscalationAttrib();
    // A human driver answers for a contact of any force. If the escalation data lacks the limit it
    // reads as 0, and the AI racers then answer for all of them too.
    const bool answers = mine == DRIVER_HUMAN || (mine == DRIVER_RACER && force >= KeyedFloat(escalation, kAIRacerHeatForceKey));
    if (!answers) return;

    const bool player = IsPlayerVehicle();
    const HeatHit* hit = nullptr;
    if (IsCop(theirs)) {
        // Only ramming a cop with the front half earns heat.
        if (coppedByPursuit || !frontHalf) return;
        hit = &kCopHit;
    } else if (theirs == DRIVER_TRAFFIC) {
        // The style penalty stands apart from heat: it is taken even with no cops in the race or
        // while the heat timer still runs.
        if (player) {
            RUrTheZone* zone = RUrTheZone::Get(racer->GetIndex());
            if (zone != nullptr) zone->AddStylePoints(RUrTheZone::kStyleHitTraffic, -zone->mStyleAttribs.TrafficCollisionPenalty());
        }
        hit = &kTrafficHit;
    } else {
        return;
    }
    // One collision can report several contacts, and the timer keeps those after the first from
    // adding heat again.
    if (!IsCopsInRace() || perp->GetVehicleHeatPenaltyTimer() > 0.0f) return;
    perp->AddHeat(KeyedFloat(escalation, hit->heatKey));
    if (player) {
        IPlayer* owner = mSim->GetPlayer();
        if (IGenericMessage* hud = RaceFlow::HudOf<IGenericMessage>(owner))
            hud->FlushGenericMessages(MESSAGE_PLACEMENT_SECONDARY);
        AIPerpVehicle::ShowHeatMessage(*mSim, owner->GetSettingsIndex(), hit->textKey, Attrib::StringHash32(hit->sound));
    }
    // Started only after heat was really added, so a contact turned away above doesn't lengthen
    // the wait.
    perp->SetVehicleHeatPenaltyTimer(KeyedFloat(escalation, kHeatPenaltyTimerKey));
}

// A hit below the minimum force is ignored entirely. A stronger one first ends a powerslide
// nitrous boost, and only then asks whether damage may be taken, so the boost is lost even with
// damage disabled or the wall timer running.
void GVehicleDamage::DoEnvironmentalDamage(float force, UMath::Vector3 normal)
{
    if (force < mAttribs.WallCollisionMinForce()) return;
    const float divisor = mAttribs.WallCollisionForceDivisor();
    // A car without a divisor in its data takes nothing from the world.
    const float relative = divisor > 0.0f ? force / divisor : 0.0f;

    IEngine* engine = Query<IEngine>(mSim);
    if (engine != nullptr && engine->IsPowerslideNOSEngaged() && !GRaceStatus::IsDragRace()) {
        engine->DisengagePowerslideNOS();
        ISuspension* suspension = Query<ISuspension>(mSim);
        if (IsPlayerVehicle() && suspension != nullptr) suspension->SetNitroExitReason(kNitroExitReason_Forced);
        ReportBoostCut();
    }
    if (IsCarDamageDisable() || mWallCollisionTimer > 0.0f) return;

    UMath::Vector3 velocity{0.0f, 0.0f, 0.0f};
    if (mSim != nullptr) mSim->GetLinearVelocity(velocity);
    UMath::Normalize(velocity);
    // The velocity turned a quarter turn about the vertical: scraping along a
    // wall weighs more than meeting it squarely.
    const UMath::Vector3 across{velocity.z, velocity.y, -velocity.x};
    // Moving along +x gives an across vector of (0, 0, -1). A wall beside the car with normal (0,
    // 0, 1) then weighs 1, while one straight ahead with normal (-1, 0, 0) weighs 0. At weight 1,
    // a relative force of 0.5 and an environment scalar of 0.2 cost 0.1 hit points.
    const float along = Dot(across, normal);
    const float damage = (along < 0.0f ? -along : along) * relative * mEnvScalar;
    UpdateVisualDamage(-damage);
    mTotalEnvDamage += damage;
    mHitpoints = Clamp(mHitpoints - damage, 0.0f, 1.0f);
    // Until this runs out, further wall contacts do no damage; otherwise one long scrape would be
    // charged at every contact.
    mWallCollisionTimer = mAttribs.WallCollisionTimer();
    ReportDamage("Environment", damage, PositionOf(mSim));
}

void GVehicleDamage::DoPickupDamage(float amount)
{
    // Tested here and not left to UpdateVisualDamage, because TakeDamage lowers the hit points
    // without asking.
    if (IsCarDamageDisable()) return;
    TakeDamage(amount);
    ReportDamage("Pickup", amount, PositionOf(mSim));
}

// The hit points rise even when the visual part is skipped. As in TakeDamage, the visual update
// must see the old value.
void GVehicleDamage::Repair(float amount, bool skipVisual)
{
    if (!skipVisual) UpdateVisualDamage(amount);
    mHitpoints = Clamp(mHitpoints + amount, 0.0f, 1.0f);
}

// Expects the hit points from before the change, and `delta` negative for damage or positive for
// repair. The zone levels are set in turn and the last one that fits stays: a result of 0.2 passes
// through 1 and 2 and ends at 3. Damage that leaves more than 0.75 doesn't touch the zones.
void GVehicleDamage::UpdateVisualDamage(float delta)
{
    if (IsCarDamageDisable()) return;
    const float next = mHitpoints + delta;
    if (next <= 0.75f) {
        SetAllZones(1);
        // The old value is still above the limit only on the hit that crosses it, so the glass
        // cracks once and not on each later hit.
        if (IsPlayerVehicle() && mHitpoints > 0.75f) PlayAudioSFX(delta);
    }
    if (next <= 0.5f) SetAllZones(2);
    if (next <= 0.25f) SetAllZones(3);
    // A repair that ends above 0.5 plays the effect and leaves the final level to Update. Going
    // from 0.4 to 0.6 sets level 1 for afterwards, and reaching 0.8 replaces that with 0. A repair
    // that stays at or below 0.5 has its level set directly above, without the effect.
    if (delta > 0.0f) {
        if (next > 0.5f) {
            mIsWarming = true;
            if (mSim != nullptr) VehicleRenderConn::TriggerCarFX(mSim->GetWorldID(), kCarFXRepair);
            mRepairLev = 1;
        }
        if (next > 0.75f) {
            mIsWarming = true;
            mRepairLev = 0;
        }
    }
}

void GVehicleDamage::PlayAudioSFX(float)
{
    // The glass of the car cracking: the front sound of the carglass effect.
    constexpr unsigned int kCarGlassEffect = 0xaad687e9;
    const IRigidBody* body = mSim != nullptr ? mSim->GetRigidBody() : nullptr;
    if (body == nullptr) return;
    const Attrib::Gen::effects glass(kCarGlassEffect, 0);
    // A car glass without a front sound stays silent: only impact sounds are played here.
    if (!glass.IsValid() || glass.AudioFX_FRONT().GetCollectionKey() == 0) return;
    const UMath::Vector3& at = body->GetPosition();
    UMath::Vector3 up;
    body->GetUpVector(up);
    Sound::AudioEventParams params;
    CoordSys::SimToRender(params.position, bVector3(at.x, at.y, at.z));
    CoordSys::SimToRender(params.normal, bVector3(up.x, up.y, up.z));
    params.magnitude = 1.0f;
    params.attributes = glass.AudioFX_FRONT();
    params.object = mSim->GetWorldID();
    Sound::CollisionEvent::Play(params);
    ++mNumAudioSFXPlayed;
}

void GVehicleDamage::ApplyFullDamage()
{
    // With warming left on, the next Update could replace the full damage with the level of an
    // unfinished repair.
    mIsWarming = false;
    mRepairLev = 0;
    mHitpoints = 0.0f;
    SetAllZones(kFullDamageLevel);
}

void GVehicleDamage::Destroy()
{
    ApplyFullDamage();
    // The event carries the car's instance handle, so it can be sent only when there is a
    // simulation object; the damage is applied either way.
    if (mSim != nullptr)
        new (EventSys::Event::Allocate(sizeof(EVehicleDestroyed), 0)) EVehicleDestroyed(mSim->GetInstanceHandle());
}

// Puts the scalars back to the car's own data, which drops the bonuses gathered so far, and clears
// the totals, the zones and the effects.
void GVehicleDamage::Reset()
{
    mIsWarming = false;
    mRepairLev = 0;
    // Set here as well as in ResetHitpoints, which returns early while damage is disabled and
    // would leave the old value.
    mHitpoints = 1.0f;
    ResetAttackScalar();
    ResetDefenseScalar();
    ResetEnvScalar();
    ResetHitpoints();
    mTotalDamageRecieved = 0.0f;
    mTotalDamageCaused = 0.0f;
    mTotalEnvDamage = 0.0f;
    mLastVehicleHit = nullptr;
    mZoneDamage.Value = 0;
    DisableEffects();
}

void GVehicleDamage::ResetAttackScalar()
{
    // While damage is disabled the scalar keeps its present value, so the neutral one set by the
    // constructor isn't overwritten. The defence and environment resets follow the same rule.
    if (!DisableDamage) mAtkScalar = mAttribs.AttackScalar();
}

void GVehicleDamage::ResetDefenseScalar()
{
    if (!DisableDamage) mDefScalar = mAttribs.DefenseScalar();
}

void GVehicleDamage::ResetEnvScalar()
{
    if (!DisableDamage) mEnvScalar = mAttribs.EnvironmentScalar();
}

void GVehicleDamage::ResetHitpoints()
{
    if (IsCarDamageDisable()) return;
    if (mSim != nullptr) VehicleRenderConn::TriggerCarFX(mSim->GetWorldID(), kCarFXDamageReset);
    mHitpoints = 1.0f;
    mIsWarming = false;
    mRepairLev = 0;
}

void GVehicleDamage::AddAttackBonus(float bonus)
{
    // The limit of 2 means that a bonus can't always be undone by its negative: 1.8 plus 0.5 stops
    // at 2, and taking 0.5 away again leaves 1.5.
    if (!DisableDamage) mAtkScalar = Clamp(mAtkScalar + bonus, 0.0f, 2.0f);
}

void GVehicleDamage::AddDefenseBonus(float bonus)
{
    if (!DisableDamage) mDefScalar = Clamp(mDefScalar + bonus, 0.0f, 2.0f);
}

void GVehicleDamage::AddEnvironmentBonus(float bonus) { mEnvScalar = Clamp(mEnvScalar + bonus, 0.0f, 2.0f); }

bool GVehicleDamage::SwitchDamageMode()
{
    // Only the switch changes. The scalars of existing cars stay as they are until something
    // resets them.
    DisableDamage = !DisableDamage;
    return true;
}

GVehicleDamage* GVehicleDamage::FirstHumanDamage()
{
    GRaceStatus* race = GRaceStatus::fObj;
    if (race == nullptr) return nullptr;
    int humans = 0;
    GVehicleDamage* first = nullptr;
    for (int i = 0; i < race->mRacerCount; ++i) {
        GRacerInfo* racer = race->GetRacerInfo(i);
        if (racer == nullptr || !racer->GetIsHuman()) continue;
        // The loop goes on after the first car is found because the number of humans decides the
        // result: with two or more the answer is null, so the debug keys do nothing. A human
        // without a vehicle is counted too.
        ++humans;
        IVehicle* vehicle = Query<IVehicle>(racer->mIsimable);
        if (first == nullptr && vehicle != nullptr) first = vehicle->GetArcadeStatus().GetVehicleDamage();
    }
    return humans <= 1 ? first : nullptr;
}

bool GVehicleDamage::ChangeHPDebug(float delta)
{
    GVehicleDamage* damage = FirstHumanDamage();
    if (damage == nullptr) return false;
    damage->mHitpoints = Clamp(damage->mHitpoints + delta, 0.0f, 1.0f);
    damage->UpdateVisualDamage(delta);
    return true;
}

bool GVehicleDamage::AddHPDebug() { return ChangeHPDebug(0.05f); }

bool GVehicleDamage::SubHPDebug() { return ChangeHPDebug(-0.05f); }
