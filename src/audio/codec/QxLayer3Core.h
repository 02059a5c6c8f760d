// One layer III sub-stream of a QxLayer3 stream: self-contained, byte-aligned
// granule units (a header byte, the granule's side info and its main data)
// decoded by the shared layer III core.
#pragma once

#include "audio/codec/MpegLayer3Base.h"

namespace qv { namespace audio { namespace core {

// The largest unit the side info can describe: the header byte and granule
// bit, scfsi and two channels' side info, and two channels' main data of
// 4095 bits each; with a margin for the reader's look-ahead. Whoever feeds a
// core hands it at least this many readable bytes.
constexpr uint32_t kQxLayer3CoreReadBytes = 1 + 17 + 2 * 512 + 64;

class QxLayer3Core : public CMpegLayer3Base {
public:
    ~QxLayer3Core() override { ReleaseSharedState(mpSystemUseGetSystemAccessor); }

    // Starts a new stream at p: clears side info, scale factors and, before
    // the first granule, the filterbank state.
    void Open(const uint8_t* p);
    // One granule unit into outputs[channel] (576 samples); sets mFrameSize
    // to the unit's bytes. -1 when the unit breaks the format's limits (the
    // caller outputs silence; mFrameSize still gives the unit's size).
    int Decode(float* const* outputs);
    // False for a header byte that names no known version or rate.
    bool ProcessQxLayer3Header(uint8_t header);
    // The scfsi (granule 1 at the higher rates) and every channel's side
    // info of one granule; 0 for a window-switched granule of block type 0.
    int GetSideInfo(int granule, Layer3SideInfo& sideInfo);
    // The steps that read main data, from the register.
    void GetScaleFactors(GranuleInfo& gi, const uint8_t* scfsi, int granule, Layer3ScaleFactors& sf);
    void GetLsfScaleFactors(GranuleInfo& gi, int ch, Layer3ScaleFactors& sf);
    bool DecodeHuffman(const GranuleInfo& gi, uint32_t end, float* spectrum);

    System* mpSystemUseGetSystemAccessor = nullptr;
};

static_assert(sizeof(QxLayer3Core) == 268, "a core of the granule reader");

}}}  // namespace qv::audio::core
