// The steering wheel's game side: wheel scalars and the force model.
#include "platform/input/SteeringWheelDevice.h"

#include <cmath>

#include "core/random/bRandom.h"
#include "database/PlayerSettings.h"
#include "gameplay/GRaceStatus.h"
#include "host/vi/VI.h"
#include "platform/MainServices.h"
#include "platform/input/LogitechEZWheelWrapper.h"
#include "platform/startup/WiiHomeMenu.h"
#include "sim/Sim.h"
#include "sim/SimSurface.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IGameState.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IStateManager.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/IVehicle.h"

// Turns the wheel's sampled state into fifteen input scalars and drives its force feedback from
// the player's car. Both halves go through the shared lgwheels object, so PollWheels or
// WheelConnected has to refresh its sample with ReadAll before ReadInput can give current values.
// UpdateForces works from frame to frame: it compares the car's speed with previousVelocity to
// detect a crash, and uses timeAtCollision and mNOSEndTime to limit jolts and the nitrous buzz.
// When there is no car to read, or rumble or input is off, it falls back to StopAllForces.
class INIS;  // the running cinematic

using namespace LogitechEZWheelWrapper;

namespace {

// Sizes the per-channel arrays below, which are indexed by mDeviceIndex without a check, so a
// device index must lie in 0 to 3.
constexpr int kChannels = 4;
constexpr unsigned int kWheelEffectWaveKey = 0x46226745;

// Buttons in the order of the first eleven wheel scalars.
constexpr unsigned short kButtonOrder[11] = {
    0x0001, 0x0002, 0x0008, 0x0004,  // left, right, up, down
    0x0800, 0x0400, 0x0200, 0x0100,  // A, B, one, two
    0x0010, 0x8000, 0x1000,          // plus, home, minus
};
// Equals all eleven masks of kButtonOrder combined, so a button added there must be added here too
// if it is to count as activity.
constexpr unsigned short kActivityButtons = 0x9f1f;

// Per channel: the speed of the previous frame and the time of the last jolt.
float previousVelocity[kChannels];
float timeAtCollision[kChannels];

float Clamp(float x, float lo, float hi) { return x < lo ? lo : (x > hi ? hi : x); }

// Cuts the fraction off toward zero: ScaledForceParam(220) is 86.27 and is sent to the wheel as
// 86.
long Percent(float value) { return static_cast<long>(value); }

}  // namespace

SteeringWheelDevice::SteeringWheelDevice(int deviceIndex)
    : UCOM::Object(1), ISteeringWheel(this), mDeviceIndex(deviceIndex), mManualTransmission(false), isActivated(true),
      mNOSEndTime(-1.0f)
{
}

bool SteeringWheelDevice::IsConnected() { return lgwheels != nullptr && lgwheels->IsConnected(mDeviceIndex); }

void SteeringWheelDevice::PollWheels()
{
    if (lgwheels != nullptr) lgwheels->ReadAll();
}

bool SteeringWheelDevice::WheelConnected(int channel)
{
    if (lgwheels == nullptr) return false;
    // During play the result rests on the sample already taken. In every other situation this
    // method refreshes it first, so a wheel plugged in there is noticed without a call to
    // PollWheels.
    const bool racing = Sim::Exists() && Sim::GetState() == 3 && UTL::Collections::Singleton<INIS>::mInstance == nullptr;
    if (!racing) lgwheels->ReadAll();
    return lgwheels->IsConnected(channel);
}

float SteeringWheelDevice::ConvertWheelRotation(int channel)
{
    const LGFFPosition* position = lgwheels != nullptr ? lgwheels->GetPosition(channel) : nullptr;
    if (position == nullptr) return 0.0f;
    // The division maps the raw position to -1..1, and the clamp catches a raw -512, which would
    // give slightly less than -1.
    const float x = Clamp(static_cast<float>(position->wheel) / 511.0f, -1.0f, 1.0f);
    // The cubic share softens the response around the centre and still reaches full lock: x = 0.5
    // gives 0.4 + 0.025 = 0.425, while x = 1 gives 1.
    return 0.8f * x + 0.2f * x * x * x;
}

