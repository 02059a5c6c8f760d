// The frame buffer's pixel formats, and copies out of it: texture copies
// through the copy encoders (seven-tap vertical filter, 2 x 2 box filter),
// display copies into an RGB565 external frame buffer (Y scale, gamma), and
// the clear that may follow either (drawn by the back end's tiles).
#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <cstdint>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "host/gx/GXHostWrite.h"
#include "host/gx/GXTexFormat.h"
#include "host/gx/GXRasterInternal.h"

namespace {

GXRasterEfb sFrame;

GXColor Unpack(u32 rgba) { return {u8(rgba >> 24), u8(rgba >> 16), u8(rgba >> 8), u8(rgba)}; }

// One row of a copy's source rectangle: the frame buffer's own pixels where
// the row lies inside it, else a padded copy in which pixels outside the
// frame buffer read transparent black.
const GXColor* SourceRow(const u16* rect, u32 y, std::vector<GXColor>* pad) {
    const u32 width = rect[2], ey = rect[1] + y;
    if (ey < GX_EFB_HEIGHT && rect[0] + width <= GX_EFB_WIDTH) return sFrame.colour + size_t(ey) * GX_EFB_WIDTH + rect[0];
    pad->assign(width, GXColor{0, 0, 0, 0});
    if (ey < GX_EFB_HEIGHT && rect[0] < GX_EFB_WIDTH)
        std::copy_n(sFrame.colour + size_t(ey) * GX_EFB_WIDTH + rect[0], GX_EFB_WIDTH - rect[0], pad->begin());
    return pad->data();
}

// Row y of the source rectangle through the seven-tap vertical filter: taps
// 0-1 weigh the row above, 2-4 the row itself, 5-6 the row below, in 1/64,
// rounded down and clamped to 255; the rectangle's edge rows stand in for
// rows beyond it. Without the filter the row as it is.
void FilteredRow(const GXHostState& s, const u16* rect, u32 y, std::vector<GXColor>* out) {
    static thread_local std::vector<GXColor> pad[3];
    const u32 w = rect[2], h = rect[3];
    out->resize(w);
    const GXColor* m = SourceRow(rect, y, &pad[1]);
    if (!s.copyVFilter) {
        std::copy_n(m, w, out->begin());
        return;
    }
    const GXColor* a = y ? SourceRow(rect, y - 1, &pad[0]) : m;
    const GXColor* b = y + 1 < h ? SourceRow(rect, y + 1, &pad[2]) : m;
    const u8* c = s.copyCoefficients;
    const u32 weight[3] = {u32(c[0]) + c[1], u32(c[2]) + c[3] + c[4], u32(c[5]) + c[6]};
    GXColor* row = out->data();
    u32 x = 0;
#ifdef __SSE2__
    // Four pixels at a time in 16-bit lanes, while a full-white sum fits in
    // them; the pack's saturation is the clamp to 255.
    if (weight[0] + weight[1] + weight[2] <= 257) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i w0 = _mm_set1_epi16(short(weight[0])), w1 = _mm_set1_epi16(short(weight[1])),
                      w2 = _mm_set1_epi16(short(weight[2]));
        auto half = [&](__m128i pa, __m128i pm, __m128i pb) {
            const __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(pa, w0), _mm_mullo_epi16(pm, w1)),
                                              _mm_mullo_epi16(pb, w2));
            return _mm_srli_epi16(sum, 6);
        };
        for (; x + 4 <= w; x += 4) {
            const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x));
            const __m128i vm = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + x));
            const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x));
            const __m128i lo = half(_mm_unpacklo_epi8(va, zero), _mm_unpacklo_epi8(vm, zero), _mm_unpacklo_epi8(vb, zero));
            const __m128i hi = half(_mm_unpackhi_epi8(va, zero), _mm_unpackhi_epi8(vm, zero), _mm_unpackhi_epi8(vb, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(lo, hi));
        }
    }
#endif
    auto mix = [&](u8 pa, u8 pm, u8 pb) {
        return u8(std::min<u32>((pa * weight[0] + pm * weight[1] + pb * weight[2]) >> 6, 255));
    };
    for (; x < w; ++x)
        row[x] = {mix(a[x].r, m[x].r, b[x].r), mix(a[x].g, m[x].g, b[x].g), mix(a[x].b, m[x].b, b[x].b),
                  mix(a[x].a, m[x].a, b[x].a)};
}

