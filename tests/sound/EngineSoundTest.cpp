// The engine sound object on the game's voice managers: what it loads for a
// car, how it binds the two sides' crossfade tables and the RPM span they
// share, the rev limiter's cycles, the sides' levels by where the camera
// is, what it sets on the engine submix, and the transmission whine. With
// them the main state's one-shot effects' bank, read from the same load
// attributes.
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../audio/TrelTestSupport.h"
#include "attrib/VaultTestSupport.h"
#include "camera/Camera.h"
#include "camera/CameraMover.h"
#include "render/View.h"
#include "lib/CrossfadeTableWriter.h"
#include "lib/GranularEngineWriter.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "sound/GamePatchTestSupport.h"
#include "sound/SndCamera.h"
#include "sound/ZubCarStates.h"
#include "sound/Zub_CarState.h"
#include "sound/carsfx/SFXObj_Engine.h"
#include "sound/carsfx/SFX_Common.h"
#include "sound/gen/ControlInterfaces.h"
#include "sound/sfxctl/SFXCTL_Engine_CG.h"
#include "sound/vidoriv/EngineVoiceMgr.h"
#include "support/DataIdOverride.h"
#include "support/EventQueues.h"
#include "support/FakeAudioAssets.h"

namespace {

using zyl::Audio::SFXObj_Engine;
using namespace zyl::Audio::AssetManagement;

// Collections inherit through parent: muscle and heavy change just the car class of exotic, tuner
// that of volt, and both_sides adds an engine side to exhaust_only and turns its whine off. The
// limiter leaves out its frame counts on purpose, so that a later test can see a missing field
// keep its default. The 16384 and 32767 volumes are half and full scale of a 15-bit level.
const char* const kEngineVault = R"({"vaults": [{"name": "db", "database": true,
  "classes": ["pvehicle", "engineaudio", "audio_revlimiter", "audiosystem"],
  "collections": [
    {"class": "audiosystem", "key": "0x533B381C",
     "fields": {"SweetenerBankExotic": "sweet_exotic.bnk", "SweetenerBankMuscle": "sweet_muscle.bnk",
                "SweetenerBankOther": "sweet_other.bnk", "FrontEndEffectsBank": "fe_effects.bnk"}},
    {"class": "audio_revlimiter", "name": "limiter",
     "fields": {"throttle_cut_ratio": 0.5, "rpm_ratio_drop_short": 0.05, "rpm_ratio_drop_long": 0.15,
                "random_range_variation": 0.0, "verylong_probability": 0.0}},
    {"class": "engineaudio", "name": "default"},
    {"class": "engineaudio", "name": "exhaust_only",
     "fields": {"UseEnginePlayer": false, "ExhaustXfadeTable": "exhaust.xft", "slicko_max_shuffle": 10.0,
                "slicko_min_shuffle": 2.0, "RevLimiter": ["audio_revlimiter", "limiter"],
                "Engine_Volume_Player": 16384, "Exhaust_Volume_Player": 32767, "Exhaust_Volume_AI": 8192,
                "Exhaust_Harmonic_Gain": 1.5, "RevLimiterDryVolume": 16384, "OcclusionRatio": 0.8,
                "ExhaustHarmonic": 8.0, "ExhaustHarmonicQ": 2.0, "TrannyWhine": 1, "TrannyCarClass": 7}},
    {"class": "engineaudio", "name": "both_sides", "parent": "exhaust_only",
     "fields": {"UseEnginePlayer": true, "EngineXfadeTable": "engine.xft", "TrannyWhine": 0}},
    {"class": "pvehicle", "name": "exotic",
     "fields": {"RaceCarClass": 1, "PlayerEngineAudio": ["engineaudio", "both_sides"],
                "AIEngineAudio": ["engineaudio", "exhaust_only"]}},
    {"class": "pvehicle", "name": "muscle", "parent": "exotic", "fields": {"RaceCarClass": 2}},
    {"class": "pvehicle", "name": "heavy", "parent": "exotic", "fields": {"RaceCarClass": 6}},
    {"class": "pvehicle", "name": "volt",
     "fields": {"RaceCarClass": 5, "PlayerEngineAudio": ["engineaudio", "exhaust_only"],
                "AIEngineAudio": ["engineaudio", "exhaust_only"]}},
    {"class": "pvehicle", "name": "tuner", "parent": "volt", "fields": {"RaceCarClass": 3}}
  ]}]})";

