// The garage's car loader: one load at a time with the latest request
// waiting, the shown car kept or dropped, and the paint textures of a new car.
#include <gtest/gtest.h>

#include <cstring>

#include "CustomizeFixture.h"
#include "cars/CarTypeInfo.h"
#include "core/hash/bStringHash.h"
#include "core/memory/MemoryOperators.h"
#include "frontend/GarageCarLoader.h"
#include "render/CarMask.h"
#include "render/DisplayFrame.h"
#include "render/PaintTextures.h"
#include "render/StampManager.h"
#include "render/TextureInfo.h"
#include "render/TexturePack.h"

namespace {

using CustomizeFixture::CustomizeTest;

// Drives the car loader one step at a time: mCars holds a load until FinishAll, and Update then
// lets the loader act on it. A request made through LoadRideInfo starts loading or waits as the
// pending ride, and a finished one becomes the current ride, with IsDifferent raised until Switch.
// Tests tell their requests apart by the mirror bits given to Ride. The loader, the stamp count,
// the texture cache and the customize flag are global, so set-up, tear-down and the tests
// themselves must restore them.
class GarageCarLoaderTest : public CustomizeTest {
protected:
    void SetUp() override
    {
        CustomizeTest::SetUp();
        // Switched off after the base set-up, so the tests decide when a load finishes.
        mCars.mInstant = false;
        GarageCarLoader::Destroy();  // a loader of this test's own
        loader = GarageCarLoader::GetInstance();
        loader->Init();
        // Tests count stamps from zero, so anything stamped during set-up is dropped.
        eGetStampManager()->mNbStamp = 0;
    }
    void TearDown() override
    {
        // The loader goes before the mask is freed, since it may still be using that texture.
        GarageCarLoader::Destroy();
        if (mMask != nullptr) {
            const unsigned int slot = mMask->NameHash % 256;
            // The slot is emptied only if it still holds this mask; another texture may have taken
            // it. Without this, a lookup by name could return a destroyed texture.
            if (TextureInfoCache[slot] == mMask) TextureInfoCache[slot] = nullptr;
            eDestroyTextureInfo(mMask);
            // The test allocated the image and the palette itself, so it frees them apart from the
            // texture info.
            operator delete(mMaskImage);
            operator delete(mMaskPalette);
        }
        eGetStampManager()->mNbStamp = 0;
        CustomizeTest::TearDown();
    }
    // The default paint handle, 0xFF, means no paint, which the gradient test depends on.
    static RideInfo Ride(int type, unsigned int vinyl = 0, unsigned char paint = 0xFF)
    {
        RideInfo ride;
        ride.Init(CarType(type), CarRenderUsage_Player, 0, 0, 0);
        ride.mVinylMirrorBits = vinyl;  // enough to change the vinyl checksum
        ride.mCarPaintHandle = paint;
        return ride;
    }
    // Finishes what is loading and gives the loader its tick.
    void Finish()
    {
        // The order counts: Update acts on loads that have finished, so FinishAll must run first.
        mCars.FinishAll();
        loader->Update();
    }
    // A 4-bit mask texture for car type "X", found by name as a loaded pack's would be.
    void AddPickingMask()
    {
        // 8 x 8 pixels at 4 bits each take 32 bytes, and so do 16 palette entries of 2 bytes. The
        // zeroed image points every pixel at entry 0.
        mMaskImage = operator new(32, kMemCategory_Render, "test mask", 0, 32, 0);
        mMaskPalette = static_cast<unsigned short*>(operator new(32, kMemCategory_Render, "test mask", 0, 32, 0));
        std::memset(mMaskImage, 0, 32);
        // Gives 16 distinct entries with the top bit set, from 0x8000 for entry 0 to 0x801E for
        // entry 15.
        for (int e = 0; e < 16; ++e) mMaskPalette[e] = static_cast<unsigned short>(0x8000 | (2 * e));
        mMask = eCreateTextureInfo();
        mMask->Setup("X_SKIN1_PICKING", mMaskImage, 8, 8, TEXCOMP_4BIT, mMaskPalette, 16, 0, 0, 0);
        const unsigned int slot = mMask->NameHash % 256;
        TextureInfoCache[slot] = mMask;
        // The slot is the name hash modulo 256, which different names can share, so the full hash
        // is stored beside the pointer.
        TextureInfoCacheSafety[slot] = mMask->NameHash;
    }

