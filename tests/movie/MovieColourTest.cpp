// The back end's BT.601 tables, its conversion of pictures into textures and the quad's place.
#include <gtest/gtest.h>

#include <cstdlib>
#include <tuple>
#include <utility>
#include <vector>

#include "frontend/movieplayer/MovieColour.h"
#include "frontend/rcmp/RcmpSystem.h"
#include "frontend/rcmp/RcmpVp6Codec.h"
#include "frontend/rcmp/Vp6Kit.h"
#include "host/gx/GXTexFormat.h"

namespace {

// The converter tests further down rest on these values: a neutral chroma byte of 128 must give
// 128 for red and blue, and 85 + 42 = 127 for green.
TEST(MovieColour, TablesHoldHalfTheBt601PartsCutTowardZero)
{
    const MovieColourTables& t = GetMovieColourTables();
    // n is the byte looked up. cr0 is Cr's part of red, cr1 its part of green; cb0 is Cb's part of
    // green, cb1 its part of blue.
    struct Row { int n; int cr0, cr1, cb0, cb1; };
    // 31 and 45 sit where a coefficient off by 0.001 would cut to another value.
    for (const Row& r : {Row{0, 38, 131, 64, 14}, Row{31, 60, 119, 59, 42}, Row{45, 69, 114, 56, 54},
                         Row{128, 128, 85, 42, 128}, Row{255, 217, 39, 20, 240}}) {
        // For n = 31 this is 128 - 1.402 / 2 * 97 = 60.003, cut to 60; with 1.403 it would be
        // 59.95 and give 59.
        EXPECT_EQ(t.cr[r.n][0], r.cr0) << r.n;
        EXPECT_EQ(t.cr[r.n][1], r.cr1) << r.n;
        EXPECT_EQ(t.cb[r.n][0], r.cb0) << r.n;
        EXPECT_EQ(t.cb[r.n][1], r.cb1) << r.n;
        EXPECT_EQ(t.lum[r.n][1], r.n);
        EXPECT_EQ(t.lum[r.n][0], 255);
    }
}

// A bordered 4 x 2 VP6 picture: border bytes 0, visible luminance 100 or 200, chroma as given.
std::vector<u8> Bordered(u8 cb, u8 cr)
{
    // The border is 48 luminance bytes on each side and 24 in the half-size chroma planes. Here
    // that makes 100 x 98 luminance and 50 x 49 chroma; cr2 is the chroma row count, not a Cr
    // value.
    const int w = 4, h = 2, ys = w + 96, yr = h + 96, cs = ys / 2, cr2 = yr / 2;
    std::vector<u8> p(static_cast<size_t>(ys * yr * 3 / 2), 0);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) p[(48 + row) * ys + 48 + col] = col < 2 ? 100 : 200;
    // Two chroma samples cover the 4 x 2 picture, one for each 2 x 2 block. The Cb plane starts at
    // 9800, right after the luminance, and the Cr plane 2450 bytes later.
    p[ys * yr + 24 * cs + 24] = cb;
    p[ys * yr + 24 * cs + 25] = cb;
    p[ys * yr + cs * cr2 + 24 * cs + 24] = cr;
    p[ys * yr + cs * cr2 + 24 * cs + 25] = cr;
    return p;
}

// The texel at (x, y) of a converted picture's texture, as A, R, G, B.
struct Texel {
    int a, r, g, b;
};
Texel TexelAt(const std::vector<u8>& texture, int width, int x, int y)
{
    // The width must be that of the whole texture, border included, because it sets where each row
    // of tiles starts.
    const u32 raw = GXHostReadTexel(texture.data(), static_cast<u32>(width), GX_TF_RGBA8, static_cast<u32>(x),
                                    static_cast<u32>(y));
    return {static_cast<int>(raw >> 24), static_cast<int>(raw >> 16 & 0xFF), static_cast<int>(raw >> 8 & 0xFF),
            static_cast<int>(raw & 0xFF)};
}

