// One mixer frame: each running voice decoded, rate-converted, scaled,
// filtered and mixed into the main bus and the two effect buses; the effect
// callbacks; the fold to stereo.
#include <cstring>

#include "host/ax/AXHostInternal.h"
#include "host/os/OSArena.h"
#include "host/os/OSReport.h"

namespace axhost {

namespace {
constexpr u32 kChannels = 4;  // per bus: front left, front right, surround left, surround right

s16 Clamp16(s64 v) { return static_cast<s16>(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }
s16 Clamp16(s32 v) { return static_cast<s16>(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }

u16 StepLevel(u16 level, s16 delta)
{
    const s32 v = static_cast<s32>(level) + delta;
    return static_cast<u16>(v < 0 ? 0 : v > 0xFFFF ? 0xFFFF : v);
}

// The arenas' host addresses, taken once a frame.
const u8* sMem1 = nullptr;
const u8* sMem2 = nullptr;

// The byte of a nibble address, or null outside the arenas.
const u8* NibbleByte(u32 nibble)
{
    const u32 physical = nibble >> 1;
    if (physical < OS_MEM1_PHYSICAL + OS_MEM1_SIZE) return sMem1 + (physical - OS_MEM1_PHYSICAL);
    if (physical - OS_MEM2_PHYSICAL < OS_MEM2_SIZE) return sMem2 + (physical - OS_MEM2_PHYSICAL);
    return nullptr;
}

// Bus and channel of each of the twelve mix levels.
struct Route {
    u8 bus, channel;
};
constexpr Route kRoutes[AX_MIX_CHANNELS] = {
    {0, 0}, {0, 1}, {0, 2},  // L R S
    {1, 0}, {1, 1}, {1, 2},  // AL AR AS
    {2, 0}, {2, 1}, {2, 2},  // BL BR BS
    {0, 3}, {1, 3}, {2, 3},  // CL CR CS: the fourth channel of each bus
};

// Encoder gains of the output fold, in 1.15.
constexpr s64 kFront = 23167;     // 0.707
constexpr s64 kSurround = 20202;  // 0.616504
constexpr s64 kCross = 11352;     // 0.34643

s32 sBus[3][kChannels][AX_FRAME_SAMPLES];

// A 16-bit sample times a level up to 0xFFFF fits 32 bits (cheap on this processor).
s32 Scale(s32 sample, u32 level) { return (sample * static_cast<s32>(level) + 0x4000) >> 15; }

void MixVoice(AXVPB* v, VoiceDsp& dsp)
{
    AXPB& pb = v->pb;
    s32 samples[AX_FRAME_SAMPLES];
    s16 h0 = pb.src.last_samples[0], h1 = pb.src.last_samples[1];
    if (!dsp.primed) {
        h0 = DecodeNext(v, dsp);
        h1 = DecodeNext(v, dsp);
        pb.src.currentAddressFrac = 0;
        dsp.primed = true;
    }
    const u32 ratio = (static_cast<u32>(pb.src.ratioHi) << 16) | pb.src.ratioLo;
    u32 frac = pb.src.currentAddressFrac;
    for (u32 i = 0; i < AX_FRAME_SAMPLES; ++i) {
        samples[i] = h0 + (((h1 - h0) * static_cast<s32>(frac >> 1)) >> 15);
        frac += ratio;
        while (frac >= 0x10000) {
            h0 = h1;
            h1 = DecodeNext(v, dsp);
            frac -= 0x10000;
        }
    }
    pb.src.currentAddressFrac = static_cast<u16>(frac);
    pb.src.last_samples[0] = h0;
    pb.src.last_samples[1] = h1;

    AXPBBIQUAD& bq = pb.biquad;
    for (u32 i = 0; i < AX_FRAME_SAMPLES; ++i) {
        s32 x = Clamp16(Scale(samples[i], pb.ve.currentVolume));
        pb.ve.currentVolume = StepLevel(pb.ve.currentVolume, pb.ve.currentDelta);
        if (bq.on == AX_PB_BIQUAD_ON) {
            const s64 acc = static_cast<s64>(bq.b0) * x + static_cast<s64>(bq.b1) * bq.xn1 +
                            static_cast<s64>(bq.b2) * bq.xn2 + static_cast<s64>(bq.a1) * bq.yn1 +
                            static_cast<s64>(bq.a2) * bq.yn2;
            const s16 y = Clamp16(acc >> 14);
            bq.xn2 = bq.xn1;
            bq.xn1 = Clamp16(x);
            bq.yn2 = bq.yn1;
            bq.yn1 = y;
            x = y;
        }
        samples[i] = x;
    }

    for (u32 c = 0; c < AX_MIX_CHANNELS; ++c) {
        u16 level = pb.mix.vol[c];
        const s16 delta = pb.mix.delta[c];
        if (level == 0 && delta == 0) continue;
        s32* bus = sBus[kRoutes[c].bus][kRoutes[c].channel];
        if (delta == 0) {
            for (u32 i = 0; i < AX_FRAME_SAMPLES; ++i) bus[i] += Scale(samples[i], level);
            continue;
        }
        for (u32 i = 0; i < AX_FRAME_SAMPLES; ++i) {
            bus[i] += Scale(samples[i], level);
            level = StepLevel(level, delta);
        }
        pb.mix.vol[c] = level;
    }
}

// The effect bus after its callback: what the callback leaves, or nothing
// without one.
void RunAux(u32 bus, AXAuxCallback callback, void* context)
{
    if (!callback) {
        std::memset(sBus[bus], 0, sizeof(sBus[bus]));
        return;
    }
    s32* buffers[kChannels] = {sBus[bus][0], sBus[bus][1], sBus[bus][2], sBus[bus][3]};
    callback(buffers, context);
}
}  // namespace

s16 DecodeAdpcmSample(int nibble, u16 predScale, const s16 (*coefs)[2], s16 yn1, s16 yn2)
{
    const int code = nibble >= 8 ? nibble - 16 : nibble;
    const s16* c = coefs[(predScale >> 4) & 7];
    const s64 v = ((static_cast<s64>(code) << (predScale & 15)) * 2048 + 1024 + static_cast<s64>(c[0]) * yn1 +
                   static_cast<s64>(c[1]) * yn2) >> 11;
    return Clamp16(v);
}

s16 DecodeNext(AXVPB* v, VoiceDsp& dsp)
{
    AXPB& pb = v->pb;
    if (pb.state != AX_PB_STATE_RUN) return 0;
    AXPBADDR& a = pb.addr;
    u32 addr = a.currentAddress;
    bool readable = true;
    if ((addr & 15) < 2) {  // a frame's header
        const u8* header = NibbleByte(addr & ~15u);
        if (header) pb.adpcm.pred_scale = *header;
        readable = header != nullptr;
        addr = (addr & ~15u) + 2;
    }
    const u8* byte = NibbleByte(addr);
    s16 s = 0;
    if (byte && readable) {
        const int nibble = (addr & 1) ? (*byte & 15) : (*byte >> 4);
        s = DecodeAdpcmSample(nibble, pb.adpcm.pred_scale, pb.adpcm.a, pb.adpcm.yn1, pb.adpcm.yn2);
    } else if (!dsp.badReported) {
        // Silence: nothing outside the arenas is read.
        dsp.badReported = true;
        OSReport("AX: voice %u reads nibble 0x%08X outside the arenas; it plays silence\n", v->index, addr);
    }
    pb.adpcm.yn2 = pb.adpcm.yn1;
    pb.adpcm.yn1 = s;
    if (addr != a.endAddress) {
        a.currentAddress = addr + 1;
    } else if (a.loopFlag) {
        a.currentAddress = a.loopAddress;
        pb.adpcm.pred_scale = pb.adpcmLoop.loop_pred_scale;
        pb.adpcm.yn1 = pb.adpcmLoop.loop_yn1;
        pb.adpcm.yn2 = pb.adpcmLoop.loop_yn2;
    } else {
        a.currentAddress = addr;
        pb.state = AX_PB_STATE_STOP;
    }
    return s;
}

u32 MixFrame(s16* out)
{
    std::memset(sBus, 0, sizeof(sBus));
    sMem1 = static_cast<const u8*>(OSPhysicalToCached(OS_MEM1_PHYSICAL));
    sMem2 = static_cast<const u8*>(OSPhysicalToCached(OS_MEM2_PHYSICAL));
    State& st = Ax();
    u32 mixed = 0;
    for (u32 i = 0; i < AX_MAX_VOICES; ++i) {
        AXVPB* v = &st.voices[i];
        v->sync = 0;  // what was written is taken up now
        if (v->pb.state != AX_PB_STATE_RUN) continue;
        MixVoice(v, st.dsp[i]);
        ++mixed;
    }
    RunAux(1, st.auxA, st.auxAContext);
    RunAux(2, st.auxB, st.auxBContext);
    // Aux B's front pair is the finished stereo of the output plug-in; the
    // rest folds to stereo as its encoder would, without the phase shifts.
    for (u32 i = 0; i < AX_FRAME_SAMPLES; ++i) {
        const s64 fl = s64(sBus[0][0][i]) + sBus[1][0][i];
        const s64 fr = s64(sBus[0][1][i]) + sBus[1][1][i];
        const s64 sl = s64(sBus[0][2][i]) + sBus[1][2][i] + sBus[2][2][i];
        const s64 sr = s64(sBus[0][3][i]) + sBus[1][3][i] + sBus[2][3][i];
        const s64 left = (kFront * fl - kSurround * sl - kCross * sr) >> 15;
        const s64 right = (kFront * fr + kSurround * sr + kCross * sl) >> 15;
        out[2 * i] = Clamp16(sBus[2][0][i] + left);
        out[2 * i + 1] = Clamp16(sBus[2][1][i] + right);
    }
    return mixed;
}

}  // namespace axhost
