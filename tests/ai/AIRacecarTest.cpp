// The AI racer's driver on the test car: targets and their register, the
// kinematic step of a car off the world, and the monitors (stuck after a
// wall hit, resting on the body, wrong way) on the race loop.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "activities/LocalPlayer.h"
#include "ai/AITarget.h"
#include "ai/AIVehicleRacecar.h"
#include "core/memory/MemoryOperators.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "sim/InterfaceStubs.h"
#include "sim/Sim.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/ITransmission.h"
#include "support/RaceCar.h"
#include "support/RaceLoop.h"
#include "support/ThrowingAsserts.h"

namespace {

// The racer's driver, with the resets it asks for recorded instead of done.
class RecordingRacer : public AIVehicleRacecar {
public:
    using AIVehicleRacecar::AIVehicleRacecar;
    using AIVehicle::UpdateSimplePhysics;
    using AIVehicle::UpdateBodyResting;
    struct Reset {
        std::string reason;
        float speed;
    };
    // The text is copied into a std::string, so tests compare its content. The car itself is left
    // alone and stays in the state that caused the reset, which lets a test step on and see
    // whether a second one is asked for.
    void ResetThroughResetable(const char* reason, float speed) override { mResets.push_back({reason, speed}); }
    std::vector<Reset> mResets;
};
Behavior* MakeRecordingRacer(const BehaviorParams& bp)
{
    return new (kMemCategory_AI, "RecordingRacer", 0) RecordingRacer(bp);
}
// The prototype enters the factory under this name's hash before any test runs. Both MakeRacer
// methods ask for the same string, so a change here has to be made there too.
Behavior::Prototype gRecordingRacer(UCrc32("RecordingRacerUnderTest"), MakeRecordingRacer);

constexpr float kDt = 1.0f / 30.0f;
// Metres per second in one mile per hour: 10 mph becomes 4.4703 m/s. The reset tuning's speeds are
// multiplied by it before they meet body velocities.
constexpr float kMph = 0.44703f;

class RacerDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mCars.Loaded());
        InitASinLut();
    }
    void TearDown() override
    {
        // Detaching goes through the car pointers, so it has to come before DeleteCars.
        for (PVehicle* car : mPlayerCars) car->DetachEntity();
        RaceCar::DeleteCars();
        if (GRaceStatus::fObj != nullptr) GRaceStatus::Shutdown();
    }

    PVehicle* MakeCar(const UMath::Vector3& at, const UMath::Vector3& heading = {1, 0, 0})
    {
        PVehicle* car = mCars.Make(at, heading, DRIVER_RACER);
        if (car != nullptr) car->Activate();
        return car;
    }
    // Makes a car, attaches a player if asked, then swaps the car's AI behavior for the recording
    // one. Returns null when a step fails, which callers check before going on. Each call replaces
    // mCar, so Body() and Gearbox() speak of the latest car.
    RecordingRacer* MakeRacer(const UMath::Vector3& at, bool player = false)
    {
        mCar = MakeCar(at);
        if (mCar == nullptr) return nullptr;
        if (player) {
            auto* local = dynamic_cast<LocalPlayer*>(Sim::IEntity::CreateInstance(UCrc32("LocalPlayer"), Sim::Param()));
            if (local == nullptr) return nullptr;
            local->SetSettings(0);
            mCar->AttachEntity(local);
            // Noted once the player is attached, so TearDown detaches just the cars that have one.
            mPlayerCars.push_back(mCar);
        }
        mCar->SetBehaviorOverride(UCrc32(BEHAVIOR_MECHANIC_AI.GetHash32()), UCrc32("RecordingRacerUnderTest"));
        mCar->CommitBehaviorOverrides();
        // The driver is fetched after the commit, because the one the car was made with has been
        // replaced by then. The cast gives null if another class of driver sits in the slot.
        return dynamic_cast<RecordingRacer*>(mCar->GetAIVehiclePtr());
    }
    // Needs a successful MakeRacer first, as mCar is dereferenced without a check.
    IRigidBody* Body() const { return mCar->GetSimable()->GetRigidBody(); }
    ITransmission* Gearbox() const { return UCOM::QueryInterface<ITransmission>(mCar->GetSimable()); }

    RaceCar mCars;
    PVehicle* mCar = nullptr;
    std::vector<PVehicle*> mPlayerCars;
};

