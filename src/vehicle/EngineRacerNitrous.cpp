// The racing engine's nitrous: the plain bottle, the two drift-nitrous bars
// and the warp-speed bottle; recharge, compaction of the bars, availability
// by damage, drafting, and the perfect-launch window of the staging.
#include <algorithm>
#include <cmath>
#include <utility>

#include "attrib/gen/AttribSupport.h"
#include "core/Korb.hpp"
#include "core/umath/UMath.h"
#include "database/DALManager.h"
#include "database/PlayerSettings.h"
#include "gameplay/GArcadeStatus.h"
#include "gameplay/GRaceStatus.h"
#include "main/TimeManager.h"
#include "physics/PhysicsInfo.h"
#include "platform/input/IOModule.h"
#include "platform/input/InputDevice.h"
#include "sim/interfaces/ICheater.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/IVehicle.h"
#include "sound/PickupAudioEvent.h"
#include "sound/PickupEvent.h"
#include "vehicle/EngineRacer.h"

namespace {

constexpr unsigned long kNitroFillEvent = 0x7fe7d049;
constexpr unsigned int kNitroFillPickup = 0xec6479a9;

// Null stands for a car without a player; callers then use neutral modifiers and skip the rumble.
IPlayer* PlayerOf(ISimable* owner) { return owner != nullptr && owner->IsPlayer() ? owner->GetPlayer() : nullptr; }

bool WantsRumble(const IPlayer* player)
{
    const PlayerSettings* settings = player != nullptr ? player->GetSettings() : nullptr;
    return settings != nullptr && settings->Rumble;
}

InputDevice* ControllerOf(const IPlayer* player)
{
    return player != nullptr ? IOModule::GetIOModule()->GetDevice(player->GetControllerPort()) : nullptr;
}

bool EventHasInfiniteNos()
{
    // Starts at 0, so a lookup that writes nothing counts as off.
    int infinite = 0;
    DALManager::Get().GetInt(EngineDAL::kEventInfiniteNOS, infinite);
    return infinite != 0;
}

// Returns null when there is no race status, and callers then leave out the ranking and
// rubber-band effects.
GRacerInfo* RacerOf(ISimable* owner)
{
    return GRaceStatus::fObj != nullptr ? GRaceStatus::fObj->GetRacerInfo(owner) : nullptr;
}

void PlayPickup(const char* name, ISimable* at)
{
    const unsigned long sound = Attrib::StringHash32(name);
    zyl::Audio::PickupEvent::PlaySingleShotPickup(sound, at);
}

bVector3 ToB(const UMath::Vector3& v) { return bVector3(v.x, v.y, v.z); }

}  // namespace

// ---- bars -----------------------------------------------------------------------------

float EngineRacer::GetPowerslideNOSCapacity() const
{
    // The mean fill of the bank, not the sum: bars at 1.0 and 0.5 with two bottles give 0.75.
    float sum = 0.0f;
    for (float fill : mPowerslideNOSCapacities) sum += fill;
    return sum / GetMaxNOSBottle();
}

float EngineRacer::GetPowerslideNOSCapacity(int slot) const
{
    // A bad slot is reported and then answered with 0, so it does not index the array even if the
    // assert returns.
    if (!(slot >= 0 && slot < GetMaxNOSBottle())) {
        bAssertFail("slot >= 0 && slot < GetMaxNOSBottle()", KORB_FILE, __LINE__);
        return 0.0f;
    }
    return mPowerslideNOSCapacities[slot];
}

bool EngineRacer::GetPowerslideNOSSwapping(int slot) const
{
    if (!(slot >= 0 && slot < GetMaxNOSBottle())) {
        bAssertFail("slot >= 0 && slot < GetMaxNOSBottle()", KORB_FILE, __LINE__);
        return false;
    }
    return mPowerslideNOSSwapping[slot];
}

bool EngineRacer::IsPowerslideNOSEngaged(int slot) const
{
    // Only a value of 1 counts as engaged. A bar that is fading out, at 0.6 for example, already
    // counts as off.
    return slot >= 0 && slot < kMaxBars && mPowerslideNOSEngaged[slot] >= 1.0f;
}

