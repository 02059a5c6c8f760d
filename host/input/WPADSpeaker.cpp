// The speaker stand-in and the speaker encoder.
#include "host/input/WPADSpeaker.h"

#include <cstring>

namespace {
// Records speaker commands and packets in one host state and queues callbacks until the next
// speaker call. The three speaker calls run that queue before they check their arguments, so even
// a call with a bad channel completes earlier commands. The encoder stands apart: it carries its
// prediction and step index between calls in the caller's record.
struct PendingSpeakerCallback {
    WPADCallback callback;
    s32 chan;
};
std::vector<PendingSpeakerCallback>& SpeakerPending()
{
    static std::vector<PendingSpeakerCallback> pending;
    return pending;
}

// Runs the callbacks of earlier commands; a callback may issue a new command.
void CompleteSpeakerCallbacks()
{
    std::vector<PendingSpeakerCallback> due;
    // Swapping empties the queue first: a command issued inside a callback lands in the fresh
    // queue, not in the vector being walked, whose storage could move.
    due.swap(SpeakerPending());
    for (const PendingSpeakerCallback& p : due)
        if (p.callback) p.callback(p.chan, WPAD_ERR_NONE);
}

bool SpeakerChannel(s32 chan) { return chan >= 0 && chan < 4; }

// The encoder's state: the predicted sample and the step size's index.
struct WencState {
    s32 predicted;
    s32 stepIndex;
};
const s16 kWencSteps[16] = {16, 24, 36, 54, 80, 120, 180, 270, 405, 608, 912, 1368, 2052, 3078, 4617, 6926};

// Codes the difference from the prediction in steps, cut to -8 to 7. From a fresh state
// (prediction 0, index 4, step 80) a sample of 1000 gives 12, cut to 7; the prediction becomes 560
// and the index 6.
u8 WencEncodeOne(WencState* s, s16 sample)
{
    const s32 step = kWencSteps[s->stepIndex];
    s32 diff = s32(sample) - s->predicted;
    s32 code = diff / step;
    if (code > 7) code = 7;
    if (code < -8) code = -8;
    // Follows the coded value, not the sample, so the error left over is part of the next
    // difference.
    s->predicted += code * step;
    if (s->predicted > 32767) s->predicted = 32767;
    if (s->predicted < -32768) s->predicted = -32768;
    // Large codes widen the step, small ones narrow it.
    const s32 magnitude = code < 0 ? -code : code;
    s->stepIndex += magnitude >= 6 ? 2 : magnitude <= 1 ? -1 : 0;
    if (s->stepIndex < 0) s->stepIndex = 0;
    if (s->stepIndex > 15) s->stepIndex = 15;
    // Two's complement in the low nibble: -1 becomes 0xF.
    return u8(code & 0xF);
}
}  // namespace

WPADSpeakerHost& WPADSpeakerHostState()
{
    static WPADSpeakerHost host;
    return host;
}

void WPADSpeakerHostReset()
{
    WPADSpeakerHostState() = WPADSpeakerHost{};
    SpeakerPending().clear();
}

s32 WPADControlSpeaker(s32 chan, u32 command, WPADCallback callback)
{
    CompleteSpeakerCallbacks();
    if (!SpeakerChannel(chan)) return WPAD_ERR_INVALID;
    WPADSpeakerHost& host = WPADSpeakerHostState();
    host.commands.push_back({chan, command});
    if (command == WPAD_SPEAKER_OFF) host.playing[chan] = false;
    if (command == WPAD_SPEAKER_PLAY) host.playing[chan] = true;
    SpeakerPending().push_back({callback, chan});
    return WPAD_ERR_NONE;
}

BOOL WPADCanSendStreamData(s32 chan)
{
    CompleteSpeakerCallbacks();
    if (!SpeakerChannel(chan)) return FALSE;
    const WPADSpeakerHost& host = WPADSpeakerHostState();
    return host.playing[chan] && !host.refuseData[chan] ? TRUE : FALSE;
}

s32 WPADSendStreamData(s32 chan, void* data, u32 length)
{
    CompleteSpeakerCallbacks();
    if (!SpeakerChannel(chan) || !data) return WPAD_ERR_INVALID;
    const u8* p = static_cast<const u8*>(data);
    WPADSpeakerHostState().packets.push_back({chan, std::vector<u8>(p, p + length)});
    return WPAD_ERR_NONE;
}

s32 WENCGetEncodeData(WENCInfo* info, u32 flag, const s16* pcm, s32 samples, u8* out)
{
    static_assert(sizeof(WencState) <= sizeof(WENCInfo), "the state fits the caller's record");
    WencState s;
    if (flag == WENC_FLAG_FIRST) {
        s = {0, 4};
    } else {
        std::memcpy(&s, info->data, sizeof(s));
    }
    for (s32 i = 0; i + 1 < samples; i += 2) out[i / 2] = u8(WencEncodeOne(&s, pcm[i]) << 4 | WencEncodeOne(&s, pcm[i + 1]));
    // Saved so that a WENC_FLAG_CONT call resumes here.
    std::memcpy(info->data, &s, sizeof(s));
    return samples / 2;
}
