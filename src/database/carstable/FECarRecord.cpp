// Car records: their filter test, their defaulting from the attribute
// database, the queries the menus make of them, and their saved bytes.
#include "database/carstable/FECarRecord.h"

#include <cstdio>

#include "attrib/gen/AttribGen.h"
#include "cars/CarPartDatabase.h"
#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "database/carstable/CarStableBytes.h"
#include "frontend/localization/Localization.h"
#include "main/Startup.h"
#include "platform/BuildFlags.h"

// Car records hold only keys and flag bits, and each query resolves its key in the attribute
// database when it is called. Default derives the class and kind bits that MatchesFilter later
// tests against a menu's filter. The front-end queries start from GetFEKey, which can replace a
// placeholder key with one found through the vehicle. Save and Load move the same fields through a
// fixed 24-byte layout, so a field change has to be made in both.
static_assert(Attrib::Gen::frontend::ClassKey() == 0x85885722u);
static_assert(Attrib::Gen::pvehicle::ClassKey() == 0x4A97EC8Fu);

namespace {

// A car without a front end is reported, and reads the attribute system's
// defaults like any unknown key: a menu listing it never stops the game.
Attrib::Gen::frontend FrontEndOf(unsigned int feKey)
{
    if (feKey == 0) bReleasePrintf("Invalid Attrib::Gen::frontend key\n");
    return Attrib::Gen::frontend(feKey, 0);
}

const char* TextOr(const char* text, const char* fallback) { return text != nullptr ? text : fallback; }

}  // namespace

// Unlike the copy constructor, which copies every member, this also leaves CarIsUnlockedByDefault
// as it was.
FECarRecord& FECarRecord::operator=(const FECarRecord& other)
{
    FEKey = other.FEKey;
    VehicleKey = other.VehicleKey;
    FilterBits = other.FilterBits;
    return *this;
}

void FECarRecord::Default()
{
    Customization = CarPaintHandle = LogoPaintHandle = CarPreviewHandle = kNoHandle;
    FilterBits = 0;
    // A free entry keeps zero filter bits, so MatchesFilter rejects it whatever the filter asks
    // for.
    if (Handle == kFreeHandle) return;
    const Attrib::Gen::frontend frontend(FEKey, 0);
    const int type = frontend.FECarType();
    // Types 0 to 3 map to the four bits of kClassMask, so type 2 sets 0x00040000. Another type
    // sets no class bit, and the car then matches no filter.
    if (type >= 0 && type <= 3) FilterBits |= 0x00010000u << type;
    // Type 3 is stored as hidden stock even when its attributes say it is shown.
    FilterBits |= (type != 3 && frontend.ShownInFE() != 0) ? kStockShown : kStockHidden;
}

CarType FECarRecord::GetType() const
{
    const Attrib::Gen::pvehicle vehicle(VehicleKey, 0);
    const char* model = vehicle.MODEL().GetString();
    return CarPartDB.GetCarType(bStringHash(TextOr(model, "")));
}

int FECarRecord::GetTier() const { return Attrib::Gen::pvehicle(VehicleKey, 0).TIER(); }

int FECarRecord::GetCost() const { return Attrib::Gen::frontend(GetFEKey(), 0).Cost(); }

const char* FECarRecord::GetDebugName() const { return Attrib::Gen::pvehicle(VehicleKey, 0).DebugName(); }

// Only the placeholder key is resolved: the vehicle's parent collection names the real front end.
// If the vehicle is invalid or has no parent, the placeholder itself is returned.
unsigned int FECarRecord::GetFEKey() const
{
    if (FEKey != kPlaceholderFEKey) return FEKey;
    const Attrib::Gen::pvehicle vehicle(VehicleKey, 0);
    if (!vehicle.IsValid()) return FEKey;
    Attrib::Collection* parent = vehicle.GetParentCollection();
    if (parent == nullptr) return FEKey;
    return Attrib::Gen::pvehicle(parent, 0).FrontEnd().GetCollectionKey();
}

unsigned int FECarRecord::GetFECarHash() const
{
    // Career and custom cars are tested first, so either bit outranks kStockShown. A car with none
    // of these bits is identified by its handle, unhashed.
    if ((FilterBits & (kCareer | kQuickRaceCustom)) != 0) {
        if (IsMemcardEnabled) {
            char name[32];
            // A preview handle of 7 gives "MCUSTOM7". The handle is one byte, so the name needs at
            // most 11 bytes with its terminator.
            std::snprintf(name, sizeof name, "MCUSTOM%i", CarPreviewHandle);
            return bStringHashUpper(name);
        }
        return bStringHashUpper(TextOr(GetDebugName(), ""));
    }
    if ((FilterBits & kStockShown) != 0) return bStringHashUpper(TextOr(GetDebugName(), ""));
    return Handle;
}

