// The pause reasons and control states, and the sound groups they leave on.
#include "sound/SoundPause.h"

#include "core/Korb.hpp"
#include "host/os/OSReport.h"
#include "audio/product/AudioCore.h"
#include "sound/ZubSound.h"
#include "sound/carsfx/SFXObj_Pickup.h"
#include "sound/voice/MasterVoice.h"
#include "sound/voice/ZylPathVoiceFactory.h"

namespace zyl { namespace Audio {

namespace {

// The control states that count as paused: OFF, PAUSE, FE, FE_UPSCREEN,
// FE_SMS_MESSAGE, FMV, MINILOAD, ERROR and SYSTEM_HUD.
constexpr unsigned int kPausedStates = 0x1C83B;

// Indexed directly by eSNDCTLSTATE, so the entries keep the enum's order. A state added to the
// enum without a name here would leave a null pointer at the end of the table.
const char* const kCtlStateNames[MAX_SNDCTL_STATES] = {
    "OFF", "PAUSE", "INGAME", "FE", "FE_UPSCREEN", "FE_SMS_MESSAGE", "NIS_STORY", "NIS_INTRO", "NIS_321", "NIS_BLK",
    "NIS_ARREST", "FMV", "STOP_MUSIC", "GAMESTARTRACE", "MINILOAD", "ERROR", "SYSTEM_HUD", "NIS_CAM",
    "POSTRACESCREEN", "LOADTRANSITION", "GENERICDIALOG", "NISLOADING",
};
// Same order as the short names; GetDebugControlStateName picks between the two tables.
const char* const kFullCtlStateNames[MAX_SNDCTL_STATES] = {
    "SNDSTATE_OFF", "SNDSTATE_PAUSE", "SNDSTATE_INGAME", "SNDSTATE_FE", "SNDSTATE_FE_UPSCREEN",
    "SNDSTATE_FE_SMS_MESSAGE", "SNDSTATE_NIS_STORY", "SNDSTATE_NIS_INTRO", "SNDSTATE_NIS_321", "SNDSTATE_NIS_BLK",
    "SNDSTATE_NIS_ARREST", "SNDSTATE_FMV", "SNDSTATE_STOP_MUSIC", "SNDSTATE_GAMESTARTRACE", "SNDSTATE_MINILOAD",
    "SNDSTATE_ERROR", "SNDSTATE_SYSTEM_HUD", "SNDSTATE_NIS_CAM", "SNDSTATE_POSTRACESCREEN",
    "SNDSTATE_LOADTRANSITION", "SNDSTATE_GENERICDIALOG", "SNDSTATE_NISLOADING",
};
// GENERICDIALOG is the last group, so the count is 14 + 1 = 15. A group added after it must move
// this bound as well.
constexpr int kNumSfxGroups = GENERICDIALOG + 1;
const char* const kSfxGroupNames[kNumSfxGroups] = {
    "MUSIC",  "NIS",      "PLAYER_CAR", "AI_CAR",   "SFX",      "FE_SFX",         "FE_UPDATE_SCREEN", "NIS_INTRO",
    "NIS_321", "NIS_STORY", "NIS_ARREST", "NIS_CAM", "POSTRACE", "LOADTRANSITION", "GENERICDIALOG",
};
// Indexed by reason + 1.
constexpr int kNumReasons = eSNDPAUSE_MINILOAD + 2;
const char* const kReasonNames[kNumReasons] = {
    "ePAUSE_ERROR", "eSNDPAUSE_PAUSEMENU", "eSNDPAUSE_MOVIE", "eSNDPAUSE_QUITTOFE", "eSNDPAUSE_NIS_ON",
    "eSNDPAUSE_PHOTOFINISH", "eSNDPAUSE_FMV", "eSNDPAUSE_FE_UPDATE_SCREEN", "eSNDPAUSE_FE",
    "eSNDPAUSE_GENERIC_DIALOG", "eSNDPAUSE_POST_RACE", "eSNDPAUSE_CAMERA_SCREEN", "eSNDPAUSE_LOADTRANSITION",
    "eSNDPAUSE_MINILOAD",
};
// Runs parallel to kReasonNames. MAX_SNDCTL_STATES marks a reason that switches no control state:
// eSNDPAUSE_NIS_ON stays on the pause stack but adds nothing to the masks.
const eSNDCTLSTATE kReasonStates[kNumReasons] = {
    SNDSTATE_ERROR, SNDSTATE_PAUSE, SNDSTATE_PAUSE, SNDSTATE_OFF, MAX_SNDCTL_STATES, SNDSTATE_PAUSE, SNDSTATE_FMV,
    SNDSTATE_FE_UPSCREEN, SNDSTATE_FE, SNDSTATE_GENERICDIALOG, SNDSTATE_POSTRACESCREEN, SNDSTATE_PAUSE,
    SNDSTATE_LOADTRANSITION, SNDSTATE_MINILOAD,
};

// Removes every `value` from a newest-first list; the rest keep their order.
template <typename T>
void RemoveAll(T* list, int& count, T value)
{
    // Compacts in place: out never passes i, so no unread entry is overwritten. Removing 7 from
    // {7, 0, 7, 5} leaves {0, 5} and a count of 2.
    int out = 0;
    for (int i = 0; i < count; ++i)
        if (list[i] != value) list[out++] = list[i];
    count = out;
}

// Puts `value` in front. A full list (callers pair their requests, so play
// never fills one) refuses it.
template <typename T>
bool PushFront(T* list, int& count, T value, const char* what)
{
    if (count >= SoundPause::kMaxEntries) {
        OSReport("[SND_WARNING] %s full: %d entries, a request is dropped\n", what, count);
        return false;
    }
    // Shifts from the back so that each entry is moved before its slot is overwritten.
    for (int i = count; i > 0; --i) list[i] = list[i - 1];
    list[0] = value;
    ++count;
    return true;
}

}  // namespace

// Indexed by eSNDCTLSTATE; bit n stands for group n of eSFX_STATE. SNDSTATE_PAUSE has 0x1F, bits 0
// to 4, which takes out MUSIC, NIS, PLAYER_CAR, AI_CAR and SFX; SNDSTATE_INGAME has 0 and takes
// out nothing.
const unsigned int SoundPause::mCtlStateActions[MAX_SNDCTL_STATES] = {
    0xFFFFFFFF, 0x1F,  0x0,   0xE,   0x5C,  0x5E,       0x23D,      0x90,  0x100,  0x19,   0x41C,
    0x1F,       0x1,   0x3F,  0x1C,  0xFFFFFFFF, 0xFFFFFFFF, 0x80C, 0x101C, 0x203F, 0x401E, 0x3E,
};

// Built at the first call, so callers need no set-up step before it.
SoundPause& SoundPause::Instance()
{
    static SoundPause sInstance;
    return sInstance;
}

eSNDCTLSTATE SoundPause::GetCtlState(eSNDPAUSE_REASON reason)
{
    // Reasons start at -1, hence the shift by one: eSNDPAUSE_GENERIC_DIALOG is 8, reads entry 9
    // and gives SNDSTATE_GENERICDIALOG. A value outside the enum gives MAX_SNDCTL_STATES, meaning
    // no state.
    const int i = static_cast<int>(reason) + 1;
    return i >= 0 && i < kNumReasons ? kReasonStates[i] : MAX_SNDCTL_STATES;
}

void SoundPause::Pause(eSNDPAUSE_REASON reason, const char* tag)
{
    // Only the pointer is kept, so the tag's text must outlive the request; a string literal does.
    mLastTag = tag;
    // Removing the reason first keeps it on the stack at most once: a repeated Pause only moves it
    // to the front, and one Resume lifts it however often it was asked for.
    RemoveAll(mPauseStack, mNumPauses, reason);
    PushFront(mPauseStack, mNumPauses, reason, "sound pause stack");
    UpdatePauseStatesStack();
}

// Resuming a reason that is not held removes nothing; the masks are still rebuilt.
void SoundPause::Resume(eSNDPAUSE_REASON reason, const char* tag)
{
    mLastTag = tag;
    RemoveAll(mPauseStack, mNumPauses, reason);
    UpdatePauseStatesStack();
}

void SoundPause::SetSoundControlState(eSndState onOff, eSNDCTLSTATE state, const char* tag)
{
    if (g_pZubSound == nullptr) return;
    mLastTag = tag;
    // eSndState_On is 0, so compare with the enumerator and never test the value for truth. Unlike
    // Pause, each On adds an entry even if the state is already listed, while one Off removes all
    // entries of that state.
    if (onOff == eSndState_On)
        PushFront(mStateStack, mNumStates, state, "sound control state stack");
    else
        RemoveAll(mStateStack, mNumStates, state);
    ApplyCombinedState();
}

// Asks the combined mask, not the pause stack. A control state such as SNDSTATE_FE therefore
// counts with no reason held, while eSNDPAUSE_NIS_ON alone does not; the overload with a reason
// looks at the stack itself.
bool SoundPause::IsPaused() const { return (mActiveCtlStates & kPausedStates) != 0; }

bool SoundPause::IsPaused(eSNDPAUSE_REASON reason) const
{
    for (int i = 0; i < mNumPauses; ++i)
        if (mPauseStack[i] == reason) return true;
    return false;
}

bool SoundPause::IsCtlStateOn(eSNDCTLSTATE state) const
{
    const int bit = static_cast<int>(state);
    // The range test comes first because shifting a 32-bit value by a negative amount or by 32 and
    // more is undefined.
    return bit >= 0 && bit < 32 && (mActiveCtlStates & (1u << bit)) != 0;
}

// No voice is paused or resumed here. With the group mask at 0, the next ApplyCombinedState sees
// every audible group as changed.
void SoundPause::ClearStates()
{
    mActiveCtlStates = 0;
    mActiveSfxStates = 0;
}

void SoundPause::UpdatePauseStatesStack()
{
    // Rebuilt from scratch each time. Each reason yields at most one state, so this list cannot
    // outgrow the pause stack and needs no bound check.
    mNumPauseStates = 0;
    for (int i = 0; i < mNumPauses; ++i) {
        const eSNDCTLSTATE s = GetCtlState(mPauseStack[i]);
        if (s != MAX_SNDCTL_STATES) mPauseStateStack[mNumPauseStates++] = s;
    }
    ApplyCombinedState();
}

void SoundPause::ApplyCombinedState()
{
    // Both lists are joined by OR, so their order does not matter, and a group is audible only if
    // no active state suppresses it. With PAUSE and STOP_MUSIC on, ctl is 0x1002 and actions is
    // 0x1F | 0x1 = 0x1F.
    unsigned int ctl = 0, actions = 0;
    const auto add = [&](eSNDCTLSTATE s) {
        const int bit = static_cast<int>(s);
        if (bit < 0 || bit >= MAX_SNDCTL_STATES) return;  // only states of the table switch anything
        ctl |= 1u << bit;
        actions |= mCtlStateActions[bit];
    };
    for (int i = 0; i < mNumStates; ++i) add(mStateStack[i]);
    for (int i = 0; i < mNumPauseStates; ++i) add(mPauseStateStack[i]);
    mActiveCtlStates = ctl;
    const unsigned int groups = ~actions;

    if (g_pZubSound != nullptr && g_pZubSound->m_pAudioCore != nullptr) {
        // Voices are called only for groups that flip, so an unchanged group gets no second Pause
        // or Resume. When PAUSE is the only state and goes, groups moves from 0xFFFFFFE0 to
        // 0xFFFFFFFF, changed is 0x1F, and both MUSIC and SFX resume. The other groups trigger no
        // call here; they are only recorded in the mask.
        const unsigned int changed = groups ^ mActiveSfxStates;
        if (changed & (1u << MUSIC)) {
            if (groups & (1u << MUSIC))
                ZylPathVoiceFactory::Instance().Resume();
            else
                ZylPathVoiceFactory::Instance().Pause();
        }
        if (changed & (1u << SFX)) {
            MasterVoice* master = g_pZubSound->m_pAudioCore->GetMasterVoice();
            if (groups & (1u << SFX)) {
                SFXObj_Pickup::Resume();
                if (master != nullptr) master->Resume();
            } else {
                SFXObj_Pickup::Pause();
                if (master != nullptr) master->Pause();
            }
        }
    }
    // Stored last, since the comparison above needs the previous mask. It is also stored when
    // there is no sound system.
    mActiveSfxStates = groups;
}

const char* SoundPause::GetDebugControlStateName(int state, bool full)
{
    if (state < 0 || state >= MAX_SNDCTL_STATES) return "UNKNOWN STATES";
    return full ? kFullCtlStateNames[state] : kCtlStateNames[state];
}

const char* SoundPause::GetDebugSFXStateName(int group)
{
    return group >= 0 && group < kNumSfxGroups ? kSfxGroupNames[group] : "UNKNOWN SFX STATE";
}

const char* SoundPause::GetPauseReasonName(int reason)
{
    const int i = reason + 1;
    return i >= 0 && i < kNumReasons ? kReasonNames[i] : "UNKNOWN PAUSE REASON";
}

}}  // namespace zyl::Audio
