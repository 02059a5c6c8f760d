// The demo car driven on the demo track at fixed 1/60 s steps: the track
// built from data/demo by the disc maker's writers, loaded and streamed, and
// the car on its long straight; the player's suspension, the racing engine
// and gearbox, the rigid body and its collider together, with scripted
// controls and the steering assist off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "support/DemoTrackDrive.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IRigidBody.h"
#include "vehicle/SuspensionRacer.h"
#include "world/WGridMaker.h"
#include "world/WCollider.h"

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
    using Suspension::ComputeMaxSlip;
    using Suspension::ComputeState;
    using Suspension::ComputeTractionScale;
    using Suspension::DoSleep;
};
Behavior::Prototype gProbeRacer(UCrc32("ProbeRacer"), ProbeRacer::Construct);

using DemoTrackDrive::kDt;
// The demo car's static compression: 1400 kg on four 400 lb/in springs.
constexpr float kSag = 1400.0f * 9.81f / 4.0f / (400.0f * 12.0f * 14.5939f);
constexpr float kRide = 4.0f * 0.0254f;
constexpr float kRadToRpm = 60.0f / (2.0f * 3.14159265f);

// The demo car's records with the demo chassis less its drag ("test_still"),
// and with 60 % of its weight on the front wheels as well ("test_bias60").
// A record's fixed fields come from its own vault, so the chassis is
// written out whole.
std::vector<uint8_t> MakeDriveCars()
{
    VaultWriter::VaultBuilder v("racerdrive");
    v.AddClass("pvehicle");
    v.AddClass("chassis");
    for (const auto& [name, bias] : {std::pair{"test_still", 50.0f}, std::pair{"test_bias60", 60.0f}}) {
        VaultWriter::CollectionBuilder* chassis = v.AddCollection("chassis", name);
        const std::pair<const char*, float> fields[] = {
            {"FRONT_TRACK_WIDTH", 1.6f}, {"REAR_TRACK_WIDTH", 1.6f}, {"WHEEL_BASE", 2.6f}, {"FRONT_AXLE", 1.3f},
            {"CG_HEIGHT", 20.0f},        {"FRONT_WEIGHT_BIAS", bias}, {"SHOCK_BLOWOUT", 3.0f}, {"DRAG_COEFFICIENT", 0.0f}};
        for (const auto& [field, value] : fields) chassis->SetFloat(field, value);
        const std::pair<const char*, float> axles[] = {{"SPRING_RATE", 400.0f},   {"RIDE_HEIGHT", 4.0f},
                                                       {"TRAVEL", 4.0f},          {"SHOCK_STIFFNESS", 40.0f},
                                                       {"SHOCK_EXT_STIFFNESS", 40.0f}};
        for (const auto& [field, value] : axles) PhysicsCars::SetAxle(chassis, field, value, value);
        VaultWriter::CollectionBuilder* car = PhysicsCars::AddBoxCar(v, name, "ProbeRacer");
        car->SetStringKey("BEHAVIOR_MECHANIC_ENGINE", "ProbeEngine");
        for (const char* cls : {"tires", "brakes", "engine", "transmission", "induction", "nos"})
            car->SetRefSpec(cls, cls, "demo_coupe");
        car->SetRefSpec("chassis", "chassis", name);
    }
    return VaultWriter::BuildVaultPack({&v});
}

class RacerDriveTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        mSavedAssist = Tweak_DisableAssist;
        Tweak_DisableAssist = true;
        mDrivePack = MakeDriveCars();
        mDriveVault = LoadAttributeVaultFromPack("DRIVE.BIN", "racerdrive", mDrivePack.data(),
                                                 static_cast<unsigned int>(mDrivePack.size()));
        ASSERT_NE(mDriveVault, nullptr);
        mTrack = std::make_unique<DemoTrackDrive::Track>();
        ASSERT_TRUE(mTrack->Ready()) << "the demo track did not load";
        mDir = mTrack->Direction();
        MakeCar();
    }
    void TearDown() override
    {
        while (PVehicle* car = PVehicle::mInstances.GetHead()) {
            if (car == PVehicle::mInstances.EndOfList()) break;
            delete car;
        }
        mTrack.reset();
        ForgetWorldRecords();
        if (mDriveVault != nullptr) VaultTest::UnloadVault("racerdrive", mDriveVault, false);
        Tweak_DisableAssist = mSavedAssist;
        EngineTest::TearDown();
    }

    void Step()
    {
        DemoTrackDrive::Step(*mCar, *mEngine, *mRacer);
        mEvents = DrainEvents();
    }
    void Run(int n)
    {
        for (int i = 0; i < n; ++i) Step();
    }
    // Settled for 1 s, then brought up to a speed at full throttle and left
    // with the gas off; false when it never gets there.
    bool DriveUpTo(float mps)
    {
        Run(60);
        mDriver->mGas = 1.0f;
        for (int step = 0; step < 20 * 60 && Forward() < mps; ++step) Step();
        mDriver->mGas = 0.0f;
        return Forward() >= mps;
    }
    // Speed along the straight, and the distance off the line the car started on.
    float Forward() const { return mTrack->Along(mBody->GetLinearVelocity()); }
    float Drift() const
    {
        const UMath::Vector3 p = mBody->GetPosition();
        const UMath::Vector3& s = mTrack->Start();
        return std::fabs((p.z - s.z) * mDir.x - (p.x - s.x) * mDir.z);
    }
    float GearboxRpm() const { return mEngine->mTransmissionVelocity * kRadToRpm; }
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

    // The demo car on the player's suspension and racing engine at the
    // track's start, facing along the straight, dropped from 0.1 m above its
    // springs' rest.
    void MakeCar(const char* name = "test_racer")
    {
        const VehicleParams params(nullptr, DRIVER_HUMAN, Attrib::StringToKey(name), mDir, mTrack->Start(), 0);
        mCar = static_cast<PVehicle*>(UCOM::Factory<Sim::Param, ISimable, UCrc32>::CreateInstance(
            UCrc32("PVehicle"), Sim::Param::Of(params)));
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
        UMath::Vector3 p = mTrack->Start();
        p.y += mBody->GetDimension().y + kRide - kSag + 0.1f;
        mBody->SetPosition(p);
    }
    void RemakeCar(const char* name)
    {
        delete mCar;
        MakeCar(name);
    }

    bool mSavedAssist = false;
    std::vector<uint8_t> mDrivePack;
    Attrib::Vault* mDriveVault = nullptr;
    std::unique_ptr<DemoTrackDrive::Track> mTrack;
    UMath::Vector3 mDir{1.0f, 0.0f, 0.0f};
    ProbeRacer* mRacer = nullptr;
    IRigidBody* mBody = nullptr;
    std::vector<std::string> mEvents;
};

// Dropped with no controls and no drag, the car settles on its four springs
// on the track's asphalt: evenly with half its weight on the front wheels,
// 1.5 times deeper at the front with 60 %.
TEST_F(RacerDriveTest, SettlesOnItsSpringsByItsWeightBias)
{
    struct Case {
        const char* car;
        float frontToRear;
    };
    for (const Case& c : {Case{"test_still", 1.0f}, Case{"test_bias60", 1.5f}}) {
        SCOPED_TRACE(c.car);
        RemakeCar(c.car);
        Run(180);
        float sum = 0.0f;
        for (unsigned int i = 0; i < 4; ++i) {
            const float compression = mRacer->GetCompression(i);
            ASSERT_FALSE(std::isnan(compression)) << i;
            EXPECT_TRUE(mRacer->IsWheelOnGround(i)) << i;
            EXPECT_EQ(mRacer->GetWheelRoadSurface(i, true), SimSurface(Attrib::StringHash32("asphalt"))) << i;
            sum += compression;
        }
        EXPECT_NEAR(sum / 4.0f, kSag, 0.05f * kSag);
        const float front = mRacer->GetCompression(0), rear = mRacer->GetCompression(2);
        EXPECT_NEAR(mRacer->GetCompression(1), front, 0.001f);
        EXPECT_NEAR(mRacer->GetCompression(3), rear, 0.001f);
        if (c.frontToRear == 1.0f) {
            EXPECT_NEAR(front, rear, 0.001f);
            EXPECT_NEAR(front, kSag, 0.05f * kSag);
        } else {
            EXPECT_NEAR(front / rear, c.frontToRear, 0.03f * c.frontToRear);
        }
        EXPECT_LT(mBody->GetSpeed(), 0.5f);
    }
    // The demo car's figures behind these: 0.0490 m of sag, and wheels of
    // 0.0254 x rim + 2 x width x aspect across.
    EXPECT_NEAR(kSag, 0.0490f, 5e-5f);
    EXPECT_NEAR(2.0f * mRacer->GetWheelRadius(0), 0.6532f, 1e-4f);
    EXPECT_NEAR(2.0f * mRacer->GetWheelRadius(2), 0.6497f, 1e-4f);
}

