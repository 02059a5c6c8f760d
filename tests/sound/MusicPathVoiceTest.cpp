// Music voices on the "Music" patch and the factory that applies the game's
// music volume, low-pass and pause to them.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "audio/AudioTestSupport.h"
#include "audio/controller/ControllerSystem.h"
#include "audio/controller/Patch.h"
#include "audio/product/AudioCore.h"
#include "audio/product/QvPatchManager.h"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "lib/PatchFileWriter.h"
#include "lib/SampleFileWriter.h"
#include "platform/gamefile/bFile.h"
#include "sound/voice/MusicPatch.h"
#include "sound/voice/MusicPathVoice.h"
#include "sound/voice/ZylPathVoiceFactory.h"
#include "support/DiscFileLayer.h"
#include "support/ThrowingAsserts.h"

namespace {

using namespace zyl::Audio;
using VoiceBuilder::Music_Patch;
namespace fs = std::filesystem;
namespace ctl = qv::audio::controller;

// A disc folder with the demo disc's "Music" patch.
void MusicDisc()
{
    static const bool mounted = [] {
        char tmpl[] = "/tmp/zyl-music-XXXXXX";
        const fs::path d = mkdtemp(tmpl);
        fs::create_directories(d / "Sound" / "VoiceBuilder");
        std::ifstream in(ZYL_DEMO_DATA_DIR "/sound/patches/Music.json");
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const PatchFileWriter w = PatchFileWriter::FromJson(text);
        const std::vector<unsigned char> bytes = w.Write();
        std::ofstream(d / "Sound" / "VoiceBuilder" / "Music.ptc", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        MountDiscFileLayer(d.c_str());
        bInitFileSystem();
        return true;
    }();
    (void)mounted;
}

struct Enumerator : GamePatchesEnumerator {
    void AddPatches(PatchRegistryList& list) override { list.Add(registry); }
    PatchRegistry* registry = nullptr;
};

struct MusicPathVoiceTest : AudioSystem {
    void SetUp() override
    {
        MusicDisc();
        AudioSystem::SetUp();
        SetPermMemAllocator(&allocator);
        SetTempMemAllocator(&allocator);
        patches.registry = Music_Patch::getPatchRegistry();
        manager.Init(&allocator);
        manager.RegisterPatches(&patches);
        system->Lock();
        manager.RegisterPlugins(system->GetPlugInRegistry());
        manager.LoadPatchData(&allocator);
        core.mpPatchManager = &manager;
        core.mpQVAudioCore = system;
        core.Initialize(system);
        MusicPathVoice::spAudioCoreInterim = &core;
        SampleFileSource s;
        s.numChannels = 2;
        s.samples.assign(64, 0.0f);
        sample = WriteSampleFile(s).ram;
    }
    void TearDown() override
    {
        factory.Release();
        system->Unlock();
        system->ExecuteCommands();
        MusicPathVoice::spAudioCoreInterim = nullptr;
        // The registry outlives the test: it gives its file up for the next.
        Music_Patch::getPatchRegistry()->mPatchData = nullptr;
        manager.mQvAudioControllerSystem->~System();
        operator delete(manager.mQvAudioControllerSystem, kMemCategory_Audio, "", 0);
        manager.mQvAudioControllerSystem = nullptr;
        SetPermMemAllocator(nullptr);
        SetTempMemAllocator(nullptr);
        AudioSystem::TearDown();
    }
    MusicPathVoice* Create(Path::PathVoice::eVoiceType type = Path::PathVoice::eStream)
    {
        return static_cast<MusicPathVoice*>(factory.CreateVoice(sample.data(), 3, type));
    }
    void Settle()
    {
        system->Unlock();
        system->ExecuteCommands();
        system->Lock();
    }
    template <typename T>
    static T Param(MusicPathVoice* v, const ctl::ParameterHandle& h)
    {
        T value{};
        v->mpPatch->getQvPatch()->GetParameter(h, value);
        return value;
    }

    Enumerator patches;
    QvPatchManager manager;
    AudioCore core;
    std::vector<uint8_t> sample;
    ZylPathVoiceFactory& factory = ZylPathVoiceFactory::Instance();
};

TEST_F(MusicPathVoiceTest, ANewVoiceIsBuiltForItsSampleAndTakesTheFactorysSettings)
{
    factory.SetVolume(0.5f);
    factory.Pause();
    MusicPathVoice* a = Create();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->mpPatch, nullptr);
    EXPECT_NE(a->mpPatch->mMusicVoice.mQvVoice, nullptr);
    EXPECT_FALSE(a->IsExpelled());
    EXPECT_EQ(Param<int>(a, a->mpPatch->Output_Channels_040B30B0_Handle), 2);
    EXPECT_EQ(Param<float>(a, a->mpPatch->Max_queue_requests_0BB9962B_Handle), 3.0f);
    EXPECT_EQ(Param<float>(a, a->mpPatch->Pause_control_591B02C5_Handle), 1.0f) << "made while paused";
    EXPECT_EQ(Param<float>(a, a->mpPatch->Gain_3516C2F4_Handle), 0.0f) << "no engine gain yet";
    EXPECT_EQ(Param<float>(a, a->mpPatch->Gain_BBC8AB9B_Handle), 1.0f);
    EXPECT_TRUE(a->mbHasStream);
    EXPECT_EQ(a->mSubsystem, eSubSystem_Path);
    EXPECT_EQ(a->mVoiceType, eVoiceType_Sw);
    EXPECT_EQ(a->mCustomPlayerId, -1);

    // The engine's gain times the game's volume, whichever comes last.
    a->SetGain(0.8f);
    EXPECT_FLOAT_EQ(Param<float>(a, a->mpPatch->Gain_3516C2F4_Handle), 0.4f);
    factory.SetVolume(0.25f);
    EXPECT_FLOAT_EQ(Param<float>(a, a->mpPatch->Gain_3516C2F4_Handle), 0.2f);

    factory.Resume();
    EXPECT_EQ(Param<float>(a, a->mpPatch->Pause_control_591B02C5_Handle), 0.0f);
    // Requests go to the sample player and are numbered by it.
    EXPECT_EQ(a->Play(0.0, 0.0, sample.data(), nullptr, 0, 1.0f), 1.0f);
    EXPECT_EQ(a->Play(0.5, 0.0, sample.data(), nullptr, 0, 1.0f), 2.0f);
    a->StopPlaying();
    factory.SetLowPass(4000);
    EXPECT_EQ(Param<float>(a, a->mpPatch->Frequency_FDF2EE40_Handle), 4000.0f);
    a->SetPitch(1.5f);
    EXPECT_EQ(Param<float>(a, a->mpPatch->Pitch_AD85BD6A_Handle), 1.5f);

    // A bank voice has no stream; the newest is first and both take changes.
    MusicPathVoice* b = Create(Path::PathVoice::eRamTrack);
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->mbHasStream);
    EXPECT_EQ(factory.mVoicesList[0], b);
    EXPECT_EQ(factory.mVoicesList[1], a);
    factory.Pause();
    EXPECT_EQ(Param<float>(a, a->mpPatch->Pause_control_591B02C5_Handle), 1.0f);
    EXPECT_EQ(Param<float>(b, b->mpPatch->Pause_control_591B02C5_Handle), 1.0f);
    factory.Resume();

