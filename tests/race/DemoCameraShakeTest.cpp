// The demo race's hits shake the camera: raced by demo-bump.txt, the
// player's car runs into racer3's tail 5.4 s into the race, the race's
// first hit, and the touch shakes the camera visibly (measured: 0.231 of the
// full 0.3 from the 705th frame).
#include <gtest/gtest.h>

#include <cmath>

#include "camera/CameraShake.h"
#include "tests/race/HeadlessDemoRace.h"

namespace {

constexpr long kFramesToTheHit = 710;
constexpr float kCarHitDuration = 0.4f;  // the "car_hit" shake's
constexpr float kCarHitAmplitude = 0.3f;

float CarHitShake()
{
    const tShaker& shaker = CameraShakers[0];
    if (shaker.pAmplitude == nullptr || shaker.fDuration != kCarHitDuration) return 0.0f;
    const bVector3& v = shaker.vShake;
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// A shake of a tenth of the collection's amplitude or more is seen.
bool ShakenByAHit() { return CarHitShake() >= 0.1f * kCarHitAmplitude; }

class DemoCameraShake : public HeadlessDemoRaceTest {
protected:
    DemoCameraShake() : HeadlessDemoRaceTest("demo_camera_shake", false, "demo-bump.txt") {}
};

TEST_F(DemoCameraShake, TheHardestHitOfTheRaceShakesTheCamera)
{
    ResetCameraShakers();
    HostRunStats stats;
    EXPECT_TRUE(StartDemoRaceUntil(MainRunFrame, ShakenByAHit, kFramesToTheHit, &stats))
        << "no hit shook the camera in " << stats.frames << " frames";
    EXPECT_LE(CarHitShake(), kCarHitAmplitude) << "never beyond the full shake";
}

}  // namespace
