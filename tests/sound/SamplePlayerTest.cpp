// The game's sample players on the default sample-player patches: the
// factory's choice of voice, the channel placement, pausing, progress and
// the cop-speech count; and the hardware player's one filter.
#include <cstring>
#include <vector>

#include "audio/core/PlugIn.h"
#include "audio/plugins/HwPlayer.h"
#include "audio/plugins/Pan2D1.h"
#include "audio/plugins/Resample.h"
#include "audio/plugins/Send.h"
#include "audio/qums/QumsDef.h"
#include "lib/DspAdpcmWriter.h"
#include "lib/HwSampleFileWriter.h"
#include "lib/SampleFileWriter.h"
#include "sound/GamePatchTestSupport.h"
#include "sound/voice/HwSamplePlayer.h"
#include "sound/voice/SwSamplePlayer.h"
#include "sound/voice/VoiceStatistics.h"
#include "sound/voice/ZylSamplePlayerFactory.h"
#include "support/HeapBlocks.h"
#include "support/ThrowingAsserts.h"

namespace {

using namespace zyl::Audio;
using qv::audio::core::Pan2D1;
using qv::audio::core::PlugIn;
using P = Snd9::IQumsSamplePlayer;

// Runs the factory against a live audio system. Pcm and Adpcm build samples of 0.1 s, Make asks
// the factory for a player as a patch would, and Attr reads back what reached the plug-ins. The
// three table entries differ in channel count or position, so a test can tell which one an id
// selected.
struct SamplePlayerTest : GamePatchSystem {
    void SetUp() override
    {
        GamePatchSystem::SetUp();
        factory.mbInitialized = true;
        factory.mbEnableDefaultSwVoice = true;
        factory.mbEnableDefaultHwVoice = true;
        // Id 0 would reject a mono sample, id 1 takes stereo only, id 2 is the cop speech.
        factory.mSwPlayerTypes[0] = {eQumsSwVoiceType_Default, 2, true};
        // The second field is the channel count that the entry accepts: with id 1 a stereo sample
        // gets a player and a mono one asserts.
        factory.mSwPlayerTypes[1] = {eQumsSwVoiceType_Default, 2, true};
        factory.mSwPlayerTypes[2] = {eQumsSwVoiceType_Default, 1, true};
        factory.mNumSwPlayerTypes = 3;
        (*sound)->mpVoiceLoopback = &loopback;
    }
    void TearDown() override
    {
        GamePatchSystem::TearDown();
    }
    const void* Pcm(uint8_t channels)
    {
        SampleFileSource src;
        src.numChannels = channels;
        src.samples.assign(3200u * channels, 0.25f);  // 0.1 s
        // The fixture keeps each file because players read from the returned pointer. Adding more
        // files moves the inner vectors without moving their bytes, so earlier pointers stay
        // valid.
        files.push_back(WriteSampleFile(src).ram);
        return files.back().data();
    }
    // In MEM1, where the hardware voices read.
    const void* Adpcm()
    {
        std::vector<s16> pcm(3200, 1000);
        const std::vector<u8> bytes = WriteHwSampleFile({DspAdpcmEncode(pcm.data(), pcm.size())}, 32000, 3200, -1);
        return mem1.Copy(bytes);
    }
    // A player for the sample, with a custom player id unless -1.
    P* Make(const void* sample, int id = -1, std::vector<int32_t> azimuths = {0, 0, 0, 0, 0})
    {
        // The accessor points into this local array, so it is good only for the duration of the
        // CreateInstance call.
        Snd9::QumsDef::PLAYERINPUTSTATE inputs[2] = {};
        inputs[0].type = P::PLAYER_INPUT_VOL;
        inputs[1].type = P::PLAYER_INPUT_USER_FIRST;
        inputs[1].value = id;
        Snd9::QumsPlayerInputAccessor accessor;
        accessor.mInputStates = inputs;
        // Without an id the second input is hidden altogether; the factory sees a patch that has
        // no player id, not one whose id is -1.
        accessor.mNumInputs = id < 0 ? 1 : 2;
        return factory.CreateInstance(sample, 100, azimuths.data(), nullptr, 0, accessor);
    }
    // An attribute once the audio core has run the commands given so far.
    float Attr(const PlugIn* p, int32_t a)
    {
        // Attribute changes are queued for the audio core, so reading without settling first could
        // return the value from before the change.
        Settle();
        float v;
        p->GetAttribute(a, &v);
        return v;
    }