// The 2 x 2 box of four pixels: the mean of each channel, rounded to nearest
// (two channels at once: four bytes sum to at most 1020).
GXColor Box(GXColor p0, GXColor p1, GXColor p2, GXColor p3) {
    u32 v[4];
    std::memcpy(&v[0], &p0, 4), std::memcpy(&v[1], &p1, 4), std::memcpy(&v[2], &p2, 4), std::memcpy(&v[3], &p3, 4);
    u32 even = 0x00020002u, odd = 0x00020002u;
    for (u32 k = 0; k < 4; ++k) even += v[k] & 0x00FF00FFu, odd += v[k] >> 8 & 0x00FF00FFu;
    const u32 mean = (even >> 2 & 0x00FF00FFu) | (odd >> 2 & 0x00FF00FFu) << 8;
    GXColor out;
    std::memcpy(&out, &mean, 4);
    return out;
}

// The depth at (x, y) of the source rectangle: 0xFFFFFF outside the frame buffer.
u32 SourceDepth(const u16* rect, u32 x, u32 y) {
    const u32 ex = rect[0] + x, ey = rect[1] + y;
    return ex < GX_EFB_WIDTH && ey < GX_EFB_HEIGHT ? sFrame.depth[size_t(ey) * GX_EFB_WIDTH + ex] : GX_DEPTH_MAX;
}

bool IsDepthFormat(u32 format) { return format == GX_TF_Z24X8 || format == GX_TF_Z16 || format == GX_TF_Z8; }

// Whether a texture copy can be made, with a report when not.
bool TextureCopyAccepted(const GXHostState& s, u32 dest) {
    const u32 format = s.texCopyFormat;
    const u32 w = s.texCopyDst[0], h = s.texCopyDst[1];
    if (!w || !h || !GXHostIsWritable(dest, GXHostLevelSize(w, h, format))) {
        GXHostFault("GX: texture copy of %ux%u into 0x%08X, which is not writable memory; refused", w, h, dest);
        return false;
    }
    switch (format) {
    case GX_TF_RGBA8: case GX_TF_RGB565: case GX_TF_RGB5A3: case GX_TF_I8: case GX_CTF_R8: case GX_CTF_RA8:
    case GX_TF_Z24X8: return true;
    default:
        GXHostFault("GX: texture copy to format 0x%X, which copies cannot make; refused", format);
        return false;
    }
}

// The texture format a draw samples a copy of this format as (the copy
// formats of one channel are laid out as the intensity formats), or ~0u
// for the depth formats, which the processor reads back.
u32 SampledFormat(u32 copyFormat) {
    switch (copyFormat) {
    case GX_CTF_R8: return GX_TF_I8;
    case GX_CTF_RA8: return GX_TF_IA8;
    case GX_TF_Z24X8: return ~0u;
    default: return copyFormat;
    }
}

// Destination rows a texture copy's part covers: whole rows of the
// format's tiles, so that each part writes bytes of its own.
u32 PartRows(const GXHostState& s, u32 parts) {
    const u32 tileRows = GXHostLayoutOf(s.texCopyFormat).tileHeight;
    const u32 tiles = (s.texCopyDst[1] + tileRows - 1) / tileRows;
    return (tiles + parts - 1) / parts * tileRows;
}

