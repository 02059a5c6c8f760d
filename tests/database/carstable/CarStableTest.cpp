// The player's car stable: building it from the attribute database, cars
// made and deleted, counts and lookups, and its saved image.
#include <gtest/gtest.h>

#include <vector>

#include "CarStableFixture.h"
#include "database/memcard/MemcardManager.h"
#include "support/ThrowingAsserts.h"

namespace {

using StableFixture::CarStableTest;

// Checks the stable that the fixture has built by creating, finding, deleting, saving and
// reloading cars through Stable(). A car names its customisation record by handle, and that record
// heads linked lists in shared part and vinyl pools, so several tests compare the free counts
// before and after. FilterBits holds the owning profiles in the top six bits, the classes in
// 0x000F0000 and the kind of car in the low byte. The save tests keep one image for the tables and
// one for the vinyl pool, and load them in that order. The constant is profile 2's owner bit,
// 0x10000000.
constexpr unsigned int kProfile2 = 0x04000000u << 2;

TEST_F(CarStableTest, TheBuildMakesPresetsAndShownStockCarsWithTheirKindsAndClasses)
{
    const unsigned int presetA = FEHashUpper("PRESET_A"), presetB = FEHashUpper("PRESET_B");
    // The pointer is kept so that the lookup at the end can be compared with this very record, not
    // merely with an equal one.
    const FECarRecord* a = Stable().GetCarRecordByHandle(presetA);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->FilterBits, 0x000F0008u) << "kind 1";
    EXPECT_TRUE(a->CarIsUnlockedByDefault);
    ASSERT_NE(Stable().GetCustomizationRecordByHandle(a->Customization), nullptr);
    EXPECT_EQ(Stable().GetCustomizationRecordByHandle(a->Customization)->Preset, static_cast<int>(bStringHashUpper("PRESET_A")));
    ASSERT_NE(Stable().GetCarRecordByHandle(presetB), nullptr);
    EXPECT_EQ(Stable().GetCarRecordByHandle(presetB)->FilterBits, 0x000F0010u) << "kind 0";

    // Stock cars: car type 2 shown is kind 1 of class bit 2; car type 3 is never shown.
    const FECarRecord* stock = Stable().GetCarRecordByHandle(StockCar());
    // Class bit 2 is 0x00010000 << 2 = 0x00040000. With the shown stock kind 0x01 that makes
    // 0x00040001, and GetTier reads the class back as 2.
    EXPECT_EQ(stock->FilterBits, 0x00040001u);
    EXPECT_EQ(stock->GetTier(), 2);
    EXPECT_EQ(Stable().GetNumCars(0x000F0020u), 1) << "xcar_e, of car type 3";
    EXPECT_EQ(Stable().GetNumCars(0x000F00BFu), 4) << "xcar_off is not shown";
    // Owner bits in a filter need a match of their own. The kinds and classes that counted 4 cars
    // count none once 0xFC000000 is added, because neither presets nor stock cars belong to a
    // profile here.
    EXPECT_EQ(Stable().GetNumCars(0xFC0F00BFu), 0) << "no car has an owner";

    // A second record of the same preset is found after the first.
    FECarRecord* again = Stable().CreateNewPresetCar("PRESET_A", 0x08);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, a);
    // A preset car's handle is the hash of its name, so two records can answer to one handle and
    // the lookup has to settle on the earlier.
    EXPECT_EQ(again->Handle, presetA);
    EXPECT_EQ(Stable().GetCarRecordByHandle(presetA), a);
    EXPECT_EQ(Stable().CreateNewPresetCar("NO_SUCH_PRESET", 0x08), nullptr);
}

// The attributes and the car data come from different files: an entry
// whose preset is missing is left out, and so is a rival car without one.
TEST_F(CarStableTest, APresetTheCarDataLacksIsLeftOut)
{
    std::vector<RaceRecords::Record> records = StableFixture::Records();
    records.push_back(StableFixture::PresetEntry("fe_missing", "NO_SUCH_PRESET", 1));
    // The vault with the extra entry must exist before Default() runs, since Default() rebuilds
    // the stable from the records it finds.
    RaceRecords::Database vault(records, false);
    Stable().Default();
    EXPECT_NE(Stable().GetCarRecordByHandle(FEHashUpper("PRESET_A")), nullptr);
    EXPECT_NE(Stable().GetCarRecordByHandle(FEHashUpper("PRESET_B")), nullptr);
    EXPECT_EQ(Stable().GetCarRecordByHandle(FEHashUpper("NO_SUCH_PRESET")), nullptr);
    EXPECT_EQ(Stable().GetNumCars(0x000F00BFu), 4);
    // The award gives null for a preset without car data, so a caller must test the result before
    // using the car.
    EXPECT_EQ(Stable().AwardRivalCar(FEHashUpper("NO_SUCH_PRESET"), 0x04000000u), nullptr);
}

