// Car descriptions: detail ranges, parts with their kit damage parts, paint
// previews, vinyl layers, custom paints and the saved customisation.
#include "RideFixture.h"
#include "attrib/VaultTestSupport.h"
#include "cars/FrontEndRenderingCar.h"
#include "cars/VehicleCustomizations.h"
#include "database/carstable/FECarRecord.h"
#include "host/os/OSReport.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "support/DatabaseAside.h"

using namespace CarFixture;

// The tests build RideInfo objects, fit parts that Find picks from the fixture's database, and
// read the slots back by pointer or, through NameIn, by name. The early ones check rules inside
// one object, such as slots that refuse a part and damage parts that follow the body and bumpers.
// Later ones send a car through another form, such as a report text, a VehicleCustomizations or a
// PresetCar chunk, and compare what comes out. Steps inside a test build on one another, so moving
// a SetPart call can change later expectations.
TEST_F(RideTest, InitSetsDetailRangesByUseAndType)
{
    struct Case {
        CarType type;
        CarRenderUsage usage;
        int min, max, feMin, feMax, tyreMax;
    };
    // In these rows the front-end range follows the type, while the other range also depends on
    // the usage: type 0 gets 1 to 4 as the player and 2 to 4 as an AI racer, with 1 to 4 in the
    // front end both times. The NIS usage sets the ordinary and tyre levels to 0 but not the
    // front-end range.
    const Case cases[] = {
        {CarType(0), CarRenderUsage_Player, 1, 4, 1, 4, 3},  {CarType(0), CarRenderUsage_AIRacer, 2, 4, 1, 4, 3},
        {CarType(2), CarRenderUsage_AITraffic, 2, 4, 2, 4, 3}, {CarType(2), CarRenderUsage_Player, 2, 4, 2, 4, 3},
        {CarType(3), CarRenderUsage_AICop, 2, 3, 1, 3, 3},   {CarType(0), carRenderUsage_NISCar, 0, 0, 1, 4, 0},
    };
    for (const Case& c : cases) {
        RideInfo ride;
        ride.Init(c.type, c.usage, 0, 0, 0);
        EXPECT_EQ(ride.mMinLodLevel, c.min) << c.type << "/" << c.usage;
        EXPECT_EQ(ride.mMaxLodLevel, c.max) << c.type << "/" << c.usage;
        EXPECT_EQ(ride.mMinFELodLevel, c.feMin) << c.type << "/" << c.usage;
        EXPECT_EQ(ride.mMaxFELodLevel, c.feMax) << c.type << "/" << c.usage;
        EXPECT_EQ(ride.mMaxTireLodLevel, c.tyreMax) << c.type << "/" << c.usage;
        EXPECT_FALSE(ride.IsPartEnabled(CARSLOTID_FRONT_OFFROAD_WHEEL));
        EXPECT_TRUE(ride.IsPartEnabled(CARSLOTID_FRONT_WHEEL));
    }
    // Type 86 is out of range, so construction must trip the check. The search is for the checked
    // expression alone, which leaves the rest of the message free to change.
    EXPECT_NE(FailureOf([] { RideInfo ride(CarType(86), 0, 0, 0); }).find("type < NUM_CARTYPES"), std::string::npos);
}

TEST_F(RideTest, DamageSlotsAndTheRearWheelIgnoreSetPart)
{
    RideInfo ride(CarType(0), 0, 0, 0);
    for (int slot : {CARSLOTID_REAR_WHEEL, CARSLOTID_DAMAGE0_FRONTRIGHT, CARSLOTID_DAMAGE0_FRONT}) {
        // A real part is offered, so the null read back shows that the call was ignored.
        ride.SetPart(slot, Find(CARSLOTID_HOOD, "HOOD"));
        EXPECT_EQ(ride.GetPart(slot), nullptr) << slot;
    }
}

