// The master-volume and game-state controllers of the main sound state.
#include "sound/sfxctl/SFXCTL_MasterVol.h"

#include "audio/mixer/ZYLMixShape.h"
#include "database/DALManager.h"
#include "devlink/ScreenPrintf.h"
#include "events/messages/Messages.h"
#include "frontend/movieplayer/MoviePlayer.h"
#include "gameplay/GRaceStatus.h"
#include "sound/SndCamera.h"
#include "sound/SoundPause.h"
#include "sound/ZubSound.h"
#include "sound/gen/ControlInterfaces.h"

// Turns the player's options and the game's state into mixer inputs, where 32767 is full scale.
// The master-volume controller polls its sources in UpdateParams and remembers the last pause and
// pursuit-breaker states, so that their side effects happen just on a change. The post-race part
// comes by message instead and is written when it arrives. The game-state controller copies a bit
// mask of sound groups to its inputs.
SndBase::TypeInfo SFXCTL_MasterVol::s_TypeInfo = {SndTypeId(eMM_MAIN, 0), "SFXCTL_MasterVol", &SFXCTL::s_TypeInfo,
                                                  SFXCTL_MasterVol::CreateObject};
SndBase::TypeInfo SFXCTL_GameState::s_TypeInfo = {SndTypeId(eMM_MAIN, 1), "SFXCTL_GameState", &SFXCTL::s_TypeInfo,
                                                  SFXCTL_GameState::CreateObject};

namespace {

constexpr int kOn = 32767;
constexpr int kCameraStateOfInput9 = 3;

float Setting(int id)
{
    // Starting from zero gives a defined result even if GetFloat writes nothing.
    float v = 0.0f;
    DALManager::Get().GetFloat(id, v);
    return v;
}

// The result grows as the sound gets quieter: full volume gives 0 and silence 32767. A level of
// 0.5 with a master of 0.8 gives 32767 * 0.6, cut to 19660.
int Attenuation(float level, float master)
{
    const float v = 32767.0f * (1.0f - level * master);
    return v < 0.0f ? 0 : (v > 32767.0f ? 32767 : static_cast<int>(v));
}

bool DebugPrintsSliders()
{
    const Attrib::Gen::audiosystem* debug = g_pZubSound != nullptr ? g_pZubSound->mpDebugAttrib : nullptr;
    return debug != nullptr && debug->IsValid() && debug->PrintFESliderInfo();
}

}  // namespace

SFXCTL_MasterVol::SFXCTL_MasterVol()
{
    mMsgPostRace = Dudaza::Handler::Create(this, &SFXCTL_MasterVol::MessagePostRace, EventSys::Hash32("PostRaceFlow"), 0);
    // The array is shared outside this class: the physics controller reads slot 3 to choose a rev
    // replay, so constructing this object clears that choice too.
    for (int& s : GameFlowSndState) s = 0;
}

// The handler was created with this object's address, so it must not outlive the object.
SFXCTL_MasterVol::~SFXCTL_MasterVol() { Dudaza::Handler::Destroy(mMsgPostRace); }

void SFXCTL_MasterVol::MessagePostRace(const MNotifyMusicFlow& m) const
{
    // A negative part is written as 0. A message that comes while there is no mixer is dropped,
    // not kept for later.
    if (m_pDMixIO != nullptr) m_pDMixIO->SetDMixInput(10, m.fPart > 0 ? m.fPart : 0);
}

void SFXCTL_MasterVol::UpdateParams(float)
{
    const float master = Setting(DALManager::kMasterVolume);
    // The master alone is shaped by the curve. The curve works on integers, so the value is scaled
    // up to 32767 and back to a fraction before it multiplies the sliders.
    const float m = static_cast<float>(ZYLMixShape::GetCurveOutput(SHAPE_UP_EQPWR, static_cast<int>(32767.0f * master),
                                                                   false)) /
                    32767.0f;
    const int music = Attenuation(Setting(DALManager::kInGameMusicVolume), m);
    const int effects = Attenuation(Setting(DALManager::kSoundEffectsVolume), m);
    SetInput(1, music);
    SetInput(3, effects);
    if (DebugPrintsSliders()) {
        ScreenPrintf(-300, 0, "MUSICVol : %i", music);
        ScreenPrintf(-300, -20, "SFXVol : %i", effects);
    }

    const bool paused = zyl::Audio::SoundPause::Instance().IsPaused();
    SetInput(6, paused ? kOn : 0);
    if (paused != mbPrevPauseState) {
        Trel::SetPause_state(paused ? 1 : 0);
        mbPrevPauseState = paused;
    }

    SetInput(7, gMoviePlayer != nullptr && gMoviePlayer->fStatus == MoviePlayer::kStatusPlaying ? kOn : 0);

    // Without a sound object input 8 and mbPrevBreaker keep their last values, so a change in the
    // meantime is announced once the object is there again.
    if (g_pZubSound != nullptr) {
        const bool breaker = g_pZubSound->m_eSndGameMode == SND_PURSUITBREAKER;
        SetInput(8, breaker ? kOn : 0);
        // Announced on the frame the mode is entered and on the frame it is left.
        if (breaker != mbPrevBreaker) MPursuitBreaker(breaker).Enqueue(EventSys::Hash32("PursuitBreaker"), 0);
        mbPrevBreaker = breaker;
    }

    SetInput(9, SndCamera::m_CurCamState[0] == kCameraStateOfInput9 ? kOn : 0);

    int racers = 0;
    if (GRaceStatus::Exists() && GRaceStatus::Get().GetRaceParameters() != nullptr)
        DALManager::Get().GetInt(DALManager::kNumLocalRacers, racers);
    SetInput(11, 0);
    SetInput(12, 0);
    // Input 13 means two or more, and 14 to 17 mean exactly one to four. Three racers switch on 13
    // and 16; outside a race the count stays 0 and all five are off.
    SetInput(13, racers >= 2 ? kOn : 0);
    for (int n = 1; n <= 4; ++n) SetInput(13 + n, racers == n ? kOn : 0);
}

void SFXCTL_GameState::UpdateMixerOutputs()
{
    const unsigned int groups = zyl::Audio::SoundPause::Instance().mActiveSfxStates;
    // The sense is inverted, so an active group gives 0. A mask of 5 sets inputs 0 and 2 to 0 and
    // the other fourteen to 32767.
    for (int i = 0; i < 16; ++i) SetInput(i, (groups >> i & 1u) != 0 ? 0 : kOn);
}