TEST_F(CarStableTest, TheSameDataBuildsTheSameStable)
{
    // ComputeVersion serves as a fingerprint of the stable: a rebuild from equal data has to
    // repeat it, and one added car has to change it.
    const unsigned int version = Stable().ComputeVersion();
    Stable().Default();
    EXPECT_EQ(Stable().ComputeVersion(), version);
    const FECarRecord* car = Stable().CreateNewCustomCar(StockCar());
    // A custom car's handle is the index of its record, unlike a preset's name hash. Records 0 to
    // 3 are taken, so the first free one is 4.
    EXPECT_EQ(car->Handle, 4u) << "the next free record after the two presets and two stock cars";
    EXPECT_NE(Stable().ComputeVersion(), version);
}

TEST_F(CarStableTest, QuickRaceCustomCarsStopAtEightUntilOneIsDeleted)
{
    std::vector<unsigned int> cars;
    for (int i = 0; i < 8; ++i) {
        FECarRecord* car = Stable().CreateNewCustomCar(StockCar());
        ASSERT_NE(car, nullptr) << i;
        // 0xFC000000 for the owners, 0x000F0000 for the classes and 0x04 for the custom kind make
        // 0xFC0F0004. The copy therefore does not keep the single class of its stock source.
        EXPECT_EQ(car->FilterBits, 0xFC0F0004u) << "all profiles, all classes";
        cars.push_back(car->Handle);
    }
    EXPECT_EQ(Stable().GetNumFreeQuickRaceCars(), 0);
    EXPECT_EQ(Stable().CreateNewCustomCar(StockCar()), nullptr);
    // A delete gives its place in the limit back, so one more car fits afterwards. Repeating it
    // finds no record and reports false.
    EXPECT_TRUE(Stable().DeleteCustomCar(cars[3]));
    EXPECT_FALSE(Stable().DeleteCustomCar(cars[3])) << "already gone";
    EXPECT_NE(Stable().CreateNewCustomCar(StockCar()), nullptr);
    EXPECT_EQ(Stable().CreateNewCustomCar(0x12345678u), nullptr) << "no such source car";
}

TEST_F(CarStableTest, CareerCarsBelongToTheirProfileWithItsPictures)
{
    FECarRecord* car = Stable().CreateNewCareerCar(StockCar(), 2);
    ASSERT_NE(car, nullptr);
    // Owner bit 0x10000000, the classes 0x000F0000 and the career kind 0x02 make 0x100F0002. Slot
    // 2 is worked out again from the owner bit.
    EXPECT_EQ(car->FilterBits, 0x100F0002u);
    EXPECT_EQ(car->CarPaintHandle, 0xFF) << "memory card off";
    EXPECT_EQ(car->GetProfileSlotFromFilter(), 2);
    EXPECT_FALSE(Stable().DeleteCustomCar(car->Handle)) << "a career car is not a custom car";
    EXPECT_EQ(Stable().GetCarRecordByHandle(car->Handle), car);

    IsMemcardEnabled = 1;
    // Profile 2's picture handles run from 24 to 31. Eight cars use them up, so the ninth is still
    // made but gets 0xFF, which stands for no picture.
    for (int i = 0; i < 9; ++i) {
        FECarRecord* next = Stable().CreateNewCareerCar(StockCar(), 2);
        ASSERT_NE(next, nullptr);
        if (i == 0) {
            EXPECT_EQ(next->CarPaintHandle, 24);
        }
        if (i < 8) {
            EXPECT_GE(next->LogoPaintHandle, 24);
            EXPECT_LE(next->CarPreviewHandle, 31);
        } else {
            EXPECT_EQ(next->CarPaintHandle, 0xFF) << "the profile's eight pictures are taken";
        }
    }
    EXPECT_NE(Stable().GetCarPaintRecordByHandle(24)->ImageData, nullptr);
    // Ten cars now belong to profile 2, one made with the card off and nine in the loop, so 8 - 10
    // = -2. CreateNewCareerCar does not enforce the eight, and a caller who wants the limit must
    // look at this count first.
    EXPECT_EQ(Stable().GetNumFreeCareerCars(2), -2);
    EXPECT_EQ(Stable().GetNumFreeCareerCars(1), 8);
    EXPECT_TRUE(Stable().DeleteCareerCar(car->Handle, false));
}

