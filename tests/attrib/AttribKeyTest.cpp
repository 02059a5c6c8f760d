// Tests of attribute keys, the attribute table and the key-to-object table.
#include "attrib/AttribHash.h"
#include "attrib/HashMap.h"
#include "attrib/VecHashMap.h"
#include "core/hash/UCrc32.h"
#include "lib/VaultWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

using namespace Attrib;

TEST(AttribKey, NamesHashWithLookup2)
{
    EXPECT_EQ(StringHash32("default"), 0xEEC2271Au);
    // Empty and null names, and a length of zero, all hash to 0, the value the tables treat as no
    // key.
    EXPECT_EQ(StringHash32(""), 0u);
    EXPECT_EQ(StringHash32(static_cast<const char*>(nullptr)), 0u);
    EXPECT_EQ(StringHash32("abc", 0), 0u);
    EXPECT_EQ(StringHash32(nullptr, 3), 0u);
    EXPECT_EQ(StringToLowerCaseKey("DeFault"), 0xEEC2271Au);
    // Type names whose keys bind the type handlers.
    EXPECT_EQ(StringToTypeID("Attrib::RefSpec"), 0x2B936EB7u);
    EXPECT_EQ(StringToTypeID("CollisionStream"), 0x57D382C9u);
    EXPECT_EQ(StringToTypeID("TrafficPatternRecord"), 0x600994C4u);
    // Every block length agrees with the core library's lookup2.
    std::string text;
    // Lookup2 takes 12 bytes at a time and then a tail. Lengths 1 to 40 cover each tail size from
    // 0 to 11, after as many as three full blocks.
    for (int n = 1; n <= 40; ++n) {
        text += static_cast<char>('a' + n % 26);
        EXPECT_EQ(StringHash32(text.c_str()), stringhash32(text.c_str())) << n;
        // The form that takes a pointer and a length must give the same key as the one that stops
        // at the terminator.
        EXPECT_EQ(StringToKey(text.data(), n), StringHash32(text.c_str()));
    }
}

TEST(AttribKey, LowerCaseKeyOfALongNameHashesTheWholeName)
{
    // Longer than the 256-byte buffer the key once went through.
    std::string name;
    // Even positions get lower-case and odd ones upper-case letters, so the name starts "aBcD" and
    // lowering changes half of it.
    for (int i = 0; i < 700; ++i) name += static_cast<char>(i % 2 ? 'A' + i % 26 : 'a' + i % 26);
    std::string lower = name;
    // The cast to unsigned char matters because tolower is undefined for negative char values
    // other than EOF.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(StringToLowerCaseKey(name.c_str()), StringHash32(lower.c_str()));
    // A 256-byte buffer holds 255 characters and the terminator. Had the name been cut to fit,
    // both keys would be equal.
    EXPECT_NE(StringToLowerCaseKey(name.c_str()), StringToLowerCaseKey(name.substr(0, 255).c_str()));
}

TEST(AttribKey, StringKeyKeepsItsName)
{
    StringKey empty;
    EXPECT_EQ(empty.GetHash32(), 0u);
    EXPECT_TRUE(empty.IsEmpty());
    // The key object carries the hash and the text together, so the name can still be read back
    // from it.
    StringKey key("default");
    EXPECT_EQ(key.mHash32, 0xEEC2271Au);
    EXPECT_STREQ(key.mString, "default");
    EXPECT_TRUE(key.IsNotEmpty());
    StringKey copy = key;
    EXPECT_EQ(copy, key);
    EXPECT_TRUE(StringKey(static_cast<const char*>(nullptr)).IsEmpty());
}

TEST(AttribHashMap, SizesFollowTheGrowthRule)
{
    // A requested size of 10 is rounded up to 12 unless the last argument asks for the exact size.
    // Size 0 allocates no table at all.
    HashMap grown(10, 0, false), exact(10, 0, true), none(0, 0, false);
    EXPECT_EQ(grown.mTableSize, 12);
    EXPECT_EQ(exact.mTableSize, 10);
    EXPECT_EQ(none.mTableSize, 0);
    EXPECT_EQ(none.mTable, nullptr);
    // The first add has to create the table, with one slot; the second finds it full and grows it
    // to four.
    EXPECT_TRUE(none.Add(5, 0, nullptr, false, Node::kFlag_ByValue, false, nullptr));
    EXPECT_EQ(none.mTableSize, 1);
    EXPECT_TRUE(none.Add(6, 0, nullptr, false, Node::kFlag_ByValue, false, nullptr));
    EXPECT_EQ(none.mTableSize, 4);
    // Each pair is a size and what it grows to. Small tables step to the next multiple of four,
    // but 40 goes to 52 and not 44, so steps widen with size.
    const int series[][2] = {{0, 1}, {1, 4}, {4, 8}, {8, 12}, {12, 16}, {16, 20}, {40, 52}};
    for (const auto& s : series) EXPECT_EQ(NONDEBUG_USER_ATTRIB_GROWTABLE(s[0], 1), s[1]) << s[0];
}

