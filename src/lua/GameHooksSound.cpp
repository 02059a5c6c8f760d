// The music, speech and sound hooks (see GameHooksSound.h).
#include "lua/GameHooksSound.h"

#include "core/Korb.hpp"
#include "events/RaceFlowPlayers.h"
#include "events/generated/EventClasses.h"
#include "events/messages/Messages.h"
#include "gameplay/GRaceStatus.h"
#include "lua/LuaBinding.h"
#include "main/Startup.h"
#include "sim/interfaces/IPlayer.h"
#include "sound/SoundPause.h"

namespace GameHooksSound {

namespace {

// What a sound flag does to the sound pause controller besides its event.
enum FlagAction { kNone, kPause, kState };

struct SoundFlag {
    const char* name;
    FlagAction action;
    int reasonOrState;  // an eSNDPAUSE_REASON for kPause, an eSNDCTLSTATE for kState
    // Passed to the pause controller with the request. It can be null even for a flag that acts,
    // as for eLOAD_BustedLoading.
    const char* text;
};

// A flag's number is its place in the table.
constexpr SoundFlag kSoundFlags[] = {
    {"eSYS_Error", kPause, ePAUSE_ERROR, "LuaCall:error"},
    {"eFMV_Active", kNone, 0, nullptr},
    {"eNIS_Start", kNone, 0, nullptr},
    {"eNIS_321GO", kNone, 0, nullptr},
    {"eNIS_Busted", kNone, 0, nullptr},
    {"eNIS_EndofRace", kState, SNDSTATE_NIS_INTRO, "LuaCall:end of race"},
    {"eFE_PostRaceScreen", kState, SNDSTATE_NIS_CAM, "LuaCall: Postrace screen, NIS_CAM state"},
    {"eFE_CameraScreen", kPause, eSNDPAUSE_CAMERA_SCREEN, "LuaCall:fe cam"},
    {"eFE_PauseMenu", kPause, eSNDPAUSE_PAUSEMENU, "LuaCall:pause menu"},
    {"eFE_DontGetBustedFor", kNone, 0, nullptr},
    {"eLOAD_GeneralLoading", kState, SNDSTATE_OFF, "LuaCall:loading"},
    {"eLOAD_BustedLoading", kPause, eSNDPAUSE_MINILOAD, nullptr},
    {"eFE_DemoCongrats", kNone, 0, nullptr},
    {"eFE_SMSMessaging", kState, SNDSTATE_FE_SMS_MESSAGE, "LuaCall:sms"},
    {"eFE_RaceOver", kPause, eSNDPAUSE_FE, "LuaCall:raceover"},
    {"eMAX_GameFlowStates", kNone, 0, nullptr},
};
// Adding or removing a row shifts the numbers sent with ESndGameState. This catches a changed
// count, but not two rows that swapped places.
static_assert(sizeof(kSoundFlags) / sizeof(kSoundFlags[0]) == 16, "the sound flags are 16");

const EventSys::Hash32 kGameplayPort = EventSys::Hash32("Gameplay");

// The music's path-control requests.
constexpr unsigned int kPathControlLicensed = 1;
constexpr unsigned int kPathControlPursuit = 4;

void RunFlagAction(const SoundFlag& flag, bool on)
{
    zyl::Audio::SoundPause& pause = zyl::Audio::SoundPause::Instance();
    switch (flag.action) {
    case kPause: {
        // The shared number is read as a pause reason only under kPause and as a control state
        // only under kState, so a row's action and value must be changed together. Resume gets the
        // same reason that Pause was given.
        const auto reason = static_cast<eSNDPAUSE_REASON>(flag.reasonOrState);
        if (on)
            pause.Pause(reason, flag.text);
        else
            pause.Resume(reason, flag.text);
        break;
    }
    case kState:
        pause.SetSoundControlState(on ? eSndState_On : eSndState_Off, static_cast<eSNDCTLSTATE>(flag.reasonOrState),
                                   flag.text);
        break;
    case kNone:
        break;
    }
}

}  // namespace

void Music_RequestTransition()
{
    if (!IsSoundEnabled) MNotifyAudioTransitionDone().Enqueue(kGameplayPort, 0);
    // The order matters: the parameters are read only once a race is known to exist. The done
    // message answers a script waiting for a transition that will not be started.
    if (!GRaceStatus::Exists() || GRaceStatus::Get().GetRaceParameters() == nullptr || GRaceStatus::IsTutorialRace()) {
        MNotifyAudioTransitionDone().Enqueue(kGameplayPort, 0);
        return;
    }
    MNotifyAudioTransitionStarted().Enqueue(kGameplayPort, 0);
    const EventSys::Hash32 transition("Transition");
    // The same message serves the wait and force hooks too; the hash it is sent to, here
    // "Transition", tells the requests apart.
    MControlPathfinder(false, 0, 0, 0).Send(transition);
    MNotifyMusicFlow(0, 0).Send(transition);
}

// The only request that uses the first argument; the others pass false.
void Music_SetWaitState(bool wait) { MControlPathfinder(wait, 0, 0, 0).Send(EventSys::Hash32("Wait")); }

void Music_ForcePursuitMusic()
{
    // The third argument picks the music: the pursuit request here, the licensed one in
    // Music_ForceLicensedMusic.
    MControlPathfinder(false, 0, kPathControlPursuit, 0).Send(EventSys::Hash32("Force"));
}

void Music_ForceLicensedMusic()
{
    MControlPathfinder(false, 0, kPathControlLicensed, 0).Send(EventSys::Hash32("Force"));
}

void Speech_RaceOver()
{
    IPlayer* player = IPlayer::First(PLAYER_LOCAL);
    if (player == nullptr || !GRaceStatus::Exists()) return;
    // The racer is found through the player's car, so a player who is not in the race sends
    // nothing.
    const GRacerInfo* racer = GRaceStatus::Get().GetRacerInfo(player->GetSimable());
    if (racer == nullptr) return;
    // Only first place counts as a win: ranking 1 sends 1, ranking 2 or lower sends 0.
    MNotifyMusicFlow(racer->GetRanking() == 1 ? 1 : 0, -1).Send(EventSys::Hash32("PostRaceFlow"));
}

// Empty, but bound so that the script call still resolves.
void Speech_AbandonRace() {}

void Audio_SetFlag(const char* name, bool on)
{
    if (name == nullptr) return;
    for (int i = 0; i < static_cast<int>(sizeof(kSoundFlags) / sizeof(kSoundFlags[0])); ++i) {
        if (bStrCmp(name, kSoundFlags[i].name) != 0) continue;
        // The row number is the event's flag number. "eFE_PauseMenu" is row 8, so switching it on
        // posts 8 with true and then pauses for eSNDPAUSE_PAUSEMENU; switching it off posts 8 with
        // false and resumes that reason.
        RaceFlow::Post<ESndGameState>(i, on);
        RunFlagAction(kSoundFlags[i], on);
        return;
    }
}

// The hooks are spread over three script tables, Music, Speech and Audio, matching the prefixes of
// the functions.
void Bind(lua_State* state)
{
    BindVoidFunction(state, "RequestTransition", &Music_RequestTransition, "Music");
    BindVoidFunction(state, "SetWaitState", &Music_SetWaitState, "Music");
    BindVoidFunction(state, "ForcePursuitMusic", &Music_ForcePursuitMusic, "Music");
    BindVoidFunction(state, "ForceLicensedMusic", &Music_ForceLicensedMusic, "Music");
    BindVoidFunction(state, "RaceOver", &Speech_RaceOver, "Speech");
    BindVoidFunction(state, "AbandonRace", &Speech_AbandonRace, "Speech");
    BindVoidFunction(state, "SetFlag", &Audio_SetFlag, "Audio");
}

}  // namespace GameHooksSound