// The database for the whole suite.
class EngineVault {
public:
    EngineVault()
    {
        std::string error;
        // A constructor cannot use the fatal ASSERT macros, so a failed build or load is recorded
        // here and mDb stays checked for null in the destructor.
        EXPECT_TRUE(VaultWriter::BuildVaultPackFromJson(kEngineVault, mPack, error)) << error;
        // The pack is a member, not a local, so its bytes stay in place until the destructor has
        // unloaded the vault.
        mDb = LoadAttributeVaultFromPack("ATTRIBUTES.BIN", "db", mPack.data(), static_cast<unsigned int>(mPack.size()));
        EXPECT_NE(mDb, nullptr);
    }
    ~EngineVault()
    {
        if (mDb != nullptr) VaultTest::UnloadVault("db", mDb, true);
    }
    // A copy would hold the same mDb and unload it a second time.
    EngineVault(const EngineVault&) = delete;
    EngineVault& operator=(const EngineVault&) = delete;

private:
    std::vector<unsigned char> mPack;
    Attrib::Vault* mDb = nullptr;
};

// Collections are found by class key and the 32-bit hash of their name, so the name must match the
// vault text exactly.
const Attrib::Collection* Vehicle(const char* name)
{
    return Attrib::FindCollection(Attrib::Gen::pvehicle::ClassKey(), Attrib::StringHash32(name));
}

// A table of one input group of four slots, the first RPM over [low, high];
// its one window lies above any RPM driven here, so no voice starts.
std::vector<unsigned char> Table(float low, float high)
{
    CrossfadeTableWriter w;
    // Slot 0 carries the RPM span that the object reads back; the other three run from 0 to 1. The
    // update test finds the RPM, a 0.5 and the throttle in slots 0, 1 and 2.
    w.groups = {{0, {{low, high, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}}}};
    CrossfadeTableWriter::Track t;
    t.id = 1;
    t.assets = {CrossfadeTableWriter::Window(0, 20000.0f, 100.0f, 21000.0f, 100.0f)};
    w.tracks = {t};
    GranularSweep sweep;
    // The granular data sweeps the same span as the table's RPM slot, so the two agree.
    sweep.minRpm = low;
    sweep.maxRpm = high;
    sweep.cycles = 20;
    sweep.segments = 4;
    const std::vector<uint8_t> granular = WriteGranularEngine(sweep).bytes;
    w.outputs = {{TMIX::kOutSlk, 0.0f, std::vector<unsigned char>(granular.begin(), granular.end())}};
    return w.Write();
}

// Banks 0 to 3 of eight slots, so that the engine's bank 3 exists.
struct EngineGame : FakeAudioAssets::FakeGame {
    void GetGameParameters(int& banks, int& slots, int& loads, int& extra) override
    {
        banks = 4, slots = 8, loads = 8, extra = 0;
    }
};

