// The local player: HUD, slow-motion ability, encounter messages, devices.
#include "activities/LocalPlayer.h"

#include <new>

#include "cars/ExtrapolatedCar.h"
#include "core/hash/bStringHash.h"
#include "core/math/bCoordSys.h"
#include "core/memory/MemoryOperators.h"
#include "events/generated/EventClasses.h"
#include "frontend/localization/Localization.h"
#include "frontend/FEManagerServices.h"
#include "frontend/FETextFormat.h"
#include "menus/hud/FEngHud.h"
#include "frontend/FrontendServices.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/RUrTheZone.h"
#include "platform/input/GameDevice.h"
#include "platform/input/IFeedback.h"
#include "platform/input/IOModule.h"
#include "platform/input/ISteeringWheel.h"
#include "platform/input/InputDevice.h"
#include "sim/Sim.h"
#include "sim/SimSurface.h"
#include "sim/interfaces/IActivity.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IEngineDamage.h"
#include "sim/interfaces/IGameState.h"
#include "sim/interfaces/IHud.h"
#include "sim/interfaces/IHumanAI.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/ISpikeable.h"
#include "sim/interfaces/IStateManager.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/ITransmission.h"
#include "sim/interfaces/INIS.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/interfaces/IVehicleAI.h"
#include "world/TrackPathManager.h"

// Runs a local player from one HUD task: each tick refreshes the HUD, then the slow-motion
// ability, then the force feedback. The car comes and goes through OnAttached and OnDetached,
// which also move the collision listener and the speech activity with it, so the code looks the
// car up afresh and copes with having none. SetChronovel is the one place that switches the
// ability, and mLastHud remembers the wanted HUD so that a missing one is built again.
// RecordablePlayer adds a second task and an extrapolated car on top.
bool bForceRumbleOn = false;
float LocalPlayer::Tweak_HudUpdateRate = 1.0f;
// Seconds to fill an empty charge at modifier 1, counted only while the car is above the recharge
// speed.
float LocalPlayer::Tweak_ChronovelRechargeTime = 25.0f;
float LocalPlayer::Tweak_ChronovelRechargeSpeed = 80.0f;
bool LocalPlayer::Tweak_InfiniteRaceBreaker = false;

namespace {

// Speedometer readings are multiplied by this before they meet the mph limits: 30 mph is about
// 13.4 in the car's own unit.
constexpr float kMphPerMps = 2.23699f;
constexpr float kMinChronovelMph = 30.0f;
// A full charge lasts this many real seconds at modifier 1.
constexpr float kChronovelDuration = 10.0f;
constexpr int kHudSchedule = 14;
constexpr int kRecordSchedule = 13;
constexpr unsigned int kZoomInScript = 0x8AB83EDBu;  // the front-end script "zoomIn"
constexpr int kEncounterTextSize = 64;
constexpr int kPursuitReward = 1000;
// The surface a punctured tyre rolls on.
constexpr unsigned int kFlatTyreSurface = 0xD929E923u;

// Gives null when the object has no vehicle interface, which callers test for.
IVehicle* VehicleOf(ISimable* simable) { return UCOM::QueryInterface<IVehicle>(simable); }

}  // namespace

Sim::IEntity* LocalPlayer::Construct(Sim::Param param)
{
    return new (kMemCategory_Gameplay, "LocalPlayer", 0) LocalPlayer(param);
}

