// Tests of the video mode chosen from the console's settings and of the
// race's texture-memory layout.
#include "render/VideoOutput.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "core/Korb.hpp"
#include "host/gx/GX.h"
#include "host/gx/GXHostState.h"
#include "host/gx/GXHostTiming.h"
#include "host/sc/SC.h"
#include "host/vi/VI.h"
#include "main/GameFlowManager.h"
#include "main/VideoMode.h"
#include "render/TextureMemory.h"

namespace {

// The video mode and the console settings are globals that outlast a test, so TearDown puts back
// 4:3, no 60 Hz setting and NTSC for whatever runs next.
class VideoOutputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GXHostReset();
        VIHostReset();
    }
    void TearDown() override
    {
        VideoOutput::shutdown();
        VIHostReset();
        SCHostSetAspectRatio(SC_ASPECT_RATIO_4x3);
        SCHostSetEuRgb60Mode(0);
        SetVideoMode(MODE_NTSC);
    }
};

TEST_F(VideoOutputTest, TheModeFollowsTheTvFormatAspectAndCable)
{
    // The expected origin centres the picture in 720 columns: (720 - 704) / 2 = 8, (720 - 702) / 2
    // = 9 and (720 - 712) / 2 = 4. Only the 50 Hz PAL rows have 574 output lines, and only there
    // does the aspect change the width. The last row is 16:9 but stays at 712. Gamma 0.9 comes
    // with the progressive modes.
    const struct {
        u32 format, scan, cable;
        u8 aspect, eurgb60;
        u32 tvMode;
        u16 viWidth, viXOrigin, efbHeight, xfbHeight;
        VIDEO_MODE mode;
        VIGamma gamma;
    } cases[] = {
        {VI_PAL, VI_INTERLACE, 0, SC_ASPECT_RATIO_16x9, 0, VI_TVMODE_PAL_INT, 704, 8, 480, 574, MODE_PAL, VI_GM_1_0},
        {VI_PAL, VI_INTERLACE, 0, SC_ASPECT_RATIO_4x3, 0, VI_TVMODE_PAL_INT, 702, 9, 480, 574, MODE_PAL, VI_GM_1_0},
        {VI_NTSC, VI_INTERLACE, 0, SC_ASPECT_RATIO_4x3, 0, VI_TVMODE_NTSC_INT, 712, 4, 480, 480, MODE_NTSC, VI_GM_1_0},
        {VI_PAL, VI_INTERLACE, 0, SC_ASPECT_RATIO_4x3, 1, VI_TVMODE_EURGB60_INT, 712, 4, 480, 480, MODE_PAL60,
         VI_GM_1_0},
        // Progressive scan needs the digital cable.
        {VI_NTSC, VI_PROGRESSIVE, 0, SC_ASPECT_RATIO_4x3, 0, VI_TVMODE_NTSC_INT, 712, 4, 480, 480, MODE_NTSC,
         VI_GM_1_0},
        {VI_NTSC, VI_PROGRESSIVE, 1, SC_ASPECT_RATIO_4x3, 0, VI_TVMODE_NTSC_PROG, 712, 4, 480, 480, MODE_NTSC,
         VI_GM_0_9},
        {VI_PAL, VI_PROGRESSIVE, 1, SC_ASPECT_RATIO_16x9, 1, VI_TVMODE_EURGB60_PROG, 712, 4, 480, 480, MODE_PAL60,
         VI_GM_0_9},
    };
    for (const auto& c : cases) {
        // The host reset comes before the settings, which it would otherwise undo.
        VIHostReset();
        VIHostSetTvFormat(c.format);
        VIHostSetScanMode(c.scan);
        VIHostSetDTVStatus(c.cable);
        SCHostSetAspectRatio(c.aspect);
        SCHostSetEuRgb60Mode(c.eurgb60);
        // The mode is chosen in init, so all settings must be in place by now, and the output of
        // the previous row has to be shut down for them to take effect.
        VideoOutput::shutdown();
        VideoOutput::init();
        const GXRenderModeObj* mode = VideoOutput::renderMode();
        // The row number is the distance of c from the start of the table. This needs c to be a
        // reference, as a copy would lie outside the array.
        const int row = static_cast<int>(&c - cases);
        EXPECT_EQ(mode->viTVmode, c.tvMode) << row;
        EXPECT_EQ(mode->viWidth, c.viWidth) << row;
        EXPECT_EQ(mode->viXOrigin, c.viXOrigin) << row;
        EXPECT_EQ(mode->viYOrigin, 0) << row;
        EXPECT_EQ(mode->efbHeight, c.efbHeight) << row;
        EXPECT_EQ(mode->xfbHeight, c.xfbHeight) << row;
        // The drawing surface is 640 x 480 in each row, even where 574 lines are sent out.
        EXPECT_EQ(VideoOutput::efbSizeX(), 640) << row;
        EXPECT_EQ(VideoOutput::efbSizeY(), 480) << row;
        EXPECT_EQ(VideoOutput::widescreen(), c.aspect == SC_ASPECT_RATIO_16x9) << row;
        EXPECT_EQ(GetVideoMode(), c.mode) << row;
        // Configured, and black until a frame is shown.
        EXPECT_EQ(VIHostMode()->viWidth, c.viWidth) << row;
        EXPECT_TRUE(VIHostIsBlack()) << row;
        EXPECT_EQ(VIHostGamma(), static_cast<u32>(c.gamma)) << row;
    }
}