// No step here sets a damage slot directly; they change as a side effect of fitting a body or
// bumper. What is fitted so far decides each result, so the order of the SetPart calls is part of
// the test.
TEST_F(RideTest, KitPartsBringTheirDamageParts)
{
    RideInfo ride(CarType(0), 0, 0, 0);
    ride.SetPart(CARSLOTID_SKIRT, Find(CARSLOTID_SKIRT, "SKIRT_PLAIN"));
    ride.SetPart(CARSLOTID_FRONT_BUMPER, Find(CARSLOTID_FRONT_BUMPER, "FRONT_BUMPER_KIT03"));
    EXPECT_STREQ(NameIn(ride, CARSLOTID_DAMAGE0_FRONT), "X_KIT03_DAMAGE0_FRONT");
    // A kit-2 body fills the corners from its wide-kit prefix (the skirt is
    // not morphable) and the rear (no bumper); the morphable front keeps its own.
    ride.SetPart(CARSLOTID_BODY, Find(CARSLOTID_BODY, "BODY_KIT02"));
    // The slot's name completes the part's name, so the rear-left slot must hold
    // X_KITW02_DAMAGE0_REARLEFT. The front slot is left out of the loop because the kit-3 bumper
    // still decides it.
    for (int slot : {CARSLOTID_DAMAGE0_FRONTLEFT, CARSLOTID_DAMAGE0_FRONTRIGHT, CARSLOTID_DAMAGE0_REAR,
                     CARSLOTID_DAMAGE0_REARLEFT, CARSLOTID_DAMAGE0_REARRIGHT})
        EXPECT_STREQ(NameIn(ride, slot), (std::string("X_KITW02_") + GetCarSlotNameFromID(slot)).c_str());
    EXPECT_STREQ(NameIn(ride, CARSLOTID_DAMAGE0_FRONT), "X_KIT03_DAMAGE0_FRONT");
    // A plain bumper leaves the damage parts; no body clears those of plain kit parts.
    ride.SetPart(CARSLOTID_FRONT_BUMPER, Find(CARSLOTID_FRONT_BUMPER, "FRONT_BUMPER_PLAIN"));
    EXPECT_STREQ(NameIn(ride, CARSLOTID_DAMAGE0_FRONT), "X_KIT03_DAMAGE0_FRONT");
    // The front bumper no longer belongs to a kit, so taking the body off empties the front damage
    // slot as well as the corner.
    ride.SetPart(CARSLOTID_BODY, nullptr);
    EXPECT_EQ(ride.GetPart(CARSLOTID_DAMAGE0_FRONT), nullptr);
    EXPECT_EQ(ride.GetPart(CARSLOTID_DAMAGE0_REARLEFT), nullptr);
    // Damage parts are valid only with a body of their kit.
    EXPECT_FALSE(ride.IsPartValidForSlot(CARSLOTID_DAMAGE0_REARLEFT, Find(CARSLOTID_DAMAGE0_REARLEFT, "X_KITW02_DAMAGE0_REARLEFT")));
    ride.SetPart(CARSLOTID_BODY, Find(CARSLOTID_BODY, "BODY_KIT02"));
    EXPECT_TRUE(ride.IsPartValidForSlot(CARSLOTID_DAMAGE0_REARLEFT, Find(CARSLOTID_DAMAGE0_REARLEFT, "X_KITW02_DAMAGE0_REARLEFT")));
}

TEST_F(RideTest, PreviewingACaliperPaintHidesTheFrontWheel)
{
    RideInfo ride(CarType(0), 0, 0, 0);
    ride.SetPreviewPart(Find(CARSLOTID_BASE_PAINT, "PAINT_CALIPER"));
    ride.UpdatePartsEnabled();
    EXPECT_FALSE(ride.IsPartEnabled(CARSLOTID_FRONT_WHEEL));
    // A second preview with another paint must bring the wheel back, so the hiding may not stick.
    ride.SetPreviewPart(Find(CARSLOTID_BASE_PAINT, "PAINT_SILVER"));
    ride.UpdatePartsEnabled();
    EXPECT_TRUE(ride.IsPartEnabled(CARSLOTID_FRONT_WHEEL));
}

TEST_F(RideTest, StockPartsAreTheFirstOfLevelZero)
{
    RideInfo ride(CarType(0), 0, 0, 0);
    ride.SetStockParts();
    EXPECT_STREQ(NameIn(ride, CARSLOTID_BODY), "BODY_KIT00");
    EXPECT_STREQ(NameIn(ride, CARSLOTID_FRONT_BUMPER), "FRONT_BUMPER_PLAIN");
    EXPECT_STREQ(NameIn(ride, CARSLOTID_VINYL_COLOUR), "VINYL_L1_COLOR01");
    // The vector vinyl slot has to stay empty on a stock car, because a part there takes the place
    // of the whole list of vinyl layers.
    EXPECT_EQ(ride.GetPart(CARSLOTID_VECTORVINYL), nullptr);
}