TEST(MovieColour, NeutralChromaGivesGreyInATextureOfTheBorderedShape)
{
    const int w = MovieTextureWidth(4, true), h = MovieTextureHeight(2, true);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 100) << "98 rows, rounded up to whole tiles";
    std::vector<u8> planes = Bordered(128, 128);
    // The 0x5A fill marks texels the conversion never writes, which the last loop looks for.
    std::vector<u8> texture(MovieTextureBytes(4, 2, true), 0x5A);
    ConvertMoviePicture(planes.data(), 4, 2, true, texture.data());
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            const int want = x < 2 ? 100 : 200;
            const Texel t = TexelAt(texture, w, 48 + x, 48 + y);
            EXPECT_EQ(t.r, want) << x << "," << y;
            EXPECT_EQ(t.g, want) << x << "," << y;
            EXPECT_EQ(t.b, want) << x << "," << y;
            EXPECT_EQ(t.a, 255);
        }
    }
    // The border's texels next to the picture repeat its edge; the rest keeps what the texture held.
    for (const auto& [x, y, fromX, fromY] : {std::tuple{47, 48, 48, 48}, std::tuple{52, 49, 51, 49},
                                             std::tuple{50, 47, 50, 48}, std::tuple{47, 50, 48, 49}}) {
        // Each tuple pairs a texel one step outside the picture (columns 48 to 51, rows 48 and 49)
        // with the edge texel it must copy.
        const Texel t = TexelAt(texture, w, x, y), edge = TexelAt(texture, w, fromX, fromY);
        EXPECT_EQ(t.g, edge.g) << x << "," << y;
        EXPECT_EQ(t.a, 255);
    }
    // These lie two steps out, so the repeated edge is exactly one texel wide on each side.
    for (const auto& [x, y] : {std::pair{46, 48}, std::pair{53, 48}, std::pair{48, 46}, std::pair{48, 51}}) {
        const Texel t = TexelAt(texture, w, x, y);
        EXPECT_EQ(t.r, 0x5A) << x << "," << y;
        EXPECT_EQ(t.a, 0x5A);
    }
    // Full red chroma: red up by twice (217 - 128), green down by twice the Cr table's drop.
    planes = Bordered(128, 255);
    ConvertMoviePicture(planes.data(), 4, 2, true, texture.data());
    const Texel red = TexelAt(texture, w, 48, 48);
    // 100 + 2 * 89 = 278 has to be clamped to 255, not wrap to 22.
    EXPECT_EQ(red.r, 255);
    // This comes to 8: 42 is neutral Cb's part, 39 is the part of Cr 255, and 127 is their neutral
    // sum.
    EXPECT_EQ(red.g, 100 + 2 * (42 + 39 - 127));
    EXPECT_EQ(red.b, 100);
}

TEST(MovieColour, APlainPictureFillsItsTextureFromTheCorner)
{
    // 4 x 4 luminance rising along the rows, neutral chroma.
    std::vector<u8> planes(4 * 4 * 3 / 2, 128);
    // The last value is 150, so nothing overflows a byte, and the eight chroma bytes behind the
    // luminance stay 128.
    for (int i = 0; i < 16; ++i) planes[i] = static_cast<u8>(10 * i);
    std::vector<u8> texture(MovieTextureBytes(4, 4, false));
    ConvertMoviePicture(planes.data(), 4, 4, false, texture.data());
    for (int i = 0; i < 16; ++i) EXPECT_EQ(TexelAt(texture, 4, i % 4, i / 4).g, 10 * i) << i;
}

