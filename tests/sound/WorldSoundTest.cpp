// The world's sounds: the table of animated objects the world animations
// declare, the ambience zone under the player's car, the drive-by whoosh
// (its intensity, the splice of its block and the variation counters, its
// trigger inputs, the end of its drive-by) and the world objects' effects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/splicer/Splice.h"
#include "database/DALEvent.h"
#include "host/os/OSReport.h"
#include "lib/ChunkWriter.h"
#include "lib/ParameterMapWriter.h"
#include "sound/SoundStates.h"
#include "sound/sfxctl/SFXCTL_3DObjPos.h"
#include "sound/world/AudioWorldAnim.h"
#include "sound/world/SFXObj_Ambience.h"
#include "sound/world/SFXObj_Woosh.h"
#include "sound/world/SFXObj_WorldObject.h"
#include "sound/world/STATEMGR_DriveBy.h"
#include "support/DataIdRace.h"
#include "support/ThrowingAsserts.h"
#include "tests/sound/CheapCarFixture.h"
#include "tests/sound/SoundProbes.h"
#include "world/ParameterMaps.h"
#include "world/WorldChunkLoaders.h"

namespace {

// The hook that fills this is a lambda without captures, so its text needs a place at namespace
// scope; ReportCapture empties it at the start of a capture.
std::string gWorldSoundReports;

// Two details carry the tests: "shared" stands under both CableCar and Plane, and Layers has no
// entry for layer 2, so a car in zone 2 finds no ambience.
const char* const kWorldSoundVault = R"({"vaults": [{"name": "db", "database": true,
  "classes": ["audio_worldanim", "parameter_maps"],
  "collections": [
    {"class": "audio_worldanim", "name": "mapping",
     "fields": {"CableCar": ["gondola", "shared"], "CargoCrane": ["crane"], "Metro": ["metro"],
                "Monorail": ["mono"], "Plane": ["jet", "shared"]}},
    {"class": "parameter_maps", "name": "ambience",
     "fields": {"Layers": [{"layer": 1, "qums": 11, "name": "docks"}, {"layer": 3, "qums": 33}]}}
  ]}]})";

// Collects the host's reports for the length of a scope. The destructor sets the hook to null
// instead of restoring an earlier one, so captures must not be nested.
struct ReportCapture {
    ReportCapture()
    {
        gWorldSoundReports.clear();
        OSHostSetReportHook([](const char* text) { gWorldSoundReports += text; });
    }
    ~ReportCapture() { OSHostSetReportHook(nullptr); }
};

// ---- the animated objects' table

struct AudioWorldAnimTest : ::testing::Test {
    // The table is one object for the whole program and its entries point at the fixture's mWhere.
    // Resetting on both sides keeps a test from seeing another's entries and leaves no pointer to
    // a fixture that is gone.
    void SetUp() override { AudioWorldAnim::Get()->Reset(); }
    void TearDown() override { AudioWorldAnim::Get()->Reset(); }
    carsound::SoundVault mVault{kWorldSoundVault};
    bVector3 mWhere = {1.0f, 2.0f, 3.0f};
};

TEST_F(AudioWorldAnimTest, NamesTakeTheKindOfTheFirstListHoldingThemExactly)
{
    // "shared" is in two lists and takes the earlier one, CableCar. "Metro" is a list's own name
    // and differs from its entry only in case, and "metro2" merely starts with an entry; neither
    // counts as a match.
    const struct {
        const char* name;
        eAnimatedObject type;
    } cases[] = {
        {"gondola", eAnimatedObject_CableCar}, {"crane", eAnimatedObject_Crane},  {"metro", eAnimatedObject_Metro},
        {"mono", eAnimatedObject_Monorail},    {"jet", eAnimatedObject_Plane},    {"shared", eAnimatedObject_CableCar},
        {"Metro", eAnimatedObject_None},       {"metro2", eAnimatedObject_None},  {"", eAnimatedObject_None},
    };
    for (const auto& c : cases) EXPECT_EQ(AudioWorldAnim::Get()->GetObjectType(c.name), c.type) << c.name;
}

