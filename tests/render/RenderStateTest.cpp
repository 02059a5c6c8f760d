// The render state cache, read back from the graphics call log: commands are
// sent only on a change, the resets always send, the texture's blend rule,
// pixel formats and copy filters, texture scroll matrices, and the order of
// the graphics start-up and its light reset.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host/gx/GX.h"
#include "host/gx/GXHostLog.h"
#include "tests/render/GXCallLog.h"
#include "host/gx/GXHostState.h"
#include "render/TextureMemory.h"
#include "render/FrameSync.h"
#include "render/GraphicsStartUp.h"
#include "render/RenderState.h"
#include "render/RenderEngine.h"
#include "render/TextureInfo.h"
#include "render/VideoOutput.h"
#include "render/View.h"
#include "render/VtxAttrMan.h"

namespace {

// Brings the cached states to a known start through the resets, which always send, and only then
// clears the log. Counts in the tests therefore include nothing but the test's own calls. SetUp
// can also be called again inside a test to start a case over.
class RenderStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GXHostReset();
        eResetCulling();
        eResetZBuffering();
        eResetZCompLoc();
        eResetAlphaTest();
        eResetBlendMode();
        CurrentlyRenderingFENG = false;
        GXHostClearLog();
    }
    void TearDown() override { CurrentlyRenderingFENG = false; }
};

TEST_F(RenderStateTest, CullingIsSentOnlyWhenItChangesAndAlwaysOnReset)
{
    eSetCulling(GX_CULL_BACK);
    eSetCulling(GX_CULL_BACK);
    // The first call differs from the state left by the reset and is sent; the second is a repeat
    // and is not.
    EXPECT_EQ(GXHostCount("GXSetCullMode"), 1u);
    eResetCulling();
    eSetCulling(GX_CULL_BACK);
    // The reset sends even though nothing asked for a change, and it leaves a mode other than
    // back-face culling, so the next call is a change again: 1 + 1 + 1 = 3.
    EXPECT_EQ(GXHostCount("GXSetCullMode"), 3u);
    EXPECT_EQ(LastGXArgs("GXSetCullMode"), std::vector<double>{GX_CULL_BACK});
}

TEST_F(RenderStateTest, TheAlphaTestMovesTheDepthCompareAfterTexturing)
{
    eSetAlphaRef(40);
    EXPECT_TRUE(GXHostCalls().empty()) << "the reset left reference 40";
    eSetAlphaTest(1);
    // With the alpha test on, depth has to be compared after texturing. Compared before, a texel
    // that the alpha test throws away would already have written its depth and would hide what
    // lies behind it.
    EXPECT_EQ(LastGXArgs("GXSetZCompLoc"), std::vector<double>{0});
    EXPECT_EQ(LastGXArgs("GXSetAlphaCompare"), (std::vector<double>{GX_GREATER, 40, GX_AOP_AND, GX_ALWAYS, 0}));
    // A new reference while the test is on must reach the hardware at once, without the test being
    // switched off and on.
    eSetAlphaRef(90);
    EXPECT_EQ(LastGXArgs("GXSetAlphaCompare")[1], 90);
    eSetAlphaTest(0);
    EXPECT_EQ(LastGXArgs("GXSetZCompLoc"), std::vector<double>{1});
    EXPECT_EQ(LastGXArgs("GXSetAlphaCompare"), (std::vector<double>{GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0}));
}

struct BlendCase {
    int type;
    GXBlendMode mode;
    GXBlendFactor src, dst;
};

TEST_F(RenderStateTest, ATextureBlendsByItsBlendTypeAndBlendingWritesNoDepth)
{
    // Types 4 and 8 blend exactly as type 1 does. Type 0 keeps the alpha factors although blending
    // is off, and values outside the known types, such as 9 and -1, fall back to no blending with
    // factors one and zero.
    const BlendCase cases[] = {
        {0, GX_BM_NONE, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA}, {1, GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA},
        {2, GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_ONE},        {3, GX_BM_BLEND, GX_BL_DSTCLR, GX_BL_ZERO},
        {4, GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA}, {8, GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA},
        {9, GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO},             {-1, GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO},
    };
    TextureInfo texture{};
    TextureInfoPlatInfo plat;
    texture.PlatInfo = &plat;
    for (const BlendCase& c : cases) {
        // Starts each case from the reset state and an empty log, so the last blend call found
        // belongs to this case and not to the one before.
        SetUp();
        eSetBlendModeOneOne();  // a state every case changes
        texture.AlphaBlendType = static_cast<s8>(c.type);
        eSetBlendMode(&texture, 0);
        EXPECT_EQ(LastGXArgs("GXSetBlendMode"), (std::vector<double>{double(c.mode), double(c.src), double(c.dst), GX_LO_COPY}))
            << c.type;
        EXPECT_EQ(prevTest, 1) << c.type;
        // A blended surface tests depth but doesn't write it, so it cannot hide things drawn
        // behind it later.
        EXPECT_EQ(prevWrite, c.mode == GX_BM_BLEND ? 0 : 1) << c.type;
        EXPECT_EQ(_alphaOn, 0) << c.type;
    }
}

