// Choosing a vehicle's behaviours: the rules by driver, vehicle class,
// style, animation and sound, the tuning's own choices, overrides, and the
// NOS and interfaces kept across a change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics/RigidBody.h"
#include "VehicleFixture.h"

namespace {

using namespace VehicleFixture;

// Checks which behaviour each mechanic slot of a car ends up with. A test makes a car for a tuning
// and a driver class, then compares the signature Loaded reads from a slot with the expected name,
// kNull meaning an empty slot. Changes made later through overrides, animation or driver style are
// checked the same way, with the log and the probes' reset counts showing when a reload took
// place. The sound switch is a global shared by all tests, so it has to be put back after each
// one.
class PVehicleBehaviorsTest : public VehicleTest {
protected:
    void AddCars(VaultWriter::VaultBuilder& db) override
    {
        // The CHOPPER class drives the helicopter rules, and the named suspension is the one the
        // animation test expects to survive.
        AddCar(db, "chopper", "CHOPPER")->SetStringKey("BEHAVIOR_MECHANIC_SUSPENSION", "SuspensionSimple");
        AddCar(db, "loud")->SetStringKey("BEHAVIOR_MECHANIC_AUDIO", "SoundRacer");
    }
    void TearDown() override
    {
        // Runs even when a test stops at a failed ASSERT, so a test that turned sound off cannot
        // leave later ones without audio behaviours.
        IsSoundEnabled = 1;
        VehicleTest::TearDown();
    }
    // The rigid body's collision mask; remote cars have no body here.
    static unsigned int Mask(const PVehicle& car)
    {
        // All bits stand for "no full body", because 0 is a real answer: racers, scripted cars and
        // ghosts have a mask of 0.
        return car.GetRigidBody() != nullptr ? car.GetRigidBody()->GetExclusionMask() : 0xFFFFFFFFu;
    }
};

TEST_F(PVehicleBehaviorsTest, HumanCarGetsThePlayersClassesAndTheRestFromItsTuning)
{
    PVehicle* car = Make("car", DRIVER_HUMAN);
    ASSERT_NE(car, nullptr);
    struct Case {
        const Attrib::StringKey& mechanic;
        const char* signature;
    };
    const Case cases[] = {
        {BEHAVIOR_MECHANIC_SUSPENSION, "SuspensionRacer"}, {BEHAVIOR_MECHANIC_ENGINE, "EngineRacer"},
        {BEHAVIOR_MECHANIC_AUDIO, "SoundRacer"},           {BEHAVIOR_MECHANIC_AI, "AIVehicleHuman"},
        {BEHAVIOR_MECHANIC_EFFECTS, "EffectsPlayer"},      {BEHAVIOR_MECHANIC_STYLE, "StyleIdentifier"},
        {BEHAVIOR_MECHANIC_DRAFT, "DraftEffect"},          {BEHAVIOR_MECHANIC_DRAW, "TestDraw"},
        {BEHAVIOR_MECHANIC_DAMAGE, "TestDamage"},          {BEHAVIOR_MECHANIC_RIGIDBODY, "RigidBody"},
        {BEHAVIOR_MECHANIC_RESET, "TestReset"},
    };
    for (const Case& c : cases) EXPECT_EQ(Loaded(*car, c.mechanic), UCrc32(c.signature)) << c.signature;
    EXPECT_EQ(Loaded(*car, BEHAVIOR_MECHANIC_INPUT), UCrc32::kNull);  // the AI is the input
    // Eleven matches the rows of the table above, so a behaviour loaded beyond those listed would
    // fail here. The log below has only ten entries, as the rigid body leaves none in it.
    EXPECT_EQ(car->GetBehaviors().size(), 11u);
    // Loading order, then the resets of the rigid body, suspension, engine,
    // damage, effects, style and draft.
    EXPECT_EQ(Log(), (std::vector<std::string>{"+EngineRacer", "+SuspensionRacer", "+TestDamage", "+TestDraw",
                                               "+SoundRacer", "+AIVehicleHuman", "+EffectsPlayer", "+TestReset",
                                               "+StyleIdentifier", "+DraftEffect"}));
    EXPECT_NE(car->GetAIVehiclePtr(), nullptr);
    EXPECT_EQ(Find<TestSuspension>(*car, BEHAVIOR_MECHANIC_SUSPENSION)->mResets, 1);
    EXPECT_EQ(Find<Probe>(*car, BEHAVIOR_MECHANIC_RESET)->mResets, 0);  // not among those reset after loading
}

// Each row checks two stages: the name the rules answer for a mechanic, and what is then really in
// the slot. They can differ, so both are compared.
TEST_F(PVehicleBehaviorsTest, SelectionRulesByDriverAndVehicleClass)
{
    struct Case {
        const char* car;
        DriverClass driver;
        const Attrib::StringKey& mechanic;
        const char* lookup;  // what the rules answer
        // False beside a name means the slot stays empty although the rules chose something: a
        // cop's chopper is answered "AIVehicleHelicopter", yet Loaded gives kNull.
        bool loaded;         // whether a behaviour of that name exists
        // Follows the driver and not the mechanic under test, so rows of the same driver repeat
        // it: 0x40 in all four roadblock cop rows, for example.
        unsigned int mask;   // the rigid body's collision mask (all bits: no full body)
    };
    const Case cases[] = {
        {"chopper", DRIVER_COP, BEHAVIOR_MECHANIC_AI, "AIVehicleHelicopter", false, 0x80},
        {"car", DRIVER_COP, BEHAVIOR_MECHANIC_AI, "AIVehicleCopCar", true, 0x80},
        {"car", DRIVER_ROADBLOCKCOP, BEHAVIOR_MECHANIC_SUSPENSION, "SuspensionSimple", true, 0x40},
        {"car", DRIVER_ROADBLOCKCOP, BEHAVIOR_MECHANIC_RESET, nullptr, false, 0x40},
        {"car", DRIVER_ROADBLOCKCOP, BEHAVIOR_MECHANIC_DAMAGE, nullptr, false, 0x40},
        {"car", DRIVER_ROADBLOCKCOP, BEHAVIOR_MECHANIC_AI, "AIVehicleCopCar", true, 0x40},
        {"car", DRIVER_TRAFFIC, BEHAVIOR_MECHANIC_AI, "AIVehicleTraffic", true, 0x40},
        {"car", DRIVER_TRAFFIC, BEHAVIOR_MECHANIC_SUSPENSION, nullptr, false, 0x40},
        {"car", DRIVER_RACER, BEHAVIOR_MECHANIC_SUSPENSION, "SuspensionSimple", true, 0},
        {"car", DRIVER_RACER, BEHAVIOR_MECHANIC_DRAFT, "DraftEffect", true, 0},
        {"car", DRIVER_RACER, BEHAVIOR_MECHANIC_EFFECTS, nullptr, false, 0},
        {"car", DRIVER_SCRIPTEDCAR, BEHAVIOR_MECHANIC_ENGINE, nullptr, false, 0},
        {"car", DRIVER_SCRIPTEDCAR, BEHAVIOR_MECHANIC_AI, "AIVehicleScripted", true, 0},
        {"car", DRIVER_NIS, BEHAVIOR_MECHANIC_AI, "AIVehicleEmpty", true, 0x40},
        {"car", DRIVER_NONE, BEHAVIOR_MECHANIC_ENGINE, "EngineRacer", true, 0x40},
        {"car", DRIVER_REMOTE_RACER, BEHAVIOR_MECHANIC_AI, "AIVehicleEmpty", true, 0xFFFFFFFFu},
        {"car", DRIVER_GHOST, BEHAVIOR_MECHANIC_AUDIO, nullptr, false, 0},
        {"loud", DRIVER_GHOST, BEHAVIOR_MECHANIC_AUDIO, nullptr, false, 0},  // ghosts stay silent
        {"loud", DRIVER_RACER, BEHAVIOR_MECHANIC_AUDIO, "SoundRacer", true, 0},
    };
    for (const Case& c : cases) {
        // All rows fail at the same source lines, so the trace names the car, the driver's number
        // and the mechanic.
        SCOPED_TRACE(std::string(c.car) + " " + std::to_string(c.driver) + " " + c.mechanic.GetString());
        PVehicle* car = Make(c.car, c.driver);
        ASSERT_NE(car, nullptr);
        const UCrc32 expected = c.lookup != nullptr ? UCrc32(c.lookup) : UCrc32::kNull;
        EXPECT_EQ(car->LookupBehaviorSignature(c.mechanic), expected);
        EXPECT_EQ(Loaded(*car, c.mechanic), c.loaded ? expected : UCrc32::kNull);
        EXPECT_EQ(Mask(*car), c.mask);
        // Nineteen cars alive together would pass the vehicle budget, and Make could then return
        // null for the later rows.
        delete car;
    }

    // Remote cars and ghosts have bodies of their own kinds; no "RBRemote" exists.
    PVehicle* remote = Make("car", DRIVER_REMOTE);
    EXPECT_EQ(remote->LookupBehaviorSignature(BEHAVIOR_MECHANIC_RIGIDBODY), UCrc32("RBRemote"));
    EXPECT_EQ(remote->GetRigidBody(), nullptr);
    // A plain remote car gets the human AI, unlike DRIVER_REMOTE_RACER in the table, which gets
    // AIVehicleEmpty.
    EXPECT_EQ(Loaded(*remote, BEHAVIOR_MECHANIC_AI), UCrc32("AIVehicleHuman"));
    PVehicle* ghost = Make("car", DRIVER_GHOST);
    EXPECT_EQ(Loaded(*ghost, BEHAVIOR_MECHANIC_RIGIDBODY), UCrc32("RBGhost"));
}

TEST_F(PVehicleBehaviorsTest, OverridesTakeEffectOnceAtTheNextCommit)
{
    PVehicle* car = Make("car", DRIVER_HUMAN);
    // Serves as the reload counter. No override here touches the damage mechanic, so this object
    // stays in its slot and the pointer remains good for the whole test.
    Probe* damage = Find<Probe>(*car, BEHAVIOR_MECHANIC_DAMAGE);
    const int resets = damage->mResets;  // every reload resets the damage behaviour

    // Asking for what is loaded changes nothing and reloads nothing.
    car->SetBehaviorOverride(Mech(BEHAVIOR_MECHANIC_ENGINE), UCrc32("EngineRacer"));
    // A request equal to the loaded signature is not even stored, which is why the commit that
    // follows finds no work and the reset count stands still.
    EXPECT_FALSE(car->HasBehaviorOverride(Mech(BEHAVIOR_MECHANIC_ENGINE)));
    car->CommitBehaviorOverrides();
    EXPECT_EQ(damage->mResets, resets);

    // Drops the entries from making the car, so that an empty log below proves the two requests
    // loaded and destroyed nothing.
    Log().clear();
    car->SetBehaviorOverride(Mech(BEHAVIOR_MECHANIC_ENGINE), UCrc32("EngineSpline"));
    car->SetBehaviorOverride(Mech(BEHAVIOR_MECHANIC_SUSPENSION), UCrc32("SuspensionSimple"));
    EXPECT_TRUE(Log().empty());  // nothing until the next step
    Step(*car);
    EXPECT_EQ(Loaded(*car, BEHAVIOR_MECHANIC_ENGINE), UCrc32("EngineSpline"));
    EXPECT_EQ(Loaded(*car, BEHAVIOR_MECHANIC_SUSPENSION), UCrc32("SuspensionSimple"));
    EXPECT_EQ(damage->mResets, resets + 1);  // one reload for both
    // The overrides are still in force but no longer pending, so a further step must not reload
    // again.
    Step(*car);
    EXPECT_EQ(damage->mResets, resets + 1);

    // Removal is deferred like setting: the engine changes back only at the commit. The second
    // call must neither fail nor cause an extra reload, hence resets + 2 below and not + 3.
    car->RemoveBehaviorOverride(Mech(BEHAVIOR_MECHANIC_ENGINE));
    car->RemoveBehaviorOverride(Mech(BEHAVIOR_MECHANIC_ENGINE));  // already gone
    car->CommitBehaviorOverrides();
    EXPECT_EQ(Loaded(*car, BEHAVIOR_MECHANIC_ENGINE), UCrc32("EngineRacer"));
    // Removing one mechanic's override leaves the others, so the suspension keeps its own while
    // the engine returns to what the rules choose.
    EXPECT_EQ(Loaded(*car, BEHAVIOR_MECHANIC_SUSPENSION), UCrc32("SuspensionSimple"));
    EXPECT_EQ(damage->mResets, resets + 2);

    // Out of order, one behaviour steps; an empty mechanic does nothing.
    Log().clear();
    // A human car has no input behaviour, so this call meets an empty slot. The only log entry
    // afterwards comes from releasing the audio.
    car->DoBehaviorSimulate(Mech(BEHAVIOR_MECHANIC_INPUT), 0.1f);
    car->ReleaseBehaviorAudio();
    EXPECT_EQ(Log(), (std::vector<std::string>{"-SoundRacer"}));
}

TEST_F(PVehicleBehaviorsTest, AnimatingSwapsInSplineDrivingClearsOverridesAndPausesTheAI)
{
    PVehicle* car = Make("car", DRIVER_HUMAN);
    // Left uncommitted on purpose: SetAnimating has to discard it, so DamageDragster never loads
    // and TestDamage is still there afterwards.
    car->SetBehaviorOverride(Mech(BEHAVIOR_MECHANIC_DAMAGE), UCrc32("DamageDragster"));
    Log().clear();
    // Takes effect within the call, with no step or commit, unlike an override.
    car->SetAnimating(true);
    EXPECT_TRUE(car->IsAnimating());
    EXPECT_FALSE(car->HasBehaviorOverride(Mech(BEHAVIOR_MECHANIC_DAMAGE)));
    EXPECT_EQ(Loaded(*car, BEHAVIOR_MECHANIC_DAMAGE), UCrc32("TestDamage"));
    EXPECT_EQ(Loaded(*car, BEHAVIOR_MECHANIC_SUSPENSION), UCrc32("SuspensionSpline"));
    EXPECT_EQ(Loaded(*car, BEHAVIOR_MECHANIC_ENGINE), UCrc32("EngineSpline"));
    EXPECT_EQ(Loaded(*car, BEHAVIOR_MECHANIC_RESET), UCrc32::kNull);
    EXPECT_TRUE(car->FindBehavior(Mech(BEHAVIOR_MECHANIC_AI))->IsPaused());
    // The same pointer is read again after animation ends, which relies on the rigid body staying
    // loaded while suspension, engine and reset change around it.
    const RigidBody* body = Find<RigidBody>(*car, BEHAVIOR_MECHANIC_RIGIDBODY);
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->GetState().status & RigidBody::kAnimating);