// Starts with a full charge, no message pending (-1) and no port or settings chosen (-1). The HUD
// cannot be built until SetSettings has given an index.
LocalPlayer::LocalPlayer(Sim::Param)
    : IPlayer(this), mFFB(nullptr), mWheelDevice(nullptr), mRenderPort(-1), mControllerPort(-1), mSettingIndex(-1),
      mName(""), mNeighbourhoodHash(0), mHud(nullptr), mHudTask(nullptr), mSpeech(nullptr), mInChronovel(false),
      mChronovelCharge(1.0f), mChronovelModifier(1.0f), mNOSModifier(1.0f), mLastPursuit(nullptr),
      mIsOnHighway(false), mLastHud(PHT_NONE), mEncounterMessage(-1)
{
    Sim::IEntity::AddToList(static_cast<Sim::eEntityList>(1));
    IPlayer::AddToList(PLAYER_LOCAL);
    IPlayer::AddToList(PLAYER_ALL);
    mSpeech = Sim::IActivity::CreateInstance(UCrc32("SoundAI"), Sim::Param());
    // Attaching the speech activity means OnDetached is told when it goes, and can drop the
    // pointer.
    if (mSpeech != nullptr) mSpeech->Attach(static_cast<IPlayer*>(this));
    mHudTask = AddTask(kHudSchedule, Tweak_HudUpdateRate, 0.0f, Sim::TASK_FRAME_VARIABLE);
}

LocalPlayer::~LocalPlayer()
{
    if (mFFB != nullptr) mFFB->ResetEffects();
    mFFB = nullptr;
    // Goes through SetChronovel so that the switch-off event is still posted if the ability was
    // running.
    SetChronovel(false);
    if (mHudTask != nullptr) RemoveTask(mHudTask);
    ReleaseHud();
    if (mSpeech != nullptr) mSpeech->Release();
    mSpeech = nullptr;
    // The simulation may already be gone when the player is destroyed, so the listener is removed
    // only while it exists.
    if (Sim::Exists()) Sim::Collision::RemoveListener(this);
}

PlayerSettings* LocalPlayer::GetSettings() const
{
    // Null until a settings index is set and the front end exists; callers have to test the
    // result.
    if (mSettingIndex < 0 || FEManager::mInstance == nullptr) return nullptr;
    UserProfile* profile = FEManager::mInstance->GetUserProfile(mSettingIndex);
    return profile != nullptr ? &profile->mOptionsSettings : nullptr;
}

void LocalPlayer::SetControllerPort(int port)
{
    // Choosing the same port again keeps the device and its running effects.
    if (port == mControllerPort) return;
    mControllerPort = port;
    // The old device is reset before its pointer is dropped, since nothing here could stop its
    // effects afterwards.
    if (mFFB != nullptr) mFFB->ResetEffects();
    mFFB = nullptr;
    mWheelDevice = nullptr;
    if (port >= 0) {
        if (InputDevice* device = IOModule::GetIOModule()->GetDevice(port)) {
            // A device may offer either interface, both or neither, so the two pointers are
            // independent. A negative port leaves both null.
            mFFB = static_cast<IFeedback*>(device->_mInterfaces.Find(IFeedback::_IName));
            mWheelDevice = static_cast<ISteeringWheel*>(device->_mInterfaces.Find(ISteeringWheel::_IName));
        }
    }
    if (mFFB != nullptr) mFFB->ResetEffects();
}

void LocalPlayer::SetHud(ePlayerHudType type)
{
    // Stored before the early returns, so a request that cannot be met yet, for instance with no
    // settings index, is tried again by UpdateHud on later ticks. PHT_NONE is remembered too and
    // stops the retries from building anything.
    mLastHud = type;
    if (type == PHT_NONE) {
        ReleaseHud();
        return;
    }
    if (mSettingIndex < 0) return;
    const char* name = TheHudResourceManager.GetHudFengName(type);
    // The old HUD is released before its replacement is constructed, so the two never exist
    // together. A type without a package name therefore leaves the player with no HUD.
    ReleaseHud();
    if (name == nullptr) return;
    FEngHud* hud = new (kMemCategory_FE, "FEngHUD", 0) FEngHud(type, name, this, mSettingIndex);
    mHud = hud;
}

void LocalPlayer::ReleaseHud()
{
    if (mHud != nullptr) mHud->Release();
    mHud = nullptr;
}

