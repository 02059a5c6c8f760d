// Tests of classes, collections and the database's garbage collection.
#include "support/AttribFixture.h"

#include "attrib/AttribSupport.h"

using namespace AttribTest;

using AttribDatabase = AttribFixture;

// Failed lookups differ by kind. An unknown type key gives a descriptor whose mType is 0, while an
// unknown class or definition gives null, so callers have to test for the right one.
TEST_F(AttribDatabase, TypesAndClassesAreFoundByKey)
{
    Database& db = *Database::sThis;
    EXPECT_EQ(db.GetNumIndexedTypes(), 5u);
    EXPECT_EQ(db.GetTypeDesc(Key("Attrib::RefSpec")).GetSize(), 12u);
    EXPECT_NE(db.GetTypeDesc(Key("Attrib::RefSpec")).GetHandler(), nullptr);
    EXPECT_EQ(db.GetTypeDesc(Key("nothing")).mType, 0u);
    // Index 99 is past the five indexed types and lands on entry 0, so a bad index still yields a
    // readable descriptor.
    EXPECT_EQ(&db.GetIndexedTypeDesc(99), &db.GetIndexedTypeDesc(0));
    EXPECT_EQ(TypeDesc::gTypeIndexTable, &db.GetIndexedTypeDesc(0));
    EXPECT_EQ(db.GetClass(Key("car")), mCar);
    EXPECT_EQ(db.GetFirstClass(), Key("car"));
    // Key 0 ends the class walk; "car" is the sole class here, so the walk stops after one step.
    EXPECT_EQ(db.GetNextClass(Key("car")), 0u);
    EXPECT_EQ(db.GetClass(Key("boat")), nullptr);
    ASSERT_NE(mCar->GetDefinition(Key("grip")), nullptr);
    EXPECT_EQ(mCar->GetDefinition(Key("grip"))->mMaxCount, 4);
    EXPECT_EQ(mCar->GetDefinition(Key("wing")), nullptr);
    unsigned int n = 0;
    // The walk passes the last key back in to get the next one and ends on 0, which therefore
    // cannot serve as a field key.
    for (unsigned int k = mCar->GetFirstDefinition(); k != 0; k = mCar->GetNextDefinition(k)) ++n;
    EXPECT_EQ(n, 6u);
}

TEST_F(AttribDatabase, LookupOrderIsOwnTableParentsThenLayout)
{
    // The loaded child overrides mass in its own table; grip only in its layout.
    alignas(16) unsigned char layout[32] = {};
    // The array for grip sits at offset 8 of the layout, with no elements yet and room for four,
    // the maximum count in its definition.
    Array::CreateInPlace(layout + 8, Key("float"), 0, 4);
    float nine = 9.0f;
    unsigned int nineBits;
    // A by-value node carries the value's bits in its data word. Copying the bytes keeps the
    // pattern of 9.0f, where a conversion to unsigned int would store the integer 9.
    std::memcpy(&nineBits, &nine, 4);
    Collection* child = LoadCollection(Key("child"), Key("default"), {{Key("mass"), nineBits, 0, Node::kFlag_ByValue, 0}}, layout);
    ASSERT_EQ(child->mParent, mDefault);

    const Collection* owner = nullptr;
    // The child's zeroed layout also has a place for mass, which would read 0.0. Getting 9.0 shows
    // that the node in its own table is asked first.
    EXPECT_EQ(*static_cast<float*>(child->GetData(Key("mass"), 0)), 9.0f);
    ASSERT_NE(child->GetNode(Key("mass"), owner), nullptr);
    EXPECT_EQ(owner, child);
    // Neither the child's table nor its layout holds extra, so the search climbs to the parent and
    // GetNode reports the parent as owner.
    EXPECT_EQ(*static_cast<float*>(child->GetData(Key("extra"), 0)), 7.0f);
    child->GetNode(Key("extra"), owner);
    EXPECT_EQ(owner, mDefault);
    EXPECT_EQ(child->GetData(Key("grip"), 0), nullptr);  // the child's own layout array is empty
    // GetNode still names the child, although GetData gave null: the parent's two grip values do
    // not stand in for an empty array in the child's layout.
    child->GetNode(Key("grip"), owner);
    EXPECT_EQ(owner, child);

    // Scalars answer any index; arrays only below their count.
    EXPECT_EQ(mDefault->GetData(Key("extra"), 5), mDefault->GetData(Key("extra"), 0));
    // The list has three elements, so index 2 is the last good one and index 5 gives null.
    EXPECT_NE(mDefault->GetData(Key("list"), 2), nullptr);
    EXPECT_EQ(mDefault->GetData(Key("list"), 5), nullptr);
    EXPECT_EQ(mDefault->GetData(Key("wing"), 0), nullptr);
}

