// The JPEG encoder: a frame encodes to a file that decodes back to it, the
// size it reports is the size it writes, and bad requests are refused.
#include "host/jpeg/JPEGEnc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "support/DecodeJpeg.h"

namespace {

// A 32 x 16 frame: red rising left to right, green top to bottom, blue fixed.
std::vector<u8> Frame(int width, int height)
{
    std::vector<u8> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            u8* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = static_cast<u8>(x * 255 / (width - 1));
            p[1] = static_cast<u8>(y * 255 / (height - 1));
            p[2] = 96;
            p[3] = 0;  // ignored
        }
    return rgba;
}

TEST(JPEGEncTest, AFrameEncodesToTheSizeReportedAndDecodesBackToIt)
{
    const int w = 32, h = 16;
    const std::vector<u8> rgba = Frame(w, h);
    const s32 size = JPEGEncGetOutputSize(rgba.data(), w, h, JPEG_ENC_PIXELS_RGBA_ROWS, 900);
    ASSERT_GT(size, 0);
    std::vector<u8> out(static_cast<size_t>(size) * 2, 0xEE);
    u32 encoded = 0;
    ASSERT_EQ(JPEGEncEncode(rgba.data(), w, h, JPEG_ENC_PIXELS_RGBA_ROWS, 900, out.data(),
                            static_cast<u32>(out.size()), &encoded),
              0);
    EXPECT_EQ(encoded, static_cast<u32>(size));
    out.resize(encoded);
    ASSERT_GE(out.size(), 4u);
    EXPECT_EQ(out[0], 0xFF);
    EXPECT_EQ(out[1], 0xD8);
    EXPECT_EQ(out[encoded - 2], 0xFF);
    EXPECT_EQ(out[encoded - 1], 0xD9);

    int dw = 0, dh = 0;
    const std::vector<u8> rgb = DecodeJpeg(out.data(), out.size(), &dw, &dh);
    ASSERT_EQ(dw, w);
    ASSERT_EQ(dh, h);
    int worst = 0;
    for (int i = 0; i < w * h; ++i)
        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(rgb[i * 3 + c] - rgba[i * 4 + c]));
    EXPECT_LE(worst, 24) << "a smooth frame survives high quality";
}

// A frame laid out as the graphics processor's RGBA8 texture (4 x 4 tiles,
// alpha-red pairs then green-blue pairs) encodes to the very file of the
// same frame in rows.
TEST(JPEGEncTest, AFrameInTextureTilesEncodesAsTheSameFrameInRows)
{
    const int w = 32, h = 16;
    const std::vector<u8> rows = Frame(w, h);
    std::vector<u8> tiles(rows.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const u8* p = &rows[(static_cast<size_t>(y) * w + x) * 4];
            u8* tile = &tiles[((y / 4) * (w / 4) + x / 4) * 64];
            const int at = 2 * ((y % 4) * 4 + x % 4);
            tile[at] = 0xFF;
            tile[at + 1] = p[0];
            tile[at + 32] = p[1];
            tile[at + 33] = p[2];
        }
    const s32 size = JPEGEncGetOutputSize(tiles.data(), w, h, JPEG_ENC_PIXELS_RGBA8_TILES, 900);
    ASSERT_EQ(size, JPEGEncGetOutputSize(rows.data(), w, h, JPEG_ENC_PIXELS_RGBA_ROWS, 900));
    // Twice the size, as the encoder wants room to spare.
    std::vector<u8> fromTiles(static_cast<size_t>(size) * 2), fromRows(static_cast<size_t>(size) * 2);
    const u32 room = static_cast<u32>(fromTiles.size());
    u32 tilesSize = 0, rowsSize = 0;
    ASSERT_EQ(JPEGEncEncode(tiles.data(), w, h, JPEG_ENC_PIXELS_RGBA8_TILES, 900, fromTiles.data(), room, &tilesSize),
              0);
    ASSERT_EQ(JPEGEncEncode(rows.data(), w, h, JPEG_ENC_PIXELS_RGBA_ROWS, 900, fromRows.data(), room, &rowsSize), 0);
    ASSERT_EQ(tilesSize, static_cast<u32>(size));
    ASSERT_EQ(rowsSize, static_cast<u32>(size));
    EXPECT_EQ(fromTiles, fromRows);
}

TEST(JPEGEncTest, BadRequestsAreRefused)
{
    constexpr int kRows = JPEG_ENC_PIXELS_RGBA_ROWS;
    const std::vector<u8> rgba = Frame(16, 16);
    u8 out[4096];
    u32 encoded = 123;
    EXPECT_EQ(JPEGEncGetOutputSize(nullptr, 16, 16, kRows, 500), JPEG_ENC_ERROR_ARGUMENT);
    EXPECT_EQ(JPEGEncGetOutputSize(rgba.data(), 0, 16, kRows, 500), JPEG_ENC_ERROR_ARGUMENT);
    EXPECT_EQ(JPEGEncGetOutputSize(rgba.data(), 16, 0x10000, kRows, 500), JPEG_ENC_ERROR_ARGUMENT);
    EXPECT_EQ(JPEGEncGetOutputSize(rgba.data(), 16, 16, kRows, 0), JPEG_ENC_ERROR_ARGUMENT);
    EXPECT_EQ(JPEGEncGetOutputSize(rgba.data(), 16, 16, kRows, 1001), JPEG_ENC_ERROR_ARGUMENT);
    EXPECT_EQ(JPEGEncGetOutputSize(rgba.data(), 16, 16, 5, 500), JPEG_ENC_ERROR_ARGUMENT) << "no such layout";
    EXPECT_EQ(JPEGEncEncode(rgba.data(), 16, 16, kRows, 500, nullptr, sizeof(out), &encoded),
              JPEG_ENC_ERROR_ARGUMENT);
    EXPECT_EQ(encoded, 0u);
    // A buffer too small for the file is reported, not overrun.
    out[100] = 0x5A;
    EXPECT_EQ(JPEGEncEncode(rgba.data(), 16, 16, kRows, 500, out, 100, &encoded), JPEG_ENC_ERROR_OUTPUT);
    EXPECT_EQ(out[100], 0x5A);
    EXPECT_EQ(encoded, 0u);
}

}  // namespace
