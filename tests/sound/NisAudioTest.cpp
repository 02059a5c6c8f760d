// The cinematic's audio: the scene's stream prepared from its attributes (and
// refused when its name would leave the streams' folder), its volume each
// frame, the exit sound, and the front the scene code calls, with the pause
// and control states it holds while a scene plays.
#include <optional>
#include <vector>

#include "../audio/TrelTestSupport.h"
#include "main/Startup.h"
#include "sound/AudioNis.h"
#include "sound/GamePatchTestSupport.h"
#include "sound/SFXObj_NISStream.h"
#include "sound/STATEMGR_Base.h"
#include "sound/SoundPause.h"
#include "sound/gen/ControlInterfaces.h"
#include "sound/sfxctl/SFXCTL.h"
#include "sound/voice/StreamFilePlayer.h"
#include "tests/sound/CarSoundFixture.h"

namespace {

using namespace zyl::Audio;

// Runs the scene's stream object directly and through the static AudioNis calls, against scenes
// described in a small attribute vault. SetUp hangs the object under a state and a state manager
// and registers that manager as the main one, so that the AudioNis calls reach the same object the
// tests inspect. SetOutput plays the mixer's part, and results are read from the stream player's
// patch, from SoundPause and from the volumes the exit-sound listener collects. SoundPause and the
// audio switch are global and are put back after each test.
const char* const kNisVault = R"({"vaults": [{"name": "db", "database": true, "classes": ["nis"],
  "collections": [
    {"class": "nis", "name": "intro", "fields": {"AudioStreamFileName": "intro.str", "Volume": 0.5}},
    {"class": "nis", "name": "busted", "fields": {"AudioStreamFileName": "intro.str", "VolSlot": 7}},
    {"class": "nis", "name": "silent", "fields": {"Volume": 0.25}},
    {"class": "nis", "name": "missing", "fields": {"AudioStreamFileName": "gone.str"}},
    {"class": "nis", "name": "parent", "fields": {"AudioStreamFileName": "..\\..\\movie.str"}},
    {"class": "nis", "name": "rooted", "fields": {"AudioStreamFileName": "C:movie.str"}},
    {"class": "nis", "name": "long", "fields": {"AudioStreamFileName":
      "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.str"}}
  ]}]})";

// Scenes are asked for by the hash of their collection name, not by the name itself.
unsigned long Scene(const char* name) { return Attrib::StringHash32(name); }

