// A player car's creation record.
#include "activities/CarBuilder.h"

#include "attrib/gen/AttribGen.h"
#include "core/Korb.hpp"
#include "physics/PhysicsUpgrades.h"

namespace {
// Spooled, placed on the ground, stock performance and critical.
constexpr unsigned int kDefaultFlags = 0x4b;
}  // namespace

// A new record has no car yet (Key 0) and no matched performance: Performance stays null until a
// Match succeeds.
CarBuilder::CarBuilder() : Key(0), Flags(kDefaultFlags), Customization(nullptr), Performance(nullptr)
{
    mPerformance.Default();
}

void CarBuilder::Match(float p)
{
    // Zero or less returns here and leaves an earlier match as it was; above 1 is cut, so 1.4
    // matches as 1.
    if (p <= 0.0f) return;
    const float v = p > 1.0f ? 1.0f : p;
    Physics::Info::Performance performance;
    performance.Default();
    performance.TopSpeed = performance.Handling = performance.Acceleration = v;
    Match(performance);
}

void CarBuilder::Match(const Physics::Info::Performance& performance)
{
    bAssertMsg(Key != 0, "Key!=0");
    Attrib::Gen::pvehicle vehicle(Key, 0);
    if (Physics::Upgrades::MatchPerformance(vehicle, performance)) {
        // Performance points into this record, so it outlives the caller's argument.
        mPerformance = performance;
        Performance = &mPerformance;
    } else {
        Performance = nullptr;
    }
}
