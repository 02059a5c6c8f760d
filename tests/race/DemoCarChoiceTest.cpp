// The stable's two cars race differently: the demo race started as zyl
// --skip-fe --virtual-clock --no-draw starts it, in the Kestrel and in the
// Hornet (a suite each: one race a process), the throttle held from the grid
// (demo-race.txt). The Hornet, lighter and with more torque, gets away
// quicker: two seconds after GO it runs faster than the Kestrel can, it
// reaches 60 mph within a time the Kestrel does not, and it is faster at the
// end of the first eight seconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "main/SkipFEOverride.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "tests/race/HeadlessDemoRace.h"

namespace {

constexpr long kLimitFrames = 1500;  // loads, intro and countdown fit well within
constexpr long kAfterGoFrames = 8 * 60;
constexpr float kMph = 2.23694f;  // metres a second to miles an hour

struct Launch {
    std::string vehicle;
    float speedAt2s = 0.0f;      // m/s, two seconds after GO
    long framesTo60 = -1;        // frames from GO to 60 mph
    float topIn8s = 0.0f;        // m/s, the best of the first eight seconds
};

long gFrame = 0, gGoFrame = -1;
Launch gLaunch;

IVehicle* PlayerVehicle()
{
    for (IVehicle* car : IVehicle::GetList(VEHICLE_PLAYERS)) return car;
    return nullptr;
}

void LaunchFrame()
{
    MainRunFrame();
    ++gFrame;
    if (gGoFrame < 0 && DemoRaceRacing()) gGoFrame = gFrame;
    IVehicle* car = PlayerVehicle();
    if (gGoFrame < 0 || car == nullptr) return;
    const long since = gFrame - gGoFrame;
    const float speed = car->GetAbsoluteSpeed();
    if (since == 2 * 60) gLaunch.speedAt2s = speed;
    if (gLaunch.framesTo60 < 0 && speed * kMph >= 60.0f) gLaunch.framesTo60 = since;
    gLaunch.topIn8s = std::max(gLaunch.topIn8s, speed);
}

bool EightSecondsRun() { return gGoFrame >= 0 && gFrame - gGoFrame >= kAfterGoFrames; }

// Figures between the two cars' (here the Kestrel ran 11.7 mph two seconds
// after GO, 60 mph after 352 frames and 77.9 mph at best in eight seconds;
// the Hornet 17.1 mph, 314 frames and 92.2 mph).
constexpr float kSplitAt2sMph = 14.0f;
constexpr long kSplitTo60Frames = 333;
constexpr float kSplitBestMph = 85.0f;

// One race in `carName` from power-on to eight seconds after GO.
Launch RaceIn(const char* carName)
{
    SkipFEPlayerCar = carName;
    gFrame = 0, gGoFrame = -1, gLaunch = {};
    HostRunStats stats;
    EXPECT_TRUE(StartDemoRaceUntil(LaunchFrame, EightSecondsRun, kLimitFrames, &stats))
        << carName << ": " << stats.frames << " frames";
    if (IVehicle* car = PlayerVehicle()) gLaunch.vehicle = car->GetVehicleName();
    SkipFEPlayerCar = "mkestrel8";
    return gLaunch;
}

std::string Figures(const Launch& l)
{
    return l.vehicle + ": " + std::to_string(l.speedAt2s * kMph) + " mph at 2 s, 60 mph after " +
           std::to_string(l.framesTo60) + " frames, " + std::to_string(l.topIn8s * kMph) + " mph at best";
}

class DemoKestrelLaunch : public HeadlessDemoRaceTest {
protected:
    DemoKestrelLaunch() : HeadlessDemoRaceTest("demo_kestrel_launch") {}
};

class DemoHornetLaunch : public HeadlessDemoRaceTest {
protected:
    DemoHornetLaunch() : HeadlessDemoRaceTest("demo_hornet_launch") {}
};

TEST_F(DemoKestrelLaunch, TheKestrelGetsAwayBelowTheHornetsPace)
{
    const Launch kestrel = RaceIn("mkestrel8");
    EXPECT_EQ(kestrel.vehicle, "mkestrel8");
    ASSERT_GT(kestrel.speedAt2s, 0.0f) << "the Kestrel never left the grid";
    EXPECT_LT(kestrel.speedAt2s * kMph, kSplitAt2sMph) << Figures(kestrel);
    EXPECT_TRUE(kestrel.framesTo60 < 0 || kestrel.framesTo60 > kSplitTo60Frames) << Figures(kestrel);
    EXPECT_LT(kestrel.topIn8s * kMph, kSplitBestMph) << Figures(kestrel);
}

TEST_F(DemoHornetLaunch, TheHornetGetsAwayQuickerThanTheKestrelCan)
{
    const Launch hornet = RaceIn("mhornet5");
    EXPECT_EQ(hornet.vehicle, "mhornet5");
    EXPECT_GT(hornet.speedAt2s * kMph, kSplitAt2sMph) << Figures(hornet);
    EXPECT_GT(hornet.framesTo60, 0) << Figures(hornet);
    EXPECT_LE(hornet.framesTo60, kSplitTo60Frames) << Figures(hornet);
    EXPECT_GT(hornet.topIn8s * kMph, kSplitBestMph) << Figures(hornet);
}

}  // namespace