    ZylSamplePlayerFactory factory;
    // The sound system holds a bare pointer to this. As a member it outlives TearDown, where the
    // base fixture shuts the system down.
    VoiceLoopback loopback;
    std::vector<std::vector<uint8_t>> files;
    HeapBlocks mem1;  // the hardware samples
};

TEST_F(SamplePlayerTest, TheCodecAndTheCustomIdPickTheVoice)
{
    P* sw = Make(Pcm(1));
    ASSERT_NE(dynamic_cast<SwSamplePlayer*>(sw), nullptr);
    auto* s = static_cast<SwSamplePlayer*>(sw);
    EXPECT_EQ(s->mSubsystem, eSubSystem_QUMS);
    EXPECT_EQ(s->mCustomPlayerId, -1);
    EXPECT_STREQ(s->mpVoice->mpName, "QUMS software voice");
    EXPECT_GT(s->mfRequestHandle, 0.0f);
    EXPECT_EQ(s->mSampleLength, 0.1);
    sw->Release();

    P* zero = Make(Pcm(1), 0);
    EXPECT_NE(zero, nullptr) << "id 0 never selects an entry";
    zero->Release();
    P* stereo = Make(Pcm(2), 1);
    EXPECT_NE(stereo, nullptr) << "an entry of the sample's channel count";
    stereo->Release();

    // From here to the end of the test a failed assertion throws instead of stopping the run. The
    // refusals below build on each other, each switch staying off for the next, so their order
    // matters.
    ThrowingAsserts asserts;
    EXPECT_THROW(Make(Pcm(1), 1), AssertionThrown) << "the entry takes stereo only";
    // The software default is still on, which shows that an ADPCM sample does not fall back to a
    // software voice.
    factory.mbEnableDefaultHwVoice = false;
    EXPECT_THROW(Make(Adpcm()), AssertionThrown) << "DSP-ADPCM needs the hardware default";
    factory.mbEnableDefaultSwVoice = false;
    EXPECT_THROW(Make(Pcm(1)), AssertionThrown) << "the software default is off";
    // The software default is still off, yet the result is null and no assertion fires: the
    // released state is checked ahead of the voice settings.
    factory.Release();
    EXPECT_EQ(Make(Pcm(1)), nullptr) << "released: no players";
}

TEST_F(SamplePlayerTest, MonoPansAtOnceStereoKeepsItsSpreadUntilTheFirstAzimuth)
{
    // A full turn is 65536 steps, so 16384 is 90 degrees, 32768 is 180 and 8192 is 45.
    auto* mono = static_cast<SwSamplePlayer*>(Make(Pcm(1), -1, {16384, 0, 0, 0, 0}));
    EXPECT_FALSE(mono->mbStaticAzimuth);
    EXPECT_EQ(Attr(mono->mpPan, Pan2D1::ATTRIBUTE_SETPANANGLE), 90.0f);
    // A marker value: had the mono player reset its spread as the stereo one does, this would read
    // 30 afterwards.
    mono->mpPan->SetAttribute(Pan2D1::ATTRIBUTE_SETSOURCEFRONTANGLE, 60.0f);
    mono->SetAzimuth(32768, nullptr);
    EXPECT_EQ(Attr(mono->mpPan, Pan2D1::ATTRIBUTE_SETPANANGLE), 180.0f);
    EXPECT_EQ(Attr(mono->mpPan, Pan2D1::ATTRIBUTE_SETSOURCEFRONTANGLE), 60.0f) << "no reset for mono";
    mono->Release();

    // For stereo the second azimuth, 8192, sets the front spread to 45 degrees, and a pan distance
    // of 0 keeps the pair from being turned.
    auto* stereo = static_cast<SwSamplePlayer*>(Make(Pcm(2), -1, {0, 8192, 0, 0, 0}));
    EXPECT_TRUE(stereo->mbStaticAzimuth);
    EXPECT_EQ(Attr(stereo->mpPan, Pan2D1::ATTRIBUTE_SETPANDISTANCE), 0.0f);
    EXPECT_EQ(Attr(stereo->mpPan, Pan2D1::ATTRIBUTE_SETSOURCEFRONTANGLE), 45.0f);
    stereo->SetAzimuth(16384, nullptr);
    // The first SetAzimuth ends the static placement. The spread goes back to 30 and 110 degrees
    // before the pair is panned as a whole, so the 45 is lost for good.
    EXPECT_FALSE(stereo->mbStaticAzimuth);
    EXPECT_EQ(Attr(stereo->mpPan, Pan2D1::ATTRIBUTE_SETSOURCEFRONTANGLE), 30.0f) << "the panner's default";
    EXPECT_EQ(Attr(stereo->mpPan, Pan2D1::ATTRIBUTE_SETSOURCEREARANGLE), 110.0f);
    EXPECT_EQ(Attr(stereo->mpPan, Pan2D1::ATTRIBUTE_SETPANANGLE), 90.0f);
    stereo->Release();
}

TEST_F(SamplePlayerTest, UnpauseRestoresTheLastPitchAndLevels)
{
    auto* p = static_cast<SwSamplePlayer*>(Make(Pcm(1)));
    // Pitch is in steps of 1/4096, so 8192 plays at 2.0. The dry gain is volume times dry level,
    // each out of 32767; at full volume it is just the dry level.
    p->SetInput(P::PLAYER_INPUT_PITCHMULT, 8192);
    p->SetInput(P::PLAYER_INPUT_VOL, 32767);
    p->SetInput(P::PLAYER_INPUT_DRYLEVEL, 16383);
    p->SetInput(P::PLAYER_INPUT_LOWPASS, 4000);
    EXPECT_EQ(Attr(p->mpLowPass, 0), 4000.0f);
    p->Pause();
    EXPECT_EQ(Attr(p->mpSendDry, qv::audio::core::Send::ATTRIBUTE_SETGAIN), 0.0f);
    EXPECT_EQ(Attr(p->mpResample, qv::audio::core::Resample::ATTRIBUTE_SETPITCH), 0.0f);
    {
        // The block limits throwing to the two misuses. Neither may disturb the remembered values,
        // as Unpause restores from them.
        ThrowingAsserts asserts;
        EXPECT_THROW(p->Pause(), AssertionThrown);
        EXPECT_THROW(p->SetInput(P::PLAYER_INPUT_VOL, 0), AssertionThrown) << "no inputs while paused";
    }
    p->Unpause();
    EXPECT_EQ(Attr(p->mpResample, qv::audio::core::Resample::ATTRIBUTE_SETPITCH), 2.0f);
    EXPECT_FLOAT_EQ(Attr(p->mpSendDry, qv::audio::core::Send::ATTRIBUTE_SETGAIN), 16383.0f / 32767.0f);
    p->Release();
}

TEST_F(SamplePlayerTest, OutputsBeforeTheRequestStartsReportTheWholeLength)
{
    P* p = Make(Pcm(1));
    auto* s = static_cast<SwSamplePlayer*>(p);
    s->mfRequestHandle += 1.0f;  // a request queued behind the current one
    // Filled with -1 so that a zero written by the player can be told from an entry it left alone.
    int32_t out[4] = {-1, -1, -1, -1};
    p->GetOutputs(4, out);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 100);
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(out[3], 0);
    s->mpVoice->mCurrentHomeList = qv::audio::core::VOICEHOME_EXPELLED;
    p->GetOutputs(4, out);
    EXPECT_EQ(out[0], 0) << "an expelled voice reports nothing";
    // The voice never really changed lists, so the marker and the request handle are both put back
    // before Release has to work with them.
    s->mpVoice->mCurrentHomeList = qv::audio::core::VOICEHOME_ACTIVE;
    s->mfRequestHandle -= 1.0f;
    p->Release();
}

