// The drive-by manager: which requests get a whoosh state (one per spot, one
// per object and kind, the replacement of busy states by kind, nothing while
// paused), and what it detects itself around the player's car: whoosh
// triggers by the car's speed, sound triggers of the road section under it
// and props standing by the road or flying past the camera.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gameplay/GWorldSoundTags.h"
#include "database/DALEvent.h"
#include "sound/LodSettings.h"
#include "sound/SndCamera.h"
#include "sound/SoundPause.h"
#include "sound/SoundStates.h"
#include "sound/world/STATEMGR_DriveBy.h"
#include "tools/lib/ChunkWriter.h"
#include "tools/lib/EventTriggerPackWriter.h"
#include "tools/lib/VisibleSectionWriter.h"
#include "world/EventManager.h"
#include "world/VisibleSectionManager.h"
#include "world/WorldChunkLoaders.h"
#include "support/PropScene.h"
#include "support/TestSound.h"
#include "tests/sound/CarSoundFixture.h"
#include "tests/sound/SoundProbes.h"

namespace {

using namespace soundprobe;

const char* const kVault = R"({"vaults": [{"name": "db", "database": true,
  "classes": ["audiosystem", "smackable", "audio_lod"],
  "collections": [
    {"class": "audio_lod", "name": "default", "fields": {"MaxDriveBys": 2}},
    {"class": "audiosystem", "key": "0xB223DFF5", "fields": {"WooshTriggerMinSpeed": 10.0}},
    {"class": "smackable", "name": "post", "fields": {"WOOSHABLE": true, "WooshType": 2}},
    {"class": "smackable", "name": "rock"}
  ]}]})";

stDriveByInfo Info(eDRIVE_BY_TYPE type, float x, unsigned int id = 0)
{
    stDriveByInfo info;
    info.eDriveByType = type;
    info.ClosingVelocity = 30.0f;
    info.vLocation = bVector3(x, 0.0f, 0.0f);
    info.UniqueID = id;
    return info;
}

struct DriveByTest : RegistryScope {
    void SetUp() override
    {
        RegistryScope::SetUp();
        CSTATEMGR_Base::RegisterSTATE(&CSTATE_DriveBy::s_StateInfo);
        mSavedPlayers = SndCamera::NumPlayers;
        SndCamera::NumPlayers = 1;
        SetCar(bVector3(0.0f, 0.0f, 0.0f), bVector3(0.0f, 0.0f, 0.0f));
        mSound->m_pStateMgr[eMM_DRIVEBY] = &mManager;
        Fill(mManager, eMM_DRIVEBY, 3, 0);
    }
    void TearDown() override
    {
        mManager.ExitWorld();
        mSound->m_pStateMgr[eMM_DRIVEBY] = nullptr;
        zyl::Audio::SoundPause::Instance() = zyl::Audio::SoundPause();
        GWooshTriggerManager::Get()->ReleaseAll();
        PropScene::Clear();
        SndCamera::NumPlayers = mSavedPlayers;
        SetCar(bVector3(0.0f, 0.0f, 0.0f), bVector3(0.0f, 0.0f, 0.0f));
        RegistryScope::TearDown();
    }
    static void SetCar(const bVector3& position, const bVector3& velocity)
    {
        SndCamera::m_v3WorldCarPos[0] = position;
        SndCamera::m_v3WorldCarVel[0] = velocity;
        bVector3 v = velocity;
        SndCamera::m_WorldCarVel[0] = bLength(&v);
    }
    bool Play(stDriveByInfo info)
    {
        CSTATE_Base* state = mManager.GetFreeState(&info);
        if (state == nullptr) return false;
        state->Attach(&info);
        return true;
    }
    const stDriveByInfo& Playing(int n) const
    {
        return static_cast<const CSTATE_DriveBy*>(mManager.GetStateObj(n))->m_DriveByInfo;
    }
    int Attached() const
    {
        int n = 0;
        for (int i = 0; mManager.GetStateObj(i) != nullptr; ++i) n += mManager.GetStateObj(i)->bIsAttached ? 1 : 0;
        return n;
    }

    carsound::SoundVault mVault{kVault};
    TestSound mSound;
    CSTATEMGR_DriveBy mManager;
    int mSavedPlayers = 1;
};

