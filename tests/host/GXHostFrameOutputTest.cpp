// The shown picture: the external frame buffer the display took, as RGB rows
// and as a PNG file.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host/gx/GXHostFrameOutput.h"
#include "host/gx/GXHostState.h"
#include "host/gx/GXRaster.h"
#include "host/gx/GXRenderMode.h"
#include "host/os/OSReport.h"
#include "host/os/OSThread.h"
#include "host/vi/VI.h"
#include "tests/host/GXRasterSupport.h"

namespace {

alignas(32) u16 gXfb[640 * 480];

class GXHostFrameOutputTest : public GXRasterTest {};

// What is drawn, copied to the external frame buffer and flushed to the display.
void CopyToTheDisplay() {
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
}

TEST_F(GXHostFrameOutputTest, TheShownFrameIsTheFlippedXfbOrBlack) {
    Quad(0, 0, 320, 480, 0, {255, 128, 0, 255});
    CopyToTheDisplay();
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

// A frame the display takes shows in the window as soon as the thread that
// owns it comes by: the calls a frame's work makes often poll for it.
int gPolls = 0;

TEST_F(GXHostFrameOutputTest, FlushesAndYieldsPollForTheWindow) {
    gPolls = 0;
    EXPECT_EQ(VIHostSetPollHook([] { ++gPolls; }), nullptr);
    GXFlush();
    OSYieldThread();
    EXPECT_EQ(gPolls, 2);
    VIHostSetPollHook(nullptr);
    GXFlush();
    EXPECT_EQ(gPolls, 2);
}

// The window shows the last frame while the next is drawn: reading the shown
// picture waits for no drawing. Here another thread holds the rasteriser
// (inside a copy it refuses, from the report of the refusal) until the read
// is done, or for at most 5 s.
std::atomic<int> gStage{0};
std::atomic<bool> gReadWhileHeld{false};
std::thread::id gHolder;

TEST_F(GXHostFrameOutputTest, TheShownPictureIsReadWhileAnotherThreadHoldsTheRasteriser) {
    Quad(0, 0, 640, 480, 0, {0, 0, 255, 255});
    CopyToTheDisplay();
    VIHostRetrace();
    gStage = 0, gReadWhileHeld = false;
    const OSHostReportHook previous = OSHostSetReportHook([](const char*) {
        if (std::this_thread::get_id() != gHolder) return;
        gStage = 1;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (gStage != 2 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        gReadWhileHeld = gStage == 2;
    });
    auto state = std::make_unique<GXHostState>();  // a texture copy of nothing into nowhere: refused
    std::thread holder([&] {
        gHolder = std::this_thread::get_id();
        GXHostRasteriser()->copy(*state, false, 0x40, false);
    });
    while (gStage != 1) std::this_thread::yield();
    std::vector<u8> rgb;
    u32 w = 0, h = 0;
    GXHostShownPicture(&rgb, &w, &h);
    gStage = 2;
    holder.join();
    OSHostSetReportHook(previous);
    EXPECT_TRUE(gReadWhileHeld);
    ASSERT_EQ(rgb.size(), size_t(640) * 480 * 3);
    EXPECT_EQ(rgb[2], 255);  // the blue frame
    VIHostReset();
}

}  // namespace
