// The standard sample players: the voice each codec gets, and how inputs,
// pause and azimuth reach the plug-ins.
#include <cmath>
#include <cstring>

#include "audio/AudioTestSupport.h"
#include "audio/core/PlugInRegistry.h"
#include "audio/plugins/HwPlayer.h"
#include "audio/plugins/HwVoicePlugIns.h"
#include "audio/plugins/Pan2D1.h"
#include "audio/plugins/Resample.h"
#include "audio/plugins/Send.h"
#include "audio/plugins/SimpleEffects.h"
#include "audio/plugins/SubMix.h"
#include "audio/qums/Qums.h"
#include "audio/qums/QumsInstance.h"
#include "audio/qums/QumsStandardSamplePlayer.h"
#include "lib/HwSampleFileWriter.h"
#include "lib/SampleFileWriter.h"
#include "support/HeapBlocks.h"

namespace {

using namespace qv::audio::core;
using namespace Snd9;
typedef IQumsSamplePlayer P;

// Players come from the factory, made under the system lock, and stay in players until TearDown
// releases them. A test runs ExecuteCommands after it creates, feeds or pauses a player and before
// it reads a plug-in attribute back, since the getters look at the plug-in and not at the player.
struct QumsSamplePlayer : MixingSystem {
    void SetUp() override
    {
        MixingSystem::SetUp();
        QumsHostReset();
        // The flag is static and outlives one test's system, so it is cleared here; left true, it
        // would tell the factory that a brand new registry already has the plug-ins.
        QumsStandardSamplePlayerFactory::gQumsPlugInsRegistered = false;
        LayOutSampleBuffers();
        // The game's patches register the send and the submix; the factory looks them up.
        if (!mWithoutSends) {
            system->GetPlugInRegistry()->RegisterPlugInRunTime(Send::GetPlugInDescRunTime());
            system->GetPlugInRegistry()->RegisterPlugInRunTime(SubMix::GetPlugInDescRunTime());
        }
    }
    void TearDown() override
    {
        // Releases come first and their commands are run while the system still exists; only then
        // are the runtime and the mixer taken down.
        for (IQumsSamplePlayer* p : players) p->Release();
        system->ExecuteCommands();
        QumsHostReset();
        MixingSystem::TearDown();
    }
    // A 1 kHz tone: DSP-ADPCM in MEM1 for the hardware, else 16-bit PCM.
    const void* Sample(bool adpcm, uint8_t channels, uint32_t samples = 3200)
    {
        if (adpcm) {
            std::vector<s16> pcm(samples);
            for (uint32_t i = 0; i < samples; ++i) pcm[i] = s16(8000.0 * std::sin(6.283185 * 1000.0 * i / 32000.0));
            // Each channel holds a copy of the same encoded tone, so the channel count changes the
            // file's layout but not what is heard.
            std::vector<DspAdpcmSample> enc(channels, DspAdpcmEncode(pcm.data(), pcm.size()));
            const std::vector<u8> bytes = WriteHwSampleFile(enc, 32000, samples, -1);
            return mem1.Copy(bytes);
        }
        SampleFileSource src;
        src.numChannels = channels;
        // The software samples are a constant 0.25, with one value per sample and channel: 3200
        // stereo samples make 6400 values.
        src.samples.assign(size_t(samples) * channels, 0.25f);
        // The returned address stays valid when files grows, because moving an inner vector keeps
        // its buffer.
        files.push_back(WriteSampleFile(src).ram);
        return files.back().data();
    }
    // Creates a player, records it for TearDown and runs the queued commands. The result is null
    // both when the factory gives nothing and when the player is of another class than T; in the
    // second case it is already in players and still gets released.
    template <typename T>
    T* Make(const void* sample, int32_t priority = 100, std::vector<int32_t> azimuth = {0, 0, 0, 0, 0})
    {
        system->Lock();
        IQumsSamplePlayer* p = factory.CreateInstance(sample, priority, azimuth.data(), nullptr, 0, accessor);
        system->Unlock();
        if (p) players.push_back(p);
        system->ExecuteCommands();
        return dynamic_cast<T*>(p);
    }
    // Builds a voice with a submix as its single plug-in and returns that plug-in, or null if no
    // voice was made. The voice is not put in players, so the release loop in TearDown does not
    // cover it.
    PlugIn* NewSubMix()
    {
        Param ctor[SubMix::NUM_CONSTRUCTORPARAMS];
        InitConstructorParams(system, SubMix::GetPlugInDescRunTime(), ctor);
        const PlugInConfig1 c{ctor, system->GetPlugInRegistry()->RegisterPlugInRunTime(SubMix::GetPlugInDescRunTime()), 6};
        system->Lock();
        Voice* v = Voice::CreateInstance(system, 0, 1, &c);
        system->Unlock();
        system->ExecuteCommands();
        return v ? v->GetPlugIn(0) : nullptr;
    }
    // Only the input is set here. The caller runs the commands, and for the hardware filters
    // PostUpdate before them.
    void Input(IQumsSamplePlayer* p, P::InputSelector s, int32_t v)
    {
        system->Lock();
        p->SetInput(s, v);
        system->Unlock();
    }
    static float Attr(const PlugIn* p, int32_t a)
    {
        float v;
        p->GetAttribute(a, &v);
        return v;
    }