// The default skin is reached in two steps: the ecar record gives a hash, and the preset skin
// chunk supplies the paint under that name. Both are loaded before SetStockParts, which does the
// lookup.
TEST_F(RideTest, StockCarWearsTheDefaultPresetSkinItsRecordNames)
{
    PresetSkin skin{};
    std::strcpy(skin.PresetName, "SKIN_X");
    skin.BodyPaint = {static_cast<int>(bStringHash("GROUP_GLOSS")), static_cast<int>(bStringHash("SWATCH_RED")), 0.5f, 0.5f};
    ChunkWriter w;
    CarDataWriter::AddPresetSkins(w, {skin});
    LoadedCarChunks skins(w.GetBuffer());
    skins.Load();

    DatabaseAside aside;
    VaultWriter::VaultBuilder db("db");
    db.AddDatabase();
    db.AddClass("ecar");
    // The record is keyed by the type name in lower case.
    db.AddCollection("ecar", "x")->SetUInt("DefaultPresetSkin", FEHashUpper("SKIN_X"));
    std::vector<uint8_t> pack = VaultWriter::BuildVaultPack({&db});
    Attrib::Vault* vault = LoadAttributeVaultFromPack("TEST.BIN", "db", pack.data(), static_cast<unsigned int>(pack.size()));
    // Stopping here keeps a null vault from reaching UnloadVault. The EXPECT checks further down
    // do not end the test, so the unload still runs when one of them fails.
    ASSERT_NE(vault, nullptr);

    RideInfo ride(CarType(0), 0, 0, 0);
    EXPECT_FALSE(ride.IsCustomPaintValid(0));
    ride.SetStockParts();
    EXPECT_TRUE(ride.IsCustomPaintValid(0));
    EXPECT_STREQ(NameIn(ride, CARSLOTID_BODY), "BODY_KIT00");
    VaultTest::UnloadVault("db", vault, true);
}

// The report hook is a lambda without captures, so the text it receives has to go to a variable
// outside the test body.
std::string gDump;

TEST_F(RideTest, PresetDumpListsPartsPaintsLayersAndTheDisplayCarsShape)
{
    RideInfo ride(CarType(0), 0, 0, 0);
    ride.SetStockParts();
    ride.SetPart(CARSLOTID_HOOD, nullptr);
    CarPaintPart paint;
    ASSERT_TRUE(paint.SetUpCarPartColor(Find(CARSLOTID_BODY_PAINT_GROUP, "GROUP_GLOSS"),
                                        Find(CARSLOTID_BODY_PAINT_SWATCH, "SWATCH_RED"), 0.5f, 0.25f));
    // Paint 1 is set and paint 0 is left alone, so the dump must hold a line of each sort: "0 0"
    // followed by zeros, and "1 1" with the two hashes, 0.5 and 0.25.
    ride.SetCustomPaint(1, &paint);
    ride.InsertVinylLayer(0);
    ride.SetVinylPart(0, Find(CARSLOTID_VECTORVINYL, "VINYL_STAR"));
    ride.SetVinylTransform(0, PackedVinylTransform{-120, 45, 7, 8, 9, 10});
    FrontEndRenderingCar shown(nullptr, 0);  // listed, without render data
    shown.mRideInfo.Init(CarType(0), CarRenderUsage_Player, 0, 0, 0);
    // The sculpt amounts in the dump come from the displayed car, not from ride, whose own mKurvik
    // is left untouched. They are printed as percentages: 0.37 in zone 2 becomes 37.000000, the
    // third number of the ROOFHEIGHT line.
    shown.mRideInfo.mKurvik.mRegionList[RegionRoofHeight].SetSculptZoneAmount(2, 0.37f);
    FECarRecord record;
    record.FilterBits = 0x00010006;

    gDump.clear();
    // The previous hook is put back straight after the dump, before the checks run, so a failing
    // check cannot leave the capture in place.
    const OSHostReportHook saved = OSHostSetReportHook([](const char* text) { gDump += text; });
    ride.DumpForPreset(&record);
    OSHostSetReportHook(saved);

    char line[128];
    std::snprintf(line, sizeof line, "PartSlot=%-32s 0x%08x //displayname=BODY_KIT00\n", "BODY", bStringHash("BODY_KIT00"));
    // The entries are std::string objects, so line is copied here and its buffer can be reused for
    // the hood further down. The VINYLPART entry stops at 0x, so that part's hash is not compared.
    const std::string expected[] = {
        "PRESET_CAR:\nPresetName=FillMe\nCARTYPENAME=X\n",
        "CARFILTERBITS=0x00010006\n",
        line,
        "CUSTOMPAINT 0 0 0x00000000 0x00000000 0.000000 0.000000 \n",
        "VINYLLAYER VINYLPART 0x" ,
        "VINYLTRANSFORM -120   45   7   8   9  10 ",
        "KURVIK ROOFHEIGHT 0.000000 0.000000 37.000000 ",
        "----------------End cut--------------------------------\n",
    };
    for (const std::string& text : expected) EXPECT_NE(gDump.find(text), std::string::npos) << text;
    char paintLine[96];
    std::snprintf(paintLine, sizeof paintLine, "CUSTOMPAINT 1 1 0x%08x 0x%08x 0.500000 0.250000 \n",
                  bStringHash("GROUP_GLOSS"), bStringHash("SWATCH_RED"));
    EXPECT_NE(gDump.find(paintLine), std::string::npos) << gDump;
    std::snprintf(line, sizeof line, "PartSlot=%-32s REMOVE_PART\n", GetCarSlotNameFromID(CARSLOTID_HOOD));
    EXPECT_NE(gDump.find(line), std::string::npos);
}

