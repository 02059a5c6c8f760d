/*
 * Keeps the speech voices in step with the mixer and passes waiting speech actions to the sound
 * module. UpdateParams tells the mixer whether a line is sounding; ProcessUpdate sends the mixer's
 * values to one female and two male voices, then starts a new line if there is one. The speech
 * manager, reached through the root sound object, holds the waiting action and can force a pitch.
 * Both classes register with the root in InitSFX.
 */
#include "sound/carsfx/CARSFX_CopSpeech.h"

#include "sound/SpeechManager.h"
#include "sound/ZubSound.h"
#include "sound/gen/ControlInterfaces.h"
#include "sound/sfxctl/SFXCTL.h"

SndBase::TypeInfo CARSFX_CopSpeech::s_TypeInfo = {SndTypeId(eMM_COPCAR, 20), "CARSFX_CopSpeech", &SndBase::s_TypeInfo,
                                                  CARSFX_CopSpeech::CreateObject};
SndBase::TypeInfo SFXObj_Speech::s_TypeInfo = {SndTypeId(eMM_MAIN, 8), "SFXObj_Speech", &SndBase::s_TypeInfo,
                                               SFXObj_Speech::CreateObject};

namespace {

constexpr int kSpeechAzimuthOutput = 0;
constexpr int kSpeechVolumeOutput = 1;
constexpr int kSpeechPitchOutput = 2;
constexpr int kSpeakingInput = 0;
constexpr int kSpeakingOn = 0x7FFF;
// The value of GetPitch that means no pitch is forced, so the mixer's own is used.
constexpr int kPitchFromMixer = -1;

zyl::Audio::SpeechManager* RootSpeechManager() { return g_pZubSound != nullptr ? g_pZubSound->GetSpeechManager() : nullptr; }

void RegisterWithRoot(SFX_Base* object, eMAINMAPSTATES state, int type)
{
    if (g_pZubSound != nullptr) g_pZubSound->SetSFXBaseObject(object, state, type, 0);
}

}  // namespace

// The object owns this speech event from construction to destruction, whether or not InitSFX is
// ever called.
CARSFX_CopSpeech::CARSFX_CopSpeech() : mRandomSeed(0), mpSpeechMain(new Trel::Speech_main_per()) {}

CARSFX_CopSpeech::~CARSFX_CopSpeech() { delete mpSpeechMain; }

void CARSFX_CopSpeech::InitSFX()
{
    // The base class is set up before the root is given a pointer to this object. The state and
    // type passed on are the same pair as in s_TypeInfo.
    SndBase::InitSFX();
    RegisterWithRoot(this, eMM_COPCAR, 20);
    m_bIsEnabled = true;
}

// The mixer hears whether a line is being spoken.
void CARSFX_CopSpeech::UpdateParams(float)
{
    if (m_pDMixIO == nullptr) return;
    // Without a root or a loopback object nothing can be speaking, so the mixer gets 0.
    const bool speaking = g_pZubSound != nullptr && g_pZubSound->mpVoiceLoopback != nullptr &&
                          g_pZubSound->mpVoiceLoopback->mQumsVoiceTrackLoopback.IsCopSpeechPlaying();
    m_pDMixIO->SetDMixInput(kSpeakingInput, speaking ? kSpeakingOn : 0);
}

void CARSFX_CopSpeech::ProcessUpdate()
{
    zyl::Audio::SpeechManager* speech = RootSpeechManager();
    if (!m_bIsEnabled || speech == nullptr) return;
    const int volume = GetDMixOutput(kSpeechVolumeOutput, Morvex::DMixIO::DMX_VOL);
    const int azimuth = GetDMixOutput(kSpeechAzimuthOutput, Morvex::DMixIO::DMX_VOL);
    const int forced = speech->GetPitch();
    const int pitch = forced != kPitchFromMixer ? forced : GetDMixOutput(kSpeechPitchOutput, Morvex::DMixIO::DMX_VOL);
    // All three voices get the same values on each call, and before the test for a new action, so
    // a line started below begins with current settings.
    Trel::SetVolume_Speech_female(volume);
    Trel::SetAzimuth_female(azimuth);
    Trel::SetPitch_female(pitch);
    Trel::SetVolume_Speech_male_1(volume);
    Trel::SetAzimuth_male1(azimuth);
    Trel::SetPitch_male_1(pitch);
    Trel::SetVolume_Speech_male_2(volume);
    Trel::SetAzimuth_male2(azimuth);
    Trel::SetPitch_male_2(pitch);
    if (!speech->mNewAction) return;
    // One line: the sound module keeps it going after the event is released.
    delete new Trel::Speech_POS(speech->mCurrentAction.ActionType, speech->mCurrentAction.Actor);
    // The action is dropped only after its type and actor have been passed to the event above.
    speech->DeleteAction();
}

// Takes the same steps as the cop speech object, but under the main state with type 8.
void SFXObj_Speech::InitSFX()
{
    SndBase::InitSFX();
    RegisterWithRoot(this, eMM_MAIN, 8);
    m_bIsEnabled = true;
}