    car->SetAnimating(false);
    EXPECT_EQ(Loaded(*car, BEHAVIOR_MECHANIC_SUSPENSION), UCrc32("SuspensionRacer"));
    EXPECT_EQ(Loaded(*car, BEHAVIOR_MECHANIC_RESET), UCrc32("TestReset"));
    EXPECT_FALSE(car->FindBehavior(Mech(BEHAVIOR_MECHANIC_AI))->IsPaused());
    EXPECT_FALSE(body->GetState().status & RigidBody::kAnimating);

    // A helicopter keeps its own suspension.
    PVehicle* chopper = Make("chopper", DRIVER_HUMAN);
    chopper->SetAnimating(true);
    EXPECT_EQ(Loaded(*chopper, BEHAVIOR_MECHANIC_SUSPENSION), UCrc32("SuspensionSimple"));
    // The exception covers the suspension; the reset behaviour is still dropped, as for a car.
    EXPECT_EQ(Loaded(*chopper, BEHAVIOR_MECHANIC_RESET), UCrc32::kNull);
}

TEST_F(PVehicleBehaviorsTest, WithoutSoundNoCarHasAnAudioBehaviourWhateverItIsTold)
{
    // Must come before Make, since the audio behaviour is chosen while the car loads. The test
    // then tries three ways to get one: the human driver's rule, the tuning of "loud" and an
    // explicit override.
    IsSoundEnabled = 0;
    PVehicle* human = Make("car", DRIVER_HUMAN);
    PVehicle* loud = Make("loud", DRIVER_RACER);
    EXPECT_EQ(Loaded(*human, BEHAVIOR_MECHANIC_AUDIO), UCrc32::kNull);
    EXPECT_EQ(Loaded(*loud, BEHAVIOR_MECHANIC_AUDIO), UCrc32::kNull);
    loud->SetBehaviorOverride(Mech(BEHAVIOR_MECHANIC_AUDIO), UCrc32("SoundRacer"));
    loud->CommitBehaviorOverrides();
    EXPECT_EQ(Loaded(*loud, BEHAVIOR_MECHANIC_AUDIO), UCrc32::kNull);
}

