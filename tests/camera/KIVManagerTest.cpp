// The cinematic camera manager: groups from the scene list, camera sets
// loaded and refused, the choice of take and its advance with the cut scene
// or real time, and the cut-scene queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "anim/AnimDirectory.h"
#include "camera/KIVManager.h"
#include "camera/KIVReplay.h"
#include "core/hash/bStringHash.h"
#include "events/EventSys.h"
#include "events/messages/Messages.h"
#include "host/os/OSTime.h"
#include "main/ChunkLoaders.h"
#include "main/TimeManager.h"
#include "lib/AnimSceneWriter.h"
#include "KIVTestSupport.h"
#include "support/ScriptTestSupport.h"
#include "support/ThrowingAsserts.h"

using namespace KIVTestSupport;

namespace {

// Loads camera sets built in memory into a manager and follows the choice and progress of its
// takes. SetUp starts each test with empty message queues, no scene directory and a fresh manager
// on which Init has run. A set is linked in place by LoadCameraSet, then ChooseCameraPlaybackTrack
// picks a take and Update moves it, by the cut scene's clock if there is one and otherwise by
// TimeManager::RealTimeElapsed. Takes point into the set's chunk, so that chunk must stay alive
// while they are in use. The bundle test at the end works on the global TheKIVManager instead.
class KIVManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ScriptTest::StartEventSys();
        // FinishedMessages counts whatever is queued, so messages of an earlier test have to go
        // first.
        EventSys::ClearQueues(0);
        TheAnimDirectory = nullptr;
        m = std::make_unique<KIVManager>();
        m->Init();
    }
    void TearDown() override
    {
        TheAnimDirectory = nullptr;
        // A global: left at a quarter of a second, it would move the takes of the next test.
        TimeManager::RealTimeElapsed = 0;
    }
    int FinishedMessages()
    {
        int n = 0;
        // Looks through the queue without emptying it, so the count covers the whole test up to
        // this point and not just the last Update.
        for (const Dudaza::Message* message : ScriptTest::QueuedMessages(0)) {
            if (message->mKind.Value == MGenericCameraFinished::kKind) ++n;
        }
        return n;
    }
    std::unique_ptr<KIVManager> m;
};

TEST_F(KIVManagerTest, ResolveMakesGroupsByScenePrefixAndSkipsReplayScenes)
{
    // Scene names come from the directory's file names ("<kind>_<scene>_<part>").
    AnimSceneWriter scenes;
    for (const char* name : {"ReplayCorner", "FMVIntro", "mkrBridge", "nisStart"})
        scenes.AddScene({name, {"NIS_Shared_0.BUN"}, {std::string("NIS_") + name + "_0.BUN"}});
    TheAnimDirectory = &scenes.Directory();
    m->Resolve();
    EXPECT_EQ(m->GetCameraGroup(eKIV_NIS, bStringHash("ReplayCorner")), nullptr);
    // Of the four scenes just nisStart ends up here: the FMV and mkr names go to contexts of their
    // own, and ReplayCorner is left out.
    EXPECT_EQ(m->NumGroups[eKIV_NIS], 1);
    EXPECT_NE(m->GetCameraGroup(eKIV_NIS, bStringHash("nisStart")), nullptr);
    EXPECT_NE(m->GetCameraGroup(eKIV_FMV, bStringHash("FMVIntro")), nullptr);
    EXPECT_NE(m->GetCameraGroup(eKIV_MKR, bStringHash("mkrBridge")), nullptr);
    EXPECT_EQ(m->NumGroups[eKIV_REPLAY], 6);
    EXPECT_NE(m->GetCameraGroup(eKIV_REPLAY, bStringHash("PowerSlide")), nullptr);
    EXPECT_EQ(m->NumGroups[eKIV_GENERIC], 2);
    EXPECT_EQ(m->GetCameraGroup(eKIV_GENERIC, bStringHash("Debug"))->Context, eKIV_GENERIC);
    // Resolving again finds the same groups.
    m->Resolve();
    EXPECT_EQ(m->NumGroups[eKIV_GENERIC], 2);
}