TEST_F(AudioWorldAnimTest, AnUnlistedNameIsReportedAndLeftOutAndANullNameIgnored)
{
    AudioWorldAnim& table = *AudioWorldAnim::Get();
    {
        ReportCapture reports;
        table.AddObject(&mWhere, "barge");
        table.AddObject(&mWhere, static_cast<const char*>(nullptr));
        // The whole text is compared, so this also shows that the null name added no report of its
        // own.
        EXPECT_EQ(gWorldSoundReports, "**************** Animated Object : barge declared as audio but not pushed in attrib "
                                      "****************\n");
    }
    EXPECT_EQ(table.mNumObj, 0);
    table.AddObject(&mWhere, "jet");
    ASSERT_EQ(table.mNumObj, 1);
    EXPECT_EQ(table.mObjects[0].Position, &mWhere);
    EXPECT_EQ(table.mObjects[0].Type, eAnimatedObject_Plane);
    // Reset must clear the entries as well as the count: a used entry goes back to a null position
    // and the type eAnimatedObject_Num, which is not the eAnimatedObject_None that an unknown name
    // gives.
    table.Reset();
    EXPECT_EQ(table.mNumObj, 0);
    EXPECT_EQ(table.mObjects[0].Position, nullptr);
    EXPECT_EQ(table.mObjects[0].Type, eAnimatedObject_Num);
}

// An object whose tree unloads takes its entries out, the others move up;
// the table keeps no hold on the mapping, so its vault can go first.
TEST_F(AudioWorldAnimTest, AnObjectThatGoesLeavesTheTableAndTheMappingIsNotHeld)
{
    AudioWorldAnim& table = *AudioWorldAnim::Get();
    bVector3 other = {4.0f, 5.0f, 6.0f};
    table.AddObject(&mWhere, "jet");
    table.AddObject(&other, "metro");
    table.AddObject(&mWhere, "crane");
    EXPECT_FALSE(table.mAttribs.IsValid()) << "the mapping is held after the look-ups";
    // The entries are jet, metro, crane, and the first and last share the address of mWhere. One
    // call takes both out, metro moves from index 1 to 0, and the entry behind it is cleared.
    table.RemoveObject(&mWhere);
    ASSERT_EQ(table.mNumObj, 1);
    EXPECT_EQ(table.mObjects[0].Position, &other);
    EXPECT_EQ(table.mObjects[0].Type, eAnimatedObject_Metro);
    EXPECT_EQ(table.mObjects[1].Position, nullptr);
    table.RemoveObject(&mWhere);
    EXPECT_EQ(table.mNumObj, 1) << "nothing more of it to take";
}

TEST_F(AudioWorldAnimTest, AnEleventhObjectStops)
{
    ThrowingAsserts asserts;
    // The same address and name fill the table, since a repeated object takes a new entry each
    // time.
    for (int i = 0; i < MAX_AUDIO_ANIM_OBJ; ++i) AudioWorldAnim::Get()->AddObject(&mWhere, "metro");
    EXPECT_NE(FailureOf([&] { AudioWorldAnim::Get()->AddObject(&mWhere, "metro"); }).find("mNumObj < MAX_AUDIO_ANIM_OBJ"),
              std::string::npos);
    // The check comes before the entry is written, so the refused object leaves the count at the
    // maximum.
    EXPECT_EQ(AudioWorldAnim::Get()->mNumObj, MAX_AUDIO_ANIM_OBJ);
}

// ---- the ambience zone

