// The console's audio mixer: 96 hardware voices that decode DSP-ADPCM,
// convert their rate, apply a volume and a biquad and mix into a main bus
// and two effect buses of four channels (front left, front right, surround
// left, surround right), 96 samples a frame at 32,000 Hz; and the audio
// interface (AI) under it. The calls are the ones the audio core makes.
#pragma once

#include "host/os/OSTypes.h"

constexpr u32 AX_MAX_VOICES = 96;
constexpr u32 AX_SAMPLE_RATE = 32000;
constexpr u32 AX_FRAME_SAMPLES = 96;
constexpr u32 AX_PRIORITY_FREE = 0;  // a voice nobody holds
constexpr u32 AX_PRIORITY_MAX = 31;

// Voice states.
enum : u16 { AX_PB_STATE_STOP = 0, AX_PB_STATE_RUN = 1 };
// Sample formats and source types.
enum : u16 { AX_PB_FORMAT_ADPCM = 0 };
enum : u32 { AX_SRC_TYPE_NONE = 0, AX_SRC_TYPE_LINEAR = 1 };
// Output modes.
enum : u32 { AX_MODE_STEREO = 0, AX_MODE_SURROUND = 1, AX_MODE_DPL2 = 2 };
// Biquad switch.
enum : u16 { AX_PB_BIQUAD_OFF = 0, AX_PB_BIQUAD_ON = 2 };

// The twelve mix channels of a voice, as its levels are laid out. With four
// channels per bus: main = L, R, S, CL; aux A = AL, AR, AS, CR; aux B = BL,
// BR, BS, CS.
enum AXMixChannel : u32 {
    AX_MIX_L, AX_MIX_R, AX_MIX_S,
    AX_MIX_AL, AX_MIX_AR, AX_MIX_AS,
    AX_MIX_BL, AX_MIX_BR, AX_MIX_BS,
    AX_MIX_CL, AX_MIX_CR, AX_MIX_CS,
    AX_MIX_CHANNELS
};

// Sync flags: which parameter groups a write changed; the mixer takes them
// up at the start of the next frame.
enum : u32 {
    AX_SYNC_USER_MIX = 0x00000002,
    AX_SYNC_USER_MIXCTRL = 0x00000010,
    AX_SYNC_USER_VE = 0x00000100,
    AX_SYNC_USER_VEDELTA = 0x00000200,
    AX_SYNC_USER_ADDR = 0x00000800,
    AX_SYNC_USER_ADPCM = 0x00001000,
    AX_SYNC_USER_SRC = 0x00010000,
    AX_SYNC_USER_SRCRATIO = 0x00020000,
    AX_SYNC_USER_ADPCMLOOP = 0x00040000,
    AX_SYNC_USER_BIQUAD_ONOFF = 0x00200000,
    AX_SYNC_USER_BIQUAD = 0x00400000,
};

// Addresses in 4-bit nibbles of physical memory: frame k of a sample at
// nibble 16k (its header byte), its 14 samples at 16k+2 to 16k+15.
struct AXPBADDR {
    u16 loopFlag;
    u16 format;
    u32 loopAddress;
    u32 endAddress;  // the last sample's nibble
    u32 currentAddress;
};

struct AXPBADPCM {
    s16 a[8][2];  // coefficient pairs, signed 5.11
    u16 gain;
    u16 pred_scale;  // pair in the high nibble, scale exponent in the low
    s16 yn1;
    s16 yn2;
};

struct AXPBADPCMLOOP {
    u16 loop_pred_scale;
    s16 loop_yn1;
    s16 loop_yn2;
};

// Linear rate converter: ratio in 16.16, the position's fraction, and the
// two input samples it interpolates between.
struct AXPBSRC {
    u16 ratioHi;
    u16 ratioLo;
    u16 currentAddressFrac;
    s16 last_samples[4];
};

// Volume, 0x7FFF = 1.0, moving by the delta each sample.
struct AXPBVE {
    u16 currentVolume;
    s16 currentDelta;
};

struct AXPBMIX {
    u16 vol[AX_MIX_CHANNELS];  // 0x7FFF = 1.0
    s16 delta[AX_MIX_CHANNELS];  // added each sample
};

// y = (b0 x + b1 x1 + b2 x2 + a1 y1 + a2 y2) >> 14, coefficients signed 1.14.
struct AXPBBIQUAD {
    u16 on;
    s16 xn1, xn2, yn1, yn2;
    s16 b0, b1, b2, a1, a2;
};

struct AXPB {
    u32 mixerCtrl;
    u16 state;
    u16 type;
    u32 srcSelect;
    u16 rmtOn;
    AXPBADDR addr;
    AXPBADPCM adpcm;
    AXPBADPCMLOOP adpcmLoop;
    AXPBSRC src;
    AXPBVE ve;
    AXPBMIX mix;
    AXPBBIQUAD biquad;
};

struct AXVPB;
typedef void (*AXVoiceCallback)(void* voice);
// `data` is four buffers of 96 32-bit samples (front left, front right,
// surround left, surround right).
typedef void (*AXAuxCallback)(void* data, void* context);

struct AXVPB {
    u32 index;  // 0 to 95
    u32 priority;  // AX_PRIORITY_FREE when free
    AXVoiceCallback callback;  // called when the voice is taken from its holder
    void* userContext;
    u32 sync;  // AX_SYNC_USER_* written since the last frame
    AXPB pb;
};

void AXInit();
void AXQuit();
BOOL AXIsInit();
void AXSetMode(u32 mode);
u32 AXGetMode();
void AXSetCompressor(u32 on);
void AXRegisterAuxACallback(AXAuxCallback callback, void* context);
void AXRegisterAuxBCallback(AXAuxCallback callback, void* context);
void AXGetAuxACallback(AXAuxCallback* callback, void** context);
void AXGetAuxBCallback(AXAuxCallback* callback, void** context);

// A free voice; else the lowest-priority voice below `priority`, stopped
// and taken after its drop callback ran; else null.
AXVPB* AXAcquireVoice(u32 priority, AXVoiceCallback callback, void* context);
void AXFreeVoice(AXVPB* voice);
void AXSetVoicePriority(AXVPB* voice, u32 priority);
void AXSetVoiceState(AXVPB* voice, u16 state);
void AXSetVoiceType(AXVPB* voice, u16 type);
void AXSetVoiceSrcType(AXVPB* voice, u32 type);
void AXSetVoiceSrc(AXVPB* voice, const AXPBSRC* src);
void AXSetVoiceSrcRatio(AXVPB* voice, float ratio);
void AXSetVoiceAdpcm(AXVPB* voice, const AXPBADPCM* adpcm);
void AXSetVoiceAdpcmLoop(AXVPB* voice, const AXPBADPCMLOOP* loop);
void AXSetVoiceAddr(AXVPB* voice, const AXPBADDR* addr);
void AXSetVoiceVe(AXVPB* voice, const AXPBVE* ve);
void AXSetVoiceMix(AXVPB* voice, const AXPBMIX* mix);
void AXSetVoiceBiquad(AXVPB* voice, const AXPBBIQUAD* biquad);
void AXSetVoiceRmtOn(AXVPB* voice, u16 on);
// The voice record of index 0..95 (host: tests and the hardware layer).
AXVPB* AXHostVoice(u32 index);

// The audio interface.
void AIInit(void* stack);
void AIReset();
BOOL AIIsInit();
u32 AIGetDSPSampleRate();
