// The unlocked-assets list (interim; see CareerInterim.h).
#include "frontend/CareerInterim.h"

#include <cstdio>

#include "core/hash/bStringHash.h"
#include "frontend/FELocalization.h"

namespace {
// A missing name gives key 0, which is never stored.
unsigned int NameKey(const char* name) { return name != nullptr ? bStringHashUpper(name) : 0; }
}  // namespace

bool UnlockSystem::Unlock(unsigned int id, bool silent, unsigned int type, unsigned int extraData)
{
    // A full list, an id of 0 and an asset already present all give false and leave the list as it
    // was, so the caller cannot tell them apart. Presence depends on id and type together: one id
    // may be stored again under a type with no bit in common.
    if (mUnlockedAssetsCount >= kMaxItems || id == 0 || FindUnlockable(id, type) != nullptr) return false;
    mUnlockedAssets[mUnlockedAssetsCount++] = {id, !silent, type, extraData};
    return true;
}

const UnlockSystem::Unlockable* UnlockSystem::FindUnlockable(unsigned int id, unsigned int typeMask) const
{
    // The mask may combine several bits: 0x6 matches types 2 and 4. The earliest unlocked match
    // wins, and the result points into the list itself.
    for (int i = 0; i < mUnlockedAssetsCount; ++i)
        if (mUnlockedAssets[i].Id == id && (mUnlockedAssets[i].type & typeMask) != 0) return &mUnlockedAssets[i];
    return nullptr;
}

unsigned int UnlockSystem::CarPartKey(unsigned int part, unsigned int tier, unsigned char level)
{
    char name[48];
    // Part 3, tier 2, level 1 gives "part3_tier2_lvl1". The longest possible text is 36
    // characters, so 48 bytes suffice.
    std::snprintf(name, sizeof name, "part%u_tier%u_lvl%u", part, tier, static_cast<unsigned int>(level));
    return FEHashUpper(name);
}

bool UnlockSystem::UnlockCar(const char* name, bool silent)
{
    // A null name becomes key 0, which Unlock refuses.
    return Unlock(NameKey(name), silent, eUNLOCKABLE_TYPE_CAR, 0);
}

bool UnlockSystem::UnlockCarPart(unsigned int part, unsigned int tier, unsigned char level, bool silent)
{
    // A part of 32 or more has no type bit, so no query finds it.
    const unsigned int type = part < 32 ? 1u << part : 0u;
    // Part 5 has type 0x20. The tier is part of the key and is also kept as the entry's extra
    // data.
    return Unlock(CarPartKey(part, tier, level), silent, type, tier);
}

bool UnlockSystem::UnlockStickerOrBrush(const char* name, bool silent)
{
    return Unlock(NameKey(name), silent, eUNLOCKABLE_TYPE_STICKER_BRUSH, 0);
}
