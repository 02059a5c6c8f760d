// PID steering and speed control on the test car, the adaptive controller's
// rules, and the actions' steering vectors.
#include <gtest/gtest.h>

#include <cmath>

#include "ai/AISteer.h"
#include "ai/AIVehiclePid.h"
#include "ai/AdaptivePID.h"
#include "core/memory/MemoryOperators.h"
#include "sim/SimInternal.h"
#include "sim/interfaces/ISuspension.h"
#include "support/RaceCar.h"

namespace {

// A plain PID driver, put on a car in place of its own driver.
Behavior* MakePidDriver(const BehaviorParams& bp)
{
    return new (kMemCategory_AI, "AIVehiclePid", 0) AIVehiclePid(bp, 1.0f, 0.0f, Sim::TASK_FRAME_VARIABLE);
}
Behavior::Prototype gPidDriver(UCrc32("AIVehiclePidUnderTest"), MakePidDriver);

class AIPidTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mCars.Loaded()); }

    AIVehiclePid* MakeDriver()
    {
        mCar = mCars.Make({60, 0.5f, 18}, {1, 0, 0}, DRIVER_NONE);
        if (mCar == nullptr) return nullptr;
        mCar->Activate();
        mCar->SetBehaviorOverride(UCrc32(BEHAVIOR_MECHANIC_AI.GetHash32()), UCrc32("AIVehiclePidUnderTest"));
        mCar->CommitBehaviorOverrides();
        return dynamic_cast<AIVehiclePid*>(mCar->GetAIVehiclePtr());
    }

    RaceCar mCars;
    PVehicle* mCar = nullptr;
};

TEST_F(AIPidTest, SlowCarsSteerByTheShapedAngleRule)
{
    AIVehiclePid* ai = MakeDriver();
    ASSERT_NE(ai, nullptr);
    const ISuspension* suspension = UCOM::QueryInterface<ISuspension>(static_cast<IVehicle*>(mCar));
    ASSERT_NE(suspension, nullptr);
    const float lock = 2.0f * 3.14159265f * suspension->GetMaxSteering();
    ASSERT_GT(lock, 0.0f);

    ai->DoSteering();
    ai->SetDriveSpeed(5.0f);
    mCar->SetSpeed(5.0f);
    for (float deg : {-8.0f, 3.0f, 20.0f}) {
        const float a = deg * 3.14159265f / 180.0f;
        ai->SetDriveTarget({60.0f + 30.0f * std::cos(a), 0.5f, 18.0f + 30.0f * std::sin(a)});
        ai->OnSteering(1.0f / 30.0f);
        // The angle to the target, signed as the steering turns.
        const float b = -(std::sin(a) * 1.0f);
        const float v = std::clamp(std::atan2(b, std::cos(a)) / lock, -1.0f, 1.0f);
        const float want = (v < 0.0f ? -1.0f : 1.0f) * std::pow(std::fabs(v), 1.2f);
        EXPECT_NEAR(ai->GetControlSteering(), want, 1e-4f) << deg;
    }
    // A stationary driver that wants no speed leaves the steering at 0.
    ai->SetDriveSpeed(0.0f);
    mCar->SetSpeed(0.0f);
    ai->SetControlSteering(0.5f);
    ai->OnSteering(1.0f / 30.0f);
    EXPECT_EQ(ai->GetControlSteering(), 0.0f);
}

TEST_F(AIPidTest, DragCarsKeepFixedSteeringGains)
{
    AIVehiclePid* ai = MakeDriver();
    ASSERT_NE(ai, nullptr);
    mCar->SetDriverStyle(STYLE_DRAG);
    ai = dynamic_cast<AIVehiclePid*>(mCar->GetAIVehiclePtr());
    ASSERT_NE(ai, nullptr);
    ai->DoSteering();
    ai->SetDriveSpeed(30.0f);
    mCar->SetSpeed(30.0f);
    // Steer at a target well off to one side for a while, through every
    // time slice: the gains would adapt.
    const float start = Sim::Internal::mTime;
    for (int i = 0; i < 60; ++i) {
        Sim::Internal::mTime = start + i / 30.0f;
        const float side = (i % 2 == 0) ? 40.0f : -10.0f;
        ai->SetDriveTarget({100.0f, 0.5f, 18.0f + side});
        ai->OnSteering(1.0f / 30.0f);
    }
    Sim::Internal::mTime = start;
    const AdaptivePIDControllerComplicated& c = ai->GetSteeringController();
    EXPECT_FLOAT_EQ(c.Coefficient[eP_TERM], 2.5f);
    EXPECT_FLOAT_EQ(c.Coefficient[eI_TERM], 0.0f);
    EXPECT_FLOAT_EQ(c.Coefficient[eD_TERM], 0.0f);
}

