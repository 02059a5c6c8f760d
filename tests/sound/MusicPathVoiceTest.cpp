// Music voices on the "Music" patch and the factory that applies the game's
// music volume, low-pass and pause to them.
#include "lib/SampleFileWriter.h"
#include "sound/GamePatchTestSupport.h"
#include "sound/voice/MusicPathVoice.h"
#include "sound/voice/ZylPathVoiceFactory.h"
#include "support/ThrowingAsserts.h"

namespace {

using namespace zyl::Audio;
using VoiceBuilder::Music_Patch;

struct MusicPathVoiceTest : GamePatchSystem {
    void SetUp() override
    {
        GamePatchSystem::SetUp();
        SampleFileSource s;
        s.numChannels = 2;
        s.samples.assign(64, 0.0f);
        sample = WriteSampleFile(s).ram;
    }
    void TearDown() override
    {
        factory.Release();
        GamePatchSystem::TearDown();
    }
    MusicPathVoice* Create(Path::PathVoice::eVoiceType type = Path::PathVoice::eStream)
    {
        return static_cast<MusicPathVoice*>(factory.CreateVoice(sample.data(), 3, type));
    }
    template <typename T>
    static T Param(MusicPathVoice* v, const qv::audio::controller::ParameterHandle& h)
    {
        return GamePatchSystem::Param<T>(v->mpPatch, h);
    }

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
