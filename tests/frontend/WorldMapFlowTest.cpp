// The world-map flow on the demo map, reached as the game reaches it: a map
// request, the world-map bundle's loader and its loading service. Back and
// the streaming textures, the quick list, and a rival challenge's panel:
// a track the map does not show, rejecting, a locked and an open track.
#include <gtest/gtest.h>

#include <vector>

#include "database/DALPauseStates.h"
#include "events/EventSys.h"
#include "events/generated/EventClasses.h"
#include "frontend/feng/FEGroup.h"
#include "frontend/flows/FEBundleStateManager.h"
#include "frontend/flows/FEWorldMapStateManager.h"
#include "gameplay/GCareer.h"
#include "gameplay/GRaceParameters.h"
#include "main/ResourceFile.h"
#include "main/Startup.h"
#include "menus/worldmap/WorldMapFixture.h"
#include "sim/InterfaceStubs.h"
#include "support/ScriptTestSupport.h"

namespace {

using MapFlow = FEWorldMapStateManager;

// A car for the local player: the map's only item, whose key is 0.
struct FlowCar : UCOM::Object, Stubs::StubSimable {
    FlowCar() : UCOM::Object(1), StubSimable(this) {}
    const UMath::Vector3& GetPosition() const override { return mAt; }
    UMath::Vector3 mAt{100.0f, 0.0f, 100.0f};
};
struct FlowPlayer : UCOM::Object, Stubs::StubPlayer {
    explicit FlowPlayer(ISimable* car) : UCOM::Object(1), Stubs::StubPlayer(this), mCar(car) { AddToList(PLAYER_LOCAL); }
    ISimable* GetSimable() const override { return mCar; }
    ISimable* mCar;
};

struct WorldMapFlowTest : worldmaptest::MapScreenTest {
    WorldMapFlowTest()
    {
        ScopedFEng::AddPackage(fng::WritePackage(ingametest::DemoPackage("WorldMapMain")));
        ScopedFEng::AddPackage(fng::WritePackage(ingametest::DemoPackage("FeWorldMapQuickList")));
        // The rival challenge's panel: not on the demo disc; one text stands for it.
        fng::Package panel;
        panel.name = "Fe_WorldMap_DefenceRace";
        panel.objects = {menutest::Text("RIVAL_TEXT", u"Rival", 0.0f, 0.0f)};
        ScopedFEng::AddPackage(fng::WritePackage(panel));
        DALPauseStates::mPauseRequest = 0;
    }
    ~WorldMapFlowTest() override
    {
        feng.Frame();  // the screens asked for are pushed while their flow still stands
        FinishedFlows();
        delete fe.mFE.mChildManager;
        fe.mFE.mChildManager = nullptr;
        WaitForResourceLoadingComplete();
        DALPauseStates::mPauseRequest = 0;
        UnlockAllThings = savedUnlock;
        if (GCareer::Get() != nullptr) GCareer::Get()->mTracks.Clear();
    }
    // The map is asked for; the bundle arrives; the screens are built.
    MapFlow* OpenMap(int mode, unsigned long track = 0, unsigned long crew = 0)
    {
        fe.mFE.OnMapRequest(mode, track, crew, true);
        ServiceResourceLoading();
        feng.Frame();
        mPackage = MapFlow::kMapPackage;
        return Current();
    }
    MapFlow* Current() const
    {
        auto* loader = dynamic_cast<FEBundleStateManager*>(fe.mFE.mChildManager);
        return loader != nullptr ? dynamic_cast<MapFlow*>(loader->mChildManager) : nullptr;
    }
    int State() const { return Current() != nullptr ? Current()->mCurState : -100; }
    // The contour's "APPEAR" plays out once the pack is in.
    void StreamIn()
    {
        worldmaptest::MapPackFiles::Service();
        for (int i = 0; i < 40; ++i) feng->mFEng->Update(20, 0);  // 1/60 s a frame
    }
    int Leaves()
    {
        int n = 0;
        for (unsigned long m : TakeQueued())
            if (m == LEAVE_BACK) ++n;
        return n;
    }
    // The flows that ended are deleted, as the game's event queue would.
    static void FinishedFlows()
    {
        std::vector<FEStateManager*> finished;
        for (const EventSys::Event* event : ScriptTest::PendingEvents(0))
            if (auto* del = dynamic_cast<const EDeleteChildManager*>(event)) finished.push_back(del->fChild);
        EventSys::ClearQueues(0);
        for (FEStateManager* flow : finished) delete flow;
    }
    void Back() { fe.mFE.OnPadBack(); }
    void Accept() { fe.mFE.OnPadAccept(); }
    void Start() { fe.mFE.OnPadStart(); }

