// A customisation record turned into a car description and back: parts,
// vinyl layers with their steps, paints, and record copies.
#include <gtest/gtest.h>

#include "CarStableFixture.h"

namespace {

using StableFixture::CarStableTest;

// Converts between a customisation record in the stable and a RideInfo, the description of a car,
// and compares what comes back. SetUp makes a custom car for its record and a ride with stock
// parts, and the tests change one side before calling WriteRideIntoRecord or WriteRecordIntoRide.
// Layers are numbered from the bottom in a ride and from the top in a record. Colour values become
// coarse steps in the record, so a value can return slightly changed.
class CustomizationRideTest : public CarStableTest {
protected:
    // A failed assertion here ends SetUp with mRecord still null. GoogleTest then skips the test
    // body, so the tests can use the pointer without a check.
    void SetUp() override
    {
        CarStableTest::SetUp();
        FECarRecord* car = Stable().CreateNewCustomCar(StockCar());
        ASSERT_NE(car, nullptr);
        mRecord = Stable().GetCustomizationRecordByHandle(car->Customization);
        mRide.Init(CarType(0), CarRenderUsage_Player, 0, 0, 0);
        mRide.SetStockParts();
    }
    // Adds a layer on top, since the current layer count is the next free index. The transform
    // values differ from one another so that swapped fields would show.
    void AddLayer(const char* vinyl, short x, bool mirror, unsigned char saturation)
    {
        const unsigned char l = static_cast<unsigned char>(mRide.GetNumVinylLayers());
        mRide.InsertVinylLayer(l);
        mRide.SetVinylPart(l, Find(CARSLOTID_VECTORVINYL, vinyl));
        mRide.SetVinylTransform(l, PackedVinylTransform{x, 0, 1, 2, 3, 4});
        mRide.SetVinylMirror(l, mirror);
        mRide.SetVinylColorHuePart(l, 2, Find(CARSLOTID_BODY_PAINT_SWATCH, "SWATCH_RED"));
        mRide.SetVinylColorSaturation(l, 2, saturation);
    }
    FECustomizationRecord* mRecord = nullptr;
    RideInfo mRide;
};

TEST_F(CustomizationRideTest, VinylLayersComeBackInTheirOrderWithTheTopLayerInSlotZero)
{
    AddLayer("VINYL_FLAME", 10, true, 255);
    AddLayer("VINYL_STAR", 20, false, 0);
    AddLayer("VINYL_FLAME", 30, false, 128);
    mRecord->WriteRideIntoRecord(&mRide);
    ASSERT_EQ(mRecord->GetNumVinylSlots(), 3);
    // The order is reversed on the way in: of three layers, layer 2 with x = 30 lands in slot 0
    // and layer 0 with x = 10 in slot 2.
    EXPECT_EQ(mRecord->GetVinylTransform(0)->translationX, 30) << "slot 0 is the top layer";

    RideInfo back;
    back.Init(CarType(0), CarRenderUsage_Player, 0, 0, 0);
    // The target ride gets two layers of its own first, to show that writing a record replaces the
    // layers instead of adding to them.
    back.InsertVinylLayer(0);
    back.SetVinylPart(0, Find(CARSLOTID_VECTORVINYL, "VINYL_STAR"));
    back.InsertVinylLayer(1);
    mRecord->WriteRecordIntoRide(&back, -1);
    ASSERT_EQ(back.GetNumVinylLayers(), 3) << "the ride's own layers are gone";
    const struct {
        const char* vinyl;
        short x;
        bool mirror;
        unsigned char saturation;
    } layers[] = {{"VINYL_FLAME", 10, true, 255}, {"VINYL_STAR", 20, false, 0}, {"VINYL_FLAME", 30, false, 145}};
    // Saturation 128 comes back as 145. It is 14 - 128 * 14 / 255 = 6.97, cut to step 6, and step
    // 6 gives 255 * 8 / 14 = 145. The ends 0 and 255 map to steps 14 and 0 and survive unchanged.
    for (unsigned char l = 0; l < 3; ++l) {
        SCOPED_TRACE(l);
        EXPECT_STREQ(back.GetVinylPart(l)->GetName(), layers[l].vinyl);
        EXPECT_EQ(back.GetVinylTransform(l).translationX, layers[l].x);
        EXPECT_EQ(back.GetVinylTransform(l).scaleY, 4);
        EXPECT_EQ(back.GetVinylMirror(l), layers[l].mirror);
        EXPECT_STREQ(back.GetVinylColorHuePart(l, 2)->GetName(), "SWATCH_RED");
        EXPECT_EQ(back.GetVinylColorSaturation(l, 2), layers[l].saturation) << "through a step of 14";
        EXPECT_EQ(back.GetVinylColorHuePart(l, 0), nullptr);
    }
}

TEST_F(CustomizationRideTest, ColourStepsBecomeValuesAtTheirEnds)
{
    // A slot colour needs a vinyl in the slot, so one is added before the loop.
    Stable().AddVinyl(mRecord->FirstVinylRecordIndex, Find(CARSLOTID_VECTORVINYL, "VINYL_STAR"));
    const struct {
        // Steps count downwards in value: saturation has 14 and brightness 9. Step 7 gives 255 * 7
        // / 14 = 127 after cutting, and step 3 gives 255 * 6 / 9 = 170.
        unsigned char s, b, saturation, brightness;
    } cases[] = {{14, 9, 0, 0}, {0, 0, 255, 255}, {7, 3, 127, 170}};
    for (const auto& c : cases) {
        FeCust::ColourPartData colour;
        colour.s = c.s;
        colour.b = c.b;
        mRecord->SetVinylSlotColour(0, VINYL_COLOUR1, colour);
        mRecord->WriteRecordIntoRide(&mRide, -1);
        EXPECT_EQ(mRide.GetVinylColorSaturation(0, 1), c.saturation) << int(c.s);
        EXPECT_EQ(mRide.GetVinylColorBrightness(0, 1), c.brightness) << int(c.b);
    }
}

TEST_F(CustomizationRideTest, APaintWithoutAHueClearsTheRidesPaint)
{
    DBCarPart* group = Find(CARSLOTID_BODY_PAINT_GROUP, "GROUP_GLOSS");
    DBCarPart* swatch = Find(CARSLOTID_BODY_PAINT_SWATCH, "SWATCH_RED");
    FeCust::ColourPartData paint;
    paint.group = group;
    paint.hue = swatch;
    paint.s = 7;
    mRecord->SetPaint(0, paint);
    mRecord->WriteRecordIntoRide(&mRide, -1);
    ASSERT_TRUE(mRide.IsCustomPaintValid(0));
    mRecord->WriteRideIntoRecord(&mRide);
    EXPECT_EQ(mRecord->mPaint[0].s, 7) << "the ride's paint comes back as the same steps";
    // The record stores a part as its index in the part database, not as a pointer.
    EXPECT_EQ(mRecord->mPaint[0].hue, CarPartDB.GetPartIndex(swatch));

    // Both 0x7FFF and 0xFFFF count as no hue, so the field is set directly to try each. The ride
    // enters the loop with a valid paint, which must be cleared and not left over.
    for (unsigned short hue : {0x7FFF, 0xFFFF}) {
        paint.hue = nullptr;
        mRecord->SetPaint(0, paint);
        mRecord->mPaint[0].hue = hue;
        mRecord->WriteRecordIntoRide(&mRide, -1);
        EXPECT_FALSE(mRide.IsCustomPaintValid(0)) << std::hex << hue;
    }
    FeCust::ColourPartData untouched;
    // 99 is a marker: GetPaint leaves the output alone when the slot has no paint, so callers must
    // set their own defaults beforehand.
    untouched.s = 99;
    mRecord->GetPaint(2, &untouched);
    EXPECT_EQ(untouched.s, 99);
}

TEST_F(CustomizationRideTest, TheRearWheelSlotIsNeverWrittenIntoTheRecord)
{
    DBCarPart* hood = Find(CARSLOTID_HOOD, "HOOD");
    // The hood leaves its own slot, so the rear wheel entry is the one place from which it could
    // reach the record.
    mRide.SetPart(CARSLOTID_HOOD, nullptr);
    mRide.mPartsTable[CARSLOTID_REAR_WHEEL] = hood;  // as a description that follows its front wheel holds it
    mRecord->WriteRideIntoRecord(&mRide);
    EXPECT_FALSE(mRecord->IsPartInInventory(hood));
    // The counter-check: the same part in its own slot does reach the record.
    mRide.SetPart(CARSLOTID_HOOD, hood);
    mRecord->WriteRideIntoRecord(&mRide);
    EXPECT_TRUE(mRecord->IsPartInInventory(hood));
}

TEST_F(CustomizationRideTest, OnlyInstalledLeavesOnePartOfTheSlotWhereInstalledKeepsTheOld)
{
    DBCarPart* kit0 = Find(CARSLOTID_BODY, "BODY_KIT00");
    DBCarPart* kit2 = Find(CARSLOTID_BODY, "BODY_KIT02");
    const CarType x = CarType(0);
    ASSERT_TRUE(mRecord->SetInstalledPart(CARSLOTID_BODY, kit0, x, false));
    // With the last argument false the old kit stays in the inventory. With true the other parts
    // of the slot are removed, and a null part then leaves the slot without any.
    ASSERT_TRUE(mRecord->SetInstalledPart(CARSLOTID_BODY, kit2, x, false));
    EXPECT_EQ(mRecord->GetInstalledPart(x, CARSLOTID_BODY), kit2);
    EXPECT_TRUE(mRecord->IsPartInInventory(kit0)) << "kept, not fitted";
    ASSERT_TRUE(mRecord->SetInstalledPart(CARSLOTID_BODY, kit0, x, true));
    EXPECT_EQ(mRecord->GetInstalledPart(x, CARSLOTID_BODY), kit0);
    EXPECT_FALSE(mRecord->IsPartInInventory(kit2));
    ASSERT_TRUE(mRecord->SetInstalledPart(CARSLOTID_BODY, nullptr, x, true));
    EXPECT_FALSE(mRecord->IsPartInInventory(kit0));
}

TEST_F(CustomizationRideTest, AnAssignedRecordCopiesTheCarButKeepsItsHandleAndOwnLists)
{
    AddLayer("VINYL_STAR", 5, true, 0);
    mRecord->WriteRideIntoRecord(&mRide);
    mRecord->SetSculptZoneAmount(2, 1, 0.25f);
    FECarRecord* other = Stable().CreateNewCustomCar(StockCar());
    ASSERT_NE(other, nullptr);
    FECustomizationRecord& copy = *Stable().GetCustomizationRecordByHandle(other->Customization);
    // Counted while the second car already has its own list. The assignment frees that list and
    // takes an equally long one, so the number must not move.
    const int parts = FreeParts();
    copy = *mRecord;
    // The handle must stay, because the other car finds its record by it.
    EXPECT_EQ(copy.GetHandle(), other->Customization);
    EXPECT_NE(copy.FirstCarPartRecordIndex, mRecord->FirstCarPartRecordIndex);
    EXPECT_TRUE(copy.IsInstalledPartsEqual(*mRecord));
    EXPECT_EQ(copy.GetSculptZoneAmount(2, 1), 0.25f);
    ASSERT_EQ(copy.GetNumVinylSlots(), 1);
    EXPECT_TRUE(copy.GetVinylMirror(0));
    EXPECT_EQ(FreeParts(), parts) << "its own old list was freed for the copy";
    // Assigning a record to itself must not free the lists it is about to copy from.
    copy = copy;
    EXPECT_EQ(copy.GetNumVinylSlots(), 1);
}

}  // namespace
