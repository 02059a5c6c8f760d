// The car-class restriction: what the front end set, unless a career race
// (or a race started without the front end) is running, whose event id
// decides.
#include <gtest/gtest.h>

#include "database/DALManager.h"
#include "gameplay/GRaceStatus.h"
#include "main/Startup.h"
#include "support/RaceRecords.h"

namespace {

TEST(CarClassRestriction, TheRunningCareerRacesEventIdDecides)
{
    // gTheDALManager is a global that outlives the test, so it is reset here and again at the end.
    gTheDALManager.Reset();
    RaceRecords::Database records({RaceRecords::Race("r_g", "g12.1", "p2p"), RaceRecords::Race("r_b", "b3", "p2p"),
                                   RaceRecords::Race("r_s", "s9", "p2p"), RaceRecords::Race("r_x", "x9", "p2p"),
                                   RaceRecords::Race("r_none", "", "p2p")});
    GRaceDatabase& db = records.Races();
    // 0x104 is 260; cut to its low byte it is 4, the answer expected below.
    ASSERT_TRUE(gTheDALManager.SetInt(7016, 0x104)) << "the low byte is kept";
    int v = -1;
    db.mStartupRaceContext = GRace::kRaceContext_Career;
    EXPECT_TRUE(gTheDALManager.GetInt(7016, v));
    EXPECT_EQ(v, 4) << "no race running: the stored restriction";

    GRaceStatus::Init();
    const struct {
        const char* race;
        int answer;
        bool ok;
    } cases[] = {{"r_g", 1, true}, {"r_b", 3, true}, {"r_s", 2, true}, {"r_x", 2, true}, {"r_none", 2, false}};
    // The first letter of the event id decides: g gives 1, b gives 3, s gives 2. The unlisted x
    // falls back to 2 and still succeeds, while an empty id writes 2 but returns false.
    for (const auto& c : cases) {
        GRaceStatus::Get().mRaceParms = db.GetRaceFromKey(GameplayVault::Key(c.race));
        ASSERT_NE(GRaceStatus::Get().mRaceParms, nullptr) << c.race;
        v = -1;
        EXPECT_EQ(gTheDALManager.GetInt(7016, v), c.ok) << c.race;
        EXPECT_EQ(v, c.answer) << c.race;
    }
    GRaceStatus::Get().mRaceParms = db.GetRaceFromKey(GameplayVault::Key("r_g"));
    db.mStartupRaceContext = GRace::kRaceContext_QuickRace;
    EXPECT_TRUE(gTheDALManager.GetInt(7016, v));
    EXPECT_EQ(v, 4) << "a quick race keeps what the front end set";
    // SkipFE is a global too; without the restore below, later tests would run as if the front end
    // had been skipped.
    const int savedSkip = SkipFE;
    SkipFE = 1;
    EXPECT_TRUE(gTheDALManager.GetInt(7016, v));
    EXPECT_EQ(v, 1) << "a race started without the front end";
    SkipFE = savedSkip;
    // The race came from the local database, so the status lets go of it before that database is
    // destroyed.
    GRaceStatus::Get().mRaceParms = nullptr;
    GRaceStatus::Shutdown();
    gTheDALManager.Reset();
}

}  // namespace
