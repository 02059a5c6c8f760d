// The vehicle object: creation and its failures, NOS flags, the vehicle
// lists, the light task, the physics modes and the physics step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "physics/PhysicsUpgrades.h"
#include "physics/RigidBody.h"
#include "sim/interfaces/IArticulatedVehicle.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/SimTask.h"
#include "support/ThrowingAsserts.h"
#include "VehicleFixture.h"

namespace {

using namespace VehicleFixture;

// A tractor's body: a full rigid body that pulls a trailer the test hands it.
class TractorBody : public RigidBody, public IArticulatedVehicle {
public:
    TractorBody(const BehaviorParams& bp, const RBComplexParams& params, unsigned char slot)
        : RigidBody(bp, params, slot), IArticulatedVehicle(bp.fowner)
    {
    }
    // Null until a test sets trailer. IsHitched reads the same pointer, so handing over a trailer
    // is what hitches it, and SetHitch leaves the hitch as the test set it.
    IVehicle* GetTrailer() const override { return trailer; }
    void SetHitch(bool) override {}
    void Pose() override { ++poses; }
    bool IsHitched() const override { return trailer != nullptr; }
    // The new body takes the lowest index whose mMaps entry is null: with entries 0 and 1 in use,
    // it gets slot 2.
    static Behavior* Make(const BehaviorParams& bp)
    {
        unsigned char slot = 0;
        while (RigidBody::mMaps[slot] != nullptr) ++slot;
        return new (kMemCategory_Physics, "TractorBody", 0) TractorBody(bp, *bp.fparams.As<RBComplexParams>(), slot);
    }
    IVehicle* trailer = nullptr;
    int poses = 0;
};
// Built during static initialisation, before the tests run. The name has to match the
// BEHAVIOR_MECHANIC_RIGIDBODY string of the "tractor" tuning in AddCars, or that car would not get
// this body.
Behavior::Prototype gTractorBody(UCrc32("TractorBody"), TractorBody::Make);

class PVehicleTest : public VehicleTest {
protected:
    void AddCars(VaultWriter::VaultBuilder& db) override
    {
        AddCar(db, "nameless")->SetStringKey("VehicleName", "");
        // Added straight to the vault rather than through AddCar, with no VehicleName set. It has
        // a collision key so that the halt it meets is the one about the name, not the one about
        // the bounds.
        db.AddCollection("pvehicle", "unnamed")->SetUInt("CollisionKey", Attrib::StringHash32("carbox"));
        AddCar(db, "shapeless")->SetUInt("CollisionKey", Attrib::StringHash32("nosuchshape"));
        AddCar(db, "typeless")->SetStringKey("MODEL", "nosuchmodel");
        AddCar(db, "trailer", "TRAILER");
        AddCar(db, "tractor")->SetStringKey("BEHAVIOR_MECHANIC_RIGIDBODY", "TractorBody");
        // Racing classes 1, 7, and two values past the 8-entry table.
        VaultWriter::CollectionBuilder* drafter = AddCar(db, "drafter");
        // Index into the RacingClassesWeCanDraft array: the four values land in entries 0 to 3, so
        // the car's count is 4 although two of them lie past the table.
        int i = 0;
        for (int racingClass : {1, 7, 8, 200}) drafter->SetInt("RacingClassesWeCanDraft", racingClass, i++);
        // NOS parts that go up to level 2 and level 4.
        db.AddCollection("nos", "nos_stock");
        db.AddCollection("nos", "nos_top");
        // "nos2" and "nos4" hold the same two parts and differ in nos_upgrades alone. A request
        // for level 3 fits within 4 but not within 2, which gives the NOS test both outcomes.
        for (int top : {2, 4}) {
            VaultWriter::CollectionBuilder* car = AddCar(db, "nos" + std::to_string(top));
            car->SetRefSpec("nos", "nos", "nos_stock", 0);
            car->SetRefSpec("nos", "nos", "nos_top", 1);
            car->SetInt("nos_upgrades", top);
        }
    }
};

TEST_F(PVehicleTest, FailedCreationIsNullUnlessCriticalThenHalts)
{
    struct Case {
        const char* car;
        const char* halt;  // the critical request's halt
    };
    const Case cases[] = {
        {"no_such_car", "!is_critical"},
        {"shapeless", "data error in an unnamed file: no collision bounds"},  // no pack holds its shape
        // no car model, so no resource: the vault the car came from is damaged
        {"typeless", "typeless: the car's model \"nosuchmodel\" is not one the game has"},
        {"unnamed", "vehicle_name!=NULL"},  // a tuning without a vehicle name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.car);
        EXPECT_EQ(Make(c.car, DRIVER_TRAFFIC, 0), nullptr);
        // Turns a halt into an AssertionThrown exception for the rest of this pass. It comes after
        // the plain request, which is expected to return null without a halt.
        ThrowingAsserts guard;
        try {
            Make(c.car, DRIVER_TRAFFIC, VehicleParams::kCritical);
            ADD_FAILURE() << "no halt";
        } catch (const AssertionThrown& e) {
            EXPECT_NE(std::string(e.what()).find(c.halt), std::string::npos) << e.what();
        }
    }
    // The eight failed requests must leave no half-made car behind.
    EXPECT_EQ(CountCars(), 0);
    // An empty name is still a name.
    EXPECT_NE(Make("nameless", DRIVER_TRAFFIC), nullptr);
}

TEST_F(PVehicleTest, MadeCarIsItsOwnOwnerWithItsTuningAndResource)
{
    PVehicle* car = Make("car", DRIVER_RACER, VehicleParams::kSpooled | VehicleParams::kLowRez);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->GetSimableType(), SIMABLE_VEHICLE);
    EXPECT_EQ(car->GetOwner(), static_cast<ISimable*>(car));
    EXPECT_STREQ(car->GetVehicleName(), "car");
    EXPECT_EQ(car->GetVehicleKey(), Attrib::StringToKey("car"));
    // With no upgrade flags both keys name the same collection. The NOS test covers a car whose
    // tuning was changed, where the stock key must still give the original.
    EXPECT_EQ(car->GetStockVehicleKey(), Attrib::StringToKey("car"));
    EXPECT_EQ(car->GetVehicleClass(), UCrc32("CAR"));
    EXPECT_EQ(car->GetModelType(), 0);
    EXPECT_TRUE(car->IsSpooled());
    EXPECT_TRUE(car->IsLowRez());
    EXPECT_EQ(car->GetPhysicsMode(), PHYSICS_MODE_SIMULATED);
    EXPECT_EQ(car->GetViewportFlags(), -1);
    EXPECT_EQ(car->GetCullPixelSize(), 6);
    EXPECT_FLOAT_EQ(car->GetCullDistance(), 50.0f);
    EXPECT_FLOAT_EQ(car->GetDraftZoneModifier(), 1.0f);
    EXPECT_EQ(car->GetCacheName(), nullptr);
    EXPECT_EQ(PVehicle::mInstances.GetHead(), car);
    EXPECT_NE(car->GetRigidBody(), nullptr);
    EXPECT_FALSE(car->IsLoading());
    Physics::Info::Performance performance(1, 1, 1);
    EXPECT_FALSE(car->GetPerformance(performance));  // none matched
}

