// Tests of the video interface stand-in and the graphics call recorder.
#include <gtest/gtest.h>

#include "host/gx/GX.h"
#include "host/gx/GXHostLog.h"
#include "host/gx/GXRenderMode.h"
#include "host/os/OSTime.h"
#include "host/sc/SC.h"
#include "host/gx/TPL.h"
#include "host/vi/VI.h"

#include <cstring>
#include <vector>

namespace {
// The retrace callbacks are plain function pointers that get only a count, so what they see is
// kept in these globals. A test must clear them before it runs retraces.
std::vector<u32> sPre, sPost;
void Pre(u32 n) { sPre.push_back(n); }
void Post(u32 n) { sPost.push_back(n); }
}  // namespace

TEST(VIHost, RetracesRunPreThenPostWithTheCount) {
    VIHostReset();
    sPre.clear();
    sPost.clear();
    EXPECT_EQ(VISetPreRetraceCallback(Pre), nullptr);
    EXPECT_EQ(VISetPostRetraceCallback(Post), nullptr);
    // Two retraces here and one from the wait make three. The pre callback sees the count before
    // it goes up (0, 1, 2), the post callback sees it after (1, 2, 3).
    VIHostRetraces(2);
    VIWaitForRetrace();
    EXPECT_EQ(VIGetRetraceCount(), 3u);
    EXPECT_EQ(sPre, (std::vector<u32>{0, 1, 2}));
    EXPECT_EQ(sPost, (std::vector<u32>{1, 2, 3}));
    // Setting a callback returns the one it replaces, and null removes it.
    EXPECT_EQ(VISetPostRetraceCallback(nullptr), &Post);
    VIHostReset();
}

TEST(VIHost, SettingsTakeEffectAtTheRetraceAfterTheFlush) {
    VIHostReset();
    // Only the addresses are compared. Static storage also lets the captureless callback below
    // name the array.
    alignas(32) static u8 xfb[2][64];
    VIConfigure(&GXNtsc480IntDf);
    VISetNextFrameBuffer(xfb[0]);
    VISetGamma(VI_GM_0_9);
    VISetBlack(TRUE);
    VIHostRetrace();  // not flushed yet: nothing changes
    EXPECT_EQ(VIHostMode(), nullptr);
    EXPECT_FALSE(VIHostIsBlack());
    VIFlush();
    // A flush only marks the settings as pending; the next retrace applies them.
    EXPECT_FALSE(VIHostIsBlack());
    VIHostRetrace();
    EXPECT_EQ(VIHostMode(), &GXNtsc480IntDf);
    EXPECT_TRUE(VIHostIsBlack());
    EXPECT_EQ(VIHostGamma(), u32(VI_GM_0_9));
    EXPECT_EQ(VIHostShownFrameBuffer(), nullptr);  // black hides the frame
    VISetBlack(FALSE);
    VIFlush();
    VIHostRetrace();
    // The buffer was set once, before the black picture, and is still there when black is lifted.
    EXPECT_EQ(VIHostShownFrameBuffer(), xfb[0]);
    // A flip flushed from the pre-retrace callback shows at the retrace after.
    VISetPreRetraceCallback([](u32) {
        VISetNextFrameBuffer(xfb[1]);
        VIFlush();
    });
    // The callback flushes during this retrace, too late for it to show xfb[1].
    VIHostRetrace();
    EXPECT_EQ(VIHostShownFrameBuffer(), xfb[0]);
    // With the callback gone, the flip seen next can only come from the flush made in the previous
    // retrace.
    VISetPreRetraceCallback(nullptr);
    VIHostRetrace();
    EXPECT_EQ(VIHostShownFrameBuffer(), xfb[1]);
    // The call returns the former setting: on after a reset, then the FALSE just stored.
    EXPECT_TRUE(VIEnableDimming(FALSE));
    EXPECT_FALSE(VIEnableDimming(TRUE));
    VIHostReset();
}

TEST(VIHost, TvSettingsShowInTheGetters) {
    VIHostReset();
    EXPECT_EQ(VIGetTvFormat(), u32(VI_NTSC));
    EXPECT_EQ(SCGetEuRgb60Mode(), 0);
    EXPECT_EQ(VIHostRetracePeriod(), OS_TIMER_CLOCK / 60);
    VIHostSetTvFormat(VI_PAL);
    EXPECT_EQ(VIHostRetracePeriod(), OS_TIMER_CLOCK / 50);
    SCHostSetEuRgb60Mode(1);
    VIHostSetScanMode(VI_PROGRESSIVE);
    EXPECT_EQ(VIGetTvFormat(), 1u);
    EXPECT_EQ(SCGetEuRgb60Mode(), 1);
    EXPECT_EQ(VIGetScanMode(), 2u);
    EXPECT_EQ(VIGetDTVStatus(), 0u);  // progressive set, but no cable for it
    // With no mode in force, PAL together with the 60 Hz setting gives 60 retraces a second, where
    // PAL alone gave 50.
    EXPECT_EQ(VIHostRetracePeriod(), OS_TIMER_CLOCK / 60);
    // Once a mode is in force its TV format decides the rate.
    VIConfigure(&GXPal528IntDf);
    VIFlush();
    VIHostRetrace();
    EXPECT_EQ(VIHostRetracePeriod(), OS_TIMER_CLOCK / 50);
    // Puts the setting back to the 0 that this test expects at its start.
    SCHostSetEuRgb60Mode(0);
    VIHostReset();
}

