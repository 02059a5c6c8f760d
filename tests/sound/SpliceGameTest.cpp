// The game's splice manager, its splice loops and the hardware splicer voice.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "../audio/SplicerTestSupport.h"
#include "GamePatchTestSupport.h"
#include "lib/SampleFileWriter.h"
#include "sound/ZylSpliceManager.h"
#include "sound/voice/HwSplicerVoice.h"

using namespace zyl::Audio;
using namespace zyl::Audio::Splicer;
using ::testing::HasSubstr;

namespace {

// Overriding GetVoiceFactory sends the manager's voices to a fake factory, so a test can count
// them, read their gain and end them by hand without audio hardware.
struct FakeVoiceSpliceManager : ZylSpliceManager {
    SpliceVoiceFactory* GetVoiceFactory() override { return &factory; }
    splicertest::FakeFactory factory;
};

struct GameSpliceManagerTest : ::testing::Test {
    GameSpliceManagerTest() { m.Initialize(); }
    // Destroy runs while the fake factory is still alive. The factory is a member of the derived
    // manager, so by the time the base destructor ran it would be gone.
    ~GameSpliceManagerTest() override { m.Destroy(); }
    FakeVoiceSpliceManager m;
};

TEST_F(GameSpliceManagerTest, TypesAboveTwoStopAndAnUnloadedBankGivesASilentSplice)
{
    EXPECT_THAT(FailureOf([&] { m.StartSplicePlayback(3, 0); }),
                HasSubstr("SpliceType > SPLICE_TYPE_UNKNOWN && SpliceType < MAX_NUM_SPLICE_TYPE"));
    EXPECT_THAT(FailureOf([&] { m.StartSplicePlayback(-1, 0); }), HasSubstr("SpliceType"));
    // A bank that is not loaded is no error: the caller gets a real Splice with null data that
    // does not play, and still has to delete it.
    Splice* s = m.StartSplicePlayback(0, 4);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->mpData, nullptr);
    EXPECT_FALSE(s->IsPlaying());
    delete s;
}

TEST_F(GameSpliceManagerTest, ALoopRestartsAfterItsOverlapAndSkipsWhileTwoSound)
{
    SPLICE_SampleRef ref = DefaultSpliceSampleRef(0, 5);
    ref.Duration = 100.0f;  // the voices keep sounding
    SpliceBankSource src = splicertest::BankOfPriorities({});
    SpliceBankSource::Splice splice;
    splice.data = DefaultSpliceData();
    splice.clusters.push_back({0, {ref}});
    src.splices.push_back(splice);
    splicertest::AlignedBank bank(WriteSpliceBank(src));
    ASSERT_TRUE(m.LoadSpliceBank(bank.p, 0, bank.size));

    // The loop starts its first splice in the constructor, fills one of two slots and counts down
    // 500 ms to the next start.
    std::unique_ptr<ZylSpliceLoop> loop(new ZylSpliceLoop(0, 0, 500));
    ASSERT_NE(loop->m_Splice[0], nullptr);
    m.Update(0.1f);
    ASSERT_EQ(m.factory.voices.size(), 1u);
    EXPECT_EQ(m.factory.voices[0]->gain, 0.0f) << "silent until the owner's update";
    SpliceUpdateParams p;
    p.mfDelta = 0.1f;
    // The loop goes first, so a splice it starts or a gain it sets reaches the voices in the same
    // step.
    auto step = [&] {
        loop->Update(p);
        m.Update(0.1f);
    };
    // Five steps of 100 ms bring the count to exactly 0, which is not yet enough: a start needs it
    // below 0, so it comes on the sixth step and resets the count to 500.
    for (int i = 0; i < 5; ++i) step();  // 500 ms: the count reaches 0
    EXPECT_EQ(loop->m_Splice[1], nullptr);
    step();  // below 0: a second instance in the last free slot
    EXPECT_NE(loop->m_Splice[1], nullptr);
    EXPECT_EQ(loop->m_tTimeBeforeRepeat, 500);
    EXPECT_FLOAT_EQ(m.factory.voices[0]->gain, 1.0f);
    // The count runs out again with both slots taken. No third voice is made, but the count is
    // still reset, so the next try is a full overlap away.
    for (int i = 0; i < 6; ++i) step();  // both sound: the start is skipped
    EXPECT_EQ(m.factory.voices.size(), 2u);
    EXPECT_EQ(loop->m_tTimeBeforeRepeat, 500);
    m.factory.voices[0]->playing = false;  // the first ends, its slot frees
    // The vector holds the voices made so far, ended ones included, so 3 means one new start and
    // not three sounding.
    for (int i = 0; i < 6; ++i) step();
    EXPECT_EQ(m.factory.voices.size(), 3u);
    // Destroying the loop has to stop what it still plays; the manager's active count shows it.
    loop.reset();
    EXPECT_EQ(m.miNumberOfActiveSamples, 0);
}