unsigned int FECarRecord::GetNameHash(unsigned int feKey)
{
    const char* maker = GetManufacturerName(feKey);
    if (maker[0] == '\0') return kNoNameHash;
    const char* car = TextOr(FrontEndOf(feKey).CarName(), "");
    char name[128];
    std::snprintf(name, sizeof name, "CARNAME_%s_%s", maker, car);
    // The plain name must be hashed here, because the European name below reuses the buffer.
    const unsigned int hash = FEHashUpper(name);
    if (ZYL::isEUBuild) {
        std::snprintf(name, sizeof name, "CARNAME_%s_%s_EUROPE", maker, car);
        const unsigned int european = FEHashUpper(name);
        if (DoesStringExist(european)) return european;
    }
    return DoesStringExist(hash) ? hash : kNoNameHash;
}

int FECarRecord::GetSpeedStat(unsigned int feKey) { return FrontEndOf(feKey).SpeedStat(); }
int FECarRecord::GetAccelerationStat(unsigned int feKey) { return FrontEndOf(feKey).AccelerationStat(); }
int FECarRecord::GetHandlingStat(unsigned int feKey) { return FrontEndOf(feKey).HandlingStat(); }
int FECarRecord::GetDriftingStat(unsigned int feKey) { return FrontEndOf(feKey).DriftingStat(); }
int FECarRecord::GetEnduranceStat(unsigned int feKey) { return FrontEndOf(feKey).EnduranceStat(); }
const char* FECarRecord::GetManufacturerName(unsigned int feKey) { return TextOr(FrontEndOf(feKey).ManufacturerName(), ""); }

// Class and kind must each share a bit with the filter, while profile bits count only if the
// filter has some. A car with 0x00010001 passes filter 0x00010021 but fails 0x04010001, which also
// asks for the first profile.
bool FECarRecord::MatchesFilter(int filter) const
{
    const unsigned int f = static_cast<unsigned int>(filter);
    if ((f & FilterBits & kClassMask) == 0) return false;
    if ((f & FilterBits & kKindMask) == 0) return false;
    if ((f & kProfileMask) == 0) return true;
    return (f & FilterBits & kProfileMask) != 0;
}

int FECarRecord::GetProfileSlotFromFilter() const
{
    int slot = -1;
    for (int p = 0; p < 6; ++p) {
        // The six bits run from 0x04000000 to 0x80000000, so 0x08000000 alone gives slot 1. A
        // second set bit makes the owner ambiguous and ends the search with -1.
        if ((FilterBits & (kFirstProfileBit << p)) == 0) continue;
        if (slot >= 0) return -1;
        slot = p;
    }
    return slot;
}

// The offsets equal those asserted for the members in the header, and the caller must supply
// kSaveSize bytes.
void FECarRecord::Save(unsigned char* out) const
{
    using namespace CarStableBytes;
    PutU32(out + 0, Handle);
    PutU32(out + 4, FEKey);
    PutU32(out + 8, VehicleKey);
    PutU32(out + 12, FilterBits);
    PutU8(out + 16, Customization);
    PutU8(out + 17, CarPaintHandle);
    PutU8(out + 18, LogoPaintHandle);
    PutU8(out + 19, CarPreviewHandle);
    PutU8(out + 20, CarIsUnlockedByDefault ? 1 : 0);
    PutU8(out + 21, 0);
    PutU16(out + 22, 0);
}

void FECarRecord::Load(const unsigned char* in)
{
    using namespace CarStableBytes;
    Handle = GetU32(in + 0);
    FEKey = GetU32(in + 4);
    VehicleKey = GetU32(in + 8);
    FilterBits = GetU32(in + 12);
    Customization = in[16];
    CarPaintHandle = in[17];
    LogoPaintHandle = in[18];
    CarPreviewHandle = in[19];
    // Any nonzero byte counts as unlocked, though Save writes only 0 or 1.
    CarIsUnlockedByDefault = in[20] != 0;
    mPad = 0;
    Padd = 0;
}