    // The singleton, not owned by the fixture. Fetch it again after any Destroy.
    GarageCarLoader* loader = nullptr;
    // Null unless AddPickingMask ran; TearDown uses this to decide whether there is anything to
    // free.
    TextureInfo* mMask = nullptr;
    void* mMaskImage = nullptr;
    unsigned short* mMaskPalette = nullptr;
};

TEST_F(GarageCarLoaderTest, ThreeQuickRequestsLoadTheFirstThenOnlyTheThird)
{
    RideInfo first = Ride(0, 1), second = Ride(0, 2), third = Ride(0, 3);
    loader->LoadRideInfo(&first);
    loader->LoadRideInfo(&second);
    loader->LoadRideInfo(&third);
    EXPECT_EQ(mCars.mLoads, 1);
    EXPECT_EQ(loader->GetCurrentRideInfo(), nullptr) << "nothing shown before the first load finishes";
    // A tick with the load still unfinished must change nothing.
    loader->Update();
    EXPECT_EQ(loader->GetCurrentRideInfo(), nullptr);

    Finish();
    ASSERT_NE(loader->GetCurrentRideInfo(), nullptr);
    EXPECT_EQ(loader->GetCurrentRideInfo()->mVinylMirrorBits, 1u);
    // The first car does become current, but it is not announced as new because the third request
    // starts loading in the same tick.
    EXPECT_FALSE(loader->IsDifferent) << "the pending car follows at once";
    EXPECT_EQ(mCars.mLoads, 2);
    EXPECT_FALSE(loader->IsPendingRide);
    EXPECT_EQ(loader->LoadingRideInfo.mVinylMirrorBits, 3u);

    Finish();
    // Two loads for three requests: the first was already under way, and the third overwrote the
    // second in the single pending place.
    EXPECT_EQ(mCars.mLoads, 2) << "the second request was replaced";
    EXPECT_TRUE(loader->IsDifferent);
    EXPECT_EQ(loader->GetCurrentRideInfo()->mVinylMirrorBits, 3u);
    EXPECT_EQ(mCars.mHeld.size(), 1u) << "each car shown before is unloaded";
    // The loads used the placeholder composites.
    EXPECT_EQ(loader->CurrentRideInfo.mCompositeLogoHash, bStringHash("DUMMY_LOGO_FE"));
    EXPECT_EQ(loader->CurrentRideInfo.mCompositeCTKHash, bStringHash("DUMMY_CTK_FE"));
    loader->Switch();
    EXPECT_FALSE(loader->IsDifferent);
}

TEST_F(GarageCarLoaderTest, AnotherTypeUnloadsAtOnceAndNoCarUnloadsEverything)
{
    RideInfo x = Ride(0), other = Ride(1);
    loader->LoadRideInfo(&x);
    Finish();
    const int shown = loader->CurrentCar;
    ASSERT_TRUE(mCars.IsHeld(shown));

    // A different type drops the shown car inside this call, unlike a new vinyl on the same type,
    // which waits for the next tick.
    loader->LoadRideInfo(&other);
    EXPECT_FALSE(mCars.IsHeld(shown)) << "before any tick";
    EXPECT_EQ(loader->GetCurrentRideInfo(), nullptr);
    EXPECT_TRUE(loader->IsLoadingRide);

    RideInfo none = Ride(0);
    none.Type = CARTYPE_NONE;
    loader->LoadRideInfo(&none);
    EXPECT_TRUE(mCars.mHeld.empty()) << "the load under way goes too";
    EXPECT_FALSE(loader->IsLoadingRide);
    EXPECT_EQ(loader->LoadingCar, 0);
    // With nothing left to load, finishing and ticking must not bring a car back.
    Finish();
    EXPECT_EQ(loader->GetCurrentRideInfo(), nullptr);
    // A null ride is accepted and means no car, like CARTYPE_NONE; with no current car the vinyl
    // checksum is 0.
    loader->LoadRideInfo(nullptr);  // the same
    EXPECT_EQ(loader->GetCurrentRideInfoVinylCheckSum(), 0u);
}

TEST_F(GarageCarLoaderTest, TheBodyShopKeepsTheShownCarWhileAnotherVinylLoads)
{
    for (const bool customising : {true, false}) {
        SCOPED_TRACE(customising);
        // Each pass starts with a fresh loader, so neither the composite slot nor the shown car
        // carries over from the one before.
        GarageCarLoader::Destroy();
        loader = GarageCarLoader::GetInstance();
        RideInfo plain = Ride(0, 1), striped = Ride(0, 2);
        loader->LoadRideInfo(&plain);
        Finish();
        const int slot = loader->CurrentSkinNumber;
        const int shown = loader->CurrentCar;

        CarCustomizeManager::isCustomizeManagerActive = customising;
        loader->LoadRideInfo(&striped);
        EXPECT_NE(loader->CurrentSkinNumber, slot) << "another vinyl takes the other composite slot";
        EXPECT_NE(loader->GetCurrentRideInfo(), nullptr) << "same type: kept until the next tick";
        loader->Update();
        // This tick is where the two passes part: the shown car survives it only while
        // customising, and otherwise goes before its replacement is ready.
        EXPECT_EQ(loader->GetCurrentRideInfo() != nullptr, customising);
        EXPECT_EQ(mCars.IsHeld(shown), customising);
        Finish();
        EXPECT_EQ(loader->GetCurrentRideInfo()->mVinylMirrorBits, 2u);
        EXPECT_FALSE(mCars.IsHeld(shown));
        // The flag is global, so it is lowered before the rest of the pass and the next test.
        CarCustomizeManager::isCustomizeManagerActive = false;

        // The same vinyl again keeps the slot.
        RideInfo again = Ride(0, 2);
        const int now = loader->CurrentSkinNumber;
        loader->LoadRideInfo(&again);
        // The slot changes only with the vinyl checksum, and this ride has the same mirror bits as
        // the one now shown.
        EXPECT_EQ(loader->CurrentSkinNumber, now);
        Finish();
    }
}

TEST_F(GarageCarLoaderTest, ANewCarGetsItsMaskAndAWhiteOrGradientCanvas)
{
    ASSERT_NE(CarPaintBG, nullptr);
    AddPickingMask();
    RideInfo painted = Ride(0, 0, 3);
    // Filled with a value other than white, so the 0xFF bytes found later prove that the loader
    // cleared the canvas. The first and last bytes are checked to cover its whole length.
    std::memset(CarPaintBG->ImageData, 0x12, CarPaintBG->BaseImageSize);
    loader->LoadRideInfo(&painted);
    Finish();
    ASSERT_NE(PaintMaskingTexture, nullptr);
    EXPECT_EQ(GetCarMaskTexture(), mMask);
    const unsigned char* canvas = static_cast<const unsigned char*>(CarPaintBG->ImageData);
    EXPECT_EQ(canvas[0], 0xFF);
    EXPECT_EQ(canvas[CarPaintBG->BaseImageSize - 1], 0xFF);
    EXPECT_EQ(eGetStampManager()->mNbStamp, 0);

    // No paint and no precomposited vinyl: the car's gradient is stamped on.
    RideInfo bare = Ride(0, 1);
    loader->LoadRideInfo(&bare);
    Finish();
    TextureInfo* const mask = PaintMaskingTexture;
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(GetCarMaskTexture(), mMask);
    // Fatal, because the next lines read the first stamp in the buffer.
    ASSERT_EQ(eGetStampManager()->mNbStamp, 1);
    const eStampDef& stamp = eGetStampManager()->mStampBuffer[0];
    EXPECT_EQ(stamp.mStampChunkArray[0].mFlags, 0xA3);
    EXPECT_EQ(stamp.mStampChunkArray[0].mGradientMap, PaintGradientMap);
    EXPECT_EQ(stamp.mOutputTexture, CarPaintBG);
    EXPECT_NE(stamp.mStampChunkArray[0].mTextureInfo, nullptr) << "the default paint at least";

    // A car type without a picking texture keeps the previous mask.
    RideInfo other = Ride(1);
    loader->LoadRideInfo(&other);
    Finish();
    EXPECT_EQ(loader->GetCurrentRideInfo()->Type, CarType(1));
    // No mask was added for type 1, so the pointer saved from the previous car must still be in
    // place.
    EXPECT_EQ(PaintMaskingTexture, mask);

    // The body shop prepares its own canvas.
    eGetStampManager()->mNbStamp = 0;
    CarCustomizeManager::isCustomizeManagerActive = true;
    RideInfo shop = Ride(0, 5);
    loader->LoadRideInfo(&shop);
    Finish();
    CarCustomizeManager::isCustomizeManagerActive = false;
    // With the customize flag up, the loader stamps no gradient even though this ride has no
    // paint.
    EXPECT_EQ(eGetStampManager()->mNbStamp, 0);

    loader->CleanUp();
    EXPECT_EQ(PaintMaskingTexture, nullptr);
}

}  // namespace

// Texture names are upper case: a car type named in lower case still finds
// its panel mask, or no stroke could ever be kept to a panel.
TEST_F(GarageCarLoaderTest, ACarTypeNamedInLowerCaseFindsItsMask)
{
    AddPickingMask();
    CarTypeInfo* type = GetCarTypeInfo(CarType(0));
    ASSERT_NE(type, nullptr);
    ASSERT_STREQ(type->CarTypeName, "X");
    // Renames the entry in the shared type table in place, so the name has to be put back before
    // the test ends. It happens right after the load, ahead of the checks.
    std::strncpy(type->CarTypeName, "x", sizeof type->CarTypeName);
    RideInfo ride = Ride(0, 0, 3);
    loader->LoadRideInfo(&ride);
    Finish();
    std::strncpy(type->CarTypeName, "X", sizeof type->CarTypeName);
    EXPECT_NE(PaintMaskingTexture, nullptr);
    EXPECT_EQ(GetCarMaskTexture(), mMask);
    loader->CleanUp();
}