// The square (0, 0)-(100, 100) of the world split once: zone 1 at x < 50 and
// y < 50, zone 2 at x < 50 and y >= 50, zone 3 at x >= 50 and y < 50, else 0.
std::vector<unsigned char> AmbienceMap()
{
    ParameterMapWriter maps;
    ParameterMapWriter::Layer& l = maps.layers.emplace_back();
    l.name = "Ambience";
    l.left = 0.0f, l.top = 0.0f, l.right = 100.0f, l.bottom = 100.0f;
    l.fieldTypes = {PARAMETER_FIELD_INT};
    l.fieldOffsets = {0};
    // One integer field at offset 0 makes a set of 4 bytes. The sets are added in the order of
    // their zones, so the index of a set is also its zone number.
    l.setSize = 4;
    for (float zone : {0.0f, 1.0f, 2.0f, 3.0f}) ParameterMapWriter::AddSet(l, {zone});
    // The first node lists its four children: low x and low y, low x and high y, high x and low y,
    // then both high. The others are leaves, with 0 first and their set's index second. A point at
    // (75, 25) goes to node 3 and so to set 3.
    l.quad8 = {{1, 2, 3, 4}, {0, 1, 0, 0}, {0, 2, 0, 0}, {0, 3, 0, 0}, {0, 0, 0, 0}};
    ChunkWriter writer;
    maps.WriteChunk(writer);
    return writer.GetBuffer();
}

struct AmbienceTest : ::testing::Test {
    void SetUp() override
    {
        // The racer count is global and a test below changes it; it is saved here so that TearDown
        // can put it back.
        mSavedRacers = DALEvent::m_iNumLocalRacers;
        DALEvent::m_iNumLocalRacers = 1;
        // The chunk is read straight from mMap's bytes. mMap is a member, so they last until
        // TearDown has unloaded the maps.
        ASSERT_EQ(LoaderParameterMaps(reinterpret_cast<bChunk*>(mMap.data())), 1);
    }
    void TearDown() override
    {
        bChunk c = {};
        // The unloader gets a bare header that carries just the chunk's ID, not the loaded data.
        c.ID = kParameterMapsChunk;
        UnloaderParameterMaps(&c);
        DALEvent::m_iNumLocalRacers = mSavedRacers;
    }
    // A car at world (x, y): simulation (-y, 0, x).
    static void Place(DataIdRace::Car& car, float x, float y) { car.mPosition = UMath::Vector3{-y, 0.0f, x}; }

    carsound::SoundVault mVault{kWorldSoundVault};
    std::vector<unsigned char> mMap = AmbienceMap();
    int mSavedRacers = 1;
};

TEST_F(AmbienceTest, ThePlayersZoneNamesTheAmbienceAndSplitScreenHasNone)
{
    DataIdRace::Race race(1, 2);  // the player and an AI car
    SFXObj_Ambience ambience;
    // A stale value, so that the 0 expected after InitSFX can only come from its reset.
    ambience.m_CurrentAmbience = 5;
    ambience.InitSFX();
    EXPECT_EQ(ambience.m_CurrentAmbience, 0);
    Place(race.CarOf(1), 75.0f, 25.0f);  // the AI car in zone 3 is not heard
    const struct {
        float x, y;
        int ambience;
    } cases[] = {{25.0f, 25.0f, 11}, {75.0f, 25.0f, 33}, {25.0f, 75.0f, 0}, {75.0f, 75.0f, 0}};
    // Zone 1 gives 11 and zone 3 gives 33 from the vault's layers. Zone 2 has no layer and the
    // last point lies in zone 0, so both give 0, which also shows that the 33 before them is not
    // kept.
    for (const auto& c : cases) {
        Place(race.CarOf(0), c.x, c.y);
        ambience.UpdateParams(0.016f);
        EXPECT_EQ(ambience.m_CurrentAmbience, c.ambience) << c.x << ", " << c.y;
    }
    // Back in zone 1, which gave 11 above, so the 0 below is due to the second local racer and not
    // to the place.
    Place(race.CarOf(0), 25.0f, 25.0f);
    DALEvent::m_iNumLocalRacers = 2;
    ambience.UpdateParams(0.016f);
    EXPECT_EQ(ambience.m_CurrentAmbience, 0) << "split screen";
}