bool LocalPlayer::OnTask(HSIMTASK task, float dt)
{
    if (task != mHudTask) return false;
    const float speed = Sim::GetSpeed();
    // dt is in game time, so dividing by the simulation speed gives real time: 0.01 at speed 0.5
    // is 0.02 real seconds. A speed of practically zero gives 0 instead of a division by zero.
    const float realDt = speed > 0.000001f ? dt / speed : 0.0f;
    UpdateHud(dt);
    DoChronovel(dt, realDt);
    DoFFB();
    return true;
}

void LocalPlayer::UpdateHud(float dt)
{
    // Builds the last requested HUD when there is none, including one that was released below on
    // an earlier tick because it asked to be deleted.
    if (mHud == nullptr) SetHud(mLastHud);
    ISimable* car = GetSimable();
    if (mHud != nullptr && VehicleOf(car) != nullptr) {
        mHud->Update(this, dt);
        if (mHud->ShouldDeleteHUD()) ReleaseHud();
    }
    if (GRaceStatus::fObj != nullptr && GRaceStatus::fObj->mPlayMode == kPlayMode_Roaming && car != nullptr) {
        const UMath::Vector3& sim = GetPosition();
        bVector3 render;
        // The zones are looked up in render coordinates, while the player's position is in
        // simulation coordinates, so it is converted first.
        CoordSys::SimToRender(render, bVector3(sim.x, sim.y, sim.z));
        const bVector2 point(render.x, render.y);
        const TrackPathZone* zone = TheTrackPathManager.FindZone(&point, TRACK_PATH_ZONE_NEIGHBOURHOOD, nullptr);
        // Outside any zone, or in one whose first data word is 0, the last neighbourhood is kept,
        // so the hash does not drop out between zones.
        if (zone != nullptr && zone->Data[0] != 0 && static_cast<unsigned int>(zone->Data[0]) != mNeighbourhoodHash)
            mNeighbourhoodHash = static_cast<unsigned int>(zone->Data[0]);
    }
    UpdateEncounterMessage();
    IVehicle* vehicle = VehicleOf(car);
    IVehicleAI* ai = vehicle != nullptr ? vehicle->GetAIVehiclePtr() : nullptr;
    // Without a vehicle or its AI the player counts as off the highway.
    mIsOnHighway = ai != nullptr && ai->IsOnHighway();
}

void LocalPlayer::UpdateEncounterMessage()
{
    // -1 means nothing is pending. With no HUD the message is left in place and shown once one
    // exists. A second SetEncounterMessage before then replaces the first, as only one number is
    // stored.
    if (mEncounterMessage <= -1 || mHud == nullptr) return;
    char text[kEncounterTextSize] = "";
    switch (mEncounterMessage) {
    case 0: {
        const FETextArg args[] = {FETextArg::Text(GetLocalizedString(bStringHash("HUD_GO")))};
        FEFormatText(text, sizeof(text), "%s", args, 1);
        break;
    }
    case 1: {
        const FETextArg args[] = {
            FETextArg::Text(GetTranslatedString(static_cast<int>(bStringHash("HUD_PURSUIT_TAG_WIN")))),
            FETextArg::Text(GetLocalizedString(bStringHash("MENU_POSTRACE_CASH_REWARD"))),
            FETextArg::Integer(kPursuitReward)};
        FEFormatText(text, sizeof(text), "%s\n%s %$d", args, 3);
        break;
    }
    case 2: {
        const FETextArg args[] = {FETextArg::Text(GetLocalizedString(bStringHash("HUD_PURSUIT_TAG_LOST")))};
        FEFormatText(text, sizeof(text), "%s", args, 1);
        break;
    }
    default: break;
    }
    // A number without a case leaves the text empty: no flasher is posted, yet the message is
    // still cleared below.
    if (text[0] != '\0')
        new (EventSys::Event::Allocate(sizeof(EFlasherGeneric), 0))
            EFlasherGeneric(GetSettingsIndex(), text, 0, static_cast<int>(kZoomInScript), MESSAGE_MODE_ONE_OFF,
                            MESSAGE_PLACEMENT_PRIMARY, MESSAGE_PRIORITY_ONE);
    mEncounterMessage = -1;
}

