// The "Arcade" script object over the demo's race bins: the events of a bin
// numbered from 0 in its order, and a bin the database lacks reported and
// answered with undefined.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "attrib/AttribHash.h"
#include "fyt/value/FytValue.h"
#include "gameplay/GRaceDatabase.h"
#include "gameplay/GRaceParameters.h"
#include "host/os/OSReport.h"
#include "lib/GameplayPackWriter.h"
#include "menus/cmdtranslators/ArcadeCmdTranslator.h"
#include "support/FytIntegrationScope.h"
#include "support/GameplayPackManager.h"
#include "support/RaceCar.h"

namespace {

std::string gArcadeReport;
void ArcadeReportHook(const char* text) { gArcadeReport += text; }

// The demo's gameplay pack on the UI disc under a name of its own (the file
// layer remembers files by name across discs), loaded as the gameplay data
// over the demo's attribute database.
struct ArcadeEventsTest : ::testing::Test {
    static void WritePack(DemoUIMoviesDisc& disc)
    {
        const std::filesystem::path source = std::filesystem::path(ZYL_DEMO_DATA_DIR) / "gameplay";
        std::ifstream file(source / "GAMEPLAY.json");
        nlohmann::json data = nlohmann::json::parse(file);
        // Two bins of the test's own: one without races, one listing two
        // races against their order in the data.
        for (nlohmann::json& vault : data["vaults"]) {
            if (vault["name"] != "gpcore") continue;
            vault["collections"].push_back({{"class", "gameplay"}, {"name", "arcade_empty"}, {"parent", "race_bin"},
                                            {"fields", {{"BinIndex", 60}, {"gameplayvault", "bin60"}}}});
            vault["collections"].push_back(
                {{"class", "gameplay"}, {"name", "arcade_pair"}, {"parent", "race_bin"},
                 {"fields", {{"BinIndex", 61}, {"WorldRaces", {"cs1_circuit", "cs1_sprint"}}, {"gameplayvault", "bin61"}}}});
        }
        for (const char* child : {"bin60", "bin61"})
            data["vaults"].push_back({{"name", child}, {"classes", {"gameplay"}},
                                      {"collections", {{{"class", "gameplay"}, {"name", std::string(child) + "_root"}}}}});
        std::vector<uint8_t> pack;
        std::string error;
        const std::filesystem::path root = disc.Screen("x").parent_path().parent_path().parent_path();
        ASSERT_TRUE(GameplayPackWriter::BuildGameplayPackFromJson(data.dump(), pack, error, source.string()) &&
                    GameplayPackWriter::WriteGameplayPack(root.string(), "ARCADEDEMO", pack))
            << error;
    }
    FytIntegrationScope ui{"fyt_arcade", true, WritePack};
    // The demo disc's attribute database, which the gameplay data is read against.
    RaceCar cars;
    GameplayPackManager gameplay{"GLOBAL\\ARCADEDEMO.BIN"};
};

TEST_F(ArcadeEventsTest, ABinsEventsAreNumberedFromZeroInItsOrder)
{
    FytValue* events = ArcadeCmdTranslator::EventsForMode("bin01");
    ASSERT_NE(events, nullptr);
    ASSERT_EQ(FytBaseCmdTranslator::GetFytInt(events, "numEvent"), 1);
    FytValue* first = FytBaseCmdTranslator::GetFytValue(events, "Event_0");
    ASSERT_NE(first, nullptr);
    const GRaceParameters* race = GRaceDatabase::Get().GetRaceFromHash(Attrib::StringHash32("demo02"));
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(FytBaseCmdTranslator::GetFytString(first, "eventId"), "demo02");
    EXPECT_EQ(FytBaseCmdTranslator::GetFytInt(first, "trackId"), race->GetTrackNumber());
}

TEST_F(ArcadeEventsTest, EventsFollowTheBinsOrderAndABinWithoutRacesHasNone)
{
    FytValue* pair = ArcadeCmdTranslator::EventsForMode("bin61");
    ASSERT_EQ(FytBaseCmdTranslator::GetFytInt(pair, "numEvent"), 2);
    EXPECT_EQ(FytBaseCmdTranslator::GetFytString(FytBaseCmdTranslator::GetFytValue(pair, "Event_0"), "eventId"), "cs1.02");
    EXPECT_EQ(FytBaseCmdTranslator::GetFytString(FytBaseCmdTranslator::GetFytValue(pair, "Event_1"), "eventId"), "cs1.01");
    FytValue* empty = ArcadeCmdTranslator::EventsForMode("bin60");
    EXPECT_EQ(FytBaseCmdTranslator::GetFytInt(empty, "numEvent"), 0);
    EXPECT_EQ(FytBaseCmdTranslator::GetFytValue(empty, "Event_0"), nullptr);
}

TEST_F(ArcadeEventsTest, ABinTheDatabaseLacksIsTheMoviesFault)
{
    const OSHostReportHook saved = OSHostSetReportHook(ArcadeReportHook);
    gArcadeReport.clear();
    EXPECT_EQ(FytProbe("invoke1", FytText("Arcade"), FytText("GetEventsForMode"), FytText("no_such_bin")), "undefined");
    OSHostSetReportHook(saved);
    EXPECT_NE(gArcadeReport.find("RaceBin 'no_such_bin' doesn't exist"), std::string::npos) << gArcadeReport;
    EXPECT_NE(FytProbe("invoke1", FytText("Arcade"), FytText("GetEventsForMode"), FytText("bin01")), "undefined");
}

}  // namespace