// ---- the whoosh and the world objects

struct WorldSoundTest : cheapcar::CheapCarTest {
    void SetUp() override
    {
        CheapCarTest::SetUp();
        module.Listen(Trel::gFX_animated_objectsHandle, Trel::FX_animated_objectsId);
        // The variation counters are static and outlive a test. Without this reset the splice
        // indices expected below would depend on which tests ran before.
        SFXObj_Woosh::ResetVariationCounters();
        Bind(woosh, driveBy);
        woosh.AttachController(&wooshPos);
        Bind(world, worldState);
        world.AttachController(&fountainPos);
    }
    void ReleaseObjects() override
    {
        woosh.Destroy();
        world.Destroy();
    }
    // Starts a whoosh of that type and closing speed; the splice it plays, -1 for none.
    int Whoosh(eDRIVE_BY_TYPE type, float closing = 0.0f)
    {
        // Ends the whoosh before, so that InitSFX starts a new one and the returned index belongs
        // to this call.
        woosh.Destroy();
        driveBy.m_DriveByInfo.eDriveByType = type;
        driveBy.m_DriveByInfo.ClosingVelocity = closing;
        driveBy.bIsAttached = true;
        woosh.InitSFX();
        return splices.IndexOf(woosh.m_pWooshSplice);
    }
    // The voices fall silent; the splice of `object` (a whoosh) then ends as its owner updates it.
    template <typename Process>
    void FinishSplices(const SFXObj_Woosh& object, Process process)
    {
        // The bound of ten rounds keeps a splice that does not end from hanging the test; the
        // assertion after the loop then reports it.
        for (int i = 0; i < 10 && object.m_pWooshSplice != nullptr && object.m_pWooshSplice->IsPlaying(); ++i) {
            splices.mManager.Update(0.1f);
            // No audio is rendered here, so the voices are stopped by hand. The object's own
            // update then has to notice it, which is why `process` runs last in the round.
            for (auto* voice : splices.mManager.factory.voices) voice->playing = false;
            process();
        }
        ASSERT_FALSE(object.m_pWooshSplice != nullptr && object.m_pWooshSplice->IsPlaying());
    }

    CSTATE_DriveBy driveBy;
    SFXObj_Woosh woosh;
    SFXCTL_3DWooshPos wooshPos;
    CSTATE_WorldObject worldState;
    SFXObj_WorldObject world;
    SFXCTL_3DFountainPos fountainPos;
};

TEST_F(WorldSoundTest, TheClosingSpeedGivesTheIntensityAndTheLevelWithinTheBlock)
{
    // The figures fit (closing - 18) / 27 * 127, held between 0 and 125.73. So 31.5 gives 13.5 /
    // 27 * 127 = 63.5, while 45 would give 127 and is cut.
    const struct {
        float closing, intensity;
    } intensities[] = {{10.0f, 0.0f}, {18.0f, 0.0f}, {31.5f, 63.5f}, {45.0f, 125.73f}, {90.0f, 125.73f}};
    for (const auto& c : intensities)
        EXPECT_NEAR(SFXObj_Woosh::GetIntensity(c.closing), c.intensity, 1e-3f) << c.closing;
    // A tunnel entrance (first 51, 3 levels of 3): 18 plays the first level, 45 the top one cut to 54.
    EXPECT_EQ(Whoosh(DRIVE_BY_TUNNEL_IN, 18.0f), 51);
    EXPECT_EQ(inputs[TRIG_WOOSH_INTENSITY], 0);
    // The top level starts at 51 + 2 * 3 = 57 and the counter, now at 1, makes it 58; the block's
    // limit of first + 3 cuts that to 54.
    EXPECT_EQ(Whoosh(DRIVE_BY_TUNNEL_IN, 45.0f), 54);
    // 125.73 / 127 * 32767 is 32439.3, passed on as a whole number.
    EXPECT_EQ(inputs[TRIG_WOOSH_INTENSITY], 32439) << "125.73 of 127";
    // The pursuit breaker's whooshes are all of intensity 60: the second level.
    SFXObj_Woosh::ResetVariationCounters();
    // A closing speed of 0 would otherwise mean intensity 0 and splice 51. With the counter at 0,
    // the second level gives 51 + 3 = 54.
    mSound->m_eSndGameMode = SND_PURSUITBREAKER;
    EXPECT_EQ(Whoosh(DRIVE_BY_TUNNEL_IN, 0.0f), 54);
    mSound->m_eSndGameMode = SND_STREETRACE;
}

