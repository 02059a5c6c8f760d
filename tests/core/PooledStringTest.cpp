// Tests of the string pool: sharing, removal, empty values, colliding hashes and concurrent release.
#include "core/containers/PooledString.h"
#include "core/hash/UCrc32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

using Util::PooledString;

TEST(PooledString, EqualTextsShareOneEntry)
{
    PooledString* a = new PooledString("abc");
    PooledString* b = new PooledString("abc");
    ASSERT_NE(a->mString, nullptr);
    EXPECT_EQ(a->mString, b->mString);
    EXPECT_EQ(a->mString->mRefCount.GetValue(), 2);
    EXPECT_EQ(a->c_str(), b->c_str());
    EXPECT_STREQ(a->c_str(), "abc");
    EXPECT_EQ(a->mString->mHash, stringhash32("abc"));

    PooledString c(*a);
    EXPECT_EQ(a->mString->mRefCount.GetValue(), 3);
    c = "other";
    EXPECT_EQ(a->mString->mRefCount.GetValue(), 2);
    c = *b;
    EXPECT_EQ(c.mString, a->mString);
    c = "";
    EXPECT_EQ(c.mString, nullptr);
    EXPECT_EQ(a->mString->mRefCount.GetValue(), 2);

    delete a;
    EXPECT_EQ(b->mString->mRefCount.GetValue(), 1);
    delete b;

    // The entry went with its last holder; the text comes back as a new one
    // whose count is raised only by its holder.
    PooledString again("abc");
    EXPECT_EQ(again.mString->mRefCount.GetValue(), 1);
    EXPECT_STREQ(again.c_str(), "abc");
}

TEST(PooledString, EmptyAndNullHoldNothing)
{
    PooledString empty(""), null(nullptr), plain;
    for (const PooledString* s : {&empty, &null, &plain}) {
        EXPECT_EQ(s->mString, nullptr);
        EXPECT_STREQ(s->c_str(), "");
    }
    EXPECT_EQ(PooledString::GetString("abc", 0), nullptr);
}

TEST(PooledString, EmbeddedZerosAreHashedAndCopiedByLength)
{
    const char bytes[] = {'a', 0, 'b', 0, 'c'};
    PooledString holder;
    holder.mString = PooledString::GetString(bytes, sizeof(bytes));
    ASSERT_NE(holder.mString, nullptr);
    EXPECT_EQ(holder.mString->mLength, 5u);
    EXPECT_EQ(holder.mString->mHash, stringhash32(bytes, 5));
    EXPECT_EQ(std::memcmp(holder.c_str(), bytes, 5), 0);
    EXPECT_EQ(holder.c_str()[5], 0);  // the terminator after the bytes
    EXPECT_EQ(holder.mString->mRefCount.GetValue(), 1);   // pinned for its holder

    PooledString shortOne("a");  // same first bytes, other length
    EXPECT_NE(shortOne.mString, holder.mString);
}

TEST(PooledString, TextsWithTheSameHashKeepTheirOwnEntries)
{
    const char* first = "file24833.bin";
    const char* second = "file136899.bin";
    ASSERT_EQ(stringhash32(first), stringhash32(second));

    PooledString* a = new PooledString(first);
    PooledString b(second);
    EXPECT_NE(a->mString, b.mString);
    EXPECT_STREQ(a->c_str(), first);
    EXPECT_STREQ(b.c_str(), second);

    PooledString a2(first), b2(second);
    EXPECT_EQ(a2.mString, a->mString);
    EXPECT_EQ(b2.mString, b.mString);

    // Releasing one of the chain leaves the other findable.
    delete a;
    a2 = "";
    PooledString b3(second);
    EXPECT_EQ(b3.mString, b.mString);
    EXPECT_EQ(b.mString->mRefCount.GetValue(), 3);
    PooledString a3(first);
    EXPECT_STREQ(a3.c_str(), first);
    EXPECT_EQ(a3.mString->mRefCount.GetValue(), 1);
}

// Threads take and drop the same few names; every value read back must be
// the text it was built from, and every count must come back to nothing.
TEST(PooledString, ConcurrentLookupsAndLastReleases)
{
    const char* names[] = {"race.lzc", "track.bun", "file24833.bin", "file136899.bin"};
    std::vector<std::thread> threads;
    std::vector<int> mismatches(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                const char* name = names[(i + t) % 4];
                PooledString s(name);
                PooledString copy(s);
                if (std::strcmp(copy.c_str(), name) != 0) ++mismatches[t];
            }
        });
    }
    for (std::thread& th : threads) th.join();
    for (int m : mismatches) EXPECT_EQ(m, 0);
    for (const char* name : names) {
        PooledString s(name);
        EXPECT_EQ(s.mString->mRefCount.GetValue(), 1) << name;
    }
}
