// The global profile's car stable over the ride fixture's car "X" (type 0),
// with a vault of front-end cars and vehicles and two preset cars of "X".
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cars/RideFixture.h"
#include "database/carstable/FEPlayerCarDB.h"
#include "frontend/FEManagerServices.h"
#include "main/Startup.h"
#include "support/RaceRecords.h"

namespace StableFixture {

using RaceRecords::Record;

// Builds the vault records and preset cars that the car-stable tests share, and the test class
// that puts them in place. The free functions return records whose fill functions run later, when
// a database is built from them, so they capture their arguments by copy. Records() gathers them
// into one vault, which CarStableTest holds as a member. SetUp then loads the presets, installs a
// front-end manager of its own and resets the stable of its global profile; TearDown undoes this
// while that manager is still installed.
constexpr unsigned int kPresetCarsParent = 0x54302239u;

// The element itself is four bytes, and the characters go into a separate pointee with a closing
// zero: MAKER becomes six bytes there.
inline VaultWriter::Element TextElement(const std::string& text)
{
    VaultWriter::Element e;
    e.bytes.resize(4);
    std::vector<uint8_t> data(text.begin(), text.end());
    data.push_back(0);
    e.pointees.push_back({0, data});
    return e;
}
// A field the collection refuses fails the test under its own name, but the rest of the record is
// still filled.
inline void SetText(VaultWriter::CollectionBuilder& c, const std::string& field, const std::string& text)
{
    EXPECT_TRUE(c.Set(field, 0, TextElement(text))) << field;
}
inline void SetByte(VaultWriter::CollectionBuilder& c, const std::string& field, unsigned char value)
{
    EXPECT_TRUE(c.Set(field, 0, GameplayVault::Byte(value))) << field;
}

// A front-end car entry: its car type and shown flag, and its price when it has one.
inline Record FrontEnd(const std::string& name, int carType, bool shown, const std::string& maker = "MAKER",
                       int cost = 0)
{
    return {name, "", [=](VaultWriter::CollectionBuilder& c) {
                RaceRecords::Int(c, "FECarType", carType);
                // With a cost of 0 the field is left out of the entry, not written as 0.
                if (cost != 0) RaceRecords::Int(c, "Cost", cost);
                SetByte(c, "ShownInFE", shown ? 1 : 0);
                SetText(c, "ManufacturerName", maker);
                // Together with the maker this gives the language key CARNAME_MAKER_KESTREL that
                // the name tests look up.
                SetText(c, "CarName", "KESTREL");
            },
            "frontend"};
}

// A vehicle of car "X", shown in the front end, of a class (tier); its debug
// name is the vehicle's with "_debug" unless given.
inline Record Vehicle(const std::string& name, const std::string& frontEnd, int tier, bool shown = true,
                      const std::string& debugName = "")
{
    return {name, "", [=](VaultWriter::CollectionBuilder& c) {
                RaceRecords::Text(c, "MODEL", "xmodel");
                RaceRecords::Text(c, "VehicleName", name);
                RaceRecords::Int(c, "TIER", tier);
                // This flag is the vehicle's own; the front-end entry it links to has a separate
                // one, ShownInFE.
                SetByte(c, "ShowInFE", shown ? 1 : 0);
                SetText(c, "DebugName", debugName.empty() ? name + "_debug" : debugName);
                EXPECT_TRUE(c.SetRefSpec("FrontEnd", "frontend", frontEnd));
            },
            "pvehicle"};
}

// A preset car's front-end entry under the preset parent.
inline Record PresetEntry(const std::string& name, const std::string& preset, int kind)
{
    return {name, "", [=](VaultWriter::CollectionBuilder& c) {
                // Puts the entry under the parent record that Records() lists with this same key.
                c.mParentKey = kPresetCarsParent;
                RaceRecords::Int(c, "FECarKind", kind);
                // The entry refers to its preset by the upper-case hash of the preset's name,
                // which is also the handle the tests use to find that car in the stable.
                RaceRecords::Int(c, "PresetCar", static_cast<int>(FEHashUpper(preset.c_str())));
                SetByte(c, "UnlockedByDefault", 1);
            },
            "frontend"};
}

// A front-end entry whose reward package tells how to unlock the car.
inline std::vector<Record> LockedCarRecords()
{
    Record locked = FrontEnd("fe_locked", 2, true);
    // The original fill is copied before it is replaced. The new one calls the copy; calling
    // locked.fill from inside itself would never end.
    const auto base = locked.fill;
    locked.fill = [base](VaultWriter::CollectionBuilder& c) {
        base(c);
        EXPECT_TRUE(c.SetRefSpec("UnlockPackage", "rewardpackages", "pkg_locked"));
    };
    return {locked, {"pkg_locked", "", [](VaultWriter::CollectionBuilder& c) {
                         EXPECT_TRUE(c.SetStringKey("howToUnlock", "Win the harbour cup"));
                         EXPECT_TRUE(c.SetUInt("starsRequirement", 12));
                     },
                     "rewardpackages"}};
}

inline std::vector<Record> Records()
{
    // Only xcar and xcar_e are vehicles shown in the front end. The entry fe_hidden has its shown
    // flag set; it differs by type 3 and a price of 25001. The debug names of xcar_blown and
    // xcar_near differ only in the case of one letter.
    std::vector<Record> records = {{"", "", nullptr, "frontend", kPresetCarsParent},
            FrontEnd("fe_x", 2, true), FrontEnd("fe_hidden", 3, true, "MAKER", 25001), Vehicle("xcar", "fe_x", 2),
            Vehicle("xcar_e", "fe_hidden", 1), Vehicle("xcar_off", "fe_x", 3, false),
            Vehicle("xcar_blown", "fe_x", 1, false, "adder"), Vehicle("xcar_near", "fe_x", 1, false, "Adder"),
            PresetEntry("fe_preset_a", "PRESET_A", 1), PresetEntry("fe_preset_b", "PRESET_B", 0)};
    for (Record& r : LockedCarRecords()) records.push_back(r);
    return records;
}

inline PresetCar Preset(const char* name)
{
    PresetCar p{};
    // strncpy fills the rest of the array with zeros, but adds none to a name that takes up the
    // whole array, so names must be shorter than it.
    std::strncpy(p.CarTypeName, "X", sizeof p.CarTypeName);
    std::strncpy(p.PresetName, name, sizeof p.PresetName);
    // Both keys must name records that Records() puts in the vault.
    p.VehicleKey = Attrib::StringHash32("xcar");
    p.FEKey = Attrib::StringHash32("fe_x");
    p.FilterBits = 0x08;
    return p;
}

class CarStableTest : public CarFixture::RideTest {
protected:
    // Stable() goes through FEManager::mInstance, so the manager must be installed and its
    // profiles made before the stable can be reset. The presets are loaded before that reset. The
    // old manager and memory card flag are kept for TearDown.
    void SetUp() override
    {
        CarFixture::RideTest::SetUp();
        ChunkWriter w;
        CarDataWriter::AddPresetCars(w, {Preset("PRESET_A"), Preset("PRESET_B")});
        presets = std::make_unique<LoadedCarChunks>(w.GetBuffer());
        presets->Load();
        mSavedMemcard = IsMemcardEnabled;
        IsMemcardEnabled = 0;
        mSavedFE = FEManager::mInstance;
        FEManager::mInstance = &mFE;
        mFE.InitUserProfiles();
        Stable().Default();
    }
    // The cars, customisations, parts and vinyls are cleared first, as Stable() needs this
    // fixture's manager. Only then does the old manager return, and the presets go before the base
    // class tears down what it set up.
    void TearDown() override
    {
        Stable().DeleteAllCars();
        Stable().DeleteAllCustomizations();
        Stable().CarParts.Default();
        Stable().Vinyls.Default();
        FEManager::mInstance = mSavedFE;
        IsMemcardEnabled = mSavedMemcard;
        presets.reset();
        CarFixture::RideTest::TearDown();
    }
    static FEPlayerCarDB& Stable() { return *FEManager::mInstance->GetGlobalProfile()->GetCarStable(); }
    // Counts over the whole pool and not along a list, so a test can compare the number before and
    // after an operation and notice entries that were not given back.
    static int FreeParts()
    {
        int n = 0;
        for (const FECarPartRecord& p : Stable().CarParts.mPool) n += p.IsFree() ? 1 : 0;
        return n;
    }
    static int FreeVinyls()
    {
        int n = 0;
        for (const FEVinylRecord& v : Stable().Vinyls.mPool) n += v.IsFree() ? 1 : 0;
        return n;
    }
    // The handle of the stable's shown stock car "xcar".
    static unsigned int StockCar()
    {
        // The vehicle key alone does not single out the stock car, because both presets are built
        // on xcar as well; the shown-stock bit does.
        for (const FECarRecord& car : Stable().CarTable)
            if (car.Handle != FECarRecord::kFreeHandle && car.VehicleKey == Attrib::StringHash32("xcar") &&
                (car.FilterBits & FECarRecord::kStockShown) != 0)
                return car.Handle;
        // The ASSERT macros work only in functions that return nothing, so the failure is recorded
        // here and a handle is still returned.
        ADD_FAILURE() << "no stock car";
        return 0;
    }

    // As a member, the vault is built before SetUp runs and lasts until after TearDown, so it is
    // there for as long as the stable is in use.
    RaceRecords::Database mVault{Records(), false};
    std::unique_ptr<LoadedCarChunks> presets;
    FEManager mFE;
    FEManager* mSavedFE = nullptr;
    int mSavedMemcard = 1;
};

}  // namespace StableFixture
