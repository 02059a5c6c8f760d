// What a race frame's post effects hold with one player: one bloom packet and,
// for the player's view alone, one motion-blur or anti-aliasing packet and one
// colour correction.
#pragma once

#include <string>

#include "render/layers/LayerManager.h"
#include "render/layers/LayerMotionBlur.h"
#include "render/layers/LayersAntiAliasing.h"
#include "render/layers/LayersPostEffects.h"

// Why the post effects were not so; "" when they were.
inline std::string PostEffectPacketsFault()
{
    using namespace Rendering;
    const auto* bloom = LayerManager::get<LayerBloom>(LAYER_BLOOM);
    const auto* blur = LayerManager::get<LayerMotionBlur>(LAYER_MOTION_BLUR);
    const auto* aa = LayerManager::get<LayerAntiAliasing>(LAYER_ANTI_ALIASING);
    const auto* cc = LayerManager::get<LayerColorCorrection>(LAYER_COLOR_CORRECTION);
    if (bloom->packetCount(0) != 1) return std::to_string(bloom->packetCount(0)) + " bloom packets";
    for (unsigned int view = 0; view < 4; ++view) {
        const unsigned int want = view == 0 ? 1 : 0;
        if (blur->packetCount(view) + aa->packetCount(view) != want || cc->packetCount(view) != want)
            return "view " + std::to_string(view) + ": " + std::to_string(blur->packetCount(view)) + " blur, " +
                   std::to_string(aa->packetCount(view)) + " anti-aliasing, " + std::to_string(cc->packetCount(view)) +
                   " colour correction";
    }
    return "";
}
