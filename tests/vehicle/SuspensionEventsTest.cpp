// Tests of the suspension's outside answers: the wrong-way answer of the
// car's AI, golden tyres from a used off-road-tyre pick-up, and the drift and
// drift-nitrous telemetry sent to the developer link.
#include <gtest/gtest.h>

#include "support/RaceRecords.h"
#include "SuspensionFixture.h"
#include "camera/CameraShake.h"
#include "devlink/MoskInterface.h"
#include "events/messages/Messages.h"
#include "gameplay/GArcadeStatus.h"
#include "gameplay/GRaceStatus.h"
#include "sim/SimEntity.h"

namespace {

using namespace SuspensionFixture;

// A local player in a settings slot, attached to its car as the game does.
struct TestPlayer : Sim::Entity, Stubs::StubPlayer {
    TestPlayer() : Stubs::StubPlayer(this) {}
    int GetSettingsIndex() const override { return mIndex; }
    int mIndex = 1;
};

class SuspensionEventsTest : public SuspensionTest {};

TEST_F(SuspensionEventsTest, WrongWayIsTheAIsAnswerAndTrueWithoutAnAI)
{
    PVehicle* racer = Make("test_coupe", DRIVER_RACER);
    ASSERT_NE(racer, nullptr);
    TestRacerAI* ai = Find<TestRacerAI>(*racer, BEHAVIOR_MECHANIC_AI);
    ASSERT_NE(ai, nullptr);
    EXPECT_FALSE(SuspensionOf(*racer)->IsWrongWay());
    ai->mWrongWay = true;
    EXPECT_TRUE(SuspensionOf(*racer)->IsWrongWay());

    // The human's driver answers no AI questions.
    PVehicle* human = Make("test_coupe", DRIVER_HUMAN);
    ASSERT_NE(human, nullptr);
    EXPECT_TRUE(SuspensionOf(*human)->IsWrongWay());
}

TEST_F(SuspensionEventsTest, OffRoadTyresGiveOnlyTheUsersCarGoldenTyresAndShakeAPlayersCamera)
{
    const unsigned int handlersBefore = Dudaza::Handler::Count();
    PVehicle* car = Make();
    PVehicle* other = Make();
    ASSERT_NE(car, nullptr);
    ASSERT_NE(other, nullptr);
    TestPlayer player;
    car->Attach(static_cast<Sim::IEntity*>(&player));
    ASSERT_TRUE(car->IsPlayer());
    ResetCameraShakers();
    const EventSys::Hash32 gameplay("Gameplay");
    GArcadeStatus& status = car->GetArcadeStatus();

    // Another car's tyres, or another kind used by this car, leave this car
    // alone; the other car, no player's, shakes no camera.
    MNotifyUsePickUp(other->GetInstanceHandle(), ePickUpType_OffRoadTire).Send(gameplay);
    MNotifyUsePickUp(car->GetInstanceHandle(), ePickUpType_Nitro).Send(gameplay);
    EXPECT_EQ(status.GoldenTiresTimer, 0.0f);
    EXPECT_EQ(other->GetArcadeStatus().GoldenTiresTimer, Tweak_GoldenTiresTime);
    for (const tShaker& shaker : CameraShakers) EXPECT_EQ(shaker.pAmplitude, nullptr);

    MNotifyUsePickUp(car->GetInstanceHandle(), ePickUpType_OffRoadTire).Send(gameplay);
    EXPECT_EQ(status.GoldenTiresTimer, Tweak_GoldenTiresTime);
    EXPECT_NE(CameraShakers[1].pAmplitude, nullptr);
    EXPECT_FLOAT_EQ(CameraShakers[1].fDuration, 0.4f);
    EXPECT_FLOAT_EQ(CameraShakers[1].fFrequency, 30.0f);
    EXPECT_FALSE(CameraShakers[1].fDoSmoothing);
    EXPECT_EQ(CameraShakers[0].pAmplitude, nullptr);

    // The level rises over the first second and the suspension answers it;
    // a second set used at 0.4 s left keeps the level at 0.4.
    status.GoldenTiresTimer -= 0.5f;
    EXPECT_FLOAT_EQ(SuspensionOf(*car)->HasGoldenTires(), 0.5f);
    status.GoldenTiresTimer = 0.4f;
    MNotifyUsePickUp(car->GetInstanceHandle(), ePickUpType_OffRoadTire).Send(gameplay);
    EXPECT_FLOAT_EQ(status.GoldenTiresTimer, 9.6f);
    EXPECT_NEAR(status.HasGoldenTires(), 0.4f, 1e-5f);

    // A player outside the four camera slots still gets the tyres, no shake.
    ResetCameraShakers();
    status.Reset();
    player.mIndex = 4;
    MNotifyUsePickUp(car->GetInstanceHandle(), ePickUpType_OffRoadTire).Send(gameplay);
    EXPECT_EQ(status.GoldenTiresTimer, Tweak_GoldenTiresTime);
    for (const tShaker& shaker : CameraShakers) EXPECT_EQ(shaker.pAmplitude, nullptr);

    car->Detach(static_cast<Sim::IEntity*>(&player));
    delete other;
    delete car;
    EXPECT_EQ(Dudaza::Handler::Count(), handlersBefore);
}

TEST_F(SuspensionEventsTest, DriftAndDriftNitrousEdgesAreLoggedWhileTheLinkIsConnected)
{
    PVehicle* car = Make("test_coupe", DRIVER_RACER);
    ASSERT_NE(car, nullptr);
    TestSuspension* susp = SuspensionOf(*car);
    TestEngine* engine = Find<TestEngine>(*car, BEHAVIOR_MECHANIC_ENGINE);
    ASSERT_NE(engine, nullptr);
    Mosk::TelemetryPlugin plugin;
    plugin.mEnabled = true;

    // No link: nothing is sent and no edge is used up.
    engine->mPowerslideNosOn = true;
    susp->DoMosk();
    EXPECT_EQ(plugin.mEvents, 0);

    // Connected, but the car is in no race: no boost event.
    Mosk::MoskInterface::mHostTelemetry = &plugin;
    susp->DoMosk();
    EXPECT_EQ(plugin.mEvents, 0);

    RaceRecords::Database records({RaceRecords::Race("race01", "demo_race", "p2p")}, false);
    GRaceParameters parms(GameplayVault::Key("race01"), nullptr);
    GRaceStatus race;
    race.mRacerCount = 1;
    race.mRacerInfo[0].mIsimable = car;
    race.mRaceParms = &parms;
    GRaceStatus::fObj = &race;
    const struct {
        bool nos, drifting;  // drifting: the edge as the last step left it
        int events;
        const char* category;
        const char* text1;
    } steps[] = {
        {true, false, 1, "Boost", "Start"},
        {true, false, 1, "Boost", "Start"},  // still boosting: nothing new
        {false, false, 2, "Boost", "End"},
        {false, true, 3, "Drift", "End"},    // the drift ended since the last step
    };
    for (const auto& s : steps) {
        engine->mPowerslideNosOn = s.nos;
        if (s.drifting) susp->mPowerslideSwitch = true;
        susp->OnTaskSimulate(1.0f / 60.0f);  // the common step ends with the telemetry
        EXPECT_EQ(plugin.mEvents, s.events) << s.category << " " << s.text1;
        EXPECT_STREQ(plugin.mLastEventCategory, s.category);
        EXPECT_STREQ(plugin.mLastEventName, "demo_race");
        EXPECT_STREQ(plugin.mLastEventText1, s.text1);
        EXPECT_STREQ(plugin.mLastEventText2, "AI");
    }
    EXPECT_STREQ(plugin.mLastName, "Car");
    EXPECT_FALSE(susp->mPowerslideSwitch);

    GRaceStatus::fObj = nullptr;
    Mosk::MoskInterface::mHostTelemetry = nullptr;
}

}  // namespace
