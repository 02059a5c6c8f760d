// The statistics screen: its items' texts by kind, the standings with an
// unread time, the racer's statistics by race type, the laps, stages and
// speed traps, the row count the package is told, and the racer stepped on
// the triggers with wrap-around.
#include "menus/ingame/InGameScreenFixture.h"

#include <memory>
#include <string>

#include "core/Timer.h"
#include "frontend/FEManager.h"
#include "frontend/flows/FEPostRaceStateManager.h"
#include "gameplay/GRaceStatus.h"
#include "menus/ingame/FePostRaceStats.h"
#include "menus/ingame/PostRaceStatsData.h"
#include "support/DataIdOverride.h"
#include "support/DataIdRace.h"
#include "support/RaceSetup.h"

namespace {

// A clock as the table shows it (the game's timer text).
std::string Clock(float seconds)
{
    // PrintToString fills a caller's buffer; starting from zeros keeps the returned string
    // terminated even where nothing is written. Expected times go through the same formatter as
    // the screen, so those checks compare values and not the layout of the text.
    char text[16] = {};
    Timer(seconds).PrintToString(text, kClockText_AllDigits);
    return text;
}

// The package is told its row count by a message whose name carries the number, so 3 rows give the
// hash of "SET_3". There is one message per count and no argument to inspect.
unsigned long SetMessage(int rows)
{
    const std::string name = "SET_" + std::to_string(rows);
    return FEHashUpper(name.c_str());
}

struct PostRaceStatsTest : ingametest::ScreenTest {
    // The race status is global and outlives the fixture, while the parameters it points to come
    // from setup. The pointer is cleared here, before the members are destroyed. Tests that loop
    // over race types clear it themselves and reset race, so the null check then skips this step.
    ~PostRaceStatsTest() override
    {
        if (race != nullptr) GRaceStatus::fObj->mRaceParms = nullptr;
    }
    // Type and lap count are set before Bind, whose result becomes the global race parameters. The
    // assignment to race builds the new object before it destroys an old one, so a test that calls
    // this repeatedly resets race at the end of each pass.
    void Race(const char* type, int racers, int laps)
    {
        race = std::make_unique<DataIdRace::Race>(1, racers);
        setup.mRaceTypeName = type;
        setup.mNumLaps = laps;
        GRaceStatus::fObj->mRaceParms = setup.Bind();
        for (int i = 0; i < racers; ++i) {
            // Rankings count from 1 and names from 0, so the racer ranked 2 is "Rival 1". A row
            // that mixes up index and rank therefore shows the wrong name.
            race->Racer(i).mRanking = i + 1;
            bSNPrintf(race->Racer(i).mName, sizeof(race->Racer(i).mName), "Rival %d", i);
        }
    }
    FePostRaceStats* Stats() { return Push<FePostRaceStats>("FePostStages"); }
    // Rows count from 1, as in the package's object names: column "COLUMN_TWO" and row 2 read the
    // object "COLUMN_TWO_R2".
    std::string Cell(const char* column, int row) const
    {
        char name[32];
        bSNPrintf(name, sizeof(name), "%s_R%d", column, row);
        return Text(name);
    }
    // Compares a caption by its language hash and not by its text. An object that is not found as
    // a string gives 0, which equals none of the hashes expected here.
    unsigned int Label(unsigned int object) const
    {
        const FEString* s = FE::String::FindString(mPackage.c_str(), object);
        return s != nullptr ? static_cast<unsigned int>(s->LabelHash) : 0u;
    }

