// DXT encoder. The endpoint search is bounded by `quality` so that it can run
// inside the frame loop: pairs of the block's own colours first, then small
// boxes around the best pair, pruned channel by channel.
#include "render/qxdxt/qxdxt.h"

#include <cstring>

#include "render/qxdxt/qxdxtBlock.h"

using namespace qxdxtblock;

namespace {

constexpr uint32_t kNoFit = 0x7FFFFFFF;
constexpr int kTryListMax = 20;

// A quantised alpha step (0 = minimum ... 7 = maximum) to its DXT5 index.
constexpr uint32_t bitmapper[8] = {1, 7, 6, 5, 4, 3, 2, 0};

// The endpoint pairs already tried while fitting one block.
struct TRYLIST {
    int32_t trylistlen = 0;
    int32_t trycount = 0;
    uint32_t trylist[kTryListMax] = {};
};

void Call(qxcoreloopcallback cb)
{
    if (cb) cb();
}

uint32_t Square(int d) { return uint32_t(d * d); }

uint32_t DistanceRGB(ARGB p, ARGB e) { return Square(p.r - e.r) + Square(p.g - e.g) + Square(p.b - e.b); }

// Linear source: four rows of four pixels; true when a pixel changed.
bool CopySource(ARGB block[16], const uint8_t* src, int32_t rowbytes)
{
    bool changed = false;
    for (int row = 0; row < 4; ++row) {
        const uint8_t* s = src + row * rowbytes;
        for (int col = 0; col < 4; ++col, s += 4) {
            const ARGB p = {s[0], s[1], s[2], s[3]};
            ARGB& d = block[row * 4 + col];
            if (std::memcmp(&d, &p, 4) != 0) changed = true;
            d = p;
        }
    }
    return changed;
}

// Console source: one 64-byte RGBA8 tile; true when a pixel changed.
bool WiiCopySource(ARGB block[16], const uint8_t* tile)
{
    bool changed = false;
    for (int k = 0; k < 16; ++k) {
        const ARGB p = {tile[2 * k], tile[2 * k + 1], tile[32 + 2 * k], tile[33 + 2 * k]};
        if (std::memcmp(&block[k], &p, 4) != 0) changed = true;
        block[k] = p;
    }
    return changed;
}

// Index of the nearest palette entry over r, g and b; ties go to the lower index.
uint32_t mappixel(ARGB p, const ARGB palette[4])
{
    uint32_t best = 0, bestDistance = DistanceRGB(p, palette[0]);
    for (uint32_t i = 1; i < 4; ++i) {
        const uint32_t d = DistanceRGB(p, palette[i]);
        if (d < bestDistance) bestDistance = d, best = i;
    }
    return best;
}

// Three-colour mode: transparent pixels take entry 3; others the nearest over
// a, r, g and b, entry 3 first so that a tie keeps it.
uint32_t mappixeltransparent(ARGB p, const ARGB palette[4])
{
    if (p.a < 128) return 3;
    static constexpr uint32_t kOrder[4] = {3, 0, 1, 2};
    uint32_t best = 3, bestDistance = ~0u;
    for (uint32_t i : kOrder) {
        const uint32_t d = Square(p.a - palette[i].a) + DistanceRGB(p, palette[i]);
        if (d < bestDistance) bestDistance = d, best = i;
    }
    return best;
}

// Writes the 8-byte colour part for the endpoints.
void mapblock(const ARGB src[16], uint8_t* dest, uint32_t c0, uint32_t c1, int32_t mode, qxcoreloopcallback cb)
{
    const bool fourColour = c0 > c1 || (mode & (QXDXT_EXPLICITALPHA | QXDXT_INTERPALPHA)) != 0;
    ARGB palette[4];
    BuildPalette(c0, c1, fourColour, palette);
    const bool wii = (mode & QXDXT_WII) != 0;
    if (wii) {
        dest[0] = uint8_t(c0 >> 8), dest[1] = uint8_t(c0), dest[2] = uint8_t(c1 >> 8), dest[3] = uint8_t(c1);
    } else {
        dest[0] = uint8_t(c0), dest[1] = uint8_t(c0 >> 8), dest[2] = uint8_t(c1), dest[3] = uint8_t(c1 >> 8);
    }
    for (int row = 0; row < 4; ++row) {
        Call(cb);
        uint32_t bits = 0;
        for (int col = 0; col < 4; ++col) {
            const ARGB p = src[row * 4 + col];
            const uint32_t index = fourColour ? mappixel(p, palette) : mappixeltransparent(p, palette);
            bits |= wii ? index << (6 - 2 * col) : index << (2 * col);
        }
        dest[4 + row] = uint8_t(bits);
    }
}

// Error of one endpoint pair, stopping once it passes `bestdiff`; a pair
// already tried for this block costs nothing and fits nothing.
uint32_t trymapblock(const ARGB src[16], uint32_t c0, uint32_t c1, uint32_t bestdiff, TRYLIST& tries)
{
    const uint32_t pair = c0 << 16 | c1;
    for (int i = 0; i < tries.trylistlen; ++i)
        if (tries.trylist[i] == pair) return kNoFit;
    if (tries.trylistlen < kTryListMax) tries.trylist[tries.trylistlen++] = pair;
    ++tries.trycount;
    ARGB palette[4];
    BuildPalette(c0, c1, c1 < c0, palette);
    uint32_t sum = 0;
    for (int k = 0; k < 16; ++k) {
        uint32_t least = DistanceRGB(src[k], palette[0]);
        for (int i = 1; i < 4; ++i) {
            const uint32_t d = DistanceRGB(src[k], palette[i]);
            if (d < least) least = d;
        }
        sum += least;
        if (sum > bestdiff) break;
    }
    return sum;
}

// Error of one channel alone for two endpoint values of `bits` bits.
uint32_t trymapchannel(const ARGB src[16], uint32_t v0, uint32_t v1, int bits, uint8_t ARGB::*channel)
{
    const uint32_t e0 = bits == 5 ? v0 * 8 + v0 / 4 : v0 * 4 + v0 / 16;
    const uint32_t e1 = bits == 5 ? v1 * 8 + v1 / 4 : v1 * 4 + v1 / 16;
    const int entries[4] = {int(e0), int(e1), TwoThirds(e0, e1), TwoThirds(e1, e0)};
    uint32_t sum = 0;
    for (int k = 0; k < 16; ++k) {
        const int v = src[k].*channel;
        uint32_t least = Square(v - entries[0]);
        for (int i = 1; i < 4; ++i)
            if (Square(v - entries[i]) < least) least = Square(v - entries[i]);
        sum += least;
    }
    return sum;
}
uint32_t trymapchannel5(const ARGB src[16], uint32_t r0, uint32_t r1) { return trymapchannel(src, r0, r1, 5, &ARGB::r); }
uint32_t trymapchannel6(const ARGB src[16], uint32_t g0, uint32_t g1) { return trymapchannel(src, g0, g1, 6, &ARGB::g); }

// Per-channel search range of one endpoint (5-bit red and blue, 6-bit green).
struct Box {
    int lo[3], hi[3];  // red, green, blue
};

int Channel(uint32_t c, int ch) { return ch == 0 ? int(c >> 11) : ch == 1 ? int((c >> 5) & 63) : int(c & 31); }
uint32_t Compose(int r, int g, int b) { return uint32_t(r) << 11 | uint32_t(g) << 5 | uint32_t(b); }

// The state of one block's endpoint search.
struct Fit {
    const ARGB* src;
    TRYLIST tries;
    uint32_t best = kNoFit;
    uint32_t bestc0, bestc1;
    uint32_t accept;
    // Tries a pair; true when its error is within the accept threshold.
    bool Try(uint32_t c0, uint32_t c1, uint32_t* error = nullptr)
    {
        const uint32_t e = trymapblock(src, c0, c1, best, tries);
        if (error) *error = e;
        if (e >= best) return false;
        best = e, bestc0 = c0, bestc1 = c1;
        return e <= accept;
    }
};

// Joint search over both boxes, pruning on the green and red errors alone.
// True when a pair within the accept threshold ends the search.
bool SearchJoint(Fit& fit, const Box& b0, const Box& b1)
{
    for (int g1 = b1.lo[1]; g1 <= b1.hi[1]; ++g1)
        for (int g0 = b0.hi[1]; g0 >= b0.lo[1]; --g0) {
            const uint32_t eg = trymapchannel6(fit.src, g0, g1);
            if (eg >= fit.best) continue;
            for (int r1 = b1.lo[0]; r1 <= b1.hi[0]; ++r1)
                for (int r0 = b0.hi[0]; r0 >= b0.lo[0]; --r0) {
                    if (r0 <= r1 || eg + trymapchannel5(fit.src, r0, r1) >= fit.best) continue;
                    for (int bl1 = b1.lo[2]; bl1 <= b1.hi[2]; ++bl1)
                        for (int bl0 = b0.hi[2]; bl0 >= b0.lo[2]; --bl0) {
                            const uint32_t c0 = Compose(r0, g0, bl0), c1 = Compose(r1, g1, bl1);
                            if (c0 <= c1) continue;
                            const uint32_t before = fit.best;
                            uint32_t e;
                            if (fit.Try(c0, c1, &e)) return true;
                            if (e >= before && e - before > 16) --bl0;
                        }
                }
        }
    return false;
}

// Fits the two colour endpoints of one block; returns the block's error.
uint32_t findendpoints(const ARGB src[16], uint32_t* bestc0ptr, uint32_t* bestc1ptr, uint32_t* colourcountptr,
                       int32_t mode, int32_t quality, qxcoreloopcallback cb)
{
    uint32_t list[16];
    uint32_t l = 0;
    uint32_t smallest = ~0u;
    for (int k = 0; k < 16; ++k) {
        Call(cb);
        const uint32_t v = Value(src[k]);
        if (v < smallest) smallest = v;
        const uint32_t c = c8to5(v);
        uint32_t at = 0;
        while (at < l && list[at] < c) ++at;
        if (at == l || list[at] != c) {
            std::memmove(list + at + 1, list + at, (l - at) * sizeof(uint32_t));
            list[at] = c;
            ++l;
        }
    }
    *colourcountptr = l;
    uint32_t c0 = list[l - 1], c1 = list[0], error = 0;

    const bool plain = l == 1 && (list[0] == 0 || list[0] == 0xFFFF || quality <= 40);
    if (quality != 0 && !plain) {
        Fit fit{src, {}, kNoFit, c0, c1, quality < 40 ? 64u : quality < 60 ? 32u : quality < 70 ? 16u : 0u};
        bool done = false;
        // Pass 1: pairs of the block's own colours.
        // The search ends at once, within a step, on a good enough pair or
        // at the trial limit.
        for (uint32_t m = 0; m < l && !done; ++m) {
            for (uint32_t f = l - 1; f > m && !done; --f) {
                done = fit.Try(list[f], list[m]);
                if (quality < 70 && fit.tries.trycount >= 2 * (quality + 1)) done = true;
            }
            if (!done) Call(cb);
        }
        if (!done && quality >= 20 && fit.best != 0) {
            int lower[3], upper[3];
            for (int ch = 0; ch < 3; ++ch) {
                int mn = 255, mx = 0;
                for (int k = 0; k < 16; ++k) {
                    const int v = ch == 0 ? src[k].r : ch == 1 ? src[k].g : src[k].b;
                    if (v < mn) mn = v;
                    if (v > mx) mx = v;
                }
                const int shift = ch == 1 ? 4 : 8, top = ch == 1 ? 63 : 31;
                const int low = 2 * mn - mx > 0 ? 2 * mn - mx : 0;
                const int high = 2 * mx - mn < 255 ? 2 * mx - mn : 255;
                lower[ch] = low / shift - 1 > 0 ? low / shift - 1 : 0;
                upper[ch] = high / shift + 2 < top ? high / shift + 2 : top;
            }
            const auto boxAround = [&](uint32_t c) {
                Box box;
                const int below = quality / 50, above = quality / 40 + 1;
                for (int ch = 0; ch < 3; ++ch) {
                    const int v = Channel(c, ch);
                    box.lo[ch] = quality >= 100 || v - below < lower[ch] ? lower[ch] : v - below;
                    box.hi[ch] = quality >= 100 || v + above > upper[ch] ? upper[ch] : v + above;
                }
                return box;
            };
            const Box box0 = boxAround(fit.bestc0), box1 = boxAround(fit.bestc1);
            // Pass 2a: c0 over its box against the best c1.
            for (int r = box0.lo[0]; r <= box0.hi[0] && !done; ++r)
                for (int b = box0.lo[2]; b <= box0.hi[2] && !done; ++b)
                    for (int g = box0.lo[1]; g <= box0.hi[1] && !done; ++g) {
                        const uint32_t cand = Compose(r, g, b);
                        if (cand <= fit.bestc1) continue;
                        Call(cb);
                        done = fit.Try(cand, fit.bestc1);
                    }
            // Pass 2b: c1 over its box against the best c0.
            if (quality >= 25)
                for (int r = box1.lo[0]; r <= box1.hi[0] && !done; ++r)
                    for (int b = box1.lo[2]; b <= box1.hi[2] && !done; ++b)
                        for (int g = box1.lo[1]; g <= box1.hi[1] && !done; ++g) {
                            const uint32_t cand = Compose(r, g, b);
                            if (cand < fit.bestc0) done = fit.Try(fit.bestc0, cand);
                        }
            if (quality >= 30 && !done) SearchJoint(fit, box0, box1);
        }
        c0 = fit.bestc0, c1 = fit.bestc1, error = fit.best;
    }

    const bool swap = (mode & (QXDXT_EXPLICITALPHA | QXDXT_INTERPALPHA)) ? c0 <= c1 : c0 > c1 && smallest < 0x80000000u;
    if (swap) {
        const uint32_t t = c0;
        c0 = c1, c1 = t;
    }
    *bestc0ptr = c0;
    *bestc1ptr = c1;
    return error;
}

// Each alpha truncated to 4 bits, the even pixel in the low nibble.
void ExpliciteAlphaBlock(const uint8_t values[16], uint8_t* dest)
{
    for (int j = 0; j < 8; ++j) dest[j] = uint8_t((values[2 * j + 1] & 0xF0) | (values[2 * j] >> 4));
}

// The largest and smallest value and a 3-bit step for each pixel, nearest
// step with halves rounded towards the largest.
void InterpolatedAlphaBlock(const uint8_t values[16], uint8_t* dest)
{
    uint32_t a0 = 0, a1 = 255;
    for (int k = 0; k < 16; ++k) {
        if (values[k] > a0) a0 = values[k];
        if (values[k] < a1) a1 = values[k];
    }
    std::memset(dest, 0, 8);
    dest[0] = uint8_t(a0), dest[1] = uint8_t(a1);
    if (a0 == a1) return;
    uint64_t bits = 0;
    for (int k = 0; k < 16; ++k) {
        const uint32_t v = values[k];
        const uint32_t index = v == a0 ? 0 : v == a1 ? 1 : bitmapper[((v - a1) * 7 + (a0 - a1) / 2) / (a0 - a1)];
        bits |= uint64_t(index) << (3 * k);
    }
    for (int j = 0; j < 6; ++j) dest[2 + j] = uint8_t(bits >> (8 * j));
}

void Channel(const ARGB block[16], uint8_t ARGB::*channel, uint8_t out[16])
{
    for (int k = 0; k < 16; ++k) out[k] = block[k].*channel;
}

// Writes one 8-byte part, swapped when the mode asks.
void SwapPart(uint8_t* part, int32_t mode)
{
    if (mode & QXDXT_SWAP) SwapOne(part), SwapOne(part + 4);
}

uint32_t ColourPart(const ARGB block[16], uint8_t* dest, int32_t mode, int32_t quality, qxcoreloopcallback cb)
{
    uint32_t c0, c1, count;
    const uint32_t error = findendpoints(block, &c0, &c1, &count, mode, quality, cb);
    mapblock(block, dest, c0, c1, mode, nullptr);
    SwapPart(dest, mode);
    return error;
}

enum class Kind { DXT1, DXT3, DXT3A, DXT5, DXT5A, DXN };

// The linear encoding loop shared by every format.
int32_t EncodeLinear(Kind kind, uint8_t* out, const uint8_t* in, int32_t rowbytes, uint32_t numblocks, int32_t mode,
                     int32_t quality, qxcoreloopcallback cb)
{
    const uint32_t size = kind == Kind::DXT1 || kind == Kind::DXT3A || kind == Kind::DXT5A ? 8 : 16;
    ARGB block[16] = {};
    uint32_t sum = 0;
    for (uint32_t i = 0; i < numblocks; ++i, in += 16, out += size) {
        if (kind == Kind::DXT1) Call(cb);
        if (!CopySource(block, in, rowbytes) && i != 0) {
            std::memcpy(out, out - size, size);
            continue;
        }
        uint8_t values[16];
        switch (kind) {
        case Kind::DXT1: sum += ColourPart(block, out, mode, quality, cb); break;
        case Kind::DXT3:
        case Kind::DXT3A:
            Channel(block, &ARGB::a, values);
            ExpliciteAlphaBlock(values, out);
            SwapPart(out, mode);
            if (kind == Kind::DXT3) sum += ColourPart(block, out + 8, mode, quality, nullptr);
            break;
        case Kind::DXT5:
        case Kind::DXT5A:
            Channel(block, &ARGB::a, values);
            InterpolatedAlphaBlock(values, out);
            SwapPart(out, mode);
            if (kind == Kind::DXT5) sum += ColourPart(block, out + 8, mode, quality, nullptr);
            break;
        case Kind::DXN:
            Channel(block, &ARGB::r, values);
            InterpolatedAlphaBlock(values, out);
            SwapPart(out, mode);
            Channel(block, &ARGB::g, values);
            InterpolatedAlphaBlock(values, out + 8);
            SwapPart(out + 8, mode);
            break;
        }
    }
    return int32_t(sum);
}

// Console layout: tiled RGBA8 in, tiled CMPR out.
int32_t wii_dxt1(uint8_t* out, const uint8_t* in, int32_t rowbytes, uint32_t numblocks, int32_t quality,
                 qxcoreloopcallback cb)
{
    const int32_t mode = QXDXT_WII;
    const uint32_t perRow = uint32_t(rowbytes) / 16;
    ARGB block[16] = {};
    uint32_t sum = 0;
    const uint8_t* lastTileOutput = nullptr;
    for (uint32_t i = 0; i < numblocks; ++i, in += 64) {
        Call(cb);
        uint8_t* dest = out + WiiBlockOffset(i, perRow);
        if (!WiiCopySource(block, in) && lastTileOutput) {
            std::memcpy(dest, lastTileOutput, 8);
            continue;
        }
        uint32_t c0, c1, count;
        sum += findendpoints(block, &c0, &c1, &count, mode, quality, cb);
        mapblock(block, dest, c0, c1, mode, cb);
        lastTileOutput = dest;
    }
    return int32_t(sum);
}

}  // namespace

