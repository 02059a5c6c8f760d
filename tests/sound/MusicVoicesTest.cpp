// The music object's hold on the music voices: each frame the voices take
// the music state's mixer outputs, volume (times the track's) and low-pass.
#include "lib/SampleFileWriter.h"
#include "sound/GamePatchTestSupport.h"
#include "sound/music/SFXObj_DynMusic.h"
#include "sound/music/MusicTracksManager.h"
#include "sound/music/SFXCTL_DynMusic.h"
#include "sound/voice/MusicPathVoice.h"
#include "sound/voice/ZylPathVoiceFactory.h"

namespace {

using namespace zyl::Audio;

// Feeds SFXObj_DynMusic::UpdateVoice one hand-packed mixer word per frame and reads the gain and
// low-pass back from the patches of real voices. The voice factory, the track manager and the
// current track id are shared by the whole program, so the test starts them from a known state and
// TearDown puts the factory and the track choice back.
struct MusicVoicesTest : GamePatchSystem {
    void SetUp() override
    {
        GamePatchSystem::SetUp();
        SampleFileSource s;
        s.samples.assign(64, 0.0f);
        sample = WriteSampleFile(s).ram;
    }
    void TearDown() override
    {
        factory.Release();
        SFXCTL_DynMusic::ResetTrackChoice();
        GamePatchSystem::TearDown();
    }
    float Param(MusicPathVoice* v, const qv::audio::controller::ParameterHandle& h)
    {
        return GamePatchSystem::Param<float>(v->mpPatch, h);
    }
    std::vector<uint8_t> sample;
    ZylPathVoiceFactory& factory = ZylPathVoiceFactory::Instance();
};

TEST_F(MusicVoicesTest, TheVoicesFollowTheMixersVolumeAndLowPassAndANewVoiceTakesThemToo)
{
    MusicTracksManager& tracks = MusicTracksManager::Get();
    tracks = MusicTracksManager();
    // The track's own volume of 0.5 halves whatever the mixer gives.
    tracks.AddTrack("t", "T", 0.5f, true);
    SFXCTL_DynMusic::mCurrentTrackId = 0;
    int outputs[16] = {};
    Morvex::DMixIO io;
    io.SetDMixOutputPtr(outputs);
    SFXObj_DynMusic music;
    music.m_pDMixIO = &io;
    music.mbTrackLoaded = true;

    auto* a = static_cast<MusicPathVoice*>(factory.CreateVoice(sample.data(), 3, Path::PathVoice::eStream));
    ASSERT_NE(a, nullptr);
    a->SetGain(1.0f);
    // Gain is volume / 32767 times 0.5: 0x4000 gives about 0.50002 x 0.5, hence the tolerance in
    // the check. The second row repeats the first to cover a frame in which nothing changes.
    const struct {
        int volume, lowPass;
        float gain, hz;
    } frames[] = {{0x4000, 3000, 0.25f, 3000.0f}, {0x4000, 3000, 0.25f, 3000.0f}, {0x7FFF, 25000, 0.5f, 25000.0f},
                  {0, 800, 0.0f, 800.0f}};
    for (const auto& f : frames) {
        // Output 0 is the low half of the word and output 1 the high half.
        outputs[0] = f.volume | f.lowPass << 16;
        music.UpdateVoice();
        EXPECT_NEAR(Param(a, a->mpPatch->Gain_3516C2F4_Handle), f.gain, 1e-4f) << f.volume;
        EXPECT_EQ(Param(a, a->mpPatch->Frequency_FDF2EE40_Handle), f.hz) << f.lowPass;
    }
    // A voice that comes while nothing changes still takes the low-pass.
    auto* b = static_cast<MusicPathVoice*>(factory.CreateVoice(sample.data(), 3, Path::PathVoice::eStream));
    ASSERT_NE(b, nullptr);
    music.UpdateVoice();
    EXPECT_EQ(Param(b, b->mpPatch->Frequency_FDF2EE40_Handle), 800.0f);
    factory.ReleaseVoice(b);
    factory.ReleaseVoice(a);
    // Unhooked before music is destroyed, so its destructor finds neither a loaded track nor a
    // mixer block.
    music.mbTrackLoaded = false;
    music.m_pDMixIO = nullptr;
    tracks = MusicTracksManager();
}

}  // namespace
