// Four-character codes that name plug-ins, codecs and pools.
#pragma once

#include <cstdint>

namespace qv { namespace audio { namespace core {

// First character in the high byte.
constexpr uint32_t MakeGuid(const char (&c)[5])
{
    return static_cast<uint32_t>(static_cast<uint8_t>(c[0])) << 24 | static_cast<uint32_t>(static_cast<uint8_t>(c[1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(c[2])) << 8 | static_cast<uint32_t>(static_cast<uint8_t>(c[3]));
}

}}}  // namespace qv::audio::core