// Uses the same threshold as IsPowerslideNOSEngaged, so fading bars neither add boost nor hold
// back the recharge in DoPowerslideNos.
int EngineRacer::GetNumberOfPowerslideNOSEngaged() const
{
    int n = 0;
    for (float engaged : mPowerslideNOSEngaged)
        if (engaged >= 1.0f) ++n;
    return n;
}

void EngineRacer::DisengagePowerslideNOS()
{
    for (int i = 0; i < kMaxBars; ++i) DisengagePowerslideNOS(i);
}

void EngineRacer::DisengagePowerslideNOS(int slot)
{
    // Drops the engagement at once, without the fade of DoPowerslideNos, and leaves the fill as it
    // is. Slots out of range are ignored.
    if (slot >= 0 && slot < kMaxBars) mPowerslideNOSEngaged[slot] = 0.0f;
}

void EngineRacer::EmptyPowerslideNOS()
{
    // Only the fills are cleared; engagement is kept separately and stays as it was.
    for (float& fill : mPowerslideNOSCapacities) fill = 0.0f;
}

void EngineRacer::SetPowerslideNOSLockBarsDelay(float delay)
{
    if (!(delay >= 0.0f)) bAssertFail("delay >= 0.0f", KORB_FILE, __LINE__);
    mPowerslideNOSLockBarsDelay = delay;
}

bool EngineRacer::IsBoostBarAvailable(int bar) const
{
    IVehicle* vehicle = GetVehicle();
    if (vehicle == nullptr) return false;
    // Damage classes 0 and 1 leave the bars open, class 2 leaves only bar 0, and any other class
    // closes them all.
    switch (vehicle->GetArcadeStatus().mVehicleDamage.GetDamageClass()) {
    case 0:
    case 1:
        return true;
    case 2:
        return bar == 0;
    default:
        return false;
    }
}

int EngineRacer::GetNbBoostBarAvailable() const
{
    // Searches from the top, so the highest open bar gives the count: class 2 returns 1. This
    // relies on open bars lying without gaps from bar 0 up, as IsBoostBarAvailable arranges it.
    for (int i = kMaxBars - 1; i >= 0; --i)
        if (IsBoostBarAvailable(i)) return i + 1;
    return 0;
}

bool EngineRacer::HasNOS() const { return mNOSInfo.NOS_CAPACITY() > 0.0f && mNOSInfo.TORQUE_BOOST() > 0.0f; }

void EngineRacer::ChargeNOS(float amount)
{
    // The fill is a share from 0 to 1, so overcharging is lost and a negative amount drains down
    // to empty.
    if (HasNOS()) mNOSCapacity = UMath::Clamp(mNOSCapacity + amount, 0.0f, 1.0f);
}

void EngineRacer::ChargeWarpSpeedNOS(float amount)
{
    mWarpSpeedNOSCapacity = UMath::Clamp(mWarpSpeedNOSCapacity + amount, 0.0f, 1.0f);
}

void EngineRacer::NotifyDrafting(float bonus)
{
    // Set only on the step from some bonus to none. Repeated zeros do not set it again, and
    // nothing here clears it.
    if (mDraftingBonus != 0.0f && bonus == 0.0f) mJustFinishedDrafting = true;
    mDraftingBonus = bonus;
}

