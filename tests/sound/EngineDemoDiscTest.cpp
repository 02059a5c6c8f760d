// The demo car's engine end to end: its engine audio from the demo
// attributes, the exhaust side's crossfade table as the disc writer makes it,
// the game's patches and a mixing audio core. Revved from idle to the
// limiter, the engine submix's signal fires at the engine controller's
// granular RPM.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "audio/core/Guid.h"
#include "audio/core/Mixer.h"
#include "audio/core/PlugIn.h"
#include "audio/core/Voice.h"
#include "audio/plugins/SubMix.h"
#include "lib/EngineSoundDiscWriter.h"
#include "sound/GamePatchTestSupport.h"
#include "sound/MixCapture.h"
#include "sound/SndCamera.h"
#include "sound/ZubCarStates.h"
#include "sound/Zub_CarState.h"
#include "sound/carsfx/SFXObj_Engine.h"
#include "sound/sfxctl/SFXCTL_Engine_CG.h"
#include "support/DemoVaults.h"
#include "support/EventQueues.h"
#include "support/FakeAudioAssets.h"

namespace {

using namespace qv::audio::core;
using namespace zyl::Audio::AssetManagement;
using zyl::Audio::SFXObj_Engine;

constexpr double kRate = 32000.0;
constexpr int kBlocksPerFrame = 4;  // a sound frame of 1024 samples
constexpr float kFrameSeconds = float(kBlocksPerFrame * Mixer::kBlockFrames) / float(kRate);

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The firing frequency: positive-going zero crossings, each after a dip
// below a tenth of the window's peak.
double FiringHz(const std::vector<float>& x)
{
    float peak = 0.0f;
    for (float v : x) peak = std::fmax(peak, std::fabs(v));
    std::vector<double> at;
    bool armed = false;
    for (size_t i = 1; i < x.size(); ++i) {
        if (x[i] < -0.1f * peak) armed = true;
        if (armed && x[i - 1] < 0.0f && x[i] >= 0.0f) {
            at.push_back(double(i - 1) + x[i - 1] / (x[i - 1] - x[i]));
            armed = false;
        }
    }
    if (at.size() < 2) return 0.0;
    return double(at.size() - 1) * kRate / (at.back() - at.front());
}

struct BigBanks : FakeAudioAssets::FakeGame {
    void GetGameParameters(int& banks, int& slots, int& loads, int& extra) override
    {
        banks = 12, slots = 16, loads = 40, extra = 8;
    }
};

struct EngineDemoDiscTest : GamePatchSystem {
    // The demo attributes, for this suite.
    static inline DemoVaults sVaults;
    static void SetUpTestSuite() { sVaults.Load(false); }
    static void TearDownTestSuite() { sVaults.Unload(); }
    void SetUp() override
    {
        GamePatchSystem::SetUp();

        char tmpl[] = "/tmp/zyl-enginedisc-XXXXXX";
        disc = mkdtemp(tmpl);
        ASSERT_TRUE(EngineSoundDiscWriter::Build(ZYL_DEMO_DATA_DIR, disc.string()));

        system->SetSampleRate(float(kRate));
        mixer = std::make_unique<Mixer>(system);
        ASSERT_TRUE(mixer->IsValid());
        // What reaches "Master", where the engine submix sends: channel 0 recorded.
        qv::audio::core::Param name;
        name.mSafePString = {qv::audio::core::Param::TAG_PSTRING, "Master"};
        qv::audio::core::Param record;
        record.mSafePointer.paramType = qv::audio::core::Param::TAG_POINTER;
        record.mSafePointer.value = &heard;
        const PlugInConfig1 configs[] = {{&name, SubMix::GetPlugInDescRunTime(), 4},
                                         {&record, mix_capture::Capture::Desc(), 4}};
        master = Voice::CreateInstance(system, 3, 2, configs);
        Settle();
        ASSERT_NE(master, nullptr);
        (*sound)->mpAudioAssetManager = AudioAssetManager::Create(&game);
    }
    void TearDown() override
    {
        engine.reset();
        state.m_pCar = nullptr;
        car.reset();
        Settle();
        system->Unlock();
        while (system->mNumActiveVoices) system->mpVoiceListNodes[0].pVoice->ReleaseImmediate(false);
        system->Lock();
        mixer.reset();
        AudioAssetManager::Destroy((*sound)->mpAudioAssetManager);
        (*sound)->mpAudioAssetManager = nullptr;
        GamePatchSystem::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(disc, ec);
    }
    // One sound frame: the object's update, then the frame's blocks mixed.
    void SoundFrame()
    {
        SndBase::m_fDeltaTime = kFrameSeconds;
        engine->ProcessUpdate();
        system->Unlock();
        for (int b = 0; b < kBlocksPerFrame; ++b) {
            system->ExecuteCommands();
            system->mTimerManager.ExecuteTimers(TIMERSTAGE_BEFOREMIXER);
            MixerExecuteParams p{time, system->mpVoiceListNodes, float(kRate), system->mMaxChannels,
                                 system->mNumActiveVoices, 0};
            mixer->Execute(&p);
            time += double(Mixer::kBlockFrames) / kRate;
        }
        system->Lock();
    }

