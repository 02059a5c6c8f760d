// The sound system root without its driver: the bank flows over counting
// managers and the demo mix map, the frame's skips and pause, restarts, the
// player cars, the game mode, the object lookup and the voice statistics.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/controller/ControllerSystem.h"
#include "audio/mixer/ZYLMixMap.h"
#include "audio/product/AudioCore.h"
#include "audio/product/QvPatchManager.h"
#include "audio/mixer/ZYLMixMaster.h"
#include "core/memory/XAllocator.h"
#include "core/random/bRandom.h"
#include "database/DALEvent.h"
#include "events/Dudaza.h"
#include "events/messages/Messages.h"
#include "gameplay/GRaceParameters.h"
#include "host/dvd/DVD.h"
#include "host/os/OSReport.h"
#include "gameplay/GRaceStatus.h"
#include "main/Startup.h"
#include "sim/Sim.h"
#include "sim/SimInternal.h"
#include "sound/CarSoundConn.h"
#include "sound/NIS_RevManager.h"
#include "sound/SoundPause.h"
#include "sound/ZubCarStates.h"
#include "sound/Zub_CarState.h"
#include "support/EventQueues.h"
#include "support/ScreenPrintfLines.h"
#include "support/TestSound.h"
#include "support/ThrowingAsserts.h"
#include "tests/sound/GamePatchTestSupport.h"
#include "tests/sound/SoundProbes.h"

namespace {

using namespace soundprobe;
using zyl::Audio::SoundPause;
using zyl::Audio::AssetManagement::eBankTypeSelector_Volatile;

// A manager that counts the root's calls; it makes `states` states when it enters the world.
struct CountingManager : CSTATEMGR_Base {
    // The states are made before the base call, so the base enters the world with them already in
    // its list. The count stays 0 unless a test sets it, so most tests run with empty managers.
    void EnterWorld(eSndGameMode mode) override
    {
        ++enters;
        for (int i = 0; i < states; ++i) CreateState(0, 0)->Setup(0);
        CSTATEMGR_Base::EnterWorld(mode);
    }
    void ExitWorld() override
    {
        ++exits;
        CSTATEMGR_Base::ExitWorld();
    }
    // Each step is recorded before the base sees it: the size of the list tells how many updates
    // reached this manager, and the values tell a paused step (0) from a normal one.
    void UpdateParams(float dt) override
    {
        dts.push_back(dt);
        CSTATEMGR_Base::UpdateParams(dt);
    }
    void ProcessUpdate() override
    {
        ++processes;
        CSTATEMGR_Base::ProcessUpdate();
    }
    int states = 0, enters = 0, exits = 0, processes = 0;
    std::vector<float> dts;
};

// The load callback. The context pointer must be the address of an int, which the tests use to
// count how often the callback fires.
void Count(void* calls) { ++*static_cast<int*>(calls); }

// What the game reports while a scope lives.
std::string gReports;
// The text gathers in a global because the hook is a plain function pointer and its lambda can
// capture nothing. Scopes must not overlap: a second one would clear the first one's text, and its
// end would remove the hook.
struct Reports {
    Reports()
    {
        gReports.clear();
        OSHostSetReportHook([](const char* text) { gReports += text; });
    }
    ~Reports() { OSHostSetReportHook(nullptr); }
    bool Has(const char* text) const { return gReports.find(text) != std::string::npos; }
};

struct ZubSoundTest : RegistryScope {
    void SetUp() override
    {
        RegistryScope::SetUp();
        GamePatchDisc();       // the demo mix map on the disc
        EnsureEventQueues();   // the starts tell the music on its ports
        // Registered for the player car slot alone, since the tests here create states in no other
        // slot.
        CSTATEMGR_Base::RegisterSTATE(&ProbeState<eMM_PLAYERCAR>::s_StateInfo);
        // The pause state is one instance shared by the whole program, so a fresh one is assigned
        // before and after each test; a pause left by one test would otherwise stop the managers
        // in the next.
        SoundPause::Instance() = SoundPause();
        // The root holds plain pointers to managers that belong to the fixture, which is why
        // TearDown has to empty the slots again.
        for (int slot = 0; slot < eMM_MAX_MAIN_MIXSTATES; ++slot) {
            managers[slot].Initialize(static_cast<eMAINMAPSTATES>(slot));
            sound->m_pStateMgr[slot] = &managers[slot];
        }
        Morvex::IDynamicMixer::MAP_CREATE_PARAMS params;
        params.NumMixStates = eMM_MAX_MAIN_MIXSTATES;
        params.MixerPermAllocator = xcore::XAllocator::Get().GetCoreAllocator(kMemCategory_Audio);
        params.MixerTempAllocator = xcore::XAllocator::Get().GetCoreAllocator(kMemCategory_AudioTemp);
        params.MixerDebugAllocator = xcore::XAllocator::Get().GetCoreAllocator(kMemCategory_Debug);
        sound->mGameDMixImp.CreateMixer(params);
        // Globals that outlive a test. They start from zero so that the tests can compare absolute
        // values, such as a running time of 0.1 after one working update.
        for (int& level : GameFlowSndState) level = 0;
        SndBase::m_fRunningTime = 0.0f;
    }
    void TearDown() override
    {
        if (sound->mpAudioAssetManager != nullptr)  // nothing left to wait for
            sound->mpAudioAssetManager->ResetLoadingData(zyl::Audio::AssetManagement::eBankTypeSelector_All);
        // Must come before the slots are emptied, because leaving the world goes through the
        // managers. The members are destroyed in reverse order, so the managers die before the
        // sound does and no slot may still point at them by then.
        sound->CloseSound();  // leaves the world and gives the map back
        for (CSTATEMGR_Base*& manager : sound->m_pStateMgr) manager = nullptr;
        SoundPause::Instance() = SoundPause();
        // The split screen test writes this static, so it goes back to single player for whatever
        // runs next.
        Sim::Internal::mUserMode = Sim::USER_SINGLE;
        RegistryScope::TearDown();
    }
    // The map the root built, or null.
    ZYLMixMap* Map() const
    {
        return sound->mGameDMixImp.mMixMaster != nullptr ? sound->mGameDMixImp.mMixMaster->m_pMainMixMap : nullptr;
    }
    // The frame's work so far: manager updates (slot 0's steps) and processing passes.
    std::vector<float> Steps() const { return managers[eMM_MAIN].dts; }
    int Processes() const { return managers[eMM_MAIN].processes; }
    // A race started through the flow's calls, its skipped first update done.
    void StartRace()
    {
        // With no load pending, the callback can fire on the first working update. The update at
        // the end uses up the skip that follows a start, so a test's next Update is the first one
        // its managers see.
        sound.SetLoadsPending(false);
        sound->LoadInGameSoundBanks(Count, &calls);
        sound->StartNewGamePlay();
        sound->Update(0.1f);
    }