TEST_F(RacerDriverTest, RacerCarsGetTheRacerDriverWithTheRacingGoal)
{
    PVehicle* car = MakeCar({60, 0.5f, 18});
    ASSERT_NE(car, nullptr);
    auto* racer = dynamic_cast<AIVehicleRacecar*>(car->GetAIVehiclePtr());
    ASSERT_NE(racer, nullptr);
    EXPECT_TRUE(racer->IsCurrentGoal(UCrc32("AIGoalRacer")));
    EXPECT_FALSE(racer->GaveHeadStart());
    // The cast picks the IRacer part of the driver. The same address from the query shows that the
    // car's simable hands out this very driver.
    EXPECT_EQ(static_cast<IRacer*>(racer), UCOM::QueryInterface<IRacer>(car->GetSimable()));
    racer->QuitRace();
    EXPECT_TRUE(racer->IsCurrentGoal(UCrc32("AIGoalRacer")));
    EXPECT_FALSE(racer->GetTarget()->IsValid());
}

TEST_F(RacerDriverTest, TargetsFollowRegisteredCarsAndLetGoOfCarsThatLeave)
{
    PVehicle* own = MakeCar({60, 0.5f, 18});
    // Ten metres further along x than the first car, which gives the distance of 10 and the
    // direction of +x checked below.
    PVehicle* other = MakeCar({70, 0.5f, 18});
    ASSERT_TRUE(own != nullptr && other != nullptr);
    ISimable* them = other->GetSimable();
    AITarget target(own->GetSimable());
    target.Aquire(them);
    ASSERT_TRUE(target.IsValid());
    EXPECT_EQ(target.GetSimable(), them);
    EXPECT_NEAR(target.GetDistTo(), 10.0f, 1e-3f);
    EXPECT_NEAR(target.GetDirTo().x, 1.0f, 1e-4f);
    EXPECT_EQ(target.GetPosition().x, them->GetPosition().x);

    // Aiming again at the same car keeps the record as it is.
    target.mDistTo = 123.0f;
    // The 123 written just before is a marker no real distance here equals. Had the second call
    // measured again, the distance would be back at 10.
    target.Aquire(them);
    EXPECT_EQ(target.GetDistTo(), 123.0f);

    // A copy aims at the same car; a moved car is tracked by both.
    AITarget copy(nullptr);
    // This record has no owner to measure from, so later checks look at its position and not at
    // its distance.
    copy.Aquire(&target);
    EXPECT_TRUE(copy.IsTarget(&target));
    them->GetRigidBody()->SetPosition({80, 0.5f, 18});
    // Track is given the car, not a record, and must reach both records from that. The owner still
    // stands at x = 60, so the new distance is 80 - 60 = 20.
    AITarget::Track(them);
    EXPECT_NEAR(target.GetDistTo(), 20.0f, 1e-3f);
    EXPECT_EQ(copy.GetPosition().x, 80.0f);

    // The car leaves: every record aimed at it is cleared, and it cannot be aimed at.
    RaceCar::DeleteCars();
    EXPECT_FALSE(target.IsValid());
    EXPECT_EQ(target.GetSimable(), nullptr);
    EXPECT_FALSE(copy.IsValid());
    EXPECT_FALSE(AITarget::CanAquire(them));
}

TEST(AITargetTest, FixedPointsCloserThanTenCentimetresAreOneTarget)
{
    AITarget a, b;
    a.Aquire(UMath::Vector3{10.0f, 0.0f, 10.0f});
    const struct {
        float gap;
        bool same;
    } cases[] = {{0.0f, true}, {0.05f, true}, {0.15f, false}, {-0.05f, true}, {-0.15f, false}};
    // Only b moves, along z. The gaps of 0.05 and 0.15 lie well to either side of the 0.1 limit,
    // clear of float rounding near 10, and the negative ones show that the order of the points
    // does not matter.
    for (const auto& c : cases) {
        b.Aquire(UMath::Vector3{10.0f, 0.0f, 10.0f + c.gap});
        EXPECT_EQ(a.IsTarget(&b), c.same) << c.gap;
    }
    b.Clear();
    EXPECT_FALSE(a.IsTarget(&b)) << "an invalid record is no target";
    b.Aquire({1, 2, 3}, {0, 0, 1}, true);
    EXPECT_TRUE(b.IsBreaker());
    EXPECT_EQ(b.GetSpeed(), 0.0f);
    // Aiming at a bare point must also wipe what the previous aim left behind: the breaker flag
    // and the direction, whose z was 1.
    b.Aquire(UMath::Vector3{1, 2, 3});
    EXPECT_FALSE(b.IsBreaker());
    EXPECT_EQ(b.GetDirection().z, 0.0f);
}