// The buffer must hold kNumWheelScalars floats. Without a wheel object it is left untouched,
// whereas a disconnected wheel zeroes all of it so that no button or pedal stays held.
void SteeringWheelDevice::ReadInput(float* out)
{
    if (lgwheels == nullptr) return;
    const int ch = mDeviceIndex;
    if (!lgwheels->IsConnected(ch)) {
        for (int i = 0; i < kNumWheelScalars; ++i) out[i] = 0.0f;
        return;
    }
    isActivated = true;
    for (int i = 0; i < 11; ++i) out[i] = lgwheels->ButtonIsPressed(ch, kButtonOrder[i]) ? 1.0f : 0.0f;
    const float r = ConvertWheelRotation(ch);
    // Steering is split into two one-sided scalars: r = -0.425 gives 0.425 here and 0 in the next
    // slot.
    out[11] = -Clamp(r, -1.0f, 0.0f);
    out[12] = Clamp(r, 0.0f, 1.0f);
    const LGFFPosition* position = lgwheels->GetPosition(ch);
    out[13] = static_cast<float>(position->brake) / 255.0f;
    out[14] = static_cast<float>(position->accelerator) / 255.0f;
    // Wheel activity keeps the screen from dimming.
    if (lgwheels->ButtonTriggered(ch, kActivityButtons) || out[13] > 0.1f || out[14] > 0.1f) VIResetDimmingCount();
}

void SteeringWheelDevice::StopAllForces()
{
    if (lgwheels == nullptr) return;
    const int ch = mDeviceIndex;
    lgwheels->StopConstantForce(ch);
    lgwheels->StopSurfaceEffect(ch);
    lgwheels->StopDamperForce(ch);
    lgwheels->StopCarAirborne(ch);
    lgwheels->StopSlipperyRoadEffect(ch);
    // The wheel keeps a firm centring spring.
    lgwheels->PlaySpringForce(ch, 0, Percent(ScaledForceParam(220.0f)), Percent(ScaledForceParam(220.0f)));
}

