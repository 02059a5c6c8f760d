// "MP30": ordinary layer III frames with their bit reservoir, one frame a
// decode call.
#pragma once

#include "audio/codec/Bit_Reserve.h"
#include "audio/codec/Decoder.h"
#include "audio/codec/MpegLayer3Base.h"

namespace qv { namespace audio { namespace core {

class Layer3Dec : public Decoder, public CMpegLayer3Base {
public:
    ~Layer3Dec() override { ReleaseSharedState(GetSystem()); }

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
    // Reads and parses the header at the reader; one that does not parse
    // (or whose frame runs past the request's data) leaves the reader where
    // it was and gives -1.
    int DecodeHeader();
    // The next 32 bits as a header word.
    uint32_t GetHeader();
    // The frame's side info after the header and its CRC; false for a
    // window-switched granule of block type 0.
    bool GetSideInfo(Layer3SideInfo& side);
    // The steps that read main data, from the reservoir.
    void GetScaleFactors(GranuleInfo& gi, const uint8_t* scfsi, int granule, Layer3ScaleFactors& sf);
    void GetLsfScaleFactors(GranuleInfo& gi, int ch, Layer3ScaleFactors& sf);
    // 0 when the granule breaks the format's limits or the reservoir was
    // read past its data.
    int DecodeHuffman(const GranuleInfo& gi, uint32_t end, float* spectrum);

    Bit_Reserve br;
    const uint8_t* mpEncodedSample = nullptr;
    int32_t mRemainingSamples = 0;
    // Reservoir bytes stored before the current frame's main data; after a
    // frame, before the next one's.
    int32_t mFrameStart = 0;
    uint8_t mReset = 0;
    uint8_t mErrorProt = 1;
    // The end of the request's data (null when the request gave no size):
    // no frame is read past it.
    const uint8_t* mpEncodedDataEnd = nullptr;
};

}}}  // namespace qv::audio::core
