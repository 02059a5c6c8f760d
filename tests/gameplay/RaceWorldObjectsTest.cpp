// The race's world objects handed to their managers: pick-up spawners and
// the racer cars' arcade state, the curve tags of a bin, the audio's world
// markers, and the scripted cars at their markers.
#include <memory>

#include "CharacterFixture.h"
#include "RaceStatusFixture.h"
#include "gameplay/GArcadeStatus.h"
#include "gameplay/GCharacter.h"
#include "gameplay/GManager.h"
#include "gameplay/GRuntimeInstance.h"
#include "gameplay/GWorldSoundTags.h"
#include "core/hash/bStringHash.h"
#include "core/math/bCoordSys.h"
#include "world/WorldModel.h"
#include "support/GameplayVault.h"
#include "world/SceneryGroup.h"
#include "support/RaceRecords.h"
#include "support/ThrowingAsserts.h"

namespace {

using RaceTest::RacerCar;
using RaceTest::RaceStatusTest;

using GameplayVault::Key;

// Serves as the template record's own key and as the speaker record's parent key. Both uses must
// stay equal, or the speaker would no longer descend from the template.
constexpr unsigned int kAudioObjectTemplate = 0x06505d60;

// A racer car that hands out a real arcade status it owns, so a reset made through
// GetArcadeStatus() can be read back from mArcade.
struct ArcadeStatusCar : RacerCar {
    GArcadeStatus& GetArcadeStatus() override { return mArcade; }
    // Inherited members are built before this one, so mAttributes is ready to pass on. The car
    // itself is still under construction when the status receives its pointer.
    GArcadeStatus mArcade{this, mAttributes};
};

TEST_F(RaceStatusTest, ClearingPickUpsForgetsTheSpawnersAndResetsEveryRacerCar)
{
    GPickUpManager& pickUps = GManager::Get().mPickUpMan;
    GTrigger spot(0x51), other(0x52);
    Race().InitPickUps();
    Race().AddFixedPickUpSpawner(&spot);
    Race().AddFixedPickUpSpawner(&other);
    // Slots count from 0, so the two spawners fill slots 0 and 1. The assertion ends the test
    // before a null slot 1 could be dereferenced on the next line.
    ASSERT_NE(pickUps.GetFixedSpawner(1), nullptr);
    EXPECT_TRUE(pickUps.GetFixedSpawner(1)->mIsInUse);
    // An unused slot can still be an object, told apart by mIsInUse alone. After ClearAllPickUps()
    // even slot 0 gives null.
    EXPECT_FALSE(pickUps.GetFixedSpawner(2)->mIsInUse);
    EXPECT_EQ(pickUps.GetCount(), 2) << "each spawner puts its first box at once";
    // A null marker trips an assertion, and the check looks for the argument's name in the
    // captured failure text. Renaming that parameter breaks this line.
    EXPECT_NE(FailureOf([&] { Race().AddFixedPickUpSpawner(nullptr); }).find("pickUpMarker"), std::string::npos);

    ArcadeStatusCar racer;
    // ClearAllPickUps() takes no car, so the racer has to be in the racers' list to be reached.
    racer.AddToList(VEHICLE_RACERS);
    // Busted beforehand, so that the false read at the end can only come from the reset.
    racer.mArcade.SetIsBusted(true, nullptr);
    Race().ClearAllPickUps();
    EXPECT_EQ(pickUps.GetFixedSpawner(0), nullptr);
    EXPECT_EQ(pickUps.GetCount(), 0);
    EXPECT_FALSE(racer.mArcade.mBusted);
}

// A curve-tag bin, the audio's world markers, scripted cars with their
// markers, and a race naming them.
class RaceRecordsTest : public RaceStatusTest {
protected:
    void SetUp() override
    {
        RaceStatusTest::SetUp();
        // A record here is a name, a parent's name and an optional function that fills its fields.
        // The tests below look records up by the key of the same name, so a renamed record must be
        // renamed there too.
        mRecords = std::make_unique<RaceRecords::Database>(
            std::vector<RaceRecords::Record>{
                {"curvetag_start_left", "", nullptr},
                {"curvetag_stop", "", nullptr},
                {"tag_in", "curvetag_start_left",
                 [](VaultWriter::CollectionBuilder& c) {
                     // The field counts tiers from 1 and IsEnabledForTier() from 0: Tier2Enabled
                     // makes tier index 1 true, while index 0, not set here, stays false.
                     RaceRecords::Bool(c, "Tier2Enabled");
                     GAIPowerslideTypeSkill odds{};
                     // All other odds stay zero. The single 1.0 is what the curve-tag test reads
                     // back through mAITypeHighSkill.
                     odds.mHardRight = 1.0f;
                     EXPECT_TRUE(c.Set("AIPowerslideHighSkill", 0, RaceRecords::Raw(odds)));
                 }},
                {"tag_out", "curvetag_stop", nullptr},
                {"tunneltag_start", "", nullptr},
                {"tunnel_in", "tunneltag_start",
                 [](VaultWriter::CollectionBuilder& c) {
                     RaceRecords::Vector3(c, "Position", 1.0f, 2.0f, 3.0f);
                     RaceRecords::Float(c, "size", 12.0f);
                 }},
                {"woosh", "",
                 [](VaultWriter::CollectionBuilder& c) {
                     RaceRecords::Vector3(c, "Position", 4.0f, 5.0f, 6.0f);
                     RaceRecords::Float(c, "WooshRadius", 7.5f);
                 }},
                // The audio-object template is known by its key alone.
                {"audio_template", "", [](VaultWriter::CollectionBuilder& c) { c.mKey = kAudioObjectTemplate; }},
                {"speaker", "",
                 [](VaultWriter::CollectionBuilder& c) {
                     // The parent is set by key because the template's key is assigned as a
                     // number, not taken from its name.
                     c.mParentKey = kAudioObjectTemplate;
                     RaceRecords::Vector3(c, "Position", 7.0f, 8.0f, 9.0f);
                 }},
                {"tag_bin", "",
                 [](VaultWriter::CollectionBuilder& c) {
                     // Children is an array, and the last argument is the element's index. The
                     // first child gets a live trigger in the bin test, the second exists as a
                     // record only.
                     RaceRecords::Key(c, "Children", "tag_in", 0);
                     RaceRecords::Key(c, "Children", "tag_out", 1);
                 }},
                {"m_spawn", "marker",
                 [](VaultWriter::CollectionBuilder& c) { RaceRecords::Vector3(c, "Position", 1.0f, 2.0f, 3.0f); }},
                {"m_goal", "marker",
                 [](VaultWriter::CollectionBuilder& c) { RaceRecords::Vector3(c, "Position", 40.0f, 50.0f, 0.0f); }},
                {"truck", "",
                 [](VaultWriter::CollectionBuilder& c) {
                     // The markers are referred to by key, so a test must also create GMarker
                     // objects with these keys before the scripted cars are set up.
                     RaceRecords::Key(c, "SpawnMarker", "m_spawn");
                     RaceRecords::Key(c, "TargetMarker", "m_goal");
                 }},
                {"stray", "", [](VaultWriter::CollectionBuilder& c) { RaceRecords::Key(c, "SpawnMarker", "m_none"); }},
                RaceRecords::Race("cp_race", "e_cp", "circuit",
                                  [](VaultWriter::CollectionBuilder& c) { RaceRecords::Bool(c, "CheckpointsVisible"); }),
                RaceRecords::Race("sc_race", "e_sc", "p2p",
                                  [](VaultWriter::CollectionBuilder& c) {
                                      // One car with both markers and one whose spawn marker is
                                      // nowhere defined, so a single race covers both outcomes.
                                      // This race does not set CheckpointsVisible, which the
                                      // checkpoint test relies on.
                                      RaceRecords::Key(c, "ScriptedCars", "truck", 0);
                                      RaceRecords::Key(c, "ScriptedCars", "stray", 1);
                                      RaceRecords::Text(c, "EnableSelectionSet", "SEL_ON");
                                      RaceRecords::Text(c, "DisableSelectionSet", "SEL_OFF");
                                  })},
            false);
    }
    void TearDown() override
    {
        // The race holds a plain pointer to the parameters, so it is cleared before they are
        // freed. The parameters go before the database whose record they were made from, and the
        // base fixture is torn down last.
        Race().mRaceParms = nullptr;
        mParmsOfRecords.reset();
        mRecords.reset();
        RaceStatusTest::TearDown();
    }
    std::unique_ptr<RaceRecords::Database> mRecords;
    // Owns what Race().mRaceParms points at. Replacing it leaves that pointer stale until it is
    // assigned again.
    std::unique_ptr<GRaceParameters> mParmsOfRecords;
};

TEST_F(RaceRecordsTest, ACurveTagBinHandsEveryChildToTheCurveTagsMadeOrNot)
{
    GCurveTagManager& tags = GManager::Get().mCurveTagMan;
    // Only tag_in is made as an object. tag_out is left out on purpose, so the bin has to get that
    // child from its record.
    GTrigger made(Key("tag_in"));
    GTrigger bin(Key("tag_bin"));
    Race().InitCurveTags();
    Race().AddCurveTagBin(&bin);
    ASSERT_EQ(tags.mPowerslideStartTagList.size(), 1u);
    EXPECT_EQ(tags.mPowerslideStopTagList.size(), 1u) << "read from its data";
    // The sizes are unsigned, so a sum of zero proves that each of the three lists is empty.
    EXPECT_EQ(tags.mBoostStartTagList.size() + tags.mBoostStopTagList.size() + tags.mSplitCollisionAvoidTagList.size(),
              0u);
    const CurveTag& start = *tags.mPowerslideStartTagList[0];
    UMath::Vector3 at;
    made.GetPosition(at);
    EXPECT_EQ(start.mPos.x, at.x);
    EXPECT_EQ(start.mPos.z, at.z);
    EXPECT_EQ(start.mType, eCurveTagType_PowerslideStart_Left);
    EXPECT_EQ(start.mAITypeHighSkill.mHardRight, 1.0f) << "its record's odds";
    EXPECT_FALSE(start.IsEnabledForTier(0));
    EXPECT_TRUE(start.IsEnabledForTier(1));
    EXPECT_EQ(GRuntimeInstance::FindObject<GTrigger>(Key("tag_out")), nullptr) << "the stand-in is gone again";
    Race().ClearAllCurveTags();
    EXPECT_EQ(tags.mPowerslideStartTagList.size() + tags.mPowerslideStopTagList.size(), 0u);
}

// Placed in the editor's axes, a marker reaches the audio in render
// coordinates, which are those same numbers.
TEST_F(RaceRecordsTest, AudioMarkersFillTheirRegistriesFromTheirRecordsUpToTheirCapacity)
{
    GTrigger tunnel(Key("tunnel_in")), woosh(Key("woosh"));
    GMarker speaker(Key("speaker"));
    // These references are taken before the Init calls and read after them, so the test depends on
    // the managers staying the same objects throughout.
    GTunnelTagManager& tunnels = *GTunnelTagManager::Get();
    GWooshTriggerManager& wooshes = *GWooshTriggerManager::Get();
    GAudioObjectManager& objects = *GAudioObjectManager::Get();
    Race().InitTunnelTags();
    Race().InitWooshMarkers();
    Race().InitAudioObjects();
    Race().AddTunnelTag(&tunnel);
    Race().AddWooshTrigger(&woosh);
    Race().AddAudioObject(&speaker);
    Race().AddAudioObject(nullptr);

    ASSERT_EQ(tunnels.mTagList.size(), 1u);
    const TunnelTag& tag = *tunnels.mTagList[0];
    EXPECT_EQ(tag.mType, eTunnelTagType_Start);
    EXPECT_EQ(tag.mSize, 12.0f);
    // The record's position (1, 2, 3) arrives as (-2, 3, 1): x is minus the record's y, y is its z
    // and z is its x. The woosh and speaker positions below keep their record's order.
    EXPECT_EQ(tag.mPos.x, -2.0f);
    EXPECT_EQ(tag.mPos.y, 3.0f);
    EXPECT_EQ(tag.mPos.z, 1.0f);
    ASSERT_EQ(wooshes.mWooshTriggerList.size(), 1u);
    const WooshTrigger& near = *wooshes.mWooshTriggerList[0];
    EXPECT_EQ(near.mRadius, 7.5f);
    EXPECT_FLOAT_EQ(near.mPos.x, 4.0f);
    EXPECT_FLOAT_EQ(near.mPos.y, 5.0f);
    EXPECT_FLOAT_EQ(near.mPos.z, 6.0f);
    ASSERT_EQ(objects.mAudioObjList.size(), 1u) << "a missing marker adds nothing";
    const AudioWorldObject* source = objects.GetAudioObject(0);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->mType, eAudioObject_Dummy);
    EXPECT_FLOAT_EQ(source->mPos.x, 7.0f);
    EXPECT_FLOAT_EQ(source->mPos.y, 8.0f);
    EXPECT_FLOAT_EQ(source->mPos.z, 9.0f);