float LocalPlayer::CarSpeedMph() const
{
    const IVehicle* vehicle = VehicleOf(GetSimable());
    return vehicle != nullptr ? vehicle->GetSpeedometer() * kMphPerMps : 0.0f;
}

// Needs single-user mode, a car, no cinematic and at least 30 mph. DoChronovel asks this on every
// tick, so losing a condition also ends an ability already running.
bool LocalPlayer::CanDoChronovel() const
{
    if (Sim::GetUserMode() != Sim::USER_SINGLE || GetSimable() == nullptr || INIS::mInstance != nullptr) return false;
    const IVehicle* vehicle = VehicleOf(GetSimable());
    if (vehicle == nullptr || CarSpeedMph() < kMinChronovelMph) return false;
    return !vehicle->IsAnimating() && !vehicle->IsStaging() && !vehicle->IsLoading();
}

void LocalPlayer::SetChronovel(bool on)
{
    // Acts only on a change, so callers may repeat a request freely, as DoChronovel does, without
    // posting the event again.
    if (on == mInChronovel) return;
    new (EventSys::Event::Allocate(sizeof(EPursuitBreaker), 0)) EPursuitBreaker(on ? 1 : 0);
    mInChronovel = on;
}

bool LocalPlayer::ToggleChronovelAllowed()
{
    // Switching off is allowed even when the conditions no longer hold; switching on needs them
    // and some charge.
    if (!CanDoChronovel() && !mInChronovel) return false;
    if (mInChronovel) {
        SetChronovel(false);
        return true;
    }
    if (mChronovelCharge <= 0.0f) return false;
    SetChronovel(true);
    return true;
}

void LocalPlayer::DoChronovel(float dt, float realDt)
{
    // Below the minimum speed, or when another condition fails, the charge neither drains nor
    // refills on this tick.
    if (!CanDoChronovel()) {
        SetChronovel(false);
        return;
    }
    if (mInChronovel) {
        if (!Tweak_InfiniteRaceBreaker) {
            // Drains in real time, so slowed game time does not stretch the ability. At modifier
            // 1, 0.02 real seconds cost 0.002, and a full charge lasts 10 seconds; at modifier 1.5
            // it lasts 15. The modifier must not be 0.
            mChronovelCharge -= realDt / (kChronovelDuration * mChronovelModifier);
            if (mChronovelCharge < 0.0f) mChronovelCharge = 0.0f;
        }
    } else if (CarSpeedMph() > Tweak_ChronovelRechargeSpeed) {
        // Refills in game time, and a higher modifier shortens the wait: 25 seconds at modifier 1,
        // 12.5 at 1.5. The modifier has to stay below 2 to keep the divisor positive.
        mChronovelCharge += dt / (Tweak_ChronovelRechargeTime * (2.0f - mChronovelModifier));
        if (mChronovelCharge > 1.0f) mChronovelCharge = 1.0f;
    }
    // Running dry switches the ability off in the same tick.
    if (mChronovelCharge <= 0.0f) SetChronovel(false);
}

void LocalPlayer::ChargeChronovel(float amount)
{
    float multiplier = 1.0f;
    // Half of the zone's multiplier effect counts: a multiplier of 3 gives 0.5 + 1.5 = 2, so an
    // amount of 0.1 adds 0.2. A multiplier of 1, or no zone, adds the plain amount.
    if (const RUrTheZone* zone = RUrTheZone::Get(mSettingIndex)) multiplier = 0.5f + 0.5f * zone->GetMultiplier();
    const float charge = mChronovelCharge + amount * multiplier;
    // The clamp covers both ends, so a negative amount can take charge away without going below 0.
    mChronovelCharge = charge < 0.0f ? 0.0f : (charge > 1.0f ? 1.0f : charge);
}

void LocalPlayer::ResetChronovel(bool full)
{
    mChronovelCharge = full ? 1.0f : 0.0f;
    SetChronovel(false);
}

