// The shown picture: the external frame buffer the display took, as RGB rows
// and as a PNG file.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "host/gx/GXHostFrameOutput.h"
#include "host/gx/GXRenderMode.h"
#include "host/vi/VI.h"
#include "tests/host/GXRasterSupport.h"

namespace {

alignas(32) u16 gXfb[640 * 480];

class GXHostFrameOutputTest : public GXRasterTest {};

TEST_F(GXHostFrameOutputTest, TheShownFrameIsTheFlippedXfbOrBlack) {
    Quad(0, 0, 320, 480, 0, {255, 128, 0, 255});
    GXSetDispCopySrc(0, 0, 640, 480);
    GXSetDispCopyDst(640, 480);
    GXSetDispCopyYScale(1);
    GXSetDispCopyGamma(0);
    GXCopyDisp(gXfb, GX_FALSE);
    GXDrawDone();
    VIConfigure(&GXNtsc480IntDf);
    VISetNextFrameBuffer(gXfb);
    VISetBlack(FALSE);
    VIFlush();
    const u32 flips = VIHostFlipCount();
    VIHostRetrace();
    EXPECT_EQ(VIHostFlipCount(), flips + 1);
    std::vector<u8> rgb;
    u32 w = 0, h = 0;
    GXHostShownPicture(&rgb, &w, &h);
    ASSERT_EQ(w, 640u);
    ASSERT_EQ(h, 480u);
    // RGB565 widened: green 128 keeps its top six bits, 0x82.
    EXPECT_EQ(rgb[0], 255);
    EXPECT_EQ(rgb[1], 0x82);
    EXPECT_EQ(rgb[2], 0);
    EXPECT_EQ(rgb[3 * 400], 0);

    // As a PNG file, read back.
    const std::string path =
        (std::filesystem::path(testing::TempDir()) / ("shown_" + std::to_string(getpid()) + ".png")).string();
    ASSERT_TRUE(GXHostWritePng(path.c_str(), rgb.data(), w, h));
    std::vector<u8> back;
    u32 backW = 0, backH = 0;
    ASSERT_TRUE(GXHostReadPng(path.c_str(), &back, &backW, &backH));
    EXPECT_EQ(backW, w);
    EXPECT_EQ(backH, h);
    EXPECT_EQ(back, rgb);
    std::filesystem::remove(path);
    EXPECT_FALSE(GXHostReadPng(path.c_str(), &back, &backW, &backH));
    EXPECT_TRUE(back.empty());
    EXPECT_FALSE(GXHostWritePng("/nonexistent-folder/x.png", rgb.data(), w, h));

    VISetBlack(TRUE);
    VIFlush();
    VIHostRetrace();
    GXHostShownPicture(&rgb, &w, &h);
    EXPECT_EQ(std::count(rgb.begin(), rgb.end(), 0), std::ptrdiff_t(rgb.size()));
    EXPECT_EQ(GXHostFrameDumpName(12), "frame_000012.png");
    VIHostReset();
}

}  // namespace