int32_t qxdxt(void* curOutput, const void* curInput, int32_t rowbytes, uint32_t numblocks, int32_t mode,
              int32_t quality, qxcoreloopcallback coreloopcallback)
{
    uint8_t* out = static_cast<uint8_t*>(curOutput);
    const uint8_t* in = static_cast<const uint8_t*>(curInput);
    switch (mode & 0x7FF) {
    case QXDXT_DXT1:
        if (mode & QXDXT_WII) return wii_dxt1(out, in, rowbytes, numblocks, quality, coreloopcallback);
        return EncodeLinear(Kind::DXT1, out, in, rowbytes, numblocks, mode, quality, coreloopcallback);
    case QXDXT_DXT3: return EncodeLinear(Kind::DXT3, out, in, rowbytes, numblocks, mode, quality, nullptr);
    case QXDXT_DXT3A: return EncodeLinear(Kind::DXT3A, out, in, rowbytes, numblocks, mode, quality, nullptr);
    case QXDXT_DXT5: return EncodeLinear(Kind::DXT5, out, in, rowbytes, numblocks, mode, quality, nullptr);
    case QXDXT_DXT5A: return EncodeLinear(Kind::DXT5A, out, in, rowbytes, numblocks, mode, quality, nullptr);
    case QXDXT_DXN: return EncodeLinear(Kind::DXN, out, in, rowbytes, numblocks, mode, quality, nullptr);
    default: return -1;
    }
}
