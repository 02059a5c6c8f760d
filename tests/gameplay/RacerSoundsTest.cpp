// A human racer's rocket sounds: the target-lock tone while its heat-opponents
// pick-up has a car in its cone, louder the closer the car; the warning while a
// rocket homes on its own car; both go when the racer's race ends. Played
// through the sound system's own pick-up states too.
#include <string>
#include <vector>

#include "ArcadeCar.h"
#include "attrib/AttribHash.h"
#include "gameplay/GPickUpManager.h"
#include "support/GameplayFakes.h"
#include "support/PickupStates.h"

namespace {

using GameplayFakes::Audio;
using RaceTest::RaceStatusTest;
using RaceTest::ArcadeCar;

struct TargetedCar : ArcadeCar {
    using ArcadeCar::ArcadeCar;
    bool GetIsTargeted() override { return mTargeted; }
    bool mTargeted = false;
};

// One human racer, a car to aim at and a heat-opponents pick-up to carry.
class RocketRace : public RaceStatusTest {
protected:
    void SetUp() override
    {
        RaceStatusTest::SetUp();
        // The rocket looks within a cone of 100 degrees ahead; its lock tone
        // is full at 10 m and silent from 50 m. Both sounds are held.
        mParms.mCharacters.push_back(
            {"rocket", "", [](VaultWriter::CollectionBuilder& c) { RaceRecords::Float(c, "TargetingRange", 100.0f); },
             "pickups"});
        mParms.mCharacters.push_back({"rocket_target", "",
                                      [](VaultWriter::CollectionBuilder& c) {
                                          RaceRecords::Float(c, "target_min_dist", 10.0f);
                                          RaceRecords::Float(c, "target_max_dist", 50.0f);
                                          RaceRecords::Int(c, "EventType", 1);
                                      },
                                      "audio_pickup"});
        mParms.mCharacters.push_back(
            {"rocket_homing", "", [](VaultWriter::CollectionBuilder& c) { RaceRecords::Int(c, "EventType", 1); },
             "audio_pickup"});
        Race().mRaceParms = mParms.Bind(true);
        mTarget.AddToList(VEHICLE_ALL);
        mTarget.AddToList(VEHICLE_RACERS);
        mHuman.AddToList(VEHICLE_ALL);
        Race().AddSimablePlayer(&mHuman);  // reads the rocket's range
    }
    void TearDown() override
    {
        Racer(0).ClearAll();  // its sounds go before the sound system
        mHuman.UnList();
        mTarget.UnList();
        RaceStatusTest::TearDown();
    }

    TargetedCar mHuman{true};
    ArcadeCar mTarget{false};
    GPickUpManager mPickUps;
    GFixedPickUpSpawner mSpawner;
    GPickUpHeatOpponents mHeat{mPickUps, mSpawner};
};

class RacerSoundsTest : public RocketRace {
protected:
    // The looping sounds of that collection still playing.
    static int Playing(const char* collection)
    {
        int n = 0;
        for (const auto& loop : Audio::Loops())
            n += loop.collection == Attrib::StringHash32(collection) && !loop.released ? 1 : 0;
        return n;
    }

    Audio mAudio;
};

TEST_F(RacerSoundsTest, TheLockToneFollowsTheClosestCarInTheConeOfAHeatPickUp)
{
    const struct {
        float distance;  // metres ahead of the human's car
        float aside;     // metres to its side
        bool carrying;
        bool tone;
        float level;
    } cases[] = {{30.0f, 0.0f, true, true, 0.5f},   {5.0f, 0.0f, true, true, 1.0f},
                 {60.0f, 0.0f, true, true, 0.0f},   {150.0f, 0.0f, true, false, 0.0f},
                 {10.0f, 30.0f, true, false, 0.0f}, {30.0f, 0.0f, false, false, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.distance) + " m ahead, " + std::to_string(c.aside) +
                     (c.carrying ? " m aside, carrying" : " m aside"));
        mTarget.mPosition = {c.distance, 0.0f, c.aside};
        Racer(0).mPickUp = c.carrying ? &mHeat : nullptr;
        Racer(0).UpdateAudio();
        ASSERT_EQ(Playing("rocket_target"), c.tone ? 1 : 0);
        if (c.tone) {
            EXPECT_FLOAT_EQ(Audio::Loops().back().level, c.level);
        }
    }
    EXPECT_EQ(Playing("rocket_homing"), 0);
}

TEST_F(RacerSoundsTest, TheWarningPlaysWhileTargetedAndBothEndWithTheRace)
{
    mHuman.mTargeted = true;
    Racer(0).UpdateAudio();
    Racer(0).UpdateAudio();
    EXPECT_EQ(Playing("rocket_homing"), 1) << "made once";
    mHuman.mTargeted = false;
    Racer(0).UpdateAudio();
    EXPECT_EQ(Playing("rocket_homing"), 0);

    mHuman.mTargeted = true;
    Racer(0).mPickUp = &mHeat;
    mTarget.mPosition = {20.0f, 0.0f, 0.0f};
    Racer(0).UpdateAudio();
    EXPECT_EQ(Playing("rocket_homing") + Playing("rocket_target"), 2);
    Racer(0).FinishRace();
    EXPECT_EQ(Playing("rocket_homing") + Playing("rocket_target"), 0);

    // An AI racer hears neither.
    const size_t made = Audio::Loops().size();
    mHuman.mHuman = false;
    Racer(0).UpdateAudio();
    EXPECT_EQ(Audio::Loops().size(), made);
}

// The sound system's pick-up states: each sound the racer holds is a state's
// event, which the racer's release stops and the state then lets go.
class RacerSoundStatesTest : public RocketRace {
protected:
    PickupStates mStates;
};

TEST_F(RacerSoundStatesTest, TheRocketSoundsArePickUpStatesTheRacerStops)
{
    mHuman.mTargeted = true;
    Racer(0).mPickUp = &mHeat;
    mTarget.mPosition = {30.0f, 0.0f, 0.0f};
    Racer(0).UpdateAudio();
    Racer(0).UpdateAudio();
    const zyl::Audio::PickupEvent* warning = mStates.Held("rocket_homing");
    const zyl::Audio::PickupEvent* tone = mStates.Held("rocket_target");
    ASSERT_NE(warning, nullptr);
    ASSERT_NE(tone, nullptr);
    EXPECT_EQ(warning->mRefCount, 2) << "the racer's and the state's, made once";
    EXPECT_FALSE(warning->mbStopped);
    EXPECT_FALSE(tone->mbStopped);
    EXPECT_FLOAT_EQ(tone->mParams.magnitude, 0.5f) << "30 m away";

    mHuman.mTargeted = false;
    Racer(0).mPickUp = nullptr;
    Racer(0).UpdateAudio();
    EXPECT_TRUE(warning->mbStopped);
    EXPECT_TRUE(tone->mbStopped);
    EXPECT_EQ(warning->mRefCount, 1) << "the state's, until its sound ends";
}

}  // namespace
