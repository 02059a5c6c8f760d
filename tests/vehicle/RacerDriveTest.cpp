// The demo car driven on flat ground at fixed 1/60 s steps: the player's
// suspension, the racing engine and gearbox and the rigid body together,
// with scripted controls and the steering assist off.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "EngineFixture.h"
#include "support/FlatGroundDrive.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IRigidBody.h"
#include "vehicle/SuspensionRacer.h"

namespace {

using namespace EngineFixture;

// The player's suspension with its tyres open to the tests.
class ProbeRacer : public SuspensionRacer {
public:
    explicit ProbeRacer(const BehaviorParams& bp) : SuspensionRacer(bp) {}
    static Behavior* Construct(const BehaviorParams& bp)
    {
        return new (kMemCategory_Physics, "ProbeRacer", 0) ProbeRacer(bp);
    }
    using SuspensionRacer::mTires;
    using Suspension::ComputeState;
    using Suspension::DoSleep;
};
Behavior::Prototype gProbeRacer(UCrc32("ProbeRacer"), ProbeRacer::Construct);

using FlatGroundDrive::kDt;
// The demo car's static compression: 1400 kg on four 400 lb/in springs.
constexpr float kSag = 1400.0f * 9.81f / 4.0f / (400.0f * 12.0f * 14.5939f);
constexpr float kRide = 4.0f * 0.0254f;

class RacerDriveTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        mSavedAssist = Tweak_DisableAssist;
        Tweak_DisableAssist = true;
        MakeCar();
    }
    void TearDown() override
    {
        Tweak_DisableAssist = mSavedAssist;
        EngineTest::TearDown();
    }

    void Step()
    {
        FlatGroundDrive::Step(*mCar, *mEngine, *mRacer);
        DrainEvents();
    }
    void Run(int n)
    {
        for (int i = 0; i < n; ++i) Step();
    }
    float Forward() const { return mBody->GetLinearVelocity().z; }
    // The car's position, orientation and motion, bit for bit.
    uint32_t StateHash() const
    {
        const UMath::Vector3 values[] = {mBody->GetPosition(), mBody->GetLinearVelocity(),
                                         mBody->GetAngularVelocity()};
        uint32_t h = 2166136261u;
        auto mix = [&h](const void* p, size_t n) {
            for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const uint8_t*>(p)[i]) * 16777619u;
        };
        mix(values, sizeof(values));
        const float rpm = mEngine->GetRPM();
        mix(&rpm, sizeof(rpm));
        for (unsigned int i = 0; i < 4; ++i) {
            const float c = mRacer->GetCompression(i);
            mix(&c, sizeof(c));
        }
        return h;
    }

    // The demo car on the player's suspension and racing engine, dropped
    // from 0.1 m above its springs' rest.
    void MakeCar(const char* name = "test_racer")
    {
        mCar = Make(name);
        ASSERT_NE(mCar, nullptr);
        mCar->SetBehaviorOverride(UCrc32(BEHAVIOR_MECHANIC_SUSPENSION.GetHash32()), UCrc32("ProbeRacer"));
        mCar->SetBehaviorOverride(UCrc32(BEHAVIOR_MECHANIC_AI.GetHash32()), UCrc32("EngineDriver"));
        mCar->CommitBehaviorOverrides();
        mDriver = Find<EngineDriver>(*mCar, BEHAVIOR_MECHANIC_AI);
        mRacer = Find<ProbeRacer>(*mCar, BEHAVIOR_MECHANIC_SUSPENSION);
        mEngine = Find<ProbeEngine>(*mCar, BEHAVIOR_MECHANIC_ENGINE);
        ASSERT_NE(mDriver, nullptr);
        ASSERT_NE(mRacer, nullptr);
        ASSERT_NE(mEngine, nullptr);
        mBody = mCar->GetRigidBody();
        ASSERT_NE(mBody, nullptr);
        ASSERT_NE(mBody->GetWCollider(), nullptr);
        mBody->SetPosition(UMath::Vector3{0.0f, mBody->GetDimension().y + kRide - kSag + 0.1f, 0.0f});
    }

    bool mSavedAssist = false;
    ProbeRacer* mRacer = nullptr;
    IRigidBody* mBody = nullptr;
};

