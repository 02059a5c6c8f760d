// The demo disc's sound-module banks end to end: the banks the disc writer
// makes from the text sources, found by the names the demo attributes give,
// added to the module runtime under the sound projects' registry. A menu
// sound played through the menu sound system, a pick-up sound, a scrape, the
// takeover layer and a cop's line make a module instance whose sample, chosen
// and shaped by the class's parameters, reaches the mix.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <list>
#include <string>
#include <vector>

#include "attrib/gen/AttribGen.h"
#include "audio/AudioTestSupport.h"
#include "audio/codec/DecoderRegistry.h"
#include "audio/core/PlugInRegistry.h"
#include "audio/plugins/Send.h"
#include "audio/plugins/SubMix.h"
#include "audio/qums/Qums.h"
#include "audio/qums/QumsInstance.h"
#include "audio/qums/QumsSamplePlayer.h"
#include "lib/ModuleBankDiscWriter.h"
#include "lib/TrelImageWriter.h"
#include "sound/AssetManager.h"
#include "sound/MixCapture.h"
#include "sound/SpeechManager.h"
#include "sound/carsfx/CARSFX_CopSpeech.h"
#include "sound/gen/ControlInterfaces.h"
#include "support/DemoVaults.h"
#include "support/QumsModulePlayers.h"
#include "support/TestSound.h"
#include "support/UiSounds.h"

namespace {

namespace fs = std::filesystem;
using namespace qv::audio::core;
using Snd9::QumsDef::Module;
using Snd9::QumsDef::ModuleBank;

constexpr unsigned int kFrontEndBankKey = 0x4A5AE8A4;  // FrontEndEffectsBank
constexpr unsigned int kInGameBankKey = 0xBDD26BCB;    // InGameBankA

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

DemoVaults sDemoVaults;  // the sound attributes and the front end's, for one suite

// A player's input of that type (its last value).
int PlayerInput(Snd9::QumsDef::PLAYERSTATE* player, uint8_t type)
{
    int value = 0;
    if (!FindPlayerInput(player, type, &value)) ADD_FAILURE() << "no player input of type " << int(type);
    return value;
}

struct ModuleBankDemoDisc : MixingSystem {
    static void SetUpTestSuite() { sDemoVaults.Load(true); }
    static void TearDownTestSuite() { sDemoVaults.Unload(); }
    void SetUp() override
    {
        MixingSystem::SetUp();
        Snd9::QumsHostReset();
        // The game's patches register the decoders, the send and the submix the players use.
        system->GetDecoderRegistry()->RegisterAllDecoders();
        system->GetPlugInRegistry()->RegisterPlugInRunTime(Send::GetPlugInDescRunTime());
        system->GetPlugInRegistry()->RegisterPlugInRunTime(SubMix::GetPlugInDescRunTime());
        LayOutSampleBuffers();
        // What the players send to: a submix whose voice records its loudest channel.
        Param name;
        name.mSafePString = {Param::TAG_PSTRING, "Dry"};
        Param record;
        record.mSafePointer.paramType = Param::TAG_POINTER;
        record.mSafePointer.value = &heard;
        const PlugInConfig1 configs[] = {{&name, SubMix::GetPlugInDescRunTime(), 4},
                                         {&record, mix_capture::Capture::LoudestDesc(), 4}};
        system->Lock();
        Voice* dry = Voice::CreateInstance(system, 3, 2, configs);
        system->Unlock();
        system->ExecuteCommands();
        ASSERT_NE(dry, nullptr);
        Snd9::Qums::SetDrySubMix(dry->GetPlugIn(0));

        // The pick-ups' project beside the front end's the listener subscribed.
        SubscribeProject("pickups");
        ASSERT_GE(Trel::CacheHandlesPickups(), 0);

        char tmpl[] = "/tmp/zyl-modulebanks-XXXXXX";
        disc = mkdtemp(tmpl);
        ASSERT_TRUE(ModuleBankDiscWriter::Build(ZYL_DEMO_DATA_DIR, disc.string()));
    }
    void TearDown() override
    {
        for (ModuleBank* b = Snd9::sndqums.modulebank; b; b = Snd9::sndqums.modulebank) {
            Snd9::Qums::BeginRemoveModuleBank(b->modulebankhandle);
            system->ExecuteCommands();
        }
        Snd9::QumsHostReset();
        MixingSystem::TearDown();
        std::error_code ec;
        fs::remove_all(disc, ec);
    }

    // A sound project's interfaces in the registry; before the bank that binds them.
    void SubscribeProject(const char* project)
    {
        const std::vector<unsigned char> bytes = TrelImageWriter::FromProject(project).Write();
        std::vector<uint32_t>& image = projectImages.emplace_back((bytes.size() + 3) / 4);
        std::memcpy(image.data(), bytes.data(), bytes.size());
        ASSERT_EQ(Trel::System::Subscribe(image.data(), uint32_t(bytes.size()), project), Trel::RESULT_OK) << project;
    }
    // Adds the bank the load attributes name under `key`, from its disc folder.
    int32_t AddBank(unsigned int key, const char* folder)
    {
        const void* p = zyl::Audio::AssetManagement::AssetManager::GetLoadAttributes().GetAttributePointer(key, 0);
        EXPECT_NE(p, nullptr) << "the load attributes name no bank";
        if (!p) return 0;
        const std::string file = static_cast<const Attrib::StringKey*>(p)->GetString();
        const std::string bytes = ReadFile(disc / "SOUND" / folder / file);
        EXPECT_FALSE(bytes.empty()) << folder << "/" << file << " is not on the disc";
        std::vector<uint32_t>& image = images.emplace_back((bytes.size() + 3) / 4);
        std::memcpy(image.data(), bytes.data(), bytes.size());
        return SNDQUMS_addmodulebank(image.data(), nullptr, 0, [](void* i, int32_t, int32_t) { return i; },
                                     uint32_t(bytes.size()), file.c_str());
    }
    // The live instances of the module bound to the class.
    static int Instances(const Trel::InterfaceId& id)
    {
        Trel::ClassHandle cls;
        EXPECT_EQ(cls.Set(&id), Trel::RESULT_OK) << id.pString;
        for (ModuleBank* b = Snd9::sndqums.modulebank; b; b = b->ln.pnext) {
            auto* m = Snd9::QumsDef::At<Module>(b, b->moduleoffset);
            for (uint32_t i = 0; i < b->nummodules; ++i) {
                if (m->classHandle.mpPrivate == cls.mpPrivate) return m->curinstances;
                m = reinterpret_cast<Module*>(reinterpret_cast<uint8_t*>(m) + m->RecordSize());
            }
        }
        return 0;
    }
    // The loudest sample heard over `blocks` blocks of the module timer and the mix.
    float Listen(int blocks)
    {
        heard.clear();
        for (int i = 0; i < blocks; ++i) {
            system->mTimerManager.ExecuteTimers(TIMERSTAGE_BEFORECOMMANDS);
            Frame();
        }
        float peak = 0.0f;
        for (float v : heard) peak = std::fmax(peak, std::fabs(v));
        return peak;
    }