TEST(AITargetTest, TheRegisterHoldsSixteenObjectsOnceEach)
{
    // One host each: a host holds one interface of a kind.
    std::vector<std::unique_ptr<UCOM::Object>> hosts;
    // Declared after the hosts, so the stubs are destroyed first, while the hosts they were built
    // on still exist.
    std::vector<std::unique_ptr<Stubs::StubSimable>> things;
    // The bound is inclusive, which makes one object more than the register can hold.
    for (int i = 0; i <= AITarget::kMaxValidTargets; ++i) {
        hosts.push_back(std::make_unique<UCOM::Object>(1));
        things.push_back(std::make_unique<Stubs::StubSimable>(hosts.back().get()));
    }
    std::vector<ISimable*> added;
    for (auto& t : things) {
        // The register is static and may already hold entries, so the loop watches its count
        // rather than counting its own additions. Even from an empty register it stops before the
        // last object, which is therefore the newcomer below.
        if (AITarget::NumRegistered() == AITarget::kMaxValidTargets) break;
        AITarget::Register(t.get());
        added.push_back(t.get());
    }
    ISimable* late = things.back().get();
    AITarget::Register(late);
    EXPECT_EQ(AITarget::NumRegistered(), AITarget::kMaxValidTargets);
    EXPECT_FALSE(AITarget::CanAquire(late)) << "a full register refuses newcomers";
    AITarget record;
    record.Aquire(late);
    EXPECT_FALSE(record.IsValid());

    ASSERT_FALSE(added.empty());
    // The register is still full here. A newcomer was turned away quietly, but an object already
    // listed trips the duplicate assertion.
    EXPECT_NE(FailureOf([&] { AITarget::Register(added[0]); })
                  .find("std::find(TheValidTargets.begin(),TheValidTargets.end(),who)==TheValidTargets.end()"),
              std::string::npos);
    EXPECT_NE(FailureOf([&] { AITarget::UnRegister(late); }).find("iter!=TheValidTargets.end()"), std::string::npos);
    EXPECT_NE(FailureOf([&] { AITarget::Register(nullptr); }).find("Failed! who:"), std::string::npos);
    // The register outlives this test while the stubs do not, so their entries must go. The
    // newcomer is left out because removing an unlisted object trips the assertion checked above.
    for (ISimable* s : added) AITarget::UnRegister(s);
}

TEST_F(RacerDriverTest, OnlyComputerDrivenCarsOffTheWorldGoKinematic)
{
    RecordingRacer* racer = MakeRacer({60, 0.5f, 18});
    ASSERT_NE(racer, nullptr);
    // No world is loaded here: the car cannot be put on the ground.
    EXPECT_FALSE(mCar->SetVehicleOnGround({60, 0.5f, 18}, {1, 0, 0}));
    ASSERT_TRUE(mCar->IsOffWorld());
    EXPECT_TRUE(racer->ShouldDoSimplePhysics());
    mCar->SetStaging(1);
    EXPECT_FALSE(racer->ShouldDoSimplePhysics()) << "staging";
    mCar->SetStaging(0);
    // ShouldDoSimplePhysics only answered the question; Update acts on it and switches the car's
    // physics mode.
    racer->Update(kDt);
    EXPECT_TRUE(racer->IsSimplePhysicsActive());
    EXPECT_EQ(mCar->GetPhysicsMode(), PHYSICS_MODE_EMULATED);

    // From here mCar is the player's car, placed off the world in the same way, so the player is
    // what makes the difference.
    RecordingRacer* player = MakeRacer({60, 0.5f, 30}, true);
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(mCar->SetVehicleOnGround({60, 0.5f, 30}, {1, 0, 0}));
    ASSERT_TRUE(mCar->IsOffWorld());
    EXPECT_FALSE(player->ShouldDoSimplePhysics());
    player->Update(kDt);
    EXPECT_FALSE(player->IsSimplePhysicsActive());
    EXPECT_EQ(mCar->GetPhysicsMode(), PHYSICS_MODE_SIMULATED);
}

