/*
 * Checks that the build has 4-byte pointers and unsigned plain char.
 */
#include "core/CoreTypes.h"
#include <gtest/gtest.h>

TEST(CoreTypes, BuildGuarantees)
{
    EXPECT_EQ(sizeof(void*), 4u);
    EXPECT_GT(static_cast<char>(0xFF), 0);
}