TEST(AttribHashMap, RemovalBackFillsTheHomeSlot)
{
    HashMap map(8, 0, true);
    // All three keys are multiples of the table size 8, so they share home slot 0 and are stored
    // in slots 0, 1 and 2.
    for (unsigned int key : {8u, 16u, 24u}) ASSERT_TRUE(map.Add(key, 0, nullptr, false, 0, false, nullptr));
    EXPECT_EQ(map.FindIndex(8), 0u);
    EXPECT_EQ(map.FindIndex(16), 1u);
    EXPECT_EQ(map.FindIndex(24), 2u);
    // The home slot's mMax is the farthest distance a key belonging there was placed, here 2 for
    // key 24. It bounds how far a search goes.
    EXPECT_EQ(map.mTable[0].mMax, 2);
    // Removing key 8 would leave a hole in the home slot, so the farthest key of the chain, 24,
    // moves into it. Slot 2 becomes free and mMax drops to 1, which still reaches key 16.
    map.Remove(map.Find(8), nullptr, nullptr, true);
    EXPECT_EQ(map.mTable[0].mKey, 24u);
    EXPECT_EQ(map.mTable[0].mMax, 1);
    EXPECT_FALSE(map.mTable[2].IsValid());
    EXPECT_NE(map.Find(16), nullptr);
    EXPECT_NE(map.Find(24), nullptr);
    EXPECT_EQ(map.Find(8), nullptr);
    EXPECT_EQ(map.mNumEntries, 2);
    // Zero means no key, so looking it up fails even though the table has free slots.
    EXPECT_EQ(map.Find(0), nullptr);
}

TEST(AttribHashMap, DuplicatesFailAndReleaseCounts)
{
    HashMap map(4, 3, false);
    EXPECT_TRUE(map.Add(77, 0, nullptr, false, 0, false, nullptr));
    EXPECT_FALSE(map.Add(77, 0, nullptr, false, 0, false, nullptr));
    EXPECT_EQ(map.mNumEntries, 1);
    // Release returns true just once, on the step from 1 to 0. A further call returns false and
    // leaves the count at 0, so the caller that sees true can do the cleanup without repeating it.
    map.mRefCount = 2;
    EXPECT_FALSE(map.Release());
    EXPECT_EQ(map.mRefCount, 1);
    EXPECT_TRUE(map.Release());
    EXPECT_EQ(map.mRefCount, 0);
    EXPECT_FALSE(map.Release());
    EXPECT_EQ(map.mRefCount, 0);
}

TEST(AttribHashMap, LongProbesGrowTheTableUnlessLoaded)
{
    for (bool noGrow : {false, true}) {
        HashMap map(40, 0, true);
        // Multiples of 40 all have home slot 0 in a table of 40, which makes one chain of 18 keys.
        // At size 52 they spread over 13 slots: 40, 80 and 120 go to 40, 28 and 16. With noGrow
        // the long chain is accepted.
        for (unsigned int k = 1; k <= 18; ++k) ASSERT_TRUE(map.Add(k * 40, 0, nullptr, false, 0, noGrow, nullptr));
        EXPECT_EQ(map.mTableSize, noGrow ? 40 : 52);
        for (unsigned int k = 1; k <= 18; ++k) EXPECT_NE(map.Find(k * 40), nullptr) << k;
    }
}

