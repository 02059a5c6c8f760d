// Frame-buffer capture buffers and the RGBA8 swizzle of lookup textures.
#include "render/CaptureBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/gx/GXHostLog.h"
#include "host/gx/GXHostState.h"
#include "host/gx/GXTexFormat.h"
#include "host/os/OSReport.h"
#include "render/Swizzle.h"
#include "render/TextureInfo.h"

namespace {

// The swizzle tests compare bytes before and after conversion to the RGBA8 tile layout, where a
// 4x4 tile takes 64 bytes. The capture tests run cCaptureBuffer against the host GX layer and read
// the recorded calls, so the log is cleared before each capture whose arguments are checked. This
// string gathers the report text that Record receives while it is installed as the report hook.
std::string gReports;
void Record(const char* text) { gReports += text; }

TEST(Swizzle, AFourByFourImageBecomesOneTileOfPairs)
{
    // Pixel k holds (A, R, G, B) = (k, 16 + k, 32 + k, 48 + k).
    std::vector<u8> src(64);
    for (int k = 0; k < 16; ++k)
        for (int c = 0; c < 4; ++c) src[size_t(k * 4 + c)] = u8(16 * c + k);
    std::vector<u8> tile(64);
    eSwizzle32Bit(tile.data(), src.data(), 4, 4);
    for (int k = 0; k < 16; ++k) {
        // The first 32 bytes of a tile hold the A, R pairs and the next 32 the G, B pairs. Pixel 5
        // has A = 5 at byte 10, R = 21 at 11, G = 37 at 42 and B = 53 at 43.
        EXPECT_EQ(tile[size_t(2 * k)], k) << k;
        EXPECT_EQ(tile[size_t(2 * k + 1)], 16 + k) << k;
        EXPECT_EQ(tile[size_t(32 + 2 * k)], 32 + k) << k;
        EXPECT_EQ(tile[size_t(33 + 2 * k)], 48 + k) << k;
    }
}

TEST(Swizzle, InPlaceGivesTheSameBytesAsACopy)
{
    // 1024 is the widest image accepted, and a height of 12 gives three bands of tiles.
    for (const u32 width : {8u, 1024u}) {
        const u32 height = 12;
        std::vector<u8> image(size_t(width) * height * 4);
        // The i / 13 term keeps the pattern from repeating every 256 bytes, so a tile put in the
        // wrong place shows up.
        for (size_t i = 0; i < image.size(); ++i) image[i] = u8(i * 7 + i / 13);
        std::vector<u8> copy(image.size());
        eSwizzle32Bit(copy.data(), image.data(), width, height);
        // Tile (1, 0) of the image starts with pixel (4, 0).
        EXPECT_EQ(copy[64], image[16]);
        // Tile 1 starts at byte 64 and its G, B half at 96; pixel 4 starts at byte 16 and its G is
        // at 18.
        EXPECT_EQ(copy[96], image[18]);
        // The conversion in place overwrites its source, so the separate copy has to be made
        // first.
        eSwizzle32Bit(image.data(), image.data(), width, height);
        EXPECT_EQ(image, copy) << width;
    }
    // 1028 is a multiple of 4, so the width limit is what stops this call.
    std::vector<u8> wide(size_t(1028) * 4 * 4);
    EXPECT_DEATH(eSwizzle32Bit(wide.data(), wide.data(), 1028, 4), "XSize <= 1024");
    // A height that fills no band of four rows would convert nothing.
    EXPECT_DEATH(eSwizzle32Bit(wide.data(), wide.data(), 8, 1), "multiples of 4");
    // Six rows are one whole band and half of another, which is refused as well.
    EXPECT_DEATH(eSwizzle32Bit(wide.data(), wide.data(), 8, 6), "multiples of 4");
}

TEST(Swizzle, EndsWithOneMemorySync)
{
    std::vector<u8> image(size_t(16) * 8 * 4, 7);
    const u32 before = OSHostSyncCount();
    eSwizzle32Bit(image.data(), image.data(), 16, 8);
    EXPECT_EQ(OSHostSyncCount(), before + 1);
}

TEST(Swizzle, AOneRowImageFillsItsBandOfTilesWithTheRowRepeated)
{
    std::vector<u8> row(size_t(8) * 4);
    for (size_t i = 0; i < row.size(); ++i) row[i] = u8(3 * i + 1);
    // The row's bytes run from 1 to 94, so a byte left at 0xEE was not written.
    std::vector<u8> tiled(row.size() * 4, 0xEE);
    eSwizzle32BitRow(tiled.data(), row.data(), 8);
    for (u32 y = 0; y < 4; ++y)
        for (u32 x = 0; x < 8; ++x) {
            const u8* s = &row[x * 4];
            EXPECT_EQ(GXHostReadTexel(tiled.data(), 8, GX_TF_RGBA8, x, y),
                      u32(s[0]) << 24 | u32(s[1]) << 16 | u32(s[2]) << 8 | s[3])
                << x << " " << y;
        }
    // In place: the row's own buffer holds the band.
    std::vector<u8> inPlace = row;
    // The buffer grows to four rows before its address is taken, since resizing can move it. The
    // source row stays at the front.
    inPlace.resize(tiled.size());
    eSwizzle32BitRow(inPlace.data(), inPlace.data(), 8);
    EXPECT_EQ(inPlace, tiled);
}

TEST(CaptureBuffer, CapturesItsRectangleAndDownsamplesFromTwiceTheSize)
{
    GXHostReset();
    cCaptureBuffer capture;
    capture.CaptureEFB(0, 0, GX_TF_RGBA8);  // not initialised: nothing
    EXPECT_EQ(GXHostCount("GXCopyTex"), 0u);

    capture.Init(16, 32, 256, 256, GX_TF_RGBA8, 8, nullptr);
    ASSERT_NE(capture.pCaptureTexture, nullptr);
    EXPECT_EQ(capture.pCaptureTexture->ImageData, capture.pCapturePixels);
    EXPECT_EQ(capture.pCaptureTexture->BaseImageSize, 256 * 256 * 4);
    EXPECT_EQ(capture.bAlloced, 1);
    GXHostClearLog();
    capture.CaptureEFB(1, 1, GX_TF_RGBA8);
    const int src = GXHostFind("GXSetTexCopySrc"), dst = GXHostFind("GXSetTexCopyDst"), copy = GXHostFind("GXCopyTex");
    ASSERT_GE(src, 0);
    ASSERT_GE(dst, 0);
    ASSERT_GE(copy, 0);
    // The rectangle is 256 by 256, but the source read is 512 by 512 from the same corner, which
    // the box filter halves.
    EXPECT_EQ(GXHostCalls()[size_t(src)].args, (std::vector<double>{16, 32, 512, 512}));
    EXPECT_EQ(GXHostCalls()[size_t(dst)].args[0], 256);
    EXPECT_EQ(GXHostCalls()[size_t(dst)].args[3], 1);  // box filter
    EXPECT_EQ(GXHostCalls()[size_t(copy)].args.back(), 1);  // clears
    // The copy leaves depth at its default, test and write on.
    const int zmode = GXHostFind("GXSetZMode");
    ASSERT_GE(zmode, 0);
    EXPECT_EQ(GXHostCalls()[size_t(zmode)].args, (std::vector<double>{1, GX_LEQUAL, 1}));

    // The new region replaces the one given to Init, and without downsampling it is read at its
    // own size.
    capture.SetEFBCaptureRegion(0, 0, 128, 64);
    GXHostClearLog();
    capture.CaptureEFB(0, 0, GX_TF_RGBA8);
    EXPECT_EQ(GXHostCalls()[size_t(GXHostFind("GXSetTexCopySrc"))].args, (std::vector<double>{0, 0, 128, 64}));
}

TEST(CaptureBuffer, AnUnsupportedFunctionIsReportedAndACallersBufferIsKept)
{
    gReports.clear();
    const OSHostReportHook previous = OSHostSetReportHook(Record);
    alignas(32) static u8 pixels[64 * 64 * 4];
    {
        cCaptureBuffer capture;
        // With a caller's buffer bAlloced stays 0, which marks the pixels as not owned. The buffer
        // is aligned to 32 bytes, as GX texture data has to be.
        capture.Init(0, 0, 64, 64, GX_TF_RGBA8, 0, pixels);
        EXPECT_EQ(capture.pCapturePixels, pixels);
        EXPECT_EQ(capture.bAlloced, 0);
        EXPECT_EQ(capture.bInitialized, 1);
    }  // destroying it leaves the caller's pixels alone
    OSHostSetReportHook(previous);
    // The text sought contains real quotes and a backslash followed by n, not a line break.
    EXPECT_NE(gReports.find("\"This capture buffer function is not supported.\\n\""), std::string::npos) << gReports;
    EXPECT_STREQ(s_CaptureBufferAllocationString[8], "VANTOR Car Stamping");
}

}  // namespace
