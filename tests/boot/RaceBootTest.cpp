// The direct race on the demo disc, headless and on the virtual clock: from
// start-up through the region and track loads and the race's loading states
// to the racing car at rest on the ground, then leaving and reloading it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "activities/QuickGame.h"
#include "attrib/AttribHash.h"
#include "attrib/gen/AttribGen.h"
#include "core/hash/UCrc32.h"
#include "database/DALManager.h"
#include "database/GlobalProfile.h"
#include "database/carstable/FEPlayerCarDB.h"
#include "frontend/FEManager.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/RaceDatabase.h"
#include "host/ax/AXHost.h"
#include "host/dvd/DVD.h"
#include "host/gx/GXHostLog.h"
#include "host/gx/GXHostTiming.h"
#include "host/input/InputHost.h"
#include "host/os/OSTime.h"
#include "lib/DemoDisc.h"
#include "support/GameStartUp.h"
#include "main/GameFlow.h"
#include "main/GameFlowManager.h"
#include "main/RaceResult.h"
#include "main/RaceSummary.h"
#include "main/Shutdown.h"
#include "main/Startup.h"
#include "physics/Behavior.h"
#include "physics/PVehicle.h"
#include "physics/PhysicsInfo.h"
#include "render/RenderFrameServices.h"
#include "render/VisualLook.h"
#include "sim/Sim.h"
#include "sim/SimSurface.h"
#include "sim/interfaces/INIS.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/IVehicle.h"
#include "sound/STATEMGR_Base.h"
#include "sound/ZubSound.h"

namespace fs = std::filesystem;

namespace {


// Frames until the race is on: a generous bound for the loads on the virtual clock.
constexpr int kMaxFramesToRace = 1500;
// The car drops from a metre above the ground: it lands within two seconds.
constexpr int kMaxFramesToLand = 120;
// The intro that follows lasts two seconds, and loads first.
constexpr int kMaxIntroFrames = 600;
// At rest its box stands on its springs: the ride height of 4 inches less the
// static compression of 1400 kg on four 400 lb/in springs (metres).
constexpr float kRestClearance = 4.0f * 0.0254f - 1400.0f * 9.81f / 4.0f / (400.0f * 12.0f * 14.5939f);
constexpr float kGroundTolerance = 0.02f;

// What one frame left behind.
struct FrameState {
    int flow, sim, race;
};

class RaceBootTest : public testing::Test {
protected:
    void SetUp() override
    {
        MakeWayForGameStartUp();  // start-up makes the game's own
        disc = fs::path(testing::TempDir()) / ("race_disc_" + std::to_string(getpid()));
        fs::remove_all(disc);
        ASSERT_TRUE(BuildDemoDiscData(ZYL_DEMO_DATA_DIR, disc.string()));
        ASSERT_TRUE(DVDHostSetRoot(disc.c_str()));
        OSHostUseVirtualClock(true, OSSecondsToTicks(1000));
        GXHostSetTiming(GX_HOST_REAL_TIME);
        // Nothing here reads the graphics call log: ten thousand frames of it
        // would fill the address space of an instrumented 32-bit process.
        GXHostSetRecording(false);
        // The player's remote is in: a race without it would stop for the
        // unplugged-controller screen.
        KPADStatus remote;
        InputHostNeutralRemote(&remote, WPAD_DEV_CORE);
        InputHostSetRemote(0, &remote);
    }
    void TearDown() override
    {
        // The cars must not outlive the test: the vehicle list would delete
        // them at exit, after the services they detach from are gone.
        MainShutdown();
        SkipFE = 0;
        GXHostSetRecording(true);
        fs::remove_all(disc);
    }

    // Leaves the race for the front end; the race status is given the race's
    // parameters until race gameplay provides them.
    static void LeaveRace()
    {
        ASSERT_NE(GRaceStatus::fObj, nullptr);
        static GRaceParameters parameters(0, nullptr);
        GRaceStatus::fObj->mRaceParms = &parameters;
        TheGameFlowManager.UnloadTrack();
    }