TEST(AttribHashMap, ManyAddsAndRemovesKeepEveryKeyReachable)
{
    HashMap map(0, 5, false);
    std::vector<unsigned int> keys;
    unsigned int x = 12345;
    for (int i = 0; i < 300; ++i) {
        // A fixed seed gives the same keys on each run, so a failure can be repeated.
        x = x * 1103515245u + 12345u;
        // Setting the lowest bit keeps a key from being 0, which could not be stored.
        keys.push_back((x >> 4) | 1);
        ASSERT_TRUE(map.Add(keys.back(), 0, nullptr, false, 0, false, nullptr));
    }
    // Every second key goes, leaving 150 of the 300 and many chains that had to be repaired by
    // back-filling.
    for (size_t i = 0; i < keys.size(); i += 2) map.Remove(map.Find(keys[i]), nullptr, nullptr, true);
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(map.Find(keys[i]) != nullptr, i % 2 == 1) << i;
        // A present key is refused again: no probe stops at a hole before it.
        if (i % 2 == 1) {
            EXPECT_FALSE(map.Add(keys[i], 0, nullptr, false, 0, false, nullptr));
        }
    }
    EXPECT_EQ(map.mNumEntries, 150);
    unsigned int count = 0;
    // The scan starts at -1, before the first slot, and continues from the slot of the key just
    // found. Key 0 ends it, so it relies on 0 never being stored.
    for (unsigned int key = ScanForValidKey(map, -1); key != 0; key = ScanForValidKey(map, map.FindIndex(key))) ++count;
    EXPECT_EQ(count, 150u);
}

namespace {
struct Thing {
    int mValue;
};
typedef VecHashMap<unsigned int, Thing, VecHashMapDeletePolicy<Thing>, false, 16> ThingTable;
}  // namespace

TEST(AttribVecHashMap, FindsAddsRemovesAndMovesIntoABuffer)
{
    Thing things[60];
    ThingTable table(4);
    // The keys run 1, 8, 15 up to 414 and so are never 0. Sixty of them force the small table to
    // grow several times, and each must still be found afterwards.
    for (unsigned int i = 0; i < 60; ++i) ASSERT_TRUE(table.Add(i * 7 + 1, &things[i]));
    EXPECT_FALSE(table.Add(1, &things[0]));
    for (unsigned int i = 0; i < 60; ++i) EXPECT_EQ(table.Find(i * 7 + 1), &things[i]);
    // The last template argument, 16, caps how far an entry may lie from its home slot.
    EXPECT_LE(table.mWorstCollision, 16);
    // Remove hands back the object. Every third key goes, which leaves 40 entries to be moved into
    // the buffer.
    for (unsigned int i = 0; i < 60; i += 3) EXPECT_EQ(table.Remove(i * 7 + 1), &things[i]);
    EXPECT_EQ(table.Remove(1), nullptr);
    alignas(4) unsigned char buffer[12 * 80];
    table.SetTableBuffer(buffer, sizeof(buffer));
    EXPECT_EQ(table.mFixedAlloc, 1);
    // An entry takes 12 bytes, so the 960-byte buffer gives 80 slots, enough for the 40 entries
    // left.
    EXPECT_EQ(table.mTableSize, 80);
    for (unsigned int i = 0; i < 60; ++i) EXPECT_EQ(table.Find(i * 7 + 1), i % 3 ? &things[i] : nullptr) << i;
    table.Clear();
    // Key 8 belongs to things[1] and survived the removals, so its absence is the work of Clear.
    EXPECT_EQ(table.Find(8), nullptr);
    EXPECT_EQ(table.GetNextValidIndex(-1), 0u);
}

// Two fields of one class under one key make every vault of that class
// unreadable (definitions must rise strictly by key): a field named two ways
// in the schema is one field.
TEST(AttribKey, NoClassOfTheSchemaHasTwoFieldsUnderOneKey)
{
    for (const VaultWriter::ClassInfo& c : VaultWriter::SchemaClasses()) {
        std::vector<const VaultWriter::FieldInfo*> fields;
        for (const VaultWriter::FieldInfo& f : c.fields) fields.push_back(&f);
        // Sorting pointers leaves the schema's own order alone and brings equal keys next to each
        // other, so comparing neighbours finds every clash.
        std::sort(fields.begin(), fields.end(), [](auto a, auto b) { return a->key < b->key; });
        // Starting at 1 gives each field a predecessor; a class with no field or a single one is
        // passed over.
        for (size_t i = 1; i < fields.size(); ++i)
            EXPECT_NE(fields[i - 1]->key, fields[i]->key) << c.name << ": " << fields[i - 1]->name << " and " << fields[i]->name;
    }
}