struct SplicerVoiceTest : GamePatchSystem {
    static std::vector<uint8_t> Sample(uint8_t codec, uint8_t channels)
    {
        SampleFileSource s;
        s.codec = codec;
        s.numChannels = channels;
        // 512 frames per channel at a constant level; only codec and channel count differ between
        // the files.
        s.samples.assign(512u * channels, 0.25f);
        return WriteSampleFile(s).ram;
    }
};

TEST_F(SplicerVoiceTest, PlaysMonoAdpcmFromItsStartOnly)
{
    using qv::audio::core::SNDPLAYER_CODEC_GCADPCM;
    using qv::audio::core::SNDPLAYER_CODEC_SIGN16BIG_INT;
    std::vector<uint8_t> mono = Sample(SNDPLAYER_CODEC_GCADPCM, 1);
    std::vector<uint8_t> stereo = Sample(SNDPLAYER_CODEC_GCADPCM, 2);
    std::vector<uint8_t> pcm = Sample(SNDPLAYER_CODEC_SIGN16BIG_INT, 1);
    auto* voice = static_cast<HwSplicerVoice*>(ZylSpliceVoiceFactory::Instance()->CreateVoice());
    ASSERT_NE(voice->mpPatch, nullptr);
    EXPECT_EQ(voice->mSubsystem, eSubSystem_Splicer);
    // Three refusals before the valid call, with a seek table, two channels and the wrong codec in
    // turn. The same voice must still play afterwards.
    EXPECT_THAT(FailureOf([&] { voice->Play(mono.data(), 0.5f, mono.data()); }), HasSubstr("pSeekTable == NULL"));
    EXPECT_THAT(FailureOf([&] { voice->Play(stereo.data(), 0.0f, nullptr); }), HasSubstr("nNumChannels == 1"));
    EXPECT_THAT(FailureOf([&] { voice->Play(pcm.data(), 0.0f, nullptr); }),
                HasSubstr("fileInfo.codec == qv::audio::core::SNDPLAYER_CODEC_GCADPCM"));
    voice->Play(mono.data(), 0.0f, nullptr);
    voice->SetGain(0.5f);
    voice->SetPitch(1.5f);
    voice->SetAzimuth(30.0f);
    // Read before Update, so the setters must write straight through to the patch.
    EXPECT_FLOAT_EQ(Param<float>(voice->mpPatch, voice->mpPatch->Gain_8B96BE6A_Handle), 0.5f);
    EXPECT_FLOAT_EQ(Param<float>(voice->mpPatch, voice->mpPatch->Pitch_1DD7E440_Handle), 1.5f);
    EXPECT_FLOAT_EQ(Param<float>(voice->mpPatch, voice->mpPatch->Pan_angle_25F3A150_Handle), 30.0f);
    voice->Update();
    EXPECT_TRUE(voice->IsPlaying());
    voice->Stop();
    voice->Release();
}

}  // namespace