// The vault is built once for the suite, while the sound system, the asset manager and the mixer
// words are made anew for each test. A test calls Make, then SetupLoadData, then Loaded for the
// tables it wants present, then InitSFX; tests of single calculations stop after Make.
struct EngineSoundTest : GamePatchSystem {
    static void SetUpTestSuite()
    {
        EnsureEventQueues();
        sVault = std::make_unique<EngineVault>();
    }
    // Releasing the vault here unloads it at the end of the suite instead of during the
    // destruction of statics at exit.
    static void TearDownTestSuite() { sVault.reset(); }
    static inline std::unique_ptr<EngineVault> sVault;
    void SetUp() override
    {
        GamePatchSystem::SetUp();
        // The reset comes before the allocator and Init so that nothing from an earlier test's
        // system is carried into this one.
        Trel::System::HostReset();
        ASSERT_EQ(Trel::System::SetAllocator(&heap), Trel::RESULT_OK);
        ASSERT_EQ(Trel::System::Init(), Trel::RESULT_OK);
        // These handles are globals and outlive the system they were resolved in; cleared, they
        // cannot point into an earlier test's image.
        Trel::gFX_REVHandle.mpPrivate = nullptr;
        Trel::gCAR_TRANNYHandle.mpPrivate = nullptr;
        const std::vector<unsigned char> image = TrelImageWriter::FromProject("ENGINES_QUMS2").Write();
        // The size is rounded up to whole words, 10 bytes taking 3 of them, because a vector of
        // 32-bit words gives the image 4-byte alignment. As a member it also outlasts the
        // HostReset in TearDown.
        trelImage.resize((image.size() + 3) / 4);
        std::memcpy(trelImage.data(), image.data(), image.size());
        ASSERT_EQ(Trel::System::Subscribe(trelImage.data(), uint32_t(image.size()), "engines"), Trel::RESULT_OK);
        (*sound)->mpAudioAssetManager = AudioAssetManager::Create(&game);
        // A mixer output that a test does not set reads as 0, so a level expected to be non-zero
        // must come from a SetOutput call.
        std::memset(outputs, 0, sizeof outputs);
        std::memset(inputs, 0, sizeof inputs);
        io.SetDMixInputPtr(inputs);
        io.SetDMixOutputPtr(outputs);
    }
    void TearDown() override
    {
        // The engine goes first because it works through state, which points at the car; the
        // pointer is cleared before the car itself ends. The asset manager is destroyed after the
        // engine that used its tables.
        engine.reset();
        state.m_pCar = nullptr;
        car.reset();
        AudioAssetManager::Destroy((*sound)->mpAudioAssetManager);
        (*sound)->mpAudioAssetManager = nullptr;
        Trel::System::HostReset();
        GamePatchSystem::TearDown();
    }
    // The engine object on a car of that vehicle and context, with its engine controller.
    SFXObj_Engine& Make(const char* vehicle, Sound::Context context = Sound::CONTEXT_PLAYER)
    {
        // This ends any earlier car at once, so a test that calls Make again resets its engine
        // first; otherwise the old engine would still reach the ended car through state.
        car.emplace(Vehicle(vehicle), context, 1, false, nullptr);
        state.m_eStateType = eMM_PLAYERCAR;
        // The pointer is to the storage inside the optional, which is why a test may change the
        // context, speed or matrix of car afterwards and have the engine see it.
        state.m_pCar = &*car;
        state.mEngineInfo = car->mEngineInfo;
        engine.emplace();
        engine->SetupSFX(&state);
        engine->m_pDMixIO = &io;
        engine->AttachController(&ctl);
        // The small surplus keeps a sum of n steps from rounding to just under n thirtieths of a
        // second, which could add a frame to a limiter cycle.
        SndBase::m_fDeltaTime = 1.0f / 30.0f + 1e-4f;  // a new object restarts the clock
        return *engine;
    }
    // A file in memory, as the asset manager holds it once loaded.
    void Loaded(const char* name, const std::vector<unsigned char>& bytes)
    {
        // Growing the outer vector moves the inner ones but leaves their buffers where they are,
        // so the pData of files loaded earlier stays valid.
        files.emplace_back((bytes.size() + 3) / 4);
        std::memcpy(files.back().data(), bytes.data(), bytes.size());
        AudioAssetManager* assets = (*sound)->mpAudioAssetManager;
        for (int s = 0; s < assets->mSlotsPerBank; ++s) {
            tAudioAssetInfo& a = assets->mAssetInfo[3][s];
            // The first empty slot of bank 3 is taken. Slots are not emptied by this helper, so a
            // test that loops over cases must Reset them or the next case finds the old files.
            if (a.assetStatus != eAssetStatus_Empty) continue;
            a.assetStatus = eAssetStatus_Loaded;
            // The slot is found again by this name, so it has to be the one the vault gives for
            // the side's table.
            a.filename = Attrib::StringKey(name);
            a.pData = reinterpret_cast<unsigned char*>(files.back().data());
            a.dataSize = int(bytes.size());
            a.refCount = 1;
            return;
        }
        ADD_FAILURE() << "bank 3 is full";
    }
    // Two 16-bit outputs share each word, the even one in the low half. SetOutput(9, 1000) writes
    // 1000 to the high half of word 4 and keeps output 8 in the low half. Masking the value stops
    // a negative one from spilling its sign into the neighbour. Valid n are 0 to 31.
    void SetOutput(int n, int value)
    {
        uint32_t& w = reinterpret_cast<uint32_t&>(outputs[n / 2]);
        w = n & 1 ? (w & 0xFFFFu) | uint32_t(value & 0xFFFF) << 16 : (w & 0xFFFF0000u) | uint32_t(value & 0xFFFF);
    }
    // The cast is unchecked and holds while the engine has the high manager. It needs no InitSFX:
    // the disabled object's test reads the submix too.
    zyl::Audio::VoiceBuilder::EngineSubmix_Patch* Submix() const
    {
        return static_cast<zyl::Audio::EngineVoiceMgrHigh*>(engine->mpVoiceManager)->mpEngineSubmix;
    }

    trel_test::CountingHeap heap;
    std::vector<uint32_t> trelImage;
    EngineGame game;
    std::vector<std::vector<uint32_t>> files;
    int outputs[16];
    int inputs[16];
    Morvex::DMixIO io;
    SFXCTL_Engine_CG ctl;
    ZubTunerCar state;
    std::optional<Zub_CarState> car;
    // Declared last, so that it would be destroyed before the car, state, controller and mixer it
    // points to even if TearDown had not reset it.
    std::optional<SFXObj_Engine> engine;
};