TEST_F(RacerDriverTest, KinematicStepHeadsForTheTargetAndReversesAtHalfSpeed)
{
    RecordingRacer* racer = MakeRacer({60, 0.5f, 18});
    ASSERT_NE(racer, nullptr);
    ASSERT_NE(Gearbox(), nullptr);
    racer->EnableSimplePhysics();
    const UMath::Vector3 start = Body()->GetPosition();
    // Straight ahead along x, level once raised by the step's one metre.
    racer->SetDriveTarget({start.x + 50.0f, start.y - 1.0f, start.z});
    racer->SetDriveSpeed(10.0f);
    // The expected 10 m/s needs a top speed above 13.33, as 13.33 * 0.75 is 10. A car tuned slower
    // stops the test here instead of failing on confusing numbers.
    ASSERT_GT(racer->GetTopSpeed() * 0.75f, 10.0f);

    struct Case {
        GearID gear;
        float velocity;
    } cases[] = {{G_FIRST, 10.0f}, {G_REVERSE, -5.0f}};
    // Position and velocity are put back for each gear, since a step changes both. One step of
    // 1/30 s moves the car 10 / 30 = 0.333 m forward, or 5 / 30 = 0.167 m back in reverse.
    for (const Case& c : cases) {
        Gearbox()->Shift(c.gear);
        ASSERT_EQ(Gearbox()->IsReversing(), c.gear == G_REVERSE);
        Body()->SetPosition(start);
        Body()->SetLinearVelocity({10.0f, 0.0f, 0.0f});
        racer->UpdateSimplePhysics(kDt);
        EXPECT_NEAR(Body()->GetLinearVelocity().x, c.velocity, 1e-3f) << c.gear;
        EXPECT_NEAR(Body()->GetPosition().x, start.x + c.velocity * kDt, 1e-3f) << c.gear;
        EXPECT_EQ(Body()->GetAngularVelocity().y, 0.0f);
    }

    // A target on the body gives no direction: the car holds its place.
    Gearbox()->Shift(G_FIRST);
    Body()->SetPosition(start);
    Body()->SetLinearVelocity({10.0f, 0.0f, 0.0f});
    racer->SetDriveTarget({start.x, start.y - 1.0f, start.z});
    EXPECT_EQ(FailureOf([&] { racer->UpdateSimplePhysics(kDt); }), "");
    // Compared exactly: the car must not creep at all, and the 10 m/s it had before the step is
    // dropped.
    EXPECT_EQ(Body()->GetPosition().x, start.x);
    EXPECT_EQ(Body()->GetLinearVelocity().x, 0.0f);
}