TEST_F(PVehicleBehaviorsTest, ANewEngineKeepsTheNOSAndMatchesTheSpeed)
{
    PVehicle* car = Make("car", DRIVER_HUMAN);
    // Set on the engine about to be replaced. The style change puts a new object in the slot, so
    // the engine is looked up again after each change instead of keeping this pointer.
    Find<TestEngine>(*car, BEHAVIOR_MECHANIC_ENGINE)->mNOS = 5.0f;
    car->SetSpeed(20.0f);
    car->SetDriverStyle(STYLE_DRAG);
    TestEngine* dragster = Find<TestEngine>(*car, BEHAVIOR_MECHANIC_ENGINE);
    ASSERT_NE(dragster, nullptr);
    EXPECT_EQ(dragster->mName, "EngineDragster");
    EXPECT_FLOAT_EQ(dragster->mNOS, 5.0f);
    // The new engine was told the car's speed of 20 when it took over, so it does not start from
    // rest in a moving car.
    EXPECT_FLOAT_EQ(dragster->mMatched, 20.0f);
    EXPECT_EQ(Loaded(*car, BEHAVIOR_MECHANIC_DAMAGE), UCrc32("DamageDragster"));
    EXPECT_EQ(car->GetDriverStyle(), STYLE_DRAG);

    // The way back is checked too: the 5.0 of NOS has now passed through two replacements,
    // EngineRacer to EngineDragster and back.
    car->SetDriverStyle(STYLE_RACING);
    TestEngine* racer = Find<TestEngine>(*car, BEHAVIOR_MECHANIC_ENGINE);
    EXPECT_EQ(racer->mName, "EngineRacer");
    EXPECT_FLOAT_EQ(racer->mNOS, 5.0f);
    EXPECT_FLOAT_EQ(racer->mMatched, 20.0f);  // the racing style matches the car's own speed
}

}  // namespace