TEST_F(EngineSoundTest, ACarLoadsItsTablesAndTheSweetenerBankOfItsClass)
{
    struct Request {
        std::string name;
        int path, bank;
        long type;
        // Comparing whole requests lets the vectors be compared with one EXPECT_EQ, which also
        // fixes their order: engine table, exhaust table, sweetener bank.
        bool operator==(const Request&) const = default;
    };
    // Both tables are asked for with asset type 0 and the sweetener banks with type 1, all in bank
    // 3.
    const Request engineSide{"engine.xft", eAssetDataPath_Slicko, 3, 0};
    const Request exhaustSide{"exhaust.xft", eAssetDataPath_Slicko, 3, 0};
    // Class 1 takes the exotic bank, 2 and 6 the muscle bank, 3 the other bank, and 5 none.
    // Exotic, muscle and heavy use both_sides and so ask for two tables; tuner and volt ask for
    // the exhaust's alone.
    const struct {
        const char* vehicle;
        std::vector<Request> want;
    } cases[] = {
        {"exotic", {engineSide, exhaustSide, {"sweet_exotic.bnk", eAssetDataPath_Engine, 3, 1}}},
        {"muscle", {engineSide, exhaustSide, {"sweet_muscle.bnk", eAssetDataPath_Engine, 3, 1}}},
        {"heavy", {engineSide, exhaustSide, {"sweet_muscle.bnk", eAssetDataPath_Engine, 3, 1}}},
        {"tuner", {exhaustSide, {"sweet_other.bnk", eAssetDataPath_Engine, 3, 1}}},
        {"volt", {exhaustSide}},
    };
    for (const auto& c : cases) {
        AudioAssetManager* assets = (*sound)->mpAudioAssetManager;
        // The queue is emptied for each case, or the requests of the car before would be counted
        // as this one's.
        assets->ResetLoadingData(eBankTypeSelector_All);
        Make(c.vehicle).SetupLoadData();
        std::vector<Request> got;
        for (int i = 0; i < assets->mNumCurrentAsync; ++i) {
            const tAsyncInfo& r = *assets->mCurrentAsyncList[i];
            got.push_back({r.filename.GetString(), r.dataPathIdx, r.bankID, r.assetType});
        }
        EXPECT_EQ(got, c.want) << c.vehicle;
        // Three requests occur just for the vehicles with both tables, so the count stands for the
        // engine side being in use.
        EXPECT_EQ(engine->m_bUseEnginePlayer, c.want.size() == 3) << c.vehicle;
        engine.reset();
    }
}

TEST_F(EngineSoundTest, TheRpmSpanIsCommonToBothSidesOrTheExhaustsAlone)
{
    // The span is the overlap of the sides, drawn in by 1 at the bottom and 2 at the top. With
    // 1000 to 10000 and 1500 to 8000 it starts at 1501 and is 6497 wide, ending at 7998. With the
    // exhaust alone it starts at 1001 and is 8997 wide, ending at 9998.
    const struct {
        const char* what;
        const char* vehicle;
        bool engineData;
        bool usesEngine;
        float minRpm, range;
    } cases[] = {
        {"both sides", "exotic", true, true, 1501.0f, 8000.0f - 1503.0f},
        {"intake data missing", "exotic", false, false, 1001.0f, 10000.0f - 1003.0f},
        {"exhaust side only", "tuner", true, false, 1001.0f, 10000.0f - 1003.0f},
    };
    for (const auto& c : cases) {
        SFXObj_Engine& e = Make(c.vehicle);
        e.SetupLoadData();
        Loaded("exhaust.xft", Table(1000.0f, 10000.0f));
        // In the second case the data asks for an engine side whose table never arrives; the
        // object then drops that side and stays enabled on the exhaust.
        if (c.engineData) Loaded("engine.xft", Table(1500.0f, 8000.0f));
        e.InitSFX();
        EXPECT_TRUE(e.m_bIsEnabled) << c.what;
        EXPECT_EQ(e.m_bUseEnginePlayer, c.usesEngine) << c.what;
        EXPECT_FLOAT_EQ(e.mMinRpm, c.minRpm) << c.what;
        EXPECT_FLOAT_EQ(e.mRpmRange, c.range) << c.what;
        EXPECT_GT(e.mRpmRange, 0.0f) << c.what;
        EXPECT_EQ(e.mShuffleWidthAtMin, 2.0f);
        EXPECT_EQ(e.mShuffleWidthAtMax, 10.0f);
        EXPECT_EQ(e.mPlayerDspParams.exhaustHarmonicPeakQ, 2.0f);
        EXPECT_EQ(e.mRevLimitParams.throttleCutRatio, 0.5f) << "the car's limiter collection";
        EXPECT_EQ(e.mRevLimitParams.totalFramesLong, 5u) << "a field it lacks keeps its default";
        // The engine is released before the slots it read from are cleared. The clearing matters
        // to the second case, which would otherwise find the first one's engine.xft and not be
        // missing anything.
        engine.reset();
        (*sound)->mpAudioAssetManager->ResetLoadingData(eBankTypeSelector_All);
        for (tAudioAssetInfo* bank = (*sound)->mpAudioAssetManager->mAssetInfo[3], *a = bank; a != bank + 8; ++a)
            a->Reset();
    }
}