void EngineRacer::ChargePowerslideNOS(float amount)
{
    ISimable* owner = GetIOwner();
    if (const GRacerInfo* racer = RacerOf(owner)) {
        // Ranks 1 to 8 use rows 0 to 7 of the multiplier table; a rank outside that range takes
        // the nearest row.
        const int row = static_cast<int>(UMath::Clamp(static_cast<float>(racer->GetRanking() - 1), 0.0f, 7.0f));
        amount *= mNOSInfo.CHARGE_RANK_MULTIPLIER(static_cast<unsigned int>(row));
    }
    // The amount is a share of the whole bank, while the loop counts in single bars: with two
    // bottles, 0.5 of the bank is one full bar.
    amount *= GetMaxNOSBottle();
    const bool player = IsPlayerCar();
    // Starts past as many bars as are engaged and ends at the last one that damage leaves open.
    for (int i = GetNumberOfPowerslideNOSEngaged(); i < GetNbBoostBarAvailable(); ++i) {
        float& fill = mPowerslideNOSCapacities[i];
        if (fill >= 1.0f) continue;
        // What does not fit moves on to the next bar: a fill of 0.8 with 0.5 to add takes 0.2 and
        // passes on 0.3.
        const float add = std::fmin(1.0f - fill, amount);
        fill = UMath::Clamp(fill + add, 0.0f, 1.0f);
        // The exact comparison works because the clamp ends at 1.0, and full bars were skipped
        // above, so the sound plays once per filling.
        if (player && fill == 1.0f) PlayPickup("nitro_full", owner);
        amount -= add;
        if (amount <= 0.0f) return;
    }
    if (!player) return;
    if (GetPowerslideNOSCapacity() < 1.0f && amount > 0.0f) {
        UMath::Vector3 velocity{0.0f, 0.0f, 0.0f};
        owner->GetLinearVelocity(velocity);
        const bVector3 position = ToB(owner->GetPosition()), speed = ToB(velocity);
        // The sound is created on first need and then only updated. DoNos updates and releases the
        // same pointer.
        if (mpNitrousFillSnd == nullptr) {
            zyl::Audio::AudioEventParams params;
            params.position = position;
            params.velocity = speed;
            params.attribKey = kNitroFillPickup;
            params.pPickupOwner = owner;
            mpNitrousFillSnd = zyl::Audio::AudioEvent::CreateInstance(kNitroFillEvent, params);
        }
        if (mpNitrousFillSnd != nullptr) mpNitrousFillSnd->Update(position, speed, GetPowerslideNOSCapacity());
    } else if (mpNitrousFillSnd != nullptr) {
        mpNitrousFillSnd->Release();
        // Cleared after the release, so the next charge creates a new sound and does not touch the
        // released one.
        mpNitrousFillSnd = nullptr;
    }
}

// ---- the steps of the three kinds -----------------------------------------------------

// The share of a bottle one step uses up; 0 for cars that never drain it.
float EngineRacer::UseNitrous(float dt, float duration, bool isCop) const
{
    const IVehicle* vehicle = GetVehicle();
    const DriverClass driver = vehicle != nullptr ? vehicle->GetDriverClass() : DRIVER_NONE;
    // Remote cars, cops and events with infinite nitrous use up nothing, whatever the duration.
    if (driver == DRIVER_REMOTE || driver == DRIVER_REMOTE_RACER || isCop || EventHasInfiniteNos()) return 0.0f;
    // With dt 0.02 and a duration of 4 each step takes 0.005 of the bottle. A full catch-up value
    // of 1 halves that. The duration must not be zero, which the callers check first.
    float use = dt / duration;
    if (mCheater != nullptr) use *= 1.0f - 0.5f * mCheater->GetCatchupCheat();
    return use;
}

float EngineRacer::DoNos(float weight, float dt, bool engaged)
{
    ISimable* owner = GetIOwner();
    if (mIsFillingNos) {
        // A fixed step per call, independent of dt: an empty bottle needs about a hundred calls.
        ChargeNOS(0.01f);
        if (mpNitrousFillSnd != nullptr && owner != nullptr) {
            UMath::Vector3 velocity{0.0f, 0.0f, 0.0f};
            owner->GetLinearVelocity(velocity);
            mpNitrousFillSnd->Update(ToB(owner->GetPosition()), ToB(velocity),
                                     mNOSCapacity);
        }
        // ChargeNOS clamps to exactly 1.0, so this comparison does become true and ends the
        // filling.
        if (mNOSCapacity == 1.0f) {
            mIsFillingNos = false;
            if (mpNitrousFillSnd != nullptr) mpNitrousFillSnd->Release();
            mpNitrousFillSnd = nullptr;
        }
    }
    if (!HasNOS()) {
        // A factor of 1 means no boost. Only the tweak or the event setting gives a car without
        // nitrous a bottle, and that bottle is full again whenever it has to be provided.
        if (!Tweak_InfiniteNOS && !EventHasInfiniteNos()) return 1.0f;
        EnsureHasNos();
        mNOSCapacity = 1.0f;
    }
    return RunBottle(mNOSInfo, mNOSCapacity, mNOSEngaged, weight, dt, engaged, false);
}

float EngineRacer::DoWarpSpeedNos(float weight, float dt, bool engaged)
{
    const IVehicle* vehicle = GetVehicle();
    const bool cop = vehicle != nullptr && vehicle->GetDriverClass() == DRIVER_COP;
    // The cop flag keeps the bottle from draining inside RunBottle; the boost itself is the same
    // as for other drivers.
    return RunBottle(mWarpSpeedNOSInfo, mWarpSpeedNOSCapacity, mWarpSpeedNOSEngaged, weight, dt, engaged, cop);
}