// Full throttle from rest with the automatic box: the gears climb one at a
// time at the up-shift points to the top speed, in a straight line; each
// shift takes its gear's time, the clutch bites again over 0.25 s, and the
// player's car tells of it.
TEST_F(RacerDriveTest, FullThrottleShiftsUpThroughTheGearsToTopSpeed)
{
    DrivingPlayer player;
    mCar->Attach(static_cast<Sim::IEntity*>(&player));
    Run(60);
    mDriver->mGas = 1.0f;
    // Road speed and speedometer at the up-shift point (6250 rpm) and at the
    // red line of each gear.
    const float upShiftSpeeds[] = {16.34f, 26.00f, 38.13f, 52.00f};
    const float speedometerAtRedLine[] = {17.12f, 27.24f, 39.95f, 54.48f, 66.58f};
    const float ratios[] = {3.5f, 2.2f, 1.5f, 1.1f, 0.9f};
    struct Shift {
        int gear;
        float speed, rpm, speedometer, slip;
        bool allDown, told;
        int shiftSteps = 0, clutchSteps = 0;
    };
    std::vector<Shift> shifts;
    std::vector<int> gears{mEngine->GetGear()};
    UMath::Vector3 heading;
    mBody->GetForwardVector(heading);
    float top = 0.0f, lastSpeed = Forward(), maxRpm = 0.0f, maxDrift = 0.0f, maxTurn = 0.0f;
    bool slowedOutsideShift = false, limited = false;
    for (int step = 0; step < 25 * 60; ++step) {
        const int gear = mEngine->GetGear();
        const float rpm = GearboxRpm();
        const float speedometer = mEngine->GetSpeedometer();
        Step();
        maxRpm = std::max(maxRpm, mEngine->GetRPM());
        maxDrift = std::max(maxDrift, Drift());
        UMath::Vector3 forward;
        mBody->GetForwardVector(forward);
        // The heading on the level: the car's nose dips and rises with the shifts.
        const float turn = std::atan2(forward.x * heading.z - forward.z * heading.x,
                                      forward.x * heading.x + forward.z * heading.z);
        maxTurn = std::max(maxTurn, std::fabs(turn) * 57.29578f);
        if (mEngine->GetGear() != gear) {
            gears.push_back(mEngine->GetGear());
            float slip = 0.0f;
            for (unsigned int t = 0; t < 4; ++t) slip = std::max(slip, std::fabs(mRacer->GetWheelSlip(t, false)));
            const bool told = std::find(mEvents.begin(), mEvents.end(), "EPlayerShift") != mEvents.end();
            shifts.push_back(
                {mEngine->GetGear(), Forward(), rpm, speedometer, slip, mRacer->GetNumWheelsOnGround() == 4, told});
        }
        if (!shifts.empty() && shifts.back().gear == mEngine->GetGear()) {
            shifts.back().shiftSteps += mEngine->IsGearChanging();
            shifts.back().clutchSteps += mEngine->mClutch.GetState() != Clutch::ENGAGED;
        }
        // At the top speed the limiter holds the engine at the red line.
        limited = limited || (mEngine->GetGear() == G_FIFTH && mEngine->GetRPM() >= mEngine->GetRedline() - 5.0f);
        if (!mEngine->IsGearChanging() && mEngine->mClutch.GetState() == Clutch::ENGAGED && Forward() < lastSpeed - 1e-3f)
            slowedOutsideShift = slowedOutsideShift || !limited;
        lastSpeed = Forward();
        top = std::max(top, Forward());
    }
    mCar->Detach(static_cast<Sim::IEntity*>(&player));
    // The automatic box is in first at rest.
    EXPECT_EQ(gears, (std::vector<int>{G_FIRST, G_SECOND, G_THIRD, G_FOURTH, G_FIFTH}));
    ASSERT_EQ(shifts.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const Shift& s = shifts[i];
        SCOPED_TRACE(s.gear);
        EXPECT_GE(s.rpm, 6250.0f);
        EXPECT_NEAR(s.speed, upShiftSpeeds[i], (i == 0 ? 0.10f : 0.05f) * upShiftSpeeds[i]);
        // The speedometer reads the gearbox: between the up-shift point and the red line.
        EXPECT_GE(s.speedometer, upShiftSpeeds[i] - 0.01f);
        EXPECT_LE(s.speedometer, speedometerAtRedLine[i] + 0.01f);
        EXPECT_TRUE(s.allDown);
        EXPECT_LT(s.slip, 4.0f);
        EXPECT_TRUE(s.told);
        EXPECT_NEAR(s.shiftSteps * kDt, 0.1f * ratios[s.gear - G_FIRST], kDt);
        EXPECT_NEAR(s.clutchSteps * kDt, 0.25f + kDt / 2.0f, kDt);
    }
    EXPECT_FALSE(slowedOutsideShift);
    EXPECT_LT(maxDrift, 0.01f);
    EXPECT_LT(maxTurn, 0.1f);
    EXPECT_LE(maxRpm, mEngine->GetRedline());
    // Held at the red line in fifth: 66.40 m/s on the rear wheels, 66.58 m/s
    // on the speedometer, which reads the mean of the wheel sizes.
    EXPECT_NEAR(top, 66.6f, 0.02f * 66.6f);
    EXPECT_NEAR(top, 66.40f, 0.2f);
    EXPECT_NEAR(mEngine->GetSpeedometer(), speedometerAtRedLine[4], 0.05f);
}