    // One frame, after which the drive has served what was asked of it, so
    // that loading takes as many frames however busy the machine is.
    // The audio frames (96 samples at 32,000 Hz) of a 60 Hz frame, rounded up.
    static constexpr unsigned kMixFramesPerFrame = 6;
    FrameState Frame()
    {
        MainRunFrame();
        DVDHostWaitIdle();
        // The sound of the frame mixed, as the console's audio interrupt
        // would: the audio core takes the frame's commands (a car's engine
        // sets its submix every frame) and its command buffer never fills.
        AXHostRunFrames(kMixFramesPerFrame);
        ++frames;
        return {TheGameFlowManager.GetState(), Sim::GetState(), GetRaceSummary().raceState};
    }
    // Frames until the game flow is in `state`; the states each frame left.
    std::vector<FrameState> RunUntil(int state, int maxFrames = kMaxFramesToRace)
    {
        std::vector<FrameState> seen;
        for (int i = 0; i < maxFrames && TheGameFlowManager.GetState() != state; ++i) seen.push_back(Frame());
        return seen;
    }
    void StartDirectRace()
    {
        SkipFE = 1;
        MainStartup(0, nullptr);
    }

    static PVehicle* PlayerCar()
    {
        const auto& cars = IVehicle::GetList(VEHICLE_PLAYERS);
        return cars.empty() ? nullptr : dynamic_cast<PVehicle*>(cars[0]);
    }

