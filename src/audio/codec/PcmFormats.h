// The uncompressed sample forms: how one stored sample reads as a float.
// The writers of the data tools encode through the same table.
#pragma once

#include <cstdint>
#include <cstring>

namespace qv { namespace audio { namespace core {

enum class PcmForm : uint8_t { Big16, Little16, Big24, Little24, Signed8, Unsigned8, FloatNative };

struct PcmFormInfo {
    char guid[5];
    uint8_t bytesPerSample;
};

constexpr PcmFormInfo kPcmForms[] = {
    {"P6B0", 2}, {"P6L0", 2}, {"P2B0", 3}, {"P2L0", 3}, {"P8S0", 1}, {"P8U0", 1}, {"PFN0", 4},
};

constexpr const PcmFormInfo& InfoOf(PcmForm f) { return kPcmForms[static_cast<int>(f)]; }

// The 24-bit forms fill the top of a 32-bit word; this is its scale.
constexpr float kScale24 = 1.0f / 2147483648.0f;

template <PcmForm F>
inline float ReadPcmSample(const uint8_t* p)
{
    if constexpr (F == PcmForm::Big16) {
        return static_cast<float>(static_cast<int16_t>(p[0] << 8 | p[1])) * (1.0f / 32768.0f);
    } else if constexpr (F == PcmForm::Little16) {
        // This form divides by 32767: -32768 reads slightly below -1.
        return static_cast<float>(static_cast<int16_t>(p[1] << 8 | p[0])) / 32767.0f;
    } else if constexpr (F == PcmForm::Big24) {
        const uint32_t w = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8;
        return static_cast<float>(static_cast<int32_t>(w)) * kScale24;
    } else if constexpr (F == PcmForm::Little24) {
        const uint32_t w = uint32_t(p[2]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 8;
        return static_cast<float>(static_cast<int32_t>(w)) * kScale24;
    } else if constexpr (F == PcmForm::Signed8) {
        return static_cast<float>(static_cast<int8_t>(p[0])) * (1.0f / 128.0f);
    } else if constexpr (F == PcmForm::Unsigned8) {
        return static_cast<float>(int(p[0]) - 128) * (1.0f / 128.0f);
    } else {
        float f;
        std::memcpy(&f, p, sizeof f);
        return f;
    }
}

}}}  // namespace qv::audio::core
