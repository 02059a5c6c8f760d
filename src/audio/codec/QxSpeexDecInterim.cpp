// Interim: the Speex descriptor's shape, with a creation that fails.
#include "audio/codec/QxSpeexDecInterim.h"

namespace qv { namespace audio { namespace core {

namespace {
uint32_t SpeexInterimGetSize(uint32_t channels, uint32_t* alignment)
{
    *alignment = 16;
    return 88 + 4 * channels;
}
int SpeexInterimCreate(Decoder*) { return 0; }
int32_t SpeexInterimDecode(Decoder*, SampleBuffer*, int32_t) { return 0; }
}  // namespace

DecoderDesc* QxSpeexDec::GetDecoderDesc()
{
    static DecoderDesc desc = {&SpeexInterimGetSize, &SpeexInterimCreate, nullptr, &SpeexInterimDecode, {}, MakeGuid("Qsp0"), 640};
    return &desc;
}

}}}  // namespace qv::audio::core