// The level is the smaller of 3 and the car's nos_upgrades: min(3, 4) = 3 for "nos4" and min(3, 2)
// = 2 for "nos2". Stripping wins when both flags are set, and a car without NOS parts stays at 0
// but is still made.
TEST_F(PVehicleTest, NOSFlagsInstallUpToLevelThreeOrTheTopLevelAndStrip)
{
    using namespace Physics::Upgrades;
    struct Case {
        const char* car;
        unsigned int flags;
        int level;
    };
    const Case cases[] = {
        {"nos4", VehicleParams::kInstallNOS, 3},
        {"nos2", VehicleParams::kInstallNOS, 2},  // tops out below 3: its top level, not none
        {"nos4", VehicleParams::kInstallNOS | VehicleParams::kStripNOS, 0},
        {"car", VehicleParams::kInstallNOS, 0},  // no NOS part at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.car) + " " + std::to_string(c.flags));
        PVehicle* car = Make(c.car, DRIVER_TRAFFIC, c.flags);
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(GetPart(car->GetVehicleAttributes(), PUT_NOS).Level, c.level);
        // An installed part puts the car on a changed tuning, yet the stock key must keep naming
        // the collection the car was requested by.
        if (c.level > 0) {
            EXPECT_EQ(car->GetStockVehicleKey(), Attrib::StringToKey(c.car));  // run-time tuning
        }
        delete car;
    }
}

