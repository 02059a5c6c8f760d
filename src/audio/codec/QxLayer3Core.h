// One layer III sub-stream of a QxLayer3 stream: self-contained, byte-aligned
// granule units (a header byte, the granule's side info and its main data)
// decoded by the shared layer III core.
#pragma once

#include "audio/codec/MpegLayer3Base.h"

namespace qv { namespace audio { namespace core {

class QxLayer3Core : public CMpegLayer3Base {
public:
    // Starts a new stream at p: clears side info, scale factors and, before
    // the first granule, the filterbank state.
    void Open(const uint8_t* p, uint32_t bytes);
    // One granule unit into outputs[channel] (576 samples); sets mFrameSize
    // to the unit's bytes. -1 when the unit breaks the format's limits (the
    // caller outputs silence; mFrameSize still gives the unit's size).
    int Decode(float* const* outputs);
    // False for a header byte that names no known version or rate.
    bool ProcessQxLayer3Header(uint8_t header);
    uint32_t GetBitPos() const { return mReader.pos; }
    void RewindBits(uint32_t n) { mReader.pos -= n < mReader.pos ? n : mReader.pos; }
    uint32_t GetBitsSafely(uint32_t n) { return n ? GetBits(n) : 0; }

    System* mpSystemUseGetSystemAccessor = nullptr;
};

}}}  // namespace qv::audio::core
