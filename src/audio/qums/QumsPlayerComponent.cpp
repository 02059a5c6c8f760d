// The player component: starts, pauses and stops a sample player of the
// installed factory as its play control changes, feeds it the component's
// inputs and copies its progress back into the state.
#include "audio/qums/Qums.h"
#include "audio/qums/QumsComponents.h"
#include "audio/qums/QumsDef.h"
#include "audio/qums/QumsMath.h"
#include "audio/qums/QumsSamplePlayer.h"

namespace Snd9 {

using namespace QumsDef;

// Drives one sample player from a component state that is updated repeatedly. Each update compares
// the clipped play control with the previous one and starts, pauses, resumes or releases the
// player on a change. While playing, it then forwards changed inputs and copies the player's
// outputs back. The state owns the player, and a null pointer means there is no sound.
uint8_t QumsPlayerInputAccessor::GetType(uint32_t i) const
{
    return i < mNumInputs && mInputStates ? mInputStates[i].type : 0;
}

int32_t QumsPlayerInputAccessor::GetValue(uint32_t i) const
{
    return i < mNumInputs && mInputStates ? mInputStates[i].value : 0;
}

namespace {

typedef IQumsSamplePlayer P;

// Clips the inputs that have a fixed range and passes the others through unchanged; an unknown
// selector is silently ignored.
void PlayerSetInput(IQumsSamplePlayer* player, uint32_t selector, int32_t value)
{
    switch (selector) {
        case P::PLAYER_INPUT_PITCHMULT:
        case P::PLAYER_INPUT_LOWPASS:
        case P::PLAYER_INPUT_HIGHPASS:
            player->SetInput(P::InputSelector(selector), SNDI_clipint32(value, 0, 65535));
            break;
        case P::PLAYER_INPUT_VOL:
        case P::PLAYER_INPUT_FXWET0:
        case P::PLAYER_INPUT_DRYLEVEL:
            player->SetInput(P::InputSelector(selector), SNDI_clipint32(value, 0, 32767));
            break;
        case P::PLAYER_INPUT_AZIMUTH: player->SetAzimuth(value, nullptr); break;
        default:
            if (selector == P::PLAYER_INPUT_TIMEMULT || selector == P::PLAYER_INPUT_ELEVATION ||
                (selector >= P::PLAYER_INPUT_USER_FIRST && selector <= P::PLAYER_INPUT_USER_LAST))
                player->SetInput(P::InputSelector(selector), value);
            break;
    }
}

// Works without a player too. Only the progress outputs are zeroed; user outputs keep their last
// values.
void ResetOutputs(PLAYERSTATE* p)
{
    if (p->pSamplePlayer) p->pSamplePlayer->Release();
    p->pSamplePlayer = nullptr;
    if (p->updateoutputs) *p->Outputs() = PLAYEROUTPUTS{0, 0};
}

void PlayerPlay(PLAYERSTATE* p, const Snd10SampleEntry& entry)
{
    if (!gQumsSamplePlayerFactory) return;
    const ModuleBank* bank = p->pModuleBank;
    const void* sample = nullptr;
    GetSampleInfoFromBank(bank->pSnd10SampleBankHeader, entry.sampleNum, &sample);
    int32_t azimuth[5];
    // Scales a byte angle to 65536 steps per circle: 64, a quarter turn, becomes 16384.
    for (int k = 0; k < 5; ++k) azimuth[k] = int32_t(entry.azimuth[k]) * 256;
    QumsPlayerInputAccessor accessor;
    accessor.mNumInputs = p->numinputs;
    // Points into the component state rather than copying it, so it stays valid only as long as
    // the instance does.
    accessor.mInputStates = p->Inputs();
    p->pSamplePlayer = gQumsSamplePlayerFactory->CreateInstance(
        sample, entry.priority, azimuth, bank->streamfilepath, bank->streamfileoffset + entry.streamFileOffset, accessor);
    if (!p->pSamplePlayer) {
        ResetOutputs(p);
        return;
    }
    for (uint32_t i = 0; i < p->numinputs; ++i) {
        PLAYERINPUTSTATE& in = p->Inputs()[i];
        PlayerSetInput(p->pSamplePlayer, in.type, in.value);
        // Recorded here so that the next PlayerUpdate doesn't send the same values again.
        in.prevvalue = in.value;
    }
}

int32_t PlayerUpdate(PLAYERSTATE* p)
{
    for (uint32_t i = 0; i < p->numinputs; ++i) {
        PLAYERINPUTSTATE& in = p->Inputs()[i];
        if (in.value == in.prevvalue) continue;
        PlayerSetInput(p->pSamplePlayer, in.type, in.value);
        in.prevvalue = in.value;
    }
    // Slot 0 tells whether the sound is still running, 1 and 2 are the progress outputs and 3 to
    // 10 the eight user outputs.
    int32_t out[11];
    p->pSamplePlayer->GetOutputs(11, out);
    if (out[0] == 0) {
        ResetOutputs(p);
        return 0;
    }
    if (p->updateoutputs) *p->Outputs() = PLAYEROUTPUTS{out[1], out[2]};
    if (p->numuseroutputs)
        for (int k = 0; k < 8; ++k) p->UserOutputs()->value[k] = out[3 + k];
    return 1;
}

}  // namespace

int32_t SNDQUMSI_updateplayer(void* s)
{
    auto* p = static_cast<PLAYERSTATE*>(s);
    const int32_t pc = SNDI_clipint32(p->playcontrol, 0, 2);
    if (pc != p->prevplaycontrol[0]) {
        if (pc == 0) {
            if (p->pSamplePlayer) ResetOutputs(p);
        } else if (pc == 1) {
            if (p->pSamplePlayer) {
                // An existing player resumes where it was; sampleselect isn't looked at again.
                p->pSamplePlayer->Unpause();
            } else if (!(p->prevplaycontrol[0] == 2 && p->prevplaycontrol[1] == 1)) {
                // A paused sound that has ended is not restarted. An empty
                // group has nothing to play.
                SAMPLEGROUP* group = p->psamplegroup;
                if (group->numentries <= 0) {
                    ResetOutputs(p);
                } else {
                    // With 5 entries, a selection of 9 picks entry 4 and -1 picks entry 0.
                    const int32_t pick = SNDI_clipint32(p->sampleselect, 0, group->numentries - 1);
                    const Snd10SampleEntry& entry = group->Entries()[pick];
                    if (entry.sampleNum == -1) ResetOutputs(p);
                    else PlayerPlay(p, entry);
                }
            }
        } else if (p->pSamplePlayer) {
            p->pSamplePlayer->Pause();
        }
        // Keeps the history the restart check needs. If a sound ends during play and the control
        // then goes to 2 and back to 1, the history is 2, 1 and nothing starts; after 0, 2, 1 it
        // is 2, 0 and a sound does start.
        p->prevplaycontrol[1] = p->prevplaycontrol[0];
        p->prevplaycontrol[0] = int8_t(pc);
    }
    const int32_t result = pc == 1 && p->pSamplePlayer ? PlayerUpdate(p) : pc;
    // PlayerUpdate may just have released the player, so the pointer is tested again before
    // PostUpdate. A paused player returns 2, a playing one 1.
    if (!p->pSamplePlayer) return 0;
    p->pSamplePlayer->PostUpdate();
    return result;
}

}  // namespace Snd9