TEST_F(DriveByTest, TheWorldBringsMaxDriveBysStatesEachWithItsWhoosh)
{
    const int savedRacers = DALEvent::m_iNumLocalRacers;
    DALEvent::m_iNumLocalRacers = 1;
    mSound->mpLodSettings->EnterWorld();
    CSTATEMGR_DriveBy manager;
    manager.Initialize(eMM_DRIVEBY);
    manager.EnterWorld(SND_STREETRACE);
    EXPECT_TRUE(manager.bIsInitialized);
    ASSERT_NE(manager.GetStateObj(1), nullptr);
    EXPECT_EQ(manager.GetStateObj(2), nullptr);
    EXPECT_EQ(manager.GetStateObj(0)->m_SFXFlags, 0x1);
    manager.ExitWorld();
    mSound->mpLodSettings->mSettingsAttrib = Attrib::Gen::audio_lod();  // the vault goes before the root
    DALEvent::m_iNumLocalRacers = savedRacers;
}

TEST_F(DriveByTest, OneWhooshPerSpotAndPerObjectAndKind)
{
    ASSERT_TRUE(Play(Info(DRIVE_BY_LAMPPOST, 0.0f, 7)));
    const struct {
        const char* what;
        stDriveByInfo info;
        bool given;
    } cases[] = {
        {"within 0.5 m", Info(DRIVE_BY_TREE, 0.49f), false},
        {"0.5 m away", Info(DRIVE_BY_TREE, 0.5f), true},
        {"the same object and kind elsewhere", Info(DRIVE_BY_LAMPPOST, 20.0f, 7), false},
        {"the same object, another kind", Info(DRIVE_BY_CAMERA_BY, 20.0f, 7), true},
        {"no identity: by distance alone", Info(DRIVE_BY_TREE, 20.0f, 0), true},
    };
    for (const auto& c : cases) {
        stDriveByInfo info = c.info;
        EXPECT_EQ(mManager.GetFreeState(&info) != nullptr, c.given) << c.what;
    }
    // Two without identity at distinct spots both play.
    ASSERT_TRUE(Play(Info(DRIVE_BY_TREE, 10.0f)));
    EXPECT_TRUE(Play(Info(DRIVE_BY_TREE, 20.0f)));
}

TEST_F(DriveByTest, WithEveryStateBusyARequestTakesTheFirstOfItsKindOrLower)
{
    ASSERT_TRUE(Play(Info(DRIVE_BY_LAMPPOST, 0.0f)));
    ASSERT_TRUE(Play(Info(DRIVE_BY_UNKNOWN, 10.0f)));
    ASSERT_TRUE(Play(Info(DRIVE_BY_CAMERA_BY, 20.0f)));
    stDriveByInfo tree = Info(DRIVE_BY_TREE, 30.0f);
    CSTATE_Base* state = mManager.GetFreeState(&tree);
    EXPECT_EQ(state, mManager.GetStateObj(1)) << "only the unknown one is of kind 1 or lower";
    ASSERT_NE(state, nullptr);
    EXPECT_FALSE(state->bIsAttached);
    state->Attach(&tree);
    stDriveByInfo camera = Info(DRIVE_BY_CAMERA_BY, 40.0f);
    EXPECT_EQ(mManager.GetFreeState(&camera), mManager.GetStateObj(0)) << "the first busy one, a lamppost";
    mManager.GetStateObj(0)->Attach(&camera);
    // Now camera-by, tree, camera-by: a second tree takes the first tree's state (its own kind).
    stDriveByInfo tree2 = Info(DRIVE_BY_TREE, 45.0f);
    EXPECT_EQ(mManager.GetFreeState(&tree2), mManager.GetStateObj(1));
    mManager.GetStateObj(1)->Attach(&tree2);
    stDriveByInfo lamppost = Info(DRIVE_BY_LAMPPOST, 50.0f);
    EXPECT_EQ(mManager.GetFreeState(&lamppost), mManager.GetStateObj(1));
    stDriveByInfo camera2 = Info(DRIVE_BY_CAMERA_BY, 60.0f);
    mManager.GetStateObj(1)->Attach(&camera2);
    EXPECT_EQ(mManager.GetFreeState(&lamppost), nullptr) << "every state plays a camera-by";
}