TEST_F(KIVManagerTest, AFullContextDropsFurtherGroups)
{
    for (int i = 0; i < KIVContextDescriptions[eKIV_MKR].MaxGroups; ++i) EXPECT_NE(m->AddCameraGroup(eKIV_MKR, 100 + i), nullptr);
    EXPECT_EQ(m->AddCameraGroup(eKIV_MKR, 999), nullptr);
    // A hash that already has a group gets that group back even when the context is full. Null is
    // for a new hash with no room left.
    EXPECT_NE(m->AddCameraGroup(eKIV_MKR, 100), nullptr);
    LoadedChunk set = CameraSet(eKIV_MKR, {{999, {MovingTake(1.0f)}}});
    // Loading a set also makes the groups it names. With no room for 999, its takes are left
    // unlinked and the load still returns.
    m->LoadCameraSet(set.Chunk());
    EXPECT_EQ(m->GetCameraGroup(eKIV_MKR, 999), nullptr);
}

TEST_F(KIVManagerTest, ACameraSetLinksTakesAndAssembliesInFileOrder)
{
    KIVTakeWriter assembly(3.0f);
    assembly.SetChannel(eKIV_CHANNEL_ASSEMBLY, 0, {});
    // The assembly sits between two plain takes on purpose. It goes to a list of its own, so plain
    // take 1 is the third entry, the one of length 2.
    LoadedChunk set = CameraSet(eKIV_NIS, {{7, {MovingTake(1.0f), assembly.Build(), MovingTake(2.0f)}},
                                           {8, {MovingTake(5.0f)}}});
    m->LoadCameraSet(set.Chunk());
    KIVGroup* g = m->GetCameraGroup(eKIV_NIS, 7);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->NumTakes, 2);
    EXPECT_EQ(g->NumAssemblyTakes, 1);
    EXPECT_EQ(g->GetTake(1)->Length, 2.0f);
    EXPECT_EQ(g->GetTake(0)->Group, g);
    // Group 7 has an assembly, and the count is then of assemblies: 1, not its 2 plain takes.
    // Group 8 has none, so its plain take is counted.
    EXPECT_EQ(m->GetNumberOfAvailableNisCameras(7), 1);
    EXPECT_EQ(m->GetNumberOfAvailableNisCameras(8), 1);
    EXPECT_EQ(m->GetNumberOfAvailableNisCameras(9), 0);
    EXPECT_EQ(m->GetNisCameraLength(8, 0), 5.0f);
    // An index past the end gives length 0 and not an error.
    EXPECT_EQ(m->GetNisCameraLength(8, 1), 0.0f);
    // Unloading takes the takes out but keeps the group, so the pointer `g` is still good for the
    // checks below.
    m->UnloadCameraSet(set.Chunk());
    EXPECT_EQ(g->NumTakes, 0);
    EXPECT_EQ(g->GetTake(0), nullptr);
}

TEST_F(KIVManagerTest, OtherChunksAreNotCameraSets)
{
    LoadedChunk other(std::vector<unsigned char>{0x00, 0xb2, 0x03, 0x80, 0, 0, 0, 0});
    reinterpret_cast<unsigned int*>(other.Chunk())[0] = 0x8003b205u;
    // Zero tells the caller that the chunk does not belong to this loader. CheckCameraSet works
    // the other way round: null means accepted, anything else is the complaint.
    EXPECT_EQ(LoaderKIVCameras(other.Chunk()), 0);
    EXPECT_EQ(UnloaderKIVCameras(other.Chunk()), 0);
    EXPECT_NE(KIVManager::CheckCameraSet(other.Chunk()), nullptr);
}

