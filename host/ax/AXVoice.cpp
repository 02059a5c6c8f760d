// The voice calls: acquiring (stealing from lower priorities), freeing and
// writing a voice's parameter groups with their sync flags.
#include <cstring>

#include "host/ax/AXHostInternal.h"
#include "host/os/OSInterrupt.h"

namespace axhost {
// Keeps the voice table that the game's calls write and MixFrame reads once a frame. A voice is
// acquired, given its parameter groups through WriteVoice and set running; from then on the mixer
// advances the same record and stops it at its end. Disabled interrupts keep a frame from running
// in the middle of a parameter write. The converter flags in `dsp` lie beside the voices under the
// same index, and the setters that move or restart the input reset them.
State& Ax()
{
    // Built at first use, with the indices already in place before AXInit runs.
    static State sState = [] {
        State s{};
        for (u32 i = 0; i < AX_MAX_VOICES; ++i) s.voices[i].index = i;
        return s;
    }();
    return sState;
}
}  // namespace axhost

using axhost::Ax;

namespace {
// Puts a voice back to a free, silent record.
void ClearVoice(AXVPB* v)
{
    // The index has to outlive the memset: it ties the record to its `dsp` slot.
    const u32 index = v->index;
    std::memset(v, 0, sizeof(*v));
    v->index = index;
    Ax().dsp[index] = axhost::VoiceDsp{};
}

// Applies a write to the voice with interrupts disabled, so a frame never
// sees half of it.
template <typename F>
void WriteVoice(AXVPB* voice, u32 sync, F write)
{
    if (!voice) return;
    const BOOL level = OSDisableInterrupts();
    write(voice->pb);
    // Flags add up over several writes until MixFrame sets sync to zero.
    voice->sync |= sync;
    OSRestoreInterrupts(level);
}
}  // namespace

void AXInit()
{
    const BOOL level = OSDisableInterrupts();
    axhost::State& s = Ax();
    // A repeated call changes nothing, so voices already playing go on.
    if (!s.initialised) {
        for (u32 i = 0; i < AX_MAX_VOICES; ++i) {
            s.voices[i].index = i;
            ClearVoice(&s.voices[i]);
        }
        s.auxA = s.auxB = nullptr;
        s.auxAContext = s.auxBContext = nullptr;
        s.mode = AX_MODE_STEREO;
        s.initialised = true;
    }
    OSRestoreInterrupts(level);
}

// Clears every voice without calling its holder's callback. The mode stays until the next AXInit
// sets it again.
void AXQuit()
{
    const BOOL level = OSDisableInterrupts();
    axhost::State& s = Ax();
    for (u32 i = 0; i < AX_MAX_VOICES; ++i) {
        s.voices[i].index = i;
        ClearVoice(&s.voices[i]);
    }
    s.auxA = s.auxB = nullptr;
    s.auxAContext = s.auxBContext = nullptr;
    s.initialised = false;
    OSRestoreInterrupts(level);
}

BOOL AXIsInit() { return Ax().initialised ? TRUE : FALSE; }
void AXSetMode(u32 mode) { Ax().mode = mode; }
u32 AXGetMode() { return Ax().mode; }
void AXSetCompressor(u32) {}  // the host mixes without a compressor

void AXRegisterAuxACallback(AXAuxCallback callback, void* context)
{
    // Callback and context change together, so a frame cannot pass the old context to the new
    // callback. With a null callback RunAux silences the bus.
    const BOOL level = OSDisableInterrupts();
    Ax().auxA = callback;
    Ax().auxAContext = context;
    OSRestoreInterrupts(level);
}

void AXRegisterAuxBCallback(AXAuxCallback callback, void* context)
{
    const BOOL level = OSDisableInterrupts();
    Ax().auxB = callback;
    Ax().auxBContext = context;
    OSRestoreInterrupts(level);
}

void AXGetAuxACallback(AXAuxCallback* callback, void** context)
{
    *callback = Ax().auxA;
    *context = Ax().auxAContext;
}

void AXGetAuxBCallback(AXAuxCallback* callback, void** context)
{
    *callback = Ax().auxB;
    *context = Ax().auxBContext;
}

// Returns a free voice, else the first of those with the lowest priority below the request, else
// null. With all voices held at 5, 3 and 3, a request at 4 takes the first 3, while a request at 3
// gets nothing because equals are not displaced.
AXVPB* AXAcquireVoice(u32 priority, AXVoiceCallback callback, void* context)
{
    if (priority == AX_PRIORITY_FREE) return nullptr;
    if (priority > AX_PRIORITY_MAX) priority = AX_PRIORITY_MAX;
    const BOOL level = OSDisableInterrupts();
    axhost::State& s = Ax();
    AXVPB* chosen = nullptr;
    for (AXVPB& v : s.voices) {
        if (v.priority == AX_PRIORITY_FREE) {
            chosen = &v;
            break;
        }
        if (v.priority < priority && (!chosen || v.priority < chosen->priority)) chosen = &v;
    }
    if (chosen && chosen->priority != AX_PRIORITY_FREE) {
        // Taken from its holder, who hears of it first.
        if (chosen->callback) chosen->callback(chosen);
        ClearVoice(chosen);
    }
    if (chosen) {
        chosen->priority = priority;
        chosen->callback = callback;
        chosen->userContext = context;
    }
    OSRestoreInterrupts(level);
    return chosen;
}

