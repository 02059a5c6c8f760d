// The encoder base.
#include "audio/codec/Encoder.h"

#include "audio/core/System.h"

namespace qv { namespace audio { namespace core {

// Tears down an encoder, reading mpSystem first because the destructor ends the object's life.
void Encoder::Release()
{
    System* system = mpSystem;
    this->~Encoder();
    system->New2Free(this, nullptr);
}

}}}  // namespace qv::audio::core