// Destination rows [y0, y1) of an accepted texture copy: filtered, boxed,
// encoded into their tiles and, when `texture` is given, decoded into its
// texels from the bytes written (as a draw would decode them).
void CopyTextureRows(const GXHostState& s, u32 dest, u32 y0, u32 y1, GXRasterTexture* texture) {
    const u32 format = s.texCopyFormat;
    const bool depthFormat = IsDepthFormat(format);
    const u32 w = s.texCopyDst[0], rows = y1 - y0;
    // Kept between copies: a frame makes several full-screen ones.
    static thread_local std::vector<GXColor> colour, upper, lower;
    static thread_local std::vector<u32> depth;
    const u16* rect = s.texCopySrc;
    const u32 srcW = rect[2], srcH = rect[3];
    const u32 step = s.texCopyBox ? 2 : 1;
    colour.assign(size_t(w) * rows, GXColor{0, 0, 0, 0});
    depth.assign(depthFormat ? size_t(w) * rows : 0, GX_DEPTH_MAX);
    for (u32 y = y0; y < y1 && y * step < srcH; ++y) {
        const u32 sy = y * step, cols = std::min(w, (srcW + step - 1) / step);
        if (depthFormat) {
            // Depth takes each box's first sample, unfiltered.
            for (u32 x = 0; x < cols; ++x) depth[size_t(y - y0) * w + x] = SourceDepth(rect, x * step, sy);
            continue;
        }
        FilteredRow(s, rect, sy, &upper);
        GXColor* out = &colour[size_t(y - y0) * w];
        if (step == 1) {
            std::copy_n(upper.begin(), cols, out);
            continue;
        }
        FilteredRow(s, rect, std::min(sy + 1, srcH - 1), &lower);
        u32 x = 0;
#ifdef __SSE2__
        // Two boxes at a time while all their pixels lie inside the rectangle.
        const __m128i zero = _mm_setzero_si128(), two = _mm_set1_epi16(2);
        for (; x + 2 <= cols && x * 2 + 4 <= srcW; x += 2) {
            const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&upper[x * 2]));
            const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&lower[x * 2]));
            const __m128i first = _mm_add_epi16(_mm_unpacklo_epi8(u, zero), _mm_unpacklo_epi8(l, zero));
            const __m128i second = _mm_add_epi16(_mm_unpackhi_epi8(u, zero), _mm_unpackhi_epi8(l, zero));
            const __m128i sums = _mm_unpacklo_epi64(_mm_add_epi16(first, _mm_srli_si128(first, 8)),
                                                    _mm_add_epi16(second, _mm_srli_si128(second, 8)));
            const __m128i mean = _mm_srli_epi16(_mm_add_epi16(sums, two), 2);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(mean, zero));
        }
#endif
        for (; x < cols; ++x) {
            const u32 sx = x * 2, sx1 = std::min(sx + 1, srcW - 1);
            out[x] = Box(upper[sx], upper[sx1], lower[sx], lower[sx1]);
        }
    }
    // Whole rows of tiles lie one after another, so these rows are an image
    // of their own at their first tile.
    const u32 offset = GXHostLevelSize(w, y0, format);
    u8* out = reinterpret_cast<u8*>(static_cast<uintptr_t>(dest)) + offset;
    GXHostEncodeCopy(colour.data(), depthFormat ? depth.data() : nullptr, w, rows, format, out);
    if (!texture) return;
    const u32 bytes = GXHostLevelSize(w, rows, format);
    std::copy_n(out, bytes, texture->source.begin() + offset);
    GXHostDecodeImage(out, w, rows, texture->format, nullptr, &texture->texels[size_t(y0) * w]);
}

f32 DisplayScale(const GXHostState& s) {
    return std::isfinite(s.dispCopyYScale) && s.dispCopyYScale > 0 ? s.dispCopyYScale : 1.0f;
}

// Gamma 1.0, 1.7 and 2.2 by the value set.
u8 Gamma(u8 v, u32 gamma) {
    if (gamma == 0 || gamma > 2) return v;
    const f32 g = gamma == 1 ? 1.7f : 2.2f;
    return u8(std::lround(255.0f * std::pow(f32(v) / 255.0f, 1.0f / g)));
}

u32 DisplayRows(const GXHostState& s) {
    const f32 scale = DisplayScale(s);
    return u32(std::min(std::lround(f32(s.dispCopySrc[3]) * scale), 2048l));
}
u32 DisplayStride(const GXHostState& s) { return s.dispCopyDst[0] ? s.dispCopyDst[0] : s.dispCopySrc[2]; }

// Whether a display copy can be made, with a report when not.
bool DisplayCopyAccepted(const GXHostState& s, u32 dest) {
    const u32 rows = DisplayRows(s);
    if (!rows || !GXHostIsWritable(dest, DisplayStride(s) * rows * 2)) {
        GXHostFault("GX: display copy of %u rows into 0x%08X, which is not writable memory; refused", rows, dest);
        return false;
    }
    return true;
}