TEST_F(DriveByTest, WhooshTriggersArePassedAtSpeedInMilesPerHour)
{
    GWooshTriggerManager::Get()->mWooshTriggerList.Create("WooshTrigger", "test", bVector3(3.0f, 0.0f, 0.0f), 2.0f);
    // The probe is 0.15 s ahead of the car: at 20 m/s, 3 m.
    SetCar(bVector3(0.0f, 0.0f, 0.0f), bVector3(20.0f, 0.0f, 0.0f));
    mManager.UpdateParams(0.016f);
    ASSERT_EQ(Attached(), 1);
    EXPECT_EQ(Playing(0).eDriveByType, DRIVE_BY_TREE);
    EXPECT_NEAR(Playing(0).ClosingVelocity, 44.74f, 1e-3f);
    EXPECT_FLOAT_EQ(Playing(0).vLocation.x, 3.0f);
    EXPECT_EQ(Playing(0).UniqueID, 0u);
    mManager.UpdateParams(0.016f);
    EXPECT_EQ(Attached(), 1) << "refused while it plays: the same spot";
    mManager.GetStateObj(0)->Detach();

    // The car must do 5 m/s before any trigger is looked for; 4.9 m/s is 10.96 mph, above the data's 10.
    const struct {
        float speed;  // m/s, the trigger just ahead of the probe
        bool heard;
    } speeds[] = {{4.9f, false}, {5.0f, true}};
    for (const auto& s : speeds) {
        GWooshTriggerManager::Get()->ReleaseAll();
        GWooshTriggerManager::Get()->mWooshTriggerList.Create("WooshTrigger", "test",
                                                              bVector3(0.15f * s.speed, 0.0f, 0.0f), 1.0f);
        SetCar(bVector3(0.0f, 0.0f, 0.0f), bVector3(s.speed, 0.0f, 0.0f));
        mManager.UpdateParams(0.016f);
        EXPECT_EQ(Attached(), s.heard ? 1 : 0) << s.speed;
        if (Attached() > 0) mManager.GetStateObj(0)->Detach();
    }
    // Below the data's least speed in mph, a trigger the probe is in is not heard.
    SetCar(bVector3(0.0f, 0.0f, 0.0f), bVector3(4.4f, 0.0f, 0.0f));  // 9.84 mph
    mManager.UpdateWooshTriggers(bVector3(0.75f, 0.0f, 0.0f), 0);
    EXPECT_EQ(Attached(), 0);
    SetCar(bVector3(0.0f, 0.0f, 0.0f), bVector3(4.5f, 0.0f, 0.0f));  // 10.07 mph
    mManager.UpdateWooshTriggers(bVector3(0.75f, 0.0f, 0.0f), 0);
    EXPECT_EQ(Attached(), 1);
}

TEST_F(DriveByTest, SoundTriggersWhooshByTheirKeyAndAnUnknownKeyTakesAStateButPlaysNothing)
{
    EventTrigger triggers[] = {
        {0xB6BD9C95, TRIGGER_EVENT_SOUND, 0, 0, 10.0f, 0.0f, 0.0f, 2.0f},  // a lamppost
        {0x001D5D4F, TRIGGER_EVENT_SOUND, 0, 0, 20.0f, 0.0f, 0.0f, 2.0f},  // a tree
        {0x12345678, TRIGGER_EVENT_ACTIVATE_TRAIN, 0, 0, 30.0f, 0.0f, 0.0f, 2.0f},
    };
    emEvent events[3] = {};
    emEvent* list[4] = {&events[0], &events[1], &events[2], nullptr};
    for (int i = 0; i < 3; ++i) {
        events[i].ID = triggers[i].EventID;
        events[i].pEventTrigger = &triggers[i];
    }
    SetCar(bVector3(0.0f, 0.0f, 0.0f), bVector3(25.0f, 0.0f, 0.0f));
    PlaySoundTriggers(mManager, list, 0);
    ASSERT_EQ(Attached(), 2) << "not the train's event";
    EXPECT_EQ(Playing(0).eDriveByType, DRIVE_BY_LAMPPOST);
    EXPECT_EQ(Playing(1).eDriveByType, DRIVE_BY_TREE);
    EXPECT_FLOAT_EQ(Playing(1).vLocation.x, 20.0f);
    EXPECT_FLOAT_EQ(Playing(1).ClosingVelocity, 25.0f) << "m/s";
    // Every state busy: an unknown key (kind none, above all) takes the first busy state and leaves it free.
    stDriveByInfo camera = Info(DRIVE_BY_CAMERA_BY, 40.0f);
    mManager.GetStateObj(2)->Attach(&camera);
    triggers[0].NameHash = 0x0BADF00D;
    triggers[0].PositionX = 50.0f;
    emEvent* unknown[2] = {&events[0], nullptr};
    PlaySoundTriggers(mManager, unknown, 0);
    EXPECT_FALSE(mManager.GetStateObj(0)->bIsAttached);
    EXPECT_EQ(Attached(), 2);
}