TEST_F(AttribDatabase, ACollectionWithoutLayoutNeverReadsTheLayoutTable)
{
    // Parent key 0 means no parent. With an empty table and no layout either, there is nowhere a
    // value could come from.
    Collection* bare = LoadCollection(Key("bare"), 0, {}, nullptr);
    const Collection* owner = nullptr;
    EXPECT_EQ(bare->GetNode(Key("mass"), owner), nullptr);
    EXPECT_EQ(bare->GetData(Key("grip"), 0), nullptr);
    EXPECT_TRUE(bare->Contains(Key("mass")));  // the class has the field all the same
}

TEST_F(AttribDatabase, DefaultCollectionIsTheFallback)
{
    // An unknown key falls back to the class's collection named "default". The plain
    // FindCollection below has no such fallback and gives null.
    EXPECT_EQ(mCar->GetCollectionWithDefault(Key("nope")), mDefault);
    EXPECT_EQ(FindCollectionWithDefault(Key("car"), Key("nope")), mDefault);
    EXPECT_EQ(FindCollection(Key("boat"), Key("default")), nullptr);
    mDefault->AddRef();
    mCar->RemoveCollection(mDefault);
    // The fallback is looked up in the class at the time of the call, so it is gone once the
    // default has been removed.
    EXPECT_EQ(mCar->GetCollectionWithDefault(Key("nope")), nullptr);
}

TEST_F(AttribDatabase, ReleasedCollectionsLiveUntilTheNextCollection)
{
    Collection* kept = new Collection(mCar, mDefault, Key("kept"), 4);
    Collection* gone = new Collection(mCar, mDefault, Key("gone"), 4);
    // Each new collection holds one reference on its parent and one on its class. Two children
    // take the parent from 1 to 3 and the class from 2 to 4.
    EXPECT_EQ(mDefault->GetRefCount(), 3u);
    EXPECT_EQ(mCar->GetRefCount(), 4u);
    kept->Release();
    gone->Release();
    // Still usable until the collection runs.
    EXPECT_EQ(*static_cast<float*>(gone->GetData(Key("mass"), 0)), 1.0f);
    EXPECT_EQ(*static_cast<float*>(gone->GetData(Key("grip"), 1)), 0.25f);  // layout copied from the parent
    // A count of zero only marks a collection for removal. Raising it again before CollectGarbage
    // runs rescues kept, while gone stays at zero and is destroyed.
    kept->AddRef();
    Database::sThis->CollectGarbage();
    EXPECT_EQ(mCar->GetCollection(Key("kept")), kept);
    EXPECT_EQ(mCar->GetCollection(Key("gone")), nullptr);
    // Destroying gone gave back its two references, so the parent falls from 3 to 2 and the class
    // from 4 to 3.
    EXPECT_EQ(mDefault->GetRefCount(), 2u);
    EXPECT_EQ(mCar->GetRefCount(), 3u);
    EXPECT_EQ(kept->GetRefCount(), 1u);
}