TEST_F(RacerDriverTest, SlowAfterAHardWallHitTheCarIsResetOnce)
{
    RecordingRacer* racer = MakeRacer({60, 0.5f, 18});
    ASSERT_NE(racer, nullptr);
    // Thresholds are read from the tuning, so the hits below stay just over or just under the
    // limits when the data changes.
    const Attrib::Gen::carreset reset(Attrib::StringToKey("default"), 0);
    ASSERT_GT(reset.WALL_HIT_TIME(), 0.0f);
    Sim::Collision::Info hit;
    hit.type = Sim::Collision::Info::WORLD;
    hit.force = reset.WALL_HIT_FORCE() + 1.0f;
    // The tuning's speed is in mph; one metre per second is added after converting, so the hit is
    // over the limit.
    hit.closingVel = {kMph * reset.WALL_HIT_SPEED() + 1.0f, 0.0f, 0.0f};
    Body()->SetLinearVelocity({0.0f, 0.0f, 0.0f});
    const auto observe = [&] {
        // Runs a second past the observation time in steps of 0.1 s, so that an observation begun
        // by one case has run out before the next case starts.
        for (float t = 0.0f; t < reset.WALL_HIT_TIME() + 1.0f; t += 0.1f) racer->UpdateStuckAfterCollision(0.1f);
    };

    // Hits while reversing, and weak hits, start no observation.
    Gearbox()->Shift(G_REVERSE);
    racer->OnCollision(hit);
    observe();
    // Back in a forward gear, so the weak force is the one thing that can rule out the next hit.
    Gearbox()->Shift(G_FIRST);
    Sim::Collision::Info weak = hit;
    weak.force = reset.WALL_HIT_FORCE() - 1.0f;
    racer->OnCollision(weak);
    observe();
    EXPECT_TRUE(racer->mResets.empty());

    racer->OnCollision(hit);
    observe();
    // The recorder leaves the car standing where it was, so a single entry shows that the
    // observation ends with its reset.
    ASSERT_EQ(racer->mResets.size(), 1u);
    EXPECT_EQ(racer->mResets[0].reason, "Car Reset reason: stuck after collision\n");
    EXPECT_FLOAT_EQ(racer->mResets[0].speed, kMph * reset.STUCK_RESET_SPEED());

    // Moving on after the hit is no reason for a reset.
    racer->OnCollision(hit);
    // Set after the hit, at 5 m/s above the stuck speed, so the observation starts but finds the
    // car on its way.
    Body()->SetLinearVelocity({kMph * reset.STUCK_SPEED() + 5.0f, 0.0f, 0.0f});
    observe();
    EXPECT_EQ(racer->mResets.size(), 1u);
}

// ---- on the race loop --------------------------------------------------------------------

class RacerMonitorTest : public RaceLoopTest {
protected:
    void SetUp() override
    {
        RaceLoopTest::SetUp();
        // Built here and not as a plain member, because a member would be constructed before the
        // base SetUp has laid out the race loop.
        mCars = std::make_unique<RaceCar>();
        ASSERT_TRUE(mCars->Loaded());
        GRaceStatus::Init();
    }
    void TearDown() override
    {
        // Cars go first, while the race status and the road loop they drove on are still there;
        // the base class clears up last.
        RaceCar::DeleteCars();
        mCars.reset();
        if (GRaceStatus::Exists()) GRaceStatus::Shutdown();
        RaceLoopTest::TearDown();
    }
    // A recording racer on the bottom straight, whose segment runs along +x.
    RecordingRacer* MakeRacer(const UMath::Vector3& heading, float y = 0.5f)
    {
        mCar = mCars->Make({60, y, 18}, heading, DRIVER_RACER);
        if (mCar == nullptr) return nullptr;
        mCar->Activate();
        mCar->SetBehaviorOverride(UCrc32(BEHAVIOR_MECHANIC_AI.GetHash32()), UCrc32("RecordingRacerUnderTest"));
        mCar->CommitBehaviorOverrides();
        return dynamic_cast<RecordingRacer*>(mCar->GetAIVehiclePtr());
    }
    IRigidBody* Body() const { return mCar->GetSimable()->GetRigidBody(); }

    std::unique_ptr<RaceCar> mCars;
    PVehicle* mCar = nullptr;
};

