// Copies out of the frame buffer and peeks into it: box and vertical
// filters, clears, pixel formats, display copies and refused destinations.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "host/gx/GXTexFormat.h"
#include "tests/host/GXRasterSupport.h"

namespace {

alignas(32) u8 gTexture[640 * 480 * 4];  // a whole RGBA8 frame
alignas(32) u8 gCopyXfb[640 * 600 * 2 + 64];

class GXRasterCopyTest : public GXRasterTest {
protected:
    // Fills the frame buffer with colour(x, y) and depth 0x123456.
    template <typename F>
    static void Pattern(F colour) {
        std::vector<GXColor> c(GX_EFB_WIDTH * GX_EFB_HEIGHT);
        std::vector<u32> z(GX_EFB_WIDTH * GX_EFB_HEIGHT, 0x123456);
        for (u32 y = 0; y < GX_EFB_HEIGHT; ++y)
            for (u32 x = 0; x < GX_EFB_WIDTH; ++x) c[y * GX_EFB_WIDTH + x] = colour(x, y);
        GXHostEfbWrite(c.data(), z.data());
    }
    static std::vector<GXColor> CopyOut(u16 x, u16 y, u16 w, u16 h, u16 dw, u16 dh, GXTexFmt format, bool box,
                                        bool clear = false) {
        GXSetTexCopySrc(x, y, w, h);
        GXSetTexCopyDst(dw, dh, format, box);
        GXCopyTex(gTexture, clear);
        GXDrawDone();
        std::vector<GXColor> out(size_t(dw) * dh);
        GXHostDecodeImage(gTexture, dw, dh, format, nullptr, out.data());
        return out;
    }
    static void Filter(const u8 (&c)[7], bool on = true) { GXSetCopyFilter(GX_FALSE, nullptr, on, c); }
};

TEST_F(GXRasterCopyTest, BoxFilterHalvesInto2x2Means) {
    auto colour = [](u32 x, u32 y) { return GXColor{u8(x * 7), u8(y * 3), u8(x * y), 255}; };
    Pattern(colour);
    Filter({0, 0, 21, 22, 21, 0, 0}, false);
    const std::vector<GXColor> out = CopyOut(0, 0, 512, 512, 256, 256, GX_TF_RGBA8, true);
    u32 wrong = 0;
    for (u32 y = 0; y < 256; ++y)
        for (u32 x = 0; x < 256; ++x) {
            u32 sum[3] = {};
            for (u32 k = 0; k < 4; ++k) {
                const GXColor c = colour(2 * x + k % 2, 2 * y + k / 2);
                sum[0] += c.r, sum[1] += c.g, sum[2] += c.b;
            }
            const GXColor got = out[y * 256 + x];
            wrong += got.r != (sum[0] + 2) / 4 || got.g != (sum[1] + 2) / 4 || got.b != (sum[2] + 2) / 4;
        }
    EXPECT_EQ(wrong, 0u);
}

TEST_F(GXRasterCopyTest, VerticalCopyFilters) {
    auto row = [](u32 y) { return u8(10 + 20 * y); };
    struct Case {
        u8 c[7];
        bool on, flat;
        u8 (*expected)(u32 y);
    } cases[] = {
        {{0, 0, 21, 22, 21, 0, 0}, true, true, [](u32) { return u8(100); }},
        {{32, 0, 0, 0, 0, 0, 32}, true, false,
         [](u32 y) { return u8((10 + 20 * (y ? y - 1 : 0) + 10 + 20 * (y < 7 ? y + 1 : 7)) / 2); }},
        {{63, 0, 0, 0, 0, 0, 63}, true, true, [](u32) { return u8(255); }},
        {{63, 0, 0, 0, 0, 0, 63}, false, false, [](u32 y) { return u8(10 + 20 * y); }},
    };
    for (const Case& c : cases) {
        Pattern([&](u32, u32 y) {
            const u8 v = c.flat ? (c.c[0] == 63 ? 200 : 100) : row(y % 8);
            return GXColor{v, v, v, 255};
        });
        Filter(c.c, c.on);
        const std::vector<GXColor> out = CopyOut(0, 0, 8, 8, 8, 8, GX_TF_RGBA8, false);
        for (u32 y = 0; y < 8; ++y) {
            const GXColor p = out[y * 8 + 3];
            EXPECT_EQ(p.r, c.expected(y)) << int(c.c[0]) << " " << c.on << " " << y;
            EXPECT_EQ(p.g, c.expected(y)) << int(c.c[0]) << " " << c.on << " " << y;
            EXPECT_EQ(p.a, 255) << int(c.c[0]) << " " << c.on << " " << y;
        }
    }
}

// Filter and box together, against a per-channel reference: wide rows (the
// copy works several pixels at a time), sums that clamp, and rectangles that
// leave the frame buffer.
TEST_F(GXRasterCopyTest, FilteredBoxCopiesMatchTheirReference) {
    auto colour = [](u32 x, u32 y) {
        const u32 h = (x * 2654435761u) ^ (y * 40503u + 977u);
        return GXColor{u8(h >> 3), u8(h >> 11), u8(h >> 19), u8(h >> 24)};
    };
    Pattern(colour);
    struct Case {
        u8 c[7];
        bool on, box;
        u16 x, y, w, h;
    } cases[] = {
        {{8, 8, 10, 12, 10, 8, 8}, true, true, 0, 0, 640, 480},
        {{10, 10, 8, 8, 8, 10, 10}, true, true, 600, 500, 71, 61},  // past the right and bottom edges
        {{30, 30, 30, 30, 30, 30, 30}, true, true, 3, 5, 37, 23},   // clamps, still in 16 bits
        {{63, 63, 63, 63, 63, 63, 63}, true, false, 1, 0, 45, 9},   // clamps past 16 bits
        {{40, 0, 20, 4, 0, 0, 0}, true, false, 630, 2, 17, 7},
        {{8, 8, 10, 12, 10, 8, 8}, false, true, 9, 9, 33, 33},
    };
    for (const Case& c : cases) {
        Filter(c.c, c.on);
        const u16 dw = c.box ? u16((c.w + 1) / 2) : c.w, dh = c.box ? u16((c.h + 1) / 2) : c.h;
        const std::vector<GXColor> out = CopyOut(c.x, c.y, c.w, c.h, dw, dh, GX_TF_RGBA8, c.box);
        auto source = [&](u32 x, u32 y, u32 k) -> u32 {
            const u32 ex = c.x + x, ey = c.y + y;
            if (ex >= GX_EFB_WIDTH || ey >= GX_EFB_HEIGHT) return 0;
            const GXColor p = colour(ex, ey);
            return (&p.r)[k];
        };
        const u32 weight[3] = {u32(c.c[0]) + c.c[1], u32(c.c[2]) + c.c[3] + c.c[4], u32(c.c[5]) + c.c[6]};
        auto filtered = [&](u32 x, u32 y, u32 k) -> u32 {
            if (!c.on) return source(x, y, k);
            const u32 v = weight[0] * source(x, y ? y - 1 : 0, k) + weight[1] * source(x, y, k) +
                          weight[2] * source(x, std::min<u32>(y + 1, c.h - 1u), k);
            return std::min<u32>(v >> 6, 255);
        };
        u32 wrong = 0;
        for (u32 y = 0; y < dh; ++y)
            for (u32 x = 0; x < dw; ++x)
                for (u32 k = 0; k < 4; ++k) {
                    u32 expected = filtered(x, y, k);
                    if (c.box) {
                        const u32 x0 = 2 * x, x1 = std::min<u32>(x0 + 1, c.w - 1u), y0 = 2 * y,
                                  y1 = std::min<u32>(y0 + 1, c.h - 1u);
                        expected = (filtered(x0, y0, k) + filtered(x1, y0, k) + filtered(x0, y1, k) +
                                    filtered(x1, y1, k) + 2) / 4;
                    }
                    wrong += (&out[y * dw + x].r)[k] != expected;
                }
        EXPECT_EQ(wrong, 0u) << int(c.c[0]) << " " << c.on << " " << c.box << " " << c.x << "," << c.y;
    }
}

// A clear covers its rectangle to the pixel, where a tile's part of it is
// not a whole number of four-pixel runs, or a run crosses a tile's edge.
TEST_F(GXRasterCopyTest, ClearCoversOddRectanglesExactly) {
    const u16 rects[][4] = {{2, 2, 6, 6}, {62, 10, 4, 8}, {6, 60, 10, 6}, {122, 0, 14, 2}};
    const GXColor clear = {0, 40, 80, 255};
    for (const auto& r : rects) {
        Pattern([](u32, u32) { return kRed; });
        GXSetCopyClear(clear, 0xFFFFFF);
        CopyOut(r[0], r[1], r[2], r[3], r[2], r[3], GX_TF_RGBA8, false, true);
        EXPECT_EQ(Count(clear, r[0], r[1], r[0] + r[2], r[1] + r[3]), u32(r[2]) * r[3]) << r[0] << "," << r[1];
        EXPECT_EQ(Count(clear), u32(r[2]) * r[3]) << r[0] << "," << r[1];  // nothing outside
    }
}

TEST_F(GXRasterCopyTest, CopyWithClearLeavesClearValues) {
    Pattern([](u32, u32) { return kRed; });
    GXSetCopyClear({0, 40, 80, 255}, 0xFFFFFF);
    CopyOut(16, 16, 32, 32, 32, 32, GX_TF_RGBA8, false, true);
    EXPECT_EQ(Count(GXColor{0, 40, 80, 255}), 32u * 32u);
    EXPECT_EQ(Count(GXColor{0, 40, 80, 255}, 16, 16, 48, 48), 32u * 32u);
    u32 z = 0, argb = 0;
    GXPeekZ(20, 20, &z);
    GXPeekARGB(20, 20, &argb);
    EXPECT_EQ(z, 0xFFFFFFu);
    EXPECT_EQ(argb, 0xFF002850u);
    GXPeekZ(8, 8, &z);
    EXPECT_EQ(z, 0x123456u);  // outside the rectangle
    CopyOut(16, 16, 32, 32, 32, 32, GX_TF_Z24X8, false);
    u32 notAllOnes = 0;
    for (u32 i = 0; i < 32 * 32; ++i) notAllOnes += GXHostReadTexel(gTexture, 32, GX_TF_Z24X8, i % 32, i / 32) != 0xFFFFFFFF;
    EXPECT_EQ(notAllOnes, 0u);
}

TEST_F(GXRasterCopyTest, PixelFormatsKeepTheirBits) {
    struct Case {
        GXPixelFmt format;
        GXColor expected;
        u32 depth;
    } cases[] = {{GX_PF_RGBA6_Z24, {0x86, 0x41, 0x20, 0x9A}, 0x400000},
                 {GX_PF_RGB8_Z24, {0x87, 0x43, 0x21, 0xFF}, 0x400000},
                 {GX_PF_RGB565_Z16, {0x84, 0x41, 0x21, 0xFF}, 0x400040}};
    for (const Case& c : cases) {
        GXHostEfbFill(kClear, 0xFFFFFF);
        GXSetPixelFmt(c.format, GX_ZC_LINEAR);
        Quad(0, 0, 4, 4, -0.25f, GXColor{0x87, 0x43, 0x21, 0x99});
        GXDrawDone();
        EXPECT_TRUE(Same(GXHostEfbColour(1, 1), c.expected)) << c.format;
        u32 z = 0;
        GXPeekZ(1, 1, &z);
        EXPECT_EQ(z, c.depth) << c.format;
    }
}

TEST_F(GXRasterCopyTest, DisplayCopyFillsTheExternalFrameBuffer) {
    Pattern([](u32, u32) { return GXColor{255, 255, 255, 255}; });
    struct Case {
        u16 xfbHeight;
        u32 rows;
    } cases[] = {{480, 480}, {574, 574}};
    for (const Case& c : cases) {
        std::memset(gCopyXfb, 0xAB, sizeof gCopyXfb);
        GXSetDispCopySrc(0, 0, 640, 480);
        GXSetDispCopyDst(640, 480);
        GXSetDispCopyYScale(GXGetYScaleFactor(480, c.xfbHeight));
        GXCopyDisp(gCopyXfb, GX_FALSE);
        GXDrawDone();
        u32 written = 0;
        for (u8 b : gCopyXfb) written += b == 0xFF;
        EXPECT_EQ(written, 640u * c.rows * 2) << c.xfbHeight;
        EXPECT_EQ(gCopyXfb[640 * c.rows * 2], 0xAB);
    }
    // RGB565 in host order, gamma applied.
    Pattern([](u32, u32) { return GXColor{128, 0, 255, 255}; });
    GXSetDispCopyYScale(1);
    GXSetDispCopyGamma(0);
    GXCopyDisp(gCopyXfb, GX_FALSE);
    GXDrawDone();
    u16 v;
    std::memcpy(&v, gCopyXfb, 2);
    EXPECT_EQ(v, (128 >> 3) << 11 | 0x1F);
    GXSetDispCopyGamma(2);
    GXCopyDisp(gCopyXfb, GX_FALSE);
    GXDrawDone();
    std::memcpy(&v, gCopyXfb, 2);
    EXPECT_GT(v >> 11, 128 >> 3);  // gamma 2.2 brightens the middle
}

TEST_F(GXRasterCopyTest, CopiesDropCachedTexturesTheyOverwrite) {
    TexturedVertices();
    Pattern([](u32, u32) { return kRed; });
    CopyOut(0, 0, 8, 8, 8, 8, GX_TF_RGBA8, false);
    GXTexObj obj;
    GXInitTexObj(&obj, gTexture, 8, 8, GX_TF_RGBA8, GX_CLAMP, GX_CLAMP, GX_FALSE);
    GXLoadTexObj(&obj, GX_TEXMAP0);
    TexQuad(100, 100, 108, 108, 0, 0, 1, 1);
    EXPECT_EQ(Count(kRed, 100, 100, 108, 108), 64u);
    // A new copy into the same memory shows without GXInvalidateTexAll.
    Pattern([](u32 x, u32) { return x < 8 ? kBlue : kBlack; });
    CopyOut(0, 0, 8, 8, 8, 8, GX_TF_RGBA8, false);
    TexQuad(100, 100, 108, 108, 0, 0, 1, 1);
    EXPECT_EQ(Count(kBlue, 100, 100, 108, 108), 64u);
}

TEST_F(GXRasterCopyTest, BadDestinationsSourcesAndPeeks) {
    Pattern([](u32, u32) { return kGreen; });
    const u32 faults = GXHostFaultCount();
    GXSetTexCopySrc(0, 0, 8, 8);
    GXSetTexCopyDst(8, 8, GX_TF_RGBA8, GX_FALSE);
    GXCopyTex(reinterpret_cast<void*>(uintptr_t(0x40)), GX_FALSE);
    GXCopyDisp(reinterpret_cast<void*>(uintptr_t(0x40)), GX_FALSE);
    GXDrawDone();
    EXPECT_EQ(GXHostFaultCount(), faults + 2);
    // Sizes past any the processor has are refused too.
    for (auto [w, h] : {std::pair{65535, 8}, std::pair{8, 4096}}) {
        GXSetTexCopyDst(u16(w), u16(h), GX_TF_RGBA8, GX_FALSE);
        GXCopyTex(gTexture, GX_FALSE);
        GXSetTexCopyDst(8, 8, GX_TF_RGBA8, GX_FALSE);
        GXSetTexCopySrc(0, 0, u16(w), u16(h));
        GXCopyTex(gTexture, GX_FALSE);
        GXSetTexCopySrc(0, 0, 8, 8);
    }
    GXDrawDone();
    EXPECT_EQ(GXHostFaultCount(), faults + 6);
    // A source over the buffer's corner: the part inside is copied.
    const std::vector<GXColor> out = CopyOut(636, 524, 8, 8, 8, 8, GX_TF_RGBA8, false);
    EXPECT_TRUE(Same(out[0], kGreen));
    EXPECT_TRUE(Same(out[3 * 8 + 3], kGreen));
    EXPECT_TRUE(Same(out[4 * 8 + 4], kClear));
    u32 argb = 1, z = 0;
    for (auto [x, y] : {std::pair{640, 0}, std::pair{0, 528}, std::pair{65535, 65535}}) {
        GXPeekARGB(u16(x), u16(y), &argb);
        GXPeekZ(u16(x), u16(y), &z);
        EXPECT_EQ(argb, 0u);
        EXPECT_EQ(z, 0xFFFFFFu);
    }
}

// A copy small enough for one part waits only for the tiles its source
// touches, the workers going on with the others: amid a frame's work (quads
// all over, then a small copy with its clear, a draw that samples it over
// much of the screen, and a texture decoded afresh, four times over; the
// second copy writes where the first did while the first's draw may still
// be drawn) the frame buffer, its depths and the copies' bytes are the same
// for any worker count.
TEST_F(GXRasterCopyTest, SmallCopiesAmidOtherWorkLeaveTheSameBytesForAnyWorkerCount) {
    struct Shot {
        u16 x, y, w, h;
        GXTexFmt format, sampled;
        bool box;
        u32 offset;
    } shots[] = {{0, 0, 96, 96, GX_TF_RGBA8, GX_TF_RGBA8, false, 0},
                 {300, 200, 96, 96, GX_TF_RGBA8, GX_TF_RGBA8, false, 0},
                 {200, 130, 160, 120, GX_TF_RGB565, GX_TF_RGB565, true, 36864},
                 {500, 380, 100, 90, GX_TF_I8, GX_TF_I8, false, 46464}};
    // Images decoded from memory, one after each copy, of the first copy's size and format.
    alignas(32) static u8 images[4][96 * 96 * 4];
    for (u32 i = 0; i < sizeof images; ++i) (&images[0][0])[i] = u8(i * 37 + (i >> 9));
    std::vector<u8> firstBytes;
    std::vector<GXColor> firstColour;
    std::vector<u32> firstDepth;
    for (u32 workers : {1u, 8u, 3u}) {
        GXHostSetRasterWorkers(workers);
        GXHostForgetTextures();
        GXHostEfbFill(kClear, 0xFFFFFF);
        std::memset(gTexture, 0xA5, 64 * 1024);
        u32 seed = 1;
        const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
        for (u32 k = 0; k < std::size(shots); ++k) {
            const Shot& shot = shots[k];
            ColourVertices();
            for (int i = 0; i < 400; ++i) {
                const f32 x = f32(next() % 600), y = f32(next() % 440), w = f32(8 + next() % 60), h = f32(8 + next() % 60);
                Quad(x, y, x + w, y + h, -f32(next() % 1000) / 1000.0f, GXColor{u8(next()), u8(next()), u8(next()), 255});
            }
            const u16 dw = shot.box ? u16(shot.w / 2) : shot.w, dh = shot.box ? u16(shot.h / 2) : shot.h;
            GXSetTexCopySrc(shot.x, shot.y, shot.w, shot.h);
            GXSetTexCopyDst(dw, dh, shot.format, shot.box);
            GXCopyTex(gTexture + shot.offset, GX_TRUE);
            TexturedVertices();
            GXTexObj obj;
            GXInitTexObj(&obj, images[k], 96, 96, GX_TF_RGBA8, GX_CLAMP, GX_CLAMP, GX_FALSE);
            GXLoadTexObj(&obj, GX_TEXMAP0);
            TexQuad(f32(k * 150), 400, f32(k * 150 + 96), 470, 0, 0, 1, 1);
            GXInitTexObj(&obj, gTexture + shot.offset, dw, dh, shot.sampled, GX_CLAMP, GX_CLAMP, GX_FALSE);
            GXLoadTexObj(&obj, GX_TEXMAP0);
            TexQuad(f32(shot.x / 4 + 20), f32(shot.y / 4 + 10), f32(shot.x / 4 + 400), f32(shot.y / 4 + 300), 0, 0, 1, 1);
        }
        GXDrawDone();
        std::vector<GXColor> colour(GX_EFB_WIDTH * GX_EFB_HEIGHT);
        std::vector<u32> depth(GX_EFB_WIDTH * GX_EFB_HEIGHT);
        GXHostEfbRead(colour.data(), depth.data());
        const std::vector<u8> bytes(gTexture, gTexture + 64 * 1024);
        if (firstBytes.empty()) {
            firstBytes = bytes, firstColour = colour, firstDepth = depth;
            continue;
        }
        EXPECT_TRUE(bytes == firstBytes) << workers << " workers";
        EXPECT_TRUE(depth == firstDepth) << workers << " workers";
        EXPECT_TRUE(std::equal(colour.begin(), colour.end(), firstColour.begin(), Same)) << workers << " workers";
    }
}

// Copies are made in parts of whole rows of tiles, side by side on the
// workers (small ones in one part): every copy format, with and without the
// filters and the box, of sizes that leave a part or a tile short, writes
// the same bytes for any worker count. The texels a copy leaves in the
// cache are those a draw decodes from its memory.
TEST_F(GXRasterCopyTest, CopiesInPartsWriteTheSameBytesForAnyWorkerCount) {
    Pattern([](u32 x, u32 y) { return GXColor{u8(x * 7 + y), u8(x ^ y), u8(y * 5), u8(x + y * 3)}; });
    const u8 blur[7] = {4, 8, 12, 16, 12, 8, 4};
    const GXTexFmt formats[] = {GX_TF_RGBA8, GX_TF_RGB565, GX_TF_RGB5A3, GX_TF_I8, GX_CTF_R8, GX_CTF_RA8, GX_TF_Z24X8};
    struct Size {
        u16 x, y, w, h;
        bool box, filter;
    } sizes[] = {{0, 0, 640, 480, false, false}, {3, 5, 161, 123, true, true}, {600, 500, 96, 50, false, true},
                 {10, 20, 30, 7, true, false}, {1, 2, 639, 517, true, true}};
    for (GXTexFmt format : formats)
        for (const Size& z : sizes) {
            Filter(blur, z.filter);
            const u16 dw = z.box ? u16((z.w + 1) / 2) : z.w, dh = z.box ? u16((z.h + 1) / 2) : z.h;
            const u32 bytes = GXHostLevelSize(dw, dh, format);
            std::vector<u8> first;
            for (u32 workers : {1u, 8u, 3u}) {
                GXHostSetRasterWorkers(workers);
                std::memset(gTexture, 0xA5, bytes);
                CopyOut(z.x, z.y, z.w, z.h, dw, dh, format, z.box);
                const std::vector<u8> now(gTexture, gTexture + bytes);
                if (first.empty()) first = now;
                EXPECT_TRUE(now == first) << "format " << format << " " << z.w << "x" << z.h << " workers " << workers;
            }
        }
    // Drawn from the texels the copy left in the cache, and again from its
    // memory decoded afresh: the same pixels.
    TexturedVertices();
    GXSetTexCopySrc(3, 5, 161, 123);
    GXSetTexCopyDst(81, 62, GX_TF_RGB5A3, GX_TRUE);
    GXCopyTex(gTexture, GX_FALSE);
    GXDrawDone();
    GXTexObj obj;
    GXInitTexObj(&obj, gTexture, 81, 62, GX_TF_RGB5A3, GX_CLAMP, GX_CLAMP, GX_FALSE);
    GXLoadTexObj(&obj, GX_TEXMAP0);
    auto drawn = [] {
        GXHostEfbFill(kClear, 0xFFFFFF);
        TexQuad(0, 0, 160, 124, 0, 0, 1, 1);
        GXDrawDone();
        std::vector<GXColor> c(GX_EFB_WIDTH * GX_EFB_HEIGHT);
        GXHostEfbRead(c.data(), nullptr);
        return std::vector<u32>(reinterpret_cast<const u32*>(c.data()), reinterpret_cast<const u32*>(c.data() + c.size()));
    };
    const std::vector<u32> cached = drawn();
    EXPECT_GT(std::count(cached.begin(), cached.end(), 0u), 0);
    EXPECT_LT(std::count(cached.begin(), cached.end(), 0u), GX_EFB_WIDTH * GX_EFB_HEIGHT - 160 * 124 / 2);
    GXHostForgetTextures();
    EXPECT_TRUE(drawn() == cached);
}

}  // namespace