TEST_F(EngineSoundTest, MissingOrRefusedExhaustDataLeavesTheObjectDisabledAndSilent)
{
    for (bool refused : {false, true}) {
        SFXObj_Engine& e = Make("tuner");
        e.SetupLoadData();
        if (refused) {
            std::vector<unsigned char> bad = Table(1000.0f, 10000.0f);
            // Half a table keeps its beginning but not the rest, which the player must refuse. The
            // other pass supplies no file at all, and both have to end in the same state.
            bad.resize(bad.size() / 2);
            Loaded("exhaust.xft", bad);
        }
        e.InitSFX();
        EXPECT_FALSE(e.m_bIsEnabled) << refused;
        EXPECT_FALSE(e.mExhaustPlayer.m_bAttached) << refused;
        EXPECT_EQ(e.m_pTranny, nullptr) << refused;
        // The gain is read before the update, since the check is that it does not change, whatever
        // value it started with.
        const float gain = Param<float>(Submix(), Submix()->Gain_64B6F2EC_Handle);
        // Full exhaust output, full controller volume and a running RPM: an enabled object would
        // set an audible gain from these.
        SetOutput(4, 32767);
        ctl.m_fEngineVol = 1.0f;
        ctl.m_fSlickoRpm = 3000.0f;
        e.ProcessUpdate();
        EXPECT_EQ(Param<float>(Submix(), Submix()->Gain_64B6F2EC_Handle), gain) << "nothing is driven";
        engine.reset();
        for (tAudioAssetInfo* bank = (*sound)->mpAudioAssetManager->mAssetInfo[3], *a = bank; a != bank + 8; ++a)
            a->Reset();
    }
}

// Runs one limiter cycle from its start: the dips frame by frame, and how many frames cut the throttle.
struct Cycle {
    std::vector<float> drops;
    int cutFrames = 0;
};
// Calls the limiter at its limit until the frame and time counters are both back at zero, so drops
// has one entry for each frame of the cycle. It must start with both counters at zero, and it
// leaves them so for the next call.
Cycle RunCycle(SFXObj_Engine& e, float load)
{
    Cycle c;
    // The bound ends the loop when a cycle never wraps, so the frame count fails instead of the
    // test hanging.
    for (int frame = 0; frame < 40; ++frame) {
        // Both values are passed by reference and cut in place, so each frame starts from fresh
        // ones; a cut would otherwise build up and every later frame would count.
        float l = load, t = 1.0f;
        c.drops.push_back(e.RevLimiterProcess(1.0f, l, t));
        if (t < 1.0f) ++c.cutFrames;
        if (e.mRevLimitingFrame == 0 && e.mRevLimitingTime == 0.0f) break;
    }
    return c;
}