    fs::path disc;
    long frames = 0;
};

// The distinct values in order of first appearance, runs collapsed.
template <typename F>
std::vector<int> Changes(int first, const std::vector<FrameState>& seen, F field)
{
    std::vector<int> out{first};
    for (const FrameState& f : seen)
        if (f.*field != out.back()) out.push_back(f.*field);
    return out;
}

TEST_F(RaceBootTest, TheDirectStartRacesTheDemoCarWhichLandsAndRests)
{
    StartDirectRace();
    // The race starter took the direct-start switches.
    EXPECT_EQ(TheRaceParameters.TrackNumber, 2011);
    EXPECT_EQ(TheRaceParameters.NumPlayerCars, 1);
    int localRacers = 0;
    EXPECT_TRUE(DALManager::Get().GetInt(DALManager::kNumLocalRacers, localRacers));
    EXPECT_EQ(localRacers, 1);

    const std::vector<FrameState> seen = RunUntil(GAMEFLOW_STATE_RACING);
    ASSERT_EQ(TheGameFlowManager.GetState(), GAMEFLOW_STATE_RACING)
        << "after " << frames << " frames, waiting for "
        << (TheGameFlowManager.pSingleFunctionName ? TheGameFlowManager.pSingleFunctionName : "nothing") << ", race "
        << GetRaceStateName(GetRaceSummary().raceState);
    EXPECT_EQ(Changes(GAMEFLOW_STATE_NONE, seen, &FrameState::flow),
              (std::vector<int>{GAMEFLOW_STATE_NONE, GAMEFLOW_STATE_LOADING_REGION, GAMEFLOW_STATE_LOADING_TRACK,
                                GAMEFLOW_STATE_RACING}));
    EXPECT_EQ(Changes(Sim::STATE_NONE, seen, &FrameState::sim),
              (std::vector<int>{Sim::STATE_NONE, Sim::STATE_INITIALIZING, Sim::STATE_ACTIVE}));
    // The race's loading states climb in order (several may pass in one
    // frame), through the intro's load, and the simulation runs only once
    // they are done.
    std::vector<int> race;
    for (const FrameState& f : seen) {
        if (f.race >= 0 && (race.empty() || f.race != race.back())) race.push_back(f.race);
        if (f.sim == Sim::STATE_ACTIVE) {
            EXPECT_EQ(f.race, QuickGame::RACESTATE_READY);
        }
    }
    ASSERT_FALSE(race.empty());
    EXPECT_EQ(race.front(), QuickGame::RACESTATE_LOADING_WORLD);
    EXPECT_EQ(race.back(), QuickGame::RACESTATE_READY);
    EXPECT_TRUE(std::is_sorted(race.begin(), race.end()) &&
                std::adjacent_find(race.begin(), race.end()) == race.end())
        << ::testing::PrintToString(race);
    EXPECT_NE(std::find(race.begin(), race.end(), int(QuickGame::RACESTATE_LOADING_NIS)), race.end());

    // The demo car was rated at start-up, and made as the first local
    // player's human-driven car with that stock rating.
    const unsigned int demoCar = Attrib::StringHash32("mkestrel8");
    const Physics::Info::PerfLevel* rated = nullptr;
    for (const Physics::Info::PerfLevel& level : Physics::Info::TheStockCars) {
        if (level.Key == demoCar) rated = &level;
    }
    ASSERT_NE(rated, nullptr) << "the demo car is not among the stock cars";
    EXPECT_GT(rated->Stats.TopSpeed, 0.0f);
    EXPECT_LE(rated->Stats.Time0To100, 120.0f);

    ASSERT_EQ(IVehicle::Count(VEHICLE_PLAYERS), 1u);
    PVehicle* car = PlayerCar();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->GetAttributes().GetCollection(), demoCar);
    EXPECT_EQ(car->GetDriverClass(), DRIVER_HUMAN);
    EXPECT_TRUE(car->IsSpooled());
    Physics::Info::Performance performance;
    ASSERT_TRUE(car->GetPerformance(performance));
    EXPECT_EQ(performance.TopSpeed, rated->Stock.TopSpeed);
    EXPECT_EQ(performance.Handling, rated->Stock.Handling);
    EXPECT_EQ(performance.Acceleration, rated->Stock.Acceleration);
    const Behavior* body = car->FindBehavior(UCrc32(Attrib::StringHash32("BEHAVIOR_MECHANIC_RIGIDBODY")));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetSignature(), UCrc32("RBVehicle"));
    IPlayer* first = IPlayer::First(PLAYER_LOCAL);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetSimable(), static_cast<ISimable*>(car));

    // It lands on the ground plane, then rests there.
    int landing = 0;
    while (GetRaceSummary().contactPoints == 0 && landing < kMaxFramesToLand) {
        Frame();
        ++landing;
    }
    ASSERT_GT(GetRaceSummary().contactPoints, 0u) << "no ground contact after " << landing << " frames";
    // The intro rolls the car onto the grid; the race puts it back there, standing, after it.
    for (int intro = 0; INIS::mInstance != nullptr && intro < kMaxIntroFrames; ++intro) Frame();
    ASSERT_EQ(INIS::mInstance, nullptr) << "the intro never ended";
    const float sleepVelocity = Attrib::Gen::rigidbodyspecs(Attrib::StringHash32("default"), 0).SLEEP_VELOCITY();
    ASSERT_GT(sleepVelocity, 0.0f);
    for (int i = 0; i < 600; ++i) {
        Frame();
        const RaceSummary s = GetRaceSummary();
        if (i < 60) continue;  // settling from the drop
        ASSERT_LT(s.speed, sleepVelocity) << "frame " << i << " after landing";
        ASSERT_NEAR(s.lowestCorner, kRestClearance, kGroundTolerance) << "frame " << i << " after landing";
        ASSERT_GT(s.contactPoints, 0u);
    }
    // All four wheels stand on the track's asphalt.
    ISuspension* suspension = nullptr;
    ASSERT_TRUE(static_cast<ISimable*>(car)->QueryInterface(&suspension));
    EXPECT_EQ(suspension->GetNumWheelsOnGround(), 4);
    const SimSurface asphalt(Attrib::StringHash32("asphalt"));
    for (unsigned int i = 0; i < 4; ++i) {
        EXPECT_NEAR(suspension->GetCompression(i), 4.0f * 0.0254f - kRestClearance, 0.005f) << i;
        EXPECT_EQ(suspension->GetWheelRoadSurface(i, true), asphalt) << i;
    }

    // Ten thousand frames of racing: the event queues never overflow (that
    // would stop the program), and the car stays where it came to rest.
    const UMath::Vector3 rest = GetRaceSummary().position;
    while (frames < 10000) {
        const FrameState f = Frame();
        ASSERT_EQ(f.flow, GAMEFLOW_STATE_RACING) << "frame " << frames;
        ASSERT_EQ(f.sim, Sim::STATE_ACTIVE) << "frame " << frames;
    }
    const RaceSummary end = GetRaceSummary();
    EXPECT_NEAR(end.position.x, rest.x, 0.01f);
    EXPECT_NEAR(end.position.y, rest.y, 0.01f);
    EXPECT_NEAR(end.position.z, rest.z, 0.01f);
}