    bool events = (EnsureEventQueues(), true);  // the engine controller subscribes at construction
    std::filesystem::path disc;
    std::vector<uint32_t> table;
    BigBanks game;
    std::unique_ptr<Mixer> mixer;
    double time = 1.0;
    std::vector<float> heard;  // channel 0 of what reaches "Master"
    Voice* master = nullptr;
    int outputs[16] = {};
    int inputs[16] = {};
    Morvex::DMixIO io;
    SFXCTL_Engine_CG ctl;
    ZubTunerCar state;
    std::optional<Zub_CarState> car;
    std::optional<SFXObj_Engine> engine;
};

TEST_F(EngineDemoDiscTest, ARevFromIdleToTheLimiterFiresAtTheGranularRpm)
{
    // The demo car as the player's, its exhaust table loaded where the object asks.
    car.emplace(Attrib::FindCollection(Attrib::Gen::pvehicle::ClassKey(), Attrib::StringHash32("demo_coupe")),
                Sound::CONTEXT_PLAYER, 1, false, nullptr);
    car->mMatrix.v0 = bVector4(1.0f, 0.0f, 0.0f, 0.0f);
    car->mMatrix.v3 = bVector4(0.0f, 0.0f, 0.0f, 1.0f);
    SndCamera::m_CurCamPos[0] = {-10.0f, 0.0f, 0.0f};  // behind the car: the exhaust heard whole
    state.m_eStateType = eMM_PLAYERCAR;
    state.m_pCar = &*car;
    state.mEngineInfo = car->mEngineInfo;
    engine.emplace();
    engine->SetupSFX(&state);
    io.SetDMixInputPtr(inputs);
    io.SetDMixOutputPtr(outputs);
    engine->m_pDMixIO = &io;
    engine->AttachController(&ctl);
    engine->SetupLoadData();
    ASSERT_STREQ(engine->mExhaustStringKey.GetString(), "demo_exhaust.tmx");
    ASSERT_FALSE(engine->m_bUseEnginePlayer);

    const std::string bytes = ReadText(disc / "SOUND" / "Engine" / "SLK" / "demo_exhaust.tmx");
    ASSERT_FALSE(bytes.empty());
    table.resize((bytes.size() + 3) / 4);
    std::memcpy(table.data(), bytes.data(), bytes.size());
    tAudioAssetInfo& slot = (*sound)->mpAudioAssetManager->mAssetInfo[3][15];
    slot.assetStatus = eAssetStatus_Loaded;
    slot.filename = Attrib::StringKey("demo_exhaust.tmx");
    slot.pData = reinterpret_cast<unsigned char*>(table.data());
    slot.dataSize = int(bytes.size());
    slot.refCount = 1;
    engine->InitSFX();
    ASSERT_TRUE(engine->m_bIsEnabled);

    // The mix map's levels: both sides full, the pitch at 0 cents (unity).
    outputs[1] = 32767;          // output 2
    outputs[2] = 32767;          // output 4
    outputs[3] = 32767 << 16;    // output 7, the reverb send
    ctl.m_fEngineVol = 1.0f;
    ctl.m_fEng_Trq = 50.0f;
    ctl.m_InterpolatedThrottlePos.CurValue = 1.0f;

    // Idle, then up through the range in steps held for half a second, then the limiter.
    const float idle = 1000.0f, top = 10000.0f;
    const float steps[] = {idle, 3000.0f, 5500.0f, 8000.0f};
    const int holdFrames = int(0.5f / kFrameSeconds) + 1;
    for (float rpm : steps) {
        ctl.m_fSlickoRpm = rpm;
        ctl.m_fRpmRatio = (rpm - idle) / (top - idle);
        const size_t from = heard.size();
        for (int f = 0; f < holdFrames; ++f) SoundFrame();
        // The second half of the hold: the player has settled on the RPM.
        const std::vector<float> x(heard.begin() + long(from + (heard.size() - from) / 2), heard.end());
        const double want = 8.0 * rpm / 120.0;
        EXPECT_NEAR(FiringHz(x), want, 0.03 * want) << rpm << " RPM";
    }

    // On the limiter the controller asks for the top RPM; the dips pull the
    // heard RPM under it, never under the long dip.
    ctl.m_fSlickoRpm = top;
    ctl.m_fRpmRatio = 1.0f;
    const size_t from = heard.size();
    for (int f = 0; f < 2 * holdFrames; ++f) SoundFrame();
    const std::vector<float> x(heard.begin() + long(from + (heard.size() - from) / 2), heard.end());
    const double hz = FiringHz(x);
    EXPECT_LT(hz, 8.0 * top / 120.0);
    EXPECT_GT(hz, 8.0 * (top - 0.15f * engine->mRpmRange) / 120.0 * 0.97);
}

}  // namespace
