// The debug channel: every report reaches the hook; standard error gets it
// as the mode says, and held reports wait for the next mode.
#include "host/os/OSReport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string gSeen;
void Seen(const char* text) { gSeen += text; }

struct OSReportMode : ::testing::Test {
    void SetUp() override
    {
        gSeen.clear();
        OSHostSetReportHook(Seen);
    }
    void TearDown() override
    {
        OSHostSetReportHook(nullptr);
        OSHostSetReportMode(OS_HOST_REPORT_SHOWN);
    }
    // What standard error receives while `work` runs.
    template <typename F>
    static std::string Printed(F work)
    {
        testing::internal::CaptureStderr();
        work();
        return testing::internal::GetCapturedStderr();
    }
};

TEST_F(OSReportMode, ShownQuietAndHeldReports)
{
    EXPECT_EQ(Printed([] { OSReport("shown %d\n", 1); }), "shown 1\n");

    EXPECT_EQ(Printed([] {
                  OSHostSetReportMode(OS_HOST_REPORT_QUIET);
                  OSReport("quiet\n");
              }),
              "");

    // Held reports come out when the mode turns to shown, all of them, in order.
    EXPECT_EQ(Printed([] {
                  OSHostSetReportMode(OS_HOST_REPORT_HELD);
                  OSReport("held %s\n", "a");
                  OSReport("%s", std::string(3000, 'x').c_str());
                  OSReport("\nheld b\n");
              }),
              "");
    EXPECT_EQ(Printed([] { OSHostSetReportMode(OS_HOST_REPORT_SHOWN); }),
              "held a\n" + std::string(3000, 'x') + "\nheld b\n");

    // ... and are dropped when it turns quiet.
    EXPECT_EQ(Printed([] {
                  OSHostSetReportMode(OS_HOST_REPORT_HELD);
                  OSReport("dropped\n");
                  OSHostSetReportMode(OS_HOST_REPORT_QUIET);
                  OSHostSetReportMode(OS_HOST_REPORT_SHOWN);
              }),
              "");

    // The hook saw every report, whatever the mode.
    EXPECT_EQ(gSeen, "shown 1\nquiet\nheld a\n" + std::string(3000, 'x') + "\nheld b\ndropped\n");
    EXPECT_EQ(OSHostSetReportHook(nullptr), &Seen);
}

}  // namespace
