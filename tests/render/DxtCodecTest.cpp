// The DXT codec: endpoint fitting, index mapping, alpha quantisation, the
// console layouts and decoding, on small hand-made blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "render/qxdxt/qxdxt.h"
#include "render/qxdxt/qxdxtBlock.h"

namespace {

struct Px {
    uint8_t a, r, g, b;
};

// A linear source of `blocks` blocks side by side, pixel (x, y) from `pixel`.
template <typename F>
std::vector<uint8_t> Linear(int blocks, F pixel)
{
    std::vector<uint8_t> image(size_t(blocks) * 64);
    const int width = blocks * 4;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < width; ++x) {
            const Px p = pixel(x, y);
            uint8_t* d = &image[size_t(y * width + x) * 4];
            d[0] = p.a, d[1] = p.r, d[2] = p.g, d[3] = p.b;
        }
    return image;
}

uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Index(const uint8_t* block, int k) { return (block[4 + k / 4] >> (2 * (k % 4))) & 3; }

int gCalls = 0;
void CountCall() { ++gCalls; }

TEST(DxtCodec, OneColourBlockIsWrittenWithEqualEndpointsInThreeColourMode)
{
    const auto src = Linear(1, [](int, int) { return Px{255, 0x84, 0x47, 0x2C}; });
    uint8_t out[8];
    EXPECT_EQ(qxdxt(out, src.data(), 16, 1, QXDXT_DXT1, 20, nullptr), 0);
    const uint16_t c = (0x84 >> 3) << 11 | (0x47 >> 2) << 5 | (0x2C >> 3);
    EXPECT_EQ(Le16(out), c);
    EXPECT_EQ(Le16(out + 2), c);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(Index(out, k), 0u) << k;
}

TEST(DxtCodec, TransparentPixelsGetIndexThreeAndAlpha128IsOpaque)
{
    // Left half white, right half black; the given column transparent.
    for (const uint8_t alpha : {uint8_t(0), uint8_t(127), uint8_t(128)}) {
        const auto src = Linear(1, [&](int x, int) {
            const uint8_t v = x < 2 ? 255 : 0;
            return Px{x == 1 ? alpha : uint8_t(255), v, v, v};
        });
        for (const int quality : {0, 20, 100}) {
            uint8_t out[8];
            qxdxt(out, src.data(), 16, 1, QXDXT_DXT1, quality, nullptr);
            const bool transparent = alpha < 128;
            if (transparent) {
                EXPECT_LE(Le16(out), Le16(out + 2)) << int(alpha);
            }
            for (int k = 0; k < 16; ++k) {
                const bool clear = transparent && k % 4 == 1;
                EXPECT_EQ(Index(out, k) == 3, clear) << int(alpha) << " q" << quality << " pixel " << k;
            }
        }
    }
}

TEST(DxtCodec, RepeatedBlocksAreCopiedAndAddNoError)
{
    // Two identical noisy blocks, then a different one.
    const auto src = Linear(3, [](int x, int y) {
        const int k = (x % 4) * 37 + y * 71 + (x >= 8 ? 90 : 0);
        return Px{255, uint8_t(k * 3), uint8_t(k * 5 + 17), uint8_t(255 - k)};
    });
    uint8_t out[24];
    const int32_t all = qxdxt(out, src.data(), 48, 3, QXDXT_DXT1, 20, nullptr);
    EXPECT_EQ(std::memcmp(out, out + 8, 8), 0);
    uint8_t first[8];
    const int32_t one = qxdxt(first, src.data(), 48, 1, QXDXT_DXT1, 20, nullptr);
    uint8_t third[8];
    const int32_t last = qxdxt(third, src.data() + 32, 48, 1, QXDXT_DXT1, 20, nullptr);
    EXPECT_GT(one, 0);
    EXPECT_EQ(all, one + last);
    EXPECT_EQ(std::memcmp(out + 16, third, 8), 0);
}

TEST(DxtCodec, QualityZeroTakesTheExtremeColoursWithoutSearch)
{
    const auto src = Linear(1, [](int x, int y) {
        const uint8_t v = uint8_t(40 + 10 * (x + 4 * y));
        return Px{255, v, uint8_t(200 - v), uint8_t(v / 2)};
    });
    uint8_t out[8];
    EXPECT_EQ(qxdxt(out, src.data(), 16, 1, QXDXT_DXT1, 0, nullptr), 0);
    uint16_t largest = 0, smallest = 0xFFFF;
    for (int k = 0; k < 16; ++k) {
        const uint8_t* p = &src[size_t(k) * 4];
        const uint16_t c = uint16_t((p[1] >> 3) << 11 | (p[2] >> 2) << 5 | (p[3] >> 3));
        largest = std::max(largest, c), smallest = std::min(smallest, c);
    }
    EXPECT_EQ(Le16(out), largest);
    EXPECT_EQ(Le16(out + 2), smallest);
    // A search at a higher quality finds a pair that fits better.
    uint8_t searched[8];
    EXPECT_GT(qxdxt(searched, src.data(), 16, 1, QXDXT_DXT1, 20, nullptr), 0);
}

