// Runtime instances: the manager's hash table, ring lists, connection tables,
// key reduction and the connections made from gameplay attributes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/GCollectionKey.h"
#include "gameplay/GManager.h"
#include "gameplay/GObjectBlock.h"
#include "gameplay/GRuntimeInstance.h"
#include "support/GameplayVault.h"
#include "support/ThrowingAsserts.h"

namespace {

using GameplayVault::Key;
using ::testing::HasSubstr;

GManagerBase& Manager() { return *GManagerBase::Get(); }

// A table for `objects` instances; the default one again afterwards.
struct TableFor {
    // The old table goes before the limit changes, because the size is worked out from mMaxObjects
    // when the table is allocated. Declare a TableFor ahead of a test's instances: locals die in
    // reverse order, so the instances then leave the same table they registered in.
    explicit TableFor(unsigned int objects)
    {
        Manager().ReleaseInstanceMap();
        Manager().mMaxObjects = objects;
        Manager().AllocateInstanceMap();
    }
    ~TableFor()
    {
        Manager().ReleaseInstanceMap();
        Manager().mMaxObjects = 0;
        Manager().AllocateInstanceMap();
    }
};

TEST(InstanceTable, SizeIsThePowerOfTwoAtLeast256AndOneAndAHalfTimesTheObjects)
{
    // 171 * 1.5 is 256.5, which still counts as 256, while 172 * 1.5 is 258 and moves up to 512;
    // 4000 needs 6000 and gets 8192.
    const std::pair<unsigned int, unsigned int> cases[] = {{0, 256}, {171, 256}, {172, 512}, {4000, 8192}};
    for (const auto& [objects, size] : cases) {
        TableFor table(objects);
        EXPECT_EQ(Manager().mInstanceHashTableSize, size) << objects;
        EXPECT_EQ(Manager().mInstanceHashTableMask, size - 1) << objects;
    }
}

TEST(InstanceTable, AnInstancePastATakenHomeSlotIsFoundAfterTheOccupantGoes)
{
    TableFor table(0);
    // On the heap so that it can go while `moved` stays. Both keys have 0 in their low eight bits,
    // so the occupant holds slot 0 and `moved` goes on to slot 1.
    auto occupant = std::make_unique<GCharacter>(0x1100u);
    GCharacter moved(0x1200u);  // same home slot (mask 0xff): one step further
    EXPECT_EQ(Manager().mWorstHashCollision, 1u);
    occupant.reset();
    EXPECT_EQ(Manager().FindInstance(0x1200u), &moved) << "lookups do not stop at the hole";
    EXPECT_EQ(Manager().FindInstance(0x1100u), nullptr);

    GCharacter next(0x1300u);
    EXPECT_EQ(Manager().mKeyToInstanceMap[0].mInstance, &next) << "the freed slot is taken again";
    EXPECT_EQ(GCollectionKey(&next).GetInstance(), &next);
    EXPECT_EQ(GCollectionKey(nullptr).mCollectionKey, 0u);
}

TEST(InstanceTable, AFullTableAndAStrangerFailTheirChecks)
{
    TableFor table(0);
    GCharacter one(0x42u);
    // Making `one` took the first of the 256 slots, and the loop fills the other 255 with repeats
    // of the same instance, since registering does not refuse duplicates. The next call finds no
    // slot.
    for (unsigned int i = 1; i < Manager().mInstanceHashTableSize; ++i) Manager().RegisterInstance(&one);
    EXPECT_THAT(FailureOf([&] { Manager().RegisterInstance(&one); }),
                HasSubstr("Unable to register instance because the hash table is full"));
    // Takes back the 255 repeats and leaves one entry, which the destructor of `one` removes.
    for (unsigned int i = 1; i < Manager().mInstanceHashTableSize; ++i) Manager().UnregisterInstance(&one);

    GCharacter other(0x44u);
    Manager().UnregisterInstance(&other);
    EXPECT_THAT(FailureOf([&] { Manager().UnregisterInstance(&other); }),
                HasSubstr("Attempt to unregister instance that was not registered"));
    // The destructor unregisters `other` once more, so it has to be in the table again by then.
    Manager().RegisterInstance(&other);
}

TEST(InstanceRings, KindsWalkInMakingOrderAndForgetTheDead)
{
    GTrigger a(0x501u), b(0x502u);
    GMarker marker(0x504u);
    const void* gone;
    {
        GTrigger c(0x503u);
        gone = &c;
        EXPECT_EQ(GRuntimeInstance::FindObject<GTrigger>(0x503u), &c);
        EXPECT_EQ(GRuntimeInstance::FindObject<GMarker>(0x503u), nullptr);
        EXPECT_TRUE(GRuntimeInstance::IsLiveInstance(&c));
    }
    EXPECT_FALSE(GRuntimeInstance::IsLiveInstance(gone));
    std::vector<unsigned int> seen;
    for (GObjectIterator<GTrigger> it(~0u); it.IsValid(); it.Advance()) seen.push_back(it.GetInstance()->GetCollectionKey());
    EXPECT_EQ(seen, (std::vector<unsigned int>{0x501u, 0x502u}));

    UMath::Vector3 place = {1.0f, 2.0f, 3.0f};
    // The marker's 5.0 differs from the 2.0 in `place`, so the check shows that GetPosition wrote
    // it; the same 5.0 later shows that the character's failed call left `place` alone.
    marker.mPosition = {4.0f, 5.0f, 6.0f};
    EXPECT_TRUE(marker.GetPosition(place));
    EXPECT_EQ(place.y, 5.0f);
    GCharacter character(0x505u);
    EXPECT_FALSE(character.GetPosition(place));
    EXPECT_EQ(place.y, 5.0f) << "unchanged for a kind without a place";
}

TEST(InstanceConnections, LookupsNeedTheLockAndConnectingNeedsItOpen)
{
    GCharacter owner(0x601u), first(0x602u), second(0x603u);
    owner.AllocateConnectionBuffer(3);
    // The packed keys arrive as 0x700002, 0x700000 and 0x10000, so the last connection made has
    // the smallest key and sits at index 0 once the table is locked.
    owner.ConnectToInstance(0x7000u, 2, &second);
    owner.ConnectToInstance(0x7000u, 0, &first);
    owner.ConnectToInstance(0x100u, 0, &second);
    EXPECT_THAT(FailureOf([&] { owner.GetConnectedInstance(0x7000u, 0); }),
                HasSubstr("this->mFlags & kFlag_ConnectionsLocked"));
    owner.LockConnections();
    EXPECT_EQ(owner.GetConnectedInstance(0x7000u, 0), &first);
    EXPECT_EQ(owner.GetConnectedInstance(0x7000u, 2), &second);
    EXPECT_EQ(owner.GetConnectedInstance(0x100u, 0), &second);
    EXPECT_EQ(owner.GetConnectedInstance(0x7000u, 1), nullptr);
    EXPECT_EQ(owner.GetConnectionAt(0), &second) << "sorted by packed key";
    EXPECT_THAT(FailureOf([&] { owner.ConnectToInstance(0x7000u, 1, &first); }),
                HasSubstr("(this->mFlags & kFlag_ConnectionsLocked) == 0"));
    EXPECT_THAT(FailureOf([&] { owner.GetConnectionAt(3); }),
                HasSubstr("index < this->mNumConnected"));
    // The index has the low 8 bits of the packed key to itself: 255 fits, 256 would spill into the
    // attribute key above it.
    EXPECT_THAT(FailureOf([&] { owner.MakePackedKey(0x7000u, 256); }),
                HasSubstr("Index too large, we only have room for 8 bits"));
    EXPECT_EQ(owner.MakePackedKey(0x7000u, 255), (0x7000u << 8) | 255u);
}

TEST(KeyReduction, TheLargestShiftThatKeepsKeysApartInTheWindow)
{
    struct Case {
        std::vector<unsigned int> keys;
        unsigned int shift;
    };
    // Shift 7 turns 0x100 and 0x1ff into 2 and 3, while 8 would make both 1. The first pair stops
    // at 8, the largest shift that a 24-bit window in a 32-bit key allows. A single key has
    // nothing to clash with and gets 0.
    const Case cases[] = {
        {{0x12345600u, 0x12345700u}, 8}, {{0x100u, 0x1ffu}, 7}, {{0x1u, 0x2u}, 1}, {{0x5u}, 0}, {{0x1u, 0x0u}, 0}};
    for (Case c : cases)
        EXPECT_EQ(GManagerBase::FindUniqueKeyShift(c.keys.data(), static_cast<unsigned int>(c.keys.size()), 24), c.shift);

    // Two keys agree in every window: bits 8..31 first, then, with the top
    // bits cleared, the others in turn.
    std::vector<unsigned int> clash = {0x0u, 0x1u, 0x01000000u};
    // Shift 8 makes 0x0 and 0x1 both 0, as does every shift from 1 up. Shift 0 keeps those two
    // apart but drops bit 24, so 0x01000000 becomes equal to 0x0.
    EXPECT_THAT(FailureOf([&] { GManagerBase::FindUniqueKeyShift(clash.data(), 3, 24); }),
                HasSubstr("Unable to find a shift value that produces unique keys"));
    EXPECT_EQ(GManagerBase::GetStrippedNameKey("races/city\\race01"), Key("race01"));
}

// The race activity of the gameplay vault with checkpoints (one of them not
// loaded) and a child.
class ConnectFromVault : public ::testing::Test {
protected:
    ConnectFromVault()
        : mVault(GameplayVault::Pack([](VaultWriter::VaultBuilder& db) {
              db.AddCollection("gameplay", "cp1", "activity");
              db.AddCollection("gameplay", "cp2", "activity");
              VaultWriter::CollectionBuilder* race = db.AddCollection("gameplay", "race02", "race_template");
              GameplayVault::SetKey(race, "Checkpoint", "cp1");
              EXPECT_TRUE(race->SetUInt("Checkpoint", Key("nowhere"), 1));
              EXPECT_TRUE(race->SetUInt("Checkpoint", Key("cp2"), 2));
              GameplayVault::SetKey(race, "Children", "cp2");
          }))
    {
    }
    GameplayVault::Loaded mVault;
};

TEST_F(ConnectFromVault, ReferencesAndChildrenBecomeConnections)
{
    Manager().FindKeyReductionShifts();
    EXPECT_LE(Manager().mAttributeKeyShiftTo24, 8u);
    GCharacter cp1(Key("cp1")), cp2(Key("cp2"));
    GCharacter race(Key("race02"));
    // The count comes from the data alone, so it includes "nowhere", which never gets an instance.
    // It is an upper bound: three connections are made in the end.
    EXPECT_EQ(GObjectBlock::CalcNumConnections(Key("race02")), 4u) << "three checkpoints and a child";
    Manager().ConnectRuntimeInstances();

    const unsigned int checkpoint = Attrib::Hash::gameplay::key_Checkpoint;
    EXPECT_EQ(race.GetConnectedInstance(checkpoint, 0), &cp1);
    EXPECT_EQ(race.GetConnectedInstance(checkpoint, 1), nullptr) << "a collection with no instance";
    EXPECT_EQ(race.GetConnectedInstance(checkpoint, 2), &cp2);
    EXPECT_EQ(race.GetConnectedInstance(Key("cp2"), 0), &cp2) << "a child under its own name";
    EXPECT_EQ(race.GetNumConnected(), 3u);

    EXPECT_TRUE(race.IsDerivedFromTemplate(Key("race_template")));
    EXPECT_TRUE(race.IsDerivedFromTemplate(Key("activity")));
    EXPECT_FALSE(race.IsDerivedFromTemplate(Key("race02")));
    // The manager is shared by the tests, so the shift must not stay behind: InstanceConnections
    // expects 0x7000 to be packed unshifted.
    Manager().mAttributeKeyShiftTo24 = 0;
}

TEST_F(ConnectFromVault, InstanceKeysAreGatheredDownTheChildren)
{
    Attrib::Gen::gameplay race(Key("race02"), 0);
    GManagerBase::AttribKeyList keys;
    Manager().GatherInstanceKeys(race, keys, Key("activity"));
    // cp1 is missing because the race names it only as a checkpoint; the walk follows "Children",
    // which holds cp2 alone.
    EXPECT_EQ(keys, (GManagerBase::AttribKeyList{Key("race02"), Key("cp2")}));
}

}  // namespace