    // One tag is already in the list, so counting from 1 fills it exactly to twkMaxTunnelTags. The
    // same trigger is added each time, which shows that duplicates take up room of their own.
    for (unsigned int i = 1; i < twkMaxTunnelTags; ++i) Race().AddTunnelTag(&tunnel);
    EXPECT_NE(FailureOf([&] { Race().AddTunnelTag(&tunnel); }).find("mTagList.size() <= twkMaxTunnelTags"),
              std::string::npos);
    // The refused tag leaves no entry behind: the list is still exactly full.
    EXPECT_EQ(tunnels.mTagList.size(), twkMaxTunnelTags);

    Race().ClearTunnelTags();
    Race().ClearWooshTriggers();
    Race().ClearAudioObjects();
    EXPECT_EQ(tunnels.mTagList.size() + wooshes.mWooshTriggerList.size() + objects.mAudioObjList.size(), 0u);
}

TEST_F(RaceRecordsTest, ScriptedCarsSpawnAtTheirMarkerAndLeaveWhenCleared)
{
    GMarker spawn(Key("m_spawn")), goal(Key("m_goal"));
    GCharacter truck(Key("truck")), stray(Key("stray"));
    mParmsOfRecords = std::make_unique<GRaceParameters>(Key("sc_race"), nullptr);
    Race().mRaceParms = mParmsOfRecords.get();
    CharacterTest::ArmedFactory factory;
    // The factory still notes the driver class it was asked for, so the request can be checked
    // without a car. The truck counts as attached even though none was made.
    CharacterTest::Factory().fail = true;  // no car needs to be made here

    Race().InitScriptedCars();
    // Two cars are named by the race but only one request arrives: the stray is dropped before the
    // factory is asked.
    ASSERT_EQ(CharacterTest::Factory().drivers.size(), 1u);
    EXPECT_EQ(CharacterTest::Factory().drivers[0], DRIVER_SCRIPTEDCAR);
    EXPECT_TRUE(truck.IsFlagSet(GCharacter::kCharFlag_AttachedToManager));
    // Compared with the marker object rather than the record's 40 and 50, so the check does not
    // depend on how the marker converts its axes.
    EXPECT_EQ(truck.GetTargetPos().x, goal.mPosition.x);
    EXPECT_EQ(truck.GetTargetPos().y, goal.mPosition.y);
    EXPECT_EQ(truck.GetSpawnSpeed(), 0.0f);
    EXPECT_TRUE(stray.IsFlagClear(GCharacter::kCharFlag_AttachedToManager)) << "its spawn marker does not exist";

    // A reset keeps the character attached to the manager; only the clear that follows detaches it
    // and returns it to the unspawned state.
    Race().ResetScriptedCars();
    EXPECT_TRUE(truck.IsFlagSet(GCharacter::kCharFlag_AttachedToManager));
    Race().ClearScriptedCars();
    EXPECT_TRUE(truck.IsFlagClear(GCharacter::kCharFlag_AttachedToManager));
    EXPECT_EQ(truck.GetState(), GCharacter::kCharState_Unspawned);
}