TEST_F(DriveByTest, WhilePausedRequestsGetNothingAndNothingIsDetected)
{
    GWooshTriggerManager::Get()->mWooshTriggerList.Create("WooshTrigger", "test", bVector3(3.0f, 0.0f, 0.0f), 2.0f);
    SetCar(bVector3(0.0f, 0.0f, 0.0f), bVector3(20.0f, 0.0f, 0.0f));
    zyl::Audio::SoundPause::Instance().Pause(eSNDPAUSE_PAUSEMENU, "menu");
    stDriveByInfo info = Info(DRIVE_BY_TREE, 0.0f);
    EXPECT_EQ(mManager.GetFreeState(&info), nullptr);
    mManager.UpdateParams(0.016f);
    EXPECT_EQ(Attached(), 0);
    zyl::Audio::SoundPause::Instance().Resume(eSNDPAUSE_PAUSEMENU, "menu");
    mManager.UpdateParams(0.016f);
    EXPECT_EQ(Attached(), 1);
}

TEST_F(DriveByTest, AStandingPropWhooshesByItsKindAFlyingOneByTheCamera)
{
    using PropScene::PropModel;
    // Simulation (x, y, z) is world (z, -x, y): this post stands 10 m ahead and 5 m up.
    auto* post = new PropModel(nullptr, "post", nullptr, {0.0f, 5.0f, 10.0f});
    SetCar(bVector3(0.0f, 0.0f, 0.0f), bVector3(2.9f, 0.0f, 0.0f));
    TestSmackableForWoosh(post, 0);
    EXPECT_EQ(Attached(), 0) << "an upright prop needs a car at 3 m/s";
    SetCar(bVector3(0.0f, 0.0f, 0.0f), bVector3(3.0f, 0.0f, 0.0f));
    TestSmackableForWoosh(post, 0);
    ASSERT_EQ(Attached(), 1);
    EXPECT_EQ(Playing(0).eDriveByType, DRIVE_BY_LAMPPOST) << "its WooshType";
    EXPECT_FLOAT_EQ(Playing(0).vLocation.x, 10.0f);
    EXPECT_FLOAT_EQ(Playing(0).vLocation.z, 5.0f);
    EXPECT_NE(Playing(0).UniqueID, 0u);
    post->mTransform.v3.y = 6.0f;
    TestSmackableForWoosh(post, 0);
    EXPECT_EQ(Attached(), 1) << "moved a metre, still the same prop: once while it plays";
    mManager.GetStateObj(0)->Detach();

    auto* distant = new PropModel(nullptr, "post", nullptr, {0.0f, 0.0f, 12.5f});
    auto* rock = new PropModel(nullptr, "rock", nullptr, {0.0f, 0.0f, 5.0f});
    auto* hidden = new PropModel(nullptr, "post", nullptr, {0.0f, 0.0f, 5.0f});
    hidden->mHidden = true;
    for (IModel* m : {static_cast<IModel*>(distant), static_cast<IModel*>(rock), static_cast<IModel*>(hidden)})
        TestSmackableForWoosh(m, 0);
    EXPECT_EQ(Attached(), 0) << "beyond 12 m, a prop that may not whoosh, a hidden one";

    // Knocked flat (its up axis horizontal), it is heard near the point 2 m ahead of the camera.
    auto* flying = new PropModel(nullptr, "post", nullptr, {0.0f, 0.0f, 0.0f});
    flying->mTransform.v1 = UMath::Vector4{1.0f, 0.0f, 0.0f, 0.0f};
    SndCamera::m_CurCamPos[0] = bVector3(-2.0f, 0.0f, 0.0f);
    SndCamera::m_CurCamDir[0] = bVector3(0.0f, 1.0f, 0.0f);  // the point is (-2, 2, 0): 2.83 m from the prop
    TestSmackableForWoosh(flying, 0);
    ASSERT_EQ(Attached(), 1);
    EXPECT_EQ(Playing(0).eDriveByType, DRIVE_BY_CAMERA_BY);
    mManager.GetStateObj(0)->Detach();
    SndCamera::m_CurCamPos[0] = bVector3(-4.0f, 0.0f, 0.0f);  // 4.47 m
    TestSmackableForWoosh(flying, 0);
    EXPECT_EQ(Attached(), 0);
    SndCamera::m_CurCamPos[0] = bVector3(0.0f, 0.0f, 0.0f);
    SndCamera::m_CurCamDir[0] = bVector3(0.0f, 0.0f, 0.0f);
}