    // The list holds two: a third is refused and leaves nothing behind.
    // (its core voice goes when the audio core runs its commands).
    Settle();
    const size_t live = allocator.live.size();
    EXPECT_EQ(Create(), nullptr);
    Settle();
    EXPECT_EQ(allocator.live.size(), live);

    a->Release();
    b->Release();
    EXPECT_EQ(factory.mNumVoices, 0);
    factory.SetVolume(0.0f);
}

TEST_F(MusicPathVoiceTest, AVoiceReleasedWhilePinnedGoesWhenUnpinned)
{
    MusicPathVoice* a = Create();
    ASSERT_NE(a, nullptr);
    // A change pins the list; the back end lets its voice go meanwhile.
    MusicPathVoice* pinned[ZylPathVoiceFactory::kMaxVoices];
    const int n = factory.GetVoicesList(pinned);
    ASSERT_EQ(n, 1);
    a->Release();
    EXPECT_EQ(factory.mNumVoices, 1) << "still pinned";
    EXPECT_NE(a->mpPatch, nullptr);
    Settle();
    const size_t live = allocator.live.size();
    factory.ReleaseVoicesList(pinned, n);
    Settle();
    EXPECT_LT(allocator.live.size(), live) << "deleted on the unpin";
    EXPECT_EQ(factory.mNumVoices, 0);
}

TEST_F(MusicPathVoiceTest, AVoiceWithoutItsPatchStopsByName)
{
    ThrowingAsserts asserts;
    MusicPathVoice v(Path::PathVoice::eStream);
    for (auto call : {+[](MusicPathVoice& x) { x.Pause(); }, +[](MusicPathVoice& x) { x.SetGain(1.0f); },
                      +[](MusicPathVoice& x) { (void)x.IsExpelled(); }}) {
        try {
            call(v);
            ADD_FAILURE() << "ran without a patch";
        } catch (const AssertionThrown& e) {
            EXPECT_NE(std::string(e.what()).find("mpPatch"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