TEST_F(KIVManagerTest, ABadCameraSetIsRefusedWhole)
{
    std::vector<unsigned char> broken = MovingTake(1.0f);
    broken[KIVTakeLayout::kCountsOffset + 2] = 1;  // MAIN: one key for its interval
    // The sound group comes first, so loading group by group would have made group 5 before
    // meeting the fault in group 6. Its absence shows that the whole set is checked before
    // anything is linked.
    LoadedChunk set = CameraSet(eKIV_GENERIC, {{5, {MovingTake(1.0f)}}, {6, {broken}}});
    EXPECT_NE(KIVManager::CheckCameraSet(set.Chunk()), nullptr);
    m->LoadCameraSet(set.Chunk());
    EXPECT_EQ(m->GetCameraGroup(eKIV_GENERIC, 5), nullptr);
    // Unloading has to cope with a set whose takes were never linked.
    m->UnloadCameraSet(set.Chunk());
    // A group chunk claiming more than the set holds.
    LoadedChunk good = CameraSet(eKIV_GENERIC, {{5, {MovingTake(1.0f)}}});
    // The set's header takes the first two words and the group's the next two, so this is the
    // group's size, raised by four bytes.
    good.words[3] += 4;
    EXPECT_NE(KIVManager::CheckCameraSet(good.Chunk()), nullptr);
}

TEST_F(KIVManagerTest, ATakeOfNoLengthIsNeverPlayed)
{
    LoadedChunk set = CameraSet(eKIV_GENERIC, {{bStringHash("Challenge"), {MovingTake(0.0f), MovingTake(2.0f)}}});
    m->LoadCameraSet(set.Chunk());
    KIVGroup* g = m->GetCameraGroup(eKIV_GENERIC, bStringHash("Challenge"));
    // Three kinds of refusal: a take of length 0, an index past the last take and no group. After
    // the first there is still no current take, so a failed choice leaves nothing half set.
    EXPECT_FALSE(m->SetPlaybackCamera(g, 0));
    EXPECT_EQ(m->GetCameraTake(), nullptr);
    EXPECT_FALSE(m->SetPlaybackCamera(g, 2));
    EXPECT_FALSE(m->SetPlaybackCamera(nullptr, 0));
    EXPECT_TRUE(m->SetPlaybackCamera(g, 1));
    // What comes back is the manager's own playback take, which points at the chosen data, not the
    // take stored in the group.
    EXPECT_EQ(m->GetCameraTake(), &m->mPlaybackTake);
    m->ReleaseCameraTake();
    EXPECT_EQ(m->GetCameraTake(), nullptr);
}

TEST_F(KIVManagerTest, AGenericTakeRunsInRealTimeAndReportsItsEndOnce)
{
    LoadedChunk set = CameraSet(eKIV_GENERIC, {{bStringHash("Challenge"), {MovingTake(1.0f)}}});
    m->LoadCameraSet(set.Chunk());
    m->SetGenericCameraToPlay("Challenge", 0);
    ASSERT_TRUE(m->ChooseCameraPlaybackTrack());
    TimeManager::RealTimeElapsed = OS_TIMER_CLOCK / 4;  // a quarter of a second each frame
    m->Update();
    EXPECT_FLOAT_EQ(m->mPlaybackTake.fParameter, 0.25f);
    // The eye runs from 0 to 10 over the take, so a quarter of the way reads 2.5.
    EXPECT_FLOAT_EQ(m->mPlaybackTake.GetValueFloat(eKIV_EYE_X), 2.5f);
    // Two more quarters bring the take to 0.75, still short of its end. The first of the four
    // frames further down reaches 1.0, and the other three must not send the message again.
    for (int frame = 0; frame < 2; ++frame) m->Update();
    EXPECT_EQ(FinishedMessages(), 0);
    EXPECT_NE(m->nPlayGenericGroupHash, bStringHash(""));
    for (int frame = 0; frame < 4; ++frame) m->Update();
    EXPECT_EQ(FinishedMessages(), 1);
    EXPECT_EQ(m->nPlayGenericGroupHash, bStringHash(""));
    EXPECT_EQ(m->nPlayGenericTakeIndex, -1);
    const Dudaza::Message* sent = ScriptTest::QueuedMessages(0).back();
    EXPECT_EQ(sent->mPort, EventSys::Hash32("CameraMessagePort"));
    // A global that TearDown does not put back, so the test clears it on its last line. The checks
    // before that are EXPECTs, which go on after a failure and so let that line run.
    TweakerPauseCamera = true;
    m->mPlaybackTake.SetParameter(0.5f, true, false);
    m->Update();
    EXPECT_FLOAT_EQ(m->mPlaybackTake.fParameter, 0.5f);
    TweakerPauseCamera = false;
}

