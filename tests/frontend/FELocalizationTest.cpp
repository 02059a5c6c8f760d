// The language look-ups report the strings they show to the developer link.
#include <gtest/gtest.h>

#include "devlink/MoskInterface.h"
#include "frontend/localization/Localization.h"
#include "support/LanguageStrings.h"

namespace {

TEST(FELocalization, ShownAndMissingStringsAreReportedOnlyWhileTheLinkIsConnected)
{
    ClearLanguageStrings();
    AddLanguageString(0x10, "Hello");
    EXPECT_STREQ(GetLocalizedString(0x10), "Hello");

    Mosk::TelemetryPlugin link;
    link.mEnabled = true;
    // The host pointer is global while the link is local to this test, so it has to be cleared
    // again before the test ends.
    Mosk::MoskInterface::mHostTelemetry = &link;
    EXPECT_STREQ(GetLocalizedString(0x10), "Hello");
    EXPECT_STREQ(link.mLastAssetCategory, "Localized String");
    EXPECT_STREQ(link.mLastAssetName, "Hello");
    EXPECT_STREQ(GetLocalizedString(0x99), "") << "the test language's default text";
    EXPECT_STREQ(link.mLastEventCategory, "IncorrectString") << "a missing label shows the default";
    // The counts so far are the baseline: after the disconnect, one string that exists and one
    // that is missing must leave both unchanged.
    const int assets = link.mAssets;
    const int events = link.mEvents;

    Mosk::MoskInterface::mHostTelemetry = nullptr;
    AddLanguageString(0x11, "Other");
    GetLocalizedString(0x11);
    GetLocalizedString(0x98);
    EXPECT_EQ(link.mAssets, assets);
    EXPECT_EQ(link.mEvents, events);
    // The strings are shared by the whole program, so they are cleared for the tests that follow.
    ClearLanguageStrings();
}

}  // namespace