TEST(MovieColour, TheQuadIsCentredAndA43DisplayShowsA360LineBand)
{
    const MovieQuad narrow = PlaceMovieQuad(640, 480, 640, 360, false, true);
    EXPECT_FLOAT_EQ(narrow.height, 360.0f);
    EXPECT_FLOAT_EQ(narrow.y, 60.0f);
    EXPECT_FLOAT_EQ(narrow.x, 0.0f);
    // The texture is 640 + 96 = 736 wide and 360 + 96 = 456 high, so the coordinates step over the
    // 48 border texels on each side.
    EXPECT_FLOAT_EQ(narrow.u0, 48.0f / 736.0f);
    EXPECT_FLOAT_EQ(narrow.u1, 688.0f / 736.0f);
    EXPECT_FLOAT_EQ(narrow.v0, 48.0f / 456.0f);
    EXPECT_FLOAT_EQ(narrow.v1, 408.0f / 456.0f);
    // A taller picture on 4:3 still takes the band.
    EXPECT_FLOAT_EQ(PlaceMovieQuad(640, 480, 640, 480, false, true).height, 360.0f);
    // On a wide display the picture keeps its own size: (480 - 288) / 2 = 96 and (640 - 512) / 2 =
    // 64.
    const MovieQuad wide = PlaceMovieQuad(640, 480, 512, 288, true, true);
    EXPECT_FLOAT_EQ(wide.height, 288.0f);
    EXPECT_FLOAT_EQ(wide.y, 96.0f);
    EXPECT_FLOAT_EQ(wide.x, 64.0f);
    const MovieQuad plain = PlaceMovieQuad(640, 480, 640, 480, true, false);
    EXPECT_FLOAT_EQ(plain.u0, 0.0f);
    EXPECT_FLOAT_EQ(plain.u1, 1.0f);
    EXPECT_FLOAT_EQ(plain.v1, 1.0f);
}

#ifdef ZYL_HAVE_AVCODEC
TEST(Vp6Avcodec, TheDecoderOpensAndAGarbageFrameKeepsTheBlankBorderedPicture)
{
    // The kit's own blocks come from the package's memory functions.
    RCMP::rcmp_sys.AllocMemFunc = [](const char*, unsigned int size, unsigned int, unsigned int, int) -> void* {
        return std::malloc(size);
    };
    RCMP::rcmp_sys.FreeMemFunc = [](void* p) { std::free(p); };
    const RCMP::VP6_KIT& kit = RCMP::Vp6AvcodecKit();
    kit.VPInitLibrary();
    void* decoder = kit.StartDecoder(64, 48);
    ASSERT_NE(decoder, nullptr);
    const unsigned char garbage[] = {0xFF, 0x13, 0x00, 0x42, 0x99, 0x01, 0x02, 0x03};
    // The result is ignored; what counts is that the buffers described below are still there and
    // still blank after a frame that cannot be decoded.
    kit.DecodeFrameToYUV(decoder, garbage, sizeof(garbage), 64, 48);
    RCMP::YUV_BUFFER_CONFIG c = {};
    kit.GetYUVConfig(decoder, &c);
    EXPECT_EQ(c.YWidth, 64);
    EXPECT_EQ(c.YStride, 64 + 96);
    // YBuffer points at the first visible pixel, 48 rows of 160 bytes plus 48 into the block,
    // while YBufferStart is the block itself.
    EXPECT_EQ(c.YBuffer, c.YBufferStart + 48 * 160 + 48);
    EXPECT_EQ(c.UBuffer, c.YBufferStart + 160 * 144 + 24 * 80 + 24);
    EXPECT_EQ(c.VBuffer, c.UBuffer + 80 * 72);
    EXPECT_EQ(c.YBuffer[0], 16) << "black until a picture decodes";
    // The count exceeds the 34560 bytes of one bordered picture, so the picture's memory went
    // through the hooks above.
    EXPECT_GT(RCMP::myalloc.mMemUsage, 160u * 144u * 3 / 2);
    kit.StopDecoder(decoder);
    kit.VPDeInitLibrary();
    // The count is shared by the whole package, so it reaches zero only once the decoder and the
    // library have both given back their blocks.
    EXPECT_EQ(RCMP::myalloc.mMemUsage, 0u);
}
#endif

}  // namespace
