// The tips loading screen: track and mode texts and pictures, the tip or a
// career event's star targets by race type, grand prix and SkipFE; every
// tip inside the safe frame.
#include "menus/loading/LoadingFixture.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "attrib/AttribHash.h"
#include "gameplay/GRaceDatabase.h"
#include "gameplay/RaceParameters.h"
#include "main/Startup.h"
#include "menus/MenuFixtures.h"
#include "menus/common/TextExtent.h"
#include "menus/ingame/FePostRaceResults.h"
#include "support/DataIdOverride.h"
#include "support/RaceRecords.h"

namespace {

// Exercises the tips screen with race records whose star targets are made here. Event turns one
// record into the start-up race and the current event, Open builds the screen, which writes the
// track and mode texts and asks for its pictures, and Arrive delivers them, after which the tip or
// the star targets appear. Event therefore has to come before Open, and the tip area can be
// checked only after Arrive. The last test lays every tip text out with a measuring font.
RaceRecords::Fill Targets(float gold, float silver, float bronze, int style, float lap, bool grandPrix = false)
{
    // Captured by value, because the fill runs after Targets has returned. GrandPrixRace is
    // written only when asked for, so the other races have no such field.
    return [=](VaultWriter::CollectionBuilder& c) {
        RaceRecords::Float(c, "TargetGold", gold);
        RaceRecords::Float(c, "TargetSilver", silver);
        RaceRecords::Float(c, "TargetBronze", bronze);
        RaceRecords::Int(c, "TargetStylePoints", style);
        RaceRecords::Float(c, "TargetBestLapTime", lap);
        if (grandPrix) RaceRecords::Bool(c, "GrandPrixRace");
    };
}

struct LoadingTipsTest : loadingtest::LoadingTest {
    LoadingTipsTest()
    {
        // The track number ends up in the picture's name, TRACK_2011.
        TheRaceParameters.TrackNumber = 2011;
        // With 1 speeds are shown in km/h, with 0 in mph.
        ids.SetInt(5045, 1);
    }
    ~LoadingTipsTest() override
    {
        // Tests that free the race themselves and go on without another set the pointer to null,
        // so it is not freed twice.
        if (mStartup != nullptr) GRaceDatabase::Get().FreeCustomRace(mStartup);
    }
    // The event of that id becomes the start-up race and the current event.
    void Event(const char* eventId, bool career)
    {
        const unsigned int hash = Attrib::StringHash32(eventId);
        // The custom race belongs to the fixture. The pointer is overwritten here, so an earlier
        // race has to be freed before Event is called again.
        mStartup = GRaceDatabase::Get().AllocCustomRace(GRaceDatabase::Get().GetRaceFromHash(hash));
        GRaceDatabase::Get().SetStartupRace(mStartup, career ? GRace::kRaceContext_Career : GRace::kRaceContext_QuickRace);
        ids.SetInt(3019, static_cast<int>(hash));
        // The career id and the race context are set together, so the two agree on whether this is
        // a career event.
        ids.SetInt(3011, career ? 1 : 0);
    }
    // Expected times go through the game's own formatter, so the tests check which time is shown
    // and do not depend on its format.
    static std::string Time(float seconds)
    {
        char text[16];
        GetFormattedTimeString(seconds, text);
        return text;
    }

