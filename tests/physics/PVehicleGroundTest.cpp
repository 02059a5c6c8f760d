// The vehicle on the ground and at the start: placing it on the world,
// staging, the launch boost, explosions, targeting messages and the context
// of its event sequences.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/random/bRandom.h"
#include "events/EventSequencerEngine.h"
#include "events/EventSequencerSystem.h"
#include "events/messages/Messages.h"
#include "lib/EventSequenceWriter.h"
#include "platform/InputTestDevice.h"
#include "platform/input/IOModule.h"
#include "sim/SimServer.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IRigidBody.h"
#include "world/WorldConn.h"
#include "world/FlatGround.h"
#include "world/WorldFlow.h"
#include "VehicleFixture.h"
#include "support/SurfaceDatabase.h"

namespace {

using namespace VehicleFixture;

// What the world was told of placed bodies, and what the cameras heard.
struct Heard {
    int bodies = 0;
    unsigned int bodyId = 0;
    UMath::Matrix4 bodyMatrix;
    int jumpCuts = 0;
    unsigned int jumpCutId = 0;
};
Heard gHeard;

int OnBodySend(Sim::Packet* packet)
{
    const auto* send = Sim::Packet::Cast<WorldConn::Pkt_Body_Send>(packet);
    ++gHeard.bodies;
    gHeard.bodyId = send->mID;
    gHeard.bodyMatrix = send->mMatrix;
    return 1;
}

void OnJumpCut(const MJumpCut& message)
{
    ++gHeard.jumpCuts;
    gHeard.jumpCutId = message.fAnchorWorldID;
}

class PVehicleGroundTest : public VehicleTest {
protected:
    void AddCars(VaultWriter::VaultBuilder& db) override
    {
        AddCar(db, "sequenced")->SetStringKey("EventSequencer", "carseq");
    }
    void SetUp() override
    {
        // Registered after the world's own server, so this one hears the placements.
        mBodySend.emplace(UCrc32("World_UpdateBody"), OnBodySend);
        VehicleTest::SetUp();
        gHeard = Heard();
        mJumpCut = Dudaza::Handler::Create(&OnJumpCut, EventSys::Hash32("CameraMessagePort"), 0);
    }
    void TearDown() override
    {
        Dudaza::Handler::Destroy(mJumpCut);
        WWorld::fgWorld = nullptr;
        VehicleTest::TearDown();
        mBodySend.reset();
    }
    std::optional<Sim::OneShot::Prototype> mBodySend;
    static void ExpectRow(const UMath::Vector4& row, const UMath::Vector3& v)
    {
        EXPECT_NEAR(row.x, v.x, 1e-5f);
        EXPECT_NEAR(row.y, v.y, 1e-5f);
        EXPECT_NEAR(row.z, v.z, 1e-5f);
    }
    Dudaza::HHANDLER mJumpCut = nullptr;
};

TEST_F(PVehicleGroundTest, NoGroundLeavesTheCarWhereItWasAskedAndOffWorld)
{
    mSpot = {5.0f, 2.0f, -3.0f};
    PVehicle* car = Make("car", DRIVER_TRAFFIC, VehicleParams::kPlaceOnGround);
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(car->IsOffWorld());
    const UMath::Vector3& p = car->GetPosition();
    EXPECT_FLOAT_EQ(p.x, 5.0f);
    EXPECT_FLOAT_EQ(p.y, 2.0f);
    EXPECT_FLOAT_EQ(p.z, -3.0f);
    EXPECT_EQ(gHeard.jumpCuts, 1);
    EXPECT_EQ(gHeard.jumpCutId, car->GetWorldID());
    EXPECT_EQ(gHeard.bodies, 1);
    EXPECT_EQ(gHeard.bodyId, car->GetWorldID());
    EXPECT_FLOAT_EQ(gHeard.bodyMatrix.v3.x, 5.0f);
    EXPECT_FLOAT_EQ(gHeard.bodyMatrix.v3.w, 1.0f);
}

TEST_F(PVehicleGroundTest, FourWheelsOnTheGroundFitTheBodyRightUpForward)
{
    const FlatGround ground;
    // Heading along +x; the front wheels ride 0.2 m higher than the rear.
    mHeading = {1.0f, 0.0f, 0.0f};
    mSpot = {10.0f, 5.0f, 20.0f};
    PVehicle* car = Make("car", DRIVER_HUMAN);
    ASSERT_NE(car, nullptr);
    TestSuspension* suspension = Find<TestSuspension>(*car, BEHAVIOR_MECHANIC_SUSPENSION);
    suspension->mRideHeight[0] = suspension->mRideHeight[1] = 0.5f;
    car->SetSpeed(12.0f);

    EXPECT_TRUE(car->SetVehicleOnGround(mSpot, mHeading));
    EXPECT_FALSE(car->IsOffWorld());
    EXPECT_EQ(car->GetSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(suspension->mMatched, 0.0f);
    UMath::Matrix4 m;
    car->GetRigidBody()->GetMatrix4(m);
    // The wheels 2.8 m apart and 0.2 m apart in height tilt the nose up.
    const float len = std::sqrt(2.8f * 2.8f + 0.2f * 0.2f);
    const UMath::Vector3 forward{2.8f / len, 0.2f / len, 0.0f};
    ExpectRow(m.v2, forward);
    ExpectRow(m.v0, {0.0f, 0.0f, -1.0f});
    ExpectRow(m.v1, {-forward.y, forward.x, 0.0f});
    // Height: ground 0 + half height 0.7 + the mean of ride height less
    // compression (0.4 front, 0.2 rear).
    const UMath::Vector3& p = car->GetPosition();
    EXPECT_NEAR(p.x, 10.0f, 1e-4f);
    EXPECT_NEAR(p.y, 0.7f + 0.3f, 1e-4f);
    EXPECT_NEAR(p.z, 20.0f, 1e-4f);
    EXPECT_EQ(gHeard.bodies, 1);
    EXPECT_NEAR(gHeard.bodyMatrix.v3.y, p.y, 1e-5f);

    // Made with flag 0x02, a car stands on the ground at once; a traffic car
    // has no suspension here, so its body rests on its half height.
    mSpot = {0.0f, 3.0f, 0.0f};
    PVehicle* standing = Make("car", DRIVER_TRAFFIC, VehicleParams::kPlaceOnGround);
    ASSERT_NE(standing, nullptr);
    EXPECT_EQ(Loaded(*standing, BEHAVIOR_MECHANIC_SUSPENSION), UCrc32::kNull);
    EXPECT_FALSE(standing->IsOffWorld());
    EXPECT_NEAR(standing->GetPosition().y, 0.7f, 1e-4f);
}

// A heading without a level part (none, as the police hooks' out-of-sight
// spawn passes, or straight up or down) gives no orientation: the car keeps
// the way it faces, or faces +z when it faces nowhere either, and stands on
// its wheels instead of on a null matrix that no wheel touches the ground with.
TEST_F(PVehicleGroundTest, AHeadingThatGivesNoOrientationKeepsTheWayTheCarFaces)
{
    const FlatGround ground;
    mHeading = {1.0f, 0.0f, 0.0f};
    mSpot = {10.0f, 5.0f, 20.0f};
    PVehicle* car = Make("car", DRIVER_HUMAN);
    ASSERT_NE(car, nullptr);
    const UMath::Vector3 headings[] = {{0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, -2.0f, 0.0f}};
    for (const UMath::Vector3& heading : headings) {
        EXPECT_TRUE(car->SetVehicleOnGround(mSpot, heading));
        UMath::Matrix4 m;
        car->GetRigidBody()->GetMatrix4(m);
        ExpectRow(m.v0, {0.0f, 0.0f, -1.0f});
        ExpectRow(m.v1, {0.0f, 1.0f, 0.0f});
        ExpectRow(m.v2, {1.0f, 0.0f, 0.0f});
        EXPECT_NEAR(car->GetPosition().y, 0.7f + 0.2f, 1e-4f);  // half height, ride height less compression
    }

    // Made facing nowhere, a car stood on the ground faces along +z.
    mHeading = {0.0f, 0.0f, 0.0f};
    mSpot = {-4.0f, 2.0f, 6.0f};
    PVehicle* nowhere = Make("car", DRIVER_HUMAN, VehicleParams::kPlaceOnGround);
    ASSERT_NE(nowhere, nullptr);
    EXPECT_FALSE(nowhere->IsOffWorld());
    UMath::Matrix4 m;
    nowhere->GetRigidBody()->GetMatrix4(m);
    ExpectRow(m.v0, {1.0f, 0.0f, 0.0f});
    ExpectRow(m.v1, {0.0f, 1.0f, 0.0f});
    ExpectRow(m.v2, {0.0f, 0.0f, 1.0f});
}

TEST_F(PVehicleGroundTest, LaunchRunsOnceAndAnAIRacersBoostDependsOnItsStartUpSkill)
{
    PVehicle* human = Make("car", DRIVER_HUMAN);
    human->Launch();
    EXPECT_FLOAT_EQ(human->GetLaunchState().Time, 0.9f);
    Step(*human, 0.5f);
    EXPECT_NEAR(human->GetLaunchState().Time, 0.4f, 1e-6f);
    human->Launch();  // still running: not restarted
    EXPECT_NEAR(human->GetLaunchState().Time, 0.4f, 1e-6f);
    Step(*human, 0.5f);
    EXPECT_EQ(human->GetLaunchState().Time, 0.0f);

    PVehicle* traffic = Make("car", DRIVER_TRAFFIC);
    traffic->Launch();
    EXPECT_EQ(traffic->GetLaunchState().Time, 0.0f);  // only humans and racers launch

    unsigned int seed = 1234;
    const float draw = bRandom(1.0f, &seed);
    struct Case {
        float skill;
        float amount;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {draw, 1.0f, {}},                                         // does not beat the draw
        {draw + 0.01f, draw + 0.01f, {"EPerfectLaunch"}},  // beats it
    };
    for (const Case& c : cases) {
        PVehicle* racer = Make("car", DRIVER_RACER);
        TestAI* ai = Find<TestAI>(*racer, BEHAVIOR_MECHANIC_AI);
        ai->mStartSkill = c.skill;
        racer->Launch();
        DrainEvents();
        bDefaultSeed = 1234;
        Step(*racer, 0.1f);
        EXPECT_FLOAT_EQ(racer->GetLaunchState().Amount, c.amount);
        EXPECT_TRUE(ai->mPowerslideNOS);  // no drag race: NOS on at the start
        EXPECT_EQ(DrainEvents(), c.events);
        if (!c.events.empty()) {
            EXPECT_FLOAT_EQ(mBonus, c.skill);
        }
        // Racers boost at full gas.
        EXPECT_FLOAT_EQ(racer->GetBoostLaunch(false), c.amount);
        delete racer;
    }
}

TEST_F(PVehicleGroundTest, StagingInThePerfectWindowChargesNOSAndSetsTheRevRange)
{
    PVehicle* car = Make("car", DRIVER_HUMAN);
    TestEngine* engine = Find<TestEngine>(*car, BEHAVIOR_MECHANIC_ENGINE);
    ASSERT_NE(engine, nullptr);
    car->SetStaging(2);
    EXPECT_TRUE(car->IsStaging());
    const float dt = 0.1f;

    engine->mRPM = 4200.0f;  // window 4000 to 5000
    Step(*car, dt);
    EXPECT_FLOAT_EQ(engine->mPowerslideNOS, 6.0f * dt);
    EXPECT_FLOAT_EQ(engine->mRPMRange, (5000.0f - 4200.0f) / 1000.0f);
    EXPECT_TRUE(car->GetIsInCorrectStagingZone());

    engine->mRPM = 5600.0f;  // over the top: drains what was charged
    Step(*car, dt);
    EXPECT_FLOAT_EQ(engine->mPowerslideNOS, 6.0f * dt - 3.0f * dt);
    EXPECT_EQ(engine->mRPMRange, 0.0f);
    EXPECT_FALSE(car->GetIsInCorrectStagingZone());

    // Full already: no more charge, but still in the zone.
    engine->mRPM = 4500.0f;
    engine->mPowerslideNOS = 10.0f;
    Step(*car, dt);
    EXPECT_FLOAT_EQ(engine->mPowerslideNOS, 10.0f);
    EXPECT_FLOAT_EQ(engine->mRPMRange, 0.5f);

    // A window that is not open does nothing.
    engine->mWindowWidth = 0.0f;
    engine->mRPMRange = -1.0f;
    Step(*car, dt);
    EXPECT_EQ(engine->mRPMRange, -1.0f);

    // Staging stops the car and the boost reads nothing.
    EXPECT_EQ(car->GetBoostLaunch(false), 0.0f);
    car->SetStaging(0);
    EXPECT_FALSE(car->GetIsInCorrectStagingZone());
}

// A controller that keeps the strength it was last asked to rumble at.
struct RumbleDevice : InputTestDevice {
    RumbleDevice() : InputTestDevice(0) {}
    void Rumble(float strength) override { rumbled = strength; }
    float rumbled = -1.0f;
};

TEST_F(PVehicleGroundTest, APlayersOverRevRumblesAndAPerfectLaunchChargesNOS)
{
    IOModule* io = IOModule::GetIOModule();
    RumbleDevice device;
    InputDevice* const savedDevice = io->fDevices[0];
    const int savedCount = io->fNumDevices;
    io->fDevices[0] = &device;
    io->fNumDevices = savedCount > 0 ? savedCount : 1;

    PVehicle* car = Make("car", DRIVER_HUMAN);
    TestPlayer player;  // on controller port 0
    car->Attach(static_cast<Sim::IEntity*>(&player));
    TestEngine* engine = Find<TestEngine>(*car, BEHAVIOR_MECHANIC_ENGINE);
    car->SetStaging(2);
    struct Case {
        float rpm;
        float strength;
    };
    // Window top 5000 rpm, strength 0.001 per rpm over it.
    for (const Case& c : {Case{5300.0f, 0.3f}, Case{7000.0f, 1.0f}, Case{4800.0f, -1.0f}}) {
        device.rumbled = -1.0f;
        engine->mRPM = c.rpm;
        Step(*car, 0.1f);
        EXPECT_FLOAT_EQ(device.rumbled, c.strength) << c.rpm;
    }

    // The launch: full staging NOS, gas and NOS held, and the suspension's
    // perfect launch make it perfect once.
    car->SetStaging(0);
    TestAI* ai = Find<TestAI>(*car, BEHAVIOR_MECHANIC_AI);
    TestSuspension* suspension = Find<TestSuspension>(*car, BEHAVIOR_MECHANIC_SUSPENSION);
    engine->mPowerslideNOS = 12.0f;  // over the staging maximum of 10
    ai->mGas = 0.5f;
    ai->mPowerslideNOS = true;
    suspension->mPerfectLaunched = true;
    car->Launch();
    DrainEvents();
    Step(*car, 0.1f);
    EXPECT_TRUE(car->GetPerfectLaunched());
    EXPECT_FLOAT_EQ(car->GetLaunchState().Amount, 1.0f);
    EXPECT_FLOAT_EQ(engine->mPowerslideNOS, 13.0f);
    EXPECT_FLOAT_EQ(engine->mLockDelay, 1.0f);
    // The perfect launch shows its text to the player.
    EXPECT_EQ(DrainEvents(), (std::vector<std::string>{"EPerfectLaunch", "EFlasherGeneric"}));
    EXPECT_FLOAT_EQ(mBonus, 1.0f);
    EXPECT_FLOAT_EQ(car->GetBoostLaunch(false), 0.5f);  // by the gas
    Step(*car, 0.1f);
    EXPECT_TRUE(DrainEvents().empty());  // once only
    // The smoothed boost follows at 3 per second.
    EXPECT_FLOAT_EQ(car->GetBoostLaunch(true), 0.5f);

    car->Detach(static_cast<Sim::IEntity*>(&player));
    io->fDevices[0] = savedDevice;
    io->fNumDevices = savedCount;
}

TEST_F(PVehicleGroundTest, ExplosionsPushWithTheirExpansionSpeedAndStimulateTheCarsSequences)
{
    // Two systems: one moves on "EXPLOSION", the other on "EXPLOSION_DAMAGE".
    EventSequenceWriter w;
    const uint32_t rest = EventSys::ConstHash32("rest");
    const uint32_t action = w.AddAction(EventSys::ConstHash32("flash"), 1.0f, {}, {});
    const uint32_t hit = w.AddState(0, 0, 0, {{0xab556d39u, rest, action}});
    const uint32_t hurt = w.AddState(0, 0, 0, {{0xffcd8a63u, rest, action}});
    w.AddEngine("carseq", {{EventSys::ConstHash32("hit"), w.AddSystem(rest, rest, {{rest, hit}})},
                           {EventSys::ConstHash32("hurt"), w.AddSystem(rest, rest, {{rest, hurt}})}});
    const std::vector<unsigned char> built = w.BuildImage();
    alignas(16) static unsigned char image[2048];
    ASSERT_LE(built.size(), sizeof(image));
    std::copy(built.begin(), built.end(), image);
    ASSERT_EQ(1, EventSequencer::RegisterEngines(image, unsigned(built.size())));

    struct Blast : UCOM::Object, Stubs::StubExplosion {
        Blast() : UCOM::Object(1), Stubs::StubExplosion(this) {}
        unsigned int GetTargets() const override { return targets; }
        float GetExpansionSpeed() const override { return 3.0f; }
        bool HasDamage() const override { return damage; }
        unsigned int targets = 0x2;
        bool damage = false;
    } blast;

    PVehicle* car = Make("sequenced", DRIVER_TRAFFIC);
    ASSERT_NE(car, nullptr);
    EventSequencer::IEngine* sequences = car->GetEventSequencer();
    ASSERT_NE(sequences, nullptr);
    const UMath::Vector3 up{0.0f, 1.0f, 0.0f};
    const UMath::Vector3 at = car->GetPosition();

    blast.targets = 0x4;  // not for vehicles
    EXPECT_FALSE(car->OnExplosion(up, at, 1.0f / 60.0f, &blast));
    EXPECT_FALSE(sequences->AnySystemInAction());

    blast.targets = 0x2;
    EXPECT_TRUE(car->OnExplosion(up, at, 1.0f / 60.0f, &blast));
    // At rest, the push brings the car to 800 / mass x expansion speed in one step.
    const ICollisionBody* body = UCOM::QueryInterface<ICollisionBody>(static_cast<IVehicle*>(car));
    ASSERT_NE(body, nullptr);
    EXPECT_NEAR(body->GetForce().y, 800.0f * 3.0f * 60.0f, 1.0f);
    const EventSys::Hash32 hitSystem("hit"), hurtSystem("hurt");
    EXPECT_TRUE(sequences->FindSystem(hitSystem)->IsInTransition());
    EXPECT_FALSE(sequences->FindSystem(hurtSystem)->IsInTransition());

    PVehicle* damaged = Make("sequenced", DRIVER_TRAFFIC);
    blast.damage = true;
    // A step of no time pushes nothing (the push is divided by the step).
    EXPECT_TRUE(damaged->OnExplosion(up, at, 0.0f, &blast));
    EXPECT_EQ(UCOM::QueryInterface<ICollisionBody>(static_cast<IVehicle*>(damaged))->GetForce().y, 0.0f);
    EXPECT_TRUE(damaged->GetEventSequencer()->FindSystem(hurtSystem)->IsInTransition());

    // A player's car needs bit 0x4 as well.
    PVehicle* human = Make("car", DRIVER_HUMAN);
    TestPlayer player;
    human->Attach(static_cast<Sim::IEntity*>(&player));
    EXPECT_FALSE(human->OnExplosion(up, at, 1.0f / 60.0f, &blast));
    blast.targets = 0x6;
    EXPECT_TRUE(human->OnExplosion(up, at, 1.0f / 60.0f, &blast));
    human->Detach(static_cast<Sim::IEntity*>(&player));

    delete car;
    delete damaged;
    EXPECT_EQ(1, EventSequencer::UnregisterEngines(image));
}

TEST_F(PVehicleGroundTest, TargetingMessagesCountForThisCarOnlyAndTheContextNamesIt)
{
    PVehicle* car = Make("car", DRIVER_RACER);
    PVehicle* other = Make("car", DRIVER_RACER);
    const EventSys::Hash32 gameplay("Gameplay");
    MNotifyVehicleTargeted(car->GetInstanceHandle()).Send(gameplay);
    MNotifyVehicleTargeted(car->GetInstanceHandle()).Send(gameplay);
    MNotifyVehicleTargeted(other->GetInstanceHandle()).Send(gameplay);
    EXPECT_EQ(car->GetTargetedCount(), 2);
    EXPECT_TRUE(car->GetIsTargeted());
    MNotifyVehicleTargetLost(car->GetInstanceHandle()).Send(gameplay);
    EXPECT_EQ(car->GetTargetedCount(), 1);
    EXPECT_EQ(other->GetTargetedCount(), 1);
    car->SetStaging(1);  // staging clears the count
    EXPECT_EQ(car->GetTargetedCount(), 0);

    car->SetSpeed(7.0f);
    EventSys::DynamicData data;
    ASSERT_TRUE(car->GetDynamicData(nullptr, &data));
    EXPECT_EQ(data.fhSimable, car->GetInstanceHandle());
    EXPECT_EQ(data.fWorldID, car->GetWorldID());
    EXPECT_FLOAT_EQ(data.fVector.z, 1.0f);
    EXPECT_FLOAT_EQ(data.fVelocity.z, 7.0f);
    EXPECT_FLOAT_EQ(data.fVelocity.w, 1.0f);
    EXPECT_EQ(data.fPosition.w, 0.0f);
    EXPECT_EQ(car->GetContextOwner(), static_cast<UCOM::IUnknown*>(static_cast<IVehicle*>(car)));
    car->Kill();
    EXPECT_FALSE(car->GetDynamicData(nullptr, &data));
    EXPECT_FALSE(car->GetResource().IsValid());
    EXPECT_EQ(car->FindBehavior(Mech(BEHAVIOR_MECHANIC_DRAW)), nullptr);
}

}  // namespace
