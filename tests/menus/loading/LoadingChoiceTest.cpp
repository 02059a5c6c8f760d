// The loading-screen choice: start-up, front-end and race loads, career,
// grand-prix, quick and drag events, the seeded pick among the matching tips
// and the developer link's forced screen.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "attrib/AttribHash.h"
#include "core/random/bRandom.h"
#include "devlink/MoskInterface.h"
#include "devlink/link/TelemetryPlugin.h"
#include "frontend/FEManager.h"
#include "host/os/OSReport.h"
#include "menus/loading/GameTips.h"
#include "support/DataIdOverride.h"
#include "support/RaceRecords.h"
#include "support/ScopedFEProfiles.h"

namespace {

// These tests ask FELoadingScreenSelector for a screen and compare the answer with one worked out
// beforehand. The first sets the entry point, the direction and the overridden ids, then predicts
// the draw by running bRandom on a copy of the seed. The second forces a screen through
// MoskInterface and reads the result back from the return value, the report text and the asset
// recorded on the link. The seed, the link pointer and the report hook are global, so what one
// test sets is visible to the next.
std::vector<RaceRecords::Record> TwoRaces()
{
    // Both races are p2p and differ only in GrandPrixRace, so a different answer for e_gp can only
    // come from that flag.
    return {RaceRecords::Race("plain", "e_plain", "p2p", nullptr),
            RaceRecords::Race("gp", "e_gp", "p2p", [](VaultWriter::CollectionBuilder& c) { RaceRecords::Bool(c, "GrandPrixRace"); })};
}

// Both ends are included and the extra rows follow in the order given. That order matters because
// the expected tip is picked by index: Rows(5, 18, {23, 24, 25, 26}) has 18 entries, and index 14
// is 23.
std::vector<int> Rows(int from, int to, std::vector<int> more = {})
{
    std::vector<int> rows;
    for (int i = from; i <= to; ++i) rows.push_back(i);
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

TEST(LoadingChoice, EachLoadGetsTheScreenOfItsDirectionAndEvent)
{
    ScopedFEProfiles fe;
    RaceRecords::Database records(TwoRaces());
    const std::vector<int> general = Rows(5, 18, {23, 24, 25, 26});
    // The two career rows share event type 2 and differ only in the event: e_plain leaves row 27
    // alone, while e_gp gets the same rows 19 to 22 as a quick race of type 2.
    const struct Case {
        const char* what;
        int entry;
        eLoadingScreenDirection direction;
        int career, freeRoam, quickRace, eventType;
        const char* event;  // null: no current event
        std::vector<int> rows;  // the matching rows in index order
    } cases[] = {
        {"start-up, front end", FEENTRY_BOOTFLOW, LS_LOADING_FE, 0, 0, 0, 0, nullptr, {GAME_TIP_NONE}},
        {"start-up, race", FEENTRY_BOOTFLOW, LS_LOADING_GAME_FROM_FE, 1, 0, 0, 0, "e_plain", {GAME_TIP_NONE}},
        {"back to the front end", FEENTRY_MAIN_MENU, LS_LOADING_FE, 1, 0, 0, 0, "e_plain", {GAME_TIP_SIMPLE}},
        {"career event", FEENTRY_MAIN_MENU, LS_LOADING_GAME_FROM_FE, 1, 0, 0, 2, "e_plain", {27}},
        {"career grand prix drag", FEENTRY_MAIN_MENU, LS_LOADING_GAME_FROM_FE, 1, 0, 0, 2, "e_gp", Rows(19, 22)},
        {"quick race", FEENTRY_MAIN_MENU, LS_LOADING_GAME_FROM_FE, 0, 0, 1, 0, "e_plain", general},
        {"quick drag race", FEENTRY_MAIN_MENU, LS_LOADING_GAME_FROM_FE, 0, 0, 1, 2, "e_plain", Rows(19, 22)},
        {"free roam", FEENTRY_MAIN_MENU, LS_LOADING_GAME_FROM_FE, 0, 1, 0, 0, nullptr, general},
        {"no mode matches", FEENTRY_MAIN_MENU, LS_LOADING_GAME_FROM_FE, 0, 0, 0, 0, nullptr, {GAME_TIP_NONE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fe.mFE.mEntryPoint = c.entry;
        // All five ids are set for each case, zeros included, so no mode carries over from the
        // case before.
        DataIdOverride ids;
        ids.SetInt(3011, c.career);
        ids.SetInt(3032, c.freeRoam);
        ids.SetInt(3013, c.quickRace);
        ids.SetInt(3010, c.eventType);
        ids.SetInt(3019, c.event != nullptr ? static_cast<int>(Attrib::StringHash32(c.event)) : 0);
        for (unsigned int seed : {1u, 0x2468ACEu, 77777u}) {
            bDefaultSeed = seed;
            // The prediction draws from a copy, which leaves bDefaultSeed at the chosen seed for
            // the selector's own draw. A list of one row is taken directly.
            unsigned int copy = seed;
            const int expected = c.rows.size() == 1 ? c.rows[0] : c.rows[bRandom(static_cast<int>(c.rows.size()), &copy)];
            EXPECT_EQ(FELoadingScreenSelector::WhatLoadingScreenShouldIUseToday(c.direction), expected) << seed;
        }
    }
}

// Text is appended, so a message reported in several pieces still compares as one string; it has
// to be cleared before each forced screen.
std::string gReported;
void Keep(const char* text) { gReported += text; }

TEST(LoadingChoice, TheDeveloperLinkForcesAScreenAndNineOrMoreMeansTheFirst)
{
    ScopedFEProfiles fe;
    // Start-up gives GAME_TIP_NONE when nothing is forced, so a 5 here can only come from the
    // forced id.
    fe.mFE.mEntryPoint = FEENTRY_BOOTFLOW;
    Mosk::TelemetryPlugin link;
    link.mEnabled = true;
    link.mAssetEnabled = true;
    Mosk::MoskInterface::mHostTelemetry = &link;
    const OSHostReportHook saved = OSHostSetReportHook(Keep);
    // Each tuple holds the forced id, the tip returned and the id left in MoskInterface. Forcing 9
    // returns 0 and also rewrites the stored id to 0, while 5 stays as it was.
    for (const auto& [forced, tip, kept] : {std::tuple{5, 5, 5}, std::tuple{9, 0, 0}, std::tuple{12, 0, 0}}) {
        gReported.clear();
        Mosk::MoskInterface::mLoadingScreenID = forced;
        EXPECT_EQ(FELoadingScreenSelector::WhatLoadingScreenShouldIUseToday(LS_LOADING_FE), tip) << forced;
        EXPECT_EQ(Mosk::MoskInterface::mLoadingScreenID, kept);
        EXPECT_EQ(gReported, "[Mosk Debug] Overloading the loading screen " + std::to_string(tip) + "\n");
        EXPECT_STREQ(link.mLastAssetName, GameTipInfoTable[tip].Name);
    }
    // With -1 the normal choice returns, and the link is still told its name.
    Mosk::MoskInterface::mLoadingScreenID = -1;
    EXPECT_EQ(FELoadingScreenSelector::WhatLoadingScreenShouldIUseToday(LS_LOADING_FE), GAME_TIP_NONE) << "none forced";
    EXPECT_STREQ(link.mLastAssetCategory, "LOADING_SCREEN");
    EXPECT_STREQ(link.mLastAssetName, "TIP_NONE");
    OSHostSetReportHook(saved);
    // The link is a local object, so the global pointer must be cleared before it goes out of
    // scope.
    Mosk::MoskInterface::mHostTelemetry = nullptr;
}

}  // namespace
