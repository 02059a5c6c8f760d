// The paint shop's tools: the brush colour in each mode, textures streamed
// in on request, a tap that paints once, and the textures given back when
// customising ends.
#include <memory>

#include <gtest/gtest.h>

#include <cstring>

#include "CustomizeFixture.h"
#include "core/CallLog.h"
#include "frontend/FEManagerServices.h"
#include "host/sc/SC.h"
#include "render/RenderModule.h"
#include "render/CarMask.h"
#include "render/RenderEngine.h"
#include "render/StampManager.h"
#include "../render/PaintTestSupport.h"
#include "support/ScopedFEng.h"
#include "render/PaintTextures.h"
#include "render/DisplayFrame.h"
#include "render/PixelShaders.h"
#include "render/TextureInfo.h"

namespace {

using CustomizeFixture::CustomizeTest;

// Exercises painting on the car: choosing brush colours and textures, running strokes and limiting
// them to regions of the body. Textures are requested through the manager, wait in its streaming
// table and become current when their arrival is reported. Strokes start and stop on the manager,
// while Update advances the delay, the pointer and the mask between those calls. Results land in
// global brush variables, the car paint texture and the stamp queue. Tests that swap those globals
// therefore put them back.
class CustomizePaintTest : public CustomizeTest {
protected:
    CarCustomizeManager& manager = gCarCustomizeManager;
    static int Loads()
    {
        int n = 0;
        // Compares the 21 letters of the function's name, so entries count whatever arguments
        // follow it in the log.
        for (int i = 0; i < CallLog::Count(); ++i) n += std::strncmp(CallLog::Get(i), "eLoadStreamingTexture", 21) == 0;
        return n;
    }
};

TEST_F(CustomizePaintTest, ActivationStreamsTheCarsWorldTakeoverLogoAndWall)
{
    manager.Activate(mCar);
    // Activation has only requested the two textures: they stay in their table slots until an
    // arrival is reported.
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
    // Colour mode turns ARGB into RGBA with full alpha: 0x80112233 becomes 0x112233FF. Sticker
    // mode ignores the colour and gives white. In both modes an alpha of zero gives 0, while an
    // alpha of 1 already counts as visible in sticker mode.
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
        // A known starting value, so that the pattern case can show the brush was not touched.
        PaintBrushColor = 0x12345678u;
        manager.SetColor(c.argb);
        EXPECT_EQ(PaintBrushColor, c.brush) << std::hex << c.argb << " in mode " << c.mode;
        // The colour is remembered exactly as passed in every mode, including the one that leaves
        // the brush alone.
        EXPECT_EQ(manager.mColor, c.argb);
    }
    manager.SetPaintSize(0.75f);
    EXPECT_EQ(PaintBrushSize, 0.75f);
    manager.SetMirroring(true);
    EXPECT_TRUE(PaintMirroring);
    // Mirroring is a global switch and would otherwise stay on for the tests that follow.
    manager.SetMirroring(false);
}