TEST_F(RideTest, VinylLayersInsertDeleteAndMirror)
{
    RideInfo ride(CarType(0), 0, 0, 0);
    EXPECT_EQ(ride.GetVinylAllLayersChecksum(), 0xFFFFFFFFu);
    DBCarPart* flame = Find(CARSLOTID_VECTORVINYL, "VINYL_FLAME");
    DBCarPart* star = Find(CARSLOTID_VECTORVINYL, "VINYL_STAR");
    for (unsigned char i = 0; i < 3; ++i) {
        ride.InsertVinylLayer(i);
        ride.SetVinylPart(i, star);
    }
    ride.SetVinylPart(1, flame);  // mirrored by its part
    // Three layers exist, so index 7 ends up as 3 and the list becomes star, flame, star, empty.
    ride.InsertVinylLayer(7);     // beyond the count: appended
    EXPECT_EQ(ride.GetNumVinylLayers(), 4);
    EXPECT_EQ(ride.GetVinylPart(3), nullptr);
    // Inserting at the front moves the others up by one: empty, star, flame, star, empty. The
    // flame goes from 1 to 2 and takes its mirror flag with it.
    ride.InsertVinylLayer(0);
    EXPECT_EQ(ride.GetVinylPart(2), flame);
    EXPECT_TRUE(ride.GetVinylMirror(2));
    EXPECT_FALSE(ride.GetVinylMirror(1));
    EXPECT_EQ(ride.GetVinylPart(9), nullptr);
    const unsigned int before = ride.GetVinylAllLayersChecksum();
    ride.SetVinylColorSaturation(2, 0, 77);
    EXPECT_NE(ride.GetVinylAllLayersChecksum(), before);
    // The same layers in another order make another skin.
    RideInfo ordered(CarType(0), 0, 0, 0), swapped(CarType(0), 0, 0, 0);
    for (unsigned char i = 0; i < 2; ++i) {
        ordered.InsertVinylLayer(i);
        swapped.InsertVinylLayer(i);
        ordered.SetVinylPart(i, i == 0 ? flame : star);
        swapped.SetVinylPart(i, i == 0 ? star : flame);
        // The mirror is cleared after the part is set, because setting the flame turns it on. With
        // both flags off, the two cars differ in layer order alone.
        ordered.SetVinylMirror(i, false);
        swapped.SetVinylMirror(i, false);
    }
    EXPECT_NE(ordered.GetVinylAllLayersChecksum(), swapped.GetVinylAllLayersChecksum());
    // The list is now star, flame, star, empty; the flame returns to index 1 with its mirror flag
    // and its saturation of 77.
    ride.DeleteVinylLayer(0);
    EXPECT_EQ(ride.GetVinylPart(1), flame);
    EXPECT_TRUE(ride.GetVinylMirror(1));
    EXPECT_EQ(ride.GetVinylColorSaturation(1, 0), 77);
    ride.DeleteVinylLayer(9);
    EXPECT_EQ(ride.GetNumVinylLayers(), 4);
    // A lone vector vinyl stands for every layer.
    ride.SetPart(CARSLOTID_VECTORVINYL, star);
    // The part in the slot hides the four stored layers: the count drops to 1, index 5 returns the
    // star although index 9 gave null before, and the checksum becomes the hash of the part's
    // name.
    EXPECT_EQ(ride.GetNumVinylLayers(), 1);
    EXPECT_EQ(ride.GetVinylPart(5), star);
    EXPECT_EQ(ride.GetVinylAllLayersChecksum(), bStringHash("VINYL_STAR"));
}