TEST_F(KIVManagerTest, UnloadingThePlayingTakesSetStopsIt)
{
    LoadedChunk set = CameraSet(eKIV_GENERIC, {{bStringHash("Challenge"), {MovingTake(1.0f)}}});
    m->LoadCameraSet(set.Chunk());
    m->SetGenericCameraToPlay("Challenge", 0);
    ASSERT_TRUE(m->ChooseCameraPlaybackTrack());
    // The playing take points into this set's bytes, so unloading has to stop the playback and
    // drop the request that chose it.
    m->UnloadCameraSet(set.Chunk());
    EXPECT_EQ(m->GetCameraTake(), nullptr);
    EXPECT_EQ(m->mPlaybackTake.pTakeData, nullptr);
    EXPECT_EQ(m->nPlayGenericGroupHash, bStringHash(""));
    // With nothing playing, an update has to return without touching a take.
    m->Update();
}

TEST_F(KIVManagerTest, ACutSceneDrivesItsTakeAndIsParkedAtTheEnd)
{
    Scene scene;
    scene.mHash = 42;
    // The track picks the take within the scene's group: 1 is the second one, of length 2.
    scene.mTrack = 1;
    scene.mLength = 3.0f;
    Cinematic nis;
    nis.mScene = &scene;
    LoadedChunk set = CameraSet(eKIV_NIS, {{42, {MovingTake(1.0f), MovingTake(2.0f, 0.0f, 20.0f)}}});
    m->LoadCameraSet(set.Chunk());
    m->SetGenericCameraToPlay("Challenge", 0);  // a cut scene wins over the generic request
    ASSERT_TRUE(m->ChooseCameraPlaybackTrack());
    EXPECT_EQ(m->mPlaybackTake.pTakeData->Length, 2.0f);
    scene.mElapsed = 0.5f;
    m->Update();
    // Half a second of a 2 second take is a quarter of the way, and the eye runs from 0 to 20.
    EXPECT_FLOAT_EQ(m->mPlaybackTake.GetValueFloat(eKIV_EYE_X), 5.0f);
    EXPECT_FALSE(scene.mPaused);
    // The end of the take, though the scene still has a second to go. The scene's clock is then
    // set a thirtieth of a second past its length of 3.
    scene.mElapsed = 2.0f;
    m->Update();
    EXPECT_FLOAT_EQ(scene.mElapsed, 3.0f + 1.0f / 30.0f);
    // Parked, then un-paused so that the scene ends.
    EXPECT_FALSE(scene.mPaused);
    EXPECT_EQ(scene.mSetTimes, 1);
    // The finished message belongs to generic cameras; the end of a cut scene's take does not send
    // it.
    EXPECT_EQ(FinishedMessages(), 0);
}

