// The stamp queue: drawing modes of the chunk flags, the full queue, and a
// stamp captured into its output (plain or compressed) with its callback.
#include <gtest/gtest.h>

#include <memory>

#include "host/gx/GXHostLog.h"
#include "host/gx/GXRasterInternal.h"
#include "host/gx/GXTexFormat.h"
#include "render/StampManager.h"
#include "render/TextureInfo.h"
#include "render/qxdxt/qxdxt.h"
#include "tests/host/GXRasterSupport.h"

namespace {

// Flag values with several bits show the priority: 0x0C holds 0x04 and 0x08 and gives 119, the
// mode of 0x04 alone. Likewise 0x18 follows 0x08 and 0x30 follows 0x10, while 0x44 gives 126, not
// 119.
TEST(StampManager, TheFirstModeFlagInOrderPicksTheDrawingMode)
{
    const struct {
        unsigned char flags;
        int mode;
    } cases[] = {{0x03, 103}, {0x83, 103}, {0x44, 126}, {0x04, 119}, {0x0C, 119},
                 {0x08, 120}, {0x18, 120}, {0x10, 121}, {0x30, 121}, {0x20, 125}};
    for (const auto& c : cases) EXPECT_EQ(eStampChunkMode(c.flags), c.mode) << std::hex << int(c.flags);
}

TEST(StampManager, TheQueueStartsZeroedAndRefusesAFortyNinthStamp)
{
    auto manager = std::make_unique<eStampManager>();
    EXPECT_EQ(manager->mNbStamp, 0);
    EXPECT_EQ(manager->mStampBuffer[47].mStampChunkArray[15].mColor, 0u) << "zero bytes, not the chunk default";
    eStampDef stamp;
    stamp.mBoxFiltering = 7;
    // Fills all 48 slots from one stamp. Slot 47 showing the 7 proves that the last one was
    // written.
    for (int i = 0; i < eStampManager::MAX_STAMP_BUFFER; ++i) manager->AddStamp(stamp);
    EXPECT_EQ(manager->mNbStamp, 48);
    EXPECT_EQ(manager->mStampBuffer[47].mBoxFiltering, 7);
    // The death test makes this call in a child process, so the manager here keeps its 48 stamps.
    EXPECT_DEATH(manager->AddStamp(stamp), "mNbStamp < MAX_STAMP_BUFFER");
}

class StampRenderTest : public GXRasterTest {
protected:
    // An 8 x 8 output texture of that compression type over memory of the test's.
    TextureInfo* Output(int type)
    {
        // The caller has to destroy the texture info; the pixels belong to the fixture.
        TextureInfo* t = eCreateTextureInfo();
        t->Setup(type == TEXCOMP_S3TC ? "OUT_DXT" : "OUT_RGBA", mPixels, 8, 8, type, nullptr, 0, 0, 0, 0);
        return t;
    }
    static void Done(void* param) { ++*static_cast<int*>(param); }

    // 256 bytes hold 8 x 8 RGBA8 texels; the same image in DXT1 needs only 32. GX texture data has
    // to be 32-byte aligned.
    alignas(32) u8 mPixels[8 * 8 * 4] = {};
    std::unique_ptr<eStampManager> mManager = std::make_unique<eStampManager>();
};

TEST_F(StampRenderTest, AStampWithoutLayersIsStillCapturedCopiedAndCalledBack)
{
    GXHostEfbFill({40, 80, 120, 255}, 0xFFFFFF);
    TextureInfo* out = Output(TEXCOMP_32BIT);
    int called = 0;
    eStampDef stamp;
    stamp.mOutputTexture = out;
    stamp.mCallback = Done;
    stamp.mCallbackParam = &called;
    mManager->AddStamp(stamp);
    // Cleared after the setup, so the counts below cover RenderAll alone.
    GXHostClearLog();
    mManager->RenderAll();
    EXPECT_EQ(called, 1);
    EXPECT_EQ(mManager->mNbStamp, 0);
    EXPECT_EQ(GXHostCount("GXBegin"), 0u) << "no layer drawn";
    EXPECT_EQ(GXHostCount("GXCopyTex"), 1u);
    // The fill colour 40, 80, 120 is 0x28, 0x50, 0x78, read back as ARGB with full alpha.
    EXPECT_EQ(GXHostReadTexel(out->ImageData, 8, GX_TF_RGBA8, 5, 6), 0xFF285078u);
    mManager->RenderAll();
    EXPECT_EQ(called, 1) << "the queue was emptied";
    eDestroyTextureInfo(out);
}

TEST_F(StampRenderTest, ACompressedOutputGetsTheCaptureAsDXT1)
{
    GXHostEfbFill({255, 0, 0, 255}, 0xFFFFFF);
    TextureInfo* out = Output(TEXCOMP_S3TC);
    eStampDef stamp;
    stamp.mOutputTexture = out;
    mManager->AddStamp(stamp);
    mManager->RenderAll();
    u8 decoded[8 * 8 * 4];
    // The row pitch is 8 x 4 = 32 bytes, and 64 texels make four 4 x 4 blocks.
    undxt(decoded, mPixels, 8 * 4, 8 * 8 / 16, QXDXT_DXT1 | QXDXT_WII, nullptr);
    // Pure red survives DXT1's 5:6:5 end colours exactly, so no tolerance is needed.
    EXPECT_EQ(GXHostReadTexel(decoded, 8, GX_TF_RGBA8, 3, 3), 0xFFFF0000u);
    eDestroyTextureInfo(out);
}

}  // namespace