TEST_F(CarStableTest, HandlesOutsideTheTablesFindNothing)
{
    // The tables hold 206 customisations, 56 pictures and 236 cars, so the handles tried are the
    // last valid one and the first beyond each end.
    EXPECT_EQ(Stable().GetCustomizationRecordByHandle(205), &Stable().Customizations[205]);
    EXPECT_EQ(Stable().GetCustomizationRecordByHandle(206), nullptr);
    EXPECT_EQ(Stable().GetCustomizationRecordByHandle(255), nullptr);
    EXPECT_EQ(Stable().GetCarPaintRecordByHandle(56), nullptr);
    EXPECT_EQ(Stable().GetCarByIndex(236), nullptr);
    // A preset and a stock car can share one vehicle name hash, so the filter decides which is
    // found: 0x01 picks the stock car, and 0x20 matches nothing of that name.
    const FECarRecord* byName = Stable().GetCarRecordByHash(bStringHashUpper("xcar_debug"), 0x000F0001u);
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->Handle, StockCar());
    EXPECT_EQ(Stable().GetCarRecordByHash(bStringHashUpper("xcar_debug"), 0x000F0020u), nullptr);
    EXPECT_EQ(Stable().GetCarRecordByHash(bStringHashUpper("xcar_debug"), FECarRecord::kNoFilter)->Handle,
              FEHashUpper("PRESET_A")) << "no filter: the first car of that vehicle";
}

TEST_F(CarStableTest, ARivalCarIsAwardedOnce)
{
    // The build has already made PRESET_B. It is removed first because an award that finds the car
    // returns the existing record instead of making one.
    Stable().DeleteCar(FEHashUpper("PRESET_B"), 0, false);
    FECarRecord* first = Stable().AwardRivalCar(FEHashUpper("PRESET_B"), kProfile2);
    ASSERT_NE(first, nullptr);
    // An awarded car is of kind 0x08 although the build gave this preset 0x10, so the whole value
    // is 0x100F0008.
    EXPECT_EQ(first->FilterBits, 0x000F0000u | 0x08u | kProfile2);
    EXPECT_EQ(Stable().AwardRivalCar(FEHashUpper("PRESET_B"), 0x04000000u), first);
    // The second award adds its owner to the same record: 0x10000000 | 0x04000000 = 0x14000000.
    // Replacing the bits would take the car away from profile 2.
    EXPECT_EQ(first->FilterBits & 0xFC000000u, kProfile2 | 0x04000000u);
}

// Deleting a car frees its customisation and its lists: the tables and
// pools never fill however many cars come and go.
TEST_F(CarStableTest, CarsComeAndGoWithoutUsingUpTheTablesOrPools)
{
    const int parts = FreeParts();
    // 300 cycles exceed both the 206 customisations and the 236 car records, so a delete that kept
    // either entry would make a later creation return null.
    for (int i = 0; i < 300; ++i) {
        FECarRecord* car = Stable().CreateNewCustomCar(StockCar());
        ASSERT_NE(car, nullptr) << "cycle " << i;
        EXPECT_TRUE(Stable().DeleteCustomCar(car->Handle));
    }
    EXPECT_EQ(FreeParts(), parts);
}

TEST_F(CarStableTest, RebuildingACarsPreviewLeavesThePoolsAsTheyWere)
{
    FECarRecord* car = Stable().CreateNewCustomCar(StockCar());
    ASSERT_NE(car, nullptr);
    FECustomizationRecord& record = *Stable().GetCustomizationRecordByHandle(car->Customization);
    RideInfo ride;
    ride.Init(CarType(0), CarRenderUsage_Player, 0, 0, 0);
    ride.SetStockParts();
    ride.InsertVinylLayer(0);
    ride.SetVinylPart(0, Find(CARSLOTID_VECTORVINYL, "VINYL_FLAME"));
    // This first write comes before the counts are taken, so the baseline already includes one
    // full set of parts and vinyls. Later writes must give back the lists they replace, or the
    // counts would sink.
    record.WriteRideIntoRecord(&ride);
    const int parts = FreeParts(), vinyls = FreeVinyls();
    ASSERT_GT(record.GetNumVinylSlots(), 0);
    for (int i = 0; i < 1000; ++i) record.WriteRideIntoRecord(&ride);
    PresetCar* preset = FindFEPresetCar(FEHashUpper("PRESET_A"));
    for (int i = 0; i < 10; ++i) record.BecomePreset(preset);
    // A preset may bring lists of another length, so the same ride is written once more before the
    // counts are compared.
    record.WriteRideIntoRecord(&ride);
    EXPECT_EQ(FreeParts(), parts);
    EXPECT_EQ(FreeVinyls(), vinyls);
}