TEST_F(KIVManagerTest, AnAssemblySetsTheSceneToItsSubTakeTime)
{
    Scene scene;
    scene.mHash = 43;
    Cinematic nis;
    nis.mScene = &scene;
    KIVTakeWriter assembly(4.0f);
    assembly.SetChannel(eKIV_CHANNEL_ASSEMBLY, 0, {0.5f});
    // The split at 0.5 makes two intervals of two seconds. Interval 0 plays plain take 0 and
    // interval 1 plain take 1.
    for (int i = 0; i < 2; ++i) {
        assembly.SetInt(eKIV_CONTAINS_SUBTAKE, i, 1);
        assembly.SetInt(eKIV_TAKE_NUMBER, i, static_cast<unsigned int>(i));
    }
    assembly.SetFloat(eKIV_TAKE_START, 0, 0.25f);
    LoadedChunk set = CameraSet(eKIV_NIS, {{43, {MovingTake(2.0f), MovingTake(4.0f), assembly.Build()}}});
    m->LoadCameraSet(set.Chunk());
    // Four seconds, to the start of the last interval at one half.
    EXPECT_NEAR(m->GetNisCameraLength(43, 0), 2.0f, 1e-3f);
    // With an assembly the choice itself moves the scene: its clock is set to the sub-take's
    // starting point and its events are reset to the same time, once. From then on Update follows
    // the scene's clock.
    ASSERT_TRUE(m->ChooseCameraPlaybackTrack());
    EXPECT_NEAR(scene.mElapsed, 0.5f, 1e-3f);  // a quarter into the 2 s sub-take
    ASSERT_EQ(nis.mResets.size(), 1u);
    EXPECT_NEAR(nis.mResets[0], 0.5f, 1e-3f);
    // One second in the scene: 0 + (1/2 - 1/4) * (2/4) of the assembly.
    scene.mElapsed = 1.0f;
    m->Update();
    EXPECT_NEAR(m->mPlaybackTake.fParameter, 0.125f, 1e-4f);
}

TEST_F(KIVManagerTest, TheEyeAtTimeZeroAndTheWorldTest)
{
    KIVTakeWriter w(2.0f);
    w.SetChannel(eKIV_CHANNEL_MAIN, 2, {});
    w.SetFloat(eKIV_EYE_X, 0, 1.0f);
    w.SetFloat(eKIV_EYE_Y, 0, 2.0f);
    w.SetFloat(eKIV_EYE_Z, 0, 3.0f);
    // The space is stored with the key and comes back through the last argument. The eye's numbers
    // mean nothing without it.
    w.SetInt(eKIV_SPACE_EYE, 0, eKIV_SPACE_WORLD);
    LoadedChunk set = CameraSet(eKIV_NIS, {{44, {w.Build()}}});
    m->LoadCameraSet(set.Chunk());
    KIV::Vector3 eye{};
    int space = -1;
    ASSERT_TRUE(m->GetNisCameraEyeAtTimeZero(44, 0, &eye, &space));
    EXPECT_EQ(eye.x, 1.0f);
    EXPECT_EQ(eye.y, 2.0f);
    EXPECT_EQ(eye.z, 3.0f);
    EXPECT_EQ(space, eKIV_SPACE_WORLD);
    EXPECT_FALSE(m->GetNisCameraEyeAtTimeZero(44, 1, &eye, nullptr));
    // Not in car space: not tested against the world.
    EXPECT_FALSE(m->IsNisCameraViolatingTopology(44, 0));
    // A group that does not exist also gives false, so false does not prove that a camera was
    // tested.
    EXPECT_FALSE(m->IsNisCameraViolatingTopology(45, 0));
}

TEST_F(KIVManagerTest, TheDemoDiscsChallengeCameraPlaysEvenWhenLoadedBeforeStartUpMadeTheGroups)
{
    // Replaces the fixture's manager with one that has not had Init called. The set loaded next
    // has to make its own group, and the later Init must keep that group and its take.
    m = std::make_unique<KIVManager>();
    LoadedChunk set = CameraSet(eKIV_GENERIC, {KIVTakeWriter::DemoChallengeGroup()});
    EXPECT_EQ(KIVManager::CheckCameraSet(set.Chunk()), nullptr);
    m->LoadCameraSet(set.Chunk());
    m->Init();
    m->SetGenericCameraToPlay("Challenge", 0);
    ASSERT_TRUE(m->ChooseCameraPlaybackTrack());
    EXPECT_EQ(m->GetCameraTake()->pTakeData->Length, 3.0f);
    EXPECT_EQ(m->GetCameraTake()->GetValueInt(eKIV_SPACE_EYE), eKIV_SPACE_CAR);
}