    int savedUnlock = UnlockAllThings;
};

TEST_F(WorldMapFlowTest, BackWaitsForTheStreamingAndTwoQuickPressesLeaveOnce)
{
    MapFlow* flow = OpenMap(MapFlow::MAP_MODE_ACQUISITION);
    ASSERT_NE(flow, nullptr);
    ASSERT_NE(WorldMap::sInstance, nullptr);
    EXPECT_EQ(State(), MapFlow::MAP_STATE_BROWSE);
    EXPECT_FALSE(flow->mScreenTransition) << "the map is up";
    EXPECT_TRUE(WorldMap::sInstance->IsStreamingTextures());
    TakeQueued();
    Back();
    EXPECT_EQ(Leaves(), 0) << "dropped while the map streams";
    EXPECT_EQ(flow->mSubState, FEStateManager::kSubStateRunning);

    StreamIn();
    EXPECT_FALSE(WorldMap::sInstance->IsStreamingTextures());
    TakeQueued();
    Back();
    const int first = Leaves();
    EXPECT_GT(first, 0);
    Back();
    EXPECT_EQ(Leaves(), 0) << "the second press finds the screen change under way";
    EXPECT_EQ(flow->mExitPoint, MapFlow::kExitLeft);
}

TEST_F(WorldMapFlowTest, AMapWhosePackIsMissingCanStillBeLeft)
{
    files.Forget(worldmaptest::kDemoMapPack);
    MapFlow* flow = OpenMap(MapFlow::MAP_MODE_ACQUISITION);
    ASSERT_NE(flow, nullptr);
    worldmaptest::MapPackFiles::Service();
    EXPECT_FALSE(WorldMap::sInstance->IsStreamingTextures()) << "nothing is coming";
    Back();
    EXPECT_EQ(flow->mSubState, FEStateManager::kSubStateLeaving);
    EXPECT_EQ(flow->mExitPoint, MapFlow::kExitLeft);
}

TEST_F(WorldMapFlowTest, StartOpensTheQuickListOnlyOutsideARaceAndAPursuitAndBackRestoresTheMap)
{
    GRaceIndexData index{};
    GRaceParameters parameters(0, &index);
    GRaceStatus race;
    race.mRaceParms = &parameters;
    const struct {
        bool racing, pursuit;
    } refused[] = {{true, false}, {false, true}};
    for (const auto& c : refused) {
        MapFlow* flow = OpenMap(MapFlow::MAP_MODE_ACQUISITION);
        ASSERT_NE(flow, nullptr);
        GRaceStatus::fObj = c.racing ? &race : nullptr;
        ids.SetInt(11003, c.pursuit ? 1 : 0);
        Start();
        EXPECT_EQ(State(), MapFlow::MAP_STATE_BROWSE) << c.racing << c.pursuit;
        GRaceStatus::fObj = nullptr;
        ids.SetInt(11003, 0);
        FinishedFlows();
        delete fe.mFE.mChildManager;
        fe.mFE.mChildManager = nullptr;
        feng->QueuePackagePop(0);
        feng.Frame();
    }

    MapFlow* flow = OpenMap(MapFlow::MAP_MODE_ACQUISITION);
    ASSERT_NE(flow, nullptr);
    Start();
    EXPECT_EQ(State(), MapFlow::MAP_STATE_QUICK_LIST);
    feng.Frame();
    EXPECT_TRUE(feng->IsPackagePushed(MapFlow::kQuickListPackage));
    const int port = fe.mFE.GetLastInputPort();
    fe.mFE.mControllerConfig[port] = static_cast<eControllerType>(2);  // the player picked up another controller
    WorldMap::sInstance->mView = 0;
    Back();
    EXPECT_EQ(WorldMap::sInstance->mInitialConfig, 2) << "the map's prompts follow the controller last used";
    EXPECT_EQ(WorldMap::sInstance->mView, 1u) << "the map has the focus again";
    // The quick list's screen passes its exit and its end on to the flow.
    for (int frame = 0; frame < 120 && feng->IsPackagePushed(MapFlow::kQuickListPackage); ++frame) feng.Frame();
    EXPECT_EQ(State(), MapFlow::MAP_STATE_BROWSE);
    EXPECT_FALSE(feng->IsPackagePushed(MapFlow::kQuickListPackage));
}

TEST_F(WorldMapFlowTest, AChallengeForATrackTheMapDoesNotShowClosesItAtOnce)
{
    MapFlow* flow = OpenMap(MapFlow::MAP_MODE_RIVAL_CHALLENGE, 0x1234u, 0x99u);
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(flow->mSubState, FEStateManager::kSubStateLeaving);
    EXPECT_EQ(flow->mExitPoint, MapFlow::kExitLeft);
}

TEST_F(WorldMapFlowTest, OnTheRivalPanelALockedTrackReturnsToThePanelAndAnOpenOneIsGoneTo)
{
    FlowCar car;
    FlowPlayer player(&car);
    if (GCareer::Get() == nullptr) GCareer::Init();
    const unsigned long track = 0x5EED1234u;
    ASSERT_NE(GCareer::Get()->mTracks.Add(track), nullptr);

    // The challenge's track is the one item the map shows (the player's car, key 0).
    MapFlow* flow = OpenMap(MapFlow::MAP_MODE_RIVAL_CHALLENGE, 0, 0x77u);
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(State(), MapFlow::MAP_STATE_RIVAL_PANEL);

    // Locked (nothing selected names a track the career opens): back to the panel, where back still works.
    UnlockAllThings = 0;
    Accept();
    EXPECT_EQ(State(), MapFlow::MAP_STATE_RIVAL_PANEL);
    EXPECT_EQ(flow->mSubState, FEStateManager::kSubStateRunning);

    // An open track selected: accept goes to it.
    UnlockAllThings = 1;
    bVector2 at(0.0f, 0.0f);
    MapItem* item = new MapItem(WMIT_SPRINT_RACE, Object("MMICON_COPCAR_5"), at, 0.0f, track, nullptr);
    WorldMap::sInstance->TheMapItems.AddTail(item);
    WorldMap::sInstance->SelectedItem = item;
    EXPECT_EQ(WorldMap::sInstance->GetTrackKey(), track);
    Accept();
    EXPECT_EQ(flow->mExitPoint, MapFlow::kExitGoToEvent);
    EXPECT_EQ(flow->mEnterKey1, track);
    EXPECT_EQ(flow->mSubState, FEStateManager::kSubStateLeaving);
}

TEST_F(WorldMapFlowTest, RejectingOnThePanelLeavesTheMapAndTheSoundsFollowThePanel)
{
    FlowCar car;
    FlowPlayer player(&car);
    MapFlow* flow = OpenMap(MapFlow::MAP_MODE_RIVAL_CHALLENGE, 0, 0x77u);
    ASSERT_NE(flow, nullptr);
    ASSERT_EQ(State(), MapFlow::MAP_STATE_RIVAL_PANEL);
    const struct {
        unsigned int msg;
        eMenuSoundTriggers out;
    } sounds[] = {
        {0x610FB233u, UISND_NONE}, {0x610FB234u, UISND_NONE}, {0x7B6B89D7u, UISND_NONE},
        {0x610FB237u, UISND_NONE}, {0x12345678u, UISND_COMMON_SELECT},
    };
    for (const auto& s : sounds) EXPECT_EQ(flow->HandleNotifySound(s.msg, UISND_COMMON_SELECT), s.out) << std::hex << s.msg;
    Back();
    EXPECT_EQ(flow->mSubState, FEStateManager::kSubStateLeaving);
    EXPECT_EQ(flow->mExitPoint, MapFlow::kExitLeft);
}

}  // namespace
