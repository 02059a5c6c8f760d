// The suspension's common step, run at the end of every derived step: the
// snapshot, handling modes, road information, spin-out, collision responses,
// distance, air nitrous, error display, the 0-to-100 stopwatch, rumble and
// developer telemetry.
#include <cmath>
#include <cstring>

#include "core/umath/VU0.h"
#include "database/PlayerSettings.h"
#include "devlink/ScreenPrintf.h"
#include "gameplay/GArcadeStatus.h"
#include "host/os/OSReport.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "vehicle/Suspension.h"

namespace {

constexpr unsigned int kAirNosBonusKey = 0x5CE5C62D;  // nos: drift nitrous a metre airborne
// In metres per second, the unit of state.speed.
constexpr float kHundredMph = 44.703f;

bool OneLocalPlayer() { return IPlayer::Count(PLAYER_LOCAL) == 1; }

}  // namespace

void Suspension::OnTaskSimulate(float dt)
{
    IVehicle* vehicle = GetVehicle();
    const DriverClass driver = vehicle != nullptr ? vehicle->GetDriverClass() : DRIVER_NONE;
    // These drivers leave before the snapshot, so mState is not refreshed for them and none of the
    // modes, bonuses or rumble below run.
    if (driver == DRIVER_TRAFFIC || driver == DRIVER_ROADBLOCKCOP) return;

    if (OneLocalPlayer()) {
        ++mNumFrames;
        mEvenFrame = (mNumFrames & 1) != 0;
    }
    ISimable* owner = GetIOwner();
    const bool isPlayer = owner != nullptr && owner->IsPlayer();
    // The controller attributes are looked up again at every step, so a change in the player's
    // settings takes effect while driving.
    if (isPlayer) {
        IPlayer* player = owner->GetPlayer();
        const PlayerSettings* settings = player != nullptr ? player->GetSettings() : nullptr;
        if (settings != nullptr)
            mCurrentController = Attrib::Gen::controller(
                settings->GetControllerAttribs(CA_DRIVING, true), 0);
    }

    State& state = mState;
    ComputeState(dt, state);
    // Both modes are recorded before the updates below can change them, so later code can tell a
    // slide that has just begun or ended from one that goes on.
    mWasPowersliding = IsPowersliding();
    mWasDoingBrakePowerslide = IsDoingBrakePowerslide();
    mSpinoutSettings = vehicle != nullptr ? vehicle->GetArcadeStatus().GetSpinoutSettings() : nullptr;

    UpdateTractionMode(dt);
    UpdateRoadNavInfo(state);
    // A step either tries to start a spin-out or advances one, not both, so a new one gets its
    // first update on the next step. Missing settings prevent a start but do not stop one already
    // running.
    if (!IsDoingSpinout() && mSpinoutSettings != nullptr) DoSpinOut(state, *mSpinoutSettings);
    else if (IsDoingSpinout()) UpdateSpinout(state);

    // Cops keep the spin-out but answer collisions their own way.
    if (driver == DRIVER_COP) return;

    UpdateWallCollisionResponse(state);
    UpdateVehicleCollisionResponse(state);
    UpdateDragHardStop(state);
    UpdatePowerslideCurveTag(state);
    if (!isPlayer) UpdateAIPowerslide(state);

    // The distance is needed by the air bonus on the next line, so it is measured first. Drag
    // racers earn no nitrous for flying.
    const float dDist = UpdateDistanceTraveled(state);
    if (state.driver_style != STYLE_DRAG) DoAirNosBonus(dDist);
    if (OneLocalPlayer()) UpdatePhysicsError(state);
    if (Tweak_Enable0To100MphCounter && isPlayer) UpdateZeroToHundredMphTime(state);
    UpdateRumble(state);
    DoMosk();
}

// Only motion along the track counts. At 30 m/s and 60 degrees off the track direction, a step of
// 1/60 s adds 30 * 0.5 / 60 = 0.25 m. Driving the wrong way subtracts.
float Suspension::UpdateDistanceTraveled(const State& state)
{
    UMath::Vector3 dir = mTrackDirection;
    const float length = std::sqrt(VU0_v3lengthsquare(dir));
    // A zero direction is left alone to avoid dividing by zero, and the dot product then adds no
    // distance.
    if (length > 0.0f) VU0_v3scale(dir, 1.0f / length, dir);
    const float increment = VU0_v3dotprod(state.linear_vel, dir) * state.time;
    mDistanceTraveled += increment;
    return increment;
}

void Suspension::DoAirNosBonus(float dDist)
{
    if (mRBComplex == nullptr || mRBComplex->IsInGroundContact()) return;
    // The engine is required only once the car is off the ground, since the return above comes
    // first.
    if (mEngine == nullptr) bAssertFail("mIEngine", KORB_FILE, __LINE__);
    const Attrib::Attribute bonus = mEngine->GetNOSAttributes().Get(kAirNosBonusKey);
    // An engine without this attribute keeps a factor of 0 and charges nothing. With a factor of
    // 2, 0.25 m in the air charges 0.5.
    float factor = 0.0f;
    if (bonus.IsValid()) bonus.Get(0u, factor);
    mEngine->ChargePowerslideNOS(dDist * factor);
}

void Suspension::UpdatePhysicsError(const State& state)
{
    // Written as a negated comparison, the test also returns when the time is not a number.
    if (DisablePhysicsErrors || !(mPhysicsErrorTime > 0.0f)) return;
    mPhysicsErrorTime = VU0_floatmax(0.0f, VU0_floatmin(mPhysicsErrorTime - state.time, 99999.0f));
    ISimable* owner = GetIOwner();
    const bool isPlayer = owner != nullptr && owner->IsPlayer();
    const int ai = isPlayer ? 0 : 1;
    ScreenPrintf(-300, isPlayer ? 30 : 45, 0xFF5050FFu, "[Phys Error] AI=%d: %s\n", ai, mPhysicsErrorText);
    OSReport("[Physics Error] AI=%d: %s\n", ai, mPhysicsErrorText);
    // The text is cleared only after its last display, in the step where the clamp above brings
    // the time to exactly zero.
    if (mPhysicsErrorTime == 0.0f) mPhysicsErrorText[0] = '\0';
}

void Suspension::UpdateZeroToHundredMphTime(const State& state)
{
    // Speeds up to 0.1 m/s count as standing still, so a car trembling on its springs does not
    // start the clock.
    if (state.speed > 0.1f) {
        mZeroToHundredMphTime += state.time;
        // The flag limits the message to one per run. The clock itself keeps counting past 100 mph
        // until the car stops.
        if (!mZeroToHundredMphShowedTime && state.speed > kHundredMph) {
            ScreenPrintf(-300, 60, 10.0f, "Time from 0-100 mph = %8.3f seconds\n", mZeroToHundredMphTime);
            mZeroToHundredMphShowedTime = true;
        }
    } else if (mZeroToHundredMphTime > 0.0f) {
        ScreenPrintf(-300, 60, 3.0f, "Resetted 0-100mph timer\n");
        // Zeroing the time also keeps a parked car from printing the reset message at every step,
        // and clearing the flag below readies the next run.
        mZeroToHundredMphTime = 0.0f;
        mZeroToHundredMphShowedTime = false;
    }
}