    QumsStandardSamplePlayerFactory factory;
    QumsPlayerInputAccessor accessor;
    std::vector<IQumsSamplePlayer*> players;
    std::vector<std::vector<uint8_t>> files;
    HeapBlocks mem1;  // the hardware samples
    bool mWithoutSends = false;  // no patch registered the send and the submix
};

// Before any patch registered the send and the submix, a software sample
// has no voice to be built: the factory gives no player (and leaks none);
// a hardware sample needs neither.
struct QumsSamplePlayerWithoutSends : QumsSamplePlayer {
    // Set in the constructor because SetUp, which reads the flag, runs after it.
    QumsSamplePlayerWithoutSends() { mWithoutSends = true; }
};

TEST_F(QumsSamplePlayerWithoutSends, ASoftwareSampleGetsNoPlayerAndAHardwareOneDoes)
{
    // The interface type is asked for so that null can only mean that the factory gave no player,
    // not that the cast failed.
    EXPECT_EQ(Make<IQumsSamplePlayer>(Sample(false, 1)), nullptr);
    EXPECT_NE(Make<QumsStandardHwSamplePlayer>(Sample(true, 1)), nullptr);
}

TEST_F(QumsSamplePlayer, CodecChoosesTheVoice)
{
    auto* hw = Make<QumsStandardHwSamplePlayer>(Sample(true, 1), 255);
    ASSERT_NE(hw, nullptr);
    EXPECT_EQ(hw->mpVoice->mNumPlugIns, 2);
    EXPECT_STREQ(hw->mpVoice->mpName, "Qums Player");
    // The factory's integer priority is in hundredths: 255 * 0.01 = 2.55.
    EXPECT_FLOAT_EQ(hw->mpVoice->mPriority, 2.55f);
    EXPECT_GE(hw->mRequestHandle, 0.0f);
    auto* sw = Make<QumsStandardSamplePlayer>(Sample(false, 1), 0);
    ASSERT_NE(sw, nullptr);
    EXPECT_EQ(sw->mpVoice->mNumPlugIns, 8);
    EXPECT_EQ(sw->mpSendWet, nullptr);
    EXPECT_FLOAT_EQ(sw->mpVoice->mPriority, 0.0f);
    // The buses are set only now, after sw was built. That is why sw has 8 plug-ins and no wet
    // send, while the next player gets a ninth plug-in for it.
    Qums::SetFxBusSubMix(NewSubMix());
    Qums::SetDrySubMix(NewSubMix());
    auto* wet = Make<QumsStandardSamplePlayer>(Sample(false, 2));
    ASSERT_NE(wet, nullptr);
    EXPECT_EQ(wet->mpVoice->mNumPlugIns, 9);
    EXPECT_NE(wet->mpSendWet, nullptr);
    EXPECT_FLOAT_EQ(Attr(wet->mpSendWet, Send::ATTRIBUTE_SETGAIN), 0.0f) << "wet 0 keeps the effect send silent";
    // Priorities 0 to 2.55 all take hardware voices at priority 1.
    for (int32_t priority : {0, 100, 255}) EXPECT_EQ(HwPlayer::AxPriority(float(priority) * 0.01f), 1u);
}

TEST_F(QumsSamplePlayer, HardwareFiltersBecomeOneFilter)
{
    auto* hw = Make<QumsStandardHwSamplePlayer>(Sample(true, 1));
    ASSERT_NE(hw, nullptr);
    // With both limits in force the band's centre is their geometric mean, sqrt(2000 * 500) =
    // 1000, and its width their difference, 1500. A highpass of 0 or a lowpass of 65535 counts as
    // no limit, and the other input gives the frequency unchanged.
    const struct {
        int32_t low, high;
        float type, frequency;
    } cases[] = {{2000, 500, float(HwPlayer::FILTERTYPE_BANDPASS), 1000.0f},
                 {3000, 0, float(HwPlayer::FILTERTYPE_LOWPASS), 3000.0f},
                 {65535, 700, float(HwPlayer::FILTERTYPE_HIGHPASS), 700.0f}};
    for (const auto& c : cases) {
        Input(hw, P::PLAYER_INPUT_LOWPASS, c.low);
        Input(hw, P::PLAYER_INPUT_HIGHPASS, c.high);
        system->Lock();
        // Both inputs are in place before PostUpdate, which merges them into one filter setting;
        // the mSetFilter check at the end shows that nothing is left pending.
        hw->PostUpdate();
        system->Unlock();
        system->ExecuteCommands();
        EXPECT_EQ(Attr(hw->mpHwPlayer, HwPlayer::ATTRIBUTE_SETFILTERTYPE), c.type) << c.low;
        EXPECT_FLOAT_EQ(Attr(hw->mpHwPlayer, HwPlayer::ATTRIBUTE_SETFILTERFREQUENCY), c.frequency) << c.low;
        if (c.type == float(HwPlayer::FILTERTYPE_BANDPASS)) {
            EXPECT_FLOAT_EQ(Attr(hw->mpHwPlayer, HwPlayer::ATTRIBUTE_SETFILTERBANDWIDTH), 1500.0f);
        }
    }
    EXPECT_FALSE(hw->mSetFilter);
}

TEST_F(QumsSamplePlayer, VolumeDryAndPauseReachTheSoftwareVoice)
{
    auto* sw = Make<QumsStandardSamplePlayer>(Sample(false, 1));
    ASSERT_NE(sw, nullptr);
    // Volume and dry level are fractions of 32767 and multiply: 16383 / 32767 * 1 is about
    // 0.49998, hence the tolerance of 1e-4. Pitch has 4096 as unity, so 8192 gives 2.0.
    Input(sw, P::PLAYER_INPUT_VOL, 16383);
    Input(sw, P::PLAYER_INPUT_DRYLEVEL, 32767);
    Input(sw, P::PLAYER_INPUT_PITCHMULT, 8192);
    system->ExecuteCommands();
    EXPECT_NEAR(Attr(sw->mpGain, Gain::ATTRIBUTE_SETGAIN), 0.5f, 1e-4);
    system->Lock();
    sw->Pause();
    system->Unlock();
    system->ExecuteCommands();
    // Pausing zeroes both the pitch and the gain. The player must remember the values it had,
    // because Unpause is given none and has to bring back 2.0 and 0.5.
    EXPECT_EQ(Attr(sw->mpResample, Resample::ATTRIBUTE_SETPITCH), 0.0f);
    EXPECT_EQ(Attr(sw->mpGain, Gain::ATTRIBUTE_SETGAIN), 0.0f);
    system->Lock();
    sw->Unpause();
    system->Unlock();
    system->ExecuteCommands();
    EXPECT_FLOAT_EQ(Attr(sw->mpResample, Resample::ATTRIBUTE_SETPITCH), 2.0f);
    EXPECT_NEAR(Attr(sw->mpGain, Gain::ATTRIBUTE_SETGAIN), 0.5f, 1e-4);
}

TEST_F(QumsSamplePlayer, MonoPansByItsEntryUntilTheFirstAzimuthInput)
{
    // A full turn is 65536 units, so 64 * 256 = 16384 is 90 degrees. The mono sample takes the
    // first of the five entries.
    auto* mono = Make<QumsStandardSamplePlayer>(Sample(false, 1), 100, {64 * 256, 0, 0, 0, 0});
    ASSERT_NE(mono, nullptr);
    EXPECT_FLOAT_EQ(Attr(mono->mpPan2D, Pan2D1::ATTRIBUTE_SETPANANGLE), 90.0f);
    EXPECT_FALSE(mono->mStaticAzimuth);
    system->Lock();
    // Half a turn, 32768, replaces the angle taken from the entry.
    mono->SetAzimuth(32768, nullptr);
    system->Unlock();
    system->ExecuteCommands();
    EXPECT_FLOAT_EQ(Attr(mono->mpPan2D, Pan2D1::ATTRIBUTE_SETPANANGLE), 180.0f);

    // Two channels take the second entry: 32 * 256 = 8192 units, or 45 degrees. Here the entry
    // sets the front angle of the source while the pan distance stays 0.
    auto* stereo = Make<QumsStandardHwSamplePlayer>(Sample(true, 2), 100, {0, 32 * 256, 0, 0, 0});
    ASSERT_NE(stereo, nullptr);
    EXPECT_EQ(Attr(stereo->mpPan2D, HwPan2D::ATTRIBUTE_SETPANDISTANCE), 0.0f);
    EXPECT_FLOAT_EQ(Attr(stereo->mpPan2D, HwPan2D::ATTRIBUTE_SETSOURCEFRONTANGLE), 45.0f);
    EXPECT_TRUE(stereo->mStaticAzimuth);
}

TEST_F(QumsSamplePlayer, OutputsBeforeTheRequestStartsReportTheWholeLength)
{
    // Make is not used because it would run the commands, and the outputs are wanted before that.
    // The temporary azimuth vector lives until the end of the whole call expression, long enough
    // for the factory to read it.
    system->Lock();
    IQumsSamplePlayer* p = factory.CreateInstance(Sample(true, 1, 6400), 100, std::vector<int32_t>(5, 0).data(),
                                                  nullptr, 0, accessor);
    system->Unlock();
    ASSERT_NE(p, nullptr);
    // Recorded by hand so that TearDown releases this player as well.
    players.push_back(p);
    int32_t out[11];
    p->GetOutputs(11, out);
    EXPECT_EQ(out[0], 1);
    // The length is in milliseconds: 6400 / 32000 = 0.2 s, or 200.
    EXPECT_EQ(out[1], 200) << "6400 samples at 32000 Hz";
    EXPECT_EQ(out[2], 0);
}

}  // namespace
