// The unlocked-assets list of a career.
#include "database/UnlockSystem.h"

#include <cstdio>

#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "frontend/localization/Localization.h"
#include "main/Startup.h"

namespace {
// A missing name gives key 0, which is never stored.
unsigned int NameKey(const char* name) { return name != nullptr ? bStringHashUpper(name) : 0; }
// Unlock's answer passes through unchanged, and the counter moves only when an entry was really
// added, so a refused duplicate is not counted twice. Calling Unlock directly adds an entry
// without touching any per-kind counter.
bool Counted(bool added, unsigned int& counter)
{
    if (added) ++counter;
    return added;
}
}  // namespace

UnlockSystem::UnlockSystem() : mUnlockedAssets(new Unlockable[UNLOCK_SYSTEM_MAX_ITEMS]) {}

UnlockSystem::~UnlockSystem() { delete[] mUnlockedAssets; }

// Delegating to the default constructor allocates this object's own array first; the assignment
// then has somewhere to copy to.
UnlockSystem::UnlockSystem(const UnlockSystem& other) : UnlockSystem() { *this = other; }

UnlockSystem& UnlockSystem::operator=(const UnlockSystem& other)
{
    if (this == &other) return *this;
    // Copies the whole fixed-size array, not just the part in use, so the slots past the count
    // match the source too. Both arrays have the same capacity, so nothing is reallocated.
    for (int i = 0; i < UNLOCK_SYSTEM_MAX_ITEMS; ++i) mUnlockedAssets[i] = other.mUnlockedAssets[i];
    mUnlockedAssetsCount = other.mUnlockedAssetsCount;
    mUnlockedBinCount = other.mUnlockedBinCount;
    mUnlockedRaceCount = other.mUnlockedRaceCount;
    mUnlockedCarCount = other.mUnlockedCarCount;
    mUnlockedCarPartsCount = other.mUnlockedCarPartsCount;
    mUnlockedStickerOrBrushCount = other.mUnlockedStickerOrBrushCount;
    return *this;
}

void UnlockSystem::ClearUnlockedAssets()
{
    // Setting the count to 0 is what hides the old entries, because the searches stop at it. The
    // per-kind counters have to go back to 0 with it.
    mUnlockedAssetsCount = 0;
    mUnlockedBinCount = 0;
    mUnlockedRaceCount = 0;
    mUnlockedCarCount = 0;
    mUnlockedCarPartsCount = 0;
    mUnlockedStickerOrBrushCount = 0;
}

const UnlockSystem::Unlockable* UnlockSystem::FindUnlockable(unsigned int id, unsigned int typeMask) const
{
    for (int i = 0; i < mUnlockedAssetsCount; ++i)
        if (mUnlockedAssets[i].Id == id && (mUnlockedAssets[i].type & typeMask) != 0) return &mUnlockedAssets[i];
    return nullptr;
}

bool UnlockSystem::Unlock(unsigned int id, bool silent, unsigned int type, unsigned int extraData)
{
    bAssertMsg(mUnlockedAssetsCount < UNLOCK_SYSTEM_MAX_ITEMS, "mUnlockedAssetsCount < UNLOCK_SYSTEM_MAX_ITEMS");
    // A bin's key is its place in the race database's list, so 0 is the
    // first bin; for every other kind 0 is no key.
    const bool noKey = id == 0 && type != eUNLOCKABLE_TYPE_RACEBIN;
    // The search uses the new entry's own type as the mask, so the same id may be stored once as a
    // race and once as a car, but not twice as a car.
    if (mUnlockedAssetsCount >= UNLOCK_SYSTEM_MAX_ITEMS || noKey || FindUnlockable(id, type) != nullptr) return false;
    mUnlockedAssets[mUnlockedAssetsCount++] = {id, !silent, type, extraData};
    return true;
}

bool UnlockSystem::IsUnlocked(unsigned int id, unsigned int typeMask) const
{
    // The override answers for any id, stored or not, while IsNewlyUnlock answers false under it,
    // so nothing is then shown as new.
    if (UnlockAllThings != 0) return true;
    // Only a bin can be stored under key 0.
    return FindUnlockable(id, typeMask) != nullptr;
}

bool UnlockSystem::IsNewlyUnlock(unsigned int id, unsigned int typeMask) const
{
    if (UnlockAllThings != 0) return false;
    const Unlockable* entry = FindUnlockable(id, typeMask);
    return entry != nullptr && entry->IsNew;
}

