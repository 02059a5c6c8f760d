// Police speech: which requests the manager takes, the introduction of each
// voice, and the cop car's speaker turning a waiting request into one line
// with the voices at the mixer's volume, place and pitch.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "../audio/TrelTestSupport.h"
#include "audio/core/Voice.h"
#include "sound/SpeechManager.h"
#include "sound/carsfx/CARSFX_CopSpeech.h"
#include "sound/gen/ControlInterfaces.h"
#include "sound/voice/WiiVoice.h"
#include "support/TestSound.h"
#include "tests/sound/CarSoundFixture.h"

namespace {

using namespace trel_test;

// A ForcedPitch of -1 leaves the pitch to the mixer; the other vault below sets a real pitch to
// override it.
const char* const kSpeechVault = R"({"vaults": [{"name": "db", "database": true, "classes": ["copspeech"],
  "collections": [{"class": "copspeech", "name": "settings",
                   "fields": {"MinTimeBetweenTwoSpeech": 5.0, "OnScreenTime": 1.5, "ForcedPitch": -1}}]}]})";
const char* const kForcedPitchVault = R"({"vaults": [{"name": "db", "database": true, "classes": ["copspeech"],
  "collections": [{"class": "copspeech", "name": "settings", "fields": {"ForcedPitch": 5000}}]}]})";

// The vault is declared first, so the settings exist before the manager is built and until after
// it is destroyed.
struct SpeechManagerTest : ::testing::Test {
    carsound::SoundVault vault{kSpeechVault};
    zyl::Audio::SpeechManager speech;
};

// The timer has to pass the least silence, not just reach it: 5.0 s is refused and 5.01 s is
// accepted. Accepting a request sets the timer back to zero, so the next voice, 1 s later, is
// refused and the waiting request stays as it was.
TEST_F(SpeechManagerTest, ARequestNeedsMoreThanTheLeastSilence)
{
    EXPECT_FLOAT_EQ(speech.GetTimeBetweenTwoSpeech(), 5.0f);
    EXPECT_FLOAT_EQ(speech.GetCopOnScreenTime(), 1.5f);
    speech.Update(5.0f);
    speech.AddAction(eSpeechActor_Male1);
    EXPECT_FALSE(speech.mNewAction) << "at exactly the least silence";
    EXPECT_FLOAT_EQ(speech.mTimer, 5.0f) << "a dropped request leaves the timer";
    speech.Update(0.01f);
    speech.AddAction(eSpeechActor_Male1);
    ASSERT_TRUE(speech.mNewAction);
    EXPECT_EQ(speech.mCurrentAction.Actor, eSpeechActor_Male1);
    EXPECT_FLOAT_EQ(speech.mTimer, 0.0f);

    // A second voice inside the silence is dropped, not queued.
    speech.Update(1.0f);
    speech.AddAction(eSpeechActor_Female);
    EXPECT_EQ(speech.mCurrentAction.Actor, eSpeechActor_Male1);
}

TEST_F(SpeechManagerTest, EachVoiceIntroducesItselfOnceAndNoneBeyondTheThird)
{
    // The voices are interleaved to show that the introduction is remembered for each voice
    // separately: Female still introduces herself after Male1 has already spoken a normal line.
    const struct {
        eSpeechActor actor;
        eSpeechActionType type;
    } lines[] = {{eSpeechActor_Male1, eSpeechActionType_Intro},  {eSpeechActor_Male1, eSpeechActionType_Normal},
                 {eSpeechActor_Female, eSpeechActionType_Intro}, {eSpeechActor_Male2, eSpeechActionType_Intro},
                 {eSpeechActor_Female, eSpeechActionType_Normal}, {eSpeechActor_Male2, eSpeechActionType_Normal}};
    for (const auto& line : lines) {
        // Each accepted request zeroes the timer, so every round needs its own 6 s to get past the
        // 5 s silence.
        speech.Update(6.0f);
        speech.AddAction(line.actor);
        ASSERT_TRUE(speech.mNewAction) << line.actor;
        EXPECT_EQ(speech.mCurrentAction.Actor, line.actor);
        EXPECT_EQ(speech.mCurrentAction.ActionType, line.type) << line.actor;
        // Clears the waiting request, so the next round's mNewAction can only come from its own
        // AddAction. The actor goes back to eSpeechActor_Max, as the check after the loop relies
        // on.
        speech.DeleteAction();
    }
    speech.Update(6.0f);
    // Six seconds are enough for a known voice, so only the actor value can be the reason for the
    // refusal. Both the end marker itself and a value beyond it are tried.
    speech.AddAction(eSpeechActor_Max);
    speech.AddAction(static_cast<eSpeechActor>(7));
    EXPECT_FALSE(speech.mNewAction);
    EXPECT_EQ(speech.mCurrentAction.Actor, eSpeechActor_Max);
    EXPECT_FLOAT_EQ(speech.mTimer, 6.0f) << "an unknown voice leaves the timer";
}