void LocalPlayer::OnAttached(IAttachable* other)
{
    // The base class handles the attachment first here and last in OnDetached, so the car-specific
    // work happens in between.
    Sim::Entity::OnAttached(other);
    if (IVehicle* vehicle = UCOM::QueryInterface<IVehicle>(other)) {
        if (mSpeech != nullptr) mSpeech->Attach(vehicle);
        if (Sim::Exists()) Sim::Collision::AddListener(this, vehicle, "LocalPlayer");
    }
}

void LocalPlayer::OnDetached(IAttachable* other)
{
    if (IVehicle* vehicle = UCOM::QueryInterface<IVehicle>(other)) {
        if (mSpeech != nullptr) mSpeech->Detach(vehicle);
        if (Sim::Exists()) Sim::Collision::RemoveListener(this, vehicle);
        // The ability belongs to the car being driven, so it cannot carry over to the next one.
        SetChronovel(false);
    }
    // The detached object may be the speech activity itself; forgetting it keeps the destructor
    // from releasing it again.
    if (mSpeech != nullptr && UCOM::ComparePtr(other, mSpeech)) mSpeech = nullptr;
    Sim::Entity::OnDetached(other);
}

void LocalPlayer::OnCollision(const Sim::Collision::Info& info)
{
    ISimable* a = ISimable::FindInstance(info.objA);
    const PlayerSettings* settings = GetSettings();
    if (a == nullptr || mFFB == nullptr || settings == nullptr) return;
    if (!(bForceRumbleOn || settings->Rumble) || !bRumbleEnabled) return;
    // The flag tells the device whether the player's own car is the first object of the collision.
    mFFB->ReportCollision(info, UCOM::ComparePtr(a, GetSimable()));
}

bool LocalPlayer::CanDoFFB() const
{
    const PlayerSettings* settings = GetSettings();
    // bForceRumbleOn overrides the player's setting, and counts even without settings, but
    // bRumbleEnabled can still refuse.
    if (!(bForceRumbleOn || (settings != nullptr && settings->Rumble)) || !bRumbleEnabled) return false;
    Sim::IStateManager* state = IGameState::mInstance != nullptr ? UCOM::QueryInterface<Sim::IStateManager>(IGameState::mInstance) : nullptr;
    if (state == nullptr || state->ShouldPauseInput()) return false;
    ISimable* car = GetSimable();
    IHumanAI* human = UCOM::QueryInterface<IHumanAI>(car);
    // No feedback while the AI drives the car, as the player is not steering it.
    if (human == nullptr || human->GetAiControl()) return false;
    const IVehicle* vehicle = VehicleOf(car);
    return vehicle != nullptr && !vehicle->IsAnimating();
}

