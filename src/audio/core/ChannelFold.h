// Folding a planar bus of 1, 2, 4, 6 or 8 channels down or up to another
// such count, by table: each map sends one source channel to one
// destination at one of three gains.
#pragma once

#include <cstdint>

namespace qv { namespace audio { namespace core {

// gain index (bits 7-6), source channel (bits 5-3), destination (bits 2-0).
struct FoldDownMap {
    uint8_t bits;
    uint32_t foldDownGain() const { return bits >> 6; }
    uint32_t sourceChannel() const { return (bits >> 3) & 7; }
    uint32_t destinationChannel() const { return bits & 7; }
};

// Inclusive range of maps; 255, 255 marks a pair without a table.
struct FoldDownGroup {
    uint8_t mappingStartIndex;
    uint8_t mappingEndIndex;
};

struct FoldDownMapper {
    static const float sFoldDownGains[3];
    static const FoldDownMap sFoldDownMaps[];
    static const FoldDownGroup sFoldDownGroups[64];

    // The group of a source and destination count, or null for a pair
    // without a table (counts outside 1..8 included).
    static const FoldDownGroup* Group(uint32_t sources, uint32_t destinations);
    // Applies one group: the first map into a destination copies, later
    // ones add; destinations no map wrote are zeroed.
    static void Fold(float* const* dst, const float* const* src, float gain, uint32_t destinations, uint32_t n,
                     const FoldDownGroup* group, const FoldDownMap* maps);
};

// Counts in {1, 2, 4, 6, 8}: by table; otherwise the first
// min(sources, destinations) channels are copied and further destinations zeroed.
void ReChannelGainWrite(float* const* dst, const float* const* src, float gain, uint32_t destinations, uint32_t sources,
                        uint32_t n);
// Adds every map of the pair's table; a pair without one adds nothing.
void ReChannelGainMix(float* const* dst, const float* const* src, float gain, uint32_t destinations, uint32_t sources,
                      uint32_t n);
void ReChannelGainMixRamp(float* const* dst, const float* const* src, float newGain, float oldGain,
                          uint32_t destinations, uint32_t sources, uint32_t n);

}}}  // namespace qv::audio::core