TEST_F(PVehicleTest, ListsFollowTheDriverClass)
{
    using Lists = std::vector<eVehicleList>;
    struct Case {
        DriverClass driver;
        Lists lists;  // besides VEHICLE_ALL
    };
    const Case cases[] = {
        {DRIVER_HUMAN, {VEHICLE_PLAYERS, VEHICLE_RACERS, VEHICLE_ACTIVERACERS}},
        {DRIVER_TRAFFIC, {VEHICLE_AI, VEHICLE_AITRAFFIC}},
        {DRIVER_COP, {VEHICLE_AI, VEHICLE_AICOPS}},
        {DRIVER_ROADBLOCKCOP, {VEHICLE_AI, VEHICLE_AICOPS}},
        {DRIVER_RACER, {VEHICLE_AI, VEHICLE_AIRACERS, VEHICLE_RACERS, VEHICLE_ACTIVERACERS}},
        {DRIVER_REMOTE, {VEHICLE_PLAYERS, VEHICLE_RACERS, VEHICLE_REMOTE, VEHICLE_ACTIVERACERS}},
        {DRIVER_REMOTE_RACER, {VEHICLE_RACERS, VEHICLE_REMOTE, VEHICLE_ACTIVERACERS}},
        {DRIVER_GHOST, {VEHICLE_GHOST}},
        {DRIVER_SCRIPTEDCAR, {VEHICLE_AI, VEHICLE_SCRIPTEDCAR}},
        {DRIVER_NONE, {}},
        {DRIVER_NIS, {}},
    };
    // Collects the lists that hold the car, in rising enum order. A car entered twice in one list
    // shows up twice and fails the comparison. VEHICLE_ALL is left out here and checked on its own
    // below.
    const auto listsOf = [](const IVehicle* car) {
        Lists in;
        for (unsigned int l = VEHICLE_ALL + 1; l < VEHICLE_MAX; ++l) {
            for (const IVehicle* v : IVehicle::GetList(static_cast<eVehicleList>(l))) {
                if (v == car) in.push_back(static_cast<eVehicleList>(l));
            }
        }
        return in;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver);
        PVehicle* car = Make("car", c.driver);
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(IVehicle::First(VEHICLE_ALL), car);
        Lists expected = c.lists;
        // The table may name its lists in any order, while listsOf answers in enum order, so the
        // copy is sorted before the two are compared.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(listsOf(car), expected);
        delete car;
        EXPECT_EQ(IVehicle::Count(VEHICLE_ALL), 0u);
    }

    PVehicle* racer = Make("car", DRIVER_HUMAN);
    racer->Deactivate();
    // The literals from here on are not sorted, so they must be written in enum order.
    // Deactivating trades VEHICLE_ACTIVERACERS for VEHICLE_INACTIVE and keeps the driver's other
    // lists.
    EXPECT_EQ(listsOf(racer), (Lists{VEHICLE_PLAYERS, VEHICLE_RACERS, VEHICLE_INACTIVE}));
    EXPECT_FALSE(racer->IsActive());
    racer->Activate();
    EXPECT_EQ(listsOf(racer), (Lists{VEHICLE_PLAYERS, VEHICLE_RACERS, VEHICLE_ACTIVERACERS}));
    racer->SetDriverClass(DRIVER_TRAFFIC);
    EXPECT_EQ(listsOf(racer), (Lists{VEHICLE_AI, VEHICLE_AITRAFFIC}));

    // The table's DRIVER_NONE car is in no list, so it is the TRAILER class, not the driver, that
    // puts this one in VEHICLE_TRAILERS.
    PVehicle* trailer = Make("trailer", DRIVER_NONE);
    EXPECT_EQ(listsOf(trailer), (Lists{VEHICLE_TRAILERS}));
}

TEST_F(PVehicleTest, DraftableRacingClassesIgnoreValuesPastTheTable)
{
    PVehicle* car = Make("drafter", DRIVER_RACER);
    ASSERT_NE(car, nullptr);
    // The count is that of the tuning's entries, out-of-range values included. The lookup below
    // gives true for 1 and 7 alone, and false for 8 and 200 although the tuning names them.
    EXPECT_EQ(car->GetNumRacingClassesWeCanDraft(), 4u);
    for (unsigned int i = 0; i < 8; ++i) EXPECT_EQ(car->IsRacingClassesWeCanDraft(i), i == 1 || i == 7) << i;
    EXPECT_FALSE(car->IsRacingClassesWeCanDraft(8));
    EXPECT_FALSE(car->IsRacingClassesWeCanDraft(200));
}

