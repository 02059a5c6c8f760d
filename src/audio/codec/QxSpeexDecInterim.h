// Interim: the Speex decoder's descriptor until the decoder is built. Its
// creation fails, so no Speex request decodes.
#pragma once

#include "audio/codec/Decoder.h"

namespace qv { namespace audio { namespace core {

class QxSpeexDec {
public:
    static DecoderDesc* GetDecoderDesc();
};

}}}  // namespace qv::audio::core