TEST_F(RaceBootTest, ReloadingGivesANewCarAndLeavingEmptiesTheSimulation)
{
    StartDirectRace();
    RunUntil(GAMEFLOW_STATE_RACING);
    ASSERT_EQ(TheGameFlowManager.GetState(), GAMEFLOW_STATE_RACING);
    const PVehicle* before = PlayerCar();
    ASSERT_NE(before, nullptr);
    // The race's sound: its banks in (the two splice banks of the demo
    // disc, its in-game sound-module bank, the player car's exhaust table
    // and the demo track's music map), every manager in the world and the
    // mix map built over them.
    ZubSound* const sound = g_pZubSound;
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->GetSndGameMode(), SND_STREETRACE);
    EXPECT_TRUE(sound->mbIsInGame);
    EXPECT_TRUE(sound->mbHasStartNewGameOccured);
    for (int slot = 0; slot < eMM_MAX_MAIN_MIXSTATES; ++slot) EXPECT_TRUE(sound->m_pStateMgr[slot]->bIsInitialized) << slot;
    EXPECT_NE(ZubSound::m_pMixMap, nullptr);
    EXPECT_EQ(sound->mpAudioAssetManager->GetNumAssets(zyl::Audio::AssetManagement::eBankTypeSelector_Volatile), 5);
    EXPECT_FALSE(sound->AreResourceLoadsPending());

    // A reload unloads the track and the region and loads them again; the
    // direct start's switch is spent, so the car comes the front end's way.
    const int regionUnloads = NumRegionUnloads;
    TheGameFlowManager.ReloadTrack();
    EXPECT_EQ(NumRegionUnloads, regionUnloads + 1);
    EXPECT_EQ(SkipFE, 0);
    RunUntil(GAMEFLOW_STATE_RACING);
    ASSERT_EQ(TheGameFlowManager.GetState(), GAMEFLOW_STATE_RACING) << "after the reload";
    ASSERT_EQ(IVehicle::Count(VEHICLE_PLAYERS), 1u);
    const PVehicle* after = PlayerCar();
    ASSERT_NE(after, nullptr);
    // The front end's way: the stable's car of player 0's quick-race pick,
    // or "rotor8" when the pick names none.
    int pick = -1;
    gTheDALManager.GetInt(DALManager::kQuickRaceCarHandle, pick, 0);
    GlobalProfile* global = FEManager::mInstance != nullptr ? FEManager::mInstance->GetGlobalProfile() : nullptr;
    ASSERT_NE(global, nullptr);
    const FECarRecord* picked = global->GetCarStable()->GetCarRecordByHandle(static_cast<unsigned int>(pick));
    const unsigned int frontEndKey = picked != nullptr ? picked->VehicleKey : Attrib::StringToKey("rotor8");
    EXPECT_EQ(after->GetAttributes().GetCollection(), frontEndKey) << "pick " << pick;
    EXPECT_EQ(IPlayer::First(PLAYER_LOCAL)->GetSimable(), static_cast<const ISimable*>(after));

    // Leaving: through the track's and the region's unloads to the front end.
    LeaveRace();
    EXPECT_EQ(GRaceStatus::fObj, nullptr);
    EXPECT_EQ(NumRegionUnloads, regionUnloads + 2);
    EXPECT_EQ(TheGameFlowManager.GetState(), GAMEFLOW_STATE_UNLOADING_REGION);
    EXPECT_TRUE(Sim::IsEmpty());
    EXPECT_EQ(IVehicle::Count(VEHICLE_PLAYERS), 0u);
    // The sound left the world with the race.
    EXPECT_FALSE(sound->mbIsInGame);
    for (int slot = 0; slot < eMM_MAX_MAIN_MIXSTATES; ++slot) EXPECT_FALSE(sound->m_pStateMgr[slot]->bIsInitialized) << slot;
    EXPECT_EQ(ZubSound::m_pMixMap, nullptr);
    // The front end loads next, and comes up; the race's banks have gone,
    // the front end's sound-module bank is in, and the menus' music map
    // (its read asked for by the front end's music cue).
    EXPECT_EQ(Frame().flow, GAMEFLOW_STATE_LOADING_FRONTEND);
    RunUntil(GAMEFLOW_STATE_IN_FRONTEND);
    EXPECT_EQ(TheGameFlowManager.GetState(), GAMEFLOW_STATE_IN_FRONTEND);
    EXPECT_TRUE(Sim::IsEmpty());
    EXPECT_EQ(sound->GetSndGameMode(), SND_FRONTEND);
    EXPECT_EQ(sound->mpAudioAssetManager->GetNumAssets(zyl::Audio::AssetManagement::eBankTypeSelector_Volatile), 2);
    EXPECT_TRUE(sound->m_pStateMgr[eMM_MAIN]->bIsInitialized);
    EXPECT_NE(ZubSound::m_pMixMap, nullptr);
}