// Runs one step for either the plain or the warp-speed bottle. Fill and engagement are passed by
// reference and updated in place, and the return value is the boost factor, 1 when nothing burns.
float EngineRacer::RunBottle(const Attrib::Gen::nos& info, float& capacity, float& engagement, float weight, float dt,
                             bool engaged, bool isCop)
{
    const float duration = Physics::Info::NosCapacity(info, weight, 0);
    // A bottle without duration is emptied and switched off, which also keeps the division in
    // UseNitrous away from zero.
    if (duration <= 0.0f) {
        capacity = engagement = 0.0f;
        return 1.0f;
    }
    float factor = 1.0f;
    if (engaged && capacity > 0.0f) {
        IPlayer* player = PlayerOf(GetIOwner());
        // A higher player modifier slows the drain: 1.2 gives a factor of 0.8. Cars without a
        // player use 1.
        const float modifier = player != nullptr ? 2.0f - player->GetNOSModifier() : 1.0f;
        const float use = UseNitrous(dt, duration, false);
        // Engagement is set to 1 further down, so the vibration starts only on the first step of a
        // burn, not on each one.
        if (engagement < 1.0f && WantsRumble(player)) {
            if (InputDevice* device = ControllerOf(player)) device->StartVibration(1000.0f);
        }
        if (!gIsInfiniteNOS && !mUnlimitedNOS && !isCop) capacity = std::fmax(capacity - use * modifier, 0.0f);
        // The boost still applies in the step that empties the bottle; the next step finds no
        // capacity and begins the fade.
        factor = Physics::Info::NosBoost(info, weight);
        engagement = 1.0f;
    } else if (engagement > 0.0f && info.NOS_DISENGAGE() > 0.0f) {
        // Fades out over NOS_DISENGAGE: with 0.5 and dt 0.02 it loses 0.04 a step. A value of zero
        // skips the division and switches off at once.
        engagement = std::fmax(0.0f, engagement - dt / info.NOS_DISENGAGE());
    } else {
        engagement = 0.0f;
    }
    return factor;
}

void EngineRacer::EngagePowerslideNos()
{
    ISimable* owner = GetIOwner();
    IPlayer* player = PlayerOf(owner);
    // Rumbles only for the first bar; adding a second one to a running burn does not start it
    // again.
    if (player != nullptr && GetNumberOfPowerslideNOSEngaged() == 0 && WantsRumble(player)) {
        InputDevice* device = ControllerOf(player);
        if (device != nullptr && !device->IsRumbling()) device->RumbleFadeout(1.0f, 750.0f, 500.0f);
    }
    if (GetPowerslideNOSCapacity() > 0.1f) PlayPickup("nitro_trigger", owner);
    if (GetNumberOfPowerslideNOSEngaged() < kMaxBars) {
        for (int i = 0; i < kMaxBars; ++i) {
            // Takes the lowest bar that has some fill and is not fully engaged, then stops, so one
            // call engages at most one bar.
            if (mPowerslideNOSEngaged[i] < 1.0f && mPowerslideNOSCapacities[i] > 0.0f) {
                mPowerslideNOSEngaged[i] = 1.0f;
                break;
            }
        }
    }
    // The request is cleared even when no bar could be engaged, so it is not tried again in the
    // next step.
    mIInput->SetControlPowerslideNOS(false);
}