TEST_F(EngineSoundTest, TheRevLimiterCyclesByLoadBetweenItsTwoThresholds)
{
    SFXObj_Engine& e = Make("tuner");
    // With variation and the very long cycle switched off, the cycle depends on the load alone and
    // the frame counts are exact.
    e.mRevLimitParams.randomRangeVariation = 0.0f;
    e.mRevLimitParams.verylongProbability = 0.0f;
    float load = 0.5f, throttle = 0.5f;
    EXPECT_EQ(e.RevLimiterProcess(0.99f, load, throttle), 0.0f) << "exactly at the limit";
    EXPECT_EQ(load, 0.5f);
    EXPECT_EQ(e.mRevLimFX, nullptr) << "no one-shot below the limit";

    // Between loads 0 and 0.05 the limiter interpolates from 2 frames and a 0.05 drop to 5 frames
    // and 0.15. At 0.025 that is 3.5 frames, of which 3 are run, and a drop of 0.10. Above 0.05
    // the long values hold.
    const struct {
        float load;
        int cutFrames, frames;
        float peak;
    } cases[] = {
        {0.0f, 1, 2, 0.05f},    // at the short threshold
        {0.025f, 1, 3, 0.10f},  // half-way: cycle 2 + 1.5 frames, drop half-way
        {0.05f, 2, 5, 0.15f},   // at the long threshold
        {0.3f, 2, 5, 0.15f},    // beyond it
    };
    for (const auto& c : cases) {
        const Cycle got = RunCycle(e, c.load);
        EXPECT_EQ(got.cutFrames, c.cutFrames) << c.load;
        EXPECT_EQ(int(got.drops.size()), c.frames) << c.load;
        float peak = 0.0f;
        for (float d : got.drops) peak = std::fmax(peak, d);
        EXPECT_NEAR(peak, c.peak, 1e-5f) << c.load;
        EXPECT_EQ(got.drops.front(), 0.0f) << "the dip rises from nothing";
    }
    // The throttle and load cuts of the cut phase.
    float l = 1.0f, t = 1.0f;
    // RunCycle stopped at a wrap, so this is frame 0 of a new cycle, in its cut phase.
    e.RevLimiterProcess(1.0f, l, t);
    EXPECT_FLOAT_EQ(l, 0.4f);
    EXPECT_FLOAT_EQ(t, 0.4f);

    // The single call above left a cycle under way; both counters are cleared because RunCycle
    // needs a start.
    e.mRevLimitingFrame = 0;
    e.mRevLimitingTime = 0.0f;
    e.mRevLimitParams.verylongProbability = 1.0f;
    // Load 0 would give the 2-frame cycle with the 0.05 drop; a probability of 1 overrides it with
    // 10 frames and the long drop, already reached in the second.
    const Cycle veryLong = RunCycle(e, 0.0f);
    EXPECT_EQ(veryLong.drops.size(), 10u);
    EXPECT_NEAR(veryLong.drops[1], 0.15f, 1e-5f) << "the long drop";
}

TEST_F(EngineSoundTest, TheLimiterOneShotTakesItsLevelsFromTheMixer)
{
    SFXObj_Engine& e = Make("tuner");
    SetOutput(8, 16384);
    SetOutput(9, 1000);
    SetOutput(0, 16384);
    float l = 0.0f, t = 0.0f;
    // The first call at the limit starts the one-shot, even with no load and no throttle, so the
    // mixer outputs have to be set before it.
    e.RevLimiterProcess(1.0f, l, t);
    ASSERT_NE(e.mRevLimFX, nullptr);
    EXPECT_NE(e.mRevLimFX->mpClass, nullptr);
    // Two halves multiplied as 15-bit fractions: 16384 times 16384, shifted down by 15, is 8192, a
    // quarter of full scale. The wet level passes through unscaled.
    EXPECT_EQ(e.mRevLimFX->mData.dry_Rev, (16384 * 16384) >> 15);
    EXPECT_EQ(e.mRevLimFX->mData.wet_Rev, 1000);
    EXPECT_EQ(e.mRevLimFX->mData.vol_Rev, 32767);
}

