// The frame buffer's pixel formats, and copies out of it: texture copies
// through the copy encoders (seven-tap vertical filter, 2 x 2 box filter),
// display copies into an RGB565 external frame buffer (Y scale, gamma), and
// the clear that may follow either (drawn by the back end's tiles).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "host/gx/GXHostWrite.h"
#include "host/gx/GXRasterInternal.h"

namespace {

GXRasterEfb sFrame;

GXColor Unpack(u32 rgba) { return {u8(rgba >> 24), u8(rgba >> 16), u8(rgba >> 8), u8(rgba)}; }

// The source rectangle read out of the frame buffer: pixels outside it read
// transparent black and depth 0xFFFFFF. Colour copies leave the depth out.
// The buffers are kept between copies: a frame makes several full-screen ones.
struct Source {
    u32 width, height;
    std::vector<GXColor> colour;
    std::vector<u32> depth;
};

Source& Read(const u16* rect, bool withDepth) {
    static thread_local Source src;
    src.width = rect[2], src.height = rect[3];
    const size_t count = size_t(src.width) * src.height;
    src.colour.assign(count, GXColor{0, 0, 0, 0});
    if (withDepth) src.depth.assign(count, GX_DEPTH_MAX);
    const u32 inX = rect[0] < GX_EFB_WIDTH ? std::min<u32>(src.width, GX_EFB_WIDTH - rect[0]) : 0;
    for (u32 y = 0; y < src.height && inX; ++y) {
        const u32 ey = rect[1] + y;
        if (ey >= GX_EFB_HEIGHT) break;
        const size_t from = size_t(ey) * GX_EFB_WIDTH + rect[0], to = size_t(y) * src.width;
        std::copy_n(sFrame.colour + from, inX, src.colour.begin() + to);
        if (withDepth) std::copy_n(sFrame.depth + from, inX, src.depth.begin() + to);
    }
    return src;
}

// The seven-tap vertical filter: taps 0-1 weigh the row above, 2-4 the row
// itself, 5-6 the row below, in 1/64, rounded down and clamped to 255; the
// rectangle's edge rows stand in for rows beyond it. Filtered in place, with
// the unfiltered row above kept aside.
void VerticalFilter(const GXHostState& s, Source* src) {
    if (!s.copyVFilter || src->height == 0) return;
    const u8* c = s.copyCoefficients;
    const u32 weight[3] = {u32(c[0]) + c[1], u32(c[2]) + c[3] + c[4], u32(c[5]) + c[6]};
    const u32 w = src->width, h = src->height;
    static thread_local std::vector<GXColor> above, current;
    above.assign(src->colour.begin(), src->colour.begin() + w);
    current.resize(w);
    auto out = [](u32 v) { return u8(std::min<u32>(v >> 6, 255)); };
    // Weights of 64 or less never clamp, and each channel's sum fits in 16
    // bits: two channels are summed at once in one 32-bit word.
    const bool packed = weight[0] + weight[1] + weight[2] <= 64;
    static_assert(sizeof(GXColor) == 4);
    for (u32 y = 0; y < h; ++y) {
        GXColor* row = &src->colour[size_t(y) * w];
        const GXColor* below = &src->colour[size_t(std::min(y + 1, h - 1)) * w];
        std::copy_n(row, w, current.begin());
        if (packed) {
            for (u32 x = 0; x < w; ++x) {
                u32 a, m, b;
                std::memcpy(&a, &above[x], 4), std::memcpy(&m, &current[x], 4);
                std::memcpy(&b, y + 1 < h ? &below[x] : &current[x], 4);
                const u32 even = (a & 0x00FF00FFu) * weight[0] + (m & 0x00FF00FFu) * weight[1] +
                                 (b & 0x00FF00FFu) * weight[2];
                const u32 odd = (a >> 8 & 0x00FF00FFu) * weight[0] + (m >> 8 & 0x00FF00FFu) * weight[1] +
                                (b >> 8 & 0x00FF00FFu) * weight[2];
                const u32 v = (even >> 6 & 0x00FF00FFu) | (odd >> 6 & 0x00FF00FFu) << 8;
                std::memcpy(&row[x], &v, 4);
            }
            above.swap(current);
            continue;
        }
        for (u32 x = 0; x < w; ++x) {
            const GXColor a = above[x], m = current[x], b = y + 1 < h ? below[x] : m;
            row[x] = {out(a.r * weight[0] + m.r * weight[1] + b.r * weight[2]),
                      out(a.g * weight[0] + m.g * weight[1] + b.g * weight[2]),
                      out(a.b * weight[0] + m.b * weight[1] + b.b * weight[2]),
                      out(a.a * weight[0] + m.a * weight[1] + b.a * weight[2])};
        }
        above.swap(current);
    }
}

void CopyTexture(const GXHostState& s, u32 dest) {
    const u32 format = s.texCopyFormat;
    const bool depthFormat = format == GX_TF_Z24X8 || format == GX_TF_Z16 || format == GX_TF_Z8;
    Source& src = Read(s.texCopySrc, depthFormat);
    if (!depthFormat) VerticalFilter(s, &src);
    const u32 w = s.texCopyDst[0], h = s.texCopyDst[1];
    const u32 size = GXHostLevelSize(w, h, format);
    if (!w || !h || !GXHostIsWritable(dest, size)) {
        GXHostFault("GX: texture copy of %ux%u into 0x%08X, which is not writable memory; refused", w, h, dest);
        return;
    }
    std::vector<GXColor> colour(size_t(w) * h, GXColor{0, 0, 0, 0});
    std::vector<u32> depth(depthFormat ? size_t(w) * h : 0, GX_DEPTH_MAX);
    const u32 step = s.texCopyBox ? 2 : 1;
    for (u32 y = 0; y < h; ++y)
        for (u32 x = 0; x < w; ++x) {
            const u32 sx = x * step, sy = y * step;
            if (sx >= src.width || sy >= src.height) continue;
            if (depthFormat) depth[y * w + x] = src.depth[sy * src.width + sx];
            if (step == 1) {
                colour[y * w + x] = src.colour[sy * src.width + sx];
                continue;
            }
            // The 2 x 2 box: the mean, rounded to nearest.
            u32 sum[4] = {};
            for (u32 k = 0; k < 4; ++k) {
                const GXColor p = src.colour[std::min(sy + k / 2, src.height - 1) * src.width +
                                             std::min(sx + k % 2, src.width - 1)];
                sum[0] += p.r, sum[1] += p.g, sum[2] += p.b, sum[3] += p.a;
            }
            colour[y * w + x] = {u8((sum[0] + 2) / 4), u8((sum[1] + 2) / 4), u8((sum[2] + 2) / 4), u8((sum[3] + 2) / 4)};
        }
    void* out = reinterpret_cast<void*>(static_cast<uintptr_t>(dest));
    if (!GXHostEncodeCopy(colour.data(), depthFormat ? depth.data() : nullptr, w, h, format, out)) {
        GXHostFault("GX: texture copy to format 0x%X, which copies cannot make; refused", format);
        return;
    }
    GXRasterDropTexturesIn(dest, size);
}

// Gamma 1.0, 1.7 and 2.2 by the value set.
u8 Gamma(u8 v, u32 gamma) {
    if (gamma == 0 || gamma > 2) return v;
    const f32 g = gamma == 1 ? 1.7f : 2.2f;
    return u8(std::lround(255.0f * std::pow(f32(v) / 255.0f, 1.0f / g)));
}

void CopyDisplay(const GXHostState& s, u32 dest, bool pixels) {
    const f32 scale = std::isfinite(s.dispCopyYScale) && s.dispCopyYScale > 0 ? s.dispCopyYScale : 1.0f;
    const u32 rows = u32(std::min(std::lround(f32(s.dispCopySrc[3]) * scale), 2048l));
    const u32 stride = s.dispCopyDst[0] ? s.dispCopyDst[0] : s.dispCopySrc[2];
    if (!rows || !GXHostIsWritable(dest, stride * rows * 2)) {
        GXHostFault("GX: display copy of %u rows into 0x%08X, which is not writable memory; refused", rows, dest);
        return;
    }
    if (!pixels) return;
    Source& src = Read(s.dispCopySrc, false);
    VerticalFilter(s, &src);
    const u32 width = std::min(stride, src.width);
    u8* out = reinterpret_cast<u8*>(static_cast<uintptr_t>(dest));
    for (u32 r = 0; r < rows; ++r) {
        // Each row of the external frame buffer takes the source row at its centre.
        const u32 y = std::min(u32((f32(r) + 0.5f) / scale), src.height - 1);
        for (u32 x = 0; x < width; ++x) {
            const GXColor p = src.colour[y * src.width + x];
            const u8 cr = Gamma(p.r, s.dispCopyGamma), cg = Gamma(p.g, s.dispCopyGamma), cb = Gamma(p.b, s.dispCopyGamma);
            const u16 v = u16((cr >> 3) << 11 | (cg >> 2) << 5 | cb >> 3);
            std::memcpy(out + (r * stride + x) * 2, &v, 2);
        }
    }
}

}  // namespace

