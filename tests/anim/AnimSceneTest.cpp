// Cinematic scenes and the animation player: play-status changes, the scene
// clock and its length, the global scene, handles, the cars a scene drives
// from its per-car animations, and loading and unloading a scene's files.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "anim/AnimBanks.h"
#include "anim/AnimCarStates.h"
#include "anim/AnimChooser.h"
#include "anim/AnimChunkIds.h"
#include "anim/AnimCtrl.h"
#include "anim/AnimLocator.h"
#include "anim/AnimPlayer.h"
#include "anim/AnimSkeleton.h"
#include "anim/qxgl4/RawPoseChannel.h"
#include "core/hash/bStringHash.h"
#include "core/math/bCoordSys.h"
#include "lib/AnimSceneWriter.h"
#include "main/BlockingTask.h"
#include "main/ChunkLoaders.h"
#include "main/ResourceFile.h"
#include "support/HeldAnimScene.h"
#include "sim/interfaces/INISCarControl.h"
#include "tests/platform/GameFileFixture.h"
#include "tests/sim/InterfaceStubs.h"
#include "AnimTestSupport.h"

namespace {

using HeldScene = HeldAnimScene;

TEST(AnimScene, PlayStatusChangesFollowTheTable)
{
    HeldScene held("Table", CAnimChooser::Intro, 90, false);
    CAnimPlayer player;
    struct Case {
        ePlayStatus from;
        ePlayStatus to;
        ePlayStatus result;
        bool bound;     // bound to the game, and so controlling the camera
        float elapsed;  // the time was 1 s before the change
    };
    // Pausing a stopped scene does nothing, and stopping it again leaves its time at 1. Leaving
    // Stopped for Playing starts the clock over at 0, while going from Paused to Playing keeps the
    // 1 s. Stopping a playing or paused scene returns the time to 0.
    const Case cases[] = {
        {Stopped, Stopped, Stopped, false, 1},  {Stopped, Paused, Stopped, false, 1},
        {Stopped, Playing, Playing, true, 0},   {Paused, Stopped, Stopped, false, 0},
        {Paused, Paused, Paused, true, 1},      {Paused, Playing, Playing, true, 1},
        {Playing, Stopped, Stopped, false, 0},  {Playing, Paused, Paused, true, 1},
        {Playing, Playing, Playing, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        const int handle = player.CreateAnimInstance(held.Hash(), 0);
        CAnimScene* scene = player.FindAnimScene(handle);
        ASSERT_NE(scene, nullptr);
        // Pausing has an effect only on a scene that has been started, so every round plays first
        // and moves to its starting state from there.
        scene->Play();
        if (c.from == Paused) scene->Pause();
        if (c.from == Stopped) scene->Stop();
        // The time is set after the starting state is reached, because a stop on the way there
        // would put it back to 0.
        scene->SetTime(1.0f);
        if (c.to == Stopped) scene->Stop();
        if (c.to == Paused) scene->Pause();
        // UnPause is the call under test for reaching Playing, from Stopped as well as from
        // Paused.
        if (c.to == Playing) scene->UnPause();
        EXPECT_EQ(scene->mPlayStatus, c.result);
        EXPECT_EQ(scene->mIsBoundToGame, c.bound);
        EXPECT_EQ(scene->IsControllingCamera(), c.bound);
        EXPECT_FLOAT_EQ(scene->GetTimeElapsed(), c.elapsed);
        // Each round destroys its instance so that the next one begins with a fresh scene and not
        // with the state left by the last change.
        EXPECT_TRUE(player.DestroyAnimScene(handle));
    }
}

TEST(AnimScene, TimeRunsOneUpdateBehindAndTheGlobalSceneEndsWithItsLength)
{
    HeldScene held("Long", CAnimChooser::Intro, 450, false);
    CAnimPlayer player;
    // The second argument is the camera track, read back below as 2.
    const int handle = player.CreateAndPlayAnim(held.Hash(), 2);
    CAnimScene* scene = player.FindAnimScene(handle);
    ASSERT_NE(scene, nullptr);
    EXPECT_FLOAT_EQ(scene->GetTimeTotalLength(), 15.0f) << "450 frames at 30 a second";
    EXPECT_EQ(scene->GetCameraTrackNumber(), 2);
    // The clock adds the delta it was given on the previous call: 0.5 gives 0 now, and the
    // following 0.25 brings it to 0.5 with 0.25 still waiting.
    scene->UpdateTime(0.5f);
    EXPECT_FLOAT_EQ(scene->GetTimeElapsed(), 0.0f) << "the first delta is added at the next update";
    scene->UpdateTime(0.25f);
    EXPECT_FLOAT_EQ(scene->GetTimeElapsed(), 0.5f);

    player.SetGlobalAnim(scene);
    // Even if the waiting 0.25 and the new 0.1 were both added, the clock would reach 14.85 and
    // stay below 15.
    scene->SetTime(14.5f);
    player.UpdateTime(0.1f);
    EXPECT_EQ(player.FindAnimScene(handle), scene) << "short of its length the global scene plays on";
    scene->SetTime(15.0f);
    player.UpdateTime(0.1f);
    // At its full length the global scene is destroyed by the player's update. The scene pointer
    // dangles from here on, so the check goes through the handle.
    EXPECT_EQ(player.FindAnimScene(handle), nullptr);
    EXPECT_EQ(player.mGlobalAnimScene, nullptr);
}

// Zero is what a failed creation returns, so it can never be a handle and the counter has to step
// over it when it wraps.
TEST(AnimPlayer, HandlesWrapToOneAndUnknownHandlesAreRefused)
{
    HeldScene held("Handles", CAnimChooser::Countdown, 30, false);
    CAnimPlayer player;
    // Starting just below the 16-bit limit makes the second creation wrap: 65535 first, then 1.
    player.mHandleCounter = 65534;
    EXPECT_EQ(player.CreateAnimInstance(held.Hash(), 0), 65535);
    EXPECT_EQ(player.CreateAnimInstance(held.Hash(), 0), 1);
    EXPECT_EQ(player.CreateAnimInstance(bStringHash("NotLoaded"), 0), 0);
    // Handle 7 was not given out by this player, so both calls must report failure without
    // touching the two live scenes.
    EXPECT_FALSE(player.Play(7));
    EXPECT_FALSE(player.Stop(7, true));
    EXPECT_EQ(player.FindAnimScene(0), nullptr);
    EXPECT_TRUE(player.Stop(1, true));
    EXPECT_EQ(player.FindAnimScene(1), nullptr) << "a stop that destroys ends the handle";
    // The scene made before the wrap is still reachable under its own handle after the other one
    // has gone.
    EXPECT_TRUE(player.DestroyAnimScene(65535));
}

// ---- Cars -------------------------------------------------------------------------------------

// A race car that records where the scene puts it.
struct SceneCar : UCOM::Object, Stubs::StubVehicle, INISCarControl {
    SceneCar() : UCOM::Object(2), StubVehicle(this), INISCarControl(this) {}
    void Activate() override { ++activations; }
    float GetBurnout() const override { return 0.0f; }
    void SetBurnout(float) override {}
    void SetBrakeLock(bool, bool) override {}
    void SetConstraintAngle(float) override {}
    void SetSteering(float, float) override {}
    // The fourth row of the matrix is the position. Each call adds one entry to both vectors, so
    // placed[i] and firsts[i] belong to the same call and the number of entries is the number of
    // placements.
    bool SetNISPosition(const UMath::Matrix4& m, bool first, float) override
    {
        placed.push_back(bVector3(m.v3.x, m.v3.y, m.v3.z));
        firsts.push_back(first);
        return true;
    }
    void RestoreState() override {}
    void FullAnimationControl(int) override {}
    bool IsUnderFullAnimationControl() override { return true; }
    void SetAnimPitch(float, float) override {}
    void SetAnimRoll(float, float) override {}
    void SetAnimShake(float, float, float, float) override {}
    float GetAnimPitch() const override { return 0.0f; }
    float GetAnimRoll() const override { return 0.0f; }
    float GetAnimShake() const override { return 0.0f; }

    int activations = 0;
    std::vector<bVector3> placed;
    std::vector<bool> firsts;
};

// The cinematic that names the race cars.
struct Cinematic : UCOM::Object, Stubs::StubNIS {
    Cinematic() : UCOM::Object(1), StubNIS(this) {}
    // A channel without a car gives null, which is how a test leaves car slots empty. The map
    // holds plain pointers to cars owned by the test, so the cars are declared before the
    // cinematic and outlive it.
    IVehicle* GetCar(UCrc32 channel) const override
    {
        const auto it = cars.find(channel.GetValue());
        return it != cars.end() ? it->second : nullptr;
    }
    std::map<unsigned int, IVehicle*> cars;
};

// The skeleton "ROOT" (a root and the car's body bone) and the scene's car
// animations: car 1 has its path and its turns, car 2 only its path.
ChunkWriter CarAnimations(const char* scene, bool bodyBone = true)
{
    using QxGL4Anim::RawPoseChannel;
    // The skeleton and the clips carry the same number 5 as their checksum, which ties the clips
    // to this skeleton. Without the body bone the skeleton has a single bone, while the clips
    // still describe two.
    AnimBankWriter skeleton;
    if (bodyBone)
        skeleton.AddSkeleton("ROOT", 5, {MakeBone(-1, 0), MakeBone(0, 1)});
    else
        skeleton.AddSkeleton("ROOT", 5, {MakeBone(-1, 0)});
    AnimBankWriter bank;
    // The body bone moves 10 along x a frame, over three frames.
    const u32 path = bank.AddRawPose(5, {{RawPoseChannel::kTranF3}, {RawPoseChannel::kTranF3}}, 6,
                                     {0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0, 20, 0, 0});
    // One frame holds three floats for each of two bones, six in all, so the 18 values make three
    // frames. The fourth value of a frame is the body's x: 0, 10 and 20. The clip wraps this
    // record as 3 frames at 30 a second.
    const u32 pathClip = bank.AddCompound(5, 3, 30, {path});
    // Two quaternions make eight floats a frame, and the 24 values are the identity turn for both
    // bones in all three frames.
    const u32 turns = bank.AddRawPose(5, {{RawPoseChannel::kQuatF4}, {RawPoseChannel::kQuatF4}}, 8,
                                      {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1});
    const u32 turnsClip = bank.AddCompound(5, 3, 30, {turns});
    const std::string name(scene);
    // A clip is found by a name made of the scene, the car and a suffix, _t for the path and _q
    // for the turns. Car 2 shares the path of car 1 and has no _q entry, which is what leaves it
    // without a controller.
    bank.AddBank("Cars", {{name + "ZPM_Car1_t", pathClip}, {name + "ZPM_Car1_q", turnsClip},
                          {name + "ZPM_Car2_t", pathClip}});
    ChunkWriter writer;
    AddImageChunk(writer, kSkeletonChunkId, skeleton.Finish());
    AddImageChunk(writer, kAnimationChunkId, bank.Finish());
    return writer;
}

TEST(AnimSceneCars, ACarFollowsItsAnimationInTheScenesFrameAndACarWithoutTurnsGetsNoController)
{
    // The skeleton and bank chunks are set up by the animation runtime as they load, so it has to
    // be started first. Later calls in the same program do nothing.
    EnsureAnimEngine();
    ChunkWriter writer = CarAnimations("Grid");
    ChunkStream stream(writer);
    LoadChunks(stream.Chunks(), stream.size, "CARS.BUN");
    HeldScene held("Grid", CAnimChooser::Unknown, 90, true);
    SceneCar car1;
    SceneCar car2;
    {
        // Nothing passes the cinematic to the player; the scene finds it through the interface it
        // implements. It must therefore exist, with its cars filled in, before the scene starts to
        // play.
        Cinematic nis;
        nis.cars[stringhash32("car1")] = &car1;
        nis.cars[stringhash32("car2")] = &car2;
        // The scene plays at (100, 200, 0) turned a quarter turn from its heading.
        gNISSceneOrigin = bVector3(100.0f, 200.0f, 0.0f);
        // A scene is turned by the angle less 0x4000, so 0x8000 leaves 0x4000, a quarter of the
        // full 0x10000. The origin and angle are set before playing because the car is placed once
        // at the start.
        gNISSceneAngle = 0x8000;
        CAnimPlayer player;
        const int handle = player.CreateAndPlayAnim(held.Hash(), 0);
        CAnimScene* scene = player.FindAnimScene(handle);
        ASSERT_NE(scene, nullptr);
        EXPECT_TRUE(scene->IsPropertyEnabled(eAnimProp_ControlRaceCars));
        ASSERT_NE(gCarAnimationStates[0].AnimCtrl, nullptr);
        EXPECT_EQ(gCarAnimationStates[1].AnimCtrl, nullptr) << "no turns, no controller";
        // The slot still remembers the car even though it has no controller.
        EXPECT_EQ(gCarAnimationStates[1].mIVehicle, &car2);
        // The cinematic names two cars, so the third slot stays unused, which a CarIndex of -1
        // marks.
        EXPECT_EQ(gCarAnimationStates[2].CarIndex, -1);

        // Car controllers play at half rate: 2/30 s is one frame.
        scene->AnimatedCars_Update(2.0f / 30.0f);
        ASSERT_EQ(car1.placed.size(), 2u) << "placed at the start and after the step";
        EXPECT_TRUE(car1.firsts[0]);
        EXPECT_FALSE(car1.firsts[1]);
        // Frame 1 puts the body 10 along the scene's x, which the quarter turn
        // makes render y, then at the origin; the car gets it in simulation axes.
        bVector3 expected;
        // The scene's (10, 0, 0) becomes (0, 10, 0) after the turn and (100, 210, 0) after the
        // origin is added. The conversion then gives the axes in which SetNISPosition receives its
        // matrix.
        bConvertToVesk(expected, bVector3(100.0f, 210.0f, 0.0f));
        EXPECT_NEAR(car1.placed[1].x, expected.x, 1e-3f);
        EXPECT_NEAR(car1.placed[1].y, expected.y, 1e-3f);
        EXPECT_NEAR(car1.placed[1].z, expected.z, 1e-3f);
        EXPECT_TRUE(car2.placed.empty()) << "the car without a controller keeps its start";

        // Handing the car back ends the scene's control of the cars.
        scene->EnablePlayerCarControl();
        EXPECT_FALSE(scene->IsPropertyEnabled(eAnimProp_ControlRaceCars));
        scene->AnimatedCars_Update(2.0f / 30.0f);
        // The count stays at 2: once the property is off, the same update moves no car.
        EXPECT_EQ(car1.placed.size(), 2u);

        // Slot 1 is looked up by its vehicle and emptied, which works for a car without a
        // controller too.
        ResetCarAnimState(&car2);
        EXPECT_EQ(gCarAnimationStates[1].mIVehicle, nullptr);
        EXPECT_TRUE(player.Stop(handle, true));
        EXPECT_EQ(gCarAnimationStates[0].AnimCtrl, nullptr) << "the scene's controllers go with it";
    }
    // The origin and angle outlive this test, and a later scene would be placed at (100, 200, 0)
    // if they were left set.
    gNISSceneOrigin = bVector3(0.0f, 0.0f, 0.0f);
    gNISSceneAngle = 0;
    // Unloading comes after the inner block, when the player and its controllers, which read the
    // clips in the stream, are gone.
    UnloadChunks(stream.Chunks(), stream.size, "CARS.BUN");
}

// A skeleton without the body bone cannot place a car: no controller is made.
TEST(AnimSceneCars, ASkeletonWithoutTheBodyBoneGivesNoController)
{
    EnsureAnimEngine();
    ChunkWriter writer = CarAnimations("Bare", false);
    ChunkStream stream(writer);
    LoadChunks(stream.Chunks(), stream.size, "CARS.BUN");
    HeldScene held("Bare", CAnimChooser::Intro, 90, true);
    // The car's clips are complete here, path and turns, so the missing bone is the one reason for
    // having no controller.
    SceneCar car;
    {
        Cinematic nis;
        nis.cars[stringhash32("car1")] = &car;
        CAnimPlayer player;
        const int handle = player.CreateAndPlayAnim(held.Hash(), 0);
        // The scene itself still plays; it is the car that is left alone.
        ASSERT_NE(handle, 0);
        EXPECT_EQ(gCarAnimationStates[0].mIVehicle, &car);
        EXPECT_EQ(gCarAnimationStates[0].AnimCtrl, nullptr);
        // An update has to pass over a slot that holds a car but no controller.
        player.FindAnimScene(handle)->AnimatedCars_Update(1.0f / 30.0f);
        EXPECT_TRUE(car.placed.empty());
        EXPECT_TRUE(player.Stop(handle, true));
    }
    UnloadChunks(stream.Chunks(), stream.size, "CARS.BUN");
}

// ---- Loading ----------------------------------------------------------------------------------

class AnimLoaderTest : public GameFileFixture {
protected:
    // The base fixture comes first, since it prepares the drive that AddFile writes to. The
    // directory is loaded in place, so its stream is kept as a member until TearDown unloads it.
    // NIS_Other_0.BUN gets no contents, because the test expects Other to be refused before any of
    // its files is opened.
    void SetUp() override
    {
        GameFileFixture::SetUp();
        AnimSceneWriter scenes;
        scenes.AddScene({"IntroDemo", {"NIS_Shared_0.BUN"}, {"NIS_IntroDemo_0.BUN", "NIS_IntroDemo_1.BUN"}, 1});
        scenes.AddScene({"Other", {"NIS_Shared_0.BUN"}, {"NIS_Other_0.BUN"}, 1});
        ChunkWriter directory;
        scenes.WriteDirectory(directory);
        mDirectory = std::make_unique<ChunkStream>(directory);
        LoadChunks(mDirectory->Chunks(), mDirectory->size, "ANIM.BUN");

        ChunkWriter filler;
        // A small chunk is enough for the files whose contents the test does not look at. The last
        // IntroDemo file carries the scene data itself.
        filler.AddChunk(0, "pad", 4);
        AddFile("NIS_Shared_0.BUN", filler.GetBuffer());
        AddFile("NIS_IntroDemo_0.BUN", filler.GetBuffer());
        ChunkWriter sceneData;
        AnimSceneWriter::WriteScenes(sceneData, {AnimSceneWriter::MakeScene("IntroDemo", 1, 60, true)}, {""});
        AddFile("NIS_IntroDemo_1.BUN", sceneData.GetBuffer());
    }
    // The directory is unloaded while its stream and the base fixture's services still exist.
    void TearDown() override
    {
        UnloadChunks(mDirectory->Chunks(), mDirectory->size, "ANIM.BUN");
        GameFileFixture::TearDown();
    }
    void AddFile(const std::string& name, const std::vector<unsigned char>& bytes) { mDrv.files["tst:/" + name] = bytes; }
    // Loading advances only as it is serviced, so the loop pumps the resource loader and the
    // blocking tasks in turn. The limit of 100000 rounds turns a stuck load into a failure instead
    // of an endless test. A failed ASSERT leaves just this helper, and the caller carries on.
    static void ServiceUntilLoaded()
    {
        for (int i = 0; i < 100000 && gAnimLoader_InProgress; ++i) {
            ServiceResourceLoading();
            UpdateCoreLoopFromBlockingTask();
        }
        ASSERT_FALSE(gAnimLoader_InProgress) << "the scene never finished loading";
    }
    std::unique_ptr<ChunkStream> mDirectory;
};

TEST_F(AnimLoaderTest, FilesLoadSharedFirstAndUnloadingReleasesEveryOne)
{
    const unsigned int intro = bStringHash("IntroDemo");
    // A scene that the directory does not list is refused at once, and no load is left in progress
    // to block the next call.
    EXPECT_FALSE(TheAnimPlayer.Load(bStringHash("Unlisted"), 0, false));
    ASSERT_TRUE(TheAnimPlayer.Load(intro, 0, false));
    EXPECT_FALSE(TheAnimPlayer.IsLoaded(intro)) << "not while its files load";
    // The position is kept to show that the refused load below leaves the running one as it was,
    // both its place in the file list and its scene hash.
    const int shared = gAnimLoader_CurSharedFilePosition;
    EXPECT_FALSE(TheAnimPlayer.Load(bStringHash("Other"), 0, false)) << "one load at a time";
    EXPECT_EQ(gAnimLoader_Info.mAnimSceneHash, intro);
    EXPECT_EQ(gAnimLoader_CurSharedFilePosition, shared);
    EXPECT_FALSE(TheAnimPlayer.Unload(intro)) << "nor unloaded while loading";
    ServiceUntilLoaded();
    EXPECT_TRUE(TheAnimPlayer.IsLoaded(intro));
    EXPECT_FALSE(TheAnimPlayer.Load(intro, 0, false)) << "loaded already";

    std::vector<std::string> files;
    // The list's end is a sentinel and not null, so the walk compares with EndOfList.
    for (CAnimResourceFileProxy* p = gAnimLoader_ResourceFileList.GetHead(); p != gAnimLoader_ResourceFileList.EndOfList();
         p = p->GetNext()) {
        files.push_back(p->mResourceFile->GetFilename());
        EXPECT_EQ(p->mAnimID, intro) << "every file is kept under its scene";
        EXPECT_EQ(p->mResourceFile->Type, RESOURCE_FILE_NIS);
    }
    // The order is that of the directory: the shared file, then the scene's own files in the order
    // they were added.
    EXPECT_EQ(files, (std::vector<std::string>{"NIS_Shared_0.BUN", "NIS_IntroDemo_0.BUN", "NIS_IntroDemo_1.BUN"}));

    // Both lists are checked after unloading: the loader's list of proxies and the global list of
    // resource files. Emptying only the first would leave the files themselves in memory.
    EXPECT_TRUE(TheAnimPlayer.Unload(intro));
    EXPECT_TRUE(gAnimLoader_ResourceFileList.IsEmpty());
    EXPECT_TRUE(ResourceFileList.IsEmpty()) << "no file of the scene is left behind";
    EXPECT_FALSE(TheAnimPlayer.IsLoaded(intro));
    // A second unload finds nothing and reports false.
    EXPECT_FALSE(TheAnimPlayer.Unload(intro));
}

}  // namespace

namespace {

// Rotation and translation come back as separate matrices. An angle of 0x4000 gives no turn at
// all, 0x8000 turns x onto y, and 0 wraps round to a quarter turn the other way, x onto minus y.
// Without the origin both the angle and the position are ignored.
TEST(AnimLocator, ScenesAreTurnedAQuarterShortOfTheOriginAngleAndPlacedAtTheOrigin)
{
    struct Case {
        unsigned short angle;
        bool useOrigin;
        bVector4 row0;     // the rotation's first row
        bVector4 position; // the translation's last row
    };
    const Case cases[] = {
        {0x4000, true, bVector4(1, 0, 0, 0), bVector4(1, 2, 3, 1)},
        {0x8000, true, bVector4(0, 1, 0, 0), bVector4(1, 2, 3, 1)},
        {0x0000, true, bVector4(0, -1, 0, 0), bVector4(1, 2, 3, 1)},
        {0x8000, false, bVector4(1, 0, 0, 0), bVector4(0, 0, 0, 1)},
    };
    for (const Case& c : cases) {
        gNISSceneOrigin = bVector3(1.0f, 2.0f, 3.0f);
        gNISSceneAngle = c.angle;
        bMatrix4 rotation;
        bMatrix4 translation;
        CAnimLocator::GetInitialAnimMatricies(&rotation, &translation, c.useOrigin);
        SCOPED_TRACE(testing::Message() << c.angle << (c.useOrigin ? " at the origin" : " at zero"));
        EXPECT_NEAR(rotation.v0.x, c.row0.x, 1e-4f);
        EXPECT_NEAR(rotation.v0.y, c.row0.y, 1e-4f);
        // The rotation must carry no offset of its own, and the check on translation.v0.x below
        // makes sure that the translation carries no turn.
        EXPECT_EQ(rotation.v3.x, 0.0f);
        EXPECT_EQ(translation.v3.x, c.position.x);
        EXPECT_EQ(translation.v3.y, c.position.y);
        EXPECT_EQ(translation.v3.z, c.position.z);
        EXPECT_EQ(translation.v0.x, 1.0f);
    }
    // Both globals are put back so that later scenes play unturned from zero.
    gNISSceneOrigin = bVector3(0.0f, 0.0f, 0.0f);
    gNISSceneAngle = 0;
}

}  // namespace