// The layout is a single instance that follows the global game state, so the state is saved here
// and restored in TearDown.
class TextureMemoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GXHostReset();
        mSavedState = TheGameFlowManager.CurrentGameFlowState;
        // The state is set before init, so that the tests begin outside a race whatever ran before
        // them.
        TheGameFlowManager.CurrentGameFlowState = GAMEFLOW_STATE_IN_FRONTEND;
        // init insists that no instance exists, so one left by earlier code is removed first.
        Rendering::TextureMemory::shutdown();
        Rendering::TextureMemory::init();
        mMemory = Rendering::TextureMemory::instance();
    }
    void TearDown() override
    {
        Rendering::TextureMemory::shutdown();
        TheGameFlowManager.CurrentGameFlowState = mSavedState;
        GXHostReset();
    }
    static GXTexObj Texture(GXTexFmt format, bool mipmap)
    {
        // Static, because the returned object refers to the image after the function has ended.
        // Four bytes per pixel are enough for RGBA8, the largest format used here.
        alignas(32) static u8 image[64 * 64 * 4];
        GXTexObj obj;
        GXInitTexObj(&obj, image, 64, 64, format, GX_CLAMP, GX_CLAMP, mipmap ? GX_TRUE : GX_FALSE);
        return obj;
    }
    static GXTexRegionCallback CurrentTexCallback()
    {
        // The setter returns the callback it replaces, so the current one is read by swapping in
        // null and putting it back at once. No texture may be loaded between the two calls.
        const GXTexRegionCallback current = GXSetTexRegionCallback(nullptr);
        GXSetTexRegionCallback(current);
        return current;
    }
    Rendering::TextureMemory* mMemory = nullptr;
    GameFlowState mSavedState = GAMEFLOW_STATE_NONE;
};

TEST_F(TextureMemoryTest, TheRaceLayoutServesOnlyWhileRacing)
{
    // Taken after init, which shows that creating the layout does not install it. Only update
    // does, and only once the state is racing.
    const GXTexRegionCallback library = CurrentTexCallback();
    EXPECT_NE(library, &Rendering::TextureMemory::texRegionCallback);
    mMemory->update();
    EXPECT_EQ(CurrentTexCallback(), library);

    TheGameFlowManager.CurrentGameFlowState = GAMEFLOW_STATE_RACING;
    mMemory->update();
    EXPECT_TRUE(mMemory->mInGame);
    EXPECT_EQ(CurrentTexCallback(), &Rendering::TextureMemory::texRegionCallback);

    // Leaving the race must bring back the very callback that was there before, not merely remove
    // the race's own.
    TheGameFlowManager.CurrentGameFlowState = GAMEFLOW_STATE_UNLOADING_TRACK;
    mMemory->update();
    EXPECT_FALSE(mMemory->mInGame);
    EXPECT_EQ(CurrentTexCallback(), library);
}

