// The demo disc's circuit race run headless by its four AI racers: the disc
// written from data/demo by the writers (track, gameplay pack), the gameplay
// manager and race database over its pack, the race started as the race
// script starts one, and the whole simulation stepped at 1/60 s. The race
// object plays the race script's part: it starts the racers, and hears the
// race's triggers on "Gameplay" to record checkpoints, laps and finishes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ai/AIActionRace.h"
#include "ai/AIFallbackActions.h"
#include "ai/AIGoals.h"
#include "ai/AIPerpVehicle.h"
#include "ai/AIRacerActions.h"
#include "ai/AIVehicle.h"
#include "attrib/AttribHash.h"
#include "attrib/Database.h"
#include "cars/CarLoader.h"
#include "database/DALEvent.h"
#include "database/DALManager.h"
#include "devlink/MoskInterface.h"
#include "events/Dudaza.h"
#include "events/EventSys.h"
#include "events/messages/Messages.h"
#include "gameplay/GActivity.h"
#include "gameplay/GCollectionKey.h"
#include "gameplay/GManager.h"
#include "gameplay/GMarker.h"
#include "gameplay/GObjectBlock.h"
#include "gameplay/GRaceCustom.h"
#include "gameplay/GRaceDatabase.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GTrigger.h"
#include "lib/ChunkWriter.h"
#include "lib/GameplayPackWriter.h"
#include "lib/InGameBundleWriter.h"
#include "main/ChunkLoaders.h"
#include "physics/PhysicsInfo.h"
#include "physics/RigidBody.h"
#include "sim/SimActivity.h"
#include "sim/interfaces/ICopMgr.h"
#include "sim/interfaces/IRacer.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ITrafficMgr.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/interfaces/IVehicleAI.h"
#include "support/DemoTrackDrive.h"
#include "support/RaceCar.h"
#include "support/SimHost.h"
#include "support/TestSeed.h"
#include "support/WorldRecords.h"
#include "world/PathFinder.h"
#include "world/WRoadNetwork.h"