TEST_F(CustomizePaintTest, ATextureStreamsInOnceAndBecomesCurrentWhenItArrives)
{
    manager.Activate(mCar);
    // Activation makes load calls of its own, so the log is emptied before counting.
    CallLog::Clear();
    manager.SetPattern(0x111u);
    EXPECT_EQ(Loads(), 1);
    manager.SetPattern(0x111u);
    manager.SetPattern(0u);
    EXPECT_EQ(Loads(), 1) << "already loading, or no texture: no new load";
    EXPECT_EQ(manager.mStreamingTextureTable[0], 0x111u);

    manager.OnDoneLoadingTexture(0x999u);  // no slot holds it
    // All bits set stands for no current pattern; an arrival that matches no slot must not change
    // that.
    EXPECT_EQ(manager.mPattern, 0xFFFFFFFFu);
    // The loader's callback receives the texture hash itself in the pointer argument; it is
    // converted back and never dereferenced.
    CarCustomizeManager::DoneLoadingTexture(reinterpret_cast<void*>(0x111u));
    EXPECT_EQ(manager.mPattern, 0x111u);
    EXPECT_EQ(manager.mStreamingTextureTable[0], 0u);
    manager.SetPattern(0x111u);
    EXPECT_EQ(Loads(), 1) << "the current texture applies at once";

    // The same texture as sticker and as world-takeover logo: both let go of it
    // when customising ends, the logo's release covering the sticker's.
    manager.SetSticker(0x222u);
    manager.OnDoneLoadingTexture(0x222u);
    // Written directly to bring about the shared case without streaming the logo as well.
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
    // The strokes and the paint are globals; the test points them at textures of its own to see
    // exactly what a stroke copies.
    TextureInfo* const savedStrokes = PaintTexture;
    TextureInfo* const savedPaint = CarPaintBG;
    PaintTexture = strokes;
    CarPaintBG = paint;
    PaintMode = 0;
    const auto first = [](const TextureInfo* t) { return static_cast<const unsigned char*>(t->ImageData)[0]; };

    std::memset(strokes->ImageData, 0xAB, static_cast<std::size_t>(strokes->ImageSize));
    // No Update runs between start and stop, so the delay cannot have passed and the painting has
    // to come from StopPaint.
    manager.StartPaint();
    manager.StopPaint();
    EXPECT_EQ(first(paint), 0xAB) << "released within the delay: painted once";

    // New stroke contents, so that a second, unwanted painting would show as 0xCD.
    std::memset(strokes->ImageData, 0xCD, static_cast<std::size_t>(strokes->ImageSize));
    manager.StopPaint();
    EXPECT_EQ(first(paint), 0xAB) << "no stroke running: nothing";
    EXPECT_FALSE(manager.mPainting);

    // The globals go back before the test's textures are destroyed, so they never point at freed
    // memory.
    PaintTexture = savedStrokes;
    CarPaintBG = savedPaint;
    DestroyCarPaintTexture(strokes);
    DestroyCarPaintTexture(paint);
}

// The pointer over a picking picture whose every pixel is one value but the
// top-left one; widescreen and the pointer are the test's to set.
class PaintPointerTest : public CustomizePaintTest {
protected:
    // Connects the first pointer, puts a test mask in place of the real one and fills the picking
    // picture with the door's value.
    void SetUp() override
    {
        CustomizePaintTest::SetUp();
        mPointer = &mFEng.mFeng->mFEng->Mouse[0];
        // All three flags have to be set for the pointer to count; one test clears the position
        // flag to lose it.
        mPointer->bIsConnected = mPointer->bIsEnabled = mPointer->bIsPosValid = true;
        mSavedMask = PaintMaskingTexture;
        mCarMask = std::make_unique<TestCarMask>();
        PaintMaskingTexture = mCarMask->mCopy;
        Picture(0x50);                     // the left door
    }
    // The saved mask goes back before the test's mask is freed, and the aspect returns to 4:3 for
    // the tests that follow.
    void TearDown() override
    {
        Wide(false);
        PaintMaskingTexture = mSavedMask;
        mCarMask.reset();
        CustomizePaintTest::TearDown();
    }
    static void Picture(unsigned char value, unsigned char topLeft = 0x10)
    {
        Rendering::RenderTexture& picking = Rendering::Engine::renderTexture(Rendering::eRT_CarPicking);
        std::memset(picking.mBuffer, value, picking.mSize);
        // The odd byte in the corner shows whether a pointer at the left edge really reads the
        // picture's first pixel.
        static_cast<unsigned char*>(picking.mBuffer)[0] = topLeft;
    }
    // Widescreen follows the console's aspect, read again after a change.
    static void Wide(bool on)
    {
        SCHostSetAspectRatio(on ? SC_ASPECT_RATIO_16x9 : SC_ASPECT_RATIO_4x3);
        eForgetWidescreen();
    }
    void Point(int x, int y)
    {
        mPointer->XPos = x;
        mPointer->YPos = y;
    }
    // The regions the mask lets the stroke touch.
    unsigned short Mask() const { return mCarMask->PaintedRegions(); }
    ScopedFEng mFEng;
    FEMouse* mPointer = nullptr;
    TextureInfo* mSavedMask = nullptr;
    std::unique_ptr<TestCarMask> mCarMask;
};