TEST(DxtCodec, AlphaPartsQuantiseAsWritten)
{
    const struct {
        const char* name;
        uint8_t alpha[16];
        uint8_t part[8];
    } cases[] = {
        {"all equal", {77, 77, 77, 77, 77, 77, 77, 77, 77, 77, 77, 77, 77, 77, 77, 77}, {77, 77, 0, 0, 0, 0, 0, 0}},
        // Steps 0, 2, ..., 14: 1 is halfway between steps 0 and 1 and goes to
        // step 1 (index 7), nearer the largest; 13 goes to step 7 (index 0).
        {"halfway", {14, 0, 1, 13, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {14, 0, 0xC8, 0x91, 0x24, 0x49, 0x92, 0x24}},
    };
    for (const auto& c : cases) {
        const auto src = Linear(1, [&](int x, int y) { return Px{c.alpha[y * 4 + x], 1, 2, 3}; });
        uint8_t out[8];
        EXPECT_EQ(qxdxt(out, src.data(), 16, 1, QXDXT_DXT5A, 20, nullptr), 0) << c.name;
        EXPECT_EQ(std::vector<uint8_t>(out, out + 8), std::vector<uint8_t>(c.part, c.part + 8)) << c.name;
    }
    // Explicit alpha keeps the top nibble, the even pixel low.
    const auto src = Linear(1, [](int x, int y) { return Px{uint8_t((x + 4 * y) * 16 + 5), 0, 0, 0}; });
    uint8_t out[8];
    qxdxt(out, src.data(), 16, 1, QXDXT_DXT3A, 20, nullptr);
    for (int j = 0; j < 8; ++j) EXPECT_EQ(out[j], uint8_t((2 * j + 1) << 4 | 2 * j)) << j;
}

TEST(DxtCodec, UnknownSelectorWritesNothing)
{
    const auto src = Linear(1, [](int, int) { return Px{255, 1, 2, 3}; });
    for (const int32_t mode : {0x300, 0x010, 0x7FF}) {
        uint8_t out[16];
        std::memset(out, 0xAB, sizeof(out));
        EXPECT_EQ(qxdxt(out, src.data(), 16, 1, mode, 20, nullptr), -1) << mode;
        for (uint8_t b : out) EXPECT_EQ(b, 0xAB);
    }
}

TEST(DxtCodec, ConsoleLayoutPlacesBlocksInEightPixelTiles)
{
    // 256 x 8: 64 blocks per row, two rows; block i one colour whose red
    // tells i mod 32 and whose blue tells i div 32.
    constexpr int kBlocks = 128;
    std::vector<uint8_t> src(size_t(kBlocks) * 64);
    for (int i = 0; i < kBlocks; ++i)
        for (int k = 0; k < 16; ++k) {
            uint8_t* t = &src[size_t(i) * 64];
            t[2 * k] = 255, t[2 * k + 1] = uint8_t((i % 32) * 8), t[32 + 2 * k] = 0, t[33 + 2 * k] = uint8_t((i / 32) * 8);
        }
    std::vector<uint8_t> out(size_t(kBlocks) * 8);
    gCalls = 0;
    qxdxt(out.data(), src.data(), 256 * 4, kBlocks, QXDXT_DXT1 | QXDXT_WII, 20, CountCall);
    EXPECT_GT(gCalls, 0);
    const struct {
        int block;
        size_t offset;
    } places[] = {{0, 0}, {1, 8}, {64, 16}, {2, 32}, {65, 24}, {127, 1016}};
    for (const auto& p : places) {
        const uint32_t c0 = uint32_t(out[p.offset]) << 8 | out[p.offset + 1];  // big-endian
        EXPECT_EQ(c0 >> 11, uint32_t(p.block % 32)) << p.block;
        EXPECT_EQ(c0 & 31, uint32_t(p.block / 32)) << p.block;
    }
    // A 512 x 512 image takes 131,072 bytes: its last block is the last 8.
    EXPECT_EQ(qxdxtblock::WiiBlockOffset(128 * 128 - 1, 128), 131072u - 8u);
}

TEST(DxtCodec, KeepAliveCallsFollowTheBoundedSearch)
{
    // One console tile. Per block: one call, one per pixel while listing the
    // colours, one per whole pass-1 step, one per row of indices (and one
    // per pass-2a candidate, which none of these reaches).
    const auto tile = [](auto colour) {
        std::vector<uint8_t> t(64);
        for (int k = 0; k < 16; ++k) {
            const Px p = colour(k);
            t[size_t(2 * k)] = p.a, t[size_t(2 * k + 1)] = p.r, t[size_t(32 + 2 * k)] = p.g, t[size_t(33 + 2 * k)] = p.b;
        }
        return t;
    };
    // Sixteen scattered colours: no pair fits within the accept threshold, so
    // at quality 20 pass 1 stops at once on its 42nd pair (2 x 21), the last
    // of step m = 2 (15 + 14 + 13 pairs): two whole steps, and no pass 2.
    const auto scattered = tile([](int k) { return Px{255, uint8_t(k * 16), uint8_t(k * 37 % 256), uint8_t(k * 91 % 256)}; });
    // Seven colours make 6 + 5 + 4 + 3 + 2 + 1 pairs; at quality 9 the limit
    // of 20 falls on the last pair of step m = 4: four whole steps.
    const auto seven = tile([](int k) { return Px{255, uint8_t(k % 7 * 40), uint8_t(k % 7 * 97 % 256), uint8_t(k % 7 * 13)}; });
    // Two colours: the first pair fits exactly and ends the search at once.
    const auto twoColours = tile([](int k) { return k % 2 ? Px{255, 255, 255, 255} : Px{255, 0, 0, 0}; });
    const struct {
        const char* name;
        const std::vector<uint8_t>* source;
        int quality, calls;
    } cases[] = {
        {"scattered q20", &scattered, 20, 1 + 16 + 2 + 4},
        {"scattered q0", &scattered, 0, 1 + 16 + 4},
        {"seven colours q9", &seven, 9, 1 + 16 + 4 + 4},
        {"two colours q20", &twoColours, 20, 1 + 16 + 0 + 4},
    };
    for (const auto& c : cases) {
        uint8_t out[8];
        gCalls = 0;
        qxdxt(out, c.source->data(), 8 * 4, 1, QXDXT_DXT1 | QXDXT_WII, c.quality, CountCall);
        EXPECT_EQ(gCalls, c.calls) << c.name;
    }
}

TEST(DxtCodec, DecodingGivesTheFloorAverageAndTransparentBlack)
{
    // Console layout: endpoints big-endian, c0 <= c1; indices 0, 1, 2, 3 across each row.
    const uint16_t c0 = 0x0000 | (10 << 5), c1 = uint16_t(31 << 11 | 21 << 5 | 1);
    uint8_t block[8] = {uint8_t(c0 >> 8), uint8_t(c0), uint8_t(c1 >> 8), uint8_t(c1), 0x1B, 0x1B, 0x1B, 0x1B};
    uint8_t tile[64];
    undxt(tile, block, 16, 1, QXDXT_DXT1, nullptr);
    const auto pixel = [&](int k) { return Px{tile[2 * k], tile[2 * k + 1], tile[32 + 2 * k], tile[33 + 2 * k]}; };
    // c0 = (0, 40, 0), c1 = (255, 85, 8); index 2 is their floor average.
    const Px two = pixel(2), three = pixel(3);
    EXPECT_EQ(two.a, 255);
    EXPECT_EQ(two.r, 127);
    EXPECT_EQ(two.g, (40 + 85) / 2);
    EXPECT_EQ(two.b, 4);
    EXPECT_EQ(three.a | three.r | three.g | three.b, 0);

    uint8_t white[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
    undxt(tile, white, 16, 1, QXDXT_DXT1, nullptr);
    for (uint8_t b : tile) EXPECT_EQ(b, 0xFF);
}

TEST(DxtCodec, ChannelPartsDecodeOverOpaqueBlack)
{
    // Red and green ramps; alpha and blue vary but a DXN block keeps neither.
    const auto src = Linear(1, [](int x, int y) {
        const int k = x + 4 * y;
        return Px{uint8_t(k * 9), uint8_t(30 + k * 12), uint8_t(250 - k * 15), uint8_t(k * 3)};
    });
    const struct {
        int32_t mode;
        int tolerance[4];  // a, r, g, b (half a step); -1: the constant block's value
    } cases[] = {
        {QXDXT_DXN, {-1, 13, 17, -1}},
        {QXDXT_DXT5A, {10, -1, -1, -1}},
        {QXDXT_DXT3A, {16, -1, -1, -1}},
    };
    for (const auto& c : cases) {
        uint8_t packed[16];
        EXPECT_EQ(qxdxt(packed, src.data(), 16, 1, c.mode, 20, nullptr), 0) << c.mode;
        uint8_t out[64];
        undxt(out, packed, 16, 1, c.mode, nullptr);
        for (int k = 0; k < 16; ++k)
            for (int ch = 0; ch < 4; ++ch) {
                const int got = out[4 * k + ch], want = src[size_t(4 * k + ch)];
                if (c.tolerance[ch] < 0)
                    EXPECT_EQ(got, ch == 0 ? 255 : 0) << c.mode << " pixel " << k << " channel " << ch;
                else
                    EXPECT_NEAR(got, want, c.tolerance[ch]) << c.mode << " pixel " << k << " channel " << ch;
            }
    }
}

TEST(DxtCodec, ConsoleImagesRoundTripAndFitCloserWithQuality)
{
    // A 16 x 16 smooth paint-like picture in the console's RGBA8 tiles.
    constexpr int kW = 16;
    std::vector<uint8_t> tiles(kW * kW * 4);
    std::vector<Px> picture(kW * kW);
    for (int y = 0; y < kW; ++y)
        for (int x = 0; x < kW; ++x) {
            const Px p{255, uint8_t(x * 15), uint8_t(60 + y * 9), uint8_t(200 - x * 6 - y * 4)};
            picture[size_t(y * kW + x)] = p;
            uint8_t* t = &tiles[size_t((y / 4) * (kW / 4) + x / 4) * 64];
            const int k = (y % 4) * 4 + x % 4;
            t[2 * k] = p.a, t[2 * k + 1] = p.r, t[32 + 2 * k] = p.g, t[33 + 2 * k] = p.b;
        }
    const auto errorAt = [&](int quality) {
        std::vector<uint8_t> packed(kW * kW / 2);
        const int32_t sum = qxdxt(packed.data(), tiles.data(), kW * 4, 16, QXDXT_DXT1 | QXDXT_WII, quality, nullptr);
        std::vector<uint8_t> decoded(kW * kW * 4);
        undxt(decoded.data(), packed.data(), kW * 4, 16, QXDXT_DXT1, nullptr);
        long worst = 0;
        for (int y = 0; y < kW; ++y)
            for (int x = 0; x < kW; ++x) {
                const uint8_t* t = &decoded[size_t((y / 4) * (kW / 4) + x / 4) * 64];
                const int k = (y % 4) * 4 + x % 4;
                const Px p = picture[size_t(y * kW + x)];
                EXPECT_EQ(t[2 * k], 255);
                worst = std::max({worst, long(std::abs(t[2 * k + 1] - p.r)), long(std::abs(t[32 + 2 * k] - p.g)),
                                  long(std::abs(t[33 + 2 * k] - p.b))});
            }
        EXPECT_LT(worst, 24) << quality;
        return sum;
    };
    EXPECT_EQ(errorAt(0), 0);
    const int32_t q20 = errorAt(20), q100 = errorAt(100);
    EXPECT_GT(q20, 0);
    EXPECT_LE(q100, q20);
}

TEST(DxtCodec, SwappedOutputSwapsEveryHalfWordAndDecodesBack)
{
    const auto src = Linear(1, [](int x, int y) { return Px{uint8_t(16 * (x + 4 * y)), uint8_t(x * 60), 9, uint8_t(y * 70)}; });
    uint8_t plain[16], swapped[16];
    qxdxt(plain, src.data(), 16, 1, QXDXT_DXT5, 20, nullptr);
    qxdxt(swapped, src.data(), 16, 1, QXDXT_DXT5 | QXDXT_SWAP, 20, nullptr);
    for (int i = 0; i < 16; i += 2) {
        EXPECT_EQ(swapped[i], plain[i + 1]) << i;
        EXPECT_EQ(swapped[i + 1], plain[i]) << i;
    }
    // Alpha-only: the decoder unswaps in place and writes alpha over opaque black.
    uint8_t alphaSwapped[8];
    qxdxt(alphaSwapped, src.data(), 16, 1, QXDXT_DXT5A | QXDXT_SWAP, 20, nullptr);
    uint8_t decoded[64];
    undxt(decoded, alphaSwapped, 16, 1, QXDXT_DXT5A | QXDXT_SWAP, nullptr);
    EXPECT_EQ(std::memcmp(alphaSwapped, plain, 8), 0);
    for (int k = 0; k < 16; ++k) {
        const uint8_t* p = decoded + 4 * k;
        EXPECT_NEAR(p[0], src[size_t(k) * 4], 18) << k;
        EXPECT_EQ(p[1] | p[2] | p[3], 0) << k;
    }
}

}  // namespace