namespace DemoRace {

using DemoTrackDrive::kDt;

constexpr const char* kEventId = "demo02";
constexpr int kRacers = 4;
constexpr int kLaps = 2;
constexpr int kCheckpoints = 2;
// The countdown's frames.
constexpr int kCountdownSteps = 60;

// Drivers take turns for their control steps, and racers stagger their
// thinking, in the order they are made; both run on from race to race: each
// race here starts them afresh.
struct DriverTurns : AIVehicle {
    static void Restart()
    {
        sControlUpdate = 0;
        AIPerpVehicle::mStagger = 0.0f;
    }
};

// The switches a headless race of AI racers runs with, set while this lives
// and put back after: the race chosen, no local racers, a career event (each
// character's own profile), no police in the event, the racer's optional features off, no
// traffic or police, no catch-up, no developer link, races that end, and one
// seed for every random source.
class Settings {
public:
    explicit Settings(unsigned int seed)
        : mWants{AIGoalRacer::bWantGetUnstuck, AIGoalRacer::bWantUsePickup,   AIGoalRacer::bWantGatherPickup,
                 AIGoalRacer::bWantWarmUp,     AIGoalRacer::bWantDraft,       AIGoalRacer::bWantNosRam,
                 AIGoalRacer::bWantPowerslide, AIGoalRacer::bWantSideRam,     AIGoalRacer::bWantOvertakeBlock},
          mTraffic(ITrafficMgr::mDisableTraffic), mCops(ICopMgr::mDisableCops),
          mBalancing(TwkEnableDynamicCompetitionBalancing), mNeverFinish(bRaceNeverFinish)
    {
        gTheDALManager.Reset();
        // Set here as the front end sets them; no race database need exist yet.
        DALEvent::m_iNumLocalRacers = 0;
        DALEvent::mCurrentEventHash = static_cast<int>(Attrib::StringHash32(kEventId));
        for (int i = 0; i < 9; ++i) *Wants()[i] = false;
        ITrafficMgr::mDisableTraffic = true;
        ICopMgr::mDisableCops = 1;
        TwkEnableDynamicCompetitionBalancing = false;
        Mosk::MoskInterface::mHostTelemetry = nullptr;
        bRaceNeverFinish = false;
        TestSeed::SeedAll(seed);
        DriverTurns::Restart();
        // The bodies' alternate ticks of world queries run on from race to
        // race too: each race here starts them on the same tick.
        RigidBody::TheRigidBodiesCollisionToggle = 0;
    }
    ~Settings()
    {
        bool* const* wants = Wants();
        for (int i = 0; i < 9; ++i) *wants[i] = mWants[i];
        ITrafficMgr::mDisableTraffic = mTraffic;
        ICopMgr::mDisableCops = mCops;
        TwkEnableDynamicCompetitionBalancing = mBalancing;
        bRaceNeverFinish = mNeverFinish;
        gTheDALManager.Reset();
    }
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

private:
    static bool* const* Wants()
    {
        static bool* const wants[9] = {&AIGoalRacer::bWantGetUnstuck, &AIGoalRacer::bWantUsePickup,
                                       &AIGoalRacer::bWantGatherPickup, &AIGoalRacer::bWantWarmUp,
                                       &AIGoalRacer::bWantDraft,        &AIGoalRacer::bWantNosRam,
                                       &AIGoalRacer::bWantPowerslide,   &AIGoalRacer::bWantSideRam,
                                       &AIGoalRacer::bWantOvertakeBlock};
        return wants;
    }
    bool mWants[9];
    bool mTraffic;
    int mCops;
    bool mBalancing, mNeverFinish;
};

// The demo cars' collision bounds from the demo disc's source, loaded while
// this lives.
class DemoBounds {
public:
    DemoBounds()
    {
        std::vector<InGameBundleWriter::CarBounds> bounds;
        EXPECT_TRUE(InGameBundleWriter::ReadBounds(ZYL_DEMO_DATA_DIR, bounds));
        ChunkWriter chunks;
        InGameBundleWriter::WriteBounds(chunks, bounds);
        const std::vector<unsigned char> bytes = chunks.GetBuffer();
        mLines.assign((bytes.size() + 15) / 16, Line{});
        std::memcpy(mLines.data(), bytes.data(), bytes.size());
        mLoaded = CallChunkLoader(Chunk());
        EXPECT_TRUE(mLoaded);
    }
    ~DemoBounds()
    {
        if (mLoaded) CallChunkUnloader(Chunk());
    }
    DemoBounds(const DemoBounds&) = delete;
    DemoBounds& operator=(const DemoBounds&) = delete;

private:
    struct alignas(16) Line {
        unsigned char b[16];
    };
    bChunk* Chunk() { return reinterpret_cast<bChunk*>(mLines.data()); }
    std::vector<Line> mLines;
    bool mLoaded = false;
};

// One passage of a car through one of the race's triggers.
struct Passage {
    unsigned int trigger;  // collection key
    int racer;
    bool enter;            // false: the car left
};

// What the race told "Gameplay", counted as it was delivered.
struct Heard {
    int started = 0, raceTimes = 0, secondTicks = 0, expired = 0, passingMoves = 0;
    std::vector<Passage> passages;
    std::vector<int> insides;  // per trigger-and-racer inside messages, as racer indexes
};

class Race {
public:
    explicit Race(unsigned int seed = TestSeed::kSeed) : mSettings(seed)
    {
        RegisterRaceActions();
        mCars = std::make_unique<RaceCar>();
        // The cars are rated at start-up, for the races that pick cars by rating.
        Physics::Info::Init();
        // The world loads before the simulation starts (its road network
        // starts on the loaded world).
        SimHost::SetExists(false);
        WRoadNetwork::Shutdown();
        mTrack = std::make_unique<DemoTrackDrive::Track>();
        SimHost::SetExists(true);
        if (!mTrack->Ready()) return;
        SimHost::SetState(Sim::STATE_ACTIVE);
        Sim::IActivity::CreateInstance(UCrc32("PathFinder"), Sim::Param());
        mBounds = std::make_unique<DemoBounds>();
        LoadGameplay();
        mReady = SetUpRace();
    }
    ~Race()
    {
        for (Dudaza::HHANDLER h : mHandlers) Dudaza::Handler::Destroy(h);
        if (mGameplay != nullptr) mGameplay->Release();
        RaceCar::DeleteCars();
        TheCarLoader.UnloadEverything();  // as the race's unload does: the racers' cars loaded or loading
        // The simulation's end deletes the gameplay activity: gameplay ends
        // and the race status goes.
        SimHost::SetExists(false);
        if (GRaceDatabase::Exists()) GRaceDatabase::Shutdown();
        if (mManager != nullptr) {
            mManager->ReleaseVaultTable();
            GManagerBase::mObj = mStanding;
            delete mManager;
        }
        delete PathFinder::pInstance;
        mBounds.reset();
        mTrack.reset();
        ForgetWorldRecords();
        EventSys::ClearQueues(-1);
        SimHost::SetState(Sim::STATE_NONE);
        mCars.reset();
    }
    Race(const Race&) = delete;
    Race& operator=(const Race&) = delete;