TEST_F(CarStableTest, TheSaveImageHasTheThreeTablesAndAnEmptyStableHashesToAllOnes)
{
    // 236 cars of 24 bytes, 206 customisations of 1136 and 9500 parts of 4 make 277680, and the
    // reported size is 16 more.
    EXPECT_EQ(Stable().GetSizeOfSaveData(), 277696u);
    auto empty = std::make_unique<FEPlayerCarDB>();
    // Both tables are cleared so that no car or customisation has content when the version is
    // computed.
    std::memset(static_cast<void*>(empty->CarTable), 0, sizeof empty->CarTable);
    std::memset(static_cast<void*>(empty->Customizations), 0, sizeof empty->Customizations);
    EXPECT_EQ(empty->ComputeVersion(), 0xFFFFFFFFu);
}

// Saves one customised car in SetUp and lets the tests load the images back, whole or damaged. The
// handle and version from the time of saving are what a load is judged against.
class CarStableSaveTest : public CarStableTest {
protected:
    // A custom car with a vinyl and a morph, saved.
    void SetUp() override
    {
        CarStableTest::SetUp();
        FECarRecord* car = Stable().CreateNewCustomCar(StockCar());
        ASSERT_NE(car, nullptr);
        mHandle = car->Handle;
        FECustomizationRecord& record = *Stable().GetCustomizationRecordByHandle(car->Customization);
        // The vinyl has to go in first, because the mirror call addresses slot 0 and that slot
        // needs an entry in the list.
        Stable().AddVinyl(record.FirstVinylRecordIndex, Find(CARSLOTID_VECTORVINYL, "VINYL_STAR"));
        record.SetVinylMirror(0, true);
        record.SetSculptZoneAmount(4, 2, 0.5f);
        mImage.resize(FEPlayerCarDB::kSaveDataSize);
        // SaveData returns the position after its last byte, so equality with the end shows that
        // the image fills the buffer exactly.
        EXPECT_EQ(Stable().SaveData(mImage.data(), mImage.data() + mImage.size()), mImage.data() + mImage.size());
        mVinyls.resize(Stable().mVinylSavable.GetSizeOfSaveData() - 16);
        Stable().mVinylSavable.SaveData(mVinyls.data(), mVinyls.data() + mVinyls.size());
        // Taken after the last change to the car, so a faithful load has to give the same version.
        mVersion = Stable().ComputeVersion();
    }
    // Takes the image by value and copies the vinyls, so loading cannot alter the saved originals.
    // The tables go in before the vinyl pool, and the result reports GetLoadError, which stays
    // null when just the vinyl pool is damaged.
    bool Load(std::vector<char> image)
    {
        char* end = image.data() + image.size();
        EXPECT_EQ(Stable().LoadData(image.data(), end), end);
        std::vector<char> vinyls = mVinyls;
        Stable().mVinylSavable.LoadData(vinyls.data(), vinyls.data() + vinyls.size());
        return Stable().GetLoadError() == nullptr;
    }
    // Looks the record up afresh on each call, since Default and a load rebuild the tables. The
    // car must exist, as a missing one would be dereferenced as null.
    FECustomizationRecord& Record() { return *Stable().GetCustomizationRecordByHandle(Stable().GetCarRecordByHandle(mHandle)->Customization); }
    // Writes a 16-bit value high byte first, the order used in the image: 9500 is 0x251C and
    // becomes 0x25, 0x1C.
    static void Put16(std::vector<char>& image, size_t at, unsigned int v)
    {
        image[at] = static_cast<char>(v >> 8);
        image[at + 1] = static_cast<char>(v);
    }

    unsigned int mHandle = 0;
    unsigned int mVersion = 0;
    std::vector<char> mImage, mVinyls;
};