// A disconnected wheel gets no force commands at all. The later guards end in StopAllForces
// instead, so effects started in an earlier frame do not keep running through a pause or the home
// menu.
void SteeringWheelDevice::UpdateForces(IPlayer* player)
{
    const int ch = mDeviceIndex;
    if (lgwheels == nullptr || !lgwheels->IsConnected(ch) || !IsConnected()) return;

    if (player == nullptr) return StopAllForces();
    const PlayerSettings* settings = player->GetSettings();
    if (settings == nullptr || !settings->Rumble) return StopAllForces();
    Sim::IStateManager* state = UCOM::QueryInterface<Sim::IStateManager>(UTL::Collections::Singleton<IGameState>::mInstance);
    if (state == nullptr || state->ShouldPauseInput()) return StopAllForces();
    if (WiiHomeMenu::mObj != nullptr && WiiHomeMenu::mObj->mActive) return StopAllForces();
    ISimable* simable = player->GetSimable();
    IVehicle* vehicle = UCOM::QueryInterface<IVehicle>(simable);
    ISuspension* suspension = UCOM::QueryInterface<ISuspension>(simable);
    if (vehicle == nullptr || suspension == nullptr) return StopAllForces();

    const float speed = vehicle->GetSpeed();
    // Ramps from 0 at standstill to 1 at a speed of 20, in either direction of travel. Half that
    // speed gives s = 0.5, which makes the spring's first strength 0.5 * 58.8, sent as 29.
    const float s = std::fmin(1.0f, std::fabs(speed / 20.0f));
    const bool dragRace = GRaceStatus::IsDragRace();

    // Centring spring: firmer with speed, firm throughout a drag race.
    if (dragRace) {
        lgwheels->PlaySpringForce(ch, 0, Percent(ScaledForceParam(220.0f)), Percent(ScaledForceParam(220.0f)));
    } else {
        lgwheels->PlaySpringForce(ch, 0, Percent(s * ScaledForceParam(150.0f)), Percent(ScaledForceParam(150.0f)));
    }

    // Skid pull from the two front wheels.
    const float skid = suspension->GetWheelSkid(0, false) + suspension->GetWheelSkid(1, false);
    // Below a speed of 1 the pull is dropped so that a nearly parked car does not tug the wheel. A
    // skid sum of 5 gives c = 100, sent as -39, and the clamp keeps the result within 86 either
    // way.
    const float c = std::fabs(speed) > 1.0f ? Clamp(20.0f * skid, -220.0f, 220.0f) : 0.0f;
    IPlayer* first = IPlayer::First(PLAYER_ALL);
    if (first != nullptr && first->InChronovel()) {
        lgwheels->PlayConstantForce(ch, Percent(-ScaledForceParam(0.5f * c)));
    } else if (dragRace) {
        lgwheels->StopConstantForce(ch);
    } else {
        lgwheels->PlayConstantForce(ch, Percent(-ScaledForceParam(c)));
    }

    // Damping runs against the spring: it is strongest at rest, 1.2 * 78.4 sent as 94, and falls
    // to 15 at full ramp.
    lgwheels->PlayDamperForce(ch, Percent((1.2f - s) * ScaledForceParam(200.0f)));

    // Airborne release while both front wheels are off the ground.
    const bool onGround0 = suspension->IsWheelOnGround(0);
    const bool onGround1 = suspension->IsWheelOnGround(1);
    // Asking whether the effect already plays makes it start and stop once per jump instead of on
    // every frame.
    const bool airborne = lgwheels->IsPlaying(ch, LG_FORCE_CAR_AIRBORNE);
    if (!onGround0 && !onGround1) {
        if (!airborne) lgwheels->PlayCarAirborne(ch);
    } else if (airborne) {
        lgwheels->StopCarAirborne(ch);
    }

    // Collision jolt on a sudden loss of speed, at most one per 0.15 s.
    const float now = gMainServices.WorldTimer->GetSeconds();
    const float drop = previousVelocity[ch] - speed;
    if (std::fabs(drop) > 4.0f) {
        // The jolt grows from nothing at a drop of 4 to full strength at 19: a drop of 11.5 gives
        // m = 0.5 and a force of 50.
        const float m = std::fmin((drop - 4.0f) / 15.0f, 1.0f);
        const float t = now - timeAtCollision[ch];
        // A negative interval means the timer now reads less than the stored time. Resetting the
        // stamp keeps later jolts from being blocked until the timer catches up.
        if (t < 0.0f) {
            timeAtCollision[ch] = 0.0f;
        } else if (t >= 0.15f) {
            timeAtCollision[ch] = now;
            lgwheels->PlayFrontalCollisionForce(ch, Percent(m * ScaledForceParam(255.0f)));
        }
    }

    // Surface vibration from the front wheels' road surfaces.
    const SimSurface& surface0 = onGround0 ? suspension->GetWheelRoadSurface(0, false) : SimSurface::kNull;
    const SimSurface& surface1 = onGround1 ? suspension->GetWheelRoadSurface(1, false) : SimSurface::kNull;
    // The wave shape comes from wheel 0 alone, while magnitude and period below are averaged over
    // both front wheels. A surface without the attribute gets a sine.
    const int* wavePtr = static_cast<const int*>(surface0.GetAttributePointer(kWheelEffectWaveKey, 0));
    const int wave = wavePtr != nullptr ? *wavePtr : 0;
    const unsigned char type = wave == 2 ? LGFF_EFFECT_TRIANGLE : (wave == 1 ? LGFF_EFFECT_SQUARE : LGFF_EFFECT_SINE);
    const unsigned int a = (static_cast<unsigned int>(surface0.WheelEffectMagnitude()) + surface1.WheelEffectMagnitude()) / 2;
    const unsigned int b = (static_cast<unsigned int>(surface0.WheelEffectPeriod()) + surface1.WheelEffectPeriod()) / 2;
    // Random jitter keeps the vibration from feeling like a steady tone. The test on b ensures
    // that bRandom is asked for a range of at least 1.
    const unsigned int j = b > 1 ? static_cast<unsigned int>(bRandom(static_cast<int>(b / 2))) : 0;
    lgwheels->PlaySurfaceEffect(ch, type, Percent(s * ScaledForceParam(static_cast<float>(a))),
                                static_cast<unsigned short>(b + j));

    // A short buzz when nitrous fires.
    IEngine* engine = UCOM::QueryInterface<IEngine>(simable);
    if (engine != nullptr && engine->HasNOS() && engine->IsNOSEngaged()) {
        // The end time is set once per engagement, so holding nitrous longer than a second does
        // not prolong the buzz. Releasing it resets the field to -1 and arms the next one.
        if (mNOSEndTime < 0.0f) mNOSEndTime = now + 1.0f;
        if (now < mNOSEndTime) lgwheels->PlaySurfaceEffect(ch, LGFF_EFFECT_SINE, 128, 150);
    } else {
        mNOSEndTime = -1.0f;
    }

    // Has to follow the collision test, which needs the speed of the previous frame.
    previousVelocity[ch] = speed;
}
