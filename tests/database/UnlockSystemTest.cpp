// A career's unlocked-assets list: keys by type, new marks and the walk.
#include <gtest/gtest.h>

#include <vector>

#include "database/UnlockSystem.h"
#include "main/Startup.h"

namespace {

// Exercises UnlockSystem, an array of entries that are matched by key and type together and
// counted per type. Unlocking appends an entry or refuses it, the queries look entries up, and the
// walk goes round the stored ones in a circle. The tests address mUnlockedAssets by index and so
// rely on entries being stored in call order. The global UnlockAllThings overrides the queries, so
// the test that changes it puts the old value back.
TEST(UnlockSystem, UnlocksAreKeptOncePerTypeAndCounted)
{
    UnlockSystem unlocks;
    EXPECT_TRUE(unlocks.UnlockCar(0x1234u, false));
    EXPECT_FALSE(unlocks.UnlockCar(0x1234u, false));
    EXPECT_EQ(unlocks.mUnlockedAssetsCount, 1);
    EXPECT_EQ(unlocks.mUnlockedCarCount, 1u);
    // With true as the second argument the unlock is silent: the entry is stored and counted but
    // not marked as new.
    EXPECT_TRUE(unlocks.UnlockRace(0x1234u, true)) << "a race may share a car's key";
    EXPECT_EQ(unlocks.mUnlockedRaceCount, 1u);
    EXPECT_FALSE(unlocks.UnlockCar(0u, false)) << "key 0 is no car";
    EXPECT_FALSE(unlocks.IsCarUnlocked(0u));
    EXPECT_TRUE(unlocks.UnlockBin(0, false)) << "the first bin of the race database";
    EXPECT_TRUE(unlocks.IsBinUnlocked(0));
    // Asked again now that bin 0 is stored, because the look-up has to keep the types apart.
    EXPECT_FALSE(unlocks.IsCarUnlocked(0u));
    EXPECT_EQ(unlocks.mUnlockedBinCount, 1u);

    EXPECT_TRUE(unlocks.IsNewlyUnlock(0x1234u, eUNLOCKABLE_TYPE_CAR));
    EXPECT_FALSE(unlocks.IsNewlyUnlock(0x1234u, eUNLOCKABLE_TYPE_RACE)) << "silent";
    unlocks.SetUnlockableToOld(0x1234u, eUNLOCKABLE_TYPE_CAR);
    EXPECT_FALSE(unlocks.IsNewlyUnlock(0x1234u, eUNLOCKABLE_TYPE_CAR));
    EXPECT_TRUE(unlocks.IsCarUnlocked(0x1234u));

    // The last argument is the level: 0 needs no entry, while 1 has to be unlocked first.
    EXPECT_TRUE(unlocks.IsCarPartUnlocked(2, 1, 0)) << "level 0 is always there";
    EXPECT_FALSE(unlocks.IsCarPartUnlocked(2, 1, 1));
    EXPECT_TRUE(unlocks.UnlockCarPart(2, 1, 1, false));
    EXPECT_TRUE(unlocks.IsCarPartUnlocked(2, 1, 1));
    EXPECT_FALSE(unlocks.IsCarPartUnlocked(3, 1, 1)) << "another part kind";
    EXPECT_EQ(unlocks.FindUnlockable(UnlockSystem::CarPartKey(2, 1, 1), eUNLOCKABLE_TYPE_CARPART_HOODS)->extraData, 1u);
    // The unlock reports success for part 40 although the query below never finds it, so its
    // result alone does not promise a findable entry.
    EXPECT_TRUE(unlocks.UnlockCarPart(40, 1, 1, false));
    EXPECT_FALSE(unlocks.IsCarPartUnlocked(40, 1, 1)) << "a part with no type bit is never found";

    unlocks.ResetUnlocks();
    EXPECT_FALSE(unlocks.IsCarUnlocked(0x1234u));
    EXPECT_EQ(unlocks.mUnlockedCarCount, 0u);
    EXPECT_TRUE(unlocks.UnlockStickerOrBrush("brush_01", true));
    EXPECT_EQ(unlocks.mUnlockedAssetsCount, 1);
    // The brush took slot 0 after the reset, so slot 1 still shows the race stored second. Only
    // entries below mUnlockedAssetsCount are valid.
    EXPECT_EQ(unlocks.mUnlockedAssets[1].Id, 0x1234u) << "reset leaves the bytes behind";
}

TEST(UnlockSystem, UnlockAllThingsAnswersEveryQuery)
{
    UnlockSystem unlocks;
    unlocks.UnlockCar(7u, false);
    const int saved = UnlockAllThings;
    UnlockAllThings = 1;
    EXPECT_TRUE(unlocks.IsUnlocked(99u, eUNLOCKABLE_TYPE_RACE));
    EXPECT_TRUE(unlocks.IsUnlocked(0u, eUNLOCKABLE_TYPE_ANY));
    EXPECT_FALSE(unlocks.IsNewlyUnlock(7u, eUNLOCKABLE_TYPE_CAR));
    UnlockAllThings = saved;
    // The switch only hid the new mark; with the old value back the car counts as new again.
    EXPECT_TRUE(unlocks.IsNewlyUnlock(7u, eUNLOCKABLE_TYPE_CAR));
}

TEST(UnlockSystem, TheWalkVisitsEveryMatchOnceInCyclicOrder)
{
    UnlockSystem unlocks;
    EXPECT_EQ(unlocks.GetNextUnlockable(nullptr, eUNLOCKABLE_TYPE_ANY), nullptr);
    unlocks.UnlockRace(1u, true);
    EXPECT_EQ(unlocks.GetNextUnlockable(nullptr, eUNLOCKABLE_TYPE_CAR), nullptr);
    EXPECT_EQ(unlocks.GetNextUnlockable(nullptr, eUNLOCKABLE_TYPE_RACE), &unlocks.mUnlockedAssets[0]);
    // Keys 2 to 5 go to slots 1 to 4, so each key is its slot plus one.
    for (unsigned int key = 2; key <= 5; ++key) unlocks.UnlockCar(key, true);

    // From nothing: entries 0 to count - 1.
    std::vector<unsigned int> seen;
    const UnlockSystem::Unlockable* first = unlocks.GetNextUnlockable(nullptr, eUNLOCKABLE_TYPE_ANY);
    for (const UnlockSystem::Unlockable* e = first; e != nullptr;) {
        seen.push_back(e->Id);
        e = unlocks.GetNextUnlockable(e, eUNLOCKABLE_TYPE_ANY);
        // The walk is a circle and does not end in null once something matches, so the caller has
        // to stop when the first entry comes back.
        if (e == first) break;
    }
    EXPECT_EQ(seen, (std::vector<unsigned int>{1, 2, 3, 4, 5}));

    // From entry 2: every other entry once, after it, then itself again.
    seen.clear();
    const UnlockSystem::Unlockable* from = &unlocks.mUnlockedAssets[2];
    // The comma makes both calls the loop body: the first records the next key, the second moves
    // there. Slot 2 holds key 3, so the walk gives 4 and 5, then wraps to 1, 2 and 3.
    for (int i = 0; i < 5; ++i) seen.push_back(unlocks.GetNextUnlockable(from, eUNLOCKABLE_TYPE_ANY)->Id),
                                 from = unlocks.GetNextUnlockable(from, eUNLOCKABLE_TYPE_ANY);
    EXPECT_EQ(seen, (std::vector<unsigned int>{4, 5, 1, 2, 3}));
    // Only cars: the race is stepped over; a lone match answers itself back.
    EXPECT_EQ(unlocks.GetNextUnlockable(&unlocks.mUnlockedAssets[4], eUNLOCKABLE_TYPE_CAR)->Id, 2u);
    EXPECT_EQ(unlocks.GetNextUnlockable(&unlocks.mUnlockedAssets[0], eUNLOCKABLE_TYPE_RACE), &unlocks.mUnlockedAssets[0]);
}

}  // namespace
