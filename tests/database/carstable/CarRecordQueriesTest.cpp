// Car record queries: the filter every car list uses, the kind and class a
// stock car takes from its front end, and the names and keys of a car.
#include <gtest/gtest.h>

#include "CarStableFixture.h"
#include "database/carstable/PlayerCameraSelect.h"
#include "frontend/localization/Localization.h"
#include "support/LanguageStrings.h"
#include "support/ThrowingAsserts.h"

namespace {

using StableFixture::CarStableTest;

// Checks what a car record answers from its filter bits, its keys and the vault. The table tests
// build a bare record with WithBits and need no stable. The tests on CarStableTest ask records of
// the fixture's stable, or put a one-entry vault in place for a single scope. The camera test at
// the end uses no car record and brings its own vault of camera sets.
FECarRecord WithBits(unsigned int bits)
{
    FECarRecord car;
    // A new record has handle 0xFFFFFFFF, which marks it as free; another handle makes it a car in
    // use.
    car.Handle = 1;
    car.FilterBits = bits;
    return car;
}

TEST(CarRecordFilter, FiltersNeedACommonClassKindAndOwner)
{
    // The word holds three groups: kind in the low byte, class in 0x000F0000, owner in 0xFC000000.
    // A car matches when it shares a bit with the filter in each group. For example, 0x040F0004
    // and 0x040F0002 share class and owner, but kinds 4 and 2 have no common bit, so the answer is
    // false.
    const struct {
        unsigned int bits;
        unsigned int filter;
        bool matches;
    } cases[] = {
        {0xFC0F0004u, 0xFC0F0004u, true},   // a quick-race custom car, any profile
        {0x100F0004u, 0xFC0F0004u, true},
        {0x040F0002u, 0x040F0002u, true},   // profile 0's career car
        {0x080F0002u, 0x040F0002u, false},  // profile 1's
        {0x040F0004u, 0x040F0002u, false},  // a custom car of profile 0
        {0x00040001u, 0x00080001u, false},  // no common class
        {0x00040040u, 0xFC0F00FFu, false},  // bit 6 never matches
        {0x00040080u, 0x000F0080u, true},   // bit 7 matches like the others
        {0x00040001u, 0x000F0001u, true},   // no profile bits: any owner
        {0x00000001u, 0xFC0F00BFu, false},  // a car without a class
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithBits(c.bits).MatchesFilter(static_cast<int>(c.filter)), c.matches)
            << std::hex << c.bits << " against " << c.filter;
}

TEST(CarRecordFilter, TheOwnerIsTheOnlyProfileBit)
{
    // Slot n is bit 26 + n, so 0x10000000 (bit 28) is slot 2 and 0x80000000 (bit 31) is slot 5. No
    // bit, or more than one as in 0x0C000000, names no single owner and gives -1.
    const struct {
        unsigned int bits;
        int slot;
    } cases[] = {{0xFC0F0004u, -1}, {0x000F0004u, -1}, {0x100F0002u, 2}, {0x80000000u, 5}, {0x0C000000u, -1}};
    for (const auto& c : cases) EXPECT_EQ(WithBits(c.bits).GetProfileSlotFromFilter(), c.slot) << std::hex << c.bits;
}

TEST_F(CarStableTest, AStockCarTakesItsKindAndClassFromItsFrontEnd)
{
    // Types 0, 1 and 3 set class bit 16 + type, so type 3 gives 0x00080000, while type 7 sets
    // none. The kind is 0x01 for a shown type 0 or 7, but 0x20 for types 1 and 3.
    const struct {
        int carType;
        bool shown;
        unsigned int bits;
    } cases[] = {{0, true, 0x00010001u}, {1, false, 0x00020020u}, {3, true, 0x00080020u}, {7, true, 0x00000001u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.carType);
        RaceRecords::Database vault({StableFixture::FrontEnd("fe", c.carType, c.shown)}, false);
        FECarRecord car;
        car.FEKey = Attrib::StringHash32("fe");
        car.Default();
        EXPECT_EQ(car.FilterBits, 0u) << "a free record takes nothing";
        car.Handle = 3;
        // A value other than 0xFF, so the check below shows that Default() clears it.
        car.Customization = 4;
        car.Default();
        EXPECT_EQ(car.FilterBits, c.bits);
        EXPECT_EQ(car.Customization, 0xFF);
        // The filter has all the class bits and the kinds 0x01 and 0x20, so only the car without a
        // class bit, type 7, falls out.
        EXPECT_EQ(car.MatchesFilter(0x000F00BF), c.carType != 7);
    }
}

TEST_F(CarStableTest, ACarsNameHashIsItsLocalisedNameOrTheGenericOne)
{
    FECarRecord car = *Stable().GetCarRecordByHandle(StockCar());
    EXPECT_EQ(car.GetNameHash(), 0x881F8EFAu) << "no localised name";
    // The name is built from the front-end entry's maker and car name, MAKER and KESTREL in the
    // fixture, behind the prefix CARNAME_. Its hash is the answer only once the language has a
    // string for it.
    const unsigned int name = FEHashUpper("CARNAME_MAKER_KESTREL");
    AddLanguageString(name, "Maker Kestrel");
    EXPECT_EQ(car.GetNameHash(), name);
    // Takes the added string out again, so that later name lookups do not find it.
    ClearLanguageStrings();
    {
        RaceRecords::Database vault({StableFixture::FrontEnd("fe", 0, true, "")}, false);
        EXPECT_EQ(FECarRecord::GetNameHash(Attrib::StringHash32("fe")), 0x881F8EFAu) << "no maker";
    }
    EXPECT_EQ(car.GetType(), CarType(0));
    EXPECT_STREQ(car.GetDebugName(), "xcar_debug");
}

TEST_F(CarStableTest, ACarsFrontEndHashFollowsItsKind)
{
    // A career car made from the stock car in profile slot 0. With the memory card on, its hash
    // comes from MCUSTOM followed by its preview handle; with it off, from its debug name.
    FECarRecord* career = Stable().CreateNewCareerCar(StockCar(), 0);
    ASSERT_NE(career, nullptr);
    EXPECT_EQ(career->GetFECarHash(), bStringHashUpper("xcar_debug")) << "memory card off";
    // The fixture's TearDown puts the saved flag back.
    IsMemcardEnabled = 1;
    career->CarPreviewHandle = 9;
    EXPECT_EQ(career->GetFECarHash(), bStringHashUpper("MCUSTOM9"));
    // The flag changes the career car's hash only; the stock car keeps the one from its debug
    // name.
    EXPECT_EQ(Stable().GetCarRecordByHandle(StockCar())->GetFECarHash(), bStringHashUpper("xcar_debug"));
    const FECarRecord* preset = Stable().GetCarRecordByHandle(FEHashUpper("PRESET_A"));
    EXPECT_EQ(preset->GetFECarHash(), FEHashUpper("PRESET_A")) << "its handle";
}

// Without a player the car set is the class default: its camera decides.
TEST(PlayerCamera, TheCarsCameraSetSaysWhetherAPointOfViewIsSelectable)
{
    const auto camera = [](const char* name, unsigned char selectable) {
        // The inner function captures by copy because it runs when the vault is built, after the
        // parameters of the outer one are gone.
        return RaceRecords::Record{name, "", [=](VaultWriter::CollectionBuilder& c) {
                                       EXPECT_TRUE(c.SetExtra("Selectable", "UInt8", 0, GameplayVault::Byte(selectable)));
                                   },
                                   "camera"};
    };
    RaceRecords::Database vault({camera("close", 1), camera("default", 0),
                                 {"default", "", [](VaultWriter::CollectionBuilder& c) {
                                      // The link the query follows: the default car set names the
                                      // close camera, whose Selectable byte is 1, so that point of
                                      // view can be chosen.
                                      EXPECT_TRUE(c.SetRefSpec("CarCamera", "camera", "close"));
                                  },
                                  "ecar"}},
                                false);
    EXPECT_TRUE(IsPlayerCameraSelectable(POV_OUTSIDE_CLOSE));
    EXPECT_FALSE(IsPlayerCameraSelectable(static_cast<POVTypes>(1))) << "the default camera";
    EXPECT_EQ(GetPlayerCameraFromPOVType(POV_OUTSIDE_CLOSE), 0);
    // From here to the end of the test a failed assertion throws, which lets the out-of-range
    // point of view be checked without stopping the program.
    ThrowingAsserts asserts;
    EXPECT_THROW(GetPlayerCameraFromPOVType(NUM_POV_TYPES), AssertionThrown);
}

}  // namespace
