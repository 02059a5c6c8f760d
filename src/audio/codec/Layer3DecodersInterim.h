// Interim: the layer III codecs' descriptors until the codecs are built.
// Their creation fails, so no layer III request decodes.
#pragma once

#include "audio/codec/Decoder.h"

namespace qv { namespace audio { namespace core {

struct QxLayer31Dec {
    static DecoderDesc* GetDecoderDesc();
};
struct QxLayer32PcmDec {
    static DecoderDesc* GetDecoderDesc();
};
struct QxLayer32SpikeDec {
    static DecoderDesc* GetDecoderDesc();
};
struct Layer3Dec {
    static DecoderDesc* GetDecoderDesc();
};

}}}  // namespace qv::audio::core