    // A one-shot played out: its loudest over its first blocks, its player's
    // volume, azimuth and (when given) pitch checked, and its instance gone
    // with its sample.
    template <typename Fx>
    float PlayOut(const char* what, Fx* fx, const Trel::InterfaceId& id, int volume, int azimuth, int pitch = -1)
    {
        using P = Snd9::IQumsSamplePlayer;
        EXPECT_NE(fx->mpClass, nullptr) << what;
        if (fx->mpClass == nullptr) return 0.0f;
        EXPECT_EQ(Instances(id), 1) << what;
        const float peak = Listen(4);
        const auto sounding = ModulePlayers(fx->mpClass->mpClassDesc);
        EXPECT_EQ(sounding.size(), 1u) << what;
        if (sounding.size() == 1u) {
            EXPECT_EQ(PlayerInput(sounding[0], P::PLAYER_INPUT_VOL), volume) << what;
            EXPECT_EQ(PlayerInput(sounding[0], P::PLAYER_INPUT_AZIMUTH), azimuth) << what;
            if (pitch >= 0) {
                EXPECT_EQ(PlayerInput(sounding[0], P::PLAYER_INPUT_PITCHMULT), pitch) << what;
            }
        }
        Listen(400);
        EXPECT_EQ(Instances(id), 0) << what << " outlives its sample";
        EXPECT_EQ(Listen(8), 0.0f) << what;
        delete fx;
        return peak;
    }

