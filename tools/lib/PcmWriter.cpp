/*
 * Turns float samples into stored bytes, one value at a time in the order given, so the channel
 * count does not matter here. The integer forms go through one helper that scales, rounds and
 * limits, and the shifts then set the byte order whatever the host's own is. The float form skips
 * the helper.
 */
#include "PcmWriter.h"

#include <cmath>
#include <cstring>

using qv::audio::core::PcmForm;

namespace {
// Limits are checked in double before the cast, so large inputs cannot overflow it: 1.0 at scale
// 32768 becomes 32767. Ties go to the even value in the default rounding mode.
int32_t QuantisePcm(float v, float scale, int32_t lo, int32_t hi)
{
    const double q = std::nearbyint(double(v) * scale);
    return q < lo ? lo : q > hi ? hi : int32_t(q);
}
}  // namespace

std::vector<uint8_t> WritePcm(PcmForm form, const float* interleaved, size_t count)
{
    std::vector<uint8_t> out;
    out.reserve(count * qv::audio::core::InfoOf(form).bytesPerSample);
    for (size_t i = 0; i < count; ++i) {
        const float v = interleaved[i];
        switch (form) {
        case PcmForm::Big16: {
            const int32_t q = QuantisePcm(v, 32768.0f, -32768, 32767);
            out.insert(out.end(), {uint8_t(q >> 8), uint8_t(q)});
            break;
        }
        case PcmForm::Little16: {
            // The scale here is 32767, so -1.0 gives -32767, where the big-endian form gives
            // -32768.
            const int32_t q = QuantisePcm(v, 32767.0f, -32768, 32767);
            out.insert(out.end(), {uint8_t(q), uint8_t(q >> 8)});
            break;
        }
        case PcmForm::Big24: {
            const int32_t q = QuantisePcm(v, 8388608.0f, -8388608, 8388607);
            out.insert(out.end(), {uint8_t(q >> 16), uint8_t(q >> 8), uint8_t(q)});
            break;
        }
        case PcmForm::Little24: {
            const int32_t q = QuantisePcm(v, 8388608.0f, -8388608, 8388607);
            out.insert(out.end(), {uint8_t(q), uint8_t(q >> 8), uint8_t(q >> 16)});
            break;
        }
        case PcmForm::Signed8:
            out.push_back(uint8_t(QuantisePcm(v, 128.0f, -128, 127)));
            break;
        case PcmForm::Unsigned8:
            // Adding 128 moves -128..127 to 0..255, with silence at 128.
            out.push_back(uint8_t(QuantisePcm(v, 128.0f, -128, 127) + 128));
            break;
        // Copied bit for bit in the host's byte order, neither scaled nor limited.
        case PcmForm::FloatNative: {
            uint8_t b[4];
            std::memcpy(b, &v, 4);
            out.insert(out.end(), b, b + 4);
            break;
        }
        }
    }
    return out;
}
