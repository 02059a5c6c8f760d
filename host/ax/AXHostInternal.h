// Internal to host/ax: the mixer's state and the pieces its files share.
#pragma once

#include "host/ax/AX.h"

namespace axhost {

struct VoiceDsp {
    bool primed;        // the rate converter holds its first two samples
    bool badReported;   // a read outside the arenas was reported
};

struct State {
    AXVPB voices[AX_MAX_VOICES];
    VoiceDsp dsp[AX_MAX_VOICES];
    AXAuxCallback auxA, auxB;
    void* auxAContext;
    void* auxBContext;
    u32 mode;
    bool initialised;
    bool aiInitialised;
};

State& Ax();

// Mixes one frame into `out` (96 left/right pairs); interrupt lock held.
// Returns the voices it mixed.
u32 MixFrame(s16* out);
// Runs one frame and hands it to the sink.
void RunFrame();
// The voice's next input sample (advancing its addresses, looping or
// stopping at its end).
s16 DecodeNext(AXVPB* voice, VoiceDsp& dsp);
// One DSP-ADPCM sample from a 4-bit code, the frame's header and the history.
s16 DecodeAdpcmSample(int nibble, u16 predScale, const s16 (*coefs)[2], s16 yn1, s16 yn2);

// The sink's share of a frame.
void SinkWrite(const s16* frame);
// Real clock: blocks until the sink wants the next frame.
void SinkPace(u64 framesRun);
void SinkStartPacing();

}  // namespace axhost
