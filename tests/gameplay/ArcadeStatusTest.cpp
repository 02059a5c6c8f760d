// The arcade state of a car: its type from the car's template family, golden
// tyres, spin-out requests, the busted sequence, the timers and the speed
// cameras.
#include <vector>

#include "ArcadeCar.h"
#include "attrib/VaultTestSupport.h"
#include "events/messages/Messages.h"
#include "gameplay/GRacerInfo.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "render/ScreenEffects.h"
#include "support/PickupSounds.h"
#include "support/GameplayVault.h"

namespace {

using RaceTest::ArcadeCar;
using RaceTest::ArcadeRaceTest;

// Two of the templates are entered by key alone, so their children below must name the parent by
// key too.
constexpr unsigned int kCuteTemplate = 0x8ec04a1du;
constexpr unsigned int kPetrolTemplate = 0x03d4b779u;

// Car families: templates known by key or by name, cars a generation or two
// below them, a car of no family and two cars each naming the other as parent.
class CarFamilyTest : public ::testing::Test {
protected:
    // Builds a small attribute database in memory, packs it and loads it the way a pack file would
    // be loaded. The parent links are what the family tests walk; the pickups and debug classes
    // serve the EMP test.
    void SetUp() override
    {
        VaultWriter::VaultBuilder db("db");
        db.AddDatabase();
        db.AddClass("pvehicle");
        db.AddClass("pickups");
        db.AddCollection("pvehicle", kCuteTemplate);
        db.AddCollection("pvehicle", kPetrolTemplate);
        db.AddCollection("pvehicle", "heavy");
        db.AddCollection("pvehicle", "electric");
        // The builder's third argument names a parent. This parent has only a key, so the link is
        // written into the collection directly.
        db.AddCollection("pvehicle", "minicar")->mParentKey = kCuteTemplate;
        db.AddCollection("pvehicle", "tanker")->mParentKey = kPetrolTemplate;
        db.AddCollection("pvehicle", "bigrig", "heavy");
        // Two generations below its template: truck, then bigrig, then heavy. A lookup that
        // checked just the direct parent would miss it.
        db.AddCollection("pvehicle", "truck", "bigrig");
        db.AddCollection("pvehicle", "volt", "electric");
        db.AddCollection("pvehicle", "plain");
        // Each is the other's parent, so a walk up the parents meets no end here and has to stop
        // by itself.
        db.AddCollection("pvehicle", "loopa", "loopb");
        db.AddCollection("pvehicle", "loopb", "loopa");
        EXPECT_TRUE(db.AddCollection("pickups", "emp")->SetFloat("EMPHitDuration", 2.5f));
        db.AddClass("debug");
        // The glass switch is present and zero, while there is none for steam. That tells a switch
        // set to off from one that is absent.
        EXPECT_TRUE(db.AddCollection("debug", "default")->Set("DamageGlassEmitters", 0, GameplayVault::Byte(0)));
        // Kept in a member, so the bytes last as long as the vault loaded from them.
        mPack = VaultWriter::BuildVaultPack({&db});
        mVault = LoadAttributeVaultFromPack("TEST.BIN", "db", mPack.data(), static_cast<unsigned int>(mPack.size()));
        ASSERT_NE(mVault, nullptr);
    }
    void TearDown() override
    {
        // TearDown also runs when the assert in SetUp has failed, and then there is no vault to
        // unload.
        if (mVault != nullptr) VaultTest::UnloadVault("db", mVault, true);
    }
    std::vector<uint8_t> mPack;
    Attrib::Vault* mVault = nullptr;
};

// Each row builds a status straight from a car's record, without a vehicle. The type is settled in
// the constructor, so no update is needed before reading it.
TEST_F(CarFamilyTest, TheCarTypeComesFromTheNearestKnownTemplateAbove)
{
    const struct {
        const char* car;
        eCarType type;
        const char* description;
    } cases[] = {
        {"minicar", eCarType_Cute, "Cute"},        {"truck", eCarType_Heavy, "Heavy"},
        {"tanker", eCarType_Petrol, "Petrol"},     {"volt", eCarType_Electric, "Electric"},
        {"heavy", eCarType_Heavy, "Heavy"},        {"plain", eCarType_Invalid, "Default"},
        {"loopa", eCarType_Invalid, "Default"},    {"nosuchcar", eCarType_Invalid, "Default"},
    };
    // The three rows that end as Invalid get there differently: plain has no parent, loopa goes
    // round in a circle and nosuchcar has no collection at all. All of them are described as
    // "Default".
    for (const auto& c : cases) {
        const Attrib::Gen::pvehicle record(Attrib::StringToKey(c.car), 0);
        const GArcadeStatus status(nullptr, record);
        EXPECT_EQ(status.mCarType, c.type) << c.car;
        EXPECT_STREQ(status.GetCarTypeDescription(), c.description) << c.car;
    }
    // Having a known template above is not enough: truck descends from heavy, not from the cute
    // template.
    EXPECT_FALSE(GArcadeStatus::IsVehicleDerivedFromTemplate(kCuteTemplate, Attrib::StringToKey("truck")));
}

TEST_F(CarFamilyTest, AnEMPHitLastsTheEMPsShakeTimeAndOnlyASetDebugSwitchTurnsAnEmitterOff)
{
    // An empty record will do, as the values under test come from the pickups and debug
    // collections of the vault.
    GArcadeStatus status(nullptr, Attrib::Gen::pvehicle());
    status.SetHitByEMP();
    EXPECT_FLOAT_EQ(status.EMPHitTimer, 2.5f);
    EXPECT_FALSE(status.mVehicleDamage.CanEmittingGlass());
    EXPECT_TRUE(status.mVehicleDamage.CanEmittingSteam()) << "no switch in the data";
}

TEST(ArcadeStatusTest, GoldenTyresFadeInHoldAndFadeOutAndARestartKeepsTheLevel)
{
    // The level rises over the first second of ten and falls over the last one. With 9.5 s left,
    // half a second has passed and the level is 0.5; with 0.4 s left it is 0.4. A new gain starts
    // at the point of the fade-in that has the same level, so 0.4 restarts at 10 - 0.4 = 9.6 s and
    // the effect doesn't jump.
    GArcadeStatus status(nullptr, Attrib::Gen::pvehicle());
    const struct {
        float left;
        float level;
        float afterGain;
    } cases[] = {
        {0.0f, 0.0f, 10.0f}, {-0.02f, 0.0f, 10.0f}, {9.5f, 0.5f, 9.5f},
        {5.0f, 1.0f, 9.0f},  {0.4f, 0.4f, 9.6f},     {10.0f, 0.0f, 10.0f},
    };
    for (const auto& c : cases) {
        // Written directly, so a row doesn't depend on the timer the row before it left behind.
        status.GoldenTiresTimer = c.left;
        EXPECT_NEAR(status.HasGoldenTires(), c.level, 1e-5f) << c.left << " s left";
        status.GainGoldenTires();
        EXPECT_NEAR(status.GoldenTiresTimer, c.afterGain, 1e-5f) << c.left << " s left";
    }
}

TEST(ArcadeStatusTest, ASpinOutRequestedWhileOneIsPendingIsDropped)
{
    // The settings exist from the start with one circling spin, but the getter returns null until
    // a request is pending.
    GArcadeStatus status(nullptr, Attrib::Gen::pvehicle());
    EXPECT_EQ(status.GetSpinoutSettings(), nullptr);
    EXPECT_EQ(status.mSpinoutSettings.numberSpins, 1);
    EXPECT_EQ(status.mSpinoutSettings.spinoutType, GRace::ePickupSpinoutTypeCircle);

    GArcadeStatus::SpinOutSettings first, second;
    first.spinoutType = GRace::ePickupSpinoutTypeSideRam;
    first.ramDir = {0.0f, 0.0f, 1.0f};
    // Differs from the first request in both type and number of spins, so a partial overwrite
    // would show as well.
    second.numberSpins = 4;
    status.InitiateSpinout(first);
    status.InitiateSpinout(second);
    ASSERT_NE(status.GetSpinoutSettings(), nullptr);
    EXPECT_EQ(status.GetSpinoutSettings()->spinoutType, GRace::ePickupSpinoutTypeSideRam);
    EXPECT_EQ(status.GetSpinoutSettings()->numberSpins, 1);

    status.SpinoutComplete();
    EXPECT_EQ(status.GetSpinoutSettings(), nullptr);
    status.InitiateSpinout(second);
    EXPECT_EQ(status.GetSpinoutSettings()->numberSpins, 4) << "once over, the next request is taken";
}

TEST(ArcadeStatusTest, WithoutARaceNothingMovesNotEvenTheTimers)
{
    // The whole test rests on this: a race left over by another test would let Update run the
    // timers.
    ASSERT_FALSE(GRaceStatus::Exists());
    GArcadeStatus status(nullptr, Attrib::Gen::pvehicle());
    status.GoldenTiresTimer = 5.0f;
    status.mWarpSpeedTimer = 2.0f;
    status.SetIsBusted(true, nullptr);
    status.mIsInSpeedCameraZone = false;
    status.mCameraResetTimer = 3.0f;
    // The step is longer than each of the timers, so even one processed timer would show.
    status.Update(10.0f);
    EXPECT_EQ(status.GoldenTiresTimer, 5.0f);
    EXPECT_EQ(status.mWarpSpeedTimer, 2.0f);
    EXPECT_EQ(status.mCameraResetTimer, 3.0f);
    EXPECT_TRUE(status.mBusted);
    EXPECT_EQ(status.mBustedTimer, Tweak_BustedNISDuration);
}

// The car is added to a race, because without one Update leaves the timers alone.
TEST_F(ArcadeRaceTest, EachRunningTimerLosesTheStepAndMayEndBelowZero)
{
    ArcadeCar& car = AddArcadeCar({0.0f, 0.0f, 0.0f});
    GArcadeStatus& s = car.mArcade;
    float* const timers[] = {&s.GoldenTiresTimer,  &s.VirusVictimTimer,     &s.mWarpSpeedTimer,
                             &s.mSmokeVisionTimer, &s.ProtectiveShellTimer, &s.EMPHitTimer};
    for (float* t : timers) *t = 0.25f;
    // Zero means stopped. If it were counted down as well, it would end at -0.5.
    s.mSmokeVisionTimer = 0.0f;  // not running: left alone
    s.Update(0.5f);
    for (float* t : timers) {
        if (t == &s.mSmokeVisionTimer)
            EXPECT_EQ(*t, 0.0f);
        else
            EXPECT_FLOAT_EQ(*t, -0.25f);
    }
    // The first step took the timers from 0.25 to -0.25 without clamping. As they are no longer
    // above zero, the second step takes nothing.
    s.Update(0.5f);
    EXPECT_FLOAT_EQ(s.GoldenTiresTimer, -0.25f) << "a timer below zero has stopped";
}

TEST_F(ArcadeRaceTest, ABustRunsItsTimeFadesAPlayerAndPutsTheCarBackRepaired)
{
    PickupSounds sounds;
    // The fade is set up by hand for this test and shut down at its end; an assert that left the
    // test early would skip the shutdown.
    FullScreenFade::Init();
    sounds.Clear();
    ArcadeCar& player = AddArcadeCar({0.0f, 0.0f, 0.0f}, true);
    ArcadeCar& cop = AddArcadeCar({5.0f, 0.0f, 0.0f});
    ArcadeCar& rival = AddArcadeCar({9.0f, 0.0f, 0.0f});
    // The rival is recorded as the one who called the police, which is what gives it credit once
    // the bust starts.
    player.mAttacker = rival.GetInstanceHandle();
    player.mArcade.mVehicleDamage.mHitpoints = 0.25f;

    player.mArcade.SetIsBusted(false, &cop);
    EXPECT_FALSE(player.mArcade.mBusted) << "false never starts a bust";
    player.mArcade.SetIsBusted(true, &cop);
    // Neither a second bust nor a false may replace the cop. The sound and the message are counted
    // below to show that the start was handled once.
    player.mArcade.SetIsBusted(true, &rival);
    player.mArcade.SetIsBusted(false, nullptr);
    EXPECT_TRUE(player.mArcade.mBusted) << "false never ends a bust";
    EXPECT_EQ(player.mArcade.mBustedCopCar, &cop) << "the first bust holds";
    EXPECT_EQ(sounds.LastKey(), Attrib::Hash::audio_pickup::key_busted_by_cop);
    EXPECT_EQ(sounds.Count(), 1);
    EXPECT_EQ(Queued("MNotifyAttackSuccess"), 1) << "the rival that called the police gets the credit";
    EXPECT_EQ(player.mAttacker, nullptr);

    // The steps reach 1.5, 2.5 and 3 s. The fade is not yet there at 1.5 s, is there at 2.5 s
    // while the bust still runs, and the bust is over at 3 s.
    player.mArcade.Update(1.5f);
    EXPECT_FALSE(player.mArcade.mDidFadeToBlack);
    player.mArcade.Update(1.0f);
    EXPECT_TRUE(player.mArcade.mDidFadeToBlack) << "the last second fades to black";
    EXPECT_FLOAT_EQ(FullScreenFade::Get(0)->mDuration, Tweak_BustedFadeToBlackDuration);
    EXPECT_TRUE(player.mArcade.mBusted);

    player.mArcade.Update(0.5f);
    EXPECT_FALSE(player.mArcade.mBusted);
    EXPECT_EQ(player.mArcade.mBustedCopCar, nullptr);
    EXPECT_FALSE(player.mArcade.mDidFadeToBlack);
    EXPECT_EQ(player.mArcade.mBustedTimer, 0.0f);
    // The end of the bust resets the vehicle once, repairs it from 0.25 to full hitpoints and
    // clears the heat it started with.
    EXPECT_EQ(player.mResets, 1);
    EXPECT_FLOAT_EQ(player.mArcade.mVehicleDamage.GetHitpoints(), 1.0f);
    EXPECT_EQ(player.mHeat, 0.0f);
    FullScreenFade::Shutdown();
}

TEST_F(ArcadeRaceTest, AnAIRacerIsNeverFadedAndIsBackWhenTheSceneEnds)
{
    FullScreenFade::Init();
    ArcadeCar& racer = AddArcadeCar({0.0f, 0.0f, 0.0f});
    racer.mArcade.SetIsBusted(true, nullptr);
    // At this point in its bust a player has already been faded, as the test above shows. The AI
    // car differs from that player in not being human.
    racer.mArcade.Update(2.5f);
    EXPECT_FALSE(racer.mArcade.mDidFadeToBlack);
    EXPECT_EQ(FullScreenFade::Get(0)->mDuration, 0.0f);
    racer.mArcade.Update(0.5f);
    EXPECT_FALSE(racer.mArcade.mBusted);
    EXPECT_EQ(racer.mResets, 1);
    FullScreenFade::Shutdown();
}

TEST_F(ArcadeRaceTest, ResetBringsBackAFreshRace)
{
    ArcadeCar& car = AddArcadeCar({0.0f, 0.0f, 0.0f});
    ArcadeCar& cop = AddArcadeCar({5.0f, 0.0f, 0.0f});
    GArcadeStatus& s = car.mArcade;
    // From here on every field gets a value that differs from what Reset should leave, so a field
    // that Reset skips shows up below.
    s.SetIsBusted(true, &cop);
    s.mDidFadeToBlack = true;
    s.BecomeVirusVictim(4.0f);
    s.SetSmokeVisionTimer(2.0f);
    s.InitiateSpinout(GArcadeStatus::SpinOutSettings());
    s.GoldenTiresTimer = s.ProtectiveShellTimer = s.EMPHitTimer = s.mWarpSpeedTimer = 3.0f;
    s.mNumCamerasObeyed = s.mNumCamerasViolated = 2;
    s.mIsInSpeedCameraZone = true;
    s.mHasObeyedSpeedLimit = false;
    s.mGatheringPickup = true;
    s.mDragForce = s.mRBandMultiplier = 1.5f;
    s.mVehicleDamage.mHitpoints = 0.5f;
    // Setting the smoke timer also records its full length, which Reset must put back to the
    // default.
    EXPECT_FLOAT_EQ(s.mSmokeVisionHitTime, 2.0f);
    EXPECT_TRUE(s.bIsVirusContaminated);

    s.Reset();
    EXPECT_FALSE(s.mBusted || s.bIsVirusContaminated || s.mIsDoingSpinOut || s.mIsInSpeedCameraZone ||
                 s.mGatheringPickup);
    EXPECT_FALSE(s.mDidFadeToBlack) << "the next bust fades again";
    EXPECT_EQ(s.mBustedCopCar, nullptr);
    EXPECT_EQ(s.mBustedTimer, 0.0f);
    EXPECT_TRUE(s.mHasObeyedSpeedLimit);
    for (float v : {s.GoldenTiresTimer, s.ProtectiveShellTimer, s.EMPHitTimer, s.mWarpSpeedTimer,
                    s.VirusVictimTimer, s.mSmokeVisionTimer, s.mDragForce, s.mRBandMultiplier, car.mHeat})
        EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(s.mNumCamerasObeyed + s.mNumCamerasViolated, 0);
    // The default length is 6 s, not zero, unlike the timers above.
    EXPECT_FLOAT_EQ(s.mSmokeVisionHitTime, 6.0f);
    EXPECT_FLOAT_EQ(s.mVehicleDamage.GetHitpoints(), 1.0f);
}

TEST_F(ArcadeRaceTest, InACameraZoneOneMomentUnderTheLimitCountsAsKeepingIt)
{
    ArcadeCar& car = AddArcadeCar({0.0f, 0.0f, 0.0f});
    GArcadeStatus& s = car.mArcade;
    // The car's speed is in m/s and the limit in mph. 20 m/s is about 44.7 mph, so it keeps a
    // limit of 45 and breaks one of 44. Standing still under a limit of 0 counts as kept, so being
    // equal is enough.
    const struct {
        float speed;  // m/s
        float limit;  // mph
        bool kept;
    } cases[] = {{20.0f, 45.0f, true}, {20.0f, 44.0f, false}, {0.0f, 0.0f, true}};
    for (const auto& c : cases) {
        s.mIsInSpeedCameraZone = true;
        // Cleared for each row, because the flag stays true once it is set.
        s.mHasObeyedSpeedLimit = false;
        s.mSpeedLimit = c.limit;
        car.mSpeed = c.speed;
        s.Update(0.1f);
        EXPECT_EQ(s.mHasObeyedSpeedLimit, c.kept) << c.speed << " m/s under " << c.limit << " mph";
    }
    // The limit is still 0 from the last row, so this speed is far above it and yet the flag
    // stays.
    car.mSpeed = 40.0f;
    s.Update(0.1f);
    EXPECT_TRUE(s.mHasObeyedSpeedLimit) << "kept once, kept for the zone";

    s.mIsInSpeedCameraZone = false;
    s.mCameraResetTimer = 1.0f;
    // From 1.0 the steps give 0.25 and then -0.5. The third step finds the timer below zero and
    // leaves it.
    s.Update(0.75f);
    s.Update(0.75f);
    s.Update(0.75f);
    EXPECT_FLOAT_EQ(s.mCameraResetTimer, -0.5f) << "counts down outside a zone while above 0";
}

}  // namespace