    TestSound sound;
    CountingManager managers[eMM_MAX_MAIN_MIXSTATES];
    int calls = 0;
};

// Follows one front end session: load, two skipped updates, a working one, a negative step, a step
// with controllers attached, a paused step, unload. The step list grows through the test, so each
// check builds on the ones before it.
TEST_F(ZubSoundTest, AFrontEndLoadSkipsTwoUpdatesAndThePausedFrameStillMixesWithTheRealStep)
{
    sound.SetLoadsPending(false);
    sound->LoadFrontEndSoundBanks(Count, &calls);
    EXPECT_EQ(sound->GetSndGameMode(), SND_FRONTEND);
    EXPECT_TRUE(sound->mbAttribsAccessible);
    // The comparison relies on the main and music managers having the lowest slot numbers.
    for (int slot = 0; slot < eMM_MAX_MAIN_MIXSTATES; ++slot)
        EXPECT_EQ(managers[slot].enters, slot <= eMM_MUSIC ? 1 : 0) << "only the main and music managers, slot " << slot;
    ASSERT_NE(ZubSound::m_pMixMap, nullptr);
    ASSERT_NE(Map(), nullptr);
    // A marker that no update in this test passes as its step: if it is still there, the mixer was
    // not run.
    Map()->m_fDeltaTime = -1.0f;

    for (int i = 0; i < 2; ++i) {
        sound->Update(0.1f);
        EXPECT_TRUE(Steps().empty()) << "update " << i;
        EXPECT_EQ(Processes(), 0);
        EXPECT_EQ(Map()->m_fDeltaTime, -1.0f) << "no mixing";
        EXPECT_EQ(SndBase::m_fRunningTime, 0.0f);
        EXPECT_EQ(calls, 0) << "the banks are asked for after the skips";
    }
    // The third update is the first to do work. Managers, mixer, running time and the load
    // callback all move in this same call.
    sound->Update(0.1f);
    EXPECT_EQ(Steps(), std::vector<float>{0.1f});
    EXPECT_EQ(Processes(), 1);
    for (const CountingManager& m : managers) EXPECT_EQ(m.dts.size(), 1u) << "every slot, in or out of the world";
    EXPECT_FLOAT_EQ(Map()->m_fDeltaTime, 0.1f);
    EXPECT_FLOAT_EQ(SndBase::m_fDeltaTime, 0.1f);
    EXPECT_FLOAT_EQ(SndBase::m_fRunningTime, 0.1f);
    EXPECT_EQ(calls, 1) << "nothing was pending: the load is done";

    sound->Update(-0.5f);
    EXPECT_EQ(Steps().size(), 1u) << "a negative step does nothing";

    // The patches' controllers get each frame's step before the managers run.
    qv::audio::controller::System controllers;
    zyl::Audio::QvPatchManager patches;
    zyl::Audio::AudioCore core;
    // A chain of local objects, from the root to the core to the patches to the controllers. The
    // links are cut again below before the locals go out of scope, because TearDown still uses the
    // root after that.
    patches.mQvAudioControllerSystem = &controllers;
    core.mpPatchManager = &patches;
    sound->m_pAudioCore = &core;
    sound->Update(0.05f);
    EXPECT_FLOAT_EQ(controllers.mElapsedTime, 0.05f);
    sound->m_pAudioCore = nullptr;
    patches.mQvAudioControllerSystem = nullptr;

    // The pause changes the step the managers get and not the number of calls: 0.25 reaches them
    // as 0.0, while the mixer still receives 0.25. The earlier step of -0.5 left no entry in the
    // list.
    SoundPause::Instance().Pause(eSNDPAUSE_PAUSEMENU, "test");
    sound->Update(0.25f);
    EXPECT_EQ(Steps(), (std::vector<float>{0.1f, 0.05f, 0.0f})) << "paused: the managers stand still";
    EXPECT_FLOAT_EQ(Map()->m_fDeltaTime, 0.25f) << "the mixer keeps time";
    EXPECT_EQ(calls, 1) << "once";

    sound->UnloadFrontEndSoundBanks();
    // Unloading tells every manager to leave, including those that never entered, so ExitWorld has
    // to cope with a manager that is not in the world.
    for (const CountingManager& m : managers) EXPECT_EQ(m.exits, 1);
    EXPECT_EQ(ZubSound::m_pMixMap, nullptr);
    EXPECT_EQ(Map(), nullptr);
}

TEST_F(ZubSoundTest, ARaceStartEntersEveryManagerAndSkipsOneUpdateAndASecondStartTearsTheFirstDown)
{
    sound.SetLoadsPending(false);
    // A race's bank in the volatile bank.
    zyl::Audio::AssetManagement::AudioAssetManager* assets = sound->mpAudioAssetManager;
    sound->LoadInGameSoundBanks(Count, &calls);
    EXPECT_EQ(sound->GetSndGameMode(), SND_STREETRACE);
    // An asset whose load stays open until the test marks it complete, which keeps the root's
    // pending state under the test's control.
    assets->AsyncLoad(0, "race.abk", 1, 1, 0, nullptr, nullptr);
    assets->Update();
    sound->StartNewGamePlay();
    // The load assumed a street race. The start asks for the mode again, finds no race status and
    // settles on free roam, keeping the earlier mode as the previous one.
    EXPECT_EQ(sound->GetSndGameMode(), SND_FREEROAM) << "no race status";
    EXPECT_EQ(sound->m_prevSndGameMode, SND_STREETRACE);
    EXPECT_TRUE(sound->mbIsInGame);
    for (const CountingManager& m : managers) EXPECT_EQ(m.enters, 1);
    EXPECT_NE(Map(), nullptr);
    sound->Update(0.1f);
    EXPECT_TRUE(Steps().empty()) << "the update right after a start is skipped";
    EXPECT_TRUE(sound->AreResourceLoadsPending());
    sound->Update(0.1f);
    // The managers already run while the bank is loading; the callback alone waits for it.
    EXPECT_EQ(Steps().size(), 1u);
    EXPECT_EQ(calls, 0) << "the bank is still loading";
    // Finishes the most recent load by hand. The cast holds because TestSound's asset manager is
    // set up with this fake game interface.
    static_cast<FakeAudioAssets::FakeGame*>(assets->mpGameInterface)->loader.ops.back()->status =
        zyl::Audio::AssetManagement::kASyncLoadStatus_Complete;
    // The callback count is checked after both updates, so the test does not fix which of the two
    // fires it.
    sound->Update(0.1f);
    sound->Update(0.1f);
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(assets->GetNumAssets(eBankTypeSelector_Volatile), 1);

    // Again without a bank reload: the first start is torn down, its banks unloaded.
    Attrib::Gen::shiftpattern firstCarsShifts;
    Attrib::Gen::turbosfx firstCarsTurbo;
    // The addresses serve as non-null marks. They belong to locals of this test, so the restart
    // must clear both globals or they would outlast the objects.
    ZubCar::g_ShiftInfo = &firstCarsShifts;
    ZubCar::g_TurboInfo = &firstCarsTurbo;
    sound->StartNewGamePlay();
    EXPECT_EQ(assets->GetNumAssets(eBankTypeSelector_Volatile), 0);
    // One call did both halves: each manager left once and entered a second time, so 1 exit and 2
    // entries.
    for (const CountingManager& m : managers) {
        EXPECT_EQ(m.exits, 1);
        EXPECT_EQ(m.enters, 2);
    }
    EXPECT_EQ(ZubCar::g_ShiftInfo, nullptr) << "the next race's first car sets them again";
    EXPECT_EQ(ZubCar::g_TurboInfo, nullptr);
    EXPECT_NE(Map(), nullptr) << "built again";

    // A new bank load starts afresh: no teardown.
    sound->LoadInGameSoundBanks(Count, &calls);
    // The exit count stays at 1: a start that follows a bank load does not leave the world, unlike
    // the repeated start above.
    sound->StartNewGamePlay();
    EXPECT_EQ(managers[eMM_MAIN].exits, 1);
}

// A restart is spread over three calls: ReStartRace leaves the world, the next Update builds it
// again and does nothing else, and the Update after that runs the managers and, with a countdown,
// starts the revs.
TEST_F(ZubSoundTest, ARestartOnlyRebuildsOnTheNextUpdateAndACountdownRevsOnTheOneAfter)
{
    NIS_RevManager revs;
    StartRace();
    sound->Update(0.1f);
    ASSERT_EQ(Steps().size(), 1u);
    // Both rounds use the same running race, so the checks compare with counts read at the start
    // of the round and not with fixed numbers.
    for (bool countdown : {true, false}) {
        SCOPED_TRACE(countdown ? "with the countdown" : "without");
        // Any non-zero value would do; it lets the check below see that the rebuild really cleared
        // the states.
        GameFlowSndState[3] = GameFlowSndState[14] = 32767;
        SoundPause::Instance().Pause(eSNDPAUSE_PAUSEMENU, "menu");
        const int enters = managers[eMM_MAIN].enters, steps = static_cast<int>(Steps().size());
        const int revved = static_cast<int>(revs.mGeneration);
        sound->ReStartRace(countdown);
        // Each entry has been matched by an exit: 1 and 1 in the first round, 2 and 2 in the
        // second. The restart itself leaves the world, before any update.
        EXPECT_EQ(managers[eMM_MAIN].exits, enters);
        EXPECT_TRUE(sound->mbMusicRestartRaceSignal);

        sound->Update(0.1f);
        EXPECT_EQ(static_cast<int>(Steps().size()), steps) << "the rebuild is the whole update";
        EXPECT_EQ(managers[eMM_MAIN].enters, enters + 1);
        ASSERT_NE(Map(), nullptr) << "the race's image built again";
        for (int i = 0; i < kNumGameFlowSndStates; ++i) EXPECT_EQ(GameFlowSndState[i], 0) << i;
        EXPECT_FALSE(SoundPause::Instance().IsPaused(eSNDPAUSE_PAUSEMENU));
        EXPECT_EQ(static_cast<int>(revs.mGeneration), revved);
        EXPECT_EQ(sound->mbIs321, countdown);

        sound->Update(0.1f);
        EXPECT_EQ(static_cast<int>(Steps().size()), steps + 1);
        EXPECT_EQ(static_cast<int>(revs.mGeneration), revved + (countdown ? 1 : 0));
        // The flag is cleared once it has been used, so the third update finds nothing to start
        // and the generation stays put.
        EXPECT_FALSE(sound->mbIs321);
        sound->Update(0.1f);
        EXPECT_EQ(static_cast<int>(revs.mGeneration), revved + (countdown ? 1 : 0)) << "once";
    }
}

// Each case enters the world with a given number of player car states, attaches the cars and
// compares every state's attachment. Single player takes one car even when two local racers are
// set; split screen takes as many as the racer count.
TEST_F(ZubSoundTest, OnePlayerGetsOneCarSplitScreenAsManyAsItsRacersAndAFullManagerWarns)
{
    const auto car = [](unsigned int id, Sound::Context context) {
        return std::make_unique<Zub_CarState>(nullptr, context, id, false, nullptr);
    };
    // The AI racer is made before the player cars and the cop between them, so code that took cars
    // in order without looking at their context would fail the table.
    const auto ai = car(1, Sound::CONTEXT_AIRACER), first = car(2, Sound::CONTEXT_PLAYER),
               second = car(3, Sound::CONTEXT_PLAYER), cop = car(4, Sound::CONTEXT_COP),
               third = car(5, Sound::CONTEXT_PLAYER);
    const struct {
        Sim::eUserMode mode;
        int localRacers;
        int states;
        std::vector<const void*> attached;  // per state
        bool warns;
    } cases[] = {
        {Sim::USER_SINGLE, 2, 3, {first.get(), nullptr, nullptr}, false},
        {Sim::USER_SPLIT_SCREEN, 2, 3, {first.get(), second.get(), nullptr}, false},
        {Sim::USER_SPLIT_SCREEN, 3, 3, {first.get(), second.get(), third.get()}, false},
        {Sim::USER_SPLIT_SCREEN, 3, 2, {first.get(), second.get()}, true},
        {Sim::USER_SINGLE, 1, 0, {}, true},
    };
    const int savedRacers = DALEvent::m_iNumLocalRacers;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.localRacers) + " " + std::to_string(c.states));
        Sim::Internal::mUserMode = c.mode;
        DALEvent::m_iNumLocalRacers = c.localRacers;
        // Has to be set before entering the world, which is when the manager makes its states.
        // With three racers and two states the third car finds no place, and that is what brings
        // the warning.
        managers[eMM_PLAYERCAR].states = c.states;
        sound->StateManagersEnterWorld();
        {
            // The scope covers the attaching alone, so the text searched holds no reports from
            // entering or leaving the world.
            Reports reports;
            sound->AttachPlayerCars();
            EXPECT_EQ(reports.Has("[SND_WARNING] Failed to attach player car to a state. [Non Fatal assert]\n"), c.warns)
                << gReports;
        }
        for (int i = 0; i < c.states; ++i)
            EXPECT_EQ(managers[eMM_PLAYERCAR].GetStateObj(i)->m_pAttachment, c.attached[i]) << "state " << i;
        sound->StateManagersExitWorld();
    }
    DALEvent::m_iNumLocalRacers = savedRacers;
}