TEST_F(RenderStateTest, FrontEndTexturesDrawWithoutTheDepthTestAndAlphaUsageOneTestsAlpha)
{
    TextureInfo texture{};
    TextureInfoPlatInfo plat;
    texture.PlatInfo = &plat;
    texture.AlphaBlendType = 2;
    texture.AlphaUsageType = 1;
    CurrentlyRenderingFENG = true;
    eSetBlendMode(&texture, 0);
    // The arguments are test, comparison and write. Front end drawing turns the test off, and
    // blend type 2 turns the write off.
    EXPECT_EQ(LastGXArgs("GXSetZMode"), (std::vector<double>{0, GX_LEQUAL, 0}));
    EXPECT_EQ(_alphaOn, 1);
    // Turning the test on uses the reference that the reset left, 40.
    EXPECT_EQ(LastGXArgs("GXSetAlphaCompare")[1], 40);
    // The same texture again sends nothing.
    GXHostClearLog();
    eSetBlendMode(&texture, 0);
    EXPECT_TRUE(GXHostCalls().empty());
}

TEST_F(RenderStateTest, ATextureWithoutPlatformDataStops)
{
    TextureInfo texture{};
    // The value-initialised texture has a null PlatInfo, and the function must stop on its
    // assertion before reading through it.
    EXPECT_DEATH(eSetBlendMode(&texture, 0), "pTexInfoPlat != 0");
}

TEST_F(RenderStateTest, TheFirstPixelFormatIsSentAndOutOfRangeIndicesStop)
{
    eSetPixelFormat(eGXPixelFmt888, eGXZFmt16);
    eSetPixelFormat(eGXPixelFmt888, eGXZFmt16);
    EXPECT_EQ(GXHostCount("GXSetPixelFmt"), 1u);
    EXPECT_EQ(LastGXArgs("GXSetPixelFmt"), (std::vector<double>{GX_PF_RGB8_Z24, GX_ZC_LINEAR}));
    // These are the highest valid indices of the two tables; the death checks below go one past
    // each.
    eSetPixelFormat(2, 3);
    EXPECT_EQ(LastGXArgs("GXSetPixelFmt"), (std::vector<double>{GX_PF_RGB565_Z16, GX_ZC_FAR}));
    EXPECT_DEATH(eSetPixelFormat(3, 0), "nPixelFormat >= 0 && nPixelFormat <= 2");
    EXPECT_DEATH(eSetPixelFormat(0, 4), "nZFormat >= 0 && nZFormat <= 3");
}

TEST_F(RenderStateTest, CopyFiltersLoadTheirCoefficientsAsListed)
{
    const auto coefficients = [] {
        const std::vector<double>& a = LastGXArgs("GXSetCopyFilter");
        // The seven vertical filter weights are the last arguments of the call, so they are cut
        // from the end whatever comes before them.
        return std::vector<double>(a.end() - 7, a.end());
    };
    eSetCopyFilter(FILTER_OFF, false);
    // Switching the filter off still sends a call, with all seven weights zero.
    EXPECT_EQ(coefficients(), std::vector<double>(7, 0.0));
    eSetCopyFilter(FILTER_SHADOWMAP, true);
    EXPECT_EQ(coefficients(), (std::vector<double>{16, 10, 6, 0, 6, 10, 16}));
    eSetCopyFilter(FILTER_MOTIONBLUR, true);
    EXPECT_EQ(coefficients(), (std::vector<double>{63, 0, 0, 0, 0, 0, 63}));
    // FILTER_TOTAL counts the filters and so is one past the last valid index.
    EXPECT_DEATH(eSetCopyFilter(FILTER_TOTAL, true), "filter_index < FILTER_TOTAL");
}

