// Speed-trap records read from the "speedtraps" tree and the crossings they
// record; world icons with their effects; the manager's icon table and which
// icons each step shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "attrib/gen/AttribGen.h"
#include "gameplay/GIcon.h"
#include "gameplay/GManager.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GSpeedTrap.h"
#include "render/EmitterSystem.h"
#include "support/RaceRecords.h"
#include "support/ThrowingAsserts.h"

namespace {

using RaceRecords::Record;
using GameplayVault::Key;

constexpr unsigned int kSpeedTrapEffect = 0x60bb33ec;
const UMath::Vector3 kOrigin{0.0f, 0.0f, 0.0f};

// Two traps under "speedtraps" with something else between them.
std::vector<Record> Traps()
{
    // "speedtrap" stands ahead of the two records that name it as their parent. "not_a_trap" has
    // no parent, which is what tells it from a trap. The required speeds are in km/h.
    return {
        {"speedtrap", "", nullptr},
        {"cam_a", "marker", nullptr},
        {"trap_a", "speedtrap",
         [](VaultWriter::CollectionBuilder& c) {
             RaceRecords::Float(c, "RequiredSpeed", 100.0f);
             RaceRecords::Int(c, "BinIndex", 3);
             RaceRecords::Key(c, "CameraMarker", "cam_a");
         }},
        {"trap_b", "speedtrap", [](VaultWriter::CollectionBuilder& c) { RaceRecords::Float(c, "RequiredSpeed", 50.0f); }},
        {"not_a_trap", "", nullptr},
        {"speedtraps", "",
         [](VaultWriter::CollectionBuilder& c) {
             // The stranger sits at index 1, between the traps, so a reset has to pass over it and
             // still put trap_b into the second element of the manager's array, with no gap.
             RaceRecords::Key(c, "Children", "trap_a", 0);
             RaceRecords::Key(c, "Children", "not_a_trap", 1);
             RaceRecords::Key(c, "Children", "trap_b", 2);
         }},
    };
}

TEST(SpeedTraps, TheDataKeysAreTheOnesTheGameStores)
{
    // Attributes are looked up by these numbers, so a constant that changed would no longer match
    // data stored under the old key.
    EXPECT_EQ(Attrib::Hash::gameplay::key_BinIndex, 0x6ce23062u);
    EXPECT_EQ(Attrib::Hash::gameplay::key_CarType, 0xf833c06fu);
    EXPECT_EQ(Attrib::Hash::gameplay::key_ForcePreload, 0x9652af0fu);
}

// A reset reads every trap of the tree, in order, from its data; the count
// must match the records'; without records it does nothing.
TEST(SpeedTraps, AResetReadsEachTrapOfTheTreeInOrder)
{
    RaceRecords::Database records(Traps(), false);
    GManager manager;
    GSpeedTrap traps[2];
    // Stale values in the key, the recorded speed and the flags, so that the checks below show the
    // reset replacing them rather than finding them already at zero.
    traps[0].mSpeedTrapKey = 0x99;
    traps[0].mRecordedValue = 40.0f;
    traps[0].mFlags = GSpeedTrap::kFlag_Triggered;
    manager.mSpeedTraps = traps;
    manager.mNumSpeedTraps = 2;
    manager.ResetSpeedTraps();
    EXPECT_EQ(traps[0].mSpeedTrapKey, Key("trap_a"));
    EXPECT_EQ(traps[0].mCameraMarkerKey, Key("cam_a"));
    EXPECT_EQ(traps[0].mBinNumber, 3u);
    // RequiredSpeed is converted when it is read: 100 / 3.6 is 27.778. NotifyTriggered takes its
    // speed in the same unit, metres per second.
    EXPECT_NEAR(traps[0].mRequiredValue, 27.778f, 1e-3f) << "100 km/h in m/s";
    EXPECT_EQ(traps[0].mFlags, 0u);
    EXPECT_FLOAT_EQ(traps[0].mRecordedValue, 0.0f);
    EXPECT_EQ(traps[1].mSpeedTrapKey, Key("trap_b"));

    // The tree still yields two trap keys, so a count of 1 fails the check that guards the array
    // against a mismatch with the data.
    manager.mNumSpeedTraps = 1;
    EXPECT_NE(FailureOf([&] { manager.ResetSpeedTraps(); }).find("keys.size() == this->mNumSpeedTraps"),
              std::string::npos);
    // Two keys against a count of 0 would fail the same check, so the empty message means that the
    // reset returns before it compares them.
    manager.mNumSpeedTraps = 0;
    EXPECT_EQ(FailureOf([&] { manager.ResetSpeedTraps(); }), "") << "no traps, nothing to read";
    // `traps` is declared after the manager and is destroyed first, so the manager must not go
    // into its own destructor still pointing at it.
    manager.mSpeedTraps = nullptr;  // the records are the test's own
}

// Only an active, armed trap records a crossing; it is then triggered and no
// longer armed.
TEST(SpeedTraps, OnlyAnActiveArmedTrapRecordsACrossing)
{
    RaceRecords::Database records(Traps(), false);
    const unsigned short both = GSpeedTrap::kFlag_Active | GSpeedTrap::kFlag_Armed;
    // All four combinations of the two flags. Where one is missing, both the flags and the
    // recorded speed stay as they were; with both set, Armed is exchanged for Triggered while
    // Active stays.
    const struct {
        unsigned short flags, after;
        float recorded;
    } cases[] = {
        {0, 0, 0.0f},
        {GSpeedTrap::kFlag_Active, GSpeedTrap::kFlag_Active, 0.0f},
        {GSpeedTrap::kFlag_Armed, GSpeedTrap::kFlag_Armed, 0.0f},
        {both, GSpeedTrap::kFlag_Active | GSpeedTrap::kFlag_Triggered, 30.0f},
    };
    for (const auto& c : cases) {
        GSpeedTrap trap;
        trap.Init(Key("trap_a"));
        // Set after Init, so that nothing Init does to the flags can disturb the case. The 30 m/s
        // passed next is above trap_a's 27.778, so the speed check does not interfere.
        trap.mFlags = c.flags;
        trap.NotifyTriggered(30.0f);
        EXPECT_EQ(trap.mFlags, c.after) << c.flags;
        EXPECT_FLOAT_EQ(trap.mRecordedValue, c.recorded) << c.flags;
    }
    // With both flags set the crossing would count, but 10 m/s is below the required 27.778 and
    // fails the check. A trap may be reported only at or above its speed.
    GSpeedTrap slow;
    slow.Init(Key("trap_a"));
    slow.mFlags = both;
    EXPECT_NE(FailureOf([&] { slow.NotifyTriggered(10.0f); }).find("GSpeedTrap triggered with lower than expected speed"),
              std::string::npos);
    EXPECT_NE(FailureOf([&] { slow.Init(Key("no_such_trap")); }).find("trap.IsValid()"), std::string::npos);
}

// The emitter group of the speed-trap icons, known to the data only by its
// key, loaded as the attribute database while this lives.
class IconEffects {
public:
    // The standing database is set aside and the global pointer cleared before loading, so that
    // the vault gets a database of its own. That one is remembered in mMine, because the
    // destructor needs it current again to unload the vault.
    IconEffects()
    {
        mOther = Attrib::Database::sThis;
        Attrib::Database::sThis = nullptr;
        VaultWriter::VaultBuilder db("iconfx");
        db.AddDatabase();
        db.AddClass("emittergroup");
        EXPECT_NE(db.AddCollection("emittergroup", kSpeedTrapEffect), nullptr);
        mPack = VaultWriter::BuildVaultPack({&db});
        mVault = LoadAttributeVaultFromPack("ICONFX.BIN", "iconfx", mPack.data(), static_cast<unsigned int>(mPack.size()));
        EXPECT_NE(mVault, nullptr);
        mMine = Attrib::Database::sThis;
    }
    ~IconEffects()
    {
        // The order matters: this vault's database becomes current, the emitter system lets go of
        // its attributes, the vault is unloaded, and only then does the earlier database return.
        Attrib::Database::sThis = mMine;
        gEmitterSystem.Shutdown();  // its cached attributes hold the vault's collections
        if (mVault != nullptr) VaultTest::UnloadVault("iconfx", mVault, true);
        Attrib::Database::sThis = mOther;
    }
    // A copy would unload the same vault a second time and put the database pointer back twice.
    IconEffects(const IconEffects&) = delete;
    IconEffects& operator=(const IconEffects&) = delete;

private:
    std::vector<uint8_t> mPack;
    Attrib::Vault* mVault = nullptr;
    Attrib::Database* mOther = nullptr;
    Attrib::Database* mMine = nullptr;
};

// A spawn makes the icon's effect once and counts the icon once; a
// checkpoint has no effect; unspawning gives both back.
TEST(GameplayIcons, SpawningMakesOneEffectAndCountsTheIconOnce)
{
    // Declared ahead of the icons, so it is destroyed after them and the emitter group stays
    // loaded for as long as an icon may hold an effect.
    IconEffects groups;
    const int spawned = GIcon::sNumSpawned;
    const int effects = int(gEmitterSystem.mNumAcidEffects);
    GIcon trap(GIcon::kType_SpeedTrap, kOrigin, 90.0f);
    // A full turn is 65536 units, so 90 degrees is 65536 / 4 = 16384.
    EXPECT_EQ(trap.mRotation, 16384u);
    trap.Spawn();
    ASSERT_NE(trap.mEmitter, nullptr);
    AcidEffect* effect = trap.mEmitter;
    EXPECT_EQ(effect->mFlags & 0xFFFF0000u, 0x08040000u);
    EXPECT_FALSE(effect->IsEnabled()) << "made disabled";
    trap.Spawn();
    EXPECT_EQ(trap.mEmitter, effect);
    EXPECT_EQ(GIcon::sNumSpawned, spawned + 1);
    EXPECT_EQ(int(gEmitterSystem.mNumAcidEffects), effects + 1);

    // An icon counts as spawned even without an effect, so sNumSpawned and the number of effects
    // can differ.
    GIcon checkpoint(GIcon::kType_Checkpoint, kOrigin, 0.0f);
    checkpoint.Spawn();
    EXPECT_EQ(checkpoint.mEmitter, nullptr);
    EXPECT_EQ(GIcon::sNumSpawned, spawned + 2);

    trap.Enable();
    EXPECT_TRUE(effect->IsEnabled());
    // The absolute value leaves the direction of the turn open. The z axis is the vertical one and
    // keeps its 1 in the next check.
    EXPECT_NEAR(std::fabs(effect->mLocalWorld.v0.y), 1.0f, 1e-5f) << "turned a quarter about the vertical";
    EXPECT_NEAR(effect->mLocalWorld.v2.z, 1.0f, 1e-5f);
    // Drops the effect but leaves the icon enabled and spawned: the Spawn that follows makes a new
    // effect without raising sNumSpawned, as the final count confirms.
    trap.RefreshEffects();
    EXPECT_EQ(trap.mEmitter, nullptr) << "made again at the next spawn";
    EXPECT_TRUE(trap.IsEnabled());
    trap.Spawn();
    ASSERT_NE(trap.mEmitter, nullptr);
    // The effect is deleted from the particle system's side here, not by the icon. If the icon
    // were not told, mEmitter would point at a deleted effect and the next Spawn would take it for
    // a live one.
    gEmitterSystem.KillEverything();
    EXPECT_EQ(trap.mEmitter, nullptr) << "the particle system's deletion is heard";

    trap.Spawn();
    trap.Unspawn();
    checkpoint.Unspawn();
    EXPECT_EQ(trap.mEmitter, nullptr);
    EXPECT_EQ(GIcon::sNumSpawned, spawned);
    // Zero rather than the count taken at the start, because KillEverything also removed whatever
    // effects were there before this test.
    EXPECT_EQ(int(gEmitterSystem.mNumAcidEffects), 0);
}

// A race speed trap's icon takes its wish to show at its first spawn.
TEST(GameplayIcons, AWishToShowAtSpawnBecomesTheShowBit)
{
    GIcon icon(GIcon::kType_SpeedTrapInRace, kOrigin, 0.0f);
    icon.mFlags = GIcon::kFlag_ShowWhenSpawned;
    icon.Spawn();
    // Both bits are looked at together: Show must be set and the wish cleared, so that a later
    // spawn does not apply it again.
    EXPECT_EQ(icon.mFlags & (GIcon::kFlag_Show | GIcon::kFlag_ShowWhenSpawned), GIcon::kFlag_Show);
}

TEST(GameplayIconTable, TheTableHoldsTwoHundredFiftySixIcons)
{
    GManager manager;
    manager.AllocateIcons();
    for (unsigned int i = 0; i < GManager::kMaxIcons; ++i)
        ASSERT_NE(manager.AllocIcon(GIcon::kType_Checkpoint, kOrigin, 0.0f, false), nullptr);
    // Kept to show that the refused allocation after this does not overwrite the last slot. A full
    // table answers with null, not with a failed check.
    GIcon* last = manager.mIcons[GManager::kMaxIcons - 1];
    EXPECT_EQ(manager.AllocIcon(GIcon::kType_Checkpoint, kOrigin, 0.0f, true), nullptr);
    EXPECT_EQ(manager.mNumIcons, GManager::kMaxIcons);
    EXPECT_EQ(manager.mIcons[GManager::kMaxIcons - 1], last);
    EXPECT_NE(FailureOf([&] { manager.FreeIconAt(GManager::kMaxIcons); }).find("Invalid index in GManager::FreeIconAt()"),
              std::string::npos);
    GIcon stranger(GIcon::kType_Checkpoint, kOrigin, 0.0f);
    EXPECT_NE(FailureOf([&] { manager.FreeIcon(&stranger); }).find("Icon not found in GManager::FreeIcon()"),
              std::string::npos);
}

// Whatever icon is freed, the visible ones stay packed at the front.
TEST(GameplayIconTable, FreeingKeepsTheVisibleIconsAtTheFront)
{
    // With the switch on, the type of an icon does not matter, so kFlag_Show alone decides which
    // of the checkpoints are visible.
    TWEAK_ShowAllGameplayIcons = 1;
    for (unsigned int freed = 0; freed < 6; ++freed) {
        GManager manager;
        manager.AllocateIcons();
        std::vector<GIcon*> icons;
        for (unsigned int i = 0; i < 6; ++i) {
            icons.push_back(manager.AllocIcon(GIcon::kType_Checkpoint, kOrigin, 0.0f, true));
            if (i % 2 == 0) icons.back()->mFlags |= GIcon::kFlag_Show;  // 0, 2 and 4 are visible
        }
        manager.UpdateIconVisibility();
        ASSERT_EQ(manager.mNumVisibleIcons, 3u);
        // No visibility update follows, so FreeIcon itself has to keep the two groups apart.
        // Freeing icon 0 must leave the two visible ones in slots 0 and 1 and the three hidden
        // ones in 2 to 4.
        manager.FreeIcon(icons[freed]);
        EXPECT_EQ(manager.mNumIcons, 5u);
        EXPECT_EQ(manager.mNumVisibleIcons, freed % 2 == 0 ? 2u : 3u) << freed;
        std::vector<GIcon*> left;
        for (unsigned int i = 0; i < manager.mNumIcons; ++i) {
            const bool visible = (manager.mIcons[i]->mFlags & GIcon::kFlag_Show) != 0;
            EXPECT_EQ(visible, i < manager.mNumVisibleIcons) << "freed " << freed << " slot " << i;
            left.push_back(manager.mIcons[i]);
        }
        // Guards the moves made while closing the gap: each remaining icon is in the table exactly
        // once, neither lost nor doubled, and the freed one is gone.
        for (unsigned int i = 0; i < 6; ++i)
            EXPECT_EQ(std::count(left.begin(), left.end(), icons[i]), i == freed ? 0 : 1) << freed;
    }
    TWEAK_ShowAllGameplayIcons = 0;
}

// Which types show: the engage switch for race events and free-world traps,
// a running speed-trap race for its own traps, the debug switch for all; an
// icon its owner does not show is never visible.
TEST(GameplayIconTable, EachTypeShowsByItsSwitch)
{
    RaceRecords::Database records({RaceRecords::Race("st_race", "e_st", "speedtrap")});
    GRaceParameters* speedTrapRace = records.Races().GetRaceFromKey(Key("st_race"));
    ASSERT_NE(speedTrapRace, nullptr);
    GManager manager;
    manager.AllocateIcons();
    std::vector<GIcon*> icons;
    for (int type = GIcon::kType_RaceSprint; type < GIcon::kType_Count; ++type) {
        icons.push_back(manager.AllocIcon(static_cast<GIcon::Type>(type), kOrigin, 0.0f, true));
        icons.back()->mFlags |= GIcon::kFlag_Show;
    }
    // Same type as the first icon but without kFlag_Show, so it can only be told apart by its
    // pointer, as the count at the end of each case does.
    GIcon* unwished = manager.AllocIcon(GIcon::kType_RaceSprint, kOrigin, 0.0f, true);
    GRaceStatus status;
    GRaceStatus* standing = GRaceStatus::fObj;
    GRaceStatus::fObj = &status;
    const struct {
        const char* name;
        bool engage, debug, speedTrapRace;
        PlayMode mode;
        std::vector<int> shown;  // types
    } cases[] = {
        {"nothing allowed", false, false, false, kPlayMode_Racing, {}},
        {"speed-trap race", false, false, true, kPlayMode_Racing, {GIcon::kType_SpeedTrapInRace}},
        {"speed-trap race, roaming", false, false, true, kPlayMode_Roaming, {}},
        {"engage events", true, false, false, kPlayMode_Racing, {1, 2, 3, 4, 5, 6}},
        {"debug switch", false, true, false, kPlayMode_Racing, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    // One manager serves all the cases, so each update has to work out visibility afresh: the trap
    // shown for the speed-trap race must be hidden again when the mode turns to roaming.
    for (const auto& c : cases) {
        manager.mAllowEngageEvents = c.engage;
        TWEAK_ShowAllGameplayIcons = c.debug ? 1 : 0;
        status.mRaceParms = c.speedTrapRace ? speedTrapRace : nullptr;
        status.mPlayMode = c.mode;
        manager.UpdateIconVisibility();
        std::vector<int> shown;
        for (unsigned int i = 0; i < manager.mNumVisibleIcons; ++i) shown.push_back(manager.mIcons[i]->mType);
        // Sorted because only the split between visible and hidden icons is promised, not the
        // order within the visible ones.
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_EQ(std::count(manager.mIcons, manager.mIcons + manager.mNumVisibleIcons, unwished), 0) << c.name;
    }
    TWEAK_ShowAllGameplayIcons = 0;
    GRaceStatus::fObj = standing;
}

}  // namespace