// The speaker on a cop car, with the police speech project subscribed and
// listeners on the line events and on the female voice's pitch.
struct CopSpeakerTest : TrelFixture {
    // The order matters: the vault and the subscribed project come first, then the listeners,
    // whose handles resolve against that project, then the mixer blocks, and the speaker last
    // because InitSFX runs with all of these in place.
    void SetUp() override
    {
        // Built here and not in the constructor, so that a derived fixture can still choose
        // another json in its own constructor.
        vault.emplace(json);
        TrelFixture::SetUp();
        // These handles are static and could still hold entries from an earlier test's image; null
        // makes them resolve again.
        Trel::gSpeech_POSHandle.mpPrivate = nullptr;
        Trel::gSpeech_main_perHandle.mpPrivate = nullptr;
        Trel::gPitch_femaleHandle.mpPrivate = nullptr;
        Trel::gVolume_Speech_male_2Handle.mpPrivate = nullptr;
        Subscribe(TrelImageWriter::FromProject("QUMS_POLICE_SPEECH").Write());
        ASSERT_EQ(lines.Set(&Trel::Speech_POSId), Trel::RESULT_OK);
        ASSERT_EQ(Trel::Class::SubscribeConstructorFast(&lines, &lineClient), Trel::RESULT_OK);
        ASSERT_EQ(pitch.Set(&Trel::Pitch_femaleId), Trel::RESULT_OK);
        Trel::GlobalVariable::SubscribeFast(&pitch, &pitchClient);
        ASSERT_EQ(volume.Set(&Trel::Volume_Speech_male_2Id), Trel::RESULT_OK);
        Trel::GlobalVariable::SubscribeFast(&volume, &volumeClient);
        std::memset(outputs, 0, sizeof outputs);
        io.SetDMixOutputPtr(outputs);
        io.SetDMixInputPtr(inputs);
        speaker = new CARSFX_CopSpeech();
        speaker->m_pDMixIO = &io;
        speaker->InitSFX();
    }
    void TearDown() override
    {
        // The speaker owns a persistent sound on the fixture's heap, so it goes before the base
        // class tears the sound system down.
        delete speaker;
        // The root outlives the test: its manager lets the settings go first.
        Speech().mSettingsAttrib = Attrib::Gen::copspeech(static_cast<Attrib::Collection*>(nullptr), 0);
        Speech().mAttribInitialized = false;
        vault.reset();
        TrelFixture::TearDown();
    }
    // Packs two outputs into each int, the odd one in the high half: output 1 is the top of
    // outputs[0], output 2 the bottom of outputs[1]. The value must fit 0 to 65535, since a larger
    // or negative one would spill into the neighbouring output.
    void SetOutput(int n, int value)
    {
        uint32_t& w = reinterpret_cast<uint32_t&>(outputs[n / 2]);
        w = n & 1 ? (w & 0xFFFFu) | uint32_t(value) << 16 : (w & 0xFFFF0000u) | uint32_t(value);
    }
    // Called when a line is constructed; the first two words of its data are the action type and
    // the actor, kept in that order for the comparison.
    static void Line(Trel::Class*, void* data, void* self)
    {
        const int32_t* fields = static_cast<const int32_t*>(data);
        static_cast<CopSpeakerTest*>(self)->spoken.push_back({fields[0], fields[1]});
    }
    static void Value(void* value, void* seen) { static_cast<std::vector<int>*>(seen)->push_back(*static_cast<int*>(value)); }
    zyl::Audio::SpeechManager& Speech() { return *g_pZubSound->GetSpeechManager(); }