TEST_F(PVehicleTest, LightTaskRateAndBrakeLightDelay)
{
    struct Case {
        DriverClass driver;
        float rate;
    };
    for (const Case& c : {Case{DRIVER_HUMAN, 1.0f}, Case{DRIVER_TRAFFIC, 0.25f}, Case{DRIVER_COP, 0.5f},
                          Case{DRIVER_RACER, 0.5f}}) {
        PVehicle* car = Make("car", c.driver);
        const SimTask* task = SimTask::Find(car->GetLightTask());
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(task->mSchedule, 11);
        EXPECT_FLOAT_EQ(task->mRate, c.rate) << c.driver;
        delete car;
    }

    // A racer's brake lights wait for more than 0.1 s of braking; reversing
    // lights the reverse lights.
    PVehicle* racer = Make("car", DRIVER_RACER);
    TestAI* ai = Find<TestAI>(*racer, BEHAVIOR_MECHANIC_AI);
    ASSERT_NE(ai, nullptr);
    ai->mBrake = 1.0f;
    // Calling OnTask directly lets the test choose the elapsed time. Braking time adds up over the
    // calls: 0.06 s is still within the wait of 0.1 s, and 0.12 s after the second call is past
    // it.
    racer->OnTask(racer->GetLightTask(), 0.06f);
    EXPECT_FALSE(racer->IsGlareOn(VehicleFX::LIGHT_BRAKELIGHTS));
    racer->OnTask(racer->GetLightTask(), 0.06f);
    // Compares the whole mask, so the three bits 0x08, 0x10 and 0x20 must be set and every other
    // light must be off.
    EXPECT_EQ(racer->GetGlareState(), 0x38u);
    TestEngine* engine = Find<TestEngine>(*racer, BEHAVIOR_MECHANIC_ENGINE);
    engine->mReversing = true;
    // The brake is released in the same step that reversing begins. The mask must then be exactly
    // 0xc0, so the brake bits go out without a delay like the one for coming on.
    ai->mBrake = 0.0f;
    racer->OnTask(racer->GetLightTask(), 0.06f);
    EXPECT_EQ(racer->GetGlareState(), 0xc0u);

    // A player's come on at once.
    PVehicle* human = Make("car", DRIVER_HUMAN);
    TestPlayer player;
    human->Attach(static_cast<Sim::IEntity*>(&player));
    ASSERT_TRUE(human->IsPlayer());
    Find<TestAI>(*human, BEHAVIOR_MECHANIC_AI)->mBrake = 0.5f;
    human->OnTask(human->GetLightTask(), 0.01f);
    EXPECT_TRUE(human->IsGlareOn(VehicleFX::LIGHT_BRAKELIGHTS));
    // The player is a local, destroyed when the test body ends, and the car is not deleted before
    // that. Without this call the car would still have a dead object attached.
    human->Detach(static_cast<Sim::IEntity*>(&player));
}

TEST_F(PVehicleTest, ModeChangesPauseAndResumeTheModeBehavioursInOrder)
{
    PVehicle* car = Make("car", DRIVER_HUMAN);
    ASSERT_NE(car, nullptr);
    const int avoidables = CameraAI::TheAvoidables->size();
    EXPECT_EQ(avoidables, 1);
    // The rigid body logs nothing; the other seven are test behaviours.
    const std::vector<std::string> paused = {"TestDraw paused", "SuspensionRacer paused", "EngineRacer paused",
                                             "EffectsPlayer paused", "TestReset paused", "SoundRacer paused",
                                             "TestDamage paused"};
    // Drops whatever making the car has logged, so that just the mode change shows. The vectors
    // are compared entry by entry, so the order of the pauses counts too.
    Log().clear();
    car->SetPhysicsMode(PHYSICS_MODE_EMULATED);
    EXPECT_EQ(Log(), paused);
    EXPECT_EQ(CameraAI::TheAvoidables->size(), 0);
    // The rigid body has no log line to show, so its pause is read from the behaviour itself. The
    // AI has to keep running in either mode.
    EXPECT_TRUE(car->FindBehavior(Mech(BEHAVIOR_MECHANIC_RIGIDBODY))->IsPaused());
    EXPECT_FALSE(car->FindBehavior(Mech(BEHAVIOR_MECHANIC_AI))->IsPaused());

    Log().clear();
    car->SetPhysicsMode(PHYSICS_MODE_SIMULATED);
    std::vector<std::string> resumed;
    // Builds the expected log from the pause list: "TestDraw paused" is cut at its space and
    // becomes "TestDraw resumed". Resuming thus runs in the same order as pausing, not in reverse.
    for (const std::string& s : paused) resumed.push_back(s.substr(0, s.find(' ')) + " resumed");
    EXPECT_EQ(Log(), resumed);
    EXPECT_EQ(CameraAI::TheAvoidables->size(), 1);

}

