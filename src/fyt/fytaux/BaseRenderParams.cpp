/*
 * Applies an item's colour multiply and add to one packed colour, channel by channel, and writes
 * the result back in place.
 */
#include "fyt/fytaux/BaseRenderParams.h"

#include "fyt/render/FytMath.h"

namespace Qx::fytaux::runtime {

void BaseRenderParams::ApplyCurrentTransform(RGBA* colour) const
{
    // Without a transform the colour stays as it is.
    if (!colour || !mpFytTransform) return;
    const auto* transform = static_cast<const FytMath::ClipTransform_t*>(mpFytTransform);
    // RGBA keeps red at the bottom; the transform's channels are named.
    const FytColorValue channels[4] = {FytColorValue_Red, FytColorValue_Green, FytColorValue_Blue,
                                       FytColorValue_Alpha};
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i) {
        const float x = static_cast<float>((colour->m_rgba >> (8 * i)) & 0xFFu);
        const float mul = static_cast<float>(transform->vColorMul4.GetValue(channels[i]));
        const float add = static_cast<float>(transform->vColorAdd4.GetValue(channels[i]));
        // With x = 200, mul = 128 and add = 10 this gives 110.39, stored as 110 because the cast
        // below drops the fraction.
        float v = x * mul / 255.0f + add;
        // Unclamped, a value above 255 would spill into the next channel's bits, and casting a
        // negative float to unsigned is undefined.
        v = v < 0.0f ? 0.0f : v > 255.0f ? 255.0f : v;
        out |= static_cast<uint32_t>(v) << (8 * i);
    }
    colour->m_rgba = out;
}

}  // namespace Qx::fytaux::runtime
