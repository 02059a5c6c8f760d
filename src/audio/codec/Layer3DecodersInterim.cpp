// Interim: the layer III descriptors' shapes, with creations that fail.
#include "audio/codec/Layer3DecodersInterim.h"

namespace qv { namespace audio { namespace core {

namespace {
// The channel count is ignored, so the size is the same for each request. The alignment is written
// without a check, so the pointer must not be null.
uint32_t GetGranuleUnitSize(uint32_t, uint32_t* alignment)
{
    *alignment = 4;
    return 88;
}
uint32_t GetFrameSize(uint32_t, uint32_t* alignment)
{
    *alignment = 16;
    return 2400;
}
// The zero is the failing result the comment above speaks of; the decode function likewise reports
// zero samples.
int Layer3InterimCreate(Decoder*) { return 0; }
int32_t Layer3InterimDecode(Decoder*, SampleBuffer*, int32_t) { return 0; }
}  // namespace

DecoderDesc* QxLayer31Dec::GetDecoderDesc()
{
    // A function-local static: each call returns the same mutable descriptor, whose address stays
    // valid while the program runs.
    static DecoderDesc desc = {&GetGranuleUnitSize, &Layer3InterimCreate, nullptr, &Layer3InterimDecode, {}, MakeGuid("QL31"), 576};
    return &desc;
}
DecoderDesc* QxLayer32PcmDec::GetDecoderDesc()
{
    static DecoderDesc desc = {&GetGranuleUnitSize, &Layer3InterimCreate, nullptr, &Layer3InterimDecode, {}, MakeGuid("L32P"), 576};
    return &desc;
}
DecoderDesc* QxLayer32SpikeDec::GetDecoderDesc()
{
    static DecoderDesc desc = {&GetGranuleUnitSize, &Layer3InterimCreate, nullptr, &Layer3InterimDecode, {}, MakeGuid("L32S"), 576};
    return &desc;
}
DecoderDesc* Layer3Dec::GetDecoderDesc()
{
    // 1152 is two granules of 576.
    static DecoderDesc desc = {&GetFrameSize, &Layer3InterimCreate, nullptr, &Layer3InterimDecode, {}, MakeGuid("MP30"), 1152};
    return &desc;
}

}}}  // namespace qv::audio::core