TEST_F(EngineSoundTest, TheSidesLevelsFollowWhereTheCameraIs)
{
    SFXObj_Engine& e = Make("tuner");
    car->mMatrix.v0 = bVector4(1.0f, 0.0f, 0.0f, 0.0f);  // heading +x
    car->mMatrix.v3 = bVector4(0.0f, 0.0f, 0.0f, 1.0f);
    SndCamera::NumPlayers = 1;
    // Set by hand because this test does not run the load and init steps.
    e.mOcclusionRatio = 0.8f;
    // The biases fit one share s: 0 in front, 0.5 beside and 1 behind, moved towards 1 by distance
    // over 40 and held there. The engine gets 1 - 0.8s and the exhaust 1 - 0.8(1 - s), not below
    // 0.5. Beside at 20, s is 0.5 + 0.5 x 0.5 = 0.75, so 0.4 and 0.8.
    const struct {
        const char* what;
        bVector3 camera;
        float distance;
        float engineBias, exhaustBias;
    } cases[] = {
        {"close in front", {10.0f, 0.0f, 0.0f}, 0.0f, 1.0f, 0.5f},  // the exhaust's 0.2 held at 0.5
        {"40 away in front", {40.0f, 0.0f, 0.0f}, 40.0f, 0.2f, 1.0f},
        {"beyond 40", {90.0f, 0.0f, 0.0f}, 90.0f, 0.2f, 1.0f},
        {"close behind", {-10.0f, 0.0f, 0.0f}, 0.0f, 0.2f, 1.0f},
        {"beside, 20 away", {0.0f, 20.0f, 0.0f}, 20.0f, 1.0f - 0.8f * 0.75f, 1.0f - 0.8f * 0.25f},
    };
    for (const auto& c : cases) {
        SndCamera::m_CurCamPos[0] = c.camera;
        SFXObj_Engine::EngineVolParams exhaust, intake;
        // The distance is an argument of its own and is not taken from the camera position, which
        // gives the direction; that is why the close cases can pass 0 with the camera 10 away.
        e.ProcessOutputs(exhaust, intake, c.distance);
        EXPECT_NEAR(intake.volumeBias, c.engineBias, 1e-5f) << c.what;
        EXPECT_NEAR(exhaust.volumeBias, c.exhaustBias, 1e-5f) << c.what;
    }
    // From behind, the player's car gave 0.2 with its ratio of 0.8. The same position now gives
    // 0.35, a ratio of 0.65, although mOcclusionRatio is unchanged.
    car->mContext = Sound::CONTEXT_AIRACER;
    SndCamera::m_CurCamPos[0] = {-10.0f, 0.0f, 0.0f};
    SFXObj_Engine::EngineVolParams exhaust, intake;
    e.ProcessOutputs(exhaust, intake, 0.0f);
    EXPECT_NEAR(intake.volumeBias, 0.35f, 1e-5f) << "an AI racer's occlusion";

    // Volumes: the mixer output times the data's volume times the controller's.
    ctl.m_fEngineVol = 0.5f;
    SetOutput(2, 32767);
    SetOutput(4, 16384);
    SetOutput(0, 16384);
    DataIdOverride data;
    data.SetInt(5058, 1);  // the audio mode: stereo, so the azimuth counts
    e.ProcessOutputs(exhaust, intake, 0.0f);
    // Full output, 0.5 from the data and 0.5 from the controller make 0.25. The exhaust reaches
    // the same figure from half output, full data volume and the controller's 0.5.
    EXPECT_NEAR(intake.volume, 0.25f, 1e-4f);
    EXPECT_NEAR(exhaust.volume, 0.25f, 1e-4f);
    EXPECT_NEAR(exhaust.attribVol, 1.0f, 1e-4f);
    // Output 0 is a 16-bit angle: 16384 of 65536 is a quarter turn.
    EXPECT_NEAR(exhaust.azimuth, 90.0f, 1e-3f);
}

TEST_F(EngineSoundTest, EachFrameDrivesTheExhaustPlayerAndTheSubmix)
{
    SFXObj_Engine& e = Make("tuner");
    e.SetupLoadData();
    Loaded("exhaust.xft", Table(1000.0f, 10000.0f));
    e.InitSFX();
    ASSERT_TRUE(e.m_bIsEnabled);
    car->mMatrix.v0 = bVector4(1.0f, 0.0f, 0.0f, 0.0f);
    car->mMatrix.v3 = bVector4(0.0f, 0.0f, 0.0f, 1.0f);
    // Player one's camera 10 ahead: the exhaust's back is turned, its bias held at 0.5.
    CameraMover mover(View::PLAYER1, CM_STILL);
    // The camera is a global, so its key is kept and put back at the end. The one fatal check
    // comes before this line, so no failure can skip the restore.
    const CameraParams saved = Player1Camera.CurrentKey;
    Player1Camera.CurrentKey.Position = bVector3(10.0f, 0.0f, 0.0f);
    // The sound side's camera position is set to the same point as the view's key, so both agree
    // that the camera is in front.
    SndCamera::m_CurCamPos[0] = {10.0f, 0.0f, 0.0f};
    ctl.m_fEngineVol = 1.0f;
    ctl.m_fEng_Trq = 50.0f;
    ctl.m_fRpmRatio = 0.5f;
    ctl.m_fSlickoRpm = 3000.0f;
    ctl.m_InterpolatedThrottlePos.CurValue = 0.75f;
    SetOutput(4, 16384);
    SetOutput(7, 8192);
    e.ProcessUpdate();
    EXPECT_FLOAT_EQ(*e.mExhaustPlayer.GetInParameter(0, 0, 1, 3), 3000.0f);
    EXPECT_FLOAT_EQ(*e.mExhaustPlayer.GetInParameter(0, 1, 1, 3), 0.5f);
    EXPECT_FLOAT_EQ(*e.mExhaustPlayer.GetInParameter(0, 2, 1, 3), 0.75f);
    zyl::Audio::VoiceBuilder::EngineSubmix_Patch* p = Submix();
    // The harmonic filter follows the RPM: harmonic 8 times 3000 over 120 is 200 Hz. Its gain and
    // Q come straight from the data.
    EXPECT_NEAR(Param<float>(p, p->Frequency_9162D1AC_Handle), 8.0f * 3000.0f / 120.0f, 1e-3f);
    EXPECT_NEAR(Param<float>(p, p->Gain_2F40F6EA_Handle), 1.5f, 1e-6f);
    EXPECT_NEAR(Param<float>(p, p->Q_4CAC466B_Handle), 2.0f, 1e-6f);
    EXPECT_NEAR(Param<float>(p, p->Gain_64B6F2EC_Handle), 0.5f * 16384.0f / 32767.0f, 1e-4f) << "bias x data 1 x volume";
    EXPECT_NEAR(Param<float>(p, p->Gain_8512C72F_Handle), 8192.0f / 32767.0f, 1e-4f);

    // Over the limit the dip lowers the RPM by its share of the exhaust's span.
    e.mRevLimitParams.randomRangeVariation = 0.0f;
    e.mRevLimitParams.verylongProbability = 0.0f;
    ctl.m_fRpmRatio = 1.0f;
    ctl.m_fEng_Trq = 100.0f;  // beyond the long threshold
    e.ProcessUpdate();        // frame 0: no dip yet
    e.ProcessUpdate();        // frame 1: half the long drop
    // Half of the 0.15 drop is 0.075 of the 8997 span, about 675, so the player is given roughly
    // 2325 RPM.
    EXPECT_NEAR(*e.mExhaustPlayer.GetInParameter(0, 0, 1, 3), 3000.0f - 0.075f * e.mRpmRange, 0.05f);
    // With a span of zero the check above would pass at 3000; this one makes sure that the RPM
    // really fell.
    EXPECT_LT(*e.mExhaustPlayer.GetInParameter(0, 0, 1, 3), 3000.0f);
    Player1Camera.CurrentKey = saved;
}