TEST_F(AIPidTest, ThrottleOfAZeroSkillDriverIsCappedButBrakingIsNot)
{
    AIVehiclePid* ai = MakeDriver();
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(ai->GetSkill(), 0.0f);
    ai->DoGasBrake();
    ai->SetDriveTarget({100.0f, 0.5f, 18.0f});
    ai->SetDriveSpeed(40.0f);
    mCar->SetSpeed(0.0f);
    for (int i = 0; i < 5; ++i) ai->OnGasBrake(1.0f / 30.0f);
    EXPECT_FLOAT_EQ(ai->GetThrottleBrake(), 0.2f);
    EXPECT_FLOAT_EQ(ai->GetControlGas(), 0.2f);
    EXPECT_EQ(ai->GetControlBrake(), 0.0f);

    ai->SetDriveSpeed(0.2f);
    mCar->SetSpeed(10.0f);
    ai->OnGasBrake(1.0f / 30.0f);
    EXPECT_FLOAT_EQ(ai->GetThrottleBrake(), -1.0f);
    EXPECT_EQ(ai->GetControlBrake(), 1.0f);
    EXPECT_EQ(ai->GetControlGas(), 0.0f);
}

// A controller whose model error the test drives directly.
struct ProbeController : AdaptivePIDControllerComplicated {
    ProbeController(eAdaptationRule rule) : AdaptivePIDControllerComplicated(rule, 0.1f) {}
};

TEST(AdaptivePID, SensitivityNeverDividesByZero)
{
    ProbeController c(eMIT_RULE);
    struct Case {
        float modelRate;  // recorded model error derivative
        float d;
        float want;
    } cases[] = {
        {5.0f, 0.0f, 1.0f},     {-5.0f, 0.0f, -1.0f}, {0.0005f, 0.0f, 0.0f},
        {4.0f, 2.0f, 2.0f},     {4.0f, 1e-6f, 1000.0f},
    };
    for (const Case& k : cases) {
        c.ModelErrorDerivative.Reset(0.0f);
        c.ModelErrorDerivative.Record(k.modelRate, 0.0f);
        EXPECT_FLOAT_EQ(c.GetSensitivityDerivative(k.d), k.want) << k.modelRate << " " << k.d;
    }
}

TEST(AdaptivePID, RulesAndOneGainPerTimeSlice)
{
    ProbeController c(eSIGN_SIGN_RULE);
    c.AdaptationGain[eP_TERM] = 0.5f;
    c.ModelErrorDerivative.Record(3.0f, 0.0f);
    EXPECT_FLOAT_EQ(c.GetNewCoefficientDerivative(eP_TERM, -2.0f, 0.0f), 0.5f);  // -g * sign(e) * sign(s)
    c.AdaptationRule = eLYAPUNOV_RULE;
    EXPECT_FLOAT_EQ(c.GetNewCoefficientDerivative(eP_TERM, 2.0f, 3.0f), -3.0f);  // -g * x * e

    // Slices of 0.1 s cycle P, I, D: at 0.15 s only I may move.
    ProbeController m(eLYAPUNOV_RULE);
    m.TimeSlice = 0.1f;
    m.CurrentTermValue[eP_TERM] = m.CurrentTermValue[eI_TERM] = m.CurrentTermValue[eD_TERM] = 1.0f;
    for (int t = 0; t < 3; ++t) m.AdaptationGain[t] = 1.0f;
    m.Update(0.0f, -1.0f, 0.5f, 1.0f, 0.15f);  // error -1, x 1: derivative +1
    EXPECT_FLOAT_EQ(m.Coefficient[eP_TERM], 0.0f);
    EXPECT_FLOAT_EQ(m.Coefficient[eI_TERM], 0.5f);
    EXPECT_FLOAT_EQ(m.Coefficient[eD_TERM], 0.0f);
    // Output from the clamped terms.
    m.TermClamp[eI_TERM][1] = 0.5f;
    EXPECT_FLOAT_EQ(m.GetOutput(), 0.25f);
}

