// Controller rumble from the road surface, hits and drifts, and the front
// wheels' shown angle during a drift.
#include <cmath>

#include "core/umath/UMath.h"
#include "core/umath/UVector3.h"
#include "platform/input/IOModule.h"
#include "platform/input/InputDevice.h"
#include "sim/SimSurface.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/ISimable.h"
#include "vehicle/HandlingMath.h"
#include "vehicle/Suspension.h"

using namespace Handling;

// Time is compared only when the strength is equal. A request of another strength replaces the
// running rumble, even if its time is shorter.
void Suspension::StartRumble(float strength, float time)
{
    // A weaker or shorter repeat of the running rumble leaves it be.
    if (strength == mRumbleOverTimeStrength && !(time > mRumbleTime)) return;
    mRumbleOverTimeStrength = strength;
    mRumbleTime = time;
}

// The roughest of the four surfaces decides, so one wheel off the road rumbles as much as four.
void Suspension::DoGroundRumble(const State& state, const SimSurface& surf0, const SimSurface& surf1,
                                const SimSurface& surf2, const SimSurface& surf3)
{
    const float m = VU0_floatmax(VU0_floatmax(surf0.GROUND_RUMBLE(), surf1.GROUND_RUMBLE()),
                                 VU0_floatmax(surf2.GROUND_RUMBLE(), surf3.GROUND_RUMBLE()));
    if (m > 0.0f) DoInstantRumble(m * mVehicleAttribs.GroundRumbleScale() * UMath::Ramp(state.speed, 0.0f, 22.3515f));
}

void Suspension::UpdateRumble(const State& state)
{
    const bool player = IsPlayerCar();
    if (player)
        DoGroundRumble(state, GetWheelRoadSurface(0, false), GetWheelRoadSurface(1, false),
                       GetWheelRoadSurface(2, false), GetWheelRoadSurface(3, false));
    // The timer runs down before it is read, so a rumble with 0.02 left in a step of 0.033 no
    // longer sounds in that step.
    if (mRumbleTime > 0.0f) mRumbleTime = VU0_floatmax(0.0f, mRumbleTime - state.time);
    const float overTime = mRumbleTime > 0.0f ? mRumbleOverTimeStrength : 0.0f;
    const float total = UMath::Clamp(mInstantRumble + overTime, 0.0f, 1.0f);
    // A car without a player gets no device output, but its timer still runs and its instant
    // rumble is still cleared.
    const IPlayer* owner = player ? GetIOwner()->GetPlayer() : nullptr;
    if (owner != nullptr && owner->GetSettings() != nullptr && total > 0.0f) {
        if (InputDevice* device = IOModule::GetIOModule()->GetDevice(owner->GetControllerPort()))
            device->Rumble(total, state.time);
    }
    // Instant rumble lasts one update. Clearing it on each path keeps it from piling up while no
    // device takes it.
    mInstantRumble = 0.0f;
}

float Suspension::DoSteeringGetVisualWheelAngles(State& state, float avgWheelAngle) const
{
    const Attrib::Gen::powerslide& tuning = mPowerslideInfo.attrib;
    const float s = mPowerslideInfo.input.fAverage;
    const bool counter = mPowerslideInfo.inputOppositeDir;
    // Steering against the slide has its own range of angles, so both ends are picked by the same
    // flag.
    const float lo = kRadPerDeg * (counter ? tuning.DriftMinCounterSteeringAngle() : tuning.DriftMinSteeringAngle());
    const float hi = kRadPerDeg * (counter ? tuning.DriftMaxCounterSteeringAngle() : tuning.DriftMaxSteeringAngle());
    float angle = mPowerslideInfo.dir > 0.0f ? -(lo + std::fabs(s) * (hi - lo)) : lo + s * (hi - lo);
    const UVector3 forward(Row(state.matrix.v2));
    const float travel = forward.GetAngleXZ(state.linear_vel);
    // A blend of 0 keeps the angle from the steering and 1 points the wheels along the direction
    // of travel; at 0.25 an angle of 0.2 with a travel angle of 0.6 becomes 0.3.
    angle += tuning.DriftWheelAngleTravelBlend() * (travel - angle);
    // In a brake powerslide the wheels show their real average angle at standstill and take on the
    // drift angle as speed rises.
    if (IsDoingBrakePowerslide())
        angle = avgWheelAngle + UMath::Ramp(state.speed, 0.0f, 22.3515f) * (angle - avgWheelAngle);
    return angle;
}