    bool Ready() const { return mReady; }
    GRaceStatus& Status() const { return GRaceStatus::Get(); }
    GRacerInfo& Racer(int i) const { return Status().mRacerInfo[i]; }
    GRaceParameters& Parms() const { return *Status().GetRaceParameters(); }
    const Heard& Messages() const { return mHeard; }
    GTrigger* Finish() const { return mFinish; }
    GTrigger* Checkpoint(int i) const { return mCheckpoints[i]; }
    IVehicleAI* AI(int i) const { return UCOM::QueryInterface<IVehicleAI>(Racer(i).GetSimable()); }
    IVehicle* Vehicle(int i) const { return UCOM::QueryInterface<IVehicle>(Racer(i).GetSimable()); }
    // The racer's driver, whose controls the car reads.
    AIVehicle* Driver(int i) const { return dynamic_cast<AIVehicle*>(AI(i)); }

    // The race script's start: racing, the race's length and each racer
    // racing; the cars wait staged on the grid through the countdown; then
    // the race timers, and every car launched.
    void Start()
    {
        // No solids are loaded here, so a fired rocket would have no model
        // to fly: the boxes the race's script laid are taken off the road.
        mManager->mPickUpMan.ReleaseAll();
        GRaceStatus& race = Status();
        race.SetRacing(false);
        race.DetermineRaceLength();
        for (int i = 0; i < race.GetNumRacers(); ++i) {
            if (IRacer* racer = UCOM::QueryInterface<IRacer>(Racer(i).GetSimable())) racer->StartRace(STYLE_RACING);
            if (IVehicle* vehicle = Vehicle(i)) vehicle->SetStaging(1);
        }
        for (int i = 0; i < kCountdownSteps; ++i) Step();
        race.StartMasterTimer();
        for (int i = 0; i < race.GetNumRacers(); ++i) Racer(i).StartRace();
        for (int i = 0; i < race.GetNumRacers(); ++i) {
            if (IVehicle* vehicle = Vehicle(i)) {
                vehicle->SetStaging(0);
                vehicle->Launch();
            }
        }
    }

    // One frame: the simulation's tasks (the gameplay activity's tick of the
    // gameplay manager among them), then what they posted.
    void Step()
    {
        Sim::QueueEvents(kDt);
        EventSys::Flush(1);
        EventSys::Flush(0);
        ++mSteps;
    }
    // Frames stepped since the race was set up.
    int Steps() const { return mSteps; }

    // The race closed early, as the race flow closes it once the winner is
    // in: every unfinished racer is given its projected time.
    void Close() { Status().FinalizeRaceStats(); }

private:
    static void RegisterRaceActions()
    {
        // Other tests stand probes in for the racer's actions; registered
        // now, the game's own are the newest again.
        static AIAction::Prototype actions[] = {{UCrc32("AIActionRace"), AIActionRace::Construct},
                                                {UCrc32("AIActionGetUnstuck"), AIActionGetUnstuck::Construct},
                                                {UCrc32("AIActionWarmUp"), AIActionWarmUp::Construct},
                                                {UCrc32("AIActionDraft"), AIActionDraft::Construct},
                                                {UCrc32("AIActionPowerslide"), AIActionPowerslide::Construct}};
        (void)actions;
    }

