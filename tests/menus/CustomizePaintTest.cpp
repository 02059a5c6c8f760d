// The paint shop's tools: the brush colour in each mode, textures streamed
// in on request, a tap that paints once, and the textures given back when
// customising ends.
#include <gtest/gtest.h>

#include <cstring>

#include "CustomizeFixture.h"
#include "core/CallLog.h"
#include "render/PaintTexturesInterim.h"
#include "render/DisplayFrame.h"
#include "render/PixelShaders.h"
#include "render/TextureInfo.h"

namespace {

using CustomizeFixture::CustomizeTest;

class CustomizePaintTest : public CustomizeTest {
protected:
    CarCustomizeManager& manager = gCarCustomizeManager;
    static int Loads()
    {
        int n = 0;
        for (int i = 0; i < CallLog::Count(); ++i) n += std::strncmp(CallLog::Get(i), "eLoadStreamingTexture", 21) == 0;
        return n;
    }
};

TEST_F(CustomizePaintTest, ActivationStreamsTheCarsWorldTakeoverLogoAndWall)
{
    manager.Activate(mCar);
    EXPECT_EQ(manager.mStreamingTextureTable[3], kLogoTexture);
    EXPECT_EQ(manager.mStreamingTextureTable[4], kWallTexture);
    EXPECT_TRUE(LastFailure().empty());
    manager.OnDoneLoadingTexture(kLogoTexture);
    EXPECT_EQ(manager.mCTKLogo, kLogoTexture);
    manager.DeActivate();

    // A car without a logo part is reported, and its wall still streams in.
    mRecord->UnInstallPart(CarType(0), CarCustomizeManager::kCTKLogoSlot);
    manager.Activate(mCar);
    EXPECT_EQ(LastFailure(), "Logo Part is NULL!");
    EXPECT_EQ(manager.mStreamingTextureTable[3], 0u);
    EXPECT_EQ(manager.mStreamingTextureTable[4], kWallTexture);
}

TEST_F(CustomizePaintTest, TheBrushColourFollowsThePaintMode)
{
    manager.Activate(mCar);
    using P = CarCustomizeManager;
    const struct {
        P::ePaintType mode;
        unsigned int argb, brush;
    } cases[] = {
        {P::ePaintType_Color, 0x80112233u, 0x112233FFu}, {P::ePaintType_Color, 0x00112233u, 0u},
        {P::ePaintType_Sticker, 0x01112233u, 0xFFFFFFFFu}, {P::ePaintType_Sticker, 0x00FFFFFFu, 0u},
        {P::ePaintType_Pattern, 0x80112233u, 0x12345678u},  // left alone
    };
    for (const auto& c : cases) {
        manager.mPaintMode = c.mode;
        PaintBrushColor = 0x12345678u;
        manager.SetColor(c.argb);
        EXPECT_EQ(PaintBrushColor, c.brush) << std::hex << c.argb << " in mode " << c.mode;
        EXPECT_EQ(manager.mColor, c.argb);
    }
    manager.SetPaintSize(0.75f);
    EXPECT_EQ(PaintBrushSize, 0.75f);
    manager.SetMirroring(true);
    EXPECT_TRUE(PaintMirroring);
    manager.SetMirroring(false);
}

TEST_F(CustomizePaintTest, ATextureStreamsInOnceAndBecomesCurrentWhenItArrives)
{
    manager.Activate(mCar);
    CallLog::Clear();
    manager.SetPattern(0x111u);
    EXPECT_EQ(Loads(), 1);
    manager.SetPattern(0x111u);
    manager.SetPattern(0u);
    EXPECT_EQ(Loads(), 1) << "already loading, or no texture: no new load";
    EXPECT_EQ(manager.mStreamingTextureTable[0], 0x111u);

    manager.OnDoneLoadingTexture(0x999u);  // no slot holds it
    EXPECT_EQ(manager.mPattern, 0xFFFFFFFFu);
    CarCustomizeManager::DoneLoadingTexture(reinterpret_cast<void*>(0x111u));
    EXPECT_EQ(manager.mPattern, 0x111u);
    EXPECT_EQ(manager.mStreamingTextureTable[0], 0u);
    manager.SetPattern(0x111u);
    EXPECT_EQ(Loads(), 1) << "the current texture applies at once";

    // The same texture as sticker and as world-takeover logo: both let go of it
    // when customising ends, the logo's release covering the sticker's.
    manager.SetSticker(0x222u);
    manager.OnDoneLoadingTexture(0x222u);
    manager.mCTKLogo = 0x222u;
    manager.DeActivate();
    EXPECT_EQ(manager.mCTKLogo, 0xFFFFFFFFu);
    EXPECT_EQ(manager.mSticker, 0xFFFFFFFFu);
    EXPECT_EQ(manager.mPattern, 0xFFFFFFFFu);
    for (unsigned int pending : manager.mStreamingTextureTable) EXPECT_EQ(pending, 0u);
}

TEST_F(CustomizePaintTest, ATapPaintsOnceAndAStrokeAfterTheDelayOnlyThroughTheFrames)
{
    manager.Activate(mCar);
    TextureInfo* strokes = CreateCarPaintTexture("STROKES", GX_TF_RGBA8);
    TextureInfo* paint = CreateCarPaintTexture("PAINT", GX_TF_RGBA8);
    ASSERT_NE(strokes, nullptr);
    ASSERT_NE(paint, nullptr);
    TextureInfo* const savedStrokes = PaintTexture;
    TextureInfo* const savedPaint = CarPaintBG;
    PaintTexture = strokes;
    CarPaintBG = paint;
    PaintMode = 0;
    const auto first = [](const TextureInfo* t) { return static_cast<const unsigned char*>(t->ImageData)[0]; };

    std::memset(strokes->ImageData, 0xAB, static_cast<std::size_t>(strokes->ImageSize));
    manager.StartPaint();
    manager.StopPaint();
    EXPECT_EQ(first(paint), 0xAB) << "released within the delay: painted once";

    std::memset(strokes->ImageData, 0xCD, static_cast<std::size_t>(strokes->ImageSize));
    manager.StopPaint();
    EXPECT_EQ(first(paint), 0xAB) << "no stroke running: nothing";
    EXPECT_FALSE(manager.mPainting);

    PaintTexture = savedStrokes;
    CarPaintBG = savedPaint;
    DestroyCarPaintTexture(strokes);
    DestroyCarPaintTexture(paint);
}

}  // namespace