    const char* json = kSpeechVault;
    std::optional<carsound::SoundVault> vault;  // the speaker reads it on first use
    TestSound sound;
    Trel::ClassHandle lines;
    Trel::ClassConstructorClient lineClient = {{}, Line, this};
    std::vector<std::vector<int>> spoken;
    Trel::GlobalVariableHandle pitch, volume;
    std::vector<int> pitches, volumes;
    Trel::FunctionClient pitchClient = {{}, Value, &pitches};
    Trel::FunctionClient volumeClient = {{}, Value, &volumes};
    int outputs[16];
    int inputs[16] = {};
    Morvex::DMixIO io;
    CARSFX_CopSpeech* speaker = nullptr;
};

TEST_F(CopSpeakerTest, AWaitingRequestIsSpokenOnceAtTheMixersLevels)
{
    ASSERT_TRUE(speaker->m_bIsEnabled);
    SetOutput(1, 20000);  // volume
    SetOutput(2, 4500);   // pitch, as ForcedPitch is -1
    speaker->ProcessUpdate();
    EXPECT_TRUE(spoken.empty()) << "nothing waits";
    // Pitch and volume are sent on each update, even with no request waiting. A listener may also
    // have been given the variable's starting value, so the tests look at the last entry and not
    // at the count.
    ASSERT_FALSE(pitches.empty());
    EXPECT_EQ(pitches.back(), 4500);
    EXPECT_EQ(volumes.back(), 20000) << "every voice gets the volume";

    Speech().Update(6.0f);
    Speech().AddAction(eSpeechActor_Female);
    speaker->ProcessUpdate();
    // The manager is new to this voice, so her first line is the introduction.
    EXPECT_EQ(spoken, (std::vector<std::vector<int>>{{eSpeechActionType_Intro, eSpeechActor_Female}}));
    EXPECT_FALSE(Speech().mNewAction);
    EXPECT_FLOAT_EQ(Speech().mTimer, 0.0f) << "speaking restarts the silence";
    // The request was consumed by the update before, so this one must not construct a second line.
    speaker->ProcessUpdate();
    EXPECT_EQ(spoken.size(), 1u);
    EXPECT_EQ(heap.live, 2) << "only the speaker's own persistent sound lives";
}

// The base constructor has set the default json by now and SetUp has not run yet, so this choice
// is the one the vault is built from.
struct ForcedPitchTest : CopSpeakerTest {
    ForcedPitchTest() { json = kForcedPitchVault; }
};

TEST_F(ForcedPitchTest, AForcedPitchWinsOverTheMixer)
{
    SetOutput(2, 4500);
    speaker->ProcessUpdate();
    ASSERT_FALSE(pitches.empty());
    EXPECT_EQ(pitches.back(), 5000);
}

TEST_F(CopSpeakerTest, TheMixerHearsWhetherALineIsPlaying)
{
    // A leftover value, so that the zero below proves the speaker wrote the input and did not
    // merely leave it alone.
    inputs[0] = 123;
    speaker->UpdateParams(0.016f);
    EXPECT_EQ(inputs[0], 0);
    // A software sound-module voice of the speech player is a line playing.
    auto line = std::make_unique<zyl::Audio::WiiVoice>(zyl::Audio::eSubSystem_QUMS, zyl::Audio::eVoiceType_Sw, false, 2);
    speaker->UpdateParams(0.016f);
    EXPECT_EQ(inputs[0], 0x7FFF);
    // The voice is told that its playback is over before it is destroyed, and the next update must
    // drop the input from 0x7FFF back to 0.
    qv::audio::core::Voice core;
    core.mExpelReason = qv::audio::core::EXPELREASON_PLAYBACKOVER;
    line->UpdateExpellReason(&core);
    line.reset();
    speaker->UpdateParams(0.016f);
    EXPECT_EQ(inputs[0], 0) << "the line has ended";
}

}  // namespace
