// What a career has unlocked (race bins, races, cars, car parts, stickers
// and brushes), in unlock order, each with a "new" mark the front end clears.
// Cars, stickers and brushes are keyed by the upper-case string hash of their
// name; a car part by the upper-case UI hash of "part%d_tier%d_lvl%d", with 1
// shifted left by the part as its type; a bin by its position in the race
// database's bin list; a race by its hash.
#pragma once

// Bit values: an entry's type, and a mask in queries.
enum eUnlockableTypes : unsigned int {
    eUNLOCKABLE_TYPE_CARPART_WHEELS = 0x1,
    eUNLOCKABLE_TYPE_CARPART_BODYKIT = 0x2,
    eUNLOCKABLE_TYPE_CARPART_HOODS = 0x4,
    eUNLOCKABLE_TYPE_CARPART_ROOF_SCOOPS = 0x8,
    eUNLOCKABLE_TYPE_CARPART_SPOILERS = 0x10,
    eUNLOCKABLE_TYPE_CARPART = 0x1f,
    eUNLOCKABLE_TYPE_RACEBIN = 0x20,
    eUNLOCKABLE_TYPE_RACE = 0x40,
    eUNLOCKABLE_TYPE_CAR = 0x80,
    eUNLOCKABLE_TYPE_STICKER_BRUSH = 0x100,
    eUNLOCKABLE_TYPE_UNDEFINED = 0x200,
    eUNLOCKABLE_TYPE_ANY = 0xffffffffu,
};

constexpr int UNLOCK_SYSTEM_MAX_ITEMS = 1000;

class UnlockSystem {
public:
    struct Unlockable {
        unsigned int Id = 0;
        bool IsNew = true;
        unsigned int type = eUNLOCKABLE_TYPE_UNDEFINED;
        unsigned int extraData = 0;  // the tier, for a car part
    };

    UnlockSystem();
    ~UnlockSystem();
    // A copy owns its own array.
    UnlockSystem(const UnlockSystem& other);
    UnlockSystem& operator=(const UnlockSystem& other);

    // Forgets every entry (their bytes stay until new unlocks overwrite them).
    void ResetUnlocks() { ClearUnlockedAssets(); }
    void ClearUnlockedAssets();

    // The first entry with that key whose type shares a bit with the mask; null when none.
    const Unlockable* FindUnlockable(unsigned int id, unsigned int typeMask) const;
    // Answers whether an entry was added: a duplicate of the type, a key of 0
    // (but for a bin: the first in the race database's list) or a full list
    // leaves everything unchanged. A silent unlock is not new.
    bool Unlock(unsigned int id, bool silent, unsigned int type, unsigned int extraData);
    bool IsUnlocked(unsigned int id, unsigned int typeMask) const;
    bool IsNewlyUnlock(unsigned int id, unsigned int typeMask) const;
    // Walks the matching entries cyclically, starting after previous (from
    // entry 0 when previous is null); answers previous when the walk came round.
    const Unlockable* GetNextUnlockable(const Unlockable* previous, unsigned int typeMask) const;
    void SetUnlockableToOld(unsigned int id, unsigned int typeMask);

    bool UnlockBin(unsigned int bin, bool silent);
    bool IsBinUnlocked(unsigned int bin) const { return IsUnlocked(bin, eUNLOCKABLE_TYPE_RACEBIN); }
    bool UnlockRace(unsigned int raceHash, bool silent);
    bool IsRaceUnlocked(unsigned int raceHash) const { return IsUnlocked(raceHash, eUNLOCKABLE_TYPE_RACE); }
    bool UnlockCar(const char* name, bool silent);
    bool UnlockCar(unsigned int key, bool silent);
    bool IsCarUnlocked(unsigned int key) const { return IsUnlocked(key, eUNLOCKABLE_TYPE_CAR); }
    bool UnlockCarPart(unsigned int part, unsigned int tier, unsigned char level, bool silent);
    // Level 0 is always unlocked.
    bool IsCarPartUnlocked(unsigned int part, unsigned int tier, unsigned char level) const;
    bool IsCarPartNewlyUnlocked(unsigned int part, unsigned int tier, unsigned char level) const;
    bool UnlockStickerOrBrush(const char* name, bool silent);
    bool UnlockStickerOrBrush(unsigned int key, bool silent);
    bool IsStickerOrBrushUnlocked(unsigned int key) const { return IsUnlocked(key, eUNLOCKABLE_TYPE_STICKER_BRUSH); }

    static unsigned int CarPartKey(unsigned int part, unsigned int tier, unsigned char level);
    // A part of 32 or more has no type bit, so no query finds it.
    static unsigned int CarPartType(unsigned int part) { return part < 32 ? 1u << part : 0u; }

    Unlockable* mUnlockedAssets;
    int mUnlockedAssetsCount = 0;
    unsigned int mUnlockedBinCount = 0;
    unsigned int mUnlockedRaceCount = 0;
    unsigned int mUnlockedCarCount = 0;
    unsigned int mUnlockedCarPartsCount = 0;
    unsigned int mUnlockedStickerOrBrushCount = 0;
};