TEST_F(PaintPointerTest, ThePointerPlacesTheBrushAndPicksOffTheScreen)
{
    manager.Activate(mCar);
    // In widescreen the pointer runs from -107 to 747, which is 854 wide, and is scaled to 640:
    // -107 gives 0 and 747 gives 854 * 640 / 854 = 640. That is one past the last column, so the
    // colour picked there is opaque black. In 4:3 the position passes unchanged.
    const struct {
        bool wide;
        int x;
        u16 brushX;
        unsigned int picked;
    } cases[] = {
        {true, -107, 0, 0xFF101010u}, {true, 747, 640, 0xFF000000u},  // off the picture's right edge
        {false, 0, 0, 0xFF101010u},   {false, 320, 320, 0xFF505050u},
    };
    for (const auto& c : cases) {
        Wide(c.wide);
        Point(c.x, 7);
        // The brush's roll is twice the pointer's, so 5 arrives as 10.
        mPointer->Roll = 5;
        manager.Update();
        EXPECT_EQ(PaintMouseXPos, c.brushX) << c.x << (c.wide ? " wide" : "");
        EXPECT_EQ(PaintMouseYPos, 7);
        EXPECT_EQ(PaintMouseRoll, 10.0f);
        unsigned int argb = 0;
        EXPECT_TRUE(manager.PickColor(c.x, 0, &argb));
        // The picture's single byte is repeated in red, green and blue under full alpha: 0x10
        // becomes 0xFF101010.
        EXPECT_EQ(argb, c.picked) << c.x << (c.wide ? " wide" : "");
    }
    Wide(false);
    EXPECT_EQ(manager.PickMask(320, 240), CARMASKID_LDOOR);
    EXPECT_EQ(manager.mHighlightMaskId, CARMASKID_LDOOR) << "not masking: the region under the pointer shows";
    // White is the background value: it belongs to no region, so picking gives the invalid id.
    Picture(0xFF);
    EXPECT_EQ(manager.PickMask(320, 240), CARMASKID_INVALID);
    unsigned int argb = 0;
    manager.PickColor(320, 240, &argb);
    EXPECT_EQ(argb, 0xFFFFFFFFu);
    EXPECT_EQ(ARGBToCarMaskID(0xD0000000u), CARMASKID_WHEEL);
    EXPECT_EQ(ARGBToCarMaskID(0xFC000000u), CARMASKID_INVALID) << "past the table";
}

TEST_F(PaintPointerTest, AnAutoMaskedStrokeKeepsToTheRegionItBeganOn)
{
    manager.Activate(mCar);
    Point(320, 240);
    manager.EnableAutoMasking(true);
    // Twelve bits set: every region is open until the first Update narrows the mask to the one
    // under the pointer.
    EXPECT_EQ(Mask(), 0xFFF);
    manager.Update();
    EXPECT_EQ(Mask(), 1u << CARMASKID_LDOOR) << "idle: the region under the pointer";
    // Forgets the idle choice, so that the region checked below must have been taken by the stroke
    // itself.
    manager.mMaskId = CARMASKID_INVALID;

    // The first Update takes the region and does not count towards the delay. The second leaves
    // 0.2 - 0.15 = 0.05 s, and the third goes past it and starts painting.
    Frame(0.15f);
    manager.StartPaint();
    manager.Update();  // the region is taken, nothing else this frame
    EXPECT_EQ(manager.mMaskId, CARMASKID_LDOOR);
    // The picture changes under a pointer that stays still, which to the manager is the same as
    // moving onto another region.
    Picture(0xC0);  // the pointer moves onto the spoiler
    manager.Update();
    EXPECT_FALSE(manager.mPainting) << "0.2 s not yet over";
    manager.Update();
    EXPECT_TRUE(manager.mPainting);
    EXPECT_EQ(Mask(), 1u << CARMASKID_LDOOR) << "still the door";
    manager.StopPaint();
    // After the stroke has ended it takes an Update for the mask to follow the pointer again.
    manager.Update();
    EXPECT_EQ(Mask(), 1u << CARMASKID_SPOILER) << "idle again: follows the pointer";

    // A stroke that begins off the car touches no region.
    Picture(0xFF);
    manager.mMaskId = CARMASKID_INVALID;
    manager.StartPaint();
    manager.Update();
    EXPECT_EQ(Mask(), 0) << "no region";
    manager.StopPaint();
    manager.EnableAutoMasking(false);
    // 0x12 opens regions 1 and 4. Switching masking off opens all twelve, whatever mask is passed
    // along.
    manager.SetMasking(true, 0x12);
    EXPECT_EQ(Mask(), 0x12);
    manager.SetMasking(false, 0x12);
    EXPECT_EQ(Mask(), 0xFFF);
}