// The game shut down and started again in one process races as it did the
// first time: the flow reaches the race in as many frames and the cars stand
// and move alike a second later (what a shutdown left set would show here).
TEST_F(RaceBootTest, AStartAfterTheShutdownRacesAsTheFirstStartDid)
{
    struct Run {
        long framesToRace;
        unsigned int digest;
    };
    const auto race = [this](Run* run) {
        OSHostUseVirtualClock(true, OSSecondsToTicks(1000));
        frames = 0;
        StartDirectRace();
        RunUntil(GAMEFLOW_STATE_RACING);
        ASSERT_EQ(TheGameFlowManager.GetState(), GAMEFLOW_STATE_RACING);
        run->framesToRace = frames;
        for (int i = 0; i < 60; ++i) Frame();
        run->digest = RaceResultDigest();
    };
    Run first{}, second{};
    race(&first);
    ASSERT_FALSE(HasFatalFailure());
    MainShutdown();
    // Nothing left over holds the first game's looks: their collections went
    // with its database, and a release of one would land in the new one's.
    EXPECT_EQ(IVisualTreatment::Get(), nullptr);
    EXPECT_FALSE(envVisLook.IsValid());
    // Nor the surfaces: the null surface held its collection, and binding
    // it to the next database released that in freed memory.
    EXPECT_EQ(SimSurface::kNull.GetConstCollection(), nullptr);
    EXPECT_EQ(TheSurfaceClass, nullptr);
    EXPECT_EQ(SimSurface::Lookup(UCrc32("asphalt")), nullptr);
    race(&second);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(second.framesToRace, first.framesToRace);
    EXPECT_EQ(second.digest, first.digest);
}

// Player cars are critical: a car whose bounds no pack holds stops the race
// while it loads its players, as a data error naming the bounds pack. Its
// dying child starts the game: a death suite runs before any start leaves the
// host's threads behind, which a forked child would lack.
using RaceBootDeathTest = RaceBootTest;
TEST_F(RaceBootDeathTest, ACarWithoutBoundsStopsTheRaceLoadingItsPlayers)
{
    const fs::path sources = disc.string() + "_sources";
    fs::remove_all(sources);
    fs::copy(ZYL_DEMO_DATA_DIR, sources, fs::copy_options::recursive);
    // The sound check's list names layer III test streams by their place beside data/demo.
    fs::remove(sources / "sound" / "CHECK.json");
    std::ofstream(sources / "ingame" / "BOUNDS.json")
        << R"({"collections": [{"name": "someothercar", "root": {"flags": ["Box"], "halfDimensions": [1, 1, 1]}}]})";
    ASSERT_TRUE(BuildDemoDiscData(sources.string(), disc.string()));
    fs::remove_all(sources);
    EXPECT_EXIT(
        {
            StartDirectRace();
            RunUntil(GAMEFLOW_STATE_RACING);
            std::fprintf(stderr, "the race started (%s)\n", GetRaceStateName(GetRaceSummary().raceState));
        },
        ::testing::ExitedWithCode(2), "data error in GLOBAL.INGAMEB.LZC: no collision bounds .* for the car mkestrel8");
}

}  // namespace