TEST_F(AttribDatabase, AddedFieldsAndTheirLimits)
{
    Collection* runtime = new Collection(mCar, mDefault, Key("rt"), 0);
    EXPECT_FALSE(runtime->AddAttribute(Key("mass"), 1));  // in the layout
    EXPECT_EQ(runtime->LocalCount(), 0u);
    EXPECT_FALSE(runtime->AddAttribute(Key("wing"), 1));  // no such field
    // A value inherited from the parent does not block the add; a second add to the same
    // collection does.
    EXPECT_TRUE(runtime->AddAttribute(Key("list"), 3));
    EXPECT_FALSE(runtime->AddAttribute(Key("list"), 3));
    EXPECT_TRUE(runtime->AddAttribute(Key("vec"), 1));
    EXPECT_TRUE(runtime->AddAttribute(Key("extra"), 1));
    EXPECT_EQ(runtime->LocalCount(), 3u);
    // The three added fields plus mass and grip from the layout make five. The iterator below has
    // to visit the same five.
    EXPECT_EQ(runtime->Count(), 5u);
    // Own arrays hide the parent's and start zeroed.
    EXPECT_EQ(*static_cast<float*>(runtime->GetData(Key("list"), 2)), 0.0f);
    EXPECT_EQ(runtime->GetData(Key("list"), 3), nullptr);
    // The collection's own scalar answers index 5 as well, and it reads 0.0 instead of the
    // parent's 7.0.
    EXPECT_EQ(*static_cast<float*>(runtime->GetData(Key("extra"), 5)), 0.0f);
    const unsigned char* vec = static_cast<const unsigned char*>(runtime->GetData(Key("vec"), 0));
    for (int i = 0; i < 16; ++i) EXPECT_EQ(vec[i], 0);
    unsigned int keys = 0;
    for (AttributeIterator it(runtime); it.Valid(); it.Advance()) ++keys;
    EXPECT_EQ(keys, 5u);
    // Freed with the collection: the attribute memory returns to its level.
    unsigned int before = gCurrMemory;
    runtime->Release();
    Database::sThis->CollectGarbage();
    EXPECT_LT(gCurrMemory, before);
    Collection* again = new Collection(mCar, nullptr, Key("rt2"), 4);
    // The level is taken after construction, so the comparison covers just the memory of the two
    // attributes added next, which Clear must return in full.
    unsigned int base = gCurrMemory;
    again->AddAttribute(Key("list"), 40);
    again->AddAttribute(Key("vec"), 1);
    again->Clear();
    EXPECT_EQ(gCurrMemory, base);
}

TEST_F(AttribDatabase, SelfDestructDestroysTheDatabase)
{
    // The flag does nothing until CollectGarbage sees it. That call destroys the database, resets
    // the flag and clears the static pointers, so nothing may go through Database::sThis
    // afterwards.
    gDatabaseSelfDestruct = true;
    Database::sThis->CollectGarbage();
    EXPECT_EQ(Database::sThis, nullptr);
    EXPECT_FALSE(gDatabaseSelfDestruct);
    EXPECT_EQ(TypeDesc::gTypeIndexTable, nullptr);
}

// The vault files remembered for data errors: one name a vault, the last 8.
TEST(AttribVaultFileNames, OneNameAVaultAndTheLastEightKept)
{
    // Stand-ins: the names are kept by address only.
    const auto vault = [](int i) { return reinterpret_cast<const Attrib::Vault*>(0x1000 + 16 * i); };
    Attrib::SetVaultFileName(vault(0), "A.BIN");
    // A second name for the same vault replaces the first.
    Attrib::SetVaultFileName(vault(0), "B.BIN");
    EXPECT_STREQ(Attrib::GetVaultFileName(vault(0)), "B.BIN");
    // With vault 0 already stored, eight more make nine names for eight places, so the first one
    // in is dropped.
    for (int i = 1; i <= 8; ++i) Attrib::SetVaultFileName(vault(i), "C.BIN");
    EXPECT_EQ(Attrib::GetVaultFileName(vault(0)), nullptr) << "the oldest of nine goes";
    EXPECT_STREQ(Attrib::GetVaultFileName(vault(8)), "C.BIN");
    EXPECT_EQ(Attrib::GetVaultFileName(nullptr), nullptr);
}