TEST_F(SamplePlayerTest, CopSpeechCountsItsVoicesAndStatisticsSeeEveryPlayer)
{
    QumsVoiceTrackingLoopback& cops = loopback.mQumsVoiceTrackLoopback;
    // A player without the cop-speech id: it counts in the statistics but not as cop speech.
    P* other = Make(Pcm(1));
    EXPECT_FALSE(cops.IsCopSpeechPlaying());
    P* first = Make(Pcm(1), 2);
    P* second = Make(Pcm(1), 2);
    EXPECT_TRUE(cops.IsCopSpeechPlaying());
    EXPECT_EQ(loopback.mVoiceStats.GetStatsForSubsystem(eSubSystem_QUMS).currentVoiceCount, 3);
    // One of two is gone and speech is still reported, so the tracker has to keep a count; a
    // simple flag would already be clear.
    first->Release();
    EXPECT_TRUE(cops.IsCopSpeechPlaying());
    second->Release();
    EXPECT_FALSE(cops.IsCopSpeechPlaying());
    other->Release();
    // The same three players, now looked up by voice type instead of subsystem. An explicit
    // release is not counted as a drop.
    const VoiceStatistics::Stats s = loopback.mVoiceStats.GetStatsForType(eVoiceType_Sw);
    EXPECT_EQ(s.currentVoiceCount, 0);
    EXPECT_EQ(s.voiceReleaseCount, 3);
    EXPECT_EQ(s.voiceDropCount, 0);
}