TEST_F(RacerMonitorTest, RacerTurnedAgainstTheRoadFacesTheWrongWayOnlyWhileActivelyRacing)
{
    RecordingRacer* ai = MakeRacer({-1, 0, 0});
    ASSERT_NE(ai, nullptr);
    GRacerInfo* racer = GRaceStatus::Get().AddSimablePlayer(mCar);
    ASSERT_NE(racer, nullptr);

    ai->UpdateWrongWay(kDt);
    EXPECT_FALSE(ai->IsFacingWrongWay()) << "not actively racing yet";

    GRaceStatus::Get().SetActivelyRacing(true);
    ai->UpdateWrongWay(kDt);
    EXPECT_TRUE(ai->IsFacingWrongWay());
    // Half a turn may be reported as plus or minus pi, hence the absolute value.
    EXPECT_NEAR(std::fabs(ai->GetAngleFromCorrectWay()), 3.14159f, 0.05f);
    racer->mTimeFacingWrongWay = 0.0f;
    // The driver refreshes its flag before the racer's record adds the step. Three steps of 1/30 s
    // make 0.1 s.
    for (int i = 0; i < 3; ++i) {
        ai->UpdateWrongWay(kDt);
        racer->Update(kDt);
    }
    EXPECT_NEAR(racer->mTimeFacingWrongWay, 3 * kDt, 1e-4f);

    // Segments without a race direction never count for a racing car.
    for (int s = 0; s < RaceLoop::kNumSegments; ++s) Seg(s).fFlags |= kSegNoRaceDirection;
    ai->UpdateWrongWay(kDt);
    EXPECT_FALSE(ai->IsFacingWrongWay());
    // The flags are taken off again, or the last check would pass for want of a race direction
    // instead of the car's heading.
    for (int s = 0; s < RaceLoop::kNumSegments; ++s) Seg(s).fFlags &= ~static_cast<unsigned int>(kSegNoRaceDirection);

    // Turned round along the road it faces the right way.
    UMath::Matrix4 along = UMath::Matrix4::kIdentity;
    // The third row is the car's forward axis, here +x like the road. With up left at +y, the
    // first row must be -z to keep the axes a proper rotation.
    along.v0 = {0, 0, -1, 0};
    along.v2 = {1, 0, 0, 0};
    Body()->SetOrientation(along);
    ai->UpdateWrongWay(kDt);
    EXPECT_FALSE(ai->IsFacingWrongWay());
    EXPECT_NEAR(ai->GetAngleFromCorrectWay(), 0.0f, 0.05f);
}

TEST_F(RacerMonitorTest, CarRestingOnItsBodyIsResetOnceThenNotAgainForFiveSeconds)
{
    RecordingRacer* ai = MakeRacer({1, 0, 0}, 1.2f);
    ASSERT_NE(ai, nullptr);
    // Nose up by 40 degrees, the rear wheels on the ground.
    const float c = std::cos(0.7f), s = std::sin(0.7f);
    UMath::Matrix4 pitched = UMath::Matrix4::kIdentity;
    pitched.v0 = {0, 0, -1, 0};
    pitched.v1 = {-s, c, 0, 0};
    // Forward is (0.765, 0.644, 0) for 0.7 radians. The up row is tilted by the same angle, so the
    // rows stay at right angles.
    pitched.v2 = {c, s, 0, 0};
    Body()->SetOrientation(pitched);
    Body()->SetLinearVelocity({0, 0, 0});
    // The suspension is stepped after the body is turned, so the wheel heights read below belong
    // to the pitched car.
    mCar->DoBehaviorSimulate(UCrc32(BEHAVIOR_MECHANIC_SUSPENSION.GetHash32()), kDt);
    const ISuspension* suspension = UCOM::QueryInterface<ISuspension>(mCar->GetSimable());
    ASSERT_NE(suspension, nullptr);
    const float front = 0.5f * (suspension->GetWheelPos(0).y + suspension->GetWheelPos(1).y);
    const float rear = 0.5f * (suspension->GetWheelPos(2).y + suspension->GetWheelPos(3).y);
    ASSERT_GT(std::fabs(front - rear), 0.3f);

    Sim::Collision::Info ground;
    ground.type = Sim::Collision::Info::GROUND;
    ai->OnCollision(ground);
    const Attrib::Gen::carreset reset(Attrib::StringToKey("default"), 0);
    const auto rest = [&](float seconds) {
        // A quarter of a second is exact in binary, so the step count does not drift: 4.5 s is 18
        // steps.
        for (float t = 0.0f; t < seconds; t += 0.25f) ai->UpdateBodyResting(0.25f);
    };
    rest(reset.BODY_RESTING_TIME() + 0.5f);
    ASSERT_EQ(ai->mResets.size(), 1u);
    EXPECT_EQ(ai->mResets[0].reason, "Car Reset reason: Body colliding no wheels colliding\n");
    EXPECT_FLOAT_EQ(ai->mResets[0].speed, kMph * reset.BODY_RESTING_RESET_SPEED());
    // The first rest ran up to half a second past the reset, so another 4.5 s stays within the
    // five seconds of cool-down.
    rest(4.5f);
    EXPECT_EQ(ai->mResets.size(), 1u) << "the cool-down holds off a second reset";
    rest(reset.BODY_RESTING_TIME() + 1.0f);
    EXPECT_EQ(ai->mResets.size(), 2u);

    // A ground hit on the side of the body is no resting on it.
    Sim::Collision::Info side = ground;
    // The car heads along +x, so an arm along z puts the contact 1.5 m out to its side.
    side.armA = {0, 0, 1.5f};
    ai->OnCollision(side);
    // Six seconds beyond the resting time outlast the cool-down of the second reset, so the
    // cool-down cannot be what keeps a third away.
    rest(reset.BODY_RESTING_TIME() + 6.0f);
    EXPECT_EQ(ai->mResets.size(), 2u);
}