float EngineRacer::DoPowerslideNos(float weight, float dt)
{
    IVehicle* vehicle = GetVehicle();
    ISimable* owner = GetIOwner();
    IPlayer* player = PlayerOf(owner);
    const GRacerInfo* racer = RacerOf(owner);
    const Attrib::Gen::nos& info = mPowerslideNOSInfo;
    const float mph = vehicle != nullptr ? vehicle->GetAbsoluteSpeed() * 2.23699f : 0.0f;
    const DriverClass driver = vehicle != nullptr ? vehicle->GetDriverClass() : DRIVER_NONE;
    const bool cop = driver == DRIVER_COP;

    // Stays 0 when recharging is not allowed: while a bar is engaged, below the minimum speed, out
    // of the forward gears, or when the player may not recharge.
    float recharge = 0.0f;
    if ((player == nullptr || player->CanRechargeNOS()) && GetNumberOfPowerslideNOSEngaged() == 0 &&
        mph >= info.RECHARGE_MIN_SPEED() && mGear >= G_FIRST) {
        const float t = UMath::Ramp(mph, info.RECHARGE_MIN_SPEED(), info.RECHARGE_MAX_SPEED());
        const float rb = racer != nullptr ? racer->GetRubberBandBonusFactor(mph) * info.RUBBER_BAND_RECHARGE() : 0.0f;
        // This is a time, so smaller means faster, and the rubber-band part shortens it. Limits of
        // 20 and 10 halfway up the speed ramp give 15, less that part.
        recharge = UMath::Lerp(info.RECHARGE_MIN() - rb, info.RECHARGE_MAX() - rb, t);
    }

    // The duration depends on how many bars burn, so it is worked out again each step.
    const float duration = Physics::Info::NosCapacity(info, weight, GetNumberOfPowerslideNOSEngaged());
    if (duration <= 0.0f) {
        for (int i = 0; i < kMaxBars; ++i) mPowerslideNOSCapacities[i] = mPowerslideNOSEngaged[i] = 0.0f;
    } else {
        const bool keepFull = gIsInfiniteNOS || mUnlimitedNOS || cop;
        for (int i = 0; i < kMaxBars; ++i) {
            float& fill = mPowerslideNOSCapacities[i];
            float& engagement = mPowerslideNOSEngaged[i];
            if (engagement > 0.0f && fill > 0.0f) {
                const float modifier = player != nullptr ? 2.0f - player->GetNOSModifier() : 1.0f;
                // Bars that burn together split the use: with two engaged, each loses half of the
                // step's amount.
                const float share = 1.0f / static_cast<float>(std::max(GetNumberOfPowerslideNOSEngaged(), 1));
                const float use = UseNitrous(dt, duration, cop);
                if (!keepFull) fill -= share * modifier * use * mPowerslideNOSDischargeMult;
                engagement = 1.0f;
                if (!keepFull) {
                    fill = std::fmax(fill, 0.0f);
                    if (fill == 0.0f) {
                        // An empty bar is switched off without a fade. When it was the last one
                        // engaged, the suspension is told why the nitrous ended.
                        engagement = 0.0f;
                        if (GetNumberOfPowerslideNOSEngaged() == 0 && mSuspension != nullptr)
                            mSuspension->SetNitroExitReason(static_cast<NitroExitReason>(1));
                    }
                }
            } else if (engagement > 0.0f && info.NOS_DISENGAGE() > 0.0f) {
                engagement = std::fmax(0.0f, engagement - dt / info.NOS_DISENGAGE());
            } else if (fill < 1.0f && recharge > 0.0f) {
                float r = dt / recharge;
                const float modifier = player != nullptr ? player->GetNOSModifier() : 1.0f;
                if (mCheater != nullptr) r *= 1.0f + mCheater->GetCatchupCheat();
                // RacerOf reads from GRaceStatus::fObj, so a racer that is not null means fObj is
                // set and can be used below without a test.
                if (player != nullptr && racer != nullptr) {
                    // The leader fills more slowly, the last car faster.
                    if (racer->GetRanking() == 1) r *= 0.75f;
                    else if (racer->GetRanking() == GRaceStatus::fObj->mRacerCount) r *= 1.25f;
                }
                // ChargePowerslideNOS also applies the rank multiplier and the damage limit and
                // spreads the amount over the bars. In drag style nothing is added here.
                if (!IsDragStyle()) ChargePowerslideNOS(r * modifier);
                fill = std::fmin(fill, 1.0f);
                engagement = 0.0f;
            } else {
                engagement = 0.0f;
            }
        }
    }
    // Counted again after the loop, so a bar that ran empty in this step no longer adds boost.
    const int n = std::clamp(GetNumberOfPowerslideNOSEngaged(), 0, 2);
    if (n == 1) return info.BOOST_ONE_BAR();
    if (n == 2) return info.BOOST_TWO_BARS();
    return 1.0f;
}