// The next checkpoint's marker model stands over the trigger (in render
// axes) in a race that shows its checkpoints, moves with the next one and
// goes with a race that hides them or with no checkpoint.
TEST_F(RaceRecordsTest, TheCheckpointMarkerStandsOverTheNextCheckpointOfARaceThatShowsThem)
{
    GTrigger first(0x51), second(0x52);
    // The first three numbers are the position and the fourth is the radius. The marker is
    // expected at the position alone, so the radius plays no part in the checks.
    first.mWorldTrigger.fPosRadius = UMath::Vector4{10.0f, 2.0f, 30.0f, 5.0f};
    second.mWorldTrigger.fPosRadius = UMath::Vector4{-4.0f, 0.0f, 8.0f, 5.0f};
    mParmsOfRecords = std::make_unique<GRaceParameters>(Key("cp_race"), nullptr);
    Race().mRaceParms = mParmsOfRecords.get();
    Race().SetNextCheckpointPos(&first);
    WorldModel* marker = Race().mCheckpointModel;
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->GetNameHash(), 0x738B1F9Bu);
    EXPECT_TRUE(marker->IsEnabled());
    bVector3 render;
    // The expected place goes through the same conversion, so the test states no render numbers of
    // its own.
    CoordSys::SimToRender(render, bVector3(10.0f, 2.0f, 30.0f));
    EXPECT_EQ(marker->GetPosition()->x, render.x);
    EXPECT_EQ(marker->GetPosition()->z, render.z);
    EXPECT_EQ(marker->GetMatrix()->v0.x, 1.0f) << "no rotation";

    Race().SetNextCheckpointPos(&second);
    // The same pointer means the model was moved, not replaced. The next call, with null, gives
    // the model up, so marker must not be read after it.
    EXPECT_EQ(Race().mCheckpointModel, marker) << "made once";
    CoordSys::SimToRender(render, bVector3(-4.0f, 0.0f, 8.0f));
    EXPECT_EQ(marker->GetPosition()->y, render.y);
    Race().SetNextCheckpointPos(nullptr);
    EXPECT_EQ(Race().mCheckpointModel, nullptr);

    // This assignment frees the cp_race parameters while the race still points at them, so the
    // next line has to come before any other call on the race.
    mParmsOfRecords = std::make_unique<GRaceParameters>(Key("sc_race"), nullptr);
    Race().mRaceParms = mParmsOfRecords.get();
    Race().SetNextCheckpointPos(&first);
    // Hiding the marker does not stop the tracking: the next checkpoint is recorded although no
    // model is made.
    EXPECT_EQ(Race().GetNextCheckpoint(), &first);
    EXPECT_EQ(Race().mCheckpointModel, nullptr) << "a race that hides its checkpoints";
}