GXRasterEfb& GXRasterFrame() { return sFrame; }

void GXRasterCopy(const GXHostState& s, bool display, u32 dest, bool pixels) {
    // No copy reads or writes more than 1024 pixels a side.
    const u16* src = display ? s.dispCopySrc : s.texCopySrc;
    const u16* dst = display ? s.dispCopyDst : s.texCopyDst;
    if (src[2] > 1024 || src[3] > 1024 || dst[0] > 1024 || dst[1] > 1024)
        GXHostFault("GX: copy of %ux%u into %ux%u is larger than 1024 a side; refused", src[2], src[3], dst[0], dst[1]);
    else if (display) CopyDisplay(s, dest, pixels);
    else if (pixels) CopyTexture(s, dest);
}

GXRasterFill GXRasterClearOf(const GXHostState& s, bool display) {
    const u16* rect = display ? s.dispCopySrc : s.texCopySrc;
    GXRasterFill fill;
    fill.rect[0] = std::min<s32>(rect[0], GX_EFB_WIDTH);
    fill.rect[1] = std::min<s32>(rect[1], GX_EFB_HEIGHT);
    fill.rect[2] = std::min<s32>(rect[0] + rect[2], GX_EFB_WIDTH);
    fill.rect[3] = std::min<s32>(rect[1] + rect[3], GX_EFB_HEIGHT);
    fill.colour = GXRasterNarrowColour(s.pixelFmt[0], Unpack(s.copyClearColour));
    fill.depth = GXRasterNarrowDepth(s.pixelFmt[0], s.copyClearZ & GX_DEPTH_MAX);
    return fill;
}