TEST_F(ZubSoundTest, TheGameModeComesFromTheRaceAndTheLookupDecodesTheMixersIds)
{
    GRaceStatus status;
    GRaceIndexData index{};
    // The parameters are built once over the address of the index record, so changing the race
    // type in that record below changes what they report.
    GRaceParameters parameters(0, &index);
    // Free roam results unless there is a race status, its mode is racing and it has parameters.
    // Then the type decides: drag gives the drag mode, while the elimination type and no type at
    // all both give a street race.
    const struct {
        bool race;
        PlayMode mode;
        bool parameters;
        int type;
        eSndGameMode expected;
    } modes[] = {
        {false, kPlayMode_Racing, true, GRace::kRaceType_Drag, SND_FREEROAM},
        {true, kPlayMode_Racing, true, GRace::kRaceType_Drag, SND_DRAGRACE},
        {true, kPlayMode_Racing, true, GRace::kRaceType_EliminationRace, SND_STREETRACE},
        {true, kPlayMode_Racing, true, GRace::kRaceType_None, SND_STREETRACE},
        {true, kPlayMode_Racing, false, GRace::kRaceType_Drag, SND_FREEROAM},
        {true, kPlayMode_Roaming, true, GRace::kRaceType_Drag, SND_FREEROAM},
    };
    for (const auto& m : modes) {
        GRaceStatus::fObj = m.race ? &status : nullptr;
        status.mPlayMode = m.mode;
        status.mRaceParms = m.parameters ? &parameters : nullptr;
        index.mRaceType = static_cast<signed char>(m.type);
        EXPECT_EQ(sound->QuerySndGameMode(), m.expected) << m.race << m.mode << m.parameters << m.type;
    }
    // The status is a local, so the global pointer must be let go before the test ends.
    GRaceStatus::fObj = nullptr;

    // Objects 5 of two car states, each with controllers 5 and 0.
    using Object5 = ProbeOf<TypeId(0, eMM_PLAYERCAR, 5), 5, 0>;
    using Controller5 = ProbeOf<TypeId(0, eMM_PLAYERCAR, 5), 0>;
    CSTATEMGR_Base::RegisterSFX(&Object5::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFXCTL(&Controller5::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFXCTL(&ProbeOf<TypeId(0, eMM_PLAYERCAR, 0)>::s_TypeInfo);
    CSTATEMGR_Base& cars = managers[eMM_PLAYERCAR];
    // Bit 5 of the mask asks for object 5. The type registered above lists controllers 5 and 0, so
    // each state gets one object and two controllers.
    for (int i = 0; i < 2; ++i) cars.CreateState(0, 0)->Setup(1 << 5);
    CSTATE_Base* one = cars.GetStateObj(1);
    const auto id = [](unsigned kind, unsigned slot, unsigned copy, unsigned index, unsigned input) {
        // The kind starts at bit 29, the slot at 16, the copy at 11 and the index at 4, with the
        // input in the low four bits. Copy 1, index 5 and input 9 give 0x800 + 0x50 + 9 = 0x859.
        // Kinds of 4 and above set the top bit, so the int is negative and the lookup must still
        // read the kind correctly.
        return static_cast<int>(kind << 29 | slot << 16 | copy << 11 | index << 4 | input);
    };
    // Kind 2 finds an object, kinds 3 and 4 a controller; the other kinds listed find nothing.
    // Every part that is out of range must end in null and not in a read past an array.
    const struct {
        int id;
        const SndBase* found;
    } ids[] = {
        {id(2, eMM_PLAYERCAR, 1, 5, 0), one->GetSFXObject(5)},
        {id(2, eMM_PLAYERCAR, 1, 5, 9), one->GetSFXObject(5)},   // any input slot
        {id(3, eMM_PLAYERCAR, 1, 5, 0), one->GetSFXCTLObject(5)},
        {id(4, eMM_PLAYERCAR, 1, 0, 0), one->GetSFXCTLObject(0)},
        {id(2, eMM_PLAYERCAR, 0, 5, 0), cars.GetStateObj(0)->GetSFXObject(5)},
        {id(0, eMM_PLAYERCAR, 1, 5, 0), nullptr},
        {id(1, eMM_PLAYERCAR, 1, 5, 0), nullptr},
        {id(5, eMM_PLAYERCAR, 1, 5, 0), nullptr},
        {id(7, eMM_PLAYERCAR, 1, 5, 0), nullptr},
        {id(2, eMM_PLAYERCAR, 2, 5, 0), nullptr},  // no third state
        {id(2, eMM_PLAYERCAR, 1, 6, 0), nullptr},  // no such object
        {id(2, eMM_AIRACECAR, 1, 5, 0), nullptr},  // a manager without states
        {id(2, 11, 1, 5, 0), nullptr},             // past the managers
        {id(2, 255, 1, 5, 0), nullptr},
    };
    for (const auto& i : ids) EXPECT_EQ(sound->GetSndBase_Object(i.id), i.found) << std::hex << i.id;
    // Guards the table above: if these getters returned null, its rows would match a failed lookup
    // and prove nothing.
    EXPECT_NE(one->GetSFXObject(5), nullptr);
    EXPECT_NE(one->GetSFXCTLObject(5), nullptr);
    EXPECT_NE(one->GetSFXCTLObject(0), one->GetSFXCTLObject(5));
    // A slot without a manager is a different case from a manager without states, which the table
    // covered.
    sound->m_pStateMgr[eMM_AIRACECAR] = nullptr;
    EXPECT_EQ(sound->GetSndBase_Object(id(2, eMM_AIRACECAR, 0, 5, 0)), nullptr) << "an empty slot";
    EXPECT_EQ(static_cast<CSTATE_Base*>(sound->GetPlayerTunerCar(1)), one);
    EXPECT_EQ(sound->GetPlayerTunerCar(2), nullptr);
}

TEST_F(ZubSoundTest, TheMixerConnectsOneBlockPerObjectAndCountsTheManagersStates)
{
    using Object5 = ProbeOf<TypeId(0, eMM_PLAYERCAR, 5)>;
    CSTATEMGR_Base::RegisterSFX(&Object5::s_TypeInfo);
    CSTATEMGR_Base& cars = managers[eMM_PLAYERCAR];
    for (int i = 0; i < 2; ++i) cars.CreateState(0, 0)->Setup(1 << 5);
    GameDMixImp& mixer = sound->mGameDMixImp;
    EXPECT_EQ(mixer.GetStateCount(eMM_PLAYERCAR), 2);
    EXPECT_EQ(mixer.GetStateCount(eMM_TRUCK), 0);
    sound->m_pStateMgr[eMM_TRUCK] = nullptr;
    EXPECT_EQ(mixer.GetStateCount(eMM_TRUCK), 0) << "an empty slot makes no copy";
    EXPECT_EQ(mixer.GetStateCount(eMM_MAX_MAIN_MIXSTATES), 0);

    // A map in which object 5 of every player car is read at input 3 and
    // written at output 0.
    MixMapWriter writer;
    MixMapWriter::State state;
    state.index = eMM_PLAYERCAR;
    MixMapWriter::MixControl control;
    // Input 3 here and output 0 below name the same object in different positions, which lets the
    // test show that both end up in one block.
    control.input = Morvex::MakeDMixObjectID(Morvex::DMIXID_SFXOBJ, eMM_PLAYERCAR, 5, 3);
    control.swing = -10000;
    state.mixControls.push_back(control);
    MixMapWriter::MasterChannel master;
    master.object = Morvex::MakeDMixObjectID(Morvex::DMIXID_SFXOBJ, eMM_PLAYERCAR, 5, 0);
    // Element 0 is the mix control pushed just above, the first of this state.
    master.inputs = {Morvex::MakeDMixElementID(Morvex::DMIXID_MIXCTL, eMM_PLAYERCAR, 0)};
    master.presets.push_back(MixMapWriter::Preset{});
    state.masterChannels.push_back(master);
    writer.states.push_back(state);
    const std::vector<unsigned char> bytes = writer.Write();
    // Rounds up to whole ints, so 10 bytes would take 3 ints. Storage as ints gives the image its
    // alignment, while InitMap is still told the true byte count.
    std::vector<int> image((bytes.size() + 3) / 4);
    std::memcpy(image.data(), bytes.data(), bytes.size());
    ASSERT_TRUE(mixer.InitMap(image.data(), bytes.size(), "TEST.mxb"));
    // The map describes the player car state once; the mixer makes a copy for each state the
    // manager has, here two, and each copy's object gets its own block.
    for (unsigned copy = 0; copy < 2; ++copy) {
        SndBase* object = cars.GetStateObj(static_cast<int>(copy))->GetSFXObject(5);
        ASSERT_NE(object->m_pDMixIO, nullptr) << copy;
        EXPECT_EQ(object->m_pDMixIO, Map()->FindDMixIO(Morvex::MakeDMixObjectID(2, eMM_PLAYERCAR, 5, 3, copy)));
        EXPECT_EQ(object->m_pDMixIO, Map()->FindDMixIO(Morvex::MakeDMixObjectID(2, eMM_PLAYERCAR, 5, 0, copy)))
            << "inputs and outputs of one object share its block";
    }
    EXPECT_NE(cars.GetStateObj(0)->GetSFXObject(5)->m_pDMixIO, cars.GetStateObj(1)->GetSFXObject(5)->m_pDMixIO);
    // The blocks go with the map: the states leave first, as the root's flows do.
    cars.ExitWorld();
    mixer.DestroyMap();
}

TEST_F(ZubSoundTest, IdsOfMixAndEventControlsNameNoObject)
{
    using Object5 = ProbeOf<TypeId(0, eMM_PLAYERCAR, 5)>;
    CSTATEMGR_Base::RegisterSFX(&Object5::s_TypeInfo);
    managers[eMM_PLAYERCAR].CreateState(0, 0)->Setup(1 << 5);
    SndBase* object = managers[eMM_PLAYERCAR].GetStateObj(0)->GetSFXObject(5);
    // The three ids share slot 1's kind of address, the same slot, copy and index, and differ in
    // the kind alone. Index 5 exists as an object, so a lookup that ignored the kind would wrongly
    // attach the block.
    for (unsigned kind : {Morvex::DMIXID_MIXCTL, Morvex::DMIXID_EVTCTL, Morvex::DMIXID_SFXOBJ}) {
        Morvex::DMixIO io;
        io.SetDMixID(static_cast<int>(kind << 29 | eMM_PLAYERCAR << 16 | 5 << 4));
        // Connecting succeeds even when the id names no object; the block is then simply attached
        // to nothing.
        EXPECT_TRUE(sound->mGameDMixImp.ConnectDMixIO(&io));
        EXPECT_EQ(object->m_pDMixIO, kind == Morvex::DMIXID_SFXOBJ ? &io : nullptr) << kind;
        // The block is a local of this round, so the object must not keep its address, and the
        // next round has to start from null.
        object->m_pDMixIO = nullptr;
    }
}

TEST_F(ZubSoundTest, AMixMapThatCannotBeReadLeavesTheGameWithoutOneAndSaysWhich)
{
    namespace fs = std::filesystem;
    // The demo disc is a real directory used by other tests too, so the good file is moved aside
    // and put back at the end.
    const fs::path map = GamePatchDisc() / "SOUND" / "MixMaps" / "MAPOUTPUTCIRCUIT.mxb";
    const fs::path aside = map.string() + ".aside";
    // The good map first: read whole and built.
    sound.SetLoadsPending(false);
    sound->LoadFrontEndSoundBanks(nullptr, nullptr);
    ASSERT_NE(ZubSound::m_pMixMap, nullptr);
    EXPECT_EQ(ZubSound::m_MixMapSize, fs::file_size(map));
    EXPECT_NE(Map(), nullptr);
    sound->UnloadFrontEndSoundBanks();

    // The disc as it is now: indexed again, the file layer's open handle let go.
    const auto reindex = [] {
        // A fatal check inside a lambda leaves the lambda alone; the test itself would go on.
        ASSERT_TRUE(DVDHostSetRoot(GamePatchDisc().c_str()));
        bFileFlushCacheFile(ZubSound::mixMapFileName);
    };
    fs::rename(map, aside);
    reindex();
    const struct {
        const char* what;
        bool present;
    } cases[] = {{"missing", false}, {"empty", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.present) {
            // Creates a file of zero length. The temporary stream closes at the end of the
            // statement, before the disc is indexed again.
            std::ofstream(map, std::ios::binary).flush();
            reindex();
        }
        {
            Reports reports;
            sound->LoadFrontEndSoundBanks(nullptr, nullptr);
            // The text is cut after "cannot be", so one check serves both the missing and the
            // empty file.
            EXPECT_TRUE(reports.Has("SOUND\\MixMaps\\MAPOUTPUTCIRCUIT.mxb\" cannot be")) << gReports;
        }
        EXPECT_EQ(ZubSound::m_pMixMap, nullptr) << "no buffer is kept";
        EXPECT_EQ(Map(), nullptr) << "no map is built";
        // Three updates, because a front end load skips two and the third is the first to reach
        // the managers.
        sound->Update(0.1f);
        sound->Update(0.1f);
        sound->Update(0.1f);
        EXPECT_FALSE(Steps().empty()) << "sound runs on without a map";
        sound->UnloadFrontEndSoundBanks();
        // Emptied so that the steps of the first round cannot satisfy the check in the second.
        managers[eMM_MAIN].dts.clear();
        // Does nothing in the missing case, and in the empty case clears the way for the good file
        // to come back.
        fs::remove(map);
    }
    fs::rename(aside, map);
    reindex();
}

TEST_F(ZubSoundTest, WithSoundDisabledEveryLoadUnloadAndUpdateReturnsAtOnce)
{
    sound.SetLoadsPending(false);
    IsSoundEnabled = 0;
    sound->LoadFrontEndSoundBanks(Count, &calls);
    sound->InitializeFrontEnd();
    sound->LoadInGameSoundBanks(Count, &calls);
    sound->StartNewGamePlay();
    sound->InitializeInGame();
    sound->ReStartRace(true);
    // More updates than either kind of start skips, so a skip cannot be what keeps the managers
    // idle.
    for (int i = 0; i < 4; ++i) sound->Update(0.1f);
    sound->UnLoadInGameSoundBanks();
    sound->UnloadFrontEndSoundBanks();
    sound->InitializeSoundBootLoad();
    sound->InitializeDriver();
    CloseSound();
    EXPECT_EQ(sound->GetSndGameMode(), SND_MODE_NONE);
    EXPECT_FALSE(sound->mbAttribsAccessible || sound->mbIsInGame || sound->mbDoRestartRace);
    EXPECT_EQ(sound->m_pAudioCore, nullptr);
    EXPECT_EQ(ZubSound::m_pMixMap, nullptr);
    for (const CountingManager& m : managers) {
        // The counters never go below zero, so a sum of 0 means that each of them is 0.
        EXPECT_EQ(m.enters + m.exits + m.processes, 0);
        EXPECT_TRUE(m.dts.empty());
    }
    EXPECT_EQ(calls, 0) << "the member loads store no callback";
    // The flow's calls finish at once: nothing is loaded, and waiting would never end.
    ZubSound::LoadQumsFrontEnd(Count, &calls);
    // Unlike the member loads above, these two call back directly, which takes the count from 0 to
    // 2.
    ZubSound::LoadQumsInGame(Count, &calls);
    EXPECT_EQ(calls, 2);
    // The switch is global; it goes back on so that TearDown and later tests run with sound
    // enabled.
    IsSoundEnabled = 1;
}

// The probe's marks: '(' on entering, ')' on leaving, each with the main
// manager's updates so far.
std::string gMarks;
// The probe is a plain function without a context argument, so it reaches the running test through
// this pointer.
ZubSoundTest* gMarked = nullptr;
void MarkUpdate(bool entering)
{
    gMarks += (entering ? "(" : ")") + std::to_string(gMarked->Steps().size());
}

TEST_F(ZubSoundTest, TheUpdateProbeMarksEveryUpdateAroundItsWork)
{
    gMarks.clear();
    gMarked = this;
    ZubSound::sUpdateProbe = MarkUpdate;
    sound.SetLoadsPending(false);
    sound->LoadFrontEndSoundBanks(Count, &calls);
    for (int i = 0; i < 4; ++i) sound->Update(0.1f);  // two skipped, then two at work
    // The hook is static and its function uses the fixture, so it must be removed before the
    // fixture is gone.
    ZubSound::sUpdateProbe = nullptr;
    sound->Update(0.1f);
    // Each update leaves a pair of marks. The skipped ones read (0)0, the third goes from 0 to 1
    // and the fourth from 1 to 2. The fifth ran without the probe: it adds a step but no mark.
    EXPECT_EQ(gMarks, "(0)0(0)0(0)1(1)2");
    EXPECT_EQ(Steps().size(), 3u);
}

TEST_F(ZubSoundTest, TheSoundDrawsItsOwnNumbersAndEachStartTakesOneFromTheGame)
{
    const unsigned int before = bDefaultSeed;
    unsigned int expected = before;
    // bRandom advances the seed it is given, so drawing from a copy predicts both the number the
    // start will take and the shared seed it will leave behind.
    const unsigned int draw = static_cast<unsigned int>(bRandom(-1, &expected));
    sound->InitializeInGame();
    EXPECT_EQ(bDefaultSeed, expected) << "one draw of the shared sequence";
    EXPECT_EQ(sound->mSoundRandomSeed, draw);
    // The number drawn becomes the sound's own seed, and from there its sequence runs separately
    // from the game's.
    unsigned int own = draw;
    const int n = bRandom(1000, &own);
    EXPECT_EQ(sound->Random(1000), n);
    EXPECT_EQ(sound->mSoundRandomSeed, own);
    sound->Random(0.5f);
    EXPECT_EQ(bDefaultSeed, expected) << "the sound's draws leave the game's alone";
}

std::vector<std::string> gPathfinder;
template <int Port>
void OnPathfinder(const MControlPathfinder& m)
{
    // The port is a template argument because the handler is a plain function and is not told
    // which port it listens on. The four fields follow the name as digits in the order written
    // here.
    gPathfinder.push_back(std::string(Port == 0 ? "Rezavaderi5" : "DemoSplash") + " " + std::to_string(m.fLicenced) +
                          std::to_string(m.fPathEvent) + std::to_string(m.fPathControl) + std::to_string(m.fPartID));
}

TEST_F(ZubSoundTest, TheFrontEndMusicAndEachRaceStartTellTheMusicPathFinder)
{
    gPathfinder.clear();
    auto* menu = Dudaza::Handler::Create(&OnPathfinder<0>, EventSys::Hash32("Rezavaderi5"), 0);
    auto* race = Dudaza::Handler::Create(&OnPathfinder<1>, EventSys::Hash32("DemoSplash"), 0);
    ZubSound::PlayFEMusic(7);
    sound->InitializeInGame();
    // The handlers go before the check, so messages sent by later tests cannot reach this list.
    Dudaza::Handler::Destroy(menu);
    Dudaza::Handler::Destroy(race);
    // The menu message has just the first field set, and the race message the first two. The 7
    // given to PlayFEMusic shows up in none of the four.
    EXPECT_EQ(gPathfinder, (std::vector<std::string>{"Rezavaderi5 1000", "DemoSplash 1100"}));
}

// Loaded needs two things together, a commit and no pending load, and it is an Update that sets
// it. The steps add one condition at a time: neither, then the commit, then the end of the load.
TEST_F(ZubSoundTest, CommittedCarsCountAsLoadedOnceNoBankLoadIsPending)
{
    SoundConn::Pkt_Car_Open open(nullptr, 9, Sound::CONTEXT_AIRACER, true, false, nullptr);
    CarSoundConn conn(Sim::ConnectionData{nullptr, &open, UCrc32("CarSoundConn")});
    Zub_CarState& car = *conn.mState;
    StartRace();
    sound.SetLoadsPending(true);
    sound->Update(0.1f);
    EXPECT_FALSE(car.mAssetsLoaded) << "not committed";
    sound->CommitAssets();
    EXPECT_TRUE(conn.mConnected);
    sound->Update(0.1f);
    EXPECT_FALSE(car.mAssetsLoaded) << "a bank still loads";
    sound.SetLoadsPending(false);
    sound->Update(0.1f);
    EXPECT_TRUE(car.mAssetsLoaded);
}

TEST(ZubSoundVoiceStatistics, ALineHasTheCountAndPeakAndTheDropsWhenThereWereAny)
{
    zyl::Audio::VoiceStatistics::Stats stats;
    stats.currentVoiceCount = 3;
    stats.voicePeakCount = 12;
    char line[128];
    // The name is right-aligned to nine characters and the numbers are padded, so lines for
    // different sources form columns.
    SetStatString("RCMP", stats, line);
    EXPECT_STREQ(line, "     RCMP   3( 12))");
    stats.voiceDropCount = 1;
    stats.voiceReleaseCount = 4;
    SetStatString("Splicer", stats, line);
    // The ratio is drops over releases, 1 / 4 = 0.2500. This part of the line appeared once the
    // drop count was no longer 0.
    EXPECT_STREQ(line, "  Splicer   3( 12)) :     1(0.2500)");
    stats.voiceReleaseCount = 0;
    // One drop is still recorded, so the ratio would divide by zero; the assert stops it first,
    // and FailureOf returns its text.
    EXPECT_NE(FailureOf([&] { SetStatString("Game", stats, line); }).find("stats.voiceReleaseCount > 0"),
              std::string::npos);

    // On screen, from the sound system's statistics, when the switch is on.
    TestSound sound;
    zyl::Audio::VoiceLoopback loopback;
    sound->mpVoiceLoopback = &loopback;
    sound->mbAttribsAccessible = true;
    sound->mbPrintVoiceStatsInfo = true;
    ClearScreenPrintf();
    sound->Update(0.1f);
    const std::vector<ShownScreenLine> lines = ShownScreenLines();
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0].text, "Voice count(max) : Voices dropped(ratio)");
    // Rows are 15 apart within a group and 25 between groups: the header with six sources, then
    // the two voice kinds from 55, then the streams at 95.
    const struct {
        int y;
        const char* text;
    } expected[] = {{-60, "Voice count(max)"}, {-45, "     RCMP"},   {-30, "     Path"},   {-15, "     QUMS"},
                    {0, "  Splicer"},          {15, "  Vidoriv"},    {30, "     Game"},    {55, " HW Voice"},
                    {70, " SW Voice"},         {95, "  Streams"}};
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].x, -300) << i;
        EXPECT_EQ(lines[i].y, expected[i].y) << i;
        // Searching backwards from position 0 can match at the very start alone, so this is a
        // prefix test that leaves the numbers after the name open.
        EXPECT_EQ(lines[i].text.rfind(expected[i].text, 0), 0u) << lines[i].text;
    }
    ClearScreenPrintf();
}

}  // namespace