TEST_F(RideTest, CustomPaintIsKept)
{
    RideInfo ride(CarType(0), 0, 0, 0);
    CarPaintPart paint;
    ASSERT_TRUE(paint.SetUpCarPartColor(Find(CARSLOTID_BODY_PAINT_GROUP, "GROUP_GLOSS"),
                                        Find(CARSLOTID_BODY_PAINT_SWATCH, "SWATCH_RED"), 0.5f, 0.75f));
    ride.SetCustomPaint(0, &paint);
    EXPECT_TRUE(ride.IsCustomPaintValid(0));
    EXPECT_FALSE(ride.IsCustomPaintValid(1));
    EXPECT_FALSE(ride.IsCustomPaintValid(2));
    CarPaintPart* kept = nullptr;
    ride.GetCustomPaintInfo(0, &kept);
    ASSERT_NE(kept, nullptr);
    // The ride must hand out its own copy, so the caller's paint may change or go out of scope
    // afterwards.
    EXPECT_NE(kept, &paint);
    EXPECT_EQ(kept->paintRecord.saturation, 0.5f);
    EXPECT_EQ(ride.GetCustomPaint(0)->feData.EnvmapMinR, paint.GetLightMaterial()->feData.EnvmapMinR);
    ride.SetCustomPaint(0, nullptr);
    EXPECT_FALSE(ride.IsCustomPaintValid(0));
    EXPECT_EQ(ride.GetCustomPaint(0), nullptr);
}

TEST_F(RideTest, SavedCustomisationRestoresTheCar)
{
    RideInfo ride(CarType(0), 0, 0, 0);
    ride.SetStockParts();
    ride.SetPart(CARSLOTID_BODY, Find(CARSLOTID_BODY, "BODY_KIT02"));
    ride.SetPart(CARSLOTID_FRONT_BUMPER, Find(CARSLOTID_FRONT_BUMPER, "FRONT_BUMPER_KIT03"));
    // Hood and skirt are both emptied but come back differently: the skirt stays empty after the
    // round trip, while the hood is replaced by the stock one.
    ride.SetPart(CARSLOTID_HOOD, nullptr);
    ride.SetPart(CARSLOTID_SKIRT, nullptr);
    CarPaintPart paint;
    paint.SetUpCarPartColor(Find(CARSLOTID_BODY_PAINT_GROUP, "GROUP_GLOSS"), Find(CARSLOTID_BODY_PAINT_SWATCH, "SWATCH_RED"),
                            0.25f, 0.5f);
    ride.SetCustomPaint(1, &paint);
    // Layer 0 is left without a part, so the round trip has to keep an empty layer in place;
    // dropping it would move the flame from 1 to 0.
    ride.InsertVinylLayer(0);
    ride.InsertVinylLayer(1);
    ride.SetVinylPart(1, Find(CARSLOTID_VECTORVINYL, "VINYL_FLAME"));
    ride.SetVinylColorHuePart(1, 2, Find(CARSLOTID_VINYL_COLOUR, "VINYL_L1_COLOR01"));
    ride.SetVinylColorBrightness(1, 2, 90);
    ride.SetVinylTransform(1, PackedVinylTransform{-120, 45, 7, 8, 9, 10});
    ride.mKurvik.mRegionList[RegionRoofHeight].SetSculptZoneAmount(2, 0.37f);
    ride.mKurvik.mRegionList[RegionFrontBumper].SetSculptZoneAmount(0, 1.0f);

    VehicleCustomizations saved;
    saved.ReadFrom(&ride);
    // SetStockParts is not called on restored, so WriteTo has to supply the parts compared below.
    RideInfo restored(CarType(0), 0, 0, 0);
    saved.WriteTo(&restored);
    // Custom paints take the place of the paint group and swatch parts, and
    // a car without a hood gets its stock hood back.
    for (int slot = 0; slot < CARSLOTID_NUM; ++slot) {
        if (slot == CARSLOTID_HOOD || (slot >= CARSLOTID_BODY_PAINT_GROUP && slot <= CARSLOTID_BODY_PAINT_SWATCH) ||
            slot == CARSLOTID_WHEEL_PAINT_GROUP || slot == CARSLOTID_WHEEL_PAINT_SWATCH)
            continue;
        EXPECT_EQ(restored.mPartsTable[slot], ride.mPartsTable[slot]) << GetCarSlotNameFromID(slot);
    }
    EXPECT_EQ(ride.GetPart(CARSLOTID_SKIRT), nullptr);
    EXPECT_STREQ(NameIn(restored, CARSLOTID_HOOD), "HOOD");
    EXPECT_TRUE(restored.IsCustomPaintValid(1));
    EXPECT_FALSE(restored.IsCustomPaintValid(0));
    EXPECT_EQ(restored.GetNumVinylLayers(), 2);
    EXPECT_EQ(restored.GetVinylPart(0), nullptr);
    EXPECT_EQ(restored.GetVinylPart(1), ride.GetVinylPart(1));
    EXPECT_TRUE(restored.GetVinylMirror(1));
    EXPECT_EQ(restored.GetVinylColorHuePart(1, 2), ride.GetVinylColorHuePart(1, 2));
    EXPECT_EQ(restored.GetVinylColorBrightness(1, 2), 90);
    EXPECT_EQ(restored.GetVinylTransform(1).translationX, -120);
    EXPECT_EQ(restored.GetVinylTransform(1).scaleY, 10);
    EXPECT_NEAR(restored.mKurvik.mRegionList[RegionRoofHeight].GetSculptZoneAmount(2), 0.37f, 0.01f);
    EXPECT_NEAR(restored.mKurvik.mRegionList[RegionFrontBumper].GetSculptZoneAmount(0), 1.0f, 0.01f);
    EXPECT_EQ(restored.GetVinylAllLayersChecksum(), ride.GetVinylAllLayersChecksum());
}

