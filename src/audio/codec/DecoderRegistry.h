// The registry that finds codec descriptors by their four-character GUID.
#pragma once

#include <cstdint>

#include "audio/codec/Decoder.h"
#include "audio/core/List.h"

namespace qv { namespace audio { namespace core {

class DecoderRegistry {
public:
    // Null when its memory cannot be had.
    static DecoderRegistry* CreateInstance(System* system);

    // The descriptor listed under desc's GUID: a second one with a listed
    // GUID is not added.
    DecoderDesc* RegisterDecoder(DecoderDesc* desc);
    // Every codec of the game, in its fixed order.
    void RegisterAllDecoders();
    DecoderDesc* GetDecoderHandle(uint32_t guid) const;

    ListQueue mDecoderDescList;
    System* mpSystem = nullptr;
};

// The encoders' registry has the decoders' shape; nothing in the game fills it.
class EncoderRegistry {
public:
    ListQueue mEncoderDescList;
    System* mpSystem = nullptr;
};

}}}  // namespace qv::audio::core