TEST(AISteerFunctions, RamAimsAtInterceptOrWhereAFasterTargetIs)
{
    UMath::Vector3 out;
    // A target crossing ahead at 10 m/s, the rammer at 20 m/s: a true intercept.
    AISteer::Ram(out, {0, 0, 0}, 20.0f, {0, 0, 50}, {10, 0, 0});
    EXPECT_NEAR(std::sqrt(out.x * out.x + out.z * out.z), 20.0f, 1e-3f);
    EXPECT_GT(out.x, 0.0f) << "leads the target";
    // A faster target crossing: no real root, aim where it is now.
    AISteer::Ram(out, {0, 0, 0}, 10.0f, {0, 0, 50}, {30, 0, 0});
    EXPECT_NEAR(out.x, 0.0f, 1e-4f);
    EXPECT_NEAR(out.z, 10.0f, 1e-4f);
    // Already there: zero.
    AISteer::Ram(out, {5, 0, 5}, 10.0f, {5, 0, 5}, {0, 0, 0});
    EXPECT_EQ(out.x, 0.0f);
    EXPECT_EQ(out.z, 0.0f);

    AISteer::Pursuit(out, {0, 0, 0}, {99, 0, 99}, {10, 0, 0}, {0, 0, 5});
    EXPECT_FLOAT_EQ(out.x, 10.0f);
    EXPECT_FLOAT_EQ(out.z, 5.0f);
}

TEST(AISteerFunctions, DesiredSpeedToTarget)
{
    struct Case {
        float distance, speed, want;
    } cases[] = {
        {-10.0f, 20.0f, 15.0f},     // behind: 0.5 d + v
        {-50.0f, 5.0f, 4.4703f},    // ... never below 10 mph
        {100.0f, 20.0f, 24.0f},     // ahead: at most 1.2 v
        {100.0f, 5.0f, 11.17575f},  // ... or 25 mph
        {4.0f, 20.0f, 22.0f},       // ... and no more than 0.5 d + v
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(AISteer::GetDesiredSpeedToTarget(c.distance, c.speed), c.want) << c.distance;
}

TEST(AISteerFunctions, AvoidAndSeparation)
{
    UMath::Vector3 out;
    // An obstacle dead ahead, a little to the left: pass it on the nearer side.
    AISteer::Avoid(out, {0, 0, 0}, {0, 0, 1}, 0.0f, 1.0f, {0.5f, 0, 10}, 2.0f);
    EXPECT_NEAR(std::sqrt(out.x * out.x + out.y * out.y + out.z * out.z), 1.0f, 1e-4f);
    EXPECT_LT(out.x, 0.0f);
    AISteer::Avoid(out, {0, 0, 0}, {0, 0, 1}, 0.0f, 1.0f, {10, 0, 10}, 2.0f);
    EXPECT_EQ(out.x, 0.0f) << "a miss needs no detour";

    UMath::Vector3 d;
    LineSegSeperation(d, {0, 0, 0}, {0, 0, 4}, {3, 0, 2}, {3, 0, 6});
    EXPECT_NEAR(d.x, -3.0f, 1e-5f);
    EXPECT_NEAR(d.z, 0.0f, 1e-5f);
    LineSegSeperation(d, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0});  // points
    EXPECT_EQ(d.x, 0.0f);

    UMath::Vector3 push{0, 0, 0};
    AISteer::Separation(push, {0, 0, 0}, {0, 0, 4}, 1.0f, {3, 0, 0}, {3, 0, 4}, 1.0f);
    EXPECT_NEAR(push.x, -3.0f * 4.0f / 27.0f, 1e-5f) << "inverse-square push away from the other";
}

}  // namespace