TEST_F(RacerMonitorTest, KinematicCarReturnsToTheGroundUnlessNoGroundIsThere)
{
    RecordingRacer* ai = MakeRacer({1, 0, 0});
    ASSERT_NE(ai, nullptr);
    ai->EnableSimplePhysics();
    ASSERT_EQ(mCar->GetPhysicsMode(), PHYSICS_MODE_EMULATED);
    Body()->SetLinearVelocity({12.0f, 0.0f, 0.0f});
    ai->DisableSimplePhysics(false);
    EXPECT_FALSE(ai->IsSimplePhysicsActive());
    EXPECT_EQ(mCar->GetPhysicsMode(), PHYSICS_MODE_SIMULATED);
    EXPECT_NEAR(Body()->GetSpeed(), 12.0f, 0.05f) << "the car keeps its pace";

    // Far off the loaded ground the car stays kinematic, unless forced.
    Body()->SetPosition({5000.0f, 0.5f, 5000.0f});
    ai->EnableSimplePhysics();
    ai->DisableSimplePhysics(false);
    EXPECT_TRUE(ai->IsSimplePhysicsActive());
    // Passing true ends the kinematic mode even with no ground to stand on, where false has just
    // left it running.
    ai->DisableSimplePhysics(true);
    EXPECT_FALSE(ai->IsSimplePhysicsActive());
}

TEST_F(RacerMonitorTest, PreparedRacerStandsOnItsGridSlotAndStartsInTheRaceStyle)
{
    RecordingRacer* ai = MakeRacer({1, 0, 0});
    ASSERT_NE(ai, nullptr);
    // Starting out kinematic shows that PrepareForRace itself brings the car back to full
    // simulation.
    ai->EnableSimplePhysics();
    RacePreparationInfo info{};
    info.Position = {50.0f, 0.0f, 18.0f};
    info.Direction = {1.0f, 0.0f, 0.0f};
    info.Speed = 5.0f;
    ai->PrepareForRace(info);
    EXPECT_FALSE(ai->IsSimplePhysicsActive());
    // Height is not compared, since the slot gives just y = 0 and the car's body rides above the
    // ground.
    EXPECT_NEAR(Body()->GetPosition().x, 50.0f, 0.01f);
    EXPECT_NEAR(Body()->GetPosition().z, 18.0f, 0.01f);
    EXPECT_NEAR(Body()->GetSpeed(), 5.0f, 0.05f);

    IEngine* engine = UCOM::QueryInterface<IEngine>(mCar->GetSimable());
    ASSERT_NE(engine, nullptr);
    // A stun is set beforehand so that the zero checked below has to come from StartRace.
    ai->SetStunTime(2.0f);
    ai->StartRace(STYLE_DRAG);
    EXPECT_EQ(mCar->GetDriverStyle(), STYLE_DRAG);
    EXPECT_EQ(ai->GetStunTime(), 0.0f);
    EXPECT_TRUE(ai->IsCurrentGoal(UCrc32("AIGoalRacer"))) << "not a drag race";
    // A computer racer starts with nitrous for its start-up skill.
    if (engine->GetStagingMaxNitro() * ai->GetSkill(kAISkill_StartUpBoostSkill, false) > 0.0f) {
        // Checked only for a positive product: with no staging nitrous in the tuning, or a skill
        // of zero, there is nothing to hand out.
        EXPECT_GT(engine->GetPowerslideNOSCapacity(), 0.0f);
    }
    // The style is still STYLE_DRAG at this point, so the check shows that quitting puts the
    // racing style back.
    ai->QuitRace();
    EXPECT_EQ(mCar->GetDriverStyle(), STYLE_RACING);
}

}  // namespace