TEST_F(RacerDriveTest, SettlesOnItsSprings)
{
    Run(180);
    for (unsigned int i = 0; i < 4; ++i) {
        EXPECT_FALSE(std::isnan(mRacer->GetCompression(i))) << i;
        EXPECT_TRUE(mRacer->IsWheelOnGround(i)) << i;
        EXPECT_NEAR(mRacer->GetCompression(i), kSag, 0.05f * kSag) << i;
        EXPECT_EQ(mRacer->GetWheelRoadSurface(i, true), SimSurface(Attrib::StringHash32("asphalt"))) << i;
    }
    EXPECT_NEAR(mRacer->GetCompression(0), mRacer->GetCompression(2), 0.001f);
    EXPECT_LT(mBody->GetSpeed(), 0.5f);
}

// Full throttle from rest with the automatic box: the gears climb one at a
// time at the up-shift points to the top speed, in a straight line.
TEST_F(RacerDriveTest, FullThrottleShiftsUpThroughTheGearsToTopSpeed)
{
    Run(60);
    mDriver->mGas = 1.0f;
    const float upShiftSpeeds[] = {16.34f, 26.00f, 38.13f, 52.00f};
    std::vector<int> gears{mEngine->GetGear()};
    std::vector<float> shiftSpeeds, shiftRpms;
    float top = 0.0f, lastSpeed = Forward(), maxRpm = 0.0f, maxDrift = 0.0f;
    bool slowedOutsideShift = false, limited = false;
    for (int step = 0; step < 25 * 60; ++step) {
        const int gear = mEngine->GetGear();
        const float rpm = mEngine->GetRPM();
        Step();
        maxRpm = std::max(maxRpm, mEngine->GetRPM());
        maxDrift = std::max(maxDrift, std::fabs(mBody->GetPosition().x));
        if (mEngine->GetGear() != gear) {
            gears.push_back(mEngine->GetGear());
            shiftSpeeds.push_back(Forward());
            shiftRpms.push_back(rpm);
        }
        // At the top speed the limiter holds the engine at the red line.
        limited = limited || (mEngine->GetGear() == G_FIFTH && mEngine->GetRPM() >= mEngine->GetRedline() - 5.0f);
        if (!mEngine->IsGearChanging() && mEngine->mClutch.GetState() == Clutch::ENGAGED && Forward() < lastSpeed - 1e-3f)
            slowedOutsideShift = slowedOutsideShift || !limited;
        lastSpeed = Forward();
        top = std::max(top, Forward());
    }
    // The automatic box is in first at rest.
    EXPECT_EQ(gears, (std::vector<int>{G_FIRST, G_SECOND, G_THIRD, G_FOURTH, G_FIFTH}));
    ASSERT_EQ(shiftSpeeds.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_GE(shiftRpms[i], 6250.0f) << i;
        EXPECT_NEAR(shiftSpeeds[i], upShiftSpeeds[i], (i == 0 ? 0.10f : 0.05f) * upShiftSpeeds[i]) << i;
    }
    EXPECT_FALSE(slowedOutsideShift);
    EXPECT_LT(maxDrift, 0.01f);
    EXPECT_LE(maxRpm, mEngine->GetRedline());
    EXPECT_NEAR(top, 66.6f, 0.02f * 66.6f);
}

// Full brake from 30 m/s: the car stops within the tyres' grip, without
// rolling back, and then sleeps on its brakes.
TEST_F(RacerDriveTest, FullBrakeStopsTheCarStraightAndHoldsIt)
{
    Run(60);
    mDriver->mGas = 1.0f;
    for (int step = 0; step < 20 * 60 && Forward() < 30.0f; ++step) Step();
    ASSERT_GE(Forward(), 30.0f);
    mDriver->mGas = 0.0f;
    mDriver->mBrake = 1.0f;
    int steps = 0;
    const float start = Forward();
    float lowest = Forward();
    for (; steps < 6 * 60 && Forward() > 0.01f; ++steps) {
        Step();
        lowest = std::min(lowest, Forward());
        // At speed each tyre takes its brake's full torque.
        for (unsigned int t = 0; steps == 0 && t < 4; ++t)
            EXPECT_NEAR(mRacer->mTires[t]->mBrakeTorque, t < 2 ? -1626.96f : -1084.64f, 0.1f) << t;
    }
    const float seconds = steps * kDt;
    EXPECT_GE(seconds, 2.3f);
    EXPECT_LE(seconds, 4.0f);
    EXPECT_GE(lowest, -0.05f);
    // On average within the brakes' 16,642 N on 1400 kg.
    EXPECT_LE(start / seconds, 16642.0f / 1400.0f);

    // Braked at rest for 5 s it stays put.
    const UMath::Vector3 rest = mBody->GetPosition();
    Run(5 * 60);
    const UMath::Vector3 now = mBody->GetPosition();
    EXPECT_LT(std::hypot(now.x - rest.x, now.z - rest.z), 0.01f);
}