TEST_F(CarStableSaveTest, ALoadedCarKeepsItsPartsVinylsAndMorphs)
{
    const int parts = Stable().CarParts.GetSize(Record().FirstCarPartRecordIndex);
    // The rebuild drops the custom car, so whatever is found afterwards must have come from the
    // image.
    Stable().Default();
    ASSERT_EQ(Stable().GetCarRecordByHandle(mHandle), nullptr);
    ASSERT_TRUE(Load(mImage));
    EXPECT_EQ(Stable().ComputeVersion(), mVersion);
    EXPECT_EQ(Stable().CarParts.GetSize(Record().FirstCarPartRecordIndex), parts);
    ASSERT_EQ(Record().GetNumVinylSlots(), 1);
    ASSERT_NE(Record().GetInstalledVinyl(0), nullptr);
    EXPECT_STREQ(Record().GetInstalledVinyl(0)->GetName(), "VINYL_STAR");
    EXPECT_TRUE(Record().GetVinylMirror(0));
    EXPECT_EQ(Record().GetSculptZoneAmount(4, 2), 0.5f);
}

TEST_F(CarStableSaveTest, ADamagedImageIsRefusedWholeAndTheStableStays)
{
    // The image holds the cars, then the customisations, then the part pool, with no header before
    // them, so each table's offset is the size of what precedes it.
    const size_t cars = 0, records = FEPlayerCarDB::kCarTableSize, pool = records + FEPlayerCarDB::kCustomizationTableSize;
    const int custom = Stable().GetCarRecordByHandle(mHandle)->Customization;
    const size_t record = records + static_cast<size_t>(custom) * 1136;
    const unsigned int head = Stable().Customizations[custom].FirstCarPartRecordIndex;
    // Each row spoils one field. Limits are tried just past the end, such as link 9500 where 9499
    // is the last part entry. In a part entry the index comes first and the link 2 bytes later.
    // The last row points record 205's part list at a list that already has an owner.
    const struct {
        const char* what;
        size_t at;
        unsigned int value;
        bool sixteen;
    } cases[] = {
        {"customisation handle of a car", cars + 24 * 3 + 16, 206, false},
        {"picture handle of a car", cars + 17, 56, false},
        {"record's own handle", record + 184, 7, false},
        {"vinyl list head", record + 2, 700, true},
        {"part link", pool + 4 * 9499 + 2, 9500, true},
        {"part index", pool + 4 * 9499, 30000, true},
        {"list looping back to its head", pool + 4 * head + 2, head, true},
        {"list reaching a free entry", pool + 4 * head + 2, 9499, true},
        {"two lists sharing an entry", records + 1136 * 205, head, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a fresh copy, so one damaged field cannot hide behind another.
        std::vector<char> image = mImage;
        if (c.sixteen) Put16(image, c.at, c.value);
        else image[c.at] = static_cast<char>(c.value);
        // The saved car is removed before the load, so finding it afterwards would mean that part
        // of a refused image got in.
        Stable().Default();
        const unsigned int before = Stable().ComputeVersion();
        EXPECT_FALSE(Load(image));
        ASSERT_NE(Stable().GetLoadError(), nullptr);
        EXPECT_NE(std::string(Stable().GetLoadError()).find("damaged save refused"), std::string::npos);
        EXPECT_EQ(Stable().ComputeVersion(), before) << "the stable is kept";
        EXPECT_EQ(Stable().GetCarRecordByHandle(mHandle), nullptr);
    }
    // The refusals before this leave no lasting state, including the load error.
    EXPECT_TRUE(Load(mImage)) << "a sound image loads again";
}

TEST_F(CarStableSaveTest, ADamagedVinylPoolLeavesTheCarsWithoutVinyls)
{
    std::vector<char> image = mImage;
    const unsigned int vinylHead = Record().FirstVinylRecordIndex;
    // A vinyl entry is 32 bytes with its link at offset 14. Writing the head's own index there
    // makes the entry follow itself, so walking the list would never end.
    Put16(mVinyls, 32 * vinylHead + 14, vinylHead);  // the list loops
    EXPECT_TRUE(Load(image));
    EXPECT_EQ(Record().GetNumVinylSlots(), 0);
    // The damaged pool is emptied as a whole, so every entry counts as free again.
    EXPECT_EQ(FreeVinyls(), FEPlayerCarDB::kNumVinyls);
}

}  // namespace