// The main state with its stream object, on the game's audio core, with the
// main sound project subscribed and a listener on the exit sound.
struct NisAudioTest : GamePatchSystem {
    void SetUp() override
    {
        GamePatchSystem::SetUp();
        Trel::System::HostReset();
        Trel::System::SetAllocator(&heap);
        Trel::System::Init();
        // The handle is global and outlives a test, so it is emptied to bind to the project
        // subscribed below and not to an earlier one.
        Trel::gNIS_EXITHandle.mpPrivate = nullptr;
        const std::vector<unsigned char> bytes = TrelImageWriter::FromProject("MAIN_QUMS").Write();
        // Rounded up to whole 32-bit words, which also aligns the image: 10 bytes take (10 + 3) /
        // 4 = 3 words.
        image.resize((bytes.size() + 3) / 4);
        std::memcpy(image.data(), bytes.data(), bytes.size());
        Trel::System::Subscribe(image.data(), uint32_t(bytes.size()), "main");
        ASSERT_EQ(exits.Set(&Trel::NIS_EXITId), Trel::RESULT_OK);
        ASSERT_EQ(Trel::Class::SubscribeConstructorFast(&exits, &exitClient), Trel::RESULT_OK);

        stream = static_cast<SFXObj_NISStream*>(SFXObj_NISStream::CreateObject(0));
        stream->objectID = SndTypeId(eMM_MAIN, 4);
        std::memset(outputs, 0, sizeof outputs);
        io.SetDMixOutputPtr(outputs);
        stream->m_pDMixIO = &io;
        CSTATE_Base* state = CreateSndState<CSTATE_Base>(0);
        // From here the state owns the stream object, and the manager owns the state, so the
        // fixture never deletes either.
        state->m_pHeadSFXObj = stream;
        manager.emplace();
        manager->m_pHeadStateObj = state;
        (*sound)->m_pStateMgr[eMM_MAIN] = &*manager;
        SoundPause::Instance() = SoundPause();
    }
    void TearDown() override
    {
        (*sound)->m_pStateMgr[eMM_MAIN] = nullptr;
        manager.reset();  // the state and its stream object with it
        IsNISAudioEnabled = 1;
        SoundPause::Instance() = SoundPause();
        Trel::System::HostReset();
        GamePatchSystem::TearDown();
    }
    // Two 16-bit outputs share one int, the even one in the low half and the odd one in the high
    // half; output 3 is the high half of outputs[1]. The other half is kept. The value isn't
    // masked, so it must lie in 0 to 65535 or an even output would spill into its neighbour.
    void SetOutput(int n, int value)
    {
        uint32_t& w = reinterpret_cast<uint32_t&>(outputs[n / 2]);
        w = n & 1 ? (w & 0xFFFFu) | uint32_t(value) << 16 : (w & 0xFFFF0000u) | uint32_t(value);
    }
    static void Exit(Trel::Class*, void* data, void* self)
    {
        // The instance's data begins with its volume, the only field kept here.
        static_cast<NisAudioTest*>(self)->exitVolumes.push_back(*static_cast<const int32_t*>(data));
    }

    carsound::SoundVault vault{kNisVault};
    trel_test::CountingHeap heap;
    std::vector<uint32_t> image;
    Trel::ClassHandle exits;
    Trel::ClassConstructorClient exitClient = {{}, Exit, this};
    std::vector<int> exitVolumes;
    int outputs[16];
    Morvex::DMixIO io;
    SFXObj_NISStream* stream = nullptr;
    std::optional<CSTATEMGR_Base> manager;
};

TEST_F(NisAudioTest, AStreamIsPreparedOnlyForAPlainNameOfAFileThere)
{
    // Only "intro" names a file that is there. "silent" has no file name, "missing" names an
    // absent file, and the next three fail on the name itself: a step up the folders, a drive
    // prefix, and too many characters.
    const struct {
        const char* scene;
        bool player;
    } cases[] = {{"intro", true}, {"silent", false}, {"missing", false}, {"parent", false},
                 {"rooted", false}, {"long", false}, {"no such scene", false}};
    for (const auto& c : cases) {
        stream->QueueNISStream(Scene(c.scene), 0);
        EXPECT_EQ(stream->mpStreamPlayer != nullptr, c.player) << c.scene;
        if (!c.player) {
            EXPECT_TRUE(stream->IsNISStreamReady()) << c.scene << ": idle and ready at once";
            EXPECT_EQ(stream->GetNisPlaybackTime(), -1) << c.scene;
        }
        // Leaves no player behind, so each case shows only its own result.
        stream->StopStreamPlayback();
    }
}

