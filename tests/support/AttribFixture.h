// A small attribute database for the tests: one class "car" with layout,
// keyed and reference fields, a loaded "default" collection and a child.
#pragma once

#include "attrib/Array.h"
#include "attrib/AttribHash.h"
#include "attrib/Class.h"
#include "attrib/Collection.h"
#include "attrib/Database.h"
#include "attrib/Vault.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace AttribTest {

using namespace Attrib;

// Builds a small attribute database in memory before each test. SetUp publishes the type table
// through Database::sThis, then makes the class from the field definitions, and last the "default"
// collection that carries values for them. Fields, types and collections are identified by the
// hash that Key gives, so the same text must be used when defining and when looking up.
// LoadCollection packs a header, a type list and entries into one block of words, and tests can
// call it again to add further collections.
inline unsigned int Key(const char* name) { return StringHash32(name); }

// Database load data: header, then the type sizes.
struct DbImage {
    DatabaseLoadData mHeader;
    // Sizes in bytes, in the order of kTypeNames: float 4, int 4, Attrib::RefSpec 12,
    // UMath::Vector4 16.
    unsigned int mSizes[4];
};

struct AttribFixture : ::testing::Test {
    // Each name ends in a zero byte, and the literal's own terminator adds one more, so the list
    // closes with an empty name.
    static constexpr char kTypeNames[] = "float\0int\0Attrib::RefSpec\0UMath::Vector4\0";

    DbImage mDb{};
    Definition mDefs[6]{};
    ClassLoadData mClassData{};
    // Mass takes bytes 0 to 3; the grip array starts at byte 8 and may run to the end.
    alignas(16) unsigned char mDefaultLayout[32]{};
    std::vector<unsigned int> mCollectionImage;
    alignas(16) unsigned char mLoadedList[8 + 3 * 4]{};
    alignas(Vault) unsigned char mFakeVault[sizeof(Vault)]{};  // a source that is never released here
    Class* mCar = nullptr;
    Collection* mDefault = nullptr;

    static Definition Def(const char* name, const char* type, u16 offset, u16 size, u16 maxCount, u8 flags)
    {
        Definition d{};
        d.mKey = Key(name);
        d.mType = Key(type);
        d.mOffset = offset;
        d.mSize = size;
        d.mMaxCount = maxCount;
        d.mFlags = flags;
        return d;
    }

    // No Vault is constructed in these zeroed bytes; the pointer only serves as a source to hand
    // over.
    Vault* FakeVault() { return reinterpret_cast<Vault*>(mFakeVault); }

    void SetUp() override
    {
        mDb.mHeader = {1, kDefaultDataAreaSize, 4, kTypeNames};
        mDb.mSizes[0] = 4;
        mDb.mSizes[1] = 4;
        mDb.mSizes[2] = 12;
        mDb.mSizes[3] = 16;
        Database::sThis = new DatabasePrivate(mDb.mHeader);

        mDefs[0] = Def("mass", "float", 0, 4, 1, Definition::kInLayout);
        mDefs[1] = Def("grip", "float", 8, 4, 4, Definition::kInLayout | Definition::kArray);
        mDefs[2] = Def("extra", "float", 0, 4, 1, 0);
        mDefs[3] = Def("list", "float", 0, 4, 8, Definition::kArray);
        mDefs[4] = Def("ref", "Attrib::RefSpec", 0, 12, 1, Definition::kHandled);
        mDefs[5] = Def("vec", "UMath::Vector4", 0, 16, 1, 0);
        // Sorting by hash moves the entries, so from here on an index into mDefs no longer tells
        // which field it is.
        std::sort(std::begin(mDefs), std::end(mDefs),
                  [](const Definition& a, const Definition& b) { return a.mKey < b.mKey; });
        mClassData = {Key("car"), 8, 6, mDefs, 0, nullptr, 32, 0, 4};
        mCar = new ClassPrivate(mClassData, nullptr, nullptr);

        // "default": mass 1.0, grip {0.5, 0.25}, extra 7.0 by value, list {1, 2, 3}.
        float mass = 1.0f;
        std::memcpy(mDefaultLayout, &mass, 4);
        // The offset must equal the one in grip's definition. Two elements are filled, of the four
        // the definition allows.
        Array* grip = Array::CreateInPlace(mDefaultLayout + 8, Key("float"), 2, 4);
        *static_cast<float*>(grip->GetData(0)) = 0.5f;
        *static_cast<float*>(grip->GetData(1)) = 0.25f;
        // Placement new builds the array inside the fixture's own buffer, so it must not be
        // deleted.
        Array* list = new (mLoadedList) Array(4, 3, 3, 0, false);
        for (unsigned int i = 0; i < 3; ++i) *static_cast<float*>(list->GetData(i)) = float(i + 1);

        float extra = 7.0f;
        unsigned int extraBits;
        // Copies the bit pattern, 0x40E00000 for 7.0, because a plain conversion to unsigned int
        // would store 7.
        std::memcpy(&extraBits, &extra, 4);
        mDefault = LoadCollection(Key("default"), 0,
                                  {{Key("extra"), extraBits, 0, Node::kFlag_ByValue, 0},
                                   {Key("list"), reinterpret_cast<unsigned int>(mLoadedList), 0, Node::kFlag_Array, 0}},
                                  mDefaultLayout);
    }

    void TearDown() override
    {
        // Each test runs in its own process; the database is left for it.
    }

    // A collection as the vault loader builds it (types: float only).
    Collection* LoadCollection(unsigned int key, unsigned int parent,
                               std::vector<CollectionLoadData::Entry> entries, void* layout)
    {
        // Eight header words, one type word and three words for each entry: two entries give 15
        // words.
        std::vector<unsigned int>* image = new std::vector<unsigned int>(8 + 1 + entries.size() * 3);
        CollectionLoadData* data = reinterpret_cast<CollectionLoadData*>(image->data());
        *data = {key, Key("car"), parent, 8, 0, static_cast<unsigned int>(entries.size()), 1, 1, layout};
        (*image)[8] = Key("float");
        if (!entries.empty())
            std::memcpy(image->data() + 9, entries.data(), entries.size() * sizeof(CollectionLoadData::Entry));
        return new Collection(*data, FakeVault());
    }
};

}  // namespace AttribTest