TEST_F(SamplePlayerTest, AHardwarePlayerDrivesItsPlayerAndSetsItsFilterOnUpdate)
{
    using qv::audio::core::HwPlayer;
    auto* hw = dynamic_cast<HwSamplePlayer*>(Make(Adpcm()));
    ASSERT_NE(hw, nullptr);
    EXPECT_EQ(hw->mVoiceType, eVoiceType_Hw);
    EXPECT_STREQ(hw->mpVoice->mpName, "QUMS hardware voice");
    hw->SetInput(P::PLAYER_INPUT_VOL, 16383);
    hw->SetInput(P::PLAYER_INPUT_LOWPASS, 8000);
    hw->SetInput(P::PLAYER_INPUT_HIGHPASS, 200);
    EXPECT_FLOAT_EQ(Attr(hw->mpHwPlayer, HwPlayer::ATTRIBUTE_SETGAIN), 16383.0f / 32767.0f);
    // The gain goes straight through, but the two cut-offs share one filter and are only stored
    // until PostUpdate combines them: type 3, with a bandwidth of 8000 - 200 = 7800.
    EXPECT_EQ(Attr(hw->mpHwPlayer, HwPlayer::ATTRIBUTE_SETFILTERTYPE), 0.0f) << "not before the update";
    hw->PostUpdate();
    EXPECT_EQ(Attr(hw->mpHwPlayer, HwPlayer::ATTRIBUTE_SETFILTERTYPE), 3.0f);
    EXPECT_EQ(Attr(hw->mpHwPlayer, HwPlayer::ATTRIBUTE_SETFILTERBANDWIDTH), 7800.0f);
    hw->Pause();
    // The hardware player has a pause control of its own, where the software player's pause shows
    // as zero gain and zero pitch.
    EXPECT_EQ(Attr(hw->mpHwPlayer, HwPlayer::ATTRIBUTE_SETPAUSECONTROL), 1.0f);
    hw->Unpause();
    EXPECT_EQ(Attr(hw->mpHwPlayer, HwPlayer::ATTRIBUTE_SETPAUSECONTROL), 0.0f);
    {
        ThrowingAsserts asserts;
        EXPECT_THROW(hw->PlayImp(Adpcm(), "x.str", 0), AssertionThrown) << "RAM samples only";
    }
    hw->Release();
}

TEST(HwSamplePlayerFilter, TwoCutOffsBecomeOneFilter)
{
    struct Case {
        int low, high, type;
        float frequency, bandwidth;
    };
    // A low-pass of 65535 and a high-pass of 0 each mean that side is off. With both on, the
    // frequency is the geometric mean and the bandwidth the difference: sqrt(8000 * 200) is
    // 1264.911. In the last row 60000 * 50000 is 3,000,000,000, more than a signed 32-bit int
    // holds, so the product needs a wider type.
    const Case kCases[] = {
        {65535, 0, 0, 0.0f, 0.0f},
        {8000, 0, 1, 8000.0f, 0.0f},
        {65535, 200, 2, 200.0f, 0.0f},
        {8000, 200, 3, 1264.911f, 7800.0f},
        {60000, 50000, 3, 54772.26f, 10000.0f},  // a product past 32 bits
    };
    for (const Case& c : kCases) {
        const HwSamplePlayer::Filter f = HwSamplePlayer::FilterFor(c.low, c.high);
        EXPECT_EQ(f.type, c.type) << c.low << " " << c.high;
        // Only the frequency gets a tolerance, since it comes from a square root; type and
        // bandwidth must match exactly.
        EXPECT_NEAR(f.frequency, c.frequency, 0.01f) << c.low << " " << c.high;
        EXPECT_EQ(f.bandwidth, c.bandwidth) << c.low << " " << c.high;
    }
}

}  // namespace
