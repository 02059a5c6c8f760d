// A career's world-tour state and unlocked assets, as the developer commands
// hand out rewards.
// Interim: the career's star and reward logic is not built; these keep only
// what was set or unlocked, so the reward screens (and tests) can read it.
#pragma once

enum eUnlockState {
    eUNLOCK_STATE_LOCKED = 0,
    eUNLOCK_STATE_NEWLY_UNLOCKED = 1,
    eUNLOCK_STATE_UNLOCKED = 2,
};

struct EventCareerInformation {
    signed char bestObtainedRank = 8;  // 8 until the event is placed in
    bool obtainedStylePointSideObjective = false;
    bool obtainedBestLapTimeObjective = false;
    eUnlockState unlockState = eUNLOCK_STATE_LOCKED;
};

struct CityCareerInformation {
    bool visitedOnce = false;
    EventCareerInformation events[8];
    eUnlockState unlockState = eUNLOCK_STATE_LOCKED;
    int starRequirement = 0;  // 0 while not known
};

struct CupCareerInformation {
    CityCareerInformation cities[5];
    EventCareerInformation grandPrix;
};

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

// What a career has unlocked, in unlock order. Cars, stickers and brushes are
// keyed by the upper-case string hash of their name; a car part by the UI
// hash of "part%d_tier%d_lvl%d", with 1 shifted left by the part as its type.
// Interim: a short list; queries beyond finding an entry are not built.
class UnlockSystem {
public:
    struct Unlockable {
        unsigned int Id = 0;
        bool IsNew = true;
        unsigned int type = eUNLOCKABLE_TYPE_UNDEFINED;
        unsigned int extraData = 0;  // the tier, for a car part
    };
    static constexpr int kMaxItems = 16;

    // Each answers whether an entry was added: a duplicate, a key of 0 or a
    // full list leaves it unchanged. A silent unlock is not marked new.
    bool UnlockCar(const char* name, bool silent);
    bool UnlockCarPart(unsigned int part, unsigned int tier, unsigned char level, bool silent);
    bool UnlockStickerOrBrush(const char* name, bool silent);
    // The first entry with that key whose type shares a bit with the mask; null when none.
    const Unlockable* FindUnlockable(unsigned int id, unsigned int typeMask) const;
    static unsigned int CarPartKey(unsigned int part, unsigned int tier, unsigned char level);

    Unlockable mUnlockedAssets[kMaxItems];
    int mUnlockedAssetsCount = 0;

private:
    bool Unlock(unsigned int id, bool silent, unsigned int type, unsigned int extraData);
};