TEST_F(TextureMemoryTest, EachFormatAndSlotHasItsCaches)
{
    // Maps 1 to 6 start at map x 0x10000. RGBA8 places its odd cache 0x80000 higher: map 2 has
    // 0x20000 and 0xA0000. The mipmapped I8 row on map 1 has the two the other way round. Indexed
    // mipmaps and light maps put the odd cache 0x8000, or 32K, after the even one, and map 7
    // shares the caches of map 6.
    const struct {
        GXTexFmt format;
        bool mipmap;
        GXTexMapID map;
        u32 even, odd;
        u8 oddSize, is32b;
    } cases[] = {
        {GX_TF_RGBA8, true, GX_TEXMAP2, 0x20000, 0xA0000, GX_TEXCACHE_32K, 1},
        {GX_TF_I8, false, GX_TEXMAP3, 0x30000, 0, GX_TEXCACHE_NONE, 0},
        {GX_TF_RGBA8, false, GX_TEXMAP1, 0x10000, 0x90000, GX_TEXCACHE_32K, 0},
        {GX_TF_C4, false, GX_TEXMAP4, 0x40000, 0, GX_TEXCACHE_NONE, 0},
        {GX_TF_I8, true, GX_TEXMAP1, 0x90000, 0x10000, GX_TEXCACHE_32K, 0},
        {GX_TF_C4, true, GX_TEXMAP2, 0x20000, 0x28000, GX_TEXCACHE_32K, 0},
        // Light maps: colour-indexed on map 6, anything on map 7.
        {GX_TF_C8, false, GX_TEXMAP6, 0x60000, 0x68000, GX_TEXCACHE_32K, 0},
        {GX_TF_C8, true, GX_TEXMAP7, 0x60000, 0x68000, GX_TEXCACHE_32K, 0},
        {GX_TF_I8, false, GX_TEXMAP6, 0x60000, 0, GX_TEXCACHE_NONE, 0},
    };
    for (const auto& c : cases) {
        const GXTexObj obj = Texture(c.format, c.mipmap);
        const GXTexRegion* r = Rendering::TextureMemory::texRegionCallback(&obj, c.map);
        const int row = static_cast<int>(&c - cases);
        EXPECT_EQ(r->tmemEven, c.even) << row;
        EXPECT_EQ(r->sizeEven, GX_TEXCACHE_32K) << row;
        EXPECT_EQ(r->sizeOdd, c.oddSize) << row;
        // Without an odd cache its address means nothing, and the 0 in the table is only a filler.
        if (c.oddSize != GX_TEXCACHE_NONE) {
            EXPECT_EQ(r->tmemOdd, c.odd) << row;
        }
        EXPECT_EQ(r->is32bMipmap, c.is32b) << row;
    }
    // The callback wraps slot numbers past the last region: 9 lands on region 1, as 9 mod 8 is 1.
    // getTlutAddr does not wrap, and refuses 8.
    EXPECT_EQ(Rendering::TextureMemory::tlutRegionCallback(9), &mMemory->mTlutRegions[1]);
    for (u32 i = 0; i < Rendering::TextureMemory::msMaxTlut; ++i) {
        // Palettes lie 0x2000 apart from 0xF0000: slot 1 is at 0xF2000, and slot 7 at 0xFE000
        // would end exactly at 0x100000, the end of the 1 MB texture memory.
        EXPECT_EQ(Rendering::TextureMemory::getTlutAddr(i), 0xF0000u + 0x2000u * i);
        EXPECT_EQ(mMemory->mTlutRegions[i].tmem, 0xF0000u + 0x2000u * i);
    }
}

// EXPECT_DEATH matches its pattern against stderr, so the failure text has to be written there.
void PrintTextureFailure(const char* text) { std::fputs(text, stderr); }

using TextureMemoryDeathTest = TextureMemoryTest;

TEST_F(TextureMemoryDeathTest, TexturesTheLayoutCannotPlaceAreRefused)
{
    const bAssertFailFunctionType saved = bAssertFailFunction;
    bAssertFailFunction = PrintTextureFailure;
    // i8 is refused on map 7 for not being colour-indexed, though map 6 accepts it. c4 is indexed,
    // but an indexed texture on map 6 must be C8.
    const GXTexObj c14 = Texture(GX_TF_C14X2, false), i8 = Texture(GX_TF_I8, false), c4 = Texture(GX_TF_C4, false);
    EXPECT_DEATH(Rendering::TextureMemory::texRegionCallback(&c14, GX_TEXMAP0), "fmt != GX_TF_C14X2");
    EXPECT_DEATH(Rendering::TextureMemory::texRegionCallback(&i8, GX_TEXMAP7), "isCI");
    EXPECT_DEATH(Rendering::TextureMemory::texRegionCallback(&c4, GX_TEXMAP6), "fmt == GX_TF_C8");
    EXPECT_DEATH(Rendering::TextureMemory::getTlutAddr(8), "i < msMaxTlut");
    // SetUp has already created the instance, so a second init is fatal.
    EXPECT_DEATH(Rendering::TextureMemory::init(), "msInstance == nullptr");
    // The deaths happen in child processes. The handler was changed in this process too and must
    // be put back for later tests.
    bAssertFailFunction = saved;
}

}  // namespace