const UnlockSystem::Unlockable* UnlockSystem::GetNextUnlockable(const Unlockable* previous,
                                                                unsigned int typeMask) const
{
    const int count = mUnlockedAssetsCount;
    if (count == 0) return nullptr;
    // A lone entry is returned whenever it matches, even if it is also previous; if it does not
    // match, the answer is null, not previous.
    if (count == 1) return (mUnlockedAssets[0].type & typeMask) != 0 ? &mUnlockedAssets[0] : nullptr;
    int start = 0;
    int cursor = 0;
    if (previous != nullptr) {
        // The subtraction gives an index only for a pointer into this object's own array, so
        // previous must not come from a copy.
        const long index = previous - mUnlockedAssets;
        start = index >= 0 && index < count ? static_cast<int>(index) : 0;
        cursor = (start + 1) % count;
    }
    // The test comes after the body because without a previous entry cursor and start are both 0,
    // and entry 0 must still be looked at. With car, race, car and a car mask, entry 0 leads to
    // entry 2, and entry 2 wraps round to entry 0. With a race mask, entry 1 tries 2 and 0, then
    // comes back as previous.
    do {
        if ((mUnlockedAssets[cursor].type & typeMask) != 0) return &mUnlockedAssets[cursor];
        cursor = (cursor + 1) % count;
    } while (cursor != start);
    return previous;
}

void UnlockSystem::SetUnlockableToOld(unsigned int id, unsigned int typeMask)
{
    for (int i = 0; i < mUnlockedAssetsCount; ++i) {
        if (mUnlockedAssets[i].Id == id && (mUnlockedAssets[i].type & typeMask) != 0) {
            // Only the first match is marked; with a mask of several types, a later entry with the
            // same id stays new.
            mUnlockedAssets[i].IsNew = false;
            return;
        }
    }
}

bool UnlockSystem::UnlockBin(unsigned int bin, bool silent)
{
    return Counted(Unlock(bin, silent, eUNLOCKABLE_TYPE_RACEBIN, 0), mUnlockedBinCount);
}

bool UnlockSystem::UnlockRace(unsigned int raceHash, bool silent)
{
    return Counted(Unlock(raceHash, silent, eUNLOCKABLE_TYPE_RACE, 0), mUnlockedRaceCount);
}

bool UnlockSystem::UnlockCar(const char* name, bool silent) { return UnlockCar(NameKey(name), silent); }

bool UnlockSystem::UnlockCar(unsigned int key, bool silent)
{
    return Counted(Unlock(key, silent, eUNLOCKABLE_TYPE_CAR, 0), mUnlockedCarCount);
}

unsigned int UnlockSystem::CarPartKey(unsigned int part, unsigned int tier, unsigned char level)
{
    // The longest possible text is 38 characters (two 11-character ints and a 3-digit level), so
    // 48 bytes hold it with its terminator.
    char name[48];
    std::snprintf(name, sizeof name, "part%d_tier%d_lvl%d", static_cast<int>(part), static_cast<int>(tier),
                  static_cast<int>(level));
    return FEHashUpper(name);
}

bool UnlockSystem::UnlockCarPart(unsigned int part, unsigned int tier, unsigned char level, bool silent)
{
    // Part 2, tier 1, level 3 is stored under the hash of "part2_tier1_lvl3" with type 1 << 2 = 4
    // and extra data 1. Queries rebuild the same key and type, so the text format must stay the
    // same for both.
    return Counted(Unlock(CarPartKey(part, tier, level), silent, CarPartType(part), tier), mUnlockedCarPartsCount);
}

bool UnlockSystem::IsCarPartUnlocked(unsigned int part, unsigned int tier, unsigned char level) const
{
    return level == 0 || IsUnlocked(CarPartKey(part, tier, level), CarPartType(part));
}

bool UnlockSystem::IsCarPartNewlyUnlocked(unsigned int part, unsigned int tier, unsigned char level) const
{
    // Level 0 has no shortcut here: it counts as unlocked, but is new only if an entry for it was
    // stored.
    return IsNewlyUnlock(CarPartKey(part, tier, level), CarPartType(part));
}

bool UnlockSystem::UnlockStickerOrBrush(const char* name, bool silent)
{
    return UnlockStickerOrBrush(NameKey(name), silent);
}

bool UnlockSystem::UnlockStickerOrBrush(unsigned int key, bool silent)
{
    return Counted(Unlock(key, silent, eUNLOCKABLE_TYPE_STICKER_BRUSH, 0), mUnlockedStickerOrBrushCount);
}