TEST_F(RideTest, PresetCarFillsPartsPaintsLayersAndMorphs)
{
    PresetCar preset;
    // Zeroing the whole record leaves the parts, paints and layers that are not set below with a
    // hash or flag of 0.
    std::memset(static_cast<void*>(&preset), 0, sizeof(preset));
    std::strcpy(preset.CarTypeName, "X");
    std::strcpy(preset.PresetName, "X_PRESET");
    preset.PartNameHashes[CARSLOTID_BODY] = static_cast<int>(bStringHash("BODY_KIT02"));
    preset.PartNameHashes[CARSLOTID_HOOD] = static_cast<int>(bStringHash("NO_SUCH_HOOD"));
    preset.customPaintsValid[0] = 1;
    preset.customPaints[0] = {static_cast<int>(bStringHash("GROUP_GLOSS")), static_cast<int>(bStringHash("SWATCH_RED")),
                              0.5f, 1.0f};
    preset.customPaintsValid[1] = 1;
    preset.customPaints[1] = {static_cast<int>(bStringHash("GROUP_GLOSS")),
                              static_cast<int>(bStringHash("SWATCH_MISSING")), 0.5f, 1.0f};
    // The one layer with a part sits at index 3 and must arrive as layer 0, since the empty layers
    // before it are skipped.
    preset.VinylLayers[3].vinylPartNameHash = bStringHash("VINYL_FLAME");
    preset.VinylLayers[3].colors[0] = {bStringHash("VINYL_L1_COLOR01"), 10, 20, {}};
    // Presets hold sculpt amounts in hundredths, so 40 must be read back as 0.4.
    preset.KurvikPoseValues[7][2] = 40;
    ChunkWriter w;
    CarDataWriter::AddPresetCars(w, {preset});
    LoadedCarChunks chunks(w.GetBuffer());
    ASSERT_EQ(chunks.Load(), 1);
    ASSERT_NE(FindFEPresetCar(FEHashUpper("x_preset")), nullptr);

    RideInfo ride;
    ride.FillWithPreset(FEHashUpper("X_PRESET"));
    EXPECT_EQ(ride.Type, CarType(0));
    EXPECT_STREQ(NameIn(ride, CARSLOTID_BODY), "BODY_KIT02");
    EXPECT_EQ(ride.GetPart(CARSLOTID_HOOD), nullptr);  // unknown parts leave the slot empty
    EXPECT_TRUE(ride.IsCustomPaintValid(0));
    EXPECT_FALSE(ride.IsCustomPaintValid(1));  // its swatch names a material the group lacks
    EXPECT_EQ(ride.GetNumVinylLayers(), 1);
    EXPECT_STREQ(ride.GetVinylPart(0)->GetName(), "VINYL_FLAME");
    EXPECT_EQ(ride.GetVinylColorBrightness(0, 0), 20);
    EXPECT_FLOAT_EQ(ride.mKurvik.mRegionList[7].GetSculptZoneAmount(2), 0.4f);
}