// Two road sections side by side, A (x below 50) and B, and the trigger
// packs given, loaded as a track loads them and unloaded with the scope.
class DriveByRoad {
public:
    static constexpr int kA = 201, kB = 202;
    explicit DriveByRoad(const std::vector<EventTriggerPackWriter>& packs)
    {
        VisibleSectionWriter road;
        road.regionSections = {kA, kB};
        road.boundaries = {{kA, {{-50, -50}, {50, -50}, {50, 50}, {-50, 50}}},
                           {kB, {{50, -50}, {150, -50}, {150, 50}, {50, 50}}}};
        road.drivables = {{kA, {kA, kB}}, {kB, {kA, kB}}};
        ChunkWriter sections;
        road.WriteContainer(sections);
        mSections = Keep(sections);
        EXPECT_EQ(LoaderVisibleSections(mSections), 1);
        for (const EventTriggerPackWriter& pack : packs) {
            ChunkWriter writer;
            pack.WriteContainer(writer);
            mPacks.push_back(Keep(writer));
            EXPECT_EQ(LoaderEventManager(mPacks.back()), 1);
        }
    }
    ~DriveByRoad()
    {
        for (bChunk* pack : mPacks) UnloaderEventManager(pack);
        UnloaderVisibleSections(mSections);
        emProcessAllEvents();  // the trigger events the lookups raised go back to the pool
    }
    DriveByRoad(const DriveByRoad&) = delete;
    DriveByRoad& operator=(const DriveByRoad&) = delete;

    // A pack for that section: one leaf over the whole road naming every trigger.
    static EventTriggerPackWriter Pack(int section, const std::vector<EventTrigger>& triggers)
    {
        EventTriggerPackWriter pack;
        pack.section = section;
        pack.triggers = triggers;
        const int root = pack.tree.AddNode(-1, 50, 0, 0, 200, 200, 200);
        const int leaf = pack.tree.AddNode(root, 50, 0, 0, 150, 150, 150);
        std::vector<int> all;
        for (size_t i = 0; i < triggers.size(); ++i) all.push_back(static_cast<int>(i));
        pack.tree.SetLeafItems(leaf, all);
        return pack;
    }

private:
    struct alignas(16) Block {
        unsigned char bytes[16];
    };
    bChunk* Keep(const ChunkWriter& writer)
    {
        const std::vector<unsigned char>& bytes = writer.GetBuffer();
        std::vector<Block>& memory = mMemory.emplace_back((bytes.size() + 15) / 16);
        std::memcpy(memory.data(), bytes.data(), bytes.size());
        return reinterpret_cast<bChunk*>(memory.data());
    }
    std::vector<std::vector<Block>> mMemory;
    bChunk* mSections = nullptr;
    std::vector<bChunk*> mPacks;
};

// The world's lookups find the section under the point the car will reach
// and that section's sound triggers around it; a trigger of the section
// beside it is not heard there.
TEST_F(DriveByTest, TheSoundTriggersOfTheSectionUnderTheCarArePassed)
{
    const EventTrigger lamppost{0xF40A48EF, TRIGGER_EVENT_SOUND, 0, 0, 3.5f, 0.0f, 0.0f, 2.0f};
    const EventTrigger beside{0x001D5D4F, TRIGGER_EVENT_SOUND, 0, 0, 51.0f, 0.0f, 0.0f, 2.0f};
    DriveByRoad road({DriveByRoad::Pack(DriveByRoad::kA, {lamppost}), DriveByRoad::Pack(DriveByRoad::kB, {beside})});
    // At 20 m/s the probe is 3 m ahead: in A, inside the lamppost's sphere.
    SetCar(bVector3(0.0f, 0.0f, 0.0f), bVector3(20.0f, 0.0f, 0.0f));
    mManager.UpdateParams(0.016f);
    ASSERT_EQ(Attached(), 1);
    EXPECT_EQ(Playing(0).eDriveByType, DRIVE_BY_LAMPPOST);
    EXPECT_FLOAT_EQ(Playing(0).vLocation.x, 3.5f);
    EXPECT_FLOAT_EQ(Playing(0).ClosingVelocity, 20.0f);
    mManager.GetStateObj(0)->Detach();

    // B's tree reaches over the line at 50: a probe on A's side of it hears nothing, one on B's side does.
    const struct {
        float probeX;
        int heard;
    } cases[] = {{49.5f, 0}, {52.0f, 1}};
    for (const auto& c : cases) {
        SetCar(bVector3(c.probeX - 3.0f, 0.0f, 0.0f), bVector3(20.0f, 0.0f, 0.0f));
        mManager.UpdateParams(0.016f);
        EXPECT_EQ(Attached(), c.heard) << c.probeX;
        if (Attached() > 0) {
            EXPECT_EQ(Playing(0).eDriveByType, DRIVE_BY_TREE);
            mManager.GetStateObj(0)->Detach();
        }
    }
}

}  // namespace
