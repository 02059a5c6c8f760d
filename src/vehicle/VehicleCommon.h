// Constants and a small helper that several vehicle behaviours share: circle
// constants, unit conversions, gravity, the gameplay event port and the
// owner's interface look-up.
#pragma once

#include "events/EventSysHash.h"
#include "sim/interfaces/ISimable.h"

namespace VehicleCommon {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
// Engine speed: radians a second to revolutions a minute.
constexpr float kRadToRPM = 60.0f * 0.15915494f;
constexpr float kMphToMps = 0.44703f;
constexpr float kGravity = 9.81f;

constexpr EventSys::Hash32 kGameplayPort(EventSys::ConstHash32("Gameplay"));

// The owner's interface T, or null when there is no owner or it has none.
template <typename T>
void QueryOwner(ISimable* owner, T** out)
{
    *out = nullptr;
    if (owner != nullptr) owner->QueryInterface(out);
}

}  // namespace VehicleCommon
