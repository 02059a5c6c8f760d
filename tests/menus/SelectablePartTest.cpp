// Selectable parts over the stable's car "X": display name hashes, wheel
// sizes, the body-kit rule of an install, body-morph regions and paint
// parts' identity.
#include <gtest/gtest.h>

#include "CustomizeFixture.h"
#include "menus/customize/SelectablePart.h"

namespace {

using CustomizeFixture::CustomizeTest;

// Exercises selectable parts built on the stack around catalogue entries that Find looks up by
// slot and name. The queries are compared with tables of expected values, while installs write
// into the stable's record and are read back through Installed or GetPaint. Standard parts,
// body-morph slots and paint parts are covered in turn. Where a test installs several parts in a
// row, they share one record, so each step starts from what the step before it left behind.
class SelectablePartTest : public CustomizeTest {};

TEST_F(SelectablePartTest, NameHashesFallBackFromTheLanguageHashToTheNameToAFixedText)
{
    // The WHEEL_18_SPOKE row expects a hash over its first eight characters, so the style that
    // follows the size does not enter into it. BAD_SPOILER stands for a part that ends up at the
    // fixed text.
    const struct {
        int slot;
        const char* part;
        unsigned int expected;
    } cases[] = {
        {CARSLOTID_SPOILER, "NAMED_SPOILER", 0x1234u},
        {CARSLOTID_FRONT_WHEEL, "RIM", bStringHash("RIM")},  // under 6 characters: the whole name
        {CARSLOTID_FRONT_WHEEL, "WHEEL_18_SPOKE", bStringHash("WHEEL_18")},
        {CARSLOTID_SPOILER, "BAD_SPOILER", StandardSelectablePart::kFallbackNameHash},
    };
    for (const auto& c : cases) {
        StandardSelectablePart part(Find(c.slot, c.part), static_cast<CAR_SLOT_ID>(c.slot));
        // A part without a catalogue entry has name hash 0, a separate case tested below, so a
        // name that Find cannot resolve has to stop the test here.
        ASSERT_NE(part.GetPart(), nullptr) << c.part;
        EXPECT_EQ(part.GetNameHash(), c.expected) << c.part;
        EXPECT_EQ(part.GetDescriptionHash(), c.expected) << c.part;
    }
    StandardSelectablePart none(nullptr, CARSLOTID_SPOILER);
    EXPECT_EQ(none.GetNameHash(), 0u);
    StandardSelectablePart overridden(Find(CARSLOTID_SPOILER, "NAMED_SPOILER"), CARSLOTID_SPOILER);
    // The entry's own hash is 0x1234, as the table shows. Reading 0x77 from the copy therefore
    // proves both that the override wins and that the copy took it over.
    overridden.mOverrideNameHash = 0x77u;
    StandardSelectablePart copy(&overridden);
    EXPECT_EQ(copy.GetNameHash(), 0x77u) << "a copy keeps the override";
    EXPECT_EQ(copy.GetSlotId(), CARSLOTID_SPOILER);
}

TEST_F(SelectablePartTest, OnlyRimsOf17To21InchesReportTheirSize)
{
    // RIM has no digits in its name and still expects 17, so the name alone cannot be the source
    // of the size. The 16 and 22 inch rows sit just outside the range and expect 0.
    const struct {
        const char* part;
        unsigned char size;
    } cases[] = {{"WHEEL_16_SPOKE", 0}, {"RIM", 17}, {"WHEEL_18_SPOKE", 18}, {"WHEEL_21_SPOKE", 21}, {"WHEEL_22_SPOKE", 0}};
    for (const auto& c : cases) {
        StandardSelectablePart wheel(Find(CARSLOTID_FRONT_WHEEL, c.part), CARSLOTID_FRONT_WHEEL);
        EXPECT_EQ(wheel.GetWheelSize(), c.size) << c.part;
    }
}

TEST_F(SelectablePartTest, ABodyInstallKeepsTheKitPiecesInStep)
{
    FECustomizationRecord& record = *mRecord;
    // Emptying the three slots first means that the kit-0 pieces found afterwards can only have
    // come from the body's install.
    for (int slot : {CARSLOTID_FRONT_BUMPER, CARSLOTID_REAR_BUMPER, CARSLOTID_SKIRT}) record.UnInstallPart(CarType(0), slot);

    // A plain body on a car without bumpers or skirt: the car's kit-0 pieces.
    StandardSelectablePart plain(Find(CARSLOTID_BODY, "X_KIT00_BODY"), CARSLOTID_BODY);
    EXPECT_TRUE(plain.Install(&record, false));
    EXPECT_EQ(Installed(record, CARSLOTID_BODY), "X_KIT00_BODY");
    EXPECT_EQ(Installed(record, CARSLOTID_FRONT_BUMPER), "X_KIT00_FRONT_BUMPER");
    EXPECT_EQ(Installed(record, CARSLOTID_REAR_BUMPER), "X_KIT00_REAR_BUMPER");
    EXPECT_EQ(Installed(record, CARSLOTID_SKIRT), "X_KIT00_SKIRT");

    // A kit body brings its own: the separate pieces go.
    StandardSelectablePart kit(Find(CARSLOTID_BODY, "X_KIT03_BODY"), CARSLOTID_BODY);
    kit.Install(&record, false);
    EXPECT_EQ(Installed(record, CARSLOTID_BODY), "X_KIT03_BODY");
    for (int slot : {CARSLOTID_FRONT_BUMPER, CARSLOTID_REAR_BUMPER, CARSLOTID_SKIRT})
        EXPECT_EQ(Installed(record, slot), "(none)") << slot;

    // A front bumper on the kit body: the plain body back, with the missing
    // rear bumper and skirt, and the chosen front bumper, not the kit-0 one.
    StandardSelectablePart bumper(Find(CARSLOTID_FRONT_BUMPER, "FRONT_BUMPER_PLAIN"), CARSLOTID_FRONT_BUMPER);
    bumper.Install(&record, false);
    EXPECT_EQ(Installed(record, CARSLOTID_BODY), "X_KIT00_BODY");
    EXPECT_EQ(Installed(record, CARSLOTID_FRONT_BUMPER), "FRONT_BUMPER_PLAIN");
    EXPECT_EQ(Installed(record, CARSLOTID_REAR_BUMPER), "X_KIT00_REAR_BUMPER");
    EXPECT_EQ(Installed(record, CARSLOTID_SKIRT), "X_KIT00_SKIRT");
    // The bumper's install put X_KIT00_BODY back, so the kit body, installed one step earlier,
    // must no longer count as installed.
    EXPECT_TRUE(bumper.GetIsInstalled(&record, CarType(0)));
    EXPECT_FALSE(kit.GetIsInstalled(&record, CarType(0)));
}

TEST_F(SelectablePartTest, SlotsWithoutABodyMorphRegionAreReported)
{
    EXPECT_EQ(KurvikSelectablePart::ConvertSlotToRegion(CARSLOTID_HOOD), RegionHoods);
    EXPECT_EQ(KurvikSelectablePart::ConvertSlotToRegion(CARSLOTID_FRONT_WHEEL), RegionWheels);
    // This has to be checked before the unmapped slot is tried, because that conversion records a
    // failure text. An unmapped slot also returns RegionNum, so a caller must test for that value
    // before using it as a region.
    EXPECT_TRUE(LastFailure().empty());
    EXPECT_EQ(KurvikSelectablePart::ConvertSlotToRegion(CARSLOTID_BODY), RegionNum);
    EXPECT_EQ(LastFailure(), "Mapping CAR_SLOT_ID to KurvikRegionID failed!!!!");
}

TEST_F(SelectablePartTest, PaintPartsAreAllTheSamePartAndInstallOnlyIntoAPaintSlot)
{
    DBCarPart* red = Find(CARSLOTID_BODY_PAINT_SWATCH, "SWATCH_RED");
    DBCarPart* gloss = Find(CARSLOTID_BODY_PAINT_GROUP, "GROUP_GLOSS");
    PaintSelectablePart body(red, CARSLOTID_BODY_PAINT_SWATCH, gloss, 3, 4);
    PaintSelectablePart wheels(red, CARSLOTID_WHEEL_PAINT_SWATCH, nullptr, 5, 6);
    // The two parts differ in slot, group and numbers and still compare equal, so IsEqualTo cannot
    // be used to tell one paint from another.
    EXPECT_TRUE(body.IsEqualTo(&wheels)) << "unique id 0 for every paint";
    StandardSelectablePart spoiler(Find(CARSLOTID_SPOILER, "NAMED_SPOILER"), CARSLOTID_SPOILER);
    EXPECT_FALSE(body.IsEqualTo(&spoiler));
    EXPECT_EQ(wheels.GetDescriptionHash(), PaintSelectablePart::kNoGroupDescriptionHash);

    EXPECT_FALSE(body.Install(nullptr, false));
    // The record is valid here and the slot is not a paint slot, so the refusal comes from the
    // slot alone; the line above covers a null record.
    PaintSelectablePart nowhere(red, CARSLOTID_SPOILER, gloss, 1, 1);
    EXPECT_FALSE(nowhere.Install(mRecord, false));
    // The paint read back below means something only if this install succeeded, hence the fatal
    // check.
    ASSERT_TRUE(body.Install(mRecord, false));
    FeCust::ColourPartData paint;
    mRecord->GetPaint(0, &paint);
    EXPECT_EQ(paint.hue, red);
    EXPECT_EQ(paint.group, gloss);
    // CopyPartForCart hands back a heap object that the caller must delete, which the unique_ptr
    // does here.
    std::unique_ptr<ISelectablePart> copy(body.CopyPartForCart());
    EXPECT_EQ(copy->GetSlotId(), CARSLOTID_BODY_PAINT_SWATCH);
    EXPECT_EQ(copy->GetDescriptionHash(), body.GetDescriptionHash());
}

}  // namespace
