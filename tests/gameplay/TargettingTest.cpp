// Target selection: the nearest racer inside the cone ahead of the car and
// within reach, never one in warp speed or out of the race.
#include "ArcadeCar.h"
#include "gameplay/GRacerInfo.h"
#include "gameplay/GTargetting.h"

namespace {

using RaceTest::ArcadeCar;
using RaceTest::ArcadeRaceTest;

// The shooter sits at the origin with its nose along +x.
TEST_F(ArcadeRaceTest, OnlyARacerInsideTheConeAndWithinReachIsATarget)
{
    ArcadeCar& shooter = AddArcadeCar({0.0f, 0.0f, 0.0f});
    ArcadeCar& other = AddArcadeCar({0.0f, 0.0f, 0.0f});
    const struct {
        UMath::Vector3 at;
        float cone;
        bool target;
    } cases[] = {
        {{10.0f, 0.0f, 10.0f}, 90.0f, true},     // 45 degrees off the nose
        {{10.0f, 0.0f, -10.0f}, 90.0f, true},    // on the other side
        {{10.0f, 0.0f, 10.5f}, 90.0f, false},    // just past 45
        {{0.0f, 0.0f, 10.0f}, 200.0f, true},     // 90 degrees: 200 acts as 180
        {{-0.5f, 0.0f, 10.0f}, 200.0f, false},   // behind the side
        {{-10.0f, 0.0f, 0.0f}, 360.0f, false},   // straight behind
        {{141.0f, 0.0f, 0.0f}, 30.0f, true},     // 19881 m^2
        {{142.0f, 0.0f, 0.0f}, 30.0f, false},    // 20164 m^2
        {{20.0f, 25.0f, 0.0f}, 10.0f, true},     // height does not turn the angle
        {{10.0f, 0.0f, 0.0f}, 0.0f, true},       // dead ahead fits a closed cone
    };
    for (const auto& c : cases) {
        other.mPosition = c.at;
        GTargetting aim(&shooter);
        IVehicle* found = aim.GetClosestTarget(c.cone, false);
        const float d = c.at.x * c.at.x + c.at.y * c.at.y + c.at.z * c.at.z;
        EXPECT_EQ(found, c.target ? static_cast<IVehicle*>(&other) : nullptr)
            << c.at.x << "," << c.at.y << "," << c.at.z << " in a cone of " << c.cone;
        EXPECT_EQ(aim.mTargetVehicule, found);
        EXPECT_FLOAT_EQ(aim.mDistMin, c.target ? d : -1.0f);
    }
}

TEST_F(ArcadeRaceTest, TheNearestWinsAndATieGoesToTheFirstListed)
{
    ArcadeCar& shooter = AddArcadeCar({0.0f, 0.0f, 0.0f});
    ArcadeCar& far = AddArcadeCar({60.0f, 0.0f, 0.0f});
    ArcadeCar& left = AddArcadeCar({30.0f, 0.0f, 5.0f});
    ArcadeCar& right = AddArcadeCar({30.0f, 0.0f, -5.0f});
    GTargetting aim(&shooter);
    EXPECT_EQ(aim.GetClosestTarget(90.0f, true), static_cast<IVehicle*>(&left));
    EXPECT_FLOAT_EQ(aim.mDistMin, 925.0f);

    left.mArcade.mWarpSpeedTimer = 0.5f;
    EXPECT_EQ(aim.GetClosestTarget(90.0f, false), static_cast<IVehicle*>(&right)) << "warp speed hides a racer";
    Racer(Race().GetRacerIndex(&right)).SetFinishReason(kFinishReason_Completed);
    EXPECT_EQ(aim.GetClosestTarget(90.0f, false), static_cast<IVehicle*>(&far)) << "a finished racer is no target";

    far.mArcade.mWarpSpeedTimer = 3.0f;
    EXPECT_EQ(aim.GetClosestTarget(90.0f, false), nullptr);
    EXPECT_EQ(aim.mTargetVehicule, nullptr);
    EXPECT_EQ(aim.mDistMin, -1.0f);
}

}  // namespace
