// One parameter value of a plug-in or command, 8 bytes: a plain double, or
// a tagged value whose first word is a NaN pattern naming the type.
#pragma once

#include <cstdint>

namespace qv { namespace audio { namespace core {

union Param {
    enum : uint32_t {
        TAG_BASE = 0x7FF7FFF0u,
        TAG_FLOAT = 0x7FF7FFF1u,
        TAG_PSTRING = 0x7FF7FFF3u,
        TAG_POINTER = 0x7FF7FFF4u,
        TAG_GUID = 0x7FF7FFF5u,
    };
    template <typename T>
    struct Safe {
        uint32_t paramType;
        T value;
    };

    void SetFloat(float value)
    {
        mSafeFloat.paramType = TAG_FLOAT;
        mSafeFloat.value = value;
    }

    Safe<float> mSafeFloat;
    Safe<void*> mSafePointer;
    Safe<const char*> mSafePString;
    Safe<uint32_t> mSafeGuid;
    double mDouble;
};
static_assert(sizeof(Param) == 8, "a parameter is one 8-byte value");

}}}  // namespace qv::audio::core