TEST_F(PVehicleTest, StepKeepsTheTimersSpeedsAndSpeedometer)
{
    PVehicle* car = Make("car", DRIVER_HUMAN);
    PVehicle* other = Make("car", DRIVER_RACER);
    TestDraw* draw = Find<TestDraw>(*car, BEHAVIOR_MECHANIC_DRAW);
    TestEngine* engine = Find<TestEngine>(*car, BEHAVIOR_MECHANIC_ENGINE);
    ASSERT_NE(draw, nullptr);
    const float dt = 0.25f;

    // On and off screen, and drafting.
    Step(*car, dt);
    Step(*car, dt);
    EXPECT_FLOAT_EQ(car->GetOnScreenTime(), 0.5f);
    EXPECT_EQ(car->GetOffscreenTime(), 0.0f);
    EXPECT_FLOAT_EQ(car->GetTimeSinceDrafted(), 0.5f);
    EXPECT_FLOAT_EQ(car->GetActiveTimer(), 0.5f);
    // The timers work in pairs: leaving the view zeroes the on-screen time and starts the
    // off-screen one at one step, and being drafted does the same to the drafting pair.
    draw->mInView = false;
    car->SetBeingDraftedBy(other);
    Step(*car, dt);
    EXPECT_EQ(car->GetOnScreenTime(), 0.0f);
    EXPECT_FLOAT_EQ(car->GetOffscreenTime(), dt);
    EXPECT_EQ(car->GetTimeSinceDrafted(), 0.0f);
    EXPECT_FLOAT_EQ(car->GetTimeWeHaveBeenDrafted(), dt);
    draw->mRenderable = false;  // still loading: neither
    Step(*car, dt);
    // mInView is still false, so it is the draw behaviour not being renderable that zeroes this
    // timer, not a return to view.
    EXPECT_EQ(car->GetOffscreenTime(), 0.0f);
    EXPECT_TRUE(car->IsLoading());

    // Speeds along and across the car; the speedometer is the gearbox's,
    // held while the gear changes.
    IRigidBody* body = car->GetRigidBody();
    // The speed is sqrt(9 + 16) = 5, negative because z points against the nose. The slip angle is
    // atan2(3, 4), about 0.64 rad: it takes z by its size, so driving backwards does not push it
    // past a right angle.
    body->SetLinearVelocity(UMath::Vector3{3.0f, 0.0f, -4.0f});
    engine->mSpeedometer = 17.0f;
    Step(*car, dt);
    EXPECT_FLOAT_EQ(car->GetSpeed(), -5.0f);  // backwards
    EXPECT_FLOAT_EQ(car->GetAbsoluteSpeed(), 5.0f);
    EXPECT_FLOAT_EQ(car->GetLocalVelocity().z, -4.0f);
    EXPECT_FLOAT_EQ(car->GetSlipAngle(), std::atan2(3.0f, 4.0f));
    EXPECT_FLOAT_EQ(car->GetSpeedometer(), 17.0f);
    engine->mGearChanging = true;
    engine->mSpeedometer = 30.0f;
    Step(*car, dt);
    EXPECT_FLOAT_EQ(car->GetSpeedometer(), 17.0f);

    // The heading leans from the nose to the motion as the car speeds up.
    UMath::Vector3 heading;
    body->SetLinearVelocity(UMath::Vector3{0.5f, 0.0f, 0.0f});
    car->ComputeHeading(&heading);
    // At a speed of 0.5 the heading is half motion and half nose: (0.5, 0, 0.5), of length 0.7071,
    // which normalises to 0.7071 on both axes. No step has run since the velocity was set, so
    // ComputeHeading has to read the body's present velocity.
    const float n = std::sqrt(0.5f * 0.5f + 0.5f * 0.5f);
    EXPECT_NEAR(heading.x, 0.5f / n, 1e-5f);
    EXPECT_NEAR(heading.z, 0.5f / n, 1e-5f);

    // Emulated, the speedometer shows the speed; inactive, nothing.
    car->SetPhysicsMode(PHYSICS_MODE_EMULATED);
    Step(*car, dt);
    // The gear change is still on and the gearbox still reads 30; emulated mode passes over both
    // and shows the body's 0.5.
    EXPECT_FLOAT_EQ(car->GetSpeedometer(), 0.5f);
    car->Deactivate();
    const float active = car->GetActiveTimer();
    Step(*car, dt);
    EXPECT_EQ(car->GetSpeedometer(), 0.0f);
    EXPECT_EQ(car->GetActiveTimer(), active);

    // Setting a speed drives the body along its nose and tells the suspension and engine.
    car->Activate();
    car->SetSpeed(12.0f);
    EXPECT_FLOAT_EQ(body->GetLinearVelocity().z, 12.0f);
    EXPECT_FLOAT_EQ(engine->mMatched, 12.0f);
    EXPECT_FLOAT_EQ(Find<TestSuspension>(*car, BEHAVIOR_MECHANIC_SUSPENSION)->mMatched, 12.0f);
    EXPECT_FLOAT_EQ(car->GetSpeed(), 12.0f);

    // Force stop masks clear the driver's input each time.
    TestAI* ai = Find<TestAI>(*car, BEHAVIOR_MECHANIC_AI);
    // Masks are set and cleared bit by bit: 0x3 less 0x1 leaves 0x2. The input is cleared once for
    // each call, the off call included, hence 2.
    car->ForceStopOn(0x3);
    car->ForceStopOff(0x1);
    EXPECT_EQ(car->GetForceStop(), 0x2);
    EXPECT_EQ(ai->mCleared, 2);
}