// A scrolling texture's matrix is loaded as the stage's own texture matrix.
TEST_F(RenderStateTest, TextureScrollLoadsTheStagesMatrixWithTheOffset)
{
    TextureInfo texture{};
    texture.ScrollType = 3;
    // Offsets are in units of 1/1024 and are loaded negated: 512 becomes -0.5 and -256 becomes
    // 0.25. They land in the fourth column of each row, at arguments 3 and 7.
    texture.OffsetS = 512;
    texture.OffsetT = -256;
    for (int stage : {0, 1, 2}) {
        EXPECT_EQ(eSetTextureAnimation(&texture, stage), 1);
        const std::vector<double>& a = LastGXArgs("GXLoadTexMtxImm");
        ASSERT_EQ(a.size(), 10u) << "two rows of four, id, type";
        EXPECT_EQ(a[3], -0.5) << "s offset";
        EXPECT_EQ(a[7], 0.25) << "t offset";
        // Texture matrix ids are three apart because each one covers three rows of matrix memory,
        // so stage 2 uses GX_TEXMTX0 + 6.
        EXPECT_EQ(a[8], GX_TEXMTX0 + 3 * stage);
        EXPECT_EQ(a[9], GX_MTX2x4);
    }
}

// Controllers are read until one read succeeds, at most 501 times.
bool gReadResult = false;
// Counted here as well, so that the number returned can be checked against the reads that really
// took place.
int gJoystickReads = 0;
bool CountedRead()
{
    ++gJoystickReads;
    return gReadResult;
}

TEST(GraphicsStartUp, ControllersAreReadUntilOneReadSucceedsAtMost501Times)
{
    gReadResult = true;
    gJoystickReads = 0;
    // The return value is the number of reads made: 1 when the first one succeeds. When none does,
    // the loop gives up at 501 rather than holding the start-up forever.
    EXPECT_EQ(eExStartupRead(CountedRead), 1);
    gReadResult = false;
    gJoystickReads = 0;
    EXPECT_EQ(eExStartupRead(CountedRead), 501);
    EXPECT_EQ(gJoystickReads, 501);
}

// The index of the first call of each name, in the order asked; -1 when missing.
std::vector<int> FirstIndices(const std::vector<const char*>& names, size_t from = 0)
{
    std::vector<int> out;
    for (const char* name : names) out.push_back(GXHostFind(name, from));
    return out;
}

// True only when every step was found and each comes strictly after the one before. {4, 9, 12}
// passes, while {4, 9, -1} fails for a missing step and {4, 4} for a tie.
bool Increasing(const std::vector<int>& v)
{
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i] < 0 || (i > 0 && v[i] <= v[i - 1])) return false;
    return true;
}

// The start-up makes program-wide objects once, so it runs in a child.
TEST(GraphicsStartUp, TheEngineStartUpRunsItsStepsInOrder)
{
    // The shutdowns clear what the child inherited from earlier tests, and the log is emptied
    // after them. Only the first call of each name is compared, so a step that sends the same
    // command again later doesn't upset the order. The parent sees just the exit code.
    EXPECT_EXIT(
        {
            VtxAttrMan::shutdown();
            Rendering::TextureMemory::shutdown();
            Rendering::Engine::shutdown();  // an earlier test may have started the module
            FrameSync::shutdown();
            VideoOutput::shutdown();
            GXHostReset();
            GXHostClearLog();
            const int result = eInitEnginePlat();
            const std::vector<int> steps = FirstIndices({"GXSetViewport", "GXSetCopyFilter", "GXSetPixelFmt",
                                                         "GXSetCopyClear", "GXSetVtxAttrFmt", "GXSetMisc",
                                                         "GXCopyDisp", "GXSetTevSwapModeTable"});
            const bool ok = result == 1 && _GxInitialized == 1 && Increasing(steps) &&
                            projMOrthographicScreenQuad[0][0] != 0.0f && VtxAttrMan::instance() != nullptr;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(GraphicsStartUp, TheLightResetRunsItsResetsInOrderAndEndsOnTheFirstMatrix)
{
    // The attribute manager is created only if the child did not inherit one. Beyond the order,
    // the checks want one colour selection for each of the 16 texture stages, a first blend call
    // whose source factor is one, and the selection of the first position matrix as the very last
    // call, so that drawing starts from that matrix.
    EXPECT_EXIT(
        {
            if (!VtxAttrMan::exists()) VtxAttrMan::init();
            GXHostReset();
            GXHostClearLog();
            __InitGXlite();
            const std::vector<int> steps =
                FirstIndices({"GXSetBlendMode", "GXSetAlphaCompare", "GXSetCullMode", "GXSetZCompLoc", "GXSetZMode",
                              "GXSetColorUpdate", "GXSetAlphaUpdate", "GXSetTevSwapMode", "GXSetNumIndStages",
                              "GXSetTevKColorSel", "GXSetVtxAttrFmt", "GXSetChanAmbColor"});
            const std::vector<GXHostCall>& calls = GXHostCalls();
            const bool ok = Increasing(steps) && GXHostCount("GXSetTevKColorSel") == 16 &&
                            calls.back().name == "GXSetCurrentMtx" && calls.back().args[0] == double(GX_PNMTX0) &&
                            calls[size_t(steps[0])].args[1] == double(GX_BL_ONE);
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