TEST_F(NisAudioTest, TheStreamFollowsItsVolumeSlotAndASecondSceneStopsTheFirst)
{
    stream->QueueNISStream(Scene("intro"), 0);
    ASSERT_NE(stream->mpStreamPlayer, nullptr);
    // The collection has no VolSlot, so it takes the intro slot; "busted" below picks its slot
    // with the value 7.
    EXPECT_EQ(stream->mCurVolSlot, eVOL_NIS_INTRO);
    EXPECT_FLOAT_EQ(stream->mfAttribVolume, 0.5f);
    VoiceBuilder::StreamPlayer_Patch* patch = stream->mpStreamPlayer->mpVoice->mpPatch;
    // 16384 / 32768 x 0.5 = 0.25. The check allows only a few rounding steps, so a scale of 32767,
    // giving 0.2500076, would fail it.
    SetOutput(eVOL_NIS_INTRO, 16384);
    stream->ProcessUpdate();
    EXPECT_FLOAT_EQ(Param<float>(patch, patch->Gain_3FE4F692_Handle), 0.25f);

    stream->QueueNISStream(Scene("busted"), 0);
    ASSERT_NE(stream->mpStreamPlayer, nullptr);
    EXPECT_EQ(stream->mCurVolSlot, eVOL_NIS_BUSTED);
    EXPECT_FLOAT_EQ(stream->mfAttribVolume, 1.0f) << "no volume: full";

    stream->QueueNISStream(Scene("silent"), 0);
    EXPECT_EQ(stream->mpStreamPlayer, nullptr) << "the first stream stopped before the next was prepared";
    // The volume is taken even when the scene has no stream, because the exit sound is scaled by
    // it too.
    EXPECT_FLOAT_EQ(stream->mfAttribVolume, 0.25f);
}

TEST_F(NisAudioTest, AFinishedSceneClearsEverySceneStateAndAlwaysPlaysTheExitSound)
{
    SetOutput(eVOL_NIS_BUTTON_THROUGH, 20000);
    AudioNis::QueueNISStream(Scene("silent"), 0);
    // A scene without a stream has nothing to wait for, so it reports ready straight after the
    // call.
    EXPECT_TRUE(AudioNis::IsNISStreamQueued());
    AudioNis::PlayNIS();
    SoundPause& pause = SoundPause::Instance();
    EXPECT_TRUE(pause.IsPaused(eSNDPAUSE_NIS_ON));
    EXPECT_TRUE(pause.IsCtlStateOn(SNDSTATE_NIS_INTRO));
    // Turned on twice on purpose: finishing must clear the state however often it was set.
    pause.SetSoundControlState(eSndState_On, SNDSTATE_NIS_STORY, "scene");
    pause.SetSoundControlState(eSndState_On, SNDSTATE_NIS_STORY, "scene");
    pause.SetSoundControlState(eSndState_On, SNDSTATE_NIS_ARREST, "scene");
    AudioNis::NISFinished();
    for (eSNDCTLSTATE s : {SNDSTATE_NIS_STORY, SNDSTATE_NIS_INTRO, SNDSTATE_NIS_BLK, SNDSTATE_NIS_ARREST})
        EXPECT_FALSE(pause.IsCtlStateOn(s)) << s;
    EXPECT_FALSE(pause.IsPaused(eSNDPAUSE_NIS_ON));
    EXPECT_EQ(exitVolumes, std::vector<int>{5000}) << "0.25 of the button-through output, without a skip";
    // The button-through call sounds the exit by itself, with no PlayNIS or NISFinished around it.
    AudioNis::QueueNISButtonThrough(Scene("silent"), 0);
    EXPECT_EQ(exitVolumes.size(), 2u);
}

TEST_F(NisAudioTest, WithCinematicAudioOffScenesNeverWaitAndNothingPlays)
{
    AudioNis::QueueNISStream(Scene("intro"), 0);
    ASSERT_NE(stream->mpStreamPlayer, nullptr);
    // Switched off only after a stream was prepared, so the checks show that the calls leave an
    // existing stream alone and don't merely find none.
    IsNISAudioEnabled = 0;
    EXPECT_TRUE(AudioNis::IsNISStreamQueued());
    EXPECT_EQ(AudioNis::GetNisPlaybackTime(), -1);
    AudioNis::PlayNIS();
    EXPECT_FALSE(SoundPause::Instance().IsPaused(eSNDPAUSE_NIS_ON));
    AudioNis::NISFinished();
    EXPECT_TRUE(exitVolumes.empty());
    EXPECT_NE(stream->mpStreamPlayer, nullptr) << "untouched";
}

}  // namespace
