// Texture and copy formats: the layouts the game relies on, the writer and
// decoder round trip, palettes in texture memory, and the copy encoders.
#include <cstring>
#include <random>
#include <vector>

#include "GXTestSupport.h"
#include "host/gx/GXTexFormat.h"
#include "lib/GXTextureWriter.h"

namespace {

// Checks texel layouts against hand-worked bytes and the writer, decoder and copy encoders against
// each other. Representable and TestImage make colours that a format stores without loss, so the
// round trip can demand equality on the first level, while MipTolerance allows for truncation on
// the smaller ones. The tests on GXHostTest go through the processor instead: they register memory
// as readable, load palettes and maps, call GXDrawDone and then fetch texels from the resulting
// state.
bool Same(GXColor a, GXColor b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
std::string Text(GXColor c) {
    // to_string takes the byte channels as integers, so they print as numbers, where streaming a
    // u8 would print a character.
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

// Repeats the high bits in the low ones, so that zero stays 0 and the largest field becomes 255.
// Three bits of 4 give 128 + 16 + 2 = 146. The last branch is the six-bit one, and v must fit in
// the given number of bits.
u8 Widen(u32 v, u32 bits) { return u8(bits == 3 ? (v << 5 | v << 2 | v >> 1) : bits == 4 ? v * 17 : bits == 5 ? (v << 3 | v >> 2) : (v << 2 | v >> 4)); }

// A colour each format holds exactly.
GXColor Representable(u32 format, std::mt19937& rnd) {
    // Draws a field of the given width. The braced returns below evaluate left to right, so a seed
    // always yields the same colours.
    auto r = [&](u32 bits) { return u32(rnd() % (1u << bits)); };
    switch (format) {
    case GX_TF_I4: { const u8 i = Widen(r(4), 4); return {i, i, i, i}; }
    case GX_TF_I8: { const u8 i = u8(r(8)); return {i, i, i, i}; }
    case GX_TF_IA4: { const u8 i = Widen(r(4), 4); return {i, i, i, Widen(r(4), 4)}; }
    case GX_TF_IA8: { const u8 i = u8(r(8)); return {i, i, i, u8(r(8))}; }
    case GX_TF_RGB565: return {Widen(r(5), 5), Widen(r(6), 6), Widen(r(5), 5), 255};
    case GX_TF_RGB5A3:
        // Half of the colours are opaque with five bits per channel, the others translucent with
        // four.
        if (rnd() % 2) return {Widen(r(5), 5), Widen(r(5), 5), Widen(r(5), 5), 255};
        // Alpha stops at 6, as 7 would widen to 255, and an opaque colour belongs to the five-bit
        // form above, which does not hold all four-bit values exactly.
        return {Widen(r(4), 4), Widen(r(4), 4), Widen(r(4), 4), Widen(rnd() % 7, 3)};
    default: return {u8(r(8)), u8(r(8)), u8(r(8)), u8(r(8))};
    }
}

// An image each format holds exactly: CMPR blocks of two opaque RGB565
// colours, C4 sixteen RGB5A3 colours, C8 up to 256 intensity-alpha pairs.
std::vector<GXColor> TestImage(u32 format, u32 w, u32 h, std::mt19937& rnd) {
    std::vector<GXColor> img(w * h);
    if (format == GX_TF_CMPR) {
        // Rounds up to whole blocks, so an image 13 wide has four block columns.
        for (u32 by = 0; by < (h + 3) / 4; ++by)
            for (u32 bx = 0; bx < (w + 3) / 4; ++bx) {
                // A block stores two RGB565 colours, so limiting it to two such colours lets it be
                // kept without loss.
                const GXColor two[2] = {Representable(GX_TF_RGB565, rnd), Representable(GX_TF_RGB565, rnd)};
                // The limits cut off blocks that stick out over the edge: at width 13 the last one
                // covers column 12 alone.
                for (u32 y = by * 4; y < std::min(h, by * 4 + 4); ++y)
                    for (u32 x = bx * 4; x < std::min(w, bx * 4 + 4); ++x) img[y * w + x] = two[rnd() % 2];
            }
        return img;
    }
    std::vector<GXColor> set;
    const u32 setFormat = format == GX_TF_C4 ? GX_TF_RGB5A3 : GX_TF_IA8;
    // Drawing the texels from a set no larger than the palette guarantees that all the colours
    // fit. Direct formats also pass through here but do not use the set.
    for (u32 i = 0; i < (format == GX_TF_C4 ? 16u : 256u); ++i) set.push_back(Representable(setFormat, rnd));
    for (GXColor& c : img)
        c = format == GX_TF_C4 || format == GX_TF_C8 ? set[rnd() % set.size()] : Representable(format, rnd);
    return img;
}

std::vector<GXColor> Decode(const u8* image, u32 w, u32 h, u32 format, const GXTextureData& data, u32 tlutFormat) {
    std::vector<GXColor> out(w * h);
    // The palette points into data rather than copying it, so data has to live until the decode is
    // done.
    const GXHostPalette palette = {data.palette.data(), u32(data.palette.size()), tlutFormat};
    GXHostDecodeImage(image, w, h, format, &palette, out.data());
    return out;
}

// The most a channel may differ from the box average after the format's
// truncation (CMPR and palettes are checked on the first level only).
int MipTolerance(u32 format) {
    // Truncation loses the most just below a step. 7 has no bits left in a five-bit field and
    // reads back as 0, and 31 does the same in a three-bit alpha, hence 7 and 31.
    switch (format) {
    case GX_TF_I4: case GX_TF_IA4: return 16;
    case GX_TF_RGB565: return 7;
    case GX_TF_RGB5A3: return 31;
    default: return 1;
    }
}

}  // namespace

TEST(GXTexFormat, Rgba8IsOneTileOfAlphaRedPairsThenGreenBluePairs) {
    GXColor img[16];
    // The high digit tells the channel and the low digit the texel, so a misplaced byte shows
    // where it came from.
    for (u8 k = 0; k < 16; ++k) img[k] = {u8(0x20 + k), u8(0x40 + k), u8(0x60 + k), u8(0x80 + k)};  // r, g, b, a
    u8 tile[64];
    GXHostEncodeImage(img, 4, 4, GX_TF_RGBA8, tile);
    for (u32 k = 0; k < 16; ++k) {
        // The tile is split in two halves of 32 bytes. Texel 5 has alpha and red at 10 and 11,
        // green and blue at 42 and 43.
        EXPECT_EQ(tile[2 * k], 0x80 + k);       // A
        EXPECT_EQ(tile[2 * k + 1], 0x20 + k);   // R
        EXPECT_EQ(tile[32 + 2 * k], 0x40 + k);  // G
        EXPECT_EQ(tile[33 + 2 * k], 0x60 + k);  // B
    }
    GXColor back[16];
    GXHostDecodeImage(tile, 4, 4, GX_TF_RGBA8, nullptr, back);
    for (u32 k = 0; k < 16; ++k) EXPECT_TRUE(Same(back[k], img[k])) << k;
}

TEST(GXTexFormat, CmprBlocksAndTheirColours) {
    // Blocks of a 256-wide image: 8 x 8 tiles of four blocks, tiles in rows.
    EXPECT_EQ(GXHostCmprBlockOffset(256, 1, 0), 8u);
    EXPECT_EQ(GXHostCmprBlockOffset(256, 0, 1), 16u);  // block 64
    EXPECT_EQ(GXHostCmprBlockOffset(256, 2, 0), 32u);
    // One row of tiles is 32 tiles of 32 bytes, 1024 bytes, so the third row of blocks starts
    // there.
    EXPECT_EQ(GXHostCmprBlockOffset(256, 0, 2), 64u * 16);
    GXColor out[16];
    const u8 white[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
    // The two end colours are equal, which selects the three-colour mode, but all the indices are
    // 0, so the transparent entry is not used.
    GXHostDecodeCmprBlock(white, out);
    for (const GXColor& c : out) EXPECT_TRUE(Same(c, {255, 255, 255, 255})) << Text(c);
    // c0 = pure blue 0x001F <= c1 = pure red 0xF800: three colours; rows use indices 0, 1, 2, 3.
    const u8 three[8] = {0x00, 0x1F, 0xF8, 0x00, 0x1B, 0x1B, 0x1B, 0x1B};
    // 0x1B is 00 01 10 11 in binary, two bits per texel from the left, so the first row shows the
    // four entries in order.
    GXHostDecodeCmprBlock(three, out);
    EXPECT_TRUE(Same(out[0], {0, 0, 255, 255})) << Text(out[0]);
    EXPECT_TRUE(Same(out[1], {255, 0, 0, 255})) << Text(out[1]);
    EXPECT_TRUE(Same(out[2], {127, 0, 127, 255})) << Text(out[2]);  // floor average
    EXPECT_TRUE(Same(out[3], {0, 0, 0, 0})) << Text(out[3]);        // transparent black
    // With c0 > c1 the same indices give four opaque colours, two thirds and
    // one third in 16-bit fixed point, rounded down.
    const u8 four[8] = {0x00, 0x1F, 0x00, 0x00, 0x1B, 0x1B, 0x1B, 0x1B};
    GXHostDecodeCmprBlock(four, out);
    EXPECT_TRUE(Same(out[2], {0, 0, 170, 255})) << Text(out[2]);
    // One third of 255 is exactly 85, but a weight of 21845 / 65536 gives a little less and is cut
    // to 84.
    EXPECT_TRUE(Same(out[3], {0, 0, 84, 255})) << Text(out[3]);
    // The block encoder keeps a transparent texel transparent.
    GXColor in[16];
    for (GXColor& c : in) c = {200, 40, 40, 255};
    // A single transparent texel forces the block into the three-colour mode, the one mode with a
    // transparent entry.
    in[5] = {0, 0, 0, 0};
    u8 block[8];
    GXHostEncodeCmprBlock(in, block);
    GXHostDecodeCmprBlock(block, out);
    EXPECT_EQ(out[5].a, 0);
    EXPECT_EQ(out[0].a, 255);
    // 200 keeps 25 in five bits, which widens to 206, so the colour cannot come back exactly.
    EXPECT_NEAR(out[0].r, 200, 8);
}

TEST(GXTexFormat, BufferSizesCountWholeTiles) {
    // CMPR takes half a byte per texel: 512 x 512 / 2 = 131072.
    EXPECT_EQ(GXGetTexBufferSize(512, 512, GX_TF_CMPR, GX_FALSE, 0), 131072u);
    EXPECT_EQ(GXGetTexBufferSize(8, 8, GX_TF_RGB565, GX_FALSE, 0), 128u);  // the default texture
    EXPECT_EQ(GXGetTexBufferSize(5, 4, GX_TF_I4, GX_FALSE, 0), 32u);      // 12 bytes of texels, one tile
    // Five levels, from 16 x 16 down to 1 x 1. The levels of 2 x 2 and 1 x 1 still take a whole
    // 64-byte tile, the same as the 4 x 4 one.
    EXPECT_EQ(GXGetTexBufferSize(16, 16, GX_TF_RGBA8, GX_TRUE, 5), 1024u + 256 + 64 + 64 + 64);
}

TEST(GXTexFormat, WriterAndDecoderAgreeForEverySampledFormat) {
    struct Format {
        u32 format, tlut;
    };
    const Format formats[] = {{GX_TF_I4, 0},     {GX_TF_I8, 0},     {GX_TF_IA4, 0},  {GX_TF_IA8, 0},
                              {GX_TF_RGB565, 0}, {GX_TF_RGB5A3, 0}, {GX_TF_RGBA8, 0}, {GX_TF_CMPR, 0},
                              {GX_TF_C4, GX_TL_RGB5A3}, {GX_TF_C8, GX_TL_IA8}};
    // One texel, two sizes that leave tiles partly filled, and one made of whole tiles.
    const u32 sizes[][2] = {{1, 1}, {5, 4}, {13, 7}, {64, 32}};
    std::mt19937 rnd(86);
    for (const Format& f : formats)
        for (const auto& size : sizes) {
            const u32 w = size[0], h = size[1];
            SCOPED_TRACE(testing::Message() << "format " << f.format << " size " << w << "x" << h);
            // The position of the highest set bit gives the count: 13 needs four levels, 13, 6, 3
            // and 1 wide. The sizes must not be zero, as __builtin_clz is undefined there.
            const u32 levels = 32 - __builtin_clz(std::max(w, h));  // down to 1 x 1
            const std::vector<GXColor> img = TestImage(f.format, w, h, rnd);
            const GXTextureData data = GXTextureWrite(img.data(), w, h, f.format, levels, f.tlut);
            EXPECT_EQ(data.image.size(), GXGetTexBufferSize(u16(w), u16(h), f.format, GX_TRUE, u8(levels)));
            // Called without a level count, the writer must produce the first level alone.
            EXPECT_EQ(GXTextureWrite(img.data(), w, h, f.format).image.size(),
                      GXGetTexBufferSize(u16(w), u16(h), f.format, GX_FALSE, 0));
            const std::vector<GXColor> back = Decode(data.image.data(), w, h, f.format, data, f.tlut);
            // Counts the mismatches, so a broken format gives one failure instead of one per
            // texel.
            u32 wrong = 0;
            for (u32 i = 0; i < w * h; ++i) wrong += !Same(back[i], img[i]);
            EXPECT_EQ(wrong, 0u);
            if (f.format == GX_TF_CMPR || f.format == GX_TF_C4 || f.format == GX_TF_C8) continue;
            // Each further level is the box average of the one before.
            std::vector<GXColor> prev = img;
            // Levels follow one another in the image, so the second starts right after the padded
            // size of the first.
            u32 pw = w, ph = h, at = GXHostLevelSize(w, h, f.format);
            for (u32 level = 1; level < levels; ++level) {
                const u32 lw = std::max(pw / 2, 1u), lh = std::max(ph / 2, 1u);
                const std::vector<GXColor> got = Decode(data.image.data() + at, lw, lh, f.format, data, 0);
                std::vector<GXColor> box(lw * lh);
                for (u32 y = 0; y < lh; ++y)
                    for (u32 x = 0; x < lw; ++x) {
                        int sum[4] = {};
                        for (u32 k = 0; k < 4; ++k) {
                            // k runs over the four texels of a 2 x 2 box, row from k / 2 and
                            // column from k % 2. The limits matter once a side is down to 1, where
                            // the same texel counts twice. For an odd side the last column or row
                            // drops out: 13 wide halves to 6, which reads columns 0 to 11.
                            const GXColor c = prev[std::min(2 * y + k / 2, ph - 1) * pw + std::min(2 * x + k % 2, pw - 1)];
                            sum[0] += c.r, sum[1] += c.g, sum[2] += c.b, sum[3] += c.a;
                        }
                        // Adding 2 before the division rounds to nearest: a sum of 6 gives 2.
                        box[y * lw + x] = {u8((sum[0] + 2) / 4), u8((sum[1] + 2) / 4), u8((sum[2] + 2) / 4),
                                           u8((sum[3] + 2) / 4)};
                        const GXColor g = got[y * lw + x], b = box[y * lw + x];
                        const int tol = MipTolerance(f.format);
                        EXPECT_TRUE(std::abs(g.r - b.r) <= tol && std::abs(g.g - b.g) <= tol &&
                                    std::abs(g.b - b.b) <= tol && std::abs(g.a - b.a) <= tol)
                            << "level " << level << " " << Text(g) << " vs " << Text(b);
                    }
                at += GXHostLevelSize(lw, lh, f.format);
                // The next level is averaged from the exact box values, not from the decoded ones,
                // so the format's truncation does not pile up in the expectation. The offset moves
                // on by whole tiles just before.
                prev = box, pw = lw, ph = lh;
            }
        }
}

TEST(GXTexFormat, Rgb5a3AndIntensityFieldsWiden) {
    struct Case {
        // The raw texel, right-aligned whatever its width, so an I4 texel is a single hex digit.
        u32 format, raw;
        GXColor want;
    };
    const Case cases[] = {
        {GX_TF_RGB5A3, 0x8000, {0, 0, 0, 255}},        // the car mask's colours: opaque black,
        {GX_TF_RGB5A3, 0xFC00, {255, 0, 0, 255}},      // red
        {GX_TF_RGB5A3, 0x83E0, {0, 255, 0, 255}},      // and green
        {GX_TF_RGB5A3, 0x4F80, {255, 136, 0, 146}},    // 3-bit alpha 4, then 4-4-4
        {GX_TF_IA8, 0x80FF, {255, 255, 255, 128}},     // alpha in the high byte
        {GX_TF_IA4, 0x3C, {204, 204, 204, 51}},        // alpha in the high nibble
        {GX_TF_I4, 0x7, {119, 119, 119, 119}},
        {GX_TF_RGB565, 0x07E0, {0, 255, 0, 255}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Same(GXHostUnpack(c.format, c.raw), c.want)) << c.format << " " << std::hex << c.raw << " "
                                                                 << Text(GXHostUnpack(c.format, c.raw));
        // For the intensity formats green and blue are passed as 0, so the raw value comes out
        // right only if the intensity is taken from red alone.
        EXPECT_EQ(GXHostPack(c.format, c.format == GX_TF_IA8 || c.format == GX_TF_IA4 || c.format == GX_TF_I4
                                           ? GXColor{c.want.r, 0, 0, c.want.a}
                                           : c.want),
                  c.raw);
    }
}

TEST_F(GXHostTest, PalettesLoadIntoTextureMemoryAndIndexesPastThemReadTransparentBlack) {
    alignas(32) static u16 palette[256];
    for (u32 i = 0; i < 256; ++i) palette[i] = u16(0x8000 | i);  // opaque, blue = i & 31, green from i >> 5
    alignas(32) static u8 c4[32], c8[32];
    for (u32 x = 0; x < 8; ++x) {
        // The indices count down from the last entry, so they differ from the column and a swapped
        // index and position would show. The C8 ones run from 255 to 45, beyond the reach of C4.
        GXHostWriteTexel(c4, 8, GX_TF_C4, x, 0, 15 - x);
        GXHostWriteTexel(c8, 8, GX_TF_C8, x, 0, 255 - x * 30);
    }
    // The ranges are registered before the loads that read them, and the test counts on no fault
    // being reported up to the deliberate one.
    GXHostAddReadableRange(palette, sizeof palette);
    GXHostAddReadableRange(c4, sizeof c4);
    GXHostAddReadableRange(c8, sizeof c8);
    GXTlutObj tlut;
    GXInitTlutObj(&tlut, palette, GX_TL_RGB5A3, 256);
    GXLoadTlut(&tlut, 3);
    GXTexObj obj4, obj8;
    GXInitTexObjCI(&obj4, c4, 8, 8, GX_TF_C4, GX_CLAMP, GX_CLAMP, GX_FALSE, 3);
    GXInitTexObjCI(&obj8, c8, 8, 4, GX_TF_C8, GX_CLAMP, GX_CLAMP, GX_FALSE, 3);
    GXLoadTexObj(&obj4, GX_TEXMAP0);
    GXLoadTexObj(&obj8, GX_TEXMAP1);
    GXDrawDone();
    // A reference, so the checks after the second GXDrawDone see the newer state through the same
    // name.
    const GXHostState& s = GXHostProcessor();
    EXPECT_EQ(GXHostMapPalette(s, GX_TEXMAP0).entries, 256u);
    for (u32 x = 0; x < 8; ++x) {
        EXPECT_TRUE(Same(GXHostFetchTexel(s, GX_TEXMAP0, x, 0), GXHostUnpack(GX_TF_RGB5A3, palette[15 - x])));
        EXPECT_TRUE(Same(GXHostFetchTexel(s, GX_TEXMAP1, x, 0), GXHostUnpack(GX_TF_RGB5A3, palette[255 - x * 30])));
    }
    // Sixteen entries loaded into the same slot: C8 indexes past them read
    // transparent black, not the entries an earlier load left there.
    GXInitTlutObj(&tlut, palette, GX_TL_RGB5A3, 16);
    GXLoadTlut(&tlut, 3);
    GXDrawDone();
    EXPECT_TRUE(Same(GXHostFetchTexel(s, GX_TEXMAP1, 0, 0), {0, 0, 0, 0}));
    // Index 15 is the last of the sixteen entries and must still read its colour; the C8 index 255
    // above lies past them.
    EXPECT_TRUE(Same(GXHostFetchTexel(s, GX_TEXMAP0, 0, 0), GXHostUnpack(GX_TF_RGB5A3, palette[15])));
    EXPECT_EQ(GXHostFaultCount(), 0u);
    // A load that starts no palette slot is refused with a report.
    testing::internal::CaptureStderr();
    GXTlutRegion odd;
    GXInitTlutRegion(&odd, 0xF0010, GX_TLUT_16);
    // The callback is a plain function and cannot capture a local, so it reaches the region
    // through this static pointer.
    static GXTlutRegion* sOdd;
    sOdd = &odd;
    GXSetTlutRegionCallback([](u32) { return sOdd; });
    GXLoadTlut(&tlut, 3);
    GXDrawDone();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(GXHostFaultCount(), 1u);
}

TEST_F(GXHostTest, RegionsNeverChangeWhatAMapReads) {
    alignas(32) static u8 image[32];
    for (u32 i = 0; i < 32; ++i) image[i] = u8(i * 8);
    GXHostAddReadableRange(image, sizeof image);
    GXTexObj obj;
    GXInitTexObj(&obj, image, 8, 4, GX_TF_I8, GX_CLAMP, GX_CLAMP, GX_FALSE);
    GXLoadTexObj(&obj, GX_TEXMAP2);
    GXDrawDone();
    const GXColor before = GXHostFetchTexel(GXHostProcessor(), GX_TEXMAP2, 5, 3);
    // Static because the callback returns its address and cannot capture a local.
    static GXTexRegion sRegion;
    GXInitTexCacheRegion(&sRegion, GX_FALSE, 0x40000, GX_TEXCACHE_32K, 0x48000, GX_TEXCACHE_32K);
    GXSetTexRegionCallback([](const GXTexObj*, GXTexMapID) { return &sRegion; });
    // The map is loaded again after the callback is set, so that this load asks for its region.
    GXLoadTexObj(&obj, GX_TEXMAP2);
    GXDrawDone();
    // Proves that the region did reach the map, so the equal texel that follows does not just mean
    // the callback was ignored.
    EXPECT_EQ(GXHostProcessor().texMap[2].tmemEven, 0x40000u);
    EXPECT_TRUE(Same(GXHostFetchTexel(GXHostProcessor(), GX_TEXMAP2, 5, 3), before));
    EXPECT_EQ(before.r, 29 * 8);
    EXPECT_GE(GXHostCount("GXInitTexCacheRegion"), 1u);
}

TEST(GXTexFormat, CopyEncoders) {
    // A 10 x 5 frame: colours from the position, depth at the far plane.
    const u32 w = 10, h = 5;
    std::vector<GXColor> efb(w * h);
    std::vector<u32> depth(w * h, 0xFFFFFF);
    for (u32 y = 0; y < h; ++y)
        for (u32 x = 0; x < w; ++x) efb[y * w + x] = {u8(x * 20), u8(y * 40), u8(x + y), u8(200 + x)};
    std::vector<u8> out(GXHostLevelSize(w, h, GX_TF_RGBA8));
    ASSERT_TRUE(GXHostEncodeCopy(efb.data(), nullptr, w, h, GX_TF_RGBA8, out.data()));
    // Read back as the render textures' peek does it.
    for (u32 y = 0; y < h; ++y)
        for (u32 x = 0; x < w; ++x) {
            // Tiles of 4 x 4 texels and 64 bytes, three to a row. Pixel (9, 4) is in tile 3 + 2 =
            // 5 at texel 1, so its alpha is at 322, red at 323, green at 354 and blue at 355.
            const u32 tile = (y / 4) * ((w + 3) / 4) + x / 4, at = tile * 64 + 2 * ((y % 4) * 4 + x % 4);
            const u32 argb = u32(out[at]) << 24 | u32(out[at + 1]) << 16 | u32(out[at + 32]) << 8 | out[at + 33];
            const GXColor c = efb[y * w + x];
            EXPECT_EQ(argb, u32(c.a) << 24 | u32(c.r) << 16 | u32(c.g) << 8 | c.b);
        }
    // R8: 8 x 4 tiles of 32 bytes holding red.
    out.assign(GXHostLevelSize(w, h, GX_CTF_R8), 0);
    EXPECT_EQ(out.size(), 4u * 32);
    ASSERT_TRUE(GXHostEncodeCopy(efb.data(), nullptr, w, h, GX_CTF_R8, out.data()));
    for (u32 y = 0; y < h; ++y)
        for (u32 x = 0; x < w; ++x)
            EXPECT_EQ(out[((y / 4) * ((w + 7) / 8) + x / 8) * 32 + (y % 4) * 8 + x % 8], efb[y * w + x].r);
    // RA8 samples as IA8 with red as intensity.
    out.assign(GXHostLevelSize(w, h, GX_CTF_RA8), 0);
    ASSERT_TRUE(GXHostEncodeCopy(efb.data(), nullptr, w, h, GX_CTF_RA8, out.data()));
    std::vector<GXColor> back(w * h);
    GXHostDecodeImage(out.data(), w, h, GX_TF_IA8, nullptr, back.data());
    // Index 13 is the pixel (3, 1), with red 60 and alpha 203.
    EXPECT_TRUE(Same(back[13], {efb[13].r, efb[13].r, efb[13].r, efb[13].a}));
    // I8 holds the luminance: 77, 150 and 29 parts of 256, rounded.
    const GXColor pure[4] = {{255, 255, 255, 0}, {255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}};
    u8 lum[32];
    ASSERT_TRUE(GXHostEncodeCopy(pure, nullptr, 4, 1, GX_TF_I8, lum));
    EXPECT_EQ(lum[0], 255);
    EXPECT_EQ(lum[1], 77);
    // 150 x 255 = 38250; adding 128 and dividing by 256 gives 149, so pure green ends below its
    // weight.
    EXPECT_EQ(lum[2], 149);
    EXPECT_EQ(lum[3], 29);
    // Depth at the far plane as Z24X8 is the texel 0xFFFFFFFF, counted the sun's way.
    out.assign(GXHostLevelSize(w, h, GX_TF_Z24X8), 0);
    ASSERT_TRUE(GXHostEncodeCopy(nullptr, depth.data(), w, h, GX_TF_Z24X8, out.data()));
    // The last pixel of the frame, in a tile that is only partly covered.
    EXPECT_EQ(GXHostReadTexel(out.data(), w, GX_TF_Z24X8, 9, 4), 0xFFFFFFFFu);
    depth[0] = 0x123456;
    ASSERT_TRUE(GXHostEncodeCopy(nullptr, depth.data(), w, h, GX_TF_Z24X8, out.data()));
    // The depth fills the low 24 bits and the unused byte reads as 0xFF.
    EXPECT_EQ(GXHostReadTexel(out.data(), w, GX_TF_Z24X8, 0, 0), 0xFF123456u);
    // RGB565 and RGB5A3 copies are the sampled layouts.
    out.assign(GXHostLevelSize(w, h, GX_TF_RGB5A3), 0);
    ASSERT_TRUE(GXHostEncodeCopy(efb.data(), nullptr, w, h, GX_TF_RGB5A3, out.data()));
    EXPECT_EQ(GXHostReadTexel(out.data(), w, GX_TF_RGB5A3, 3, 2), GXHostPack(GX_TF_RGB5A3, efb[23]));
    // Depth formats need depths; sampled-only formats are no copy target.
    EXPECT_FALSE(GXHostEncodeCopy(efb.data(), nullptr, w, h, GX_TF_Z24X8, out.data()));
    EXPECT_FALSE(GXHostEncodeCopy(efb.data(), nullptr, w, h, GX_TF_CMPR, out.data()));
}

TEST_F(GXHostTest, TheTwoPaletteLightMapReadsEachMapWithItsOwnPalette) {
    // One C8 image, two IA8 palettes: maps 6 and 7 give two channels each.
    alignas(32) static u16 first[256], second[256];
    alignas(32) static u8 image[32];
    for (u32 i = 0; i < 256; ++i) {
        // The two palettes disagree on almost all indices: entry 66 is intensity 189 with alpha 66
        // here, and intensity 66 with alpha 255 in the second. A map that used the other's palette
        // would show.
        first[i] = u16(i << 8 | (255 - i));
        second[i] = u16(0xFF00 | i);
    }
    // Fills the second row, with indices up to 231, so both the row and the high half of the
    // palette are put to use.
    for (u32 x = 0; x < 8; ++x) GXHostWriteTexel(image, 8, GX_TF_C8, x, 1, x * 33);
    GXHostAddReadableRange(first, sizeof first);
    GXHostAddReadableRange(second, sizeof second);
    GXHostAddReadableRange(image, sizeof image);
    GXTlutObj tlut[2];
    GXTexObj obj[2];
    for (u32 i = 0; i < 2; ++i) {
        GXInitTlutObj(&tlut[i], i ? second : first, GX_TL_IA8, 256);
        // The slot number here and in the texture object have to match, as that is what ties a map
        // to its palette.
        GXLoadTlut(&tlut[i], 6 + i);
        GXInitTexObjCI(&obj[i], image, 8, 4, GX_TF_C8, GX_CLAMP, GX_CLAMP, GX_FALSE, 6 + i);
        GXLoadTexObj(&obj[i], static_cast<GXTexMapID>(GX_TEXMAP6 + i));
    }
    GXDrawDone();
    const GXHostState& s = GXHostProcessor();
    for (u32 x = 0; x < 8; ++x) {
        const u32 index = x * 33;
        EXPECT_TRUE(Same(GXHostFetchTexel(s, GX_TEXMAP6, x, 1), GXHostUnpack(GX_TF_IA8, first[index])));
        EXPECT_TRUE(Same(GXHostFetchTexel(s, GX_TEXMAP7, x, 1), GXHostUnpack(GX_TF_IA8, second[index])));
    }
    // Both palettes and the shared image were registered as readable, so fetching through the two
    // maps must leave no report.
    EXPECT_EQ(GXHostFaultCount(), 0u);
}
