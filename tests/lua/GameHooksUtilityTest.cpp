// The script utilities: checked formatting of localised texts, table walking
// and the small queries of `Game`.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "events/generated/EventClasses.h"
#include "database/DALManager.h"
#include "database/DALPauseStates.h"
#include "frontend/localization/Localization.h"
#include "support/LanguageStrings.h"
#include "gameplay/GActivity.h"
#include "gameplay/GRaceStatus.h"
#include "main/GameFlowManager.h"
#include "lua/GameHooksUtility.h"
#include "lua/LuaCheckedFormat.h"
#include "support/BinderyFixture.h"
#include "support/RaceRecords.h"
#include "world/TimeOfDay.h"

namespace {

using ::testing::HasSubstr;

// The language strings outlive a single test, so they are cleared on both sides: no test sees
// another's texts, and none are left for other fixtures.
class GameHooksUtilityTest : public ScriptTest::BinderyFixture {
protected:
    void SetUp() override
    {
        BinderyFixture::SetUp();
        ClearLanguageStrings();
    }
    void TearDown() override
    {
        ClearLanguageStrings();
        BinderyFixture::TearDown();
    }
    // Evaluates an expression through the global `text`. A value that Lua cannot turn into a
    // string gives "(nil)", which keeps nil apart from an empty text.
    std::string Text(const std::string& expression)
    {
        ScriptTest::RunScript(L(), "text = " + expression);
        lua_getglobal(L(), "text");
        const char* text = lua_tostring(L(), -1);
        // Copied before the stack is cleared, since Lua guarantees the characters only while the
        // value is on the stack.
        std::string result = text != nullptr ? text : "(nil)";
        lua_settop(L(), 0);
        return result;
    }
};

TEST_F(GameHooksUtilityTest, SPrintfFillsOnlyStringConversionsItHasStringsFor)
{
    // Two of these make 200 characters, while the LONG row expects 127: the formatted text is cut
    // off there.
    const std::string longWord(100, 'w');
    // A format is filled only if it holds nothing but %s and %% and there are strings enough. FIVE
    // has five %s and seven values, so it takes 1 to 5, drops 6 and 7 and turns %% into %. MIXED
    // has two values but also a %d, so it comes back as it is. The id 'x' finds the text of X.
    const struct {
        const char* id;
        const char* format;
        std::string call;
        std::string text;
    } cases[] = {
        {"X", "Hello %s and %s!", "SPrintf('X')", "Hello %s and %s!"},  // no strings: unformatted
        {"X", "Hello %s and %s!", "SPrintf('x', 'a', 2)", "Hello a and 2!"},
        {"X", "Hello %s and %s!", "SPrintf('X', 'a')", "Hello %s and %s!"},  // too few strings
        {"FIVE", "%s%s%s%s%s 100%%", "SPrintf('FIVE', 1, 2, 3, 4, 5, 6, 7)", "12345 100%"},
        {"BAD", "%d points %n", "SPrintf('BAD', 'a', 'b')", "%d points %n"},
        {"MIXED", "%s has %d", "SPrintf('MIXED', 'a', 'b')", "%s has %d"},
        {"LONG", "%s%s", "SPrintf('LONG', '" + longWord + "', '" + longWord + "')", std::string(127, 'w')},
        {"MISSING", nullptr, "SPrintf('MISSING', 'a')", ""},  // the test language's default text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        // Emptied for each row, so that a row meets only the text it adds itself and MISSING finds
        // none.
        ClearLanguageStrings();
        if (c.format != nullptr) AddLanguageString(FEHashUpper(c.id), c.format);
        EXPECT_EQ(Text(c.call), c.text);
    }
    // A table is refused with the number of its argument, although plain numbers pass as strings
    // in the rows above.
    EXPECT_THAT(ErrorOf("SPrintf({})"), HasSubstr("bad argument #1"));
    EXPECT_THAT(ErrorOf("SPrintf('X', {})"), HasSubstr("bad argument #2"));
}

TEST_F(GameHooksUtilityTest, TheCheckedFormatterAcceptsStringsAndPercentOnly)
{
    // The count is the number of strings at hand. "%s %s" with one is refused for want of a
    // second, "%5s" for its width, and a % at the end because nothing follows it.
    const struct {
        const char* format;
        int count;
        bool accepted;
    } cases[] = {
        {"plain", 0, true}, {"%s", 1, true}, {"%s %s", 1, false}, {"100%%", 0, true},
        {"%5s", 1, false}, {"%x", 3, false}, {"ends in %", 1, false},
    };
    for (const auto& c : cases) EXPECT_EQ(LuaCheckedFormat::Accepts(c.format, c.count), c.accepted) << c.format;
}

TEST_F(GameHooksUtilityTest, SmallQueriesAndNoOps)
{
    AddLanguageString(FEHashUpper("TITLE"), "The Title");
    EXPECT_EQ(Text("Game.GetLocalizedString('title')"), "The Title");
    EXPECT_TRUE(Holds("Debug.IsDebugScriptActive() == false and Game.IsSplitScreen() == false"));
    EXPECT_TRUE(Holds("Game.GetDynaIntroMovie() == nil and Game.GetDynaOutroNIS(5) == nil"));
    // The table contains itself through `self`, so printing it must stop at some point instead of
    // following the loop for ever.
    ScriptTest::RunScript(L(), "Game.SetChanceOfRain(0.5) Game.PlayIntroInstruction() Game.GenerateTrackMap() "
                               "MiniMap.AddEngagedRace() t = {1, {2}} t.self = t PrintValue(t) PrintValue()");

    ScriptTest::RunScript(L(), "Game.ReloadWorld(nil)");
    const std::vector<const EventSys::Event*> events = ScriptTest::PendingEvents(0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(dynamic_cast<const EReloadGame*>(events[0]), nullptr);

    // One buffer serves every call.
    const char* first = GameHooksUtility::Game_LocaliseAmount(1234);
    // The text is copied because the next call writes over the buffer that `first` points to;
    // comparing the pointers alone could not show that the amounts differ.
    const std::string firstText = first;
    const char* second = GameHooksUtility::Game_LocaliseAmount(5);
    EXPECT_EQ(first, second);
    EXPECT_NE(firstText, std::string(second));
    EXPECT_EQ(Text("Game.LocaliseAmount(7)"), GameHooksUtility::Game_LocaliseAmount(7));
}

TEST_F(GameHooksUtilityTest, SwitchesThePauseFlagTheTimeCheatAndTheCareerContextReach)
{
    bRaceNeverFinish = true;
    EXPECT_TRUE(Holds("Game.IsInfiniteTimeCheatOn() == true"));
    bRaceNeverFinish = false;
    EXPECT_TRUE(Holds("Game.IsInfiniteTimeCheatOn() == false"));

    ScriptTest::RunScript(L(), "Game.DisablePause()");
    EXPECT_TRUE(DALPauseStates::mDisablePause);
    ScriptTest::RunScript(L(), "Game.EnablePause()");
    EXPECT_FALSE(DALPauseStates::mDisablePause);

    ScriptTest::RunScript(L(), "Game.SetCareerContext()");  // no race: nothing to set
    GRaceStatus::Init();
    // Starting from a quick race means that career mode, checked below, can only come from the
    // script call.
    GRaceStatus::Get().SetRaceContext(GRace::kRaceContext_QuickRace);
    ScriptTest::RunScript(L(), "Game.SetCareerContext()");
    EXPECT_TRUE(GRaceStatus::IsCareerMode());
    GRaceStatus::Shutdown();
}

// A lambda turns into a plain function pointer only without captures, so the flag it reads has to
// live outside the test.
bool gSunsetData = true;

// A sunset race's activity sets the world to sunset, but only while racing
// and only when the sunset data is there.
TEST_F(GameHooksUtilityTest, ARaceSetsItsTimeOfDayOnlyWhileRacing)
{
    RaceRecords::Database records({RaceRecords::Race("sun_race", "s.1", "p2p", [](VaultWriter::CollectionBuilder& c) {
        RaceRecords::Float(c, "TOD", 0.9f);
    })});
    GActivity activity(GameplayVault::Key("sun_race"));
    // Checks the ground for the cases: the activity, built from the key sun_race, must lead to the
    // race of event "s.1". It stops the test before any global is replaced.
    ASSERT_EQ(GRaceDatabase::Get().GetRaceFromActivity(&activity), GRaceDatabase::Get().GetRaceFromHash(Attrib::StringHash32("s.1")));
    bool (*savedExists)(const char*) = TimeOfDayFileExists;
    const GameFlowState savedState = TheGameFlowManager.GetState();
    TimeOfDayFileExists = [](const char*) { return gSunsetData; };
    // Only the row that is racing and has the data reports a change and ends at sunset; taking
    // away either condition leaves midday and returns false.
    struct Case {
        GameFlowState state;
        bool sunsetData;
        bool changed;
        eTimeOfDay after;
    } cases[] = {
        {GAMEFLOW_STATE_IN_FRONTEND, true, false, eTOD_MIDDAY},
        {GAMEFLOW_STATE_RACING, true, true, eTOD_SUNSET},
        {GAMEFLOW_STATE_RACING, false, false, eTOD_MIDDAY},
    };
    for (const Case& c : cases) {
        // Back to midday for each row, or the sunset set by the second row would still stand in
        // the third, which expects no change.
        gTheTimeOfDay = eTOD_MIDDAY;
        gSunsetData = c.sunsetData;
        TheGameFlowManager.SetState(c.state);
        EXPECT_EQ(GameHooksUtility::Game_SetTimeOfDay(&activity), c.changed) << c.state << c.sunsetData;
        EXPECT_EQ(gTheTimeOfDay, c.after) << c.state << c.sunsetData;
    }
    // The state is still racing from the last row; with no activity the call returns false.
    EXPECT_FALSE(GameHooksUtility::Game_SetTimeOfDay(nullptr));
    // The file check, the game state and the time of day are globals, so they are put back for the
    // tests that follow.
    TimeOfDayFileExists = savedExists;
    TheGameFlowManager.SetState(savedState);
    gTheTimeOfDay = eTOD_MIDDAY;
}

}  // namespace
