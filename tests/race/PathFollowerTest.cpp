// The race driver that works a demo script's driving out again: it steers
// back onto the path it follows, leaves a car on it alone, checks a turn
// that goes too fast, and holds the speed the path had ahead, braking when
// well over it.
#include <gtest/gtest.h>

#include <vector>

#include "lib/PathFollower.h"

namespace {

// A straight path along x at 30 m/s, one sample a metre.
std::vector<PathSample> Straight(float speed = 30.0f)
{
    std::vector<PathSample> path;
    for (int i = 0; i < 400; ++i) path.push_back({static_cast<float>(i), 0.0f, speed});
    return path;
}

TEST(PathFollower, SteersBackOntoThePathAndLeavesACarOnItAlone)
{
    const struct {
        const char* what;
        float y, headingY, yawRate;
        int roll;  // the sign of the roll wanted
    } cases[] = {
        {"on the path, straight", 0.0f, 0.0f, 0.0f, 0},
        {"to the right of it", -3.0f, 0.0f, 0.0f, +1},
        {"to the left of it", 3.0f, 0.0f, 0.0f, -1},
        {"on it, heading off to the left", 0.0f, 0.2f, 0.0f, -1},
        {"to the right, already turning back too fast", -1.0f, 0.0f, 0.9f, -1},
    };
    for (const auto& c : cases) {
        PathFollower follower(Straight());
        CarOnGround car;
        car.x = 50.0f, car.y = c.y;
        car.headingY = c.headingY, car.headingX = 1.0f;
        car.speed = 30.0f, car.yawRate = c.yawRate;
        const DriverCommand command = follower.Steer(car);
        EXPECT_EQ((command.roll > 0.0f) - (command.roll < 0.0f), c.roll) << c.what;
        // A roll the game's dead zone would swallow is no roll.
        if (command.roll != 0.0f) {
            EXPECT_GE(command.roll > 0 ? command.roll : -command.roll, 0.40f) << c.what;
        }
        EXPECT_EQ(follower.Nearest(), 50u) << c.what;
        EXPECT_NEAR(follower.Offset(), c.y, 1e-4f) << c.what;
    }
}

TEST(PathFollower, HoldsThePathsSpeedWithSlack)
{
    std::vector<PathSample> path = Straight(30.0f);
    for (size_t i = 60; i < path.size(); ++i) path[i].speed = 20.0f;  // slower ahead
    PathFollower follower(path);
    CarOnGround car;
    car.speed = 10.0f;
    EXPECT_TRUE(follower.Steer(car).throttle) << "slow at the start";
    car.speed = 30.2f;
    EXPECT_TRUE(follower.Steer(car).throttle) << "within the slack it keeps the throttle it had";
    car.speed = 31.0f;
    EXPECT_FALSE(follower.Steer(car).throttle);
    car.speed = 29.8f;
    EXPECT_FALSE(follower.Steer(car).throttle) << "within the slack it stays off";
    // Nearer the slow part the aim point reaches it: at 30 m/s the car lets go.
    car.x = 40.0f, car.speed = 29.0f;
    EXPECT_FALSE(follower.Steer(car).throttle);
    EXPECT_EQ(follower.Nearest(), 40u);
}

// Stuck: far off the path and nearly stopped; a car on it or still driving is not.
TEST(PathFollower, IsStuckOnlyFarOffThePathAndNearlyStopped)
{
    const struct {
        float y, speed;
        bool stuck;
    } cases[] = {{25.0f, 1.0f, true}, {-25.0f, 1.0f, true}, {25.0f, 6.0f, false}, {10.0f, 0.0f, false}};
    for (const auto& c : cases) {
        PathFollower follower(Straight());
        CarOnGround car;
        car.x = 50.0f, car.y = c.y, car.speed = c.speed;
        follower.Steer(car);
        EXPECT_EQ(follower.Stuck(car), c.stuck) << c.y << " m off, " << c.speed << " m/s";
    }
}

// The brake only once the car runs well over the speed the path has ahead,
// never while it is under it.
TEST(PathFollower, AsksForTheBrakeOnlyWellOverThePathsSpeed)
{
    std::vector<PathSample> path = Straight(30.0f);
    for (size_t i = 60; i < path.size(); ++i) path[i].speed = 20.0f;
    const struct {
        float x, speed;
        bool brake;
    } cases[] = {
        {0.0f, 10.0f, false}, {0.0f, 32.0f, false}, {0.0f, 33.5f, true},
        {45.0f, 22.0f, false},  // the slow part ahead, within the slack
        {45.0f, 24.0f, true},
    };
    for (const auto& c : cases) {
        PathFollower follower(path);
        CarOnGround car;
        car.x = c.x, car.speed = c.speed;
        EXPECT_EQ(follower.Steer(car).brake, c.brake) << "at " << c.x << " m, " << c.speed << " m/s";
    }
}

}  // namespace