    // The manager and race database over the disc's gameplay pack.
    void LoadGameplay()
    {
        mStanding = GManagerBase::mObj;
        mManager = new GManager(DemoTrackDrive::Disc::kGameplayPack);
        GManagerBase::mObj = mManager;
        mManager->InitializeInternalData();
        mManager->InitializeVaults();
        if (GRaceDatabase::Exists()) GRaceDatabase::Shutdown();
        GRaceDatabase::Init();
        mManager->InitializeVaultStreaming();
    }

    // The race queued as the career's start-up race, the gameplay activity
    // made (race status, scripts, gameplay begun), the race's activity bound
    // and its racers on the grid; checkpoints and finish line armed and heard.
    bool SetUpRace()
    {
        GRaceDatabase& races = GRaceDatabase::Get();
        GRaceParameters* race = races.GetRaceFromHash(Attrib::StringHash32(kEventId));
        EXPECT_NE(race, nullptr) << "no race " << kEventId;
        if (race == nullptr) return false;
        // Handed back at once, as a restarted race is: gameplay's end
        // destroys it with its activity while the instance map still finds it.
        GRaceCustom* custom = races.AllocCustomRace(race);
        races.SetStartupRace(custom, GRace::kRaceContext_Career);
        races.FreeCustomRace(custom);
        mGameplay = Sim::IActivity::CreateInstance(UCrc32("GameplayActivity"), Sim::Param());
        EXPECT_NE(mGameplay, nullptr);
        EXPECT_NE(custom->GetRaceActivity(), nullptr) << "the start-up race has no activity";
        if (mGameplay == nullptr || !GRaceStatus::Exists() || custom->GetRaceActivity() == nullptr) return false;
        // The race's own script sets the grid and its checkpoints up and waits
        // in its countdown for a HUD there is none of: let it, then set the
        // race up again here.
        for (int queue = 0; queue < 2; ++queue) EventSys::Flush(queue);
        GRaceStatus& status = GRaceStatus::Get();
        status.ClearCheckpoints();
        status.SetRaceContext(GRace::kRaceContext_Career);
        status.SetRaceActivity(custom->GetRaceActivity());
        EXPECT_EQ(status.GetRaceParameters(), custom);
        if (status.GetRaceParameters() != custom) return false;
        GMarker* start = custom->GetStartMarker();
        EXPECT_NE(start, nullptr);
        if (start == nullptr) return false;
        status.InitRacers(start);
        mFinish = custom->GetFinishTrigger();
        for (const char* name : {"demo_circuit_check1", "demo_circuit_check2"})
            mCheckpoints.push_back(GRuntimeInstance::FindObject<GTrigger>(Attrib::StringToKey(name)));
        EXPECT_NE(mFinish, nullptr) << "no finish line";
        EXPECT_EQ(std::count(mCheckpoints.begin(), mCheckpoints.end(), nullptr), 0) << "a checkpoint is missing";
        if (mFinish == nullptr || std::count(mCheckpoints.begin(), mCheckpoints.end(), nullptr) != 0) return false;
        for (GTrigger* checkpoint : mCheckpoints) status.AddCheckpoint(checkpoint);
        mFinish->Enable(true);
        Listen();
        EXPECT_EQ(status.GetNumRacers(), kRacers);
        for (int i = 0; i < status.GetNumRacers(); ++i) EXPECT_NE(Driver(i), nullptr) << "racer " << i << " has no AI driver";
        return status.GetNumRacers() == kRacers;
    }