// Full brake from 30 m/s: the car stops within the tyres' grip, without
// rolling back, and then sleeps on its brakes.
constexpr float kHardestStop = std::min(0.8f * 1.1f * 1.09f * 1.2f * 9.81f, 16642.0f / 1400.0f);
TEST_F(RacerDriveTest, FullBrakeStopsTheCarStraightAndHoldsIt)
{
    ASSERT_TRUE(DriveUpTo(30.0f));
    mDriver->mBrake = 1.0f;
    int steps = 0;
    const float start = Forward();
    float lowest = Forward();
    for (; steps < 6 * 60 && Forward() > 0.01f; ++steps) {
        const float before = Forward();
        Step();
        lowest = std::min(lowest, Forward());
        // No step slows the car harder than its tyres can: 0.8 of the load
        // times the traction boost, the traction scale at its highest and the
        // static grip, nor than its brakes' 16,642 N. Below 0.5 m/s the car
        // parks on its brakes, damped to rest.
        const float drag = mCar->GetArcadeStatus().mDragForce * std::fabs(before) / 1400.0f;
        if (before >= 0.5f) {
            EXPECT_LE((before - Forward()) / kDt - drag, kHardestStop) << steps;
        }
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

// The handbrake at 20 m/s: the rear tyres take its full torque, the front
// none, and the car slows.
TEST_F(RacerDriveTest, HandbrakeHoldsTheRearWheels)
{
    ASSERT_TRUE(DriveUpTo(20.0f));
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
// front brakes stay on and hold the car to a creep. Both axles push at the
// same friction limit (0.8 x boost x load x static grip), so the braked
// front can only match the driven rear, never beat it: in the first steps
// the car squats onto its rear tyres and creeps off, and a braked tyre then
// stops only its share of the car in one step. The engine keeps snapping the
// spinning wheels back to its own speed, and in the step after each snap
// the wheel's inertia eats most of the drive and the tyre grips again, so
// the wheels spin every other step while the slip they report stays high.
TEST_F(RacerDriveTest, BurnoutSpinsTheRearWheels)
{
    Run(60);
    mDriver->mGas = 1.0f;
    mDriver->mBrake = 1.0f;
    Run(30);
    const UMath::Vector3 start = mBody->GetPosition();
    int spinning = 0;
    constexpr int kSteps = 30;
    for (int i = 0; i < kSteps; ++i) {
        Step();
        ASSERT_LT(std::fabs(Forward()), 0.2f) << i;
        const float mph = std::fabs(Forward()) * 2.23699f;
        bool spins = true;
        for (unsigned int t = 0; t < 4; ++t) {
            const SuspensionRacer::Tire& tire = *mRacer->mTires[t];
            if (t < 2) {
                EXPECT_EQ(tire.mBrake, 1.0f) << i << " tyre " << t;
                EXPECT_LE(tire.mBrakeTorque * tire.mAV, 0.0f) << i << " tyre " << t;
            } else {
                // Set from the speed at the start of the step.
                EXPECT_NEAR(tire.mBrake, mph / 20.0f, 0.01f) << i << " tyre " << t;
                EXPECT_LT(tire.mBrake, 0.2f * 2.23699f / 20.0f) << i << " tyre " << t;
                EXPECT_GT(mRacer->GetWheelSlip(t, false), 2.0f) << i << " tyre " << t;
                spins = spins && tire.mAV * tire.mRadius - Forward() > 2.0f;
            }
        }
        spinning += spins;
    }
    EXPECT_GE(2 * spinning, kSteps - 1);
    const UMath::Vector3 end = mBody->GetPosition();
    EXPECT_LT(std::hypot(end.x - start.x, end.z - start.z), 0.05f);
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
    ASSERT_TRUE(DriveUpTo(5.0f));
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
    RemakeCar("test_tuned");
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
        RemakeCar("test_tuned");
        ASSERT_TRUE(DriveUpTo(30.0f));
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

// Full throttle in neutral: a manual box stays there and the free engine
// runs up to its rev limit in about 12 steps; an automatic box leaves
// neutral for first at once.
TEST_F(RacerDriveTest, FullThrottleInNeutralRevsFreelyOnlyWithAManualBox)
{
    for (const bool automatic : {false, true}) {
        SCOPED_TRACE(automatic ? "automatic" : "manual");
        RemakeCar("test_racer");
        Run(60);
        mDriver->mAutomatic = automatic;
        ASSERT_TRUE(mEngine->Shift(G_NEUTRAL));
        mDriver->mGas = 1.0f;
        int steps = 0;
        for (; steps < 60 && mEngine->mAngularVelocity * kRadToRpm < mEngine->GetMaxRPM() - 1.0f; ++steps) {
            Step();
            if (automatic) break;
            ASSERT_EQ(mEngine->GetGear(), G_NEUTRAL) << steps;
        }
        if (automatic) {
            EXPECT_EQ(mEngine->GetGear(), G_FIRST);
        } else {
            EXPECT_GE(steps, 10);
            EXPECT_LE(steps, 14);
            EXPECT_LT(std::fabs(Forward()), 0.05f) << "no drive reaches the wheels";
        }
    }
}

// In reverse the engine gives 1.1 times its torque, the rear tyres take
// twice the traction and slip up to 1.5, and the clutch lets the engine idle
// up to 2400 rpm above its idle (800 rpm in first) before it bites.
TEST_F(RacerDriveTest, ReverseScalesTheTorqueTractionSlipAndClutchThreshold)
{
    Run(60);
    mDriver->mAutomatic = false;
    ASSERT_TRUE(mEngine->Shift(G_REVERSE));
    mDriver->mGas = 1.0f;
    // The clutch's pull takes from the drive; at its fullest the drive is
    // the engine's torque times 1.1 through the reverse gear.
    float fullest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        const float engineTorque = mEngine->GetEngineTorque(mEngine->mAngularVelocity * kRadToRpm);
        Step();
        if (mEngine->mClutch.GetState() == Clutch::ENGAGED && !mEngine->IsGearChanging())
            fullest = std::max(fullest, mEngine->GetDriveTorque() / (-engineTorque * 3.2f * 3.7f * 0.9f));
    }
    EXPECT_NEAR(fullest, 1.1f, 0.01f);
    EXPECT_LT(Forward(), -2.0f);
    Suspension::State state{};
    mRacer->ComputeState(kDt, state);
    EXPECT_EQ(state.gear, G_REVERSE);
    EXPECT_EQ(mRacer->ComputeTractionScale(state), 2.0f);
    EXPECT_EQ(mRacer->ComputeMaxSlip(state), 1.5f);

    // The clutch at rest, gas off: below the threshold it lets go.
    struct Case {
        GearID gear;
        float aboveIdle;
        bool bites;
    };
    for (const Case& c : {Case{G_REVERSE, 2300.0f, false}, Case{G_REVERSE, 2500.0f, true},
                          Case{G_FIRST, 700.0f, false}, Case{G_FIRST, 900.0f, true}}) {
        SCOPED_TRACE(testing::Message() << c.gear << " " << c.aboveIdle);
        RemakeCar("test_racer");
        Run(60);
        mDriver->mAutomatic = false;
        if (c.gear != mEngine->GetGear()) {
            ASSERT_TRUE(mEngine->Shift(c.gear));
        }
        mDriver->mBrake = 1.0f;
        Run(30);
        ASSERT_EQ(mEngine->mClutch.GetState(), Clutch::DISENGAGED);
        mEngine->mAngularVelocity = (1000.0f + c.aboveIdle) / kRadToRpm;
        Step();
        EXPECT_EQ(mEngine->mClutch.GetState() != Clutch::DISENGAGED, c.bites);
    }
}

}  // namespace