// Brings the car up to a speed at full throttle.
#define DRIVE_UP_TO(mps)                                                          \
    do {                                                                          \
        Run(60);                                                                  \
        mDriver->mGas = 1.0f;                                                     \
        for (int step = 0; step < 20 * 60 && Forward() < (mps); ++step) Step();   \
        ASSERT_GE(Forward(), (mps));                                              \
        mDriver->mGas = 0.0f;                                                     \
    } while (false)

// The handbrake at 20 m/s: the rear tyres take its full torque, the front
// none, and the car slows.
TEST_F(RacerDriveTest, HandbrakeHoldsTheRearWheels)
{
    DRIVE_UP_TO(20.0f);
    const float before = Forward();
    mDriver->mHandBrake = 1.0f;
    for (int i = 0; i < 3; ++i) {
        Step();
        for (unsigned int t = 0; t < 4; ++t)
            EXPECT_NEAR(std::fabs(mRacer->mTires[t]->mBrakeTorque), t < 2 ? 0.0f : 5423.2f, 0.5f) << i << " tyre " << t;
    }
    EXPECT_LT(Forward(), before);
}

// Gas and brake at rest: the driven wheels' brakes let go and they spin, the
// front brakes stay on.
TEST_F(RacerDriveTest, BurnoutSpinsTheRearWheels)
{
    Run(60);
    mDriver->mGas = 1.0f;
    mDriver->mBrake = 1.0f;
    Run(60);
    const float mph = std::fabs(Forward()) * 2.23699f;
    for (unsigned int t = 0; t < 4; ++t) {
        const SuspensionRacer::Tire& tire = *mRacer->mTires[t];
        if (t < 2) {
            EXPECT_EQ(tire.mBrake, 1.0f) << t;
            EXPECT_LT(tire.mBrakeTorque, 0.0f) << t;
        } else {
            EXPECT_NEAR(tire.mBrake, mph / 20.0f, 0.01f) << t;
            EXPECT_GT(tire.mSlip, 2.0f) << t;
        }
    }
}

// Reverse with gas: the car backs away, driven by a negative torque.
TEST_F(RacerDriveTest, ReverseBacksTheCarAway)
{
    Run(60);
    mDriver->mAutomatic = false;
    ASSERT_TRUE(mEngine->Shift(G_REVERSE));
    mDriver->mGas = 1.0f;
    Run(60);
    EXPECT_EQ(mEngine->GetGear(), G_REVERSE);
    EXPECT_LT(Forward(), -2.0f);
    EXPECT_LT(mEngine->GetDriveTorque(), 0.0f);
}

// A manual box held in first: the engine runs up to its rev limit, not the
// red line, and advises an up-shift from 600 rpm below the red line.
TEST_F(RacerDriveTest, ManualBoxHeldInFirstRevsToTheLimit)
{
    Run(60);
    mDriver->mAutomatic = false;
    mDriver->mGas = 1.0f;
    float lowestUp = 1e9f, highestNotUp = 0.0f, top = 0.0f;
    for (int i = 0; i < 5 * 60; ++i) {
        Step();
        ASSERT_EQ(mEngine->GetGear(), G_FIRST) << i;
        top = std::max(top, mEngine->GetRPM());
        // The advice reads the gearbox's speed, which leads the engine's.
        const float rpm = mEngine->mTransmissionVelocity * 60.0f / (2.0f * 3.14159265f);
        if (mEngine->GetShiftPotential() == SHIFT_POTENTIAL_UP)
            lowestUp = std::min(lowestUp, rpm);
        else
            highestNotUp = std::max(highestNotUp, rpm);
    }
    EXPECT_NEAR(top, mEngine->GetMaxRPM(), 1.0f);
    EXPECT_NEAR(mEngine->GetRPM(), mEngine->GetMaxRPM(), 1.0f);
    EXPECT_GE(lowestUp, 5900.0f);
    EXPECT_LT(highestNotUp, 5900.0f);
}