TEST(GXRenderModes, SizesAndTvModes) {
    struct Case {
        const GXRenderModeObj* mode;
        u32 tvMode, efbHeight, xfbMode;
    };
    const Case cases[] = {
        {&GXNtsc480IntDf, VI_TVMODE_NTSC_INT, 480, VI_XFBMODE_DF},
        {&GXNtsc480ProgSoft, VI_TVMODE_NTSC_PROG, 480, VI_XFBMODE_SF},
        {&GXEurgb60Hz480IntDf, VI_TVMODE_EURGB60_INT, 480, VI_XFBMODE_DF},
        {&GXEurgb60Hz480ProgSoft, VI_TVMODE_EURGB60_PROG, 480, VI_XFBMODE_SF},
        {&GXPal528IntDf, VI_TVMODE_PAL_INT, 528, VI_XFBMODE_DF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.mode->fbWidth, 640);
        EXPECT_EQ(c.mode->viTVmode, c.tvMode);
        EXPECT_EQ(c.mode->efbHeight, c.efbHeight);
        // Equal heights mean that the copy to the external buffer does not stretch the picture.
        EXPECT_EQ(c.mode->xfbHeight, c.efbHeight);
        EXPECT_EQ(c.mode->xfbMode, c.xfbMode);
        // The vertical filter weights are in 64ths, so a sum of 64 keeps the brightness unchanged.
        u32 taps = 0;
        for (u8 t : c.mode->vfilter) taps += t;
        EXPECT_EQ(taps, 64u);
    }
}

TEST(GXRecorder, QuadIsLoggedWithItsVertices) {
    GXHostClearLog();
    // The recorder logs calls as they come and does not hold them to the announced four vertices:
    // one vertex gives five entries with begin and end.
    GXBegin(GX_QUADS, GX_VTXFMT0, 4);
    GXPosition3f32(1.5f, 2, 0);
    GXColor1u32(0xFFFFFF80u);
    GXTexCoord2f32(1, 0);
    GXEnd();
    ASSERT_EQ(GXHostCalls().size(), 5u);
    // Arguments are stored as doubles, which hold any u32 exactly. 0x80 is GX_QUADS, followed by
    // the format and the vertex count.
    EXPECT_EQ(GXHostCalls()[0].args, (std::vector<double>{0x80, 0, 4}));
    EXPECT_EQ(GXHostCalls()[1].args[0], 1.5);
    EXPECT_EQ(GXHostCalls()[2].args[0], double(0xFFFFFF80u));
    EXPECT_EQ(GXHostFind("GXEnd"), 4);
    EXPECT_EQ(GXHostCount("GXPosition3f32"), 1u);
    GXHostClearLog();
}

TEST(GXRecorder, OneFrameLogHoldsTheCallsSinceTheLastRetraceAndStaysBounded) {
    VIHostReset();
    GXHostClearLog();
    GXHostSetOneFrameLog(true);
    for (int frame = 0; frame < 1000; ++frame) {
        GXBegin(GX_QUADS, GX_VTXFMT0, 4);
        GXEnd();
        VIWaitForRetrace();
    }
    GXFlush();
    // The log started afresh at the last retrace: only the calls made since.
    ASSERT_EQ(GXHostCalls().size(), 1u);
    EXPECT_EQ(GXHostCalls()[0].name, "GXFlush");
    GXHostClearLog();
    // A frame that never reaches its retrace starts the log afresh when full.
    for (size_t i = 0; i < GX_HOST_ONE_FRAME_MAX; ++i) GXDrawDone();
    EXPECT_EQ(GXHostCalls().size(), GX_HOST_ONE_FRAME_MAX);
    GXFlush();
    ASSERT_EQ(GXHostCalls().size(), 1u);
    EXPECT_EQ(GXHostCalls()[0].name, "GXFlush");
    // Off again, the log keeps calls across retraces.
    GXHostSetOneFrameLog(false);
    VIHostRetrace();
    // This is the GXFlush logged before the retrace.
    EXPECT_EQ(GXHostCount("GXFlush"), 1u);
    GXHostClearLog();
    VIHostReset();
}

TEST(TPLHost, BindTurnsOffsetsIntoAddressesOnce) {
    // 8 * 8 / 2 is 32 bytes, four bits for each texel.
    alignas(32) static u8 file[TPL_ONE_IMAGE_DATA_OFFSET + 8 * 8 / 2] = {};
    TPLPalette* p = reinterpret_cast<TPLPalette*>(file);
    p->versionNumber = TPL_VERSION;
    p->numDescriptors = 1;
    // Before binding, these fields hold offsets from the start of the file: the descriptor at 12,
    // its texture header at 20.
    p->descriptorArray = 12;
    TPLDescriptor* d = reinterpret_cast<TPLDescriptor*>(file + 12);
    d->textureHeader = 20;
    TPLHeader* h = reinterpret_cast<TPLHeader*>(file + 20);
    h->width = h->height = 8;
    h->data = TPL_ONE_IMAGE_DATA_OFFSET;
    TPLBind(p);
    // A second bind must leave the addresses alone; adding the base again would point them outside
    // the file.
    TPLBind(p);
    ASSERT_EQ(TPLGetHeader(p, 0), h);
    // With one descriptor, index 1 is out of range and gives null.
    EXPECT_EQ(TPLGetHeader(p, 1), nullptr);
    GXTexObj obj;
    TPLGetGXTexObjFromPalette(p, &obj, 0);
    EXPECT_EQ(GXGetTexObjData(&obj), file + TPL_ONE_IMAGE_DATA_OFFSET);
    EXPECT_EQ(GXGetTexObjWidth(&obj), 8);
}