TEST_F(RaceRecordsTest, BarriersSwitchTheRacesSelectionSetsAndLiftingThemSwitchesThemOff)
{
    // Puts a scenery group into the global list for as long as the object lives. The list holds
    // the address of g, so a Group must not be copied or moved.
    struct Group {
        explicit Group(const char* name, short number)
        {
            // The race names its selection sets as text, so the hash of the same text is what lets
            // a group be matched to them.
            g.NameHash = bStringHash(name);
            g.GroupNumber = number;
            g.NumObjects = 0;
            g.BarrierFlag = g.StartDisabledFlag = g.DriveThroughBarrierFlag = 0;
            SceneryGroupList.AddTail(&g);
        }
        ~Group()
        {
            SceneryGroupList.Remove(&g);
            // The table is global and outlives the test, so the slot is put back to 0 for whatever
            // runs next.
            SceneryGroupEnabledTable[g.GroupNumber] = 0;
        }
        unsigned char Enabled() const { return SceneryGroupEnabledTable[g.GroupNumber]; }
        SceneryGroup g{};
    } on("SEL_ON", 4001), off("SEL_OFF", 4002);
    // Switched on by hand, so that the 0 expected after EnableBarriers() shows the disable set was
    // really written.
    SceneryGroupEnabledTable[off.g.GroupNumber] = 1;
    mParmsOfRecords = std::make_unique<GRaceParameters>(Key("sc_race"), nullptr);
    Race().mRaceParms = mParmsOfRecords.get();

    Race().EnableBarriers(true);
    EXPECT_EQ(on.Enabled(), 1);
    EXPECT_EQ(off.Enabled(), 0);

    // Switched on once more, since EnableBarriers() has just cleared it. Lifting the barriers then
    // has to clear both groups, and does not bring the disable set back on.
    SceneryGroupEnabledTable[off.g.GroupNumber] = 1;
    Race().DisableBarriers();
    EXPECT_EQ(off.Enabled(), 0);
    EXPECT_EQ(on.Enabled(), 0) << "every group is lifted with the race";
}

}  // namespace
