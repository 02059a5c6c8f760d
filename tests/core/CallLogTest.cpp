// The call log keeps the first calls after a Clear, formatted and cut to one entry.
#include <gtest/gtest.h>

#include <string>

#include "core/CallLog.h"

TEST(CallLog, KeepsTheFirstCallsFormattedAndCutThenDropsTheRest)
{
    CallLog::Clear();
    CallLog::Record("Load(%d,%s)", 3, "A.BUN");
    // The 200 characters are longer than an entry, which keeps kEntrySize - 1 of them and the
    // terminator.
    CallLog::Record("%s", std::string(200, 'x').c_str());
    EXPECT_EQ(CallLog::Count(), 2);
    EXPECT_STREQ(CallLog::Get(0), "Load(3,A.BUN)");
    EXPECT_EQ(std::string(CallLog::Get(1)), std::string(CallLog::kEntrySize - 1, 'x'));
    // Two calls are logged, so 2 is the first index past the end; it and a negative index give an
    // empty string, not null.
    EXPECT_STREQ(CallLog::Get(2), "");
    EXPECT_STREQ(CallLog::Get(-1), "");
    EXPECT_FALSE(CallLog::Overflowed());

    // The index starts at the current count, so each text carries its own slot number. The last
    // kept is "call 255", and the five calls after it are dropped and set the overflow flag.
    for (int i = CallLog::Count(); i < CallLog::kCapacity + 5; ++i) CallLog::Record("call %d", i);
    EXPECT_EQ(CallLog::Count(), CallLog::kCapacity);
    EXPECT_TRUE(CallLog::Overflowed());
    EXPECT_STREQ(CallLog::Get(CallLog::kCapacity - 1), "call 255");

    CallLog::Clear();
    EXPECT_EQ(CallLog::Count(), 0);
    EXPECT_FALSE(CallLog::Overflowed());
}