TEST_F(WorldSoundTest, TreeWhooshesRunThroughTheirVariationsAndALamppostKeepsItsOwnCount)
{
    std::vector<int> trees;
    // At closing speed 0 the level adds nothing, so the index is 66 plus the counter, which runs
    // from 0 to 5.
    for (int i = 0; i < 6; ++i) trees.push_back(Whoosh(DRIVE_BY_TREE));
    EXPECT_EQ(trees, (std::vector<int>{66, 67, 68, 69, 69, 69})) << "clamped to first + 3";
    EXPECT_EQ(Whoosh(DRIVE_BY_TREE), 66) << "the counter wraps at the block's 6 variations";
    EXPECT_EQ(Whoosh(DRIVE_BY_LAMPPOST), 12);
    EXPECT_EQ(Whoosh(DRIVE_BY_TREE), 67) << "the lamppost left the trees' counter alone";
    EXPECT_EQ(Whoosh(DRIVE_BY_LAMPPOST), 13);
    // Bridges and unknown things share the trees' counter, now at 2 (bridge block 42, 3 variations).
    EXPECT_EQ(Whoosh(DRIVE_BY_BRIDGE), 44);
    // The bridge took the counter from 2 to 3, which wraps to 0 at that block's 3 variations, not
    // at the tree's 6. This whoosh therefore plays 42 + 0 and leaves the counter at 1.
    EXPECT_EQ(Whoosh(DRIVE_BY_UNKNOWN), 42);
    EXPECT_EQ(Whoosh(DRIVE_BY_TREE), 67) << "the counter at 1 again";
}

TEST_F(WorldSoundTest, AWhooshTriggersOnceFollowsItsTypesVolumeAndEndsItsDriveBy)
{
    driveBy.m_DriveByInfo.vLocation = bVector3(4.0f, 5.0f, 6.0f);
    // Index 0 is a real splice, the start of the camera-by block; no splice would be -1.
    ASSERT_EQ(Whoosh(DRIVE_BY_CAMERA_BY), 0);
    // The positioner points into the drive-by state itself, so the state must outlive the
    // attachment.
    EXPECT_EQ(wooshPos.m_pV3ObjPos, &driveBy.m_DriveByInfo.vLocation);
    EXPECT_EQ(wooshPos.m_pV3ObjVel, nullptr);
    EXPECT_EQ(inputs[TRIG_WOOSH_EVENT], 32767);
    EXPECT_EQ(inputs[TRIG_WOOSH_CAMERA_BY], 32767);
    EXPECT_EQ(inputs[TRIG_WOOSH_INTENSITY], 0);
    // The triggers are raised by InitSFX and lowered by the first update, so the mixer sees them
    // as a single pulse.
    woosh.ProcessUpdate();
    EXPECT_EQ(inputs[TRIG_WOOSH_EVENT], 0);
    EXPECT_EQ(inputs[TRIG_WOOSH_CAMERA_BY], 0);
    ASSERT_EQ(Whoosh(DRIVE_BY_LAMPPOST), 12);
    EXPECT_EQ(inputs[TRIG_WOOSH_CAMERA_BY], 0) << "a lamppost is no camera-by";

    // The splice's volume comes from the type's own slot: silent with the tree's at full.
    splices.mManager.Update(0.016f);  // the splice's voice starts
    ASSERT_FALSE(splices.mManager.factory.voices.empty());
    SetOutput(eVOL_WOOSH_TREE, 0);
    SetOutput(eVOL_WOOSH_LAMPPOST, 32767);
    woosh.ProcessUpdate();
    EXPECT_GT(splices.mManager.factory.voices.back()->gain, 0.0f);
    // The two slots are swapped, so a whoosh that read the tree's volume would fail one check or
    // the other.
    SetOutput(eVOL_WOOSH_TREE, 32767);
    SetOutput(eVOL_WOOSH_LAMPPOST, 0);
    woosh.ProcessUpdate();
    EXPECT_EQ(splices.mManager.factory.voices.back()->gain, 0.0f);

    // UpdateParams is what ends the drive-by, and it does so only once the splice is over. Both
    // sides are checked: still attached here, detached after FinishSplices.
    woosh.UpdateParams(0.016f);
    EXPECT_TRUE(driveBy.bIsAttached) << "while the splice plays";
    FinishSplices(woosh, [&] { woosh.ProcessUpdate(); });
    woosh.UpdateParams(0.016f);
    EXPECT_FALSE(driveBy.bIsAttached);
    EXPECT_EQ(woosh.m_pWooshSplice, nullptr);
}

