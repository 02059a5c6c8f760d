// Data errors: the one line that names the file, and the status they leave with.
#include <gtest/gtest.h>

#include <string>

#include "core/DataError.h"
#include "support/ThrowingAsserts.h"

namespace {

TEST(DataError, TheLineNamesTheFileTheRecordAndTheFault)
{
    struct Case {
        const char* scope;  // the file being loaded, if any
        const char* file;
        const char* where;
        const char* expected;
    } cases[] = {
        {nullptr, "GLOBAL\\GLOBALB.BUN", "chunk 0x00034112",
         "zyl: data error in GLOBAL\\GLOBALB.BUN, chunk 0x00034112: 7 records"},
        {nullptr, "GLOBAL\\GAMEPLAY.BIN", nullptr, "zyl: data error in GLOBAL\\GAMEPLAY.BIN: 7 records"},
        {"TRACKS\\DEMO.BUN", nullptr, "record 3", "zyl: data error in TRACKS\\DEMO.BUN, record 3: 7 records"},
        {"TRACKS\\DEMO.BUN", "GLOBAL\\INGAMEB.LZC", nullptr, "zyl: data error in GLOBAL\\INGAMEB.LZC: 7 records"},
        {nullptr, nullptr, nullptr, "zyl: data error in an unnamed file: 7 records"},
    };
    for (const Case& c : cases) {
        bDataFileScope scope(c.scope);
        EXPECT_EQ(FailureOf([&] { bDataError(c.file, c.where, "%d records", 7); }), c.expected);
    }
    EXPECT_EQ(FailureOf([] { bDataErrorInChunk("A.BUN", 0x3B901u, "cut short"); }),
              "zyl: data error in A.BUN, chunk 0x0003B901: cut short");
}

TEST(DataError, ScopesNestAndEnd)
{
    EXPECT_EQ(bDataFileBeingLoaded(), nullptr);
    {
        bDataFileScope outer("OUTER.BUN");
        {
            bDataFileScope inner("INNER.BUN");
            EXPECT_STREQ(bDataFileBeingLoaded(), "INNER.BUN");
        }
        EXPECT_STREQ(bDataFileBeingLoaded(), "OUTER.BUN");
    }
    EXPECT_EQ(bDataFileBeingLoaded(), nullptr);
}

// The game's own sink: the line on standard error and the data-error
// status, with no assertion banner and no abort.
TEST(DataErrorDeathTest, LeavesWithTheDataErrorStatus)
{
    EXPECT_EQ(kDataErrorStatus, 2);
    EXPECT_EXIT(bDataError("GLOBAL\\ATTRIBUTES.BIN", nullptr, "truncated header"),
                testing::ExitedWithCode(kDataErrorStatus), "^zyl: data error in GLOBAL\\\\ATTRIBUTES.BIN: truncated header\n$");
}

}  // namespace