TEST_F(KIVManagerTest, ReplayCategoriesScoreTheFollowedCar)
{
    EXPECT_EQ(KIVReplayCategoryTable::GetNumElements(), 6);
    EXPECT_EQ(KIVReplayCategoryTable::GetHash(3), bStringHash("Corner"));
    EXPECT_EQ(KIVReplayCategoryTable::Table[5].nSceneHash, bStringHash("ReplaySlide"));
    // No replay set is loaded, so the six replay groups hold no takes. The search has to report
    // failure, and ChooseReplayCamera then leaves no current take and a take index of 0.
    EXPECT_FALSE(KIVReplay::ChooseGoodCamera(&m->mPlaybackTake, m->Groups[eKIV_REPLAY], 0));
    m->ChooseReplayCamera();
    EXPECT_EQ(m->GetCameraTake(), nullptr);
    EXPECT_EQ(m->nPlayGenericTakeIndex, 0);
}

}  // namespace

namespace {

// A bundle whose camera set links, then a chunk that nothing loads: the
// bundle is refused after its set was linked.
LoadedChunk Bundle(bool refused, int* size)
{
    ChunkWriter w;
    KIVTakeWriter::AddCameraSet(w, eKIV_GENERIC, {{5, {MovingTake(1.0f)}}});
    // Placed after the camera set, so the set is already linked when loading fails on this chunk.
    if (refused) w.AddChunk(0x00034601u, "x", 1);
    *size = static_cast<int>(w.GetBuffer().size());
    return LoadedChunk(w.GetBuffer());
}

bool Inside(const void* p, const LoadedChunk& bundle, int size)
{
    const char* base = reinterpret_cast<const char*>(bundle.words.data());
    // The end is excluded: an address at base + size is already outside.
    return static_cast<const char*>(p) >= base && static_cast<const char*>(p) < base + size;
}

// Two bundles, the first refused after its camera set was linked: the
// refusal lets go of the set, so the second links alone, never through the
// first's memory, and unloads clean.
TEST(KIVRefusedBundle, ARefusedBundleLetsGoOfItsCameraSet)
{
    int firstSize = 0, secondSize = 0;
    LoadedChunk first = Bundle(true, &firstSize);
    // Runs the load and keeps the text of its failure, which has to name both the bundle and the
    // chunk.
    const std::string failure = FailureOf([&] { LoadChunks(first.Chunk(), firstSize, "FIRST.BUN"); });
    EXPECT_NE(failure.find("data error in FIRST.BUN, chunk 0x00034601"), std::string::npos) << failure;
    // Gets the start and the end of the bundle's bytes. It has to come before the fill below,
    // while the takes in that range can still be read.
    TheKIVManager.ForgetTakesIn(first.words.data(), reinterpret_cast<char*>(first.words.data()) + firstSize);
    // With the old bytes overwritten, a link left into the first bundle would lead to garbage
    // instead of a take that still looks right.
    std::fill(first.words.begin(), first.words.end(), 0xCDCDCDCDu);  // its memory goes

    LoadedChunk second = Bundle(false, &secondSize);
    LoadChunks(second.Chunk(), secondSize, "SECOND.BUN");
    KIVGroup* group = TheKIVManager.GetCameraGroup(eKIV_GENERIC, 5);
    ASSERT_NE(group, nullptr);
    // Both bundles carry group 5, so a take left over from the first would make this 2.
    EXPECT_EQ(group->NumTakes, 1);
    ASSERT_NE(group->GetTake(0), nullptr);
    EXPECT_TRUE(Inside(group->GetTake(0), second, secondSize));
    EXPECT_EQ(group->GetTake(1), nullptr);
    // The global manager outlives this test and `second` does not, so the takes have to be
    // unlinked before the bundle's memory goes.
    UnloadChunks(second.Chunk(), secondSize, "SECOND.BUN");
    EXPECT_EQ(group->NumTakes, 0);
    EXPECT_EQ(group->GetTake(0), nullptr);
}

}  // namespace