// Unlike a steal, this does not call the voice's callback.
void AXFreeVoice(AXVPB* voice)
{
    if (!voice) return;
    const BOOL level = OSDisableInterrupts();
    ClearVoice(voice);
    OSRestoreInterrupts(level);
}

void AXSetVoicePriority(AXVPB* voice, u32 priority)
{
    // Freeing goes through AXFreeVoice, which also clears the record; a priority alone cannot do
    // it.
    if (!voice || priority == AX_PRIORITY_FREE) return;
    voice->priority = priority > AX_PRIORITY_MAX ? AX_PRIORITY_MAX : priority;
}

void AXSetVoiceState(AXVPB* voice, u16 state)
{
    // A start from any other state makes MixVoice decode two new samples first. Setting RUN on a
    // running voice leaves its converter undisturbed.
    if (voice && state == AX_PB_STATE_RUN && voice->pb.state != AX_PB_STATE_RUN) Ax().dsp[voice->index].primed = false;
    WriteVoice(voice, 0, [state](AXPB& pb) { pb.state = state; });
}

void AXSetVoiceType(AXVPB* voice, u16 type)
{
    WriteVoice(voice, 0, [type](AXPB& pb) { pb.type = type; });
}

void AXSetVoiceSrcType(AXVPB* voice, u32 type)
{
    WriteVoice(voice, AX_SYNC_USER_SRC, [type](AXPB& pb) {
        pb.srcSelect = type;
        std::memset(&pb.src, 0, sizeof(pb.src));
        // Ratio 1.0: one input sample for each output sample.
        pb.src.ratioHi = 1;
    });
}

void AXSetVoiceSrc(AXVPB* voice, const AXPBSRC* src)
{
    // Unprimed, MixVoice overwrites the given last_samples and fraction, so the ratio is what
    // remains of `src`.
    if (voice) Ax().dsp[voice->index].primed = false;
    WriteVoice(voice, AX_SYNC_USER_SRC, [src](AXPB& pb) { pb.src = *src; });
}

void AXSetVoiceSrcRatio(AXVPB* voice, float ratio)
{
    // 16.16 fixed point: 1.5 becomes 0x18000, high half 1 and low half 0x8000. Zero or less gives
    // 0, and the voice then stays at its place in the input.
    const u32 r = ratio <= 0.0f ? 0u : static_cast<u32>(ratio * 65536.0f);
    WriteVoice(voice, AX_SYNC_USER_SRCRATIO, [r](AXPB& pb) {
        pb.src.ratioHi = static_cast<u16>(r >> 16);
        pb.src.ratioLo = static_cast<u16>(r);
    });
}

void AXSetVoiceAdpcm(AXVPB* voice, const AXPBADPCM* adpcm)
{
    WriteVoice(voice, AX_SYNC_USER_ADPCM, [adpcm](AXPB& pb) { pb.adpcm = *adpcm; });
}

void AXSetVoiceAdpcmLoop(AXVPB* voice, const AXPBADPCMLOOP* loop)
{
    // DecodeNext loads these when it jumps to the loop address, which may lie past a frame's
    // header, where no scale would be read.
    WriteVoice(voice, AX_SYNC_USER_ADPCMLOOP, [loop](AXPB& pb) { pb.adpcmLoop = *loop; });
}

void AXSetVoiceAddr(AXVPB* voice, const AXPBADDR* addr)
{
    // Clearing both flags primes the converter from the new address and lets a bad address be
    // reported anew. Addresses count nibbles, and the sample at endAddress is still played.
    if (voice) Ax().dsp[voice->index] = axhost::VoiceDsp{};
    WriteVoice(voice, AX_SYNC_USER_ADDR, [addr](AXPB& pb) { pb.addr = *addr; });
}

void AXSetVoiceVe(AXVPB* voice, const AXPBVE* ve)
{
    // A volume of 0x8000 is unity, and the delta is added after each sample: from 0x8000 with -256
    // the voice is silent after 128 samples, in its second frame.
    WriteVoice(voice, AX_SYNC_USER_VE, [ve](AXPB& pb) { pb.ve = *ve; });
}

void AXSetVoiceMix(AXVPB* voice, const AXPBMIX* mix)
{
    // MixVoice writes the ramped levels back, so a delta goes on in later frames until another mix
    // replaces it.
    WriteVoice(voice, AX_SYNC_USER_MIX | AX_SYNC_USER_MIXCTRL, [mix](AXPB& pb) { pb.mix = *mix; });
}

void AXSetVoiceBiquad(AXVPB* voice, const AXPBBIQUAD* biquad)
{
    // Replaces the filter's history along with its coefficients, which are scaled so that 0x4000
    // is 1.0.
    WriteVoice(voice, AX_SYNC_USER_BIQUAD | AX_SYNC_USER_BIQUAD_ONOFF, [biquad](AXPB& pb) { pb.biquad = *biquad; });
}

void AXSetVoiceRmtOn(AXVPB* voice, u16 on)
{
    WriteVoice(voice, 0, [on](AXPB& pb) { pb.rmtOn = on; });
}

AXVPB* AXHostVoice(u32 index) { return index < AX_MAX_VOICES ? &Ax().voices[index] : nullptr; }

void AIInit(void*) { Ax().aiInitialised = true; }
void AIReset() { Ax().aiInitialised = false; }
BOOL AIIsInit() { return Ax().aiInitialised ? TRUE : FALSE; }
u32 AIGetDSPSampleRate() { return AX_SAMPLE_RATE; }