TEST_F(PVehicleTest, ATractorPassesItsModeSpeedPlacingAndLoadingToItsTrailer)
{
    PVehicle* tractor = Make("tractor", DRIVER_HUMAN);
    PVehicle* trailer = Make("trailer", DRIVER_NONE);
    TractorBody* body = Find<TractorBody>(*tractor, BEHAVIOR_MECHANIC_RIGIDBODY);
    ASSERT_NE(body, nullptr);
    // The trailer is reached through this pointer, so it is set after both cars are made and
    // before the first call that should act on the pair.
    body->trailer = trailer;

    tractor->Deactivate();
    EXPECT_FALSE(trailer->IsActive());
    tractor->Activate();
    EXPECT_EQ(trailer->GetPhysicsMode(), PHYSICS_MODE_SIMULATED);
    tractor->SetSpeed(6.0f);
    EXPECT_FLOAT_EQ(trailer->GetSpeed(), 6.0f);
    EXPECT_FALSE(tractor->IsLoading());
    // Just the trailer's draw behaviour is held back. The tractor was ready a moment ago, so its
    // new answer can come from the trailer alone.
    Find<TestDraw>(*trailer, BEHAVIOR_MECHANIC_DRAW)->mRenderable = false;
    EXPECT_TRUE(tractor->IsLoading());  // still loading its trailer
    tractor->SetVehicleOnGround(mSpot, mHeading);
    EXPECT_EQ(body->poses, 1);
}

TEST_F(PVehicleTest, PlayerAirborneIsPostedWhenTheLastWheelLeavesTheGround)
{
    PVehicle* car = Make("car", DRIVER_HUMAN);
    PVehicle* racer = Make("car", DRIVER_RACER);
    TestSuspension* suspension = Find<TestSuspension>(*car, BEHAVIOR_MECHANIC_SUSPENSION);
    TestSuspension* racerSuspension = Find<TestSuspension>(*racer, BEHAVIOR_MECHANIC_SUSPENSION);
    ASSERT_NE(suspension, nullptr);
    ASSERT_NE(racerSuspension, nullptr);
    DrainEvents();
    // A step with the wheels down comes first, because the event marks the change from ground to
    // air. The drain before it drops what making the cars has posted.
    Step(*car);
    Step(*racer);
    suspension->mOnGround = 0;
    racerSuspension->mOnGround = 0;
    Step(*car);
    Step(*racer);  // not a human's car
    EXPECT_EQ(DrainEvents(), (std::vector<std::string>{"EPlayerAirborne"}));
    Step(*car);  // still in the air: nothing more
    EXPECT_TRUE(DrainEvents().empty());
}

TEST_F(PVehicleTest, ACarStillAliveWhenTheProgramEndsIsDeletedCleanly)
{
    // The block runs in a child process, so the exit does not end the test run. std::exit destroys
    // statics but neither unwinds the stack nor tears down the fixture, so the car is still alive
    // when the program's statics go. A crash on the way out would fail the check for exit code 0.
    EXPECT_EXIT(
        {
            Make("car");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
