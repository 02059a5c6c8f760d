// "MP30": ordinary layer III frames with their bit reservoir, one frame a
// decode call.
#pragma once

#include "audio/codec/Decoder.h"
#include "audio/codec/MpegLayer3Base.h"

namespace qv { namespace audio { namespace core {

// The bit reservoir: main data of the last frames, in arrival order. The
// bytes a frame may reach back to stay in front of the newest ones.
struct Bit_Reserve {
    void reset() { mInPtr = mOutPtr = mByteCount = 0; }
    // Appends a frame's main data, dropping the oldest bytes when full.
    void Append(const uint8_t* p, uint32_t n);

    int32_t mInPtr = 0;     // bytes stored
    int32_t mOutPtr = 0;    // where the current frame's main data starts
    int32_t mByteCount = 0; // bytes a frame may still reach back to
    uint8_t mBuffer[2048] = {};
};

class Layer3Dec : public Decoder, public CMpegLayer3Base {
public:
    static DecoderDesc* GetDecoderDesc();
    static uint32_t GetSize(uint32_t channels, uint32_t* alignment);
    static int CreateInstanceEvent(Decoder* decoder);
    static int32_t DecodeEvent(Decoder* decoder, SampleBuffer* out, int32_t samples);

    // Starts a stream at p; -1 when p holds no acceptable header.
    int Open(const uint8_t* p);
    // One frame into outputs[channel] (1152 or 576 samples); -1 when the
    // frame cannot be decoded (the caller outputs silence).
    int Decode(float* const* outputs);
    // Samples per channel of the frame the header word describes, or -1.
    int ProcessHeader(uint32_t word);

    Bit_Reserve br;
    const uint8_t* mpEncodedSample = nullptr;
    const uint8_t* mpEncodedDataEnd = nullptr;  // null when the request gave no size
    int32_t mRemainingSamples = 0;
    int32_t mSkipSamples = 0;
    int32_t mFrameStart = 0;
    uint8_t mReset = 0;
    uint8_t mErrorProt = 1;

private:
    bool GetSideInfo(Layer3SideInfo& side);
};

}}}  // namespace qv::audio::core