    void Listen()
    {
        const EventSys::Hash32 port("Gameplay");
        mHandlers.push_back(Dudaza::Handler::Create(this, &Race::OnEnter, port, 0));
        mHandlers.push_back(Dudaza::Handler::Create(this, &Race::OnInside, port, 0));
        mHandlers.push_back(Dudaza::Handler::Create(this, &Race::OnExit, port, 0));
        mHandlers.push_back(Dudaza::Handler::Create(this, &Race::OnStarted, port, 0));
        mHandlers.push_back(Dudaza::Handler::Create(this, &Race::OnTime, port, 0));
        mHandlers.push_back(Dudaza::Handler::Create(this, &Race::OnSecond, port, 0));
        mHandlers.push_back(Dudaza::Handler::Create(this, &Race::OnExpired, port, 0));
        mHandlers.push_back(Dudaza::Handler::Create(this, &Race::OnPassing, port, 0));
        for (Dudaza::HHANDLER h : mHandlers) Dudaza::Handler::SetIDFilter(h, false);
    }

    int RacerOf(HSIMABLE handle) const
    {
        for (int i = 0; i < Status().GetNumRacers(); ++i) {
            const ISimable* simable = Racer(i).GetSimable();
            if (simable != nullptr && simable->GetInstanceHandle() == handle) return i;
        }
        return -1;
    }

    // A checkpoint records the checkpoint time and starts the next split;
    // the finish line records the lap time and starts the next lap, and on
    // the last lap also finishes the racer.
    void OnEnter(const MTriggerEnter& m) const
    {
        const int i = RacerOf(m.fElement);
        GRuntimeInstance* trigger = m.fSender;
        mHeard.passages.push_back({trigger != nullptr ? trigger->GetCollectionKey() : 0u, i, true});
        if (i < 0 || trigger == nullptr) return;
        GRaceStatus& race = Status();
        GRacerInfo& racer = Racer(i);
        if (racer.IsFinishReason(kFinishReason_Completed)) return;
        const int checkpoint = race.FindCheckpointIndex(static_cast<GTrigger*>(trigger));
        if (checkpoint >= 0) {
            race.SetCheckpointTime(racer.mLapsCompleted, checkpoint + 1, i, racer.mCheckTimer.GetTime());
            racer.StartCheckpoint(checkpoint + 1);
            return;
        }
        // The line counts once the lap's checkpoints are behind the car (the
        // grid stands short of it).
        if (trigger != mFinish || racer.mCheckpointsHitThisLap < kCheckpoints) return;
        racer.mJustMadeALap = true;
        race.SetLapTime(racer.mLapsCompleted, i, racer.mLapTimer.GetTime());
        racer.StartLap(racer.mLapsCompleted + 2);
        race.CalculateRankings();
        if (racer.mLapsCompleted < race.GetRaceParameters()->GetNumLaps()) return;
        racer.FinishRace();
        racer.mPctRaceComplete = 100.0f;
        race.CalculateRankings();
        if (IVehicleAI* ai = AI(i)) ai->SetAIProfile(GRace::kAIRacerProfile_AfterRace);
    }
    void OnInside(const MTriggerInside& m) const { mHeard.insides.push_back(RacerOf(m.fElement)); }
    void OnExit(const MTriggerExit& m) const
    {
        GRuntimeInstance* trigger = m.fSender;
        mHeard.passages.push_back({trigger != nullptr ? trigger->GetCollectionKey() : 0u, RacerOf(m.fElement), false});
    }
    void OnStarted(const MNotifyRaceStarted&) const { ++mHeard.started; }
    void OnTime(const MNotifyRaceTime&) const { ++mHeard.raceTimes; }
    void OnSecond(const MNotifyRaceTimeSecTick&) const { ++mHeard.secondTicks; }
    void OnExpired(const MNotifyRaceTimeExpired&) const { ++mHeard.expired; }
    void OnPassing(const MNotifyPassingMove&) const { ++mHeard.passingMoves; }

    Settings mSettings;
    std::unique_ptr<RaceCar> mCars;
    std::unique_ptr<DemoTrackDrive::Track> mTrack;
    std::unique_ptr<DemoBounds> mBounds;
    GManagerBase* mStanding = nullptr;
    GManager* mManager = nullptr;
    Sim::IActivity* mGameplay = nullptr;
    GTrigger* mFinish = nullptr;
    std::vector<GTrigger*> mCheckpoints;
    std::vector<Dudaza::HHANDLER> mHandlers;
    mutable Heard mHeard;
    int mSteps = 0;
    bool mReady = false;
};

}  // namespace DemoRace