void LocalPlayer::DoFFB()
{
    // A connected wheel takes over completely and the other feedback interface is not updated. An
    // unconnected one falls through to it.
    if (mWheelDevice != nullptr && mWheelDevice->IsConnected()) {
        mWheelDevice->UpdateForces(this);
        return;
    }
    if (mFFB == nullptr) return;
    if (!CanDoFFB()) {
        // Effects are paused, not reset; ResumeEffects below picks them up when feedback is
        // allowed again.
        mFFB->PauseEffects();
        return;
    }
    ISimable* car = GetSimable();
    IInput* input = UCOM::QueryInterface<IInput>(car);
    IVehicle* vehicle = VehicleOf(car);
    ISuspension* suspension = UCOM::QueryInterface<ISuspension>(car);
    IEngine* engine = UCOM::QueryInterface<IEngine>(car);
    ITransmission* transmission = UCOM::QueryInterface<ITransmission>(car);
    if (input == nullptr || vehicle == nullptr || suspension == nullptr || engine == nullptr || transmission == nullptr)
        return;
    mFFB->ResumeEffects();
    // The updates from here to EndUpdate form one batch.
    mFFB->BeginUpdate();
    mFFB->UpdateSteering(input->GetControlSteering());
    const ISpikeable* spikeable = UCOM::QueryInterface<ISpikeable>(car);
    const SimSurface flatTyre(kFlatTyreSurface);
    const float speed = vehicle->GetAbsoluteSpeed();
    for (unsigned int w = 0; w < suspension->GetNumWheels(); ++w) {
        // Wheels 0 and 1 are the front pair.
        const bool front = w < 2;
        const bool punctured = spikeable != nullptr && spikeable->GetTireDamage(w) != TIRE_DAMAGE_NONE;
        // Being in the air comes first: a punctured wheel off the ground gets the null surface,
        // and only one that touches down gets the flat-tyre surface in place of the road's.
        const SimSurface& surface = !suspension->IsWheelOnGround(w) ? SimSurface::kNull
                                    : punctured                     ? flatTyre
                                                                    : suspension->GetWheelRoadSurface(w, false);
        const float slip = suspension->GetWheelSlip(w, false);
        const float skid = suspension->GetWheelSkid(w, false);
        // Slip and skid are signed; the device gets their size only.
        mFFB->UpdateTireSlip(front, surface, slip < 0.0f ? -slip : slip);
        mFFB->UpdateTireSkid(front, surface, skid < 0.0f ? -skid : skid);
        mFFB->UpdateRoadNoise(front, surface, speed);
    }
    const float minRpm = engine->GetMinRPM();
    const float redline = engine->GetRedline();
    float rpm = 0.0f;
    // Scales the engine speed between its minimum and the redline to 0..1: with 1000 and 7000,
    // 4000 gives 0.5. An engine whose redline is not above its minimum reports 0 and avoids the
    // division.
    if (redline > minRpm) {
        rpm = (engine->GetRPM() - minRpm) / (redline - minRpm);
        rpm = rpm < 0.0f ? 0.0f : (rpm > 1.0f ? 1.0f : rpm);
    }
    mFFB->UpdateRPM(rpm, 0.0f, input->GetControlGas());
    mFFB->UpdateShiftPotential(transmission->GetShiftPotential());
    if (engine->HasNOS()) mFFB->UpdateNOS(engine->IsNOSEngaged(), engine->GetNOSCapacity());
    if (const IEngineDamage* damage = UCOM::QueryInterface<IEngineDamage>(car))
        mFFB->UpdateEngineBlown(damage->IsBlown() || damage->IsSabotaged());
    else
        mFFB->UpdateShifting(transmission->IsGearChanging() && speed > 0.1f);
    mFFB->EndUpdate();
}

namespace {
// These static objects register the two factories under the hash of their names, for creation by
// name.
Sim::IEntity::Prototype sLocalPlayer(UCrc32("LocalPlayer"), LocalPlayer::Construct);
Sim::IEntity::Prototype sRecordablePlayer(UCrc32("RecordablePlayer"), RecordablePlayer::Construct);
}  // namespace

Sim::IEntity* RecordablePlayer::Construct(Sim::Param param)
{
    return new (kMemCategory_Gameplay, "RecordablePlayer", 0) RecordablePlayer(param);
}

RecordablePlayer::RecordablePlayer(Sim::Param param)
    : LocalPlayer(param), mUpdateTask(nullptr),
      mExtrapolatedCar(new (kMemCategory_Gameplay, "ExtrapolatedCar", 0) ExtrapolatedCar(0, DRIVER_REMOTE))
{
    // Comes on top of the HUD task that the base constructor has already added.
    mUpdateTask = AddTask(kRecordSchedule, 1.0f, 0.0f, Sim::TASK_FRAME_FIXED);
}

RecordablePlayer::~RecordablePlayer()
{
    // The task goes before the car, and both before the base destructor releases the HUD and
    // speech.
    if (mUpdateTask != nullptr) RemoveTask(mUpdateTask);
    delete mExtrapolatedCar;
}

// Tasks other than its own go to LocalPlayer, which keeps the HUD task working.
bool RecordablePlayer::OnTask(HSIMTASK task, float dt) { return task == mUpdateTask ? true : LocalPlayer::OnTask(task, dt); }
