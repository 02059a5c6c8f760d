// An RGB picture reduced by a whole factor, each block of block x block
// pixels its rounded mean: small enough for a golden image kept in the
// repository, and still showing what the frame shows.
#pragma once

#include <cstdint>
#include <vector>

inline std::vector<uint8_t> ReducedRgb(const std::vector<uint8_t>& rgb, uint32_t width, uint32_t height,
                                       uint32_t block)
{
    std::vector<uint8_t> out;
    const uint32_t w = width / block, h = height / block, n = block * block;
    if (rgb.size() < size_t(width) * height * 3) return out;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            for (uint32_t c = 0; c < 3; ++c) {
                uint32_t sum = 0;
                for (uint32_t dy = 0; dy < block; ++dy)
                    for (uint32_t dx = 0; dx < block; ++dx)
                        sum += rgb[(size_t(y * block + dy) * width + x * block + dx) * 3 + c];
                out.push_back(static_cast<uint8_t>((sum + n / 2) / n));
            }
    return out;
}