    RaceSetup::Race setup;
    std::unique_ptr<DataIdRace::Race> race;
    DataIdOverride ids;
};

TEST_F(PostRaceStatsTest, AnItemsValueTextFollowsItsKindAndUnit)
{
    Race("circuit", 2, 1);
    // The fractions are picked to show the rounding: 1234.4 loses its fraction and becomes
    // "1,234", 12.46 keeps one digit and becomes "12.5%", and 75.5 seconds become 1 minute, 15
    // seconds and 50 hundredths.
    ids.SetFloat(1000, 1234.4f);
    ids.SetInt(1045, 12345);
    ids.SetFloat(1001, 12.46f);
    ids.SetFloat(1007, 75.5f);
    // A refused read still gives a text, "---". That differs from a null text, which the table
    // expects for a kind that is not handled, such as 9, and for a pattern in a laps item.
    ids.Refuse(1024);
    struct Case {
        unsigned int id;
        int type;
        unsigned int unit;
        bool laps;
        const char* text;  // null: no text
    };
    const Case cases[] = {
        {1000, BaseDatum::kStatDecimal, 0, false, "1,234"},
        {1000, BaseDatum::kStatDecimal, 0x6127965Bu, false, "1,234 km/h"},
        {1045, BaseDatum::kStatInteger, 0, false, "12,345"},
        {1045, BaseDatum::kStatInteger, 0x81D35275u, false, "12,345 pts"},
        {1045, BaseDatum::kStatInteger, 0x81D35275u, true, "12,345pts"},
        {1001, BaseDatum::kStatPattern, 0, false, "12.5%"},
        {1001, BaseDatum::kStatPattern, 0, true, nullptr},
        {1007, BaseDatum::kStatTime, 0, false, " 1:15:50"},
        {1007, 9, 0, false, nullptr},
        {1024, BaseDatum::kStatDecimal, 0, false, "---"},  // refused below
    };
    for (const Case& c : cases) {
        std::unique_ptr<BaseDatum> item;
        // Both classes are read through the base pointer, so the flag alone decides whose
        // formatting applies. With the same id, kind and unit, the laps item writes "12,345pts"
        // without the space that the base item puts before the unit.
        if (c.laps)
            item = std::make_unique<LapsDatum>("1", c.id, 0, 0, -1, c.type, c.unit);
        else
            item = std::make_unique<BaseDatum>(c.id, 0, c.type, c.unit);
        const char* text = item->GetStat();
        SCOPED_TRACE(testing::Message() << c.id << " as " << c.type << (c.laps ? " (laps)" : ""));
        if (c.text == nullptr) {
            EXPECT_EQ(text, nullptr);
        } else {
            ASSERT_NE(text, nullptr);
            EXPECT_STREQ(text, c.text);
        }
    }
}

TEST_F(PostRaceStatsTest, TheStandingsRankEveryRacerAndTellThePackageHowManyRowsHoldData)
{
    Race("circuit", 3, 1);
    ids.SetFloat(1008, 61.0f);
    FePostRaceStats* stats = Stats();
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(FePostRaceStats::sInstance, stats);
    EXPECT_TRUE(Object(0xF98FE983u)->Flags & FF_Hidden) << "no more rows than the window";
    // Opening the screen may already have queued messages. They are drained here so that the check
    // below sees only what SetupStandingsPage sends.
    TakeQueued();
    stats->SetupStandingsPage();
    EXPECT_EQ(stats->GetNumDatum(), 3);
    EXPECT_TRUE(Has(TakeQueued(), SetMessage(3)));
    EXPECT_FALSE(stats->bSelectableArray);
    EXPECT_EQ(Label(0xB88A1FAFu), 0xFF84D442u) << "a time column";
    EXPECT_EQ(Label(0xDABEC5F4u), 0x989D739Cu);
    EXPECT_EQ(Label(0x1C93B654u), 0x4DC5E4E8u);
    // Row 2 holds the racer ranked 2, which is index 1, hence "Rival 1". Its 61 seconds read as 1
    // minute and 1 second.
    EXPECT_EQ(Cell("COLUMN_ONE", 2), "2");
    EXPECT_EQ(Cell("COLUMN_TWO", 2), "Rival 1");
    EXPECT_EQ(Cell("COLUMN_THREE", 2), " 1:01:00");
    EXPECT_TRUE(Object(FEHashUpper("DATA_ROW_4"))->Flags & FF_Hidden) << "a row without an item";
    EXPECT_FALSE(Object(FEHashUpper("DATA_ROW_3"))->Flags & FF_Hidden);
}

// Each timed standings row shows the racer's own time: in a time-limited
// race the race time answers the time left, the same for every racer.
TEST_F(PostRaceStatsTest, TheTimedStandingsShowEachRacersOwnTime)
{
    for (const char* type : {"circuit", "drag", "teamrace"}) {
        Race(type, 2, 1);
        // The override is local to the pass, so its values end with it. The last argument is the
        // racer's index: 1008 differs between the two racers while 1007 is the same for both, so a
        // page that read 1007 would fail on both rows.
        DataIdOverride times;
        times.SetFloat(1008, 21.5f, 0);
        times.SetFloat(1008, 30.25f, 1);
        times.SetFloat(1007, 58.75f, 0);
        times.SetFloat(1007, 58.75f, 1);
        FePostRaceStats* stats = Stats();
        ASSERT_NE(stats, nullptr);
        stats->SetupStandingsPage();
        EXPECT_EQ(Cell("COLUMN_THREE", 1), Clock(21.5f)) << type;
        EXPECT_EQ(Cell("COLUMN_THREE", 2), Clock(30.25f)) << type;
        // The screen goes first: the package is popped, a frame runs and the chunks are unloaded
        // while the race still exists. Only then are the race parameters cleared and the race
        // destroyed, ready for the next type.
        feng->PopNoControlPackage("FePostStages.fng");
        feng.Frame();
        ScopedFEng::UnloadChunks();
        GRaceStatus::fObj->mRaceParms = nullptr;
        race.reset();
    }
}

TEST_F(PostRaceStatsTest, AnUnreadCircuitTimeBlanksTheNameTooButOtherRacesKeepIt)
{
    for (const char* type : {"circuit", "speedtrap"}) {
        Race(type, 2, 1);
        DataIdOverride unread;
        // Both ids are refused in both passes, so the third column reads "---" for either race
        // type and the passes differ only in the name and the column's caption.
        unread.Refuse(1008);
        unread.Refuse(1027);
        FePostRaceStats* stats = Stats();
        ASSERT_NE(stats, nullptr);
        stats->SetupStandingsPage();
        const bool circuit = std::string(type) == "circuit";
        EXPECT_EQ(Cell("COLUMN_THREE", 1), "---") << type;
        EXPECT_EQ(Cell("COLUMN_TWO", 1), circuit ? "---" : "Rival 0") << type;
        EXPECT_EQ(Label(0xB88A1FAFu), circuit ? 0xFF84D442u : 0xF010F8E4u) << type;
        feng->PopNoControlPackage("FePostStages.fng");
        feng.Frame();
        ScopedFEng::UnloadChunks();
        GRaceStatus::fObj->mRaceParms = nullptr;
        race.reset();
    }
}

TEST_F(PostRaceStatsTest, ARacersStatisticsDependOnTheRaceType)
{
    struct Case {
        const char* type;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {"circuit", {"Top speed", "Average speed", "Time behind the leader", "Traffic hits"}},
        {"timedcircuit", {"Top speed", "Average speed", "Distance behind the leader", "Traffic hits"}},
        {"speedtrap", {"Top speed", "Best trap speed", "Average trap speed", "Speed behind the leader"}},
    };
    for (const Case& c : cases) {
        Race(c.type, 2, 1);
        DataIdOverride values;
        values.SetFloat(1022, 42.0f);
        gTheDALManager.SetInt(5045, 0);
        FePostRaceStats* stats = Stats();
        ASSERT_NE(stats, nullptr);
        stats->SetupStatsPage(1);
        SCOPED_TRACE(c.type);
        EXPECT_EQ(stats->GetNumDatum(), static_cast<int>(c.labels.size()));
        for (size_t i = 0; i < c.labels.size(); ++i) EXPECT_EQ(Cell("COLUMN_ONE", static_cast<int>(i) + 1), c.labels[i]);
        EXPECT_EQ(Text(0x73CB6C72u), "Rival 1");
        EXPECT_TRUE(Object(0x1C93B654u)->Flags & FF_Hidden);
        EXPECT_FALSE(stats->bSelectableArray);
        // Only the timed circuit lists a distance, in its third row, and the 42.0 set for 1022
        // above must appear there with its unit.
        if (std::string(c.type) == "timedcircuit") {
            EXPECT_EQ(Cell("COLUMN_THREE", 3), "42 ft");
        }
        EXPECT_EQ(Label(0xDABEC5F4u), std::string(c.type) == "speedtrap" ? 0x38F300FBu : 0xAC4BAE54u);
        feng->PopNoControlPackage("FePostStages.fng");
        feng.Frame();
        ScopedFEng::UnloadChunks();
        GRaceStatus::fObj->mRaceParms = nullptr;
        race.reset();
    }
}

TEST_F(PostRaceStatsTest, ALongRaceListsEveryLapAndTheWindowShowsEightOfThem)
{
    Race("circuit", 2, 10);
    // The first index is the lap and the second the racer. Each lap is one second longer than the
    // one before, so lap 8 is 40.25 + 7 = 47.25 and a shifted row shows at once.
    for (int lap = 0; lap < 10; ++lap) GRaceStatus::fObj->mLapTimes[lap][0] = 40.25f + static_cast<float>(lap);
    FePostRaceStats* stats = Stats();
    ASSERT_NE(stats, nullptr);
    TakeQueued();
    stats->SetupLapsPage(0);
    EXPECT_EQ(stats->GetNumDatum(), 10);
    // The batch is kept because two checks need it: ten laps are held as data, but the package
    // must be told 8, the rows it can show, and not 10.
    const std::vector<unsigned long> queued = TakeQueued();
    EXPECT_TRUE(Has(queued, SetMessage(8)));
    EXPECT_FALSE(Has(queued, SetMessage(10)));
    EXPECT_EQ(Label(0x0AED5740u), 0xD0344C10u);
    EXPECT_EQ(Cell("COLUMN_ONE", 1), "1");
    EXPECT_EQ(Cell("COLUMN_THREE", 1), Clock(40.25f));
    EXPECT_EQ(Cell("COLUMN_ONE", 8), "8");
    EXPECT_EQ(Cell("COLUMN_THREE", 8), Clock(47.25f)) << "the eighth lap in the last row";
}

TEST_F(PostRaceStatsTest, AOneLapCircuitShowsItsFiveStagesInstead)
{
    Race("circuit", 2, 1);
    FePostRaceStats* stats = Stats();
    ASSERT_NE(stats, nullptr);
    stats->SetupLapsPage(0);
    ASSERT_EQ(stats->GetNumDatum(), 5);
    const char* labels[] = {"20%", "40%", "60%", "80%", "100%"};
    // Stage i ends at (i + 1) * 20 percent of the race, so the five rows run from "20%" to "100%".
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Cell("COLUMN_ONE", i + 1), labels[i]);
    EXPECT_EQ(Label(0x0AED5740u), 0x22441F7Bu);
}