TEST_F(PaintPointerTest, AHeldStickerStampsOnceAndALostPointerPaintsNothing)
{
    manager.Activate(mCar);
    TextureInfo* const savedStrokes = PaintTexture;
    TextureInfo* strokes = CreateCarPaintTexture("STROKES", GX_TF_RGBA8);
    PaintTexture = strokes;
    PaintMode = 0;
    std::memset(strokes->ImageData, 0x77, static_cast<std::size_t>(strokes->ImageSize));
    // The paint starts at zero, so a first byte of 0x77 can only have come from the strokes.
    std::memset(CarPaintBG->ImageData, 0, static_cast<std::size_t>(CarPaintBG->ImageSize));
    const auto painted = [] { return static_cast<const unsigned char*>(CarPaintBG->ImageData)[0]; };

    // The stroke is started without a valid position; it must stay pending and not paint at an old
    // place.
    mPointer->bIsPosValid = false;
    manager.StartPaint();
    for (int frame = 0; frame < 3; ++frame) manager.Update();
    EXPECT_EQ(painted(), 0) << "no pointer: the stroke waits";
    mPointer->bIsPosValid = true;

    // Sticker mode stamps once and unsets the delay, and that keeps the following updates from
    // stamping while the button is held.
    manager.mPaintMode = CarCustomizeManager::ePaintType_Sticker;
    manager.Update();
    EXPECT_EQ(painted(), 0x77) << "stamped";
    EXPECT_FALSE(manager.mPaintingDelay.IsSet());
    // Wiped after the first stamp, because a second one would write the same 0x77 and go
    // unnoticed.
    std::memset(CarPaintBG->ImageData, 0, static_cast<std::size_t>(CarPaintBG->ImageSize));
    for (int frame = 0; frame < 3; ++frame) manager.Update();
    EXPECT_EQ(painted(), 0) << "held: no second stamp";

    PaintTexture = savedStrokes;
    DestroyCarPaintTexture(strokes);
}

TEST_F(CustomizePaintTest, PalettesAndTheBasePaint)
{
    manager.Activate(mCar);
    // An index with no palette behind it is refused, and the current index stays at -1, meaning
    // none.
    manager.SetColorPalette(7);  // no such palette
    EXPECT_EQ(manager.mPaletteIdx, -1);

    // The queue is emptied first, so the stamp that ResetPaint adds is certain to be entry 0.
    TheStampManager.mNbStamp = 0;
    manager.ResetPaint();
    ASSERT_EQ(TheStampManager.mNbStamp, 1);
    const eStampDef& stamp = TheStampManager.mStampBuffer[0];
    EXPECT_EQ(stamp.mStampChunkArray[0].mFlags, 0xA3);
    EXPECT_EQ(stamp.mStampChunkArray[0].mGradientMap, PaintGradientMap);
    // The base paint is not written at once: it is queued as a stamp whose output is the car's
    // paint texture.
    EXPECT_EQ(stamp.mOutputTexture, CarPaintBG);
    EXPECT_EQ(stamp.mStampChunkArray[1].mFlags, 0);
    // The queued stamp is dropped without being drawn, so none is left pointing at the paint
    // texture after the test.
    TheStampManager.mNbStamp = 0;
}

}  // namespace