// Rows [r0, r1) of an accepted display copy.
void CopyDisplayRows(const GXHostState& s, u32 dest, u32 r0, u32 r1) {
    const f32 scale = DisplayScale(s);
    const u32 stride = DisplayStride(s);
    const u16* rect = s.dispCopySrc;
    if (!rect[2] || !rect[3]) return;
    static thread_local std::vector<GXColor> row;
    const u32 width = std::min<u32>(stride, rect[2]);
    u8* out = reinterpret_cast<u8*>(static_cast<uintptr_t>(dest));
    for (u32 r = r0; r < r1; ++r) {
        // Each row of the external frame buffer takes the source row at its centre.
        const u32 y = std::min<u32>(u32((f32(r) + 0.5f) / scale), rect[3] - 1u);
        FilteredRow(s, rect, y, &row);
        for (u32 x = 0; x < width; ++x) {
            const GXColor p = row[x];
            const u8 cr = Gamma(p.r, s.dispCopyGamma), cg = Gamma(p.g, s.dispCopyGamma), cb = Gamma(p.b, s.dispCopyGamma);
            const u16 v = u16((cr >> 3) << 11 | (cg >> 2) << 5 | cb >> 3);
            std::memcpy(out + (r * stride + x) * 2, &v, 2);
        }
    }
}

}  // namespace

GXRasterEfb& GXRasterFrame() { return sFrame; }

bool GXRasterCopyAccepted(const GXHostState& s, bool display, u32 dest) {
    // No copy reads or writes more than 1024 pixels a side.
    const u16* src = display ? s.dispCopySrc : s.texCopySrc;
    const u16* dst = display ? s.dispCopyDst : s.texCopyDst;
    if (src[2] > 1024 || src[3] > 1024 || dst[0] > 1024 || dst[1] > 1024) {
        GXHostFault("GX: copy of %ux%u into %ux%u is larger than 1024 a side; refused", src[2], src[3], dst[0], dst[1]);
        return false;
    }
    return display ? DisplayCopyAccepted(s, dest) : TextureCopyAccepted(s, dest);
}

GXRasterCopyJob::GXRasterCopyJob(const GXHostState& s, bool display, u32 dest, u32 parts)
    : state(s), display(display), dest(dest) {
    parts = std::max(parts, 1u);
    if (display) {
        const u32 rows = DisplayRows(s);
        this->rows = (rows + parts - 1) / parts;
        this->parts = rows ? (rows + this->rows - 1) / this->rows : 0;
        return;
    }
    const u32 w = s.texCopyDst[0], h = s.texCopyDst[1];
    this->rows = PartRows(s, parts);
    this->parts = (h + this->rows - 1) / this->rows;
    // The copy's texels decoded as a draw would sample them (one level of
    // the copy's size and format), for the cache to keep.
    const u32 format = SampledFormat(s.texCopyFormat);
    const u32 bytes = GXHostLevelSize(w, h, s.texCopyFormat);
    if (format == ~0u || !GXHostIsReadable(dest, bytes)) return;
    texture = std::make_unique<GXRasterTexture>();
    GXRasterTexture& t = *texture;
    t.image = dest, t.bytes = bytes, t.width = w, t.height = h, t.format = format, t.levels = 1;
    t.levelWidth[0] = w, t.levelHeight[0] = h;
    t.texels.resize(size_t(w) * h);
    t.source.resize(bytes);
}

void GXRasterCopyJob::makePart(u32 part) {
    const u32 r0 = part * rows;
    if (display) return CopyDisplayRows(state, dest, r0, std::min(r0 + rows, DisplayRows(state)));
    CopyTextureRows(state, dest, r0, std::min<u32>(r0 + rows, state.texCopyDst[1]), texture.get());
}

void GXRasterCopyJob::finish() {
    if (display) return;
    GXRasterDropTexturesIn(dest, GXHostLevelSize(state.texCopyDst[0], state.texCopyDst[1], state.texCopyFormat));
    if (texture) GXRasterKeepTexture(std::move(texture));
}

void GXRasterMakeCopy(const GXHostState& s, bool display, u32 dest) {
    GXRasterCopyJob job(s, display, dest, 1);
    for (u32 p = 0; p < job.parts; ++p) job.makePart(p);
    job.finish();
}

void GXRasterCopyRect(const GXHostState& s, s32 rect[4]) {
    const u16* src = s.texCopySrc;
    rect[0] = std::min<s32>(src[0], GX_EFB_WIDTH);
    rect[1] = std::min<s32>(src[1], GX_EFB_HEIGHT);
    rect[2] = std::min<s32>(src[0] + src[2], GX_EFB_WIDTH);
    rect[3] = std::min<s32>(src[1] + src[3], GX_EFB_HEIGHT);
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