TEST_F(PostRaceStatsTest, TheTriggersStepTheRacerShownAndWrapAtBothEnds)
{
    Race("circuit", 3, 1);
    FePostRaceStats* stats = Stats();
    ASSERT_NE(stats, nullptr);
    FEPostRaceStateManager flow(nullptr);
    // The flow keeps its own racer number, so it is set to match the page opened next. With three
    // racers a right step from 2 wraps to 0, and a left step from 0 wraps back to 2.
    flow.mPlayerNumber = 2;
    stats->SetupStatsPage(2);
    EXPECT_EQ(Text(0x73CB6C72u), "Rival 2");
    flow.HandleRTrigger();
    EXPECT_EQ(flow.mPlayerNumber, 0);
    EXPECT_EQ(Text(0x73CB6C72u), "Rival 0");
    flow.HandleLTrigger();
    EXPECT_EQ(flow.mPlayerNumber, 2);

    stats->SetupLapsPage(2);
    // The trigger must rebuild the kind of page that is showing. From the laps page of racer 2 it
    // leads to the laps page of racer 0, not to the statistics page.
    flow.HandleRTrigger();
    EXPECT_EQ(stats->mRacerPage, FePostRaceStats::kLapsRacerPage);
    EXPECT_EQ(Text(0x73CB6C72u), "Rival 0");
    EXPECT_EQ(stats->GetNumDatum(), 5) << "racer 0's stages";
    EXPECT_EQ(FePostRaceStats::StepRacer(0, -1), 2);
    EXPECT_EQ(FePostRaceStats::StepRacer(1, 1), 2);
}

}  // namespace