// The fullest bar is always bar 0 while none is engaged.
void EngineRacer::CompactPowerslideNos()
{
    for (int i = 0; i + 1 < kMaxBars; ++i) {
        // The flag describes only this call; it is cleared before each check, so a swap is
        // reported until the next compaction.
        mPowerslideNOSSwapping[i] = false;
        // Closes the gap left by an empty bar: fills of 0 and 0.6 become 0.6 and 0. The engagement
        // moves along, so a burning bar keeps burning in its new slot.
        if (mPowerslideNOSCapacities[i + 1] > 0.0f && mPowerslideNOSCapacities[i] <= 0.0f) {
            for (int j = i; j + 1 < kMaxBars; ++j) {
                mPowerslideNOSCapacities[j] = mPowerslideNOSCapacities[j + 1];
                mPowerslideNOSEngaged[j] = mPowerslideNOSEngaged[j + 1];
            }
            mPowerslideNOSCapacities[kMaxBars - 1] = mPowerslideNOSEngaged[kMaxBars - 1] = 0.0f;
            mPowerslideNOSSwapping[i] = true;
        }
        // Sorting by fill waits until no bar is engaged, because it exchanges only the fills: 0.3
        // and 0.8 become 0.8 and 0.3. During a burn this would put another fill under the engaged
        // slot.
        if (GetNumberOfPowerslideNOSEngaged() == 0 && mPowerslideNOSCapacities[i + 1] > mPowerslideNOSCapacities[i]) {
            std::swap(mPowerslideNOSCapacities[i], mPowerslideNOSCapacities[i + 1]);
            mPowerslideNOSSwapping[i] = true;
        }
    }
}

// ---- launch window --------------------------------------------------------------------

float EngineRacer::GetPerfectLaunchRange(float& range)
{
    // The return value is the lower edge of the window and range its width in rpm. Outside first
    // gear both are 0, so there is no window.
    if (mGear != G_FIRST) {
        range = 0.0f;
        return 0.0f;
    }
    const IVehicle* vehicle = GetVehicle();
    // The start time is taken once, at the first call while staging, and kept while it is set, so
    // elapsed grows from call to call.
    if (vehicle != nullptr && vehicle->IsStaging() && !mTimeStagingStarted.IsSet())
        mTimeStagingStarted = TimeManager::WorldTimer;
    Timer since;
    since.mOSTime = TimeManager::WorldTimer.mOSTime - mTimeStagingStarted.mOSTime;
    const float elapsed = since.GetSeconds();

    // Without a staging-nitro maximum the car's nitrous does not move the window.
    const float maxNitro = GetStagingMaxNitro();
    const float nitro = maxNitro > 0.0f ? GetPowerslideNOSCapacity() / maxNitro : 0.0f;
    // More nitrous makes the window narrower, but never below the minimum factor.
    const float nosOffset = std::fmax(1.0f - nitro, mEngineInfo.STAGING_MIN_RANGE_FACTOR());
    const float redLine = mEngineInfo.RED_LINE();
    range = 0.25f * redLine * nosOffset;
    const float upper = redLine - 500.0f;
    const float offset = mEngineInfo.STAGING_NITRO_RPM_OFFSET() * nitro;
    // Example with redline 8000 and factor 0.75: the width is 1500 and the upper mark 7500, so the
    // lower edge is 7500 - 562.5 = 6937.5, less the nitrous offset.
    float low = upper - 0.5f * nosOffset * range - offset;

    const Attrib::Gen::warmup_launch warmup(Attrib::StringToKey("default"), 0);
    const float warmupTime = static_cast<float>(warmup.WARMUP_TIME());
    const float rampTime = warmup.WARMUP_RAMP_TIME();
    // In the last part of the warm-up the window moves. With a warm-up of 10 and a ramp of 4 it
    // starts after 6 s, is halfway at 7 s and complete at 8 s, since only half the ramp time is
    // used.
    if (elapsed > warmupTime - rampTime) {
        const float k = rampTime > 0.0f ? std::fmin(1.0f, (elapsed - warmupTime + rampTime) / (0.5f * rampTime)) : 1.0f;
        // With a scale of 1 and a finished ramp the lower edge is MAX_RPM - range, so the window
        // then ends exactly at MAX_RPM.
        low += k * (mEngineInfo.MAX_RPM() - range - low) * warmup.WARMUP_RAMP_SCALE();
    }
    return low;
}
