// The scene-driven car's suspension on the demo car's records over flat
// asphalt: the steering it derives, the controls its locks and burnout
// write, the body animations, and how it follows the scene's placement.
#include <gtest/gtest.h>

#include <cmath>

#include "SuspensionFixture.h"
#include "core/umath/VU0.h"
#include "physics/RigidBody.h"
#include "sim/interfaces/IRigidBody.h"
#include "vehicle/SuspensionSpline.h"

namespace {

using namespace SuspensionFixture;

constexpr float kTwoPi = 6.2831853f;

// Keeps the controls the suspension writes.
struct RecordingInput : UCOM::Object, Stubs::StubInput {
    RecordingInput() : UCOM::Object(1), Stubs::StubInput(this) {}
    void SetControlGas(float v) override { gas = v; }
    void SetControlBrake(float v) override { brake = v; }
    void SetControlHandBrake(float v) override { handbrake = v; }
    float gas = -1.0f, brake = -1.0f, handbrake = -1.0f;
};

class TestSpline : public SuspensionSpline {
public:
    explicit TestSpline(const BehaviorParams& bp) : SuspensionSpline(bp) {}
    static Behavior* Construct(const BehaviorParams& bp)
    {
        return new (kMemCategory_Physics, "TestSpline", 0) TestSpline(bp);
    }
    using SuspensionSpline::DoSteering;
    using SuspensionSpline::mTires;
    void UseInput(IInput* input) { mInput = input; }
    float Split() const { return mDrivetrainInfo.TORQUE_SPLIT(); }
};
Behavior::Prototype gTestSpline(UCrc32("TestSpline"), TestSpline::Construct);

// A body turned by the given turns about x (pitch), at the given position.
UMath::Matrix4 Pitched(float turns, const UMath::Vector3& at)
{
    const float c = std::cos(kTwoPi * turns), s = std::sin(kTwoPi * turns);
    return UMath::Matrix4{{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, c, s, 0.0f}, {0.0f, -s, c, 0.0f}, {at.x, at.y, at.z, 1.0f}};
}

// A body turned by the given turns about z (roll), at the given position.
UMath::Matrix4 Rolled(float turns, const UMath::Vector3& at)
{
    const float c = std::cos(kTwoPi * turns), s = std::sin(kTwoPi * turns);
    return UMath::Matrix4{{c, s, 0.0f, 0.0f}, {-s, c, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {at.x, at.y, at.z, 1.0f}};
}

// A body turned by the given turns about y, at the given position.
UMath::Matrix4 Headed(float turns, const UMath::Vector3& at)
{
    UMath::Matrix4 m;
    VU0_MATRIX4setyrot(m, turns);
    m.v3 = UMath::Vector4{at.x, at.y, at.z, 1.0f};
    return m;
}

float DegreesBetweenUps(const UMath::Matrix4& a, const UMath::Matrix4& b)
{
    const float d = a.v1.x * b.v1.x + a.v1.y * b.v1.y + a.v1.z * b.v1.z;
    return std::acos(std::fmin(d, 1.0f)) * 180.0f / 3.14159265f;
}

class SplineSuspensionTest : public FlatGroundTest {
protected:
    TestSpline* MakeSpline()
    {
        TestSpline* s = MakeOn<TestSpline>("TestSpline");
        if (s == nullptr) return nullptr;
        mRest = BodyOf(*s).GetPosition().y;
        s->UseInput(&mInput);
        return s;
    }
    static IRigidBody& BodyOf(SuspensionSpline& s) { return *dynamic_cast<PVehicle*>(s.GetOwner())->GetRigidBody(); }
    static UMath::Matrix4 MatrixOf(SuspensionSpline& s)
    {
        UMath::Matrix4 m;
        BodyOf(s).GetMatrix4(m);
        return m;
    }
    void Settle(TestSpline& s, int steps = 30)
    {
        for (int i = 0; i < steps; ++i) {
            s.OnTaskSimulate(kDt);
            RigidBody::Update(kDt);
        }
    }

    RecordingInput mInput;
    float mRest = 0.0f;
};

TEST_F(SplineSuspensionTest, TheWheelsSteerAlongTheDriftBlendedWithTheScenesSteering)
{
    TestSpline* s = MakeSpline();
    ASSERT_NE(s, nullptr);
    struct Case {
        float x, z;             // local velocity
        float weight, request;  // the scene's steering
        float expected;         // turns
    };
    const float drift = std::atan2(2.0f, 10.0f) / kTwoPi * (1.0f - 0.8f * 10.0f / 50.0f);
    for (const Case& c : {Case{0.9f, 0.0f, 0.0f, 0.1f, 0.0f},        // below 1 m/s: nothing derived
                          Case{0.9f, 0.0f, 0.5f, 0.1f, 0.05f},       // ...only the weighted request
                          Case{2.0f, 10.0f, 0.0f, 0.1f, drift},      // along the drift, less at speed
                          Case{2.0f, -10.0f, 0.0f, 0.1f, -drift},    // backwards the other way
                          Case{2.0f, 10.0f, 1.0f, -0.1f, -0.1f},     // the request alone
                          Case{40.0f, 5.0f, 0.0f, 0.0f, 0.125f}}) {  // never past 45 degrees
        s->SetSteering(c.request, c.weight);
        Suspension::State state{};
        state.matrix = UMath::Matrix4::kIdentity;
        state.local_vel = UMath::Vector3{c.x, 0.0f, c.z};
        state.speed = std::sqrt(c.x * c.x + c.z * c.z);
        UMath::Vector3 right{}, left{};
        s->DoSteering(state, right, left);
        EXPECT_NEAR(s->GetWheelSteer(0), c.expected, 1e-4f) << c.x << " " << c.z << " " << c.weight;
        EXPECT_EQ(s->GetWheelSteer(2), 0.0f);
        EXPECT_NEAR(right.x, std::sin(kTwoPi * c.expected), 1e-4f);
    }
}

TEST_F(SplineSuspensionTest, LocksAndBurnoutWriteTheControlsAndTheDrivenWheelsSpin)
{
    TestSpline* s = MakeSpline();
    ASSERT_NE(s, nullptr);
    Settle(*s);
    ASSERT_EQ(s->GetNumWheelsOnGround(), 4);
    struct Case {
        bool front, rear;
        float brake, handbrake;
    };
    for (const Case& c : {Case{false, false, 0.0f, 0.0f}, Case{true, false, 0.0f, 0.0f},
                          Case{false, true, 0.0f, 1.0f}, Case{true, true, 1.0f, 0.0f}}) {
        s->SetBrakeLock(c.front, c.rear);
        s->OnTaskSimulate(kDt);
        EXPECT_EQ(mInput.brake, c.brake) << c.front << c.rear;
        EXPECT_EQ(mInput.handbrake, c.handbrake) << c.front << c.rear;
        EXPECT_EQ(mInput.gas, 0.5f);
        for (unsigned int i = 0; i < 4; ++i)
            EXPECT_EQ(s->GetWheelTraction(i), (i < 2 ? c.front : c.rear) ? 0.0f : 1.0f) << i;
    }

    // The demo car drives its rear wheels: only they take the burnout.
    ASSERT_EQ(s->Split(), 0.0f);
    s->SetBrakeLock(false, false);
    s->SetBurnout(5.0f);
    s->OnTaskSimulate(kDt);
    EXPECT_EQ(mInput.gas, 1.0f);
    for (unsigned int i = 0; i < 4; ++i) {
        EXPECT_EQ(s->mTires[i]->mBurnout, i < 2 ? 0.0f : 5.0f) << i;
        EXPECT_EQ(s->GetWheelForce(i).x, 0.0f);
        EXPECT_EQ(s->GetWheelForce(i).y, 0.0f);
        EXPECT_EQ(s->GetWheelForce(i).z, 0.0f);
    }
    EXPECT_NEAR(s->GetWheelSlip(2, false), 5.0f, 1e-3f);
    EXPECT_NEAR(s->GetWheelSlip(0, false), 0.0f, 1e-3f);

    // A restore returns the scene's controls to their defaults.
    s->RestoreState();
    EXPECT_EQ(s->GetBurnout(), 0.0f);
}

TEST(SplineDriveTest, TheFrontShareDecidesWhichAxlesTakeTheBurnout)
{
    struct Case {
        float split;
        bool front, rear;
    };
    for (const Case& c : {Case{0.0f, false, true}, Case{1.0f, true, false}, Case{0.4f, true, true}}) {
        EXPECT_EQ(SuspensionSpline::IsDriven(c.split, true), c.front) << c.split;
        EXPECT_EQ(SuspensionSpline::IsDriven(c.split, false), c.rear) << c.split;
    }
}

TEST_F(SplineSuspensionTest, APitchDipPeaksAtHalfItsLengthAndEndsAtItsLength)
{
    TestSpline* s = MakeSpline();
    ASSERT_NE(s, nullptr);
    float halfLength = 0.0f;
    s->GetWheelBase(nullptr, &halfLength);
    const float dip = 0.2f;
    const float peak = std::atan2(dip, 0.5f * halfLength) / kTwoPi;  // turns
    s->SetAnimPitch(-dip, 1.0f);
    float largest = 0.0f, largestAt = 0.0f;
    for (int step = 1; step <= 20; ++step) {
        s->NISCarTweaks(0.05f);
        if (std::fabs(s->GetAnimPitch()) > std::fabs(largest)) {
            largest = s->GetAnimPitch();
            largestAt = 0.05f * static_cast<float>(step);
        }
    }
    EXPECT_NEAR(largestAt, 0.5f, 1e-4f);
    EXPECT_NEAR(largest, -peak, 2e-4f);
    EXPECT_NEAR(s->GetAnimPitch(), 0.0f, 1e-5f);
    s->NISCarTweaks(0.05f);
    EXPECT_EQ(s->GetAnimPitch(), 0.0f) << "the dip has ended";
}

TEST_F(SplineSuspensionTest, AShakeFadesOnlyWithARamp)
{
    TestSpline* s = MakeSpline();
    ASSERT_NE(s, nullptr);
    // Cycles of 0.1 s over 1 s; the first sample lands at the start of the second cycle.
    s->SetAnimShake(0.2f, 0.1f, 0.0f, 1.0f);
    s->NISCarTweaks(0.1f);
    const float full = s->GetAnimShake();
    EXPECT_GT(std::fabs(full), 0.01f);
    // A ramp of 0.25 s fades in over three cycles: the second is at a third.
    s->SetAnimShake(0.2f, 0.1f, 0.25f, 1.0f);
    s->NISCarTweaks(0.1f);
    EXPECT_NEAR(s->GetAnimShake(), full / 3.0f, 1e-3f);
    s->NISCarTweaks(0.95f);
    EXPECT_EQ(s->GetAnimShake(), 0.0f);
}

TEST_F(SplineSuspensionTest, FollowingTheSceneLimitsTheTiltToHalfTheConstraint)
{
    struct Case {
        bool roll;
        float constraint, tiltDegrees, leftDegrees;
    };
    for (const Case& c : {Case{false, 0.0f, 10.0f, 0.0f}, Case{true, 0.0f, -10.0f, 0.0f},
                          Case{false, 80.0f, 10.0f, 10.0f}, Case{false, 80.0f, -50.0f, 40.0f},
                          Case{true, 80.0f, 50.0f, 40.0f}, Case{true, 200.0f, 50.0f, 40.0f}}) {
        TestSpline* s = MakeSpline();
        ASSERT_NE(s, nullptr);
        const UMath::Vector3 at{0.0f, mRest, 0.0f};
        const float turns = c.tiltDegrees / 360.0f;
        BodyOf(*s).PlaceObject(c.roll ? Rolled(turns, at) : Pitched(turns, at), at);
        s->SetConstraintAngle(c.constraint);
        EXPECT_TRUE(s->SetNISPosition(Headed(0.0f, UMath::Vector3{0.0f, 0.0f, 1.0f}), false, kDt));
        const UMath::Matrix4 body = MatrixOf(*s);
        EXPECT_NEAR(DegreesBetweenUps(body, UMath::Matrix4::kIdentity), c.leftDegrees, 0.05f)
            << c.roll << " " << c.constraint << " " << c.tiltDegrees;
        // The scene moves the car along the ground; its height stays the springs'.
        EXPECT_NEAR(BodyOf(*s).GetPosition().z, 1.0f, 1e-5f);
        EXPECT_NEAR(BodyOf(*s).GetPosition().y, mRest, 1e-5f);
        EXPECT_NEAR(BodyOf(*s).GetLinearVelocity().z, 1.0f / kDt, 1e-2f);
    }
}

TEST_F(SplineSuspensionTest, AHeadingAcrossHalfATurnTakesTheShorterWay)
{
    TestSpline* s = MakeSpline();
    ASSERT_NE(s, nullptr);
    // Facing +x the scene's heading passes from +pi to -pi.
    const UMath::Vector3 at{0.0f, 0.0f, 0.0f};
    s->SetNISPosition(Headed(0.249f, at), true, kDt);
    s->SetNISPosition(Headed(0.251f, at), false, kDt);
    EXPECT_NEAR(std::fabs(BodyOf(*s).GetAngularVelocity().y), kTwoPi * 0.002f / kDt, 1e-2f);
    // The body takes the scene's heading.
    const UMath::Matrix4 body = MatrixOf(*s);
    const UMath::Matrix4 scene = Headed(0.251f, at);
    EXPECT_NEAR(body.v2.x, scene.v2.x, 5e-4f);
    EXPECT_NEAR(body.v2.z, scene.v2.z, 5e-4f);
}

TEST_F(SplineSuspensionTest, UnderFullAnimationTheScenePlacesTheBodyExactly)
{
    TestSpline* s = MakeSpline();
    ASSERT_NE(s, nullptr);
    s->FullAnimationControl(1);
    EXPECT_TRUE(s->IsUnderFullAnimationControl());
    const UMath::Matrix4 scene = Pitched(0.05f, UMath::Vector3{3.0f, 7.0f, -2.0f});
    EXPECT_TRUE(s->SetNISPosition(scene, false, kDt));
    const UMath::Matrix4 body = MatrixOf(*s);
    EXPECT_NEAR(BodyOf(*s).GetPosition().y, 7.0f, 1e-5f);
    EXPECT_NEAR(DegreesBetweenUps(body, scene), 0.0f, 0.05f);

    // A re-seat hands the car back to the scene's following and restores its controls.
    s->SetBurnout(3.0f);
    s->SetConstraintAngle(10.0f);
    s->FullAnimationControl(2);
    s->SetNISPosition(Headed(0.0f, UMath::Vector3{0.0f, 0.0f, 0.0f}), false, kDt);
    EXPECT_FALSE(s->IsUnderFullAnimationControl());
    EXPECT_EQ(s->GetBurnout(), 0.0f);
}

}  // namespace