TEST_F(EngineSoundTest, OnlyThePlayersCarWhoseDataAsksGetsTheWhine)
{
    // Tuner's data asks for the whine, so the AI racer case shows the context alone refusing it.
    // Exotic's data says 0, so the player's context is not enough either.
    const struct {
        const char* vehicle;
        Sound::Context context;
        bool whine;
    } cases[] = {{"tuner", Sound::CONTEXT_PLAYER, true},
                 {"tuner", Sound::CONTEXT_AIRACER, false},
                 {"exotic", Sound::CONTEXT_PLAYER, false}};
    for (const auto& c : cases) {
        SFXObj_Engine& e = Make(c.vehicle, c.context);
        e.SetupLoadData();
        Loaded("exhaust.xft", Table(1000.0f, 10000.0f));
        e.InitSFX();
        EXPECT_EQ(e.m_pTranny != nullptr, c.whine) << c.vehicle << " " << c.context;
        // The check above is not fatal, so this guard keeps a missing whine from being
        // dereferenced.
        if (e.m_pTranny != nullptr) {
            EXPECT_EQ(e.m_pTranny->mData.car_class, 7);
            EXPECT_EQ(e.m_pTranny->mData.rEVERB_AND_FILTERS_Dry, 32767);
            car->mFWSpeed = 10.0f;
            SetOutput(3, 1234);
            e.ProcessTranny();
            // A forward speed of 10 becomes a magnitude of 150, while mixer output 3 passes to the
            // volume as it is.
            EXPECT_EQ(e.m_pTranny->mData.magnitude, 150);
            EXPECT_EQ(e.m_pTranny->mData.vOL, 1234);
        }
        engine.reset();
        for (tAudioAssetInfo* bank = (*sound)->mpAudioAssetManager->mAssetInfo[3], *a = bank; a != bank + 8; ++a)
            a->Reset();
    }
}

// The bank's name comes from the audiosystem collection of the suite's vault. Outside the front
// end the same call must queue nothing.
TEST_F(EngineSoundTest, TheOneShotEffectsBankLoadsInTheFrontEndOnly)
{
    AudioAssetManager* assets = (*sound)->mpAudioAssetManager;
    for (eSndGameMode mode : {SND_FRONTEND, SND_MODE_NONE}) {
        assets->ResetLoadingData(eBankTypeSelector_All);
        (*sound)->m_eSndGameMode = mode;
        SFX_Common common;
        common.SetupLoadData();
        // Fatal, because the first entry of the list is read next and exists just when the count
        // is right.
        ASSERT_EQ(assets->mNumCurrentAsync, mode == SND_FRONTEND ? 1 : 0) << mode;
        if (mode != SND_FRONTEND) continue;
        const tAsyncInfo& r = *assets->mCurrentAsyncList[0];
        EXPECT_STREQ(r.filename.GetString(), "fe_effects.bnk");
        EXPECT_EQ(r.dataPathIdx, eAssetDataPath_FE);
        EXPECT_EQ(r.bankID, 0);
        EXPECT_EQ(r.assetType, 2);
    }
}

}  // namespace
