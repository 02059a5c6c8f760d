// Re-channelling planar buses by the fold tables.
#include "audio/core/ChannelFold.h"

#include <cstring>

#include "audio/core/GainKernels.h"

namespace qv { namespace audio { namespace core {

// Scales the channels of one planar bus into another with a different channel count. Group finds
// the range of maps for a pair of counts, and the maps say which source goes to which destination
// and at what gain. The write path replaces the destination through Fold, or copies channel by
// channel when the pair has no table. The mix paths add to what the destination holds and do
// nothing without a table.
const FoldDownGroup* FoldDownMapper::Group(uint32_t sources, uint32_t destinations)
{
    if (sources < 1 || sources > 8 || destinations < 1 || destinations > 8) return nullptr;
    const FoldDownGroup* g = &sFoldDownGroups[(sources - 1) * 8 + (destinations - 1)];
    return g->mappingStartIndex == 255 ? nullptr : g;
}

void FoldDownMapper::Fold(float* const* dst, const float* const* src, float gain, uint32_t destinations, uint32_t n,
                          const FoldDownGroup* group, const FoldDownMap* maps)
{
    uint32_t written = 0;  // one bit per destination
    for (uint32_t i = group->mappingStartIndex; i <= group->mappingEndIndex; ++i) {
        // One byte holds the whole map: bits 01 001 011 would send source 1 to destination 3 at
        // gain index 1.
        const FoldDownMap m = maps[i];
        const uint32_t d = m.destinationChannel();
        if (d >= destinations) continue;
        const float g = gain * sFoldDownGains[m.foldDownGain()];
        // The first write must replace old contents, and later ones must add, or only the last
        // source would be heard.
        if (written & (1u << d)) MixWithGain(dst[d], src[m.sourceChannel()], g, n);
        else CopyWithGain(dst[d], src[m.sourceChannel()], g, n);
        written |= 1u << d;
    }
    // A destination without a source would otherwise keep stale samples.
    for (uint32_t d = 0; d < destinations; ++d)
        if (!(written & (1u << d))) std::memset(dst[d], 0, n * sizeof(float));
}

void ReChannelGainWrite(float* const* dst, const float* const* src, float gain, uint32_t destinations, uint32_t sources,
                        uint32_t n)
{
    if (const FoldDownGroup* g = FoldDownMapper::Group(sources, destinations))
        return FoldDownMapper::Fold(dst, src, gain, destinations, n, g, FoldDownMapper::sFoldDownMaps);
    const uint32_t common = sources < destinations ? sources : destinations;
    for (uint32_t c = 0; c < common; ++c) CopyWithGain(dst[c], src[c], gain, n);
    for (uint32_t c = common; c < destinations; ++c) std::memset(dst[c], 0, n * sizeof(float));
}

void ReChannelGainMix(float* const* dst, const float* const* src, float gain, uint32_t destinations, uint32_t sources,
                      uint32_t n)
{
    // Equal gains make the ramp's step zero, so this is a mix at constant gain.
    ReChannelGainMixRamp(dst, src, gain, gain, destinations, sources, n);
}

void ReChannelGainMixRamp(float* const* dst, const float* const* src, float newGain, float oldGain,
                          uint32_t destinations, uint32_t sources, uint32_t n)
{
    const FoldDownGroup* g = FoldDownMapper::Group(sources, destinations);
    if (!g) return;
    for (uint32_t i = g->mappingStartIndex; i <= g->mappingEndIndex; ++i) {
        const FoldDownMap m = FoldDownMapper::sFoldDownMaps[i];
        const float mapGain = FoldDownMapper::sFoldDownGains[m.foldDownGain()];
        // Passes a starting gain and a step per sample, both scaled by the map's gain. From 0.2 to
        // 1.0 with a map gain of 0.5, it starts at 0.1 and climbs 0.4 over kGainRampSamples
        // samples.
        MixWithGainRamp(dst[m.destinationChannel()], src[m.sourceChannel()], oldGain * mapGain,
                        (newGain - oldGain) * mapGain / kGainRampSamples, n);
    }
}

}}}  // namespace qv::audio::core