// The first 2 s of a full-throttle launch: the rear wheels slip, the front
// ones get no drive, and the car accelerates within the rear tyres' grip.
TEST_F(RacerDriveTest, LaunchGripStaysWithinTheRearTyres)
{
    Run(60);
    mDriver->mGas = 1.0f;
    float last = Forward(), hardest = 0.0f, rearSlip = 0.0f;
    for (int i = 0; i < 2 * 60; ++i) {
        Step();
        for (unsigned int t = 0; t < 2; ++t) EXPECT_EQ(mRacer->mTires[t]->mDriveTorque, 0.0f) << i;
        rearSlip = std::max(rearSlip, std::min(mRacer->mTires[2]->mSlip, mRacer->mTires[3]->mSlip));
        hardest = std::max(hardest, (Forward() - last) / kDt);
        last = Forward();
    }
    EXPECT_GT(rearSlip, 0.0f);
    // Static grip 1.2 on the drive grip 1 of asphalt; it holds even without
    // a margin for the weight that moves onto the rear wheels.
    EXPECT_LE(hardest, 0.8f * 1.1f * 1.09f * 1.2f * 9.81f);
}

// The same drive twice gives the same car at every step.
TEST_F(RacerDriveTest, TheSameDriveTwiceIsTheSame)
{
    std::vector<uint32_t> runs[2];
    for (std::vector<uint32_t>& hashes : runs) {
        Sim::Internal::mTime = 0.0f;
        for (int i = 0; i < 240; ++i) {
            mDriver->mGas = i < 60 ? 0.0f : 1.0f;
            mDriver->mBrake = i < 180 ? 0.0f : 1.0f;
            Step();
            hashes.push_back(StateHash());
        }
        delete mCar;
        MakeCar();
    }
    EXPECT_EQ(runs[0], runs[1]);
}

// Braked to a stop, the car is put to sleep on its brakes.
TEST_F(RacerDriveTest, BrakedToAStopTheCarSleeps)
{
    DRIVE_UP_TO(5.0f);
    mDriver->mBrake = 1.0f;
    for (int i = 0; i < 5 * 60 && Forward() > 0.3f; ++i) Step();
    Suspension::State state{};
    mRacer->ComputeState(kDt, state);
    ASSERT_LT(state.speed, 0.5f);
    EXPECT_EQ(mRacer->DoSleep(state), 1);
}

// A speed limiter of [60, 10] mph: the throttle fades linearly from 60 mph
// and is gone at 70 mph, which the car never passes.
TEST_F(RacerDriveTest, SpeedLimiterHoldsTheCarBelowItsEnd)
{
    delete mCar;
    MakeCar("test_tuned");
    Run(60);
    mDriver->mGas = 1.0f;
    constexpr float kMph = 0.44703f;
    float top = 0.0f;
    for (int i = 0; i < 20 * 60; ++i) {
        Step();
        top = std::max(top, Forward());
        const float mph = Forward() / kMph;
        if (!mEngine->IsGearChanging() && mEngine->GetGear() > G_NEUTRAL && mph > 61.0f && mph < 69.0f) {
            EXPECT_LE(mEngine->mThrottle, 1.0f - (mph - 61.0f) / 10.0f) << i;
        }
    }
    EXPECT_LE(top, 70.0f * kMph);
    EXPECT_GT(top, 60.0f * kMph);
}

// Coasting from 30 m/s in fourth: an engine with braking tuning holds the
// car back harder than the same car in neutral, and shifts down only once
// the off-throttle down-shift point is passed.
TEST_F(RacerDriveTest, CoastingInGearBrakesOnTheEngine)
{
    float lost[2] = {};
    for (const bool neutral : {false, true}) {
        delete mCar;
        MakeCar("test_tuned");
        DRIVE_UP_TO(30.0f);
        if (neutral) {
            mDriver->mAutomatic = false;
            ASSERT_TRUE(mEngine->Shift(G_NEUTRAL));
        }
        for (int i = 0; i < 30 && mEngine->IsGearChanging(); ++i) Step();
        const float start = Forward();
        bool braking = true;
        int downShifts = 0;
        for (int i = 0; i < 8 * 60; ++i) {
            if (i == 3 * 60) lost[neutral] = start - Forward();
            const int gear = mEngine->GetGear();
            const float rpm = mEngine->mTransmissionVelocity * 60.0f / (2.0f * 3.14159265f);
            Step();
            if (!neutral && i < 3 * 60) braking = braking && mEngine->IsEngineBraking();
            if (!neutral && mEngine->GetGear() < gear) {
                ++downShifts;
                const float idle = 1000.0f;
                EXPECT_LE(rpm, idle + 0.65f * (mEngine->mShiftDownRPM[gear] - idle) + 1.0f) << i;
            }
        }
        if (!neutral) {
            EXPECT_TRUE(braking);
            EXPECT_GE(downShifts, 1);
        }
    }
    EXPECT_GT(lost[0], lost[1]);
}

}  // namespace
