// The fixed-capacity hash map: keys sharing a bucket, replacing a value, a
// full map refusing only new keys, and clearing.
#include <gtest/gtest.h>

#include "core/containers/FixedHashMap.h"

namespace {

TEST(FixedHashMap, HoldsUpToItsNodesAndRefusesOnlyNewKeysWhenFull)
{
    int objects[6];
    FixedHashMap<int*, int, 5, 2> map;  // five nodes over two buckets: chains share buckets
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(map.Insert(&objects[i], i));
    EXPECT_EQ(map.Size(), 5u);
    EXPECT_FALSE(map.Insert(&objects[5], 5)) << "full";
    EXPECT_EQ(map.Find(&objects[5]), nullptr);
    EXPECT_TRUE(map.Insert(&objects[2], 20)) << "a present key is replaced even when full";
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(map.Find(&objects[i]), nullptr) << i;
        EXPECT_EQ(*map.Find(&objects[i]), i == 2 ? 20 : i);
    }
    EXPECT_EQ(map.Size(), 5u);

    map.Clear();
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_EQ(map.Find(&objects[0]), nullptr);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(map.Insert(&objects[5 - i], -i)) << "every node is free again";
    EXPECT_EQ(*map.Find(&objects[5]), 0);
}

}  // namespace