TEST_F(WorldSoundTest, OnePropWhooshesOnceWhileItsSplicePlaysAndAgainAfter)
{
    soundprobe::ClassListsAside lists;
    CSTATEMGR_Base::RegisterSTATE(&CSTATE_DriveBy::s_StateInfo);
    CSTATEMGR_Base::RegisterSFX(&SFXObj_Woosh::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFXCTL(&SFXCTL_3DWooshPos::s_TypeInfo);
    CSTATEMGR_DriveBy manager;
    manager.Initialize(eMM_DRIVEBY);
    // Two states, so that one is still free when the same post asks again. The refusal below then
    // cannot come from a lack of states.
    for (int i = 0; i < 2; ++i) manager.CreateState(0, 0)->Setup(0x1);
    manager.CSTATEMGR_Base::EnterWorld(SND_STREETRACE);  // the states above, none from the detail settings
    manager.bIsInitialized = true;
    const auto* made = static_cast<const SFXObj_Woosh*>(manager.GetStateObj(0)->GetSFXObject(0));
    ASSERT_NE(made, nullptr) << "the drive-by state's whoosh";
    EXPECT_NE(made->m_p3DPos, nullptr) << "with its positioner";

    stDriveByInfo post;
    post.eDriveByType = DRIVE_BY_LAMPPOST;
    post.vLocation = bVector3(10.0f, 0.0f, 0.0f);
    post.UniqueID = 7;
    auto request = [&] {
        // Each request hands over a fresh copy, so nothing done to it by the manager or the state
        // can change `post` for the next one.
        stDriveByInfo asked = post;
        CSTATE_Base* state = manager.GetFreeState(&asked);
        if (state != nullptr) state->Attach(&asked);
        return state;
    };
    ASSERT_NE(request(), nullptr);
    // Also confirms that the manager chose state 0, the one whose whoosh `made` points at and the
    // later checks follow.
    EXPECT_EQ(splices.IndexOf(made->m_pWooshSplice), 12);
    manager.CSTATEMGR_Base::UpdateParams(0.016f);
    // The place moves by 1 while the type and the UniqueID stay, so this still counts as the same
    // post.
    post.vLocation = bVector3(11.0f, 0.0f, 0.0f);
    EXPECT_EQ(request(), nullptr) << "the same post while its whoosh plays";
    FinishSplices(*made, [&] { manager.ProcessUpdate(); });
    // ProcessUpdate only let the splice run out; this update makes the state give up its drive-by,
    // after which the same post is accepted again.
    manager.CSTATEMGR_Base::UpdateParams(0.016f);
    EXPECT_FALSE(manager.GetStateObj(0)->bIsAttached) << "the whoosh over, the drive-by ends";
    EXPECT_NE(request(), nullptr);
    manager.ExitWorld();
}

TEST_F(WorldSoundTest, AFixedEmitterPlaysItsIdAndFollowsTheMixer)
{
    bVector3 fountain(130.0f, 40.0f, 0.0f);
    // The fixed emitter's type is passed on as a plain number: 4 here comes out as the effect's
    // iD. mIsAnimated is left alone, so no animated sound is made.
    worldState.mSndType = static_cast<eAudioObjectType>(4);
    worldState.mSndAttachment = &fountain;
    world.InitSFX();
    ASSERT_NE(world.m_ptrelSFX, nullptr);
    EXPECT_EQ(world.mWorldAnimSound, nullptr);
    EXPECT_EQ(world.m_ptrelSFX->mData.iD, 4);
    EXPECT_EQ(world.m_ptrelSFX->mData.loPass, 25000);
    EXPECT_EQ(world.m_ptrelSFX->mData.fX_Dry, 32767);
    EXPECT_EQ(fountainPos.m_pV3ObjPos, &fountain);
    // Taken while the emitter's voice is the newest, so index voices - 1 still finds it after
    // Detach.
    const int voices = static_cast<int>(module.voices.size());
    SetOutput(1, 20000);
    world.ProcessUpdate();
    // Compared with the mixer's own reading of slot 1 and not with 20000, so the test does not
    // depend on how the mixer converts an output to a volume.
    EXPECT_EQ(world.m_ptrelSFX->mData.vOLUME, world.GetDMixOutput(1, Morvex::DMixIO::DMX_VOL));
    EXPECT_GT(module.voices.back().commits, 0);
    world.Detach();
    EXPECT_EQ(world.m_ptrelSFX, nullptr);
    EXPECT_EQ(fountainPos.m_pV3ObjPos, nullptr);
    EXPECT_FALSE(module.voices[static_cast<size_t>(voices) - 1].playing) << "its effect released";
}

TEST_F(WorldSoundTest, AnAnimatedObjectPlaysItsKindAtItsDistanceFromThePlayersCar)
{
    // The offset from the car is (30, 40), whose length is 50.
    bVector3 train(130.0f, 40.0f, 0.0f);  // 50 m from the player's car at (100, 0)
    worldState.mIsAnimated = true;
    worldState.mSndAnimatedType = eAnimatedObject_Metro;
    worldState.mSndAttachment = &train;
    world.InitSFX();
    ASSERT_NE(world.mWorldAnimSound, nullptr);
    EXPECT_EQ(world.m_ptrelSFX, nullptr);
    // A reference into the live effect, so it shows later updates without a new look-up. It must
    // not be read after Detach, which lets the effect go.
    const auto& d = world.mWorldAnimSound->mData;
    EXPECT_EQ(d.obj_ID, eAnimatedObject_Metro);
    EXPECT_EQ(d.oBj_Pitch_Offset, 4096);
    EXPECT_EQ(d.obj_Azmuth, 32769);
    // The starting distance, which stands until the first ProcessUpdate measures the real one.
    EXPECT_EQ(d.oBJ_Distance, 1000);
    // An animated object takes its volume from slot 5, where the fixed emitter used slot 1.
    SetOutput(5, 12000);
    world.ProcessUpdate();
    EXPECT_EQ(d.oBJ_Distance, 50);
    EXPECT_EQ(d.obj_Volume, world.GetDMixOutput(5, Morvex::DMixIO::DMX_VOL));
    // An effect made anew would be back at the starting distance of 1000, so the 50 shows that the
    // second InitSFX kept the old one.
    world.InitSFX();
    EXPECT_EQ(world.mWorldAnimSound->mData.oBJ_Distance, 50) << "an attached object keeps its effect";
    EXPECT_EQ(world.m_ptrelSFX, nullptr) << "and starts no fixed emitter";
    world.Detach();
    EXPECT_EQ(world.mWorldAnimSound, nullptr);
}

}  // namespace