    TestSound sound;
    uisound::Listener ui;
    std::list<std::vector<uint32_t>> projectImages;
    fs::path disc;
    std::list<std::vector<uint32_t>> images;
    std::vector<float> heard;
};

TEST_F(ModuleBankDemoDisc, MenuSoundsPlayTheirFrontEndModulesIntoTheMix)
{
    ASSERT_GT(AddBank(kFrontEndBankKey, "FE"), 0);
    EXPECT_EQ(Listen(4), 0.0f) << "nothing plays before a sound starts";
    const struct {
        const char* what;
        int trigger;         // a menu trigger, or
        const char* string;  // a UI string of the front end's mapping
        const Trel::InterfaceId* module;
    } cases[] = {
        {"front-end trigger 200", 200, nullptr, &Trel::PlayFrontEndSampleId},
        {"front-end trigger 398", 398, nullptr, &Trel::PlayFrontEndSampleId},
        {"cops-and-robbers trigger 400", 400, nullptr, &Trel::PlayCopsRobbersSampleId},
        {"UI string BTN_CONFIRM", 0, "BTN_CONFIRM", &Trel::PlayCommonSampleId},
    };
    for (const auto& c : cases) {
        if (c.string) sound->PlayFengSoundFromString(c.string);
        else sound->PlayUISoundFX(static_cast<eMenuSoundTriggers>(c.trigger));
        EXPECT_EQ(Instances(*c.module), 1) << c.what << ": the one-shot outlives its released class";
        EXPECT_GT(Listen(8), 0.01f) << c.what;
        // A one-shot ends with its sample and takes its instance with it.
        Listen(40);
        EXPECT_EQ(Instances(*c.module), 0) << c.what;
        EXPECT_EQ(Listen(4), 0.0f) << c.what;
    }
}

TEST_F(ModuleBankDemoDisc, APickUpSoundPlaysItsInGameModuleIntoTheMix)
{
    ASSERT_GT(AddBank(kInGameBankKey, "IG_Global"), 0);
    delete new Trel::FXP_single(7, 32767, 1, 0);
    EXPECT_EQ(Instances(Trel::FXP_singleId), 1);
    EXPECT_GT(Listen(8), 0.01f);
    // A held sound lasts as long as its class.
    auto* held = new Trel::FXP_pers(9, 32767, 50, 1, 0);
    EXPECT_GT(Listen(60), 0.01f);
    EXPECT_GT(Listen(8), 0.01f) << "its loop still sounds";
    delete held;
    Listen(8);
    EXPECT_EQ(Instances(Trel::FXP_persId), 0);
    EXPECT_EQ(Listen(8), 0.0f);
}

// A class's parameters reach its module's player: the id picks the sample,
// the volume, pitch and azimuth play it.
TEST_F(ModuleBankDemoDisc, TheClassParametersChooseAndShapeTheSample)
{
    ASSERT_GT(AddBank(kInGameBankKey, "IG_Global"), 0);
    const auto loudest = [&](auto* sound) {
        delete sound;  // a one-shot outlives its class
        const float peak = Listen(8);
        Listen(60);
        return peak;
    };
    const float pickUp = loudest(new Trel::FXP_single(0, 32767, 1, 0));
    const float common = loudest(new Trel::PlayCommonSample(4, 32767, zyl::Audio::kUnshiftedPitch, 0, 0));
    const float ahead = loudest(new Trel::PlayFrontEndSample(200, 32767, zyl::Audio::kUnshiftedPitch, 0));
    ASSERT_GT(pickUp, 0.05f);
    ASSERT_GT(common, 0.05f);
    ASSERT_GT(ahead, 0.05f);
    const struct {
        const char* what;
        float heard;
        float full;
        float ratio;  // to the first sound of its class at full volume
    } cases[] = {
        {"another pick-up type, another sample", loudest(new Trel::FXP_single(1, 32767, 1, 0)), pickUp, 0.5f},
        {"a type of the same sample", loudest(new Trel::FXP_single(2, 32767, 1, 0)), pickUp, 1.0f},
        {"half the volume", loudest(new Trel::FXP_single(0, 16384, 1, 0)), pickUp, 0.5f},
        {"the back button's sample",
         loudest(new Trel::PlayCommonSample(5, 32767, zyl::Audio::kUnshiftedPitch, 0, 0)), common, 0.5f},
        {"a common id without a sample of its own",
         loudest(new Trel::PlayCommonSample(440, 32767, zyl::Audio::kUnshiftedPitch, 0, 0)), common, 1.0f},
        // Straight ahead the sound is shared between the front speakers.
        {"turned 15 degrees, mostly on one speaker",
         loudest(new Trel::PlayFrontEndSample(200, 32767, zyl::Audio::kUnshiftedPitch, 2731)), ahead, 1.7f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.heard / c.full, c.ratio, 0.1f) << c.what;

    // Half the pitch plays the 0.12 s blip twice as long.
    for (const int pitch : {zyl::Audio::kUnshiftedPitch, zyl::Audio::kUnshiftedPitch / 2}) {
        delete new Trel::PlayFrontEndSample(200, 32767, pitch, 0);
        Listen(26);
        EXPECT_EQ(Instances(Trel::PlayFrontEndSampleId), pitch < zyl::Audio::kUnshiftedPitch ? 1 : 0) << pitch;
        Listen(60);
    }
}

TEST_F(ModuleBankDemoDisc, TheTextDrawLoopTicksUntilItsStop)
{
    ASSERT_GT(AddBank(kFrontEndBankKey, "FE"), 0);
    sound->PlayUISoundFX(UISND_COMMON_TEXT_DRAW);
    EXPECT_GT(Listen(60), 0.01f);
    EXPECT_GT(Listen(8), 0.01f) << "long past one tick";
    EXPECT_EQ(Instances(Trel::PlayCommonSampleId), 1);
    sound->PlayUISoundFX(UISND_COMMON_TEXTDRAW_STOP);
    Listen(8);
    EXPECT_EQ(Instances(Trel::PlayCommonSampleId), 0);
    EXPECT_EQ(Listen(8), 0.0f);
}

// The in-game bank as a race loads it: a scrape and the takeover layer as the
// collision and takeover objects make and steer them, and a cop car's speaker
// saying a line at the mixer's speech volume.
TEST_F(ModuleBankDemoDisc, AScrapeTheTakeoverLayerAndACopsLineAreHeard)
{
    for (const char* project : {"SURFACE", "ENGINES_QUMS2", "QUMS_POLICE_SPEECH"}) SubscribeProject(project);
    ASSERT_GT(AddBank(kInGameBankKey, "IG_Global"), 0);

    // Held sounds: silent until the first update gives them a volume, heard
    // until their class goes.
    const auto held = [&](const char* what, auto* sound, const Trel::InterfaceId& id) {
        ASSERT_NE(sound->mpClass, nullptr) << what;
        EXPECT_EQ(Listen(8), 0.0f) << what;
        sound->SetVolume(20000);
        sound->mpClass->SetMemberData(&sound->mData);
        EXPECT_GT(Listen(40), 0.01f) << what;
        EXPECT_GT(Listen(8), 0.01f) << what << " still sounds";
        delete sound;
        Listen(8);
        EXPECT_EQ(Instances(id), 0) << what;
        EXPECT_EQ(Listen(8), 0.0f) << what;
    };
    held("the scrape", new Trel::FX_Scrape(0, 0, 0, 3, 0, 25000, 0, 32767, 0), Trel::FX_ScrapeId);
    // The demo cars' scrape effects name scrape collections whose effect and
    // terrain the bank plays.
    for (const char* effect : {"car_scrape_wall", "car_scrape_car"}) {
        const Attrib::Gen::effects e(
            Attrib::FindCollection(Attrib::Gen::effects::ClassKey(), Attrib::StringHash32(effect)), 0);
        ASSERT_TRUE(e.IsValid()) << effect;
        const Attrib::RefSpec& audio = e.AudioFX_DEFAULT();
        ASSERT_EQ(audio.GetClassKey(), Attrib::Gen::audioscrape::ClassKey()) << effect;
        const Attrib::Gen::audioscrape scrape(
            Attrib::FindCollection(Attrib::Gen::audioscrape::ClassKey(), audio.GetCollectionKey()), 0);
        ASSERT_TRUE(scrape.IsValid()) << effect;
        ASSERT_GT(scrape.Num_TREL_EFFECT(), 0u) << effect;
        EXPECT_STREQ(scrape.TREL_EFFECT().GetString(), "FX_Scrape") << effect;
        held(effect, new Trel::FX_Scrape(0, 0, 0, scrape.QumsId(), 0, 25000, 0, 32767, 0), Trel::FX_ScrapeId);
    }
    held("the takeover layer", new Trel::CAR_impose(0, 0, 0, 0, 0, 0, 0, 0), Trel::CAR_imposeId);

    // The speaker's own radio hiss, then a line over it.
    int outputs[16] = {};
    int inputs[16] = {};
    Morvex::DMixIO io;
    io.SetDMixOutputPtr(outputs);
    io.SetDMixInputPtr(inputs);
    reinterpret_cast<uint32_t&>(outputs[0]) = uint32_t(24000) << 16;  // output 1, the speech volume
    auto* speaker = new CARSFX_CopSpeech();
    speaker->m_pDMixIO = &io;
    speaker->InitSFX();
    zyl::Audio::SpeechManager& speech = *g_pZubSound->GetSpeechManager();
    speaker->ProcessUpdate();
    const float hiss = Listen(40);
    EXPECT_GT(hiss, 0.0f);
    speech.Update(60.0f);
    speech.AddAction(eSpeechActor_Female);
    speaker->ProcessUpdate();
    EXPECT_EQ(Instances(Trel::Speech_POSId), 1);
    EXPECT_GT(Listen(8), 3.0f * hiss) << "the line";
    Listen(60);
    EXPECT_EQ(Instances(Trel::Speech_POSId), 0) << "a line ends with its sample";
    delete speaker;
    Listen(8);
    EXPECT_EQ(Instances(Trel::Speech_main_perId), 0);
    EXPECT_EQ(Listen(8), 0.0f);
    // The root's manager lets the demo settings go with the test.
    speech.mSettingsAttrib = Attrib::Gen::copspeech(static_cast<Attrib::Collection*>(nullptr), 0);
    speech.mAttribInitialized = false;
}

// A cop car's siren as its sound object drives it (CARSFX_Siren): the SIREN
// class of the siren project binds the in-game bank's module, whose looped
// tone sweeps at the speed of its type (wail, yelp, scream) or falls and
// fades (die), at the class's volume, quieter far away, at its pitch offset
// and pan.
TEST_F(ModuleBankDemoDisc, ASirenWailsYelpsScreamsAndDiesAtItsVolumePitchAndPan)
{
    SubscribeProject("COP_SIREN_QUMS");
    ASSERT_GT(AddBank(kInGameBankKey, "IG_Global"), 0);
    Trel::gSIRENHandle.mpPrivate = nullptr;  // resolved again in this registry
    // The game's start: vOL, pITCH_OFFS, pAN, dISTANCE, tYPE, loPass, hiPass, dry_FX, wet_FX, copSpeed, velocity_Delta.
    auto* siren = new Trel::SIREN(0, 0, 0, 0, 0, 25000, 0, 32767, 0, 0, 0);
    ASSERT_NE(siren->mpClass, nullptr);
    // The module is bound to the very interface the game's handle resolves.
    Trel::ClassHandle cls;
    ASSERT_EQ(cls.Set(&Trel::SIRENId), Trel::RESULT_OK);
    EXPECT_EQ(cls.mpPrivate, Trel::gSIRENHandle.mpPrivate);
    ASSERT_EQ(Instances(Trel::SIRENId), 1);
    const std::vector<Snd9::QumsDef::PLAYERSTATE*> players = ModulePlayers(cls.mpPrivate);
    ASSERT_FALSE(players.empty());
    Snd9::QumsDef::PLAYERSTATE* const player = players.front();
    const auto input = [&](uint8_t type) { return PlayerInput(player, type); };
    using P = Snd9::IQumsSamplePlayer;
    const auto set = [&](int vol, int pitch, int pan, int distance, int type) {
        siren->SetVOL(vol);
        siren->SetPITCH_OFFS(pitch);
        siren->SetPAN(pan);
        siren->SetDISTANCE(distance);
        siren->SetTYPE(type);
        siren->mpClass->SetMemberData(&siren->mData);
    };
    EXPECT_EQ(Listen(8), 0.0f) << "silent at volume 0, as the game creates it";
    // Module time: a block runs the module timer twice (Listen's own call
    // and the frame's commands), each call a share of the update period.
    ASSERT_GT(Snd9::gQumsTimerMultiplier, 0);
    const auto blocks = [](float ms) {
        return int(ms / (2.0f * Snd9::gQumsTimerPeriod / float(Snd9::gQumsTimerMultiplier)) + 0.5f);
    };
    // The pitch over `ms` of module time: its lowest and highest, and the
    // sweep's turns at the top.
    struct Sweep {
        int lowest = 1 << 30, highest = 0, tops = 0;
    };
    const auto sweep = [&](int type, float ms) {
        set(32767, 4096, 0, 0, type);
        Sweep s;
        int previous = input(P::PLAYER_INPUT_PITCHMULT);
        bool rising = false;
        for (int n = blocks(ms); n > 0; --n) {
            Listen(1);
            const int p = input(P::PLAYER_INPUT_PITCHMULT);
            s.lowest = std::min(s.lowest, p);
            s.highest = std::max(s.highest, p);
            if (p < previous && rising) ++s.tops;
            if (p != previous) rising = p > previous;
            previous = p;
        }
        return s;
    };
    sweep(0, 100.0f);  // under way
    ASSERT_GT(Listen(8), 0.05f) << "heard at full volume";
    // A 4 s wail, a 320 ms yelp, a 150 ms scream: 750 to 1500 Hz of the 1 kHz tone.
    const Sweep wail = sweep(0, 8000.0f), yelp = sweep(1, 3200.0f), scream = sweep(2, 3000.0f);
    for (const Sweep& s : {wail, yelp, scream}) {
        EXPECT_LE(s.lowest, 3300);
        EXPECT_GE(s.highest, 5800);
    }
    EXPECT_NEAR(wail.tops, 2, 1);
    EXPECT_NEAR(yelp.tops, 10, 1);
    EXPECT_NEAR(scream.tops, 20, 2);

    // The volume, quieter far away; the pitch offset; the pan.
    set(32767, 4096, 0, 0, 1);
    Listen(8);
    const float near = Listen(30);
    EXPECT_EQ(input(P::PLAYER_INPUT_VOL), 32767);
    set(16384, 4096, 0, 0, 1);
    Listen(8);
    EXPECT_NEAR(Listen(30) / near, 0.5f, 0.1f) << "half the volume";
    set(32767, 4096, 0, 1024, 1);
    Listen(8);
    EXPECT_NEAR(input(P::PLAYER_INPUT_VOL), 16384, 2) << "48 m away or more";
    EXPECT_NEAR(Listen(30) / near, 0.5f, 0.1f) << "48 m away or more";
    set(32767, 2048, 0, 0, 2);
    Listen(2);
    const Sweep octaveDown = [&] {
        Sweep s;
        for (int i = 0; i < 60; ++i) {
            Listen(1);
            s.lowest = std::min(s.lowest, input(P::PLAYER_INPUT_PITCHMULT));
            s.highest = std::max(s.highest, input(P::PLAYER_INPUT_PITCHMULT));
        }
        return s;
    }();
    EXPECT_LE(octaveDown.lowest, 1650) << "half the pitch";
    EXPECT_LE(octaveDown.highest, 3072) << "half the pitch";
    set(32767, 4096, 16384, 0, 1);
    Listen(8);
    EXPECT_EQ(input(P::PLAYER_INPUT_AZIMUTH), 16384);
    EXPECT_GT(Listen(30) / near, 1.2f) << "turned a quarter, on one speaker";

    // Dying: from the top of the sweep the pitch falls and the siren fades out.
    set(32767, 4096, 0, 0, 3);
    Listen(4);
    const int top = input(P::PLAYER_INPUT_PITCHMULT);
    EXPECT_GE(top, 6000);
    Listen(blocks(1000.0f));
    EXPECT_LT(input(P::PLAYER_INPUT_PITCHMULT), top - 1000) << "falling";
    EXPECT_GT(Listen(8), 0.01f) << "still heard";
    Listen(blocks(1600.0f));  // past 2.5 s
    EXPECT_EQ(input(P::PLAYER_INPUT_VOL), 0) << "faded out";
    EXPECT_LT(input(P::PLAYER_INPUT_PITCHMULT), 2400) << "fallen below the sweep";
    EXPECT_EQ(Instances(Trel::SIRENId), 1) << "it lives as long as its class";

    // Turned off, the game deletes its SIREN: the module goes with it.
    delete siren;
    Listen(8);
    EXPECT_EQ(Instances(Trel::SIRENId), 0);
    EXPECT_EQ(Listen(8), 0.0f);
}

// A car's tyre squeal as its skid object drives it (CARSFX_Skids): the
// FX_SKID_NG class binds the in-game bank's module, whose looped squeal
// sounds at the larger of the forward layer's volume and the side layer's
// scaled by the sideways slip, folded so that a slide either way counts the
// same; both through a dead zone, so a car that grips is silent.
TEST_F(ModuleBankDemoDisc, ATyreSquealFollowsTheWheelspinAndTheSlideEitherWay)
{
    SubscribeProject("QUMS_AUDIO_CG");
    ASSERT_GT(AddBank(kInGameBankKey, "IG_Global"), 0);
    Trel::gFX_SKID_NGHandle.mpPrivate = nullptr;  // resolved again in this registry
    // As the game makes it: every field 0 but the unit pitch.
    auto* skid = new Trel::FX_SKID_NG(0, 0, 0, 0, 0, 0, 0, 4096, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(skid->mpClass, nullptr);
    ASSERT_EQ(Instances(Trel::FX_SKID_NGId), 1);
    const std::vector<Snd9::QumsDef::PLAYERSTATE*> players = ModulePlayers(Trel::gFX_SKID_NGHandle.mpPrivate);
    ASSERT_FALSE(players.empty());
    Snd9::QumsDef::PLAYERSTATE* const player = players.front();
    const auto input = [&](uint8_t type) { return PlayerInput(player, type); };
    using P = Snd9::IQumsSamplePlayer;
    const auto set = [&](int forward, int side, int latSlip) {
        skid->SetVOL_Fwd(forward);
        skid->SetVOL_Side(side);
        skid->SetLat_Slip(latSlip);
        skid->mpClass->SetMemberData(&skid->mData);
        Listen(4);
    };
    EXPECT_EQ(Listen(8), 0.0f) << "silent as the game creates it";
    // The filters and levels the game gives it every frame.
    skid->SetLoPass_Skid(25000);
    skid->SetHiPass_Skid(0);
    skid->SetDry_FX(32767);
    skid->SetWet_FX(0);

    // The forward layer's volume (the wheelspin's, from the mixer) and the side
    // layer's with the sideways slip: below 32667 one way, folded above it the
    // other (65334 at no slip). Each is silent up to 500 and full from 4000.
    const struct {
        const char* what;
        int forward, side, latSlip;
        int volume;
    } cases[] = {
        {"a gripping car", 0, 32767, 0, 0},
        {"the wheelspin's dead zone", 500, 0, 0, 0},
        {"half-way up the wheelspin's ramp", 2250, 0, 0, 16383},
        {"full wheelspin", 4000, 0, 0, 32767},
        {"a slide to one side", 0, 32767, 2250, 16383},
        {"the same slide to the other", 0, 32767, 65334 - 2250, 16383},
        {"a hair of slip to the other side", 0, 32767, 65300, 0},
        {"a full slide, the side layer at half", 0, 16384, 32667, 16383},
        {"a full slide, the side layer muted", 0, 0, 32667, 0},
        {"the louder of the two layers", 2250, 32767, 65334 - 4000, 32767},
    };
    for (const auto& c : cases) {
        set(c.forward, c.side, c.latSlip);
        EXPECT_NEAR(input(P::PLAYER_INPUT_VOL), c.volume, 60) << c.what;
    }
    set(4000, 0, 0);
    const float full = Listen(30);
    EXPECT_GT(full, 0.05f) << "heard at full volume";
    set(2250, 0, 0);
    EXPECT_NEAR(Listen(30) / full, 0.5f, 0.1f) << "half the volume";

    // The mixer's pitch and azimuth reach the player as they are.
    skid->SetPitch_Skid(2048);
    skid->SetAzi_Skid(16384);
    set(4000, 0, 0);
    EXPECT_EQ(input(P::PLAYER_INPUT_PITCHMULT), 2048);
    EXPECT_EQ(input(P::PLAYER_INPUT_AZIMUTH), 16384);
    EXPECT_GT(Listen(30) / full, 1.2f) << "turned a quarter, on one speaker";

    // Released at the car's detach, the module goes with its class.
    delete skid;
    Listen(8);
    EXPECT_EQ(Instances(Trel::FX_SKID_NGId), 0);
    EXPECT_EQ(Listen(8), 0.0f);
}

// The player car's wind and road noise as their sound objects drive them
// (CARSFX_WindNoise, CARSFX_RoadNoise): the FX_WIND class binds the in-game
// bank's two noise players, left and right, each at its side's volume and
// azimuth, both at the class's pitch; an FX_ROADNOISE class (one a side)
// binds a noise player at the dry-road volume, azimuth and pitch, and the
// wet-road volume, for roads the demo has none of, plays nothing.
TEST_F(ModuleBankDemoDisc, WindAndRoadNoisePlayAtTheirSidesVolumesPansAndPitch)
{
    for (const char* project : {"ENVIRO_QUMS", "SURFACE"}) SubscribeProject(project);
    ASSERT_GT(AddBank(kInGameBankKey, "IG_Global"), 0);
    using P = Snd9::IQumsSamplePlayer;
    const auto players = [](const auto* fx) { return ModulePlayers(fx->mpClass->mpClassDesc); };
    const auto input = PlayerInput;

    // The wind as the game creates it: silent until the mixer's volumes come.
    auto* wind = new Trel::FX_WIND(4096, 0, 0, 0, 0, 0, 0, 0, 0, 25000, 0, 32767, 0, 15);
    ASSERT_NE(wind->mpClass, nullptr);
    EXPECT_EQ(Instances(Trel::FX_WINDId), 1);
    const auto windAt = [&](int left, int right, int leftAzimuth, int rightAzimuth, int pitch) {
        wind->SetVolume_left(left);
        wind->SetVolume_right(right);
        wind->SetAzimuth_left(leftAzimuth);
        wind->SetAzimuth_right(rightAzimuth);
        wind->SetPitch(pitch);
        wind->mpClass->SetMemberData(&wind->mData);
        Listen(8);
        return Listen(30);
    };
    EXPECT_EQ(windAt(0, 0, 0, 0, 4096), 0.0f);
    const float leftOnly = windAt(32767, 0, 0, 0, 4096);
    EXPECT_GT(leftOnly, 0.01f);
    EXPECT_NEAR(windAt(0, 32767, 0, 0, 4096) / leftOnly, 1.0f, 0.1f) << "the right side alone";
    EXPECT_NEAR(windAt(16384, 0, 0, 0, 4096) / leftOnly, 0.5f, 0.1f) << "half the volume";
    windAt(20000, 10000, 6000, 59536, 6144);
    const auto windPlayers = players(wind);
    ASSERT_EQ(windPlayers.size(), 2u);
    const struct {
        int volume, azimuth;
    } sides[] = {{20000, 6000}, {10000, 59536}};
    for (int side = 0; side < 2; ++side) {
        EXPECT_EQ(input(windPlayers[side], P::PLAYER_INPUT_VOL), sides[side].volume) << side;
        EXPECT_EQ(input(windPlayers[side], P::PLAYER_INPUT_AZIMUTH), sides[side].azimuth) << side;
        EXPECT_EQ(input(windPlayers[side], P::PLAYER_INPUT_PITCHMULT), 6144) << side;
    }
    delete wind;
    Listen(8);
    EXPECT_EQ(Instances(Trel::FX_WINDId), 0);
    EXPECT_EQ(Listen(8), 0.0f);

    // A side's surface loop as Play makes it: silent until its volumes come.
    auto* road = new Trel::FX_ROADNOISE(5, 0, 0, 4096, 0, Trel::FXROADNOISETYPETYPE_LOOP, 0, 0, 25000, 0, 32767, 0);
    ASSERT_NE(road->mpClass, nullptr);
    const auto roadAt = [&](int wet, int dry, int azimuth, int speed) {
        road->SetVolume_wetroads(wet);
        road->SetVolume_dryroads(dry);
        road->SetAzimuth(azimuth);
        road->SetSpeed(speed);
        road->mpClass->SetMemberData(&road->mData);
        Listen(8);
        return Listen(30);
    };
    EXPECT_EQ(roadAt(0, 0, 0, 0), 0.0f);
    EXPECT_EQ(roadAt(32767, 0, 0, 100), 0.0f) << "the wet-road volume";
    const float dry = roadAt(0, 32767, 0, 100);
    EXPECT_GT(dry, 0.01f);
    EXPECT_NEAR(roadAt(0, 16384, 0, 100) / dry, 0.5f, 0.1f) << "half the volume";
    roadAt(0, 24000, 49152, 100);
    const auto roadPlayers = players(road);
    ASSERT_EQ(roadPlayers.size(), 1u);
    EXPECT_EQ(input(roadPlayers[0], P::PLAYER_INPUT_VOL), 24000);
    EXPECT_EQ(input(roadPlayers[0], P::PLAYER_INPUT_AZIMUTH), 49152);
    EXPECT_EQ(input(roadPlayers[0], P::PLAYER_INPUT_PITCHMULT), 4096);
    auto* otherSide = new Trel::FX_ROADNOISE(5, 0, 0, 4096, 0, Trel::FXROADNOISETYPETYPE_LOOP, 0, 0, 25000, 0, 32767, 0);
    EXPECT_EQ(Instances(Trel::FX_ROADNOISEId), 2) << "one a side";
    delete otherSide;
    delete road;
    Listen(8);
    EXPECT_EQ(Instances(Trel::FX_ROADNOISEId), 0);
    EXPECT_EQ(Listen(8), 0.0f);
}

// The player car's gear changes, turbo and nitrous as their sound objects
// drive them (CARSFX_Shift, CARSFX_Turbo, CARSFX_Nitrous): a shift's clunk
// (its id the direction), a blow-off and the nitrous purge are one-shots,
// heard at the class's volume and azimuth and gone with their sample while
// the game still holds the class; the turbo's spool (id 0) loops at its
// volume until its class goes; the nitrous hiss loops at the
// class's volume and pitch until the class sets its stop.
TEST_F(ModuleBankDemoDisc, ShiftsBlowOffsAndNitrousPlayUntilTheirSampleOrTheirStop)
{
    for (const char* project : {"MAIN_QUMS", "TURBO"}) SubscribeProject(project);
    ASSERT_GT(AddBank(kInGameBankKey, "IG_Global"), 0);
    using P = Snd9::IQumsSamplePlayer;
    const auto players = [](const auto* fx) { return ModulePlayers(fx->mpClass->mpClassDesc); };
    const auto oneShot = [&](const char* what, auto* fx, const Trel::InterfaceId& id, int volume, int azimuth) {
        EXPECT_GT(PlayOut(what, fx, id, volume, azimuth), 0.01f) << what;
    };
    const auto shift = [](int id) { return new Trel::FX_SHIFTING_01(id, 26000, 4096, 8192, Trel::FXSHIFTING01TYPETYPE_SHIFT, 0); };
    oneShot("an up-shift", shift(1), Trel::FX_SHIFTING_01Id, 26000, 8192);
    oneShot("a down-shift", shift(0), Trel::FX_SHIFTING_01Id, 26000, 8192);
    oneShot("the brake stab", shift(2), Trel::FX_SHIFTING_01Id, 26000, 8192);
    oneShot("a large blow-off", new Trel::FX_TURBO_01(2, 20000, 1024, 4000, 0, 6000), Trel::FX_TURBO_01Id, 20000, 4000);
    oneShot("a small blow-off", new Trel::FX_TURBO_01(1, 20000, 300, 4000, 0, 6000), Trel::FX_TURBO_01Id, 20000, 4000);
    oneShot("the purge", new Trel::FX_PURGE(24000, 60000, 0, 4096, 25000, 0, 32767, 0), Trel::FX_PURGEId, 24000, 60000);

    // The spool, as the turbo object keeps it: silent until it has a volume.
    auto* spool = new Trel::FX_TURBO_01(0, 0, 0, 0, 0, 0);
    ASSERT_NE(spool->mpClass, nullptr);
    const auto spoolAt = [&](int volume) {
        spool->SetVolume(volume);
        spool->SetPSI(1024);
        spool->mpClass->SetMemberData(&spool->mData);
        Listen(8);
        return Listen(30);
    };
    EXPECT_EQ(spoolAt(0), 0.0f);
    const float full = spoolAt(20000);
    EXPECT_GT(full, 0.002f);
    EXPECT_NEAR(spoolAt(10000) / full, 0.5f, 0.1f) << "half the volume";
    EXPECT_EQ(PlayerInput(players(spool).at(0), P::PLAYER_INPUT_PITCHMULT), 4096);
    Listen(400);
    EXPECT_EQ(Instances(Trel::FX_TURBO_01Id), 1);
    EXPECT_GT(Listen(8), 0.002f) << "the spool loops";
    delete spool;
    Listen(8);
    EXPECT_EQ(Instances(Trel::FX_TURBO_01Id), 0);

    // The nitrous: on until its stop.
    auto* nitrous = new Trel::FX_NITROUS(0, 30000, 16384, 0, 4096, 25000, 0, 32767, 0);
    ASSERT_NE(nitrous->mpClass, nullptr);
    const float burning = Listen(30);
    EXPECT_GT(burning, 0.01f);
    EXPECT_EQ(PlayerInput(players(nitrous).at(0), P::PLAYER_INPUT_VOL), 30000);
    EXPECT_EQ(PlayerInput(players(nitrous).at(0), P::PLAYER_INPUT_AZIMUTH), 16384);
    Listen(400);
    EXPECT_EQ(Instances(Trel::FX_NITROUSId), 1);
    EXPECT_GT(Listen(8), 0.01f) << "the hiss loops while it burns";
    nitrous->SetNIT_STOP(1);
    nitrous->mpClass->SetMemberData(&nitrous->mData);
    Listen(8);
    EXPECT_EQ(Instances(Trel::FX_NITROUSId), 0) << "the stop ends it";
    EXPECT_EQ(Listen(8), 0.0f);
    delete nitrous;
}

// The shift object's sweeteners and reverse whine, and the road noise's
// transitions: each kind picks its sample, played at the class's volume and
// azimuth; a one-shot ends with its sample, the whine with its class.
TEST_F(ModuleBankDemoDisc, SweetenersTheWhineAndRoadTransitionsPlayAtTheirVolumeAndAzimuth)
{
    for (const char* project : {"ENGINES_QUMS2", "SURFACE"}) SubscribeProject(project);
    ASSERT_GT(AddBank(kInGameBankKey, "IG_Global"), 0);
    using P = Snd9::IQumsSamplePlayer;
    const auto players = [](const auto* fx) { return ModulePlayers(fx->mpClass->mpClassDesc); };
    const auto pitch = zyl::Audio::kUnshiftedPitch;
    const auto oneShot = [&](const char* what, auto* fx, const Trel::InterfaceId& id, int volume, int azimuth,
                             int expectedPitch) { return PlayOut(what, fx, id, volume, azimuth, expectedPitch); };
    const auto sweetener = [](int id, int vol) { return new Trel::CAR_SWTN(id, 1, 7200, vol, 8192, 0, 0); };
    const auto transition = [](int kind, int vol, int tPitch) {
        return new Trel::FX_ROADNOISE_TRANS(kind, vol, tPitch, 60000, Trel::FXROADNOISETRANSTYPETYPE_TRANSITION_, 0, 0,
                                            25000, 0, 32767, 0);
    };
    const float engage = oneShot("an engage or accel sweetener", sweetener(1, 24000), Trel::CAR_SWTNId, 24000, 8192, pitch);
    const float curbOn = oneShot("a kerb arrival", transition(0, 15500, 3600), Trel::FX_ROADNOISE_TRANSId, 15500, 60000, 3600);
    ASSERT_GT(engage, 0.01f);
    ASSERT_GT(curbOn, 0.01f);
    const struct {
        const char* what;
        float heard;
        float against;
        float ratio;  // alternate samples are at half the level
    } cases[] = {
        {"a disengage or decel sweetener", oneShot("sweetener 0", sweetener(0, 24000), Trel::CAR_SWTNId, 24000, 8192, pitch),
         engage, 0.5f},
        {"a sweetener at half the volume", oneShot("half", sweetener(1, 12000), Trel::CAR_SWTNId, 12000, 8192, pitch),
         engage, 0.5f},
        {"a kerb departure", oneShot("kerb off", transition(1, 15500, 4400), Trel::FX_ROADNOISE_TRANSId, 15500, 60000, 4400),
         curbOn, 0.5f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.heard / c.against, c.ratio, 0.15f) << c.what;
    EXPECT_GT(oneShot("a spike strip", transition(2, 26000, 4096), Trel::FX_ROADNOISE_TRANSId, 26000, 60000, pitch), 0.01f);
    EXPECT_GT(oneShot("a blow-out", transition(3, 32767, 4096), Trel::FX_ROADNOISE_TRANSId, 32767, 60000, pitch), 0.01f);

    // The whine, as the shift object keeps it in reverse: silent until it has a volume.
    auto* whine = new Trel::CAR_WHINE(0, 0, 0, 0, 0, 0, 25000, 0, 32767);
    ASSERT_NE(whine->mpClass, nullptr);
    EXPECT_EQ(Listen(8), 0.0f);
    whine->SetVOL(6000);
    whine->SetCOMMON_PARAMETERS_AZIMUTH(4000);
    whine->mpClass->SetMemberData(&whine->mData);
    EXPECT_GT(Listen(30), 0.005f);
    EXPECT_EQ(PlayerInput(players(whine).at(0), P::PLAYER_INPUT_VOL), 6000);
    EXPECT_EQ(PlayerInput(players(whine).at(0), P::PLAYER_INPUT_AZIMUTH), 4000);
    Listen(400);
    EXPECT_GT(Listen(8), 0.005f) << "the whine loops";
    delete whine;
    Listen(8);
    EXPECT_EQ(Instances(Trel::CAR_WHINEId), 0);
    EXPECT_EQ(Listen(8), 0.0f);
}

// A traffic car's horn and a world object's fixed emitter share their module:
// the id picks the sample (the demo traffic car's horn, id 1, a two-tone
// chord; any other id the emitter's noise), heard at its volume times its dry
// level (the horn's level falls with distance and fades out through the dry
// level), at its pitch, azimuth and filters. The traffic engine's loop rises
// in pitch with the car's speed (its range, 1024 at 140 mph, one and a half
// times the pitch) and follows the mixer's pitch offset.
TEST_F(ModuleBankDemoDisc, AHornOrAnEmitterByItsIdAndATrafficEngineByItsSpeed)
{
    SubscribeProject("ENVIRO_QUMS");
    ASSERT_GT(AddBank(kInGameBankKey, "IG_Global"), 0);
    using P = Snd9::IQumsSamplePlayer;
    using Snd9::QumsDef::PLAYERSTATE;
    constexpr int kHornId = 1, kEmitterId = 4;
    // The sample the player chose from its group.
    const auto sampleOf = [](PLAYERSTATE* p) {
        const int n = p->psamplegroup->numentries;
        return int(p->psamplegroup->Entries()[std::clamp(p->sampleselect, 0, n - 1)].sampleNum);
    };
    struct Heard {
        float peak = 0.0f;
        int sample = -1;
        std::vector<int> inputs;  // volume, dry, pitch, azimuth, low-pass, high-pass, wet
    };
    const int kinds[] = {P::PLAYER_INPUT_VOL,     P::PLAYER_INPUT_DRYLEVEL, P::PLAYER_INPUT_PITCHMULT,
                         P::PLAYER_INPUT_AZIMUTH, P::PLAYER_INPUT_LOWPASS,  P::PLAYER_INPUT_HIGHPASS,
                         P::PLAYER_INPUT_FXWET0};
    const auto hear = [&](auto* fx) {
        Heard h;
        Listen(8);
        h.peak = Listen(30);
        const auto players = ModulePlayers(fx->mpClass->mpClassDesc);
        EXPECT_EQ(players.size(), 1u);
        if (players.size() == 1u) {
            h.sample = sampleOf(players[0]);
            for (int kind : kinds) h.inputs.push_back(PlayerInput(players[0], uint8_t(kind)));
        }
        delete fx;
        Listen(8);
        return h;
    };
    const auto fixed = [&](int id, int volume, int dry, int pitch, int lowPass) {
        return hear(new Trel::ENV_STATIC(id, volume, pitch, 9000, 0, lowPass, 0, dry, 0));
    };
    const Heard horn = fixed(kHornId, 32767, 32767, 4096, 25000);
    const Heard emitter = fixed(kEmitterId, 32767, 32767, 4096, 25000);
    ASSERT_GT(horn.peak, 0.05f);
    ASSERT_GT(emitter.peak, 0.01f);
    EXPECT_NE(horn.sample, emitter.sample) << "the horn plays the emitters' noise";
    const struct {
        const char* what;
        Heard heard;
        const Heard& like;  // the same sample at full level
        float ratio;
        std::vector<int> inputs;
    } cases[] = {
        {"the horn at full level", horn, horn, 1.0f, {32767, 32767, 4096, 9000, 25000, 0, 0}},
        {"the horn at half its dry level", fixed(kHornId, 32767, 16384, 4096, 25000), horn, 0.5f,
         {32767, 16384, 4096, 9000, 25000, 0, 0}},
        {"the horn fading, at a quarter", fixed(kHornId, 32767, 8192, 4096, 25000), horn, 0.25f,
         {32767, 8192, 4096, 9000, 25000, 0, 0}},
        {"the horn a little higher, filtered", fixed(kHornId, 32767, 32767, 4500, 12000), horn, 1.0f,
         {32767, 32767, 4500, 9000, 12000, 0, 0}},
        {"the emitter at half its volume", fixed(kEmitterId, 16384, 32767, 4096, 25000), emitter, 0.5f,
         {16384, 32767, 4096, 9000, 25000, 0, 0}},
        {"an id with no horn of its own", fixed(0, 32767, 32767, 4096, 25000), emitter, 1.0f,
         {32767, 32767, 4096, 9000, 25000, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.heard.sample, c.like.sample) << c.what;
        EXPECT_NEAR(c.heard.peak / c.like.peak, c.ratio, 0.1f) << c.what;
        EXPECT_EQ(c.heard.inputs, c.inputs) << c.what;
    }
    EXPECT_EQ(Instances(Trel::ENV_STATICId), 0);
    // As many at once as the sound's detail lets the game ask for: four
    // traffic cars' horns and four world objects.
    std::vector<Trel::ENV_STATIC*> together;
    for (int i = 0; i < 8; ++i)
        together.push_back(new Trel::ENV_STATIC(i < 4 ? kHornId : kEmitterId, 32767, 4096, 0, 0, 25000, 0, 32767, 0));
    EXPECT_EQ(Instances(Trel::ENV_STATICId), 8);
    for (const auto* fx : together) delete fx;
    Listen(8);

    // The traffic engine as the traffic engine object steers it.
    const auto engine = [&](int range, int pitchOffset, int volume) {
        return hear(new Trel::FX_TRAFFIC(0, volume, pitchOffset, 30000, range, 15000, 100, 30000, 2000));
    };
    const Heard parked = engine(0, 0, 32767);
    ASSERT_GT(parked.peak, 0.01f);
    const struct {
        const char* what;
        Heard heard;
        int pitch;
        float ratio;  // to the parked car's level
    } revs[] = {
        {"parked", parked, 4096, 1.0f},
        {"at 70 mph", engine(512, 0, 32767), 5120, 1.0f},
        {"at 140 mph or more", engine(1023, 0, 32767), 6142, 1.0f},
        {"parked, its pitch offset down an octave", engine(0, -2048, 32767), 2048, 1.0f},
        {"at 35 mph, coming closer", engine(256, 410, 16384), 5069, 0.5f},
    };
    for (const auto& c : revs) {
        EXPECT_NEAR(c.heard.peak / parked.peak, c.ratio, 0.15f) << c.what;
        ASSERT_EQ(c.heard.inputs.size(), 7u) << c.what;
        EXPECT_EQ(c.heard.inputs[2], c.pitch) << c.what;
        const std::vector<int> rest(c.heard.inputs.begin() + 3, c.heard.inputs.end());
        EXPECT_EQ(rest, (std::vector<int>{30000, 15000, 100, 2000})) << c.what << ": azimuth, filters, wet";
        EXPECT_EQ(c.heard.inputs[1], 30000) << c.what << ": dry";
    }
    EXPECT_EQ(Instances(Trel::FX_TRAFFICId), 0);
}

// The writer refuses a source the game could not use, and writes only into
// the folders the game loads banks from.
TEST(ModuleBankDiscWriterTest, RefusesWhatTheGameCouldNotUseAndWritesOnlyWhereItLoads)
{
    const char* const good = R"({"modules": [{"class": "FXP_single", "components": [
        {"type": 0, "state": [{"zero": 20}]}, {"type": 4, "state": [{"zero": 16}]}]}]})";
    const struct {
        const char* what;
        const char* folder;
        const char* text;
        bool built;
        bool written;
    } cases[] = {
        {"a class of the table", "IG_Global", good, true, true},
        {"a folder the game does not load from", "Other", good, true, false},
        {"a class no project holds", "FE", R"({"modules": [{"class": "NoSuchClass", "components": [
            {"type": 0, "state": [{"zero": 20}]}, {"type": 4, "state": [{"zero": 16}]}]}]})", false, false},
        {"not JSON", "FE", "{\"modules\": [", false, false},
        {"a module without a destroy", "FE", R"({"modules": [{"class": "FXP_single", "components": [
            {"type": 0, "state": [{"zero": 20}]}]}]})", false, false},
        {"parameters the class has", "FE", R"({"modules": [{"class": "FXP_single", "components": [
            {"type": 0, "state": [{"zero": 20}]}, {"type": 1, "state": [{"zero": 16}, {"u8": 4}, {"zero": 19}]},
            {"type": 4, "state": [{"zero": 16}]}]}]})", true, true},
        {"more parameters than the class has", "FE", R"({"modules": [{"class": "FXP_single", "components": [
            {"type": 0, "state": [{"zero": 20}]}, {"type": 1, "state": [{"zero": 16}, {"u8": 5}, {"zero": 23}]},
            {"type": 4, "state": [{"zero": 16}]}]}]})", false, false},
        {"a bank the game would refuse", "FE", R"({"modules": [{"class": "FXP_single", "components": [
            {"type": 0, "state": [{"zero": 20}]}, {"type": 4, "state": [{"zero": 16}]},
            {"type": 77, "state": [{"zero": 4}]}]}]})", false, false},
    };
    for (const auto& c : cases) {
        char tmpl[] = "/tmp/zyl-modulebanksrc-XXXXXX";
        const fs::path root = mkdtemp(tmpl);
        fs::create_directories(root / "src" / "sound" / "modules" / c.folder);
        std::ofstream(root / "src" / "sound" / "modules" / c.folder / "BANK.json") << c.text;
        EXPECT_EQ(ModuleBankDiscWriter::Build((root / "src").string(), (root / "disc").string()), c.built) << c.what;
        EXPECT_EQ(fs::exists(root / "disc" / "SOUND" / c.folder / "BANK.abk"), c.written) << c.what;
        std::error_code ec;
        fs::remove_all(root, ec);
    }
}

}  // namespace