    // The targets mean different things by type: a speed in mph for e_trap, points for e_drift,
    // seconds for e_attack. For e_sprint and e_drag the screen shows places. Bronze for e_trap is
    // 80.9 so that the order of converting and truncating shows.
    RaceRecords::Database records{{
        RaceRecords::Race("sprint", "e_sprint", "p2p", Targets(1, 2, 3, 12345, 61.5f)),
        RaceRecords::Race("gp", "e_gp", "p2p", Targets(1, 2, 3, 0, 0, true)),
        RaceRecords::Race("trap", "e_trap", "speedtrap", Targets(100, 90, 80.9f, 0, 0)),
        RaceRecords::Race("drift", "e_drift", "driftchallenge", Targets(12345, 9000, 1500, 0, 0)),
        RaceRecords::Race("attack", "e_attack", "timeattack", Targets(70.25f, 80, 90, 0, 0)),
        RaceRecords::Race("drag", "e_drag", "drag", Targets(1, 2, 3, 0, 0)),
    }};
    DataIdOverride ids;
    GRaceCustom* mStartup = nullptr;
};

TEST_F(LoadingTipsTest, OutsideACareerTheTrackModeAndTipShowOnceThePicturesArrive)
{
    // A quick race keeps the star targets away, so the tip itself is shown.
    Event("e_sprint", false);
    LoadingTips* tips = Open<LoadingTips>("Loading_Tips", 8);
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(Text("TRACK_TEXT"), "Harbour Loop");
    EXPECT_EQ(Text("MODE_TEXT"), "Sprint");
    // One picture for the track and one for the kind of event; without a start-up race only the
    // first is requested.
    EXPECT_EQ(tips->mNumStreamedTextures, 2);
    EXPECT_EQ(tips->mTipTextureHash[0], bStringHash("TRACK_2011"));
    EXPECT_EQ(tips->mTipTextureHash[1], bStringHash("EVENT_TYPE_ICON_0"));

    EXPECT_EQ(Label("TIP_DESC"), 0xFFFFFFFFu) << "the tip waits for the pictures";
    // The screen opened at 100 s, so a display time of 50 s can only have been taken when the
    // pictures arrived.
    At(50.0f);
    Arrive();
    EXPECT_EQ(Texture("MAP_IMAGE"), bStringHash("TRACK_2011"));
    EXPECT_EQ(Object(0x12CDE727u)->Handle, bStringHash("EVENT_TYPE_ICON_0"));
    // Tip 8 supplies the stem TIP_DRIFTING_0, and the two strings add _HEADER and _DESC to it.
    EXPECT_EQ(Label("TIP_HEADER"), bStringHash("TIP_DRIFTING_0_HEADER"));
    EXPECT_EQ(Label("TIP_DESC"), bStringHash("TIP_DRIFTING_0_DESC"));
    EXPECT_TRUE(ScriptIs(0xE87388A9u, "APPEAR"));
    EXPECT_EQ(tips->mDisplayTime.mOSTime, TimeManager::RealTimer.mOSTime) << "the wait counts from here";

    // Stepping through the tips changes the texts only.
    tips->SetCurGameTip(static_cast<eGameTips>(9));
    // No pictures are delivered in between, so the new text appears without another wait.
    EXPECT_EQ(Label("TIP_DESC"), bStringHash("TIP_DRIFTING_1_DESC"));
}

TEST_F(LoadingTipsTest, WithoutAStartUpRaceOrWithSkipFeTheModeSaysSoAndOnlyTheTrackStreams)
{
    // Event has not been called, so there is no start-up race to name a mode from.
    LoadingTips* tips = Open<LoadingTips>("Loading_Tips", 5);
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(Text("MODE_TEXT"), "CANT DETERMINE RACE TYPE YET!");
    EXPECT_EQ(tips->mNumStreamedTextures, 1);
    Pop();

    Event("e_sprint", true);
    // The event is a career one, which would normally bring up the star targets; SkipFE must win
    // over it.
    SkipFE = 1;
    tips = Open<LoadingTips>("Loading_Tips", 5);
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(Text("MODE_TEXT"), "SKIP FE");
    Arrive();
    EXPECT_EQ(Label("TIP_DESC"), bStringHash("TIP_BOOST_0_DESC")) << "no career data is read";
    // SkipFE is global and would otherwise change the tests that follow.
    SkipFE = 0;
}

TEST_F(LoadingTipsTest, ACareerEventShowsItsStarTargetsInPlaceOfTheTipAndAGrandPrixShowsTheTip)
{
    // Speeds are converted before they are cut to whole numbers: 80.9 x 1.60931 is 130.19, shown
    // as 130, whereas cutting to 80 first would give 128. Empty rows mean that the expected text
    // is a time.
    const struct {
        const char* event;
        const char* rows[3];
        bool extras;
    } cases[] = {
        {"e_trap", {"160  km/h", "144  km/h", "130  km/h"}, true},  // 100 x 1.60931, truncated; the unit brings a space
        {"e_drift", {"12,345 Style points", "9,000 Style points", "1,500 Style points"}, true},
        {"e_attack", {"", "", ""}, true},
        {"e_drag", {"1st place", "2nd place", "3rd place"}, false},
        {"e_sprint", {"1st place", "2nd place", "3rd place"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        Event(c.event, true);
        LoadingTips* tips = Open<LoadingTips>("Loading_Tips", 5);
        ASSERT_NE(tips, nullptr);
        Arrive();
        EXPECT_TRUE(ScriptIs("TIP_DESC", "HIDE"));
        EXPECT_TRUE(ScriptIs(0x5A1ECA57u, "SHOW"));
        EXPECT_EQ(Text("TIP_HEADER"), "Objectives");
        const char* names[3] = {"TITLE_STARS_ROW1", "TITLE_STARS_ROW2", "TITLE_STARS_ROW3"};
        // An empty first row selects the times of e_attack: 70.25 for row 0, then 80 + 10 x (i -
        // 1), which gives 80 and 90.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Text(names[i]), std::string(c.rows[0][0] != '\0' ? c.rows[i] : Time(i == 0 ? 70.25f : 80.0f + 10.0f * (i - 1))));
        // Only the drag race goes without the extra stars. e_trap also has zero style points and
        // lap time yet shows them, so the group follows the race type and not the values.
        EXPECT_EQ(ScriptIs("GRP_EXTRA_STARS", "SHOW"), c.extras);
        // Shown is drawn: the package keeps the group out of sight by its
        // colour until SHOW, not by a hidden flag that SHOW would leave set.
        EXPECT_FALSE(Hidden("GRP_EXTRA_STARS"));
        EXPECT_FALSE(Hidden(0x5A1ECA57u));
        // The screen is popped before the race it was built from is freed, and the pointer is
        // cleared so the destructor leaves it alone.
        Pop();
        GRaceDatabase::Get().FreeCustomRace(mStartup);
        mStartup = nullptr;
    }
    // The sprint is the one record with style points and a lap time above zero, so it is used to
    // check the words of the two extra rows.
    Event("e_sprint", true);
    ASSERT_NE(Open<LoadingTips>("Loading_Tips", 5), nullptr);
    Arrive();
    EXPECT_EQ(Text("TITLE_STARS_STYLE"), "12,345 Style points");
    EXPECT_EQ(Text(0x1FB5CE1Du), Time(61.5f) + " Fastest lap");
    Pop();
    GRaceDatabase::Get().FreeCustomRace(mStartup);

    // This is a career event as well, so only its GrandPrixRace flag can bring the tip back.
    Event("e_gp", true);
    ASSERT_NE(Open<LoadingTips>("Loading_Tips", 5), nullptr);
    Arrive();
    EXPECT_EQ(Label("TIP_DESC"), bStringHash("TIP_BOOST_0_DESC")) << "a grand prix is raced as quick races";
    EXPECT_FALSE(ScriptIs("TIP_DESC", "HIDE"));
}

TEST_F(LoadingTipsTest, MilesPerHourTargetsAreShownAsTheyStand)
{
    // No conversion takes place, but the fraction is still dropped: the bronze target of 80.9
    // reads 80.
    ids.SetInt(5045, 0);
    Event("e_trap", true);
    ASSERT_NE(Open<LoadingTips>("Loading_Tips", 5), nullptr);
    Arrive();
    EXPECT_EQ(Text("TITLE_STARS_ROW1"), "100  mph");
    EXPECT_EQ(Text("TITLE_STARS_ROW3"), "80  mph");
}

}  // namespace

namespace {

// Every tip's header and words, in every language the demo writes them in,
// laid out by the screen's strings with the demo font, stay inside the safe
// frame: the words wrap before its right edge.
TEST_F(LoadingTipsTest, EveryTipLaysOutInsideTheSafeFrame)
{
    // Creating the font puts it at the end of the engine's list, where the next line fetches it;
    // the name check proves it is this one. It has to live until the last measurement.
    const TestFont measuring{MeasuringFont("tipsmeasure")};
    const FEngFont* font = FEngFonts.GetTail();
    ASSERT_NE(font, nullptr);
    ASSERT_STREQ(font->pFontName, "tipsmeasure");
    // Outside a career, so the star targets do not take the place of the tip's strings.
    Event("e_sprint", false);
    ASSERT_NE(Open<LoadingTips>("Loading_Tips", 8), nullptr);
    const nlohmann::json labels = nlohmann::json::parse(ingametest::ReadDemo("languages/GLOBAL.json")).at("labels");
    int tips = 0;
    for (const auto& [label, texts] : labels.items()) {
        const bool header = label.ends_with("_HEADER"), desc = label.ends_with("_DESC");
        // Searching from position 0 makes this a test of the prefix: a label with TIP_ further
        // along does not count.
        if (label.rfind("TIP_", 0) != 0 || !(header || desc)) continue;
        for (const auto& [language, text] : texts.items()) {
            if (language == "JAPANESE") continue;  // the demo font has no glyphs for it
            SCOPED_TRACE(label + " " + language);
            const char* object = desc ? "TIP_DESC" : "TIP_HEADER";
            // Passed as an argument to "%s", so a percent sign in a tip is printed and not read as
            // a format.
            FE::String::Printf(mPackage.c_str(), FEHashUpper(object), "%s", text.get<std::string>().c_str());
            // Positions are measured from the middle of the screen, so the frame runs from minus
            // to plus the half width. Left below right also rules out a text that laid out to
            // nothing.
            const auto [left, right] = Extent(*font, nullptr, Object(object));
            EXPECT_LT(left, right);
            EXPECT_GE(left, -kSafeFrameHalfWidth);
            EXPECT_LE(right, kSafeFrameHalfWidth);
        }
        // Only the descriptions are counted, so a tip with a header and a description counts once,
        // however many languages it has.
        tips += desc ? 1 : 0;
    }
    // Without this the test would pass when no label matched and nothing was measured.
    EXPECT_GT(tips, 10) << "the demo's tips were read";
}

}  // namespace
