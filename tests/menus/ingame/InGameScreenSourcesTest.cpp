// The in-race screens' demo packages: the writer's repeats, hash names and
// script messages, the sources it refuses, the bundles it writes, and the
// objects the screens look up present in each package.
#include "menus/ingame/InGameScreenFixture.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>

#include "frontend/FEPackageData.h"
#include "frontend/feng/FEKeyTrack.h"
#include "frontend/feng/FEMessages.h"
#include "support/ScratchFolder.h"

namespace {

// Searches in order and returns the first object with exactly this name, or nullptr. The pointer
// leads into package.objects, so it holds only while the package lives and that vector is
// unchanged.
const fng::Object* Named(const fng::Package& package, const std::string& name)
{
    for (const fng::Object& o : package.objects)
        if (o.name == name) return &o;
    return nullptr;
}

// The object's position (x, y) as the writer laid it into its data.
std::pair<float, float> PositionOf(const fng::Object& o)
{
    // The track offset counts words, not bytes, so it indexes data directly; x is at that word and
    // y at the next. Data too short to hold both leaves the result at (0, 0).
    const size_t word = FETrackOffsets[FETrack_Position];  // in words
    float xy[2] = {};
    if (o.data.size() >= word + 2) std::memcpy(xy, &o.data[word], sizeof(xy));
    return {xy[0], xy[1]};
}

TEST(InGameScreenSources, RepeatsNumberTheirCopiesAndHashNamesAndScriptMessagesAreKept)
{
    // The row uses the default mark # and its child uses @, so the two numbers stay apart in
    // nested repeats. For the second cell of the third row, @ is 1 and # is 3: CELL_@_# becomes
    // CELL_1_3 and the text "#@" becomes "31".
    const char* source = R"({"package": "P", "bundle": "GLOBAL/X.bun", "objects": [
        {"group": "ROW_#", "repeat": [1, 3], "at": [10, 20], "step": [0, 5],
         "scripts": [{"name": "INTRO_#", "length": 100, "alpha": [0, 255], "events": [{"message": "0x8A34017F"},
                                                                                     {"at": 40, "message": "PING"}]}],
         "children": [{"string": "CELL_@_#", "repeat": [0, 1], "mark": "@", "text": "#@"}]},
        {"image": "0xADFD068B"}]})";
    fng::Package package;
    std::string bundle, error;
    ASSERT_TRUE(InGameScreenWriter::ParseScreenPackage(source, package, bundle, error)) << error;
    EXPECT_EQ(bundle, "GLOBAL/X.bun");
    // Three rows, two cells in each of them and the single image: 3 + 3 * 2 + 1 = 10.
    ASSERT_EQ(package.objects.size(), 10u);
    const fng::Object* row3 = Named(package, "ROW_3");
    ASSERT_NE(row3, nullptr);
    EXPECT_FLOAT_EQ(PositionOf(*row3).first, 10.0f);
    // The first copy sits at the given place and each later one adds the step: 20 + 2 * 5 = 30,
    // while x has a step of 0.
    EXPECT_FLOAT_EQ(PositionOf(*row3).second, 30.0f) << "two steps down";
    const fng::Object* cell = Named(package, "CELL_1_3");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text, u"31");
    // Each copy of a child must hang under its own copy of the row, not under the first one.
    EXPECT_EQ(cell->parent, row3->guid);

    // The mark is replaced in script names too, so the third row's INTRO_# has to be looked up as
    // INTRO_3.
    const fng::Script* intro = nullptr;
    for (const fng::Script& s : row3->scripts)
        if (s.name == "INTRO_3") intro = &s;
    ASSERT_NE(intro, nullptr);
    ASSERT_EQ(intro->events.size(), 2u);
    // A message written as 0x digits is taken as the id itself, while a word such as PING is
    // hashed in upper case.
    EXPECT_EQ(intro->events[0].EventID, 0x8A34017Fu);
    EXPECT_EQ(intro->events[0].tTime, 100u) << "at the script's end unless told";
    EXPECT_EQ(intro->events[0].Target, static_cast<unsigned long>(FETarget_Game));
    EXPECT_EQ(intro->events[1].EventID, FEHashUpper("PING"));
    EXPECT_EQ(intro->events[1].tTime, 40u);
    // An object written as 0x digits keeps that text as its name, which is how Named finds it, and
    // takes the number as its hash instead of hashing the text.
    const fng::Object* grid = Named(package, "0xADFD068B");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->nameHash, 0xADFD068Bu);
}

TEST(InGameScreenSources, ABackwardOrHugeRepeatAndAMessageOutsideItsScriptAreRefused)
{
    // In order: a range that runs backward, one that would make 65 copies, an empty mark, an event
    // at 11 in a script of length 10, an event before time 0, and a top level that is an array
    // instead of an object.
    const char* sources[] = {
        R"({"package": "P", "objects": [{"group": "G#", "repeat": [3, 1]}]})",
        R"({"package": "P", "objects": [{"group": "G#", "repeat": [0, 64]}]})",
        R"({"package": "P", "objects": [{"group": "G#", "repeat": [0, 1], "mark": ""}]})",
        R"({"package": "P", "objects": [{"group": "G", "scripts": [{"name": "S", "length": 10, "events": [{"at": 11, "message": "M"}]}]}]})",
        R"({"package": "P", "objects": [{"group": "G", "scripts": [{"name": "S", "events": [{"at": -1, "message": "M"}]}]}]})",
        R"([1, 2])",
    };
    // The outputs are fresh for each source, so an error text left by an earlier one cannot
    // satisfy the second check.
    for (const char* source : sources) {
        fng::Package package;
        std::string bundle, error;
        EXPECT_FALSE(InGameScreenWriter::ParseScreenPackage(source, package, bundle, error)) << source;
        EXPECT_FALSE(error.empty()) << source;
    }
}

// The top-level chunk ids of a bundle file.
std::vector<unsigned int> ChunkIds(const std::string& path)
{
    // A file that cannot be opened reads as no bytes and gives an empty list, which the caller
    // sees as a count of 0.
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<unsigned int> ids;
    // Each chunk is an 8-byte header, id then size, followed by its payload. The size leaves out
    // the header, so a chunk at 0 with size 24 puts the next at 32. Nested chunks are stepped over
    // with their parent's payload, and a tail shorter than a header ends the walk.
    for (size_t at = 0; at + 8 <= bytes.size();) {
        unsigned int header[2];
        std::memcpy(header, bytes.data() + at, sizeof(header));
        ids.push_back(header[0]);
        at += 8 + header[1];
    }
    return ids;
}

TEST(InGameScreenSources, ThePauseMenuAndTheTwoResultsScreensGoIntoTheirBundles)
{
    ScratchFolder disc;
    ASSERT_TRUE(disc.Ok());
    ASSERT_TRUE(InGameScreenWriter::BuildInGameScreenFiles(ZYL_DEMO_DATA_DIR, disc.File("")));
    int packages[2] = {};
    const char* bundles[] = {"GLOBAL/InGamePause.bun", "GLOBAL/POSTRACE.bun"};
    // A bundle may hold chunks of other kinds, so only the package chunks are counted.
    for (int b = 0; b < 2; ++b)
        for (unsigned int id : ChunkIds(disc.File(bundles[b]))) packages[b] += id == kFEngPackageChunk ? 1 : 0;
    EXPECT_EQ(packages[0], 1);
    EXPECT_EQ(packages[1], 2);
}

// Every object the screens name, by package, as the screens look them up.
struct Expected {
    const char* package;
    std::vector<std::string> names;
};

// Makes one name for each number from `from` to `to`, both included; a range that runs backward
// gives an empty list. "BUTTON_GROUP_%d" with 1 and 5 gives BUTTON_GROUP_1 to BUTTON_GROUP_5.
std::vector<std::string> Numbered(const char* format, int from, int to)
{
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) {
        char name[64];
        // The number is passed twice so that a format may use it in two places; printf ignores an
        // argument left over. Names longer than 63 characters would be cut.
        std::snprintf(name, sizeof(name), format, i, i);
        out.push_back(name);
    }
    return out;
}

TEST(InGameScreenSources, EachDemoPackageHoldsEveryObjectItsScreenLooksUp)
{
    // Takes the first list by value and returns the longer copy, so callers must assign the result
    // back.
    auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    std::vector<std::string> pause = {"TITLE_GROUP", "TITLE", "WII_PLAYER_GROUP", "WII_PLAYER_TEXT", "CTRL_TYPE_TEXT",
                                      "WII_PLAYER_CUBE", "WII_PLAYER_CUBE_BACK", "PAUSE_BUTTON_GROUP",
                                      "PAUSE_CONTROL_GROUP", "PAUSE_OPTIONS_GROUP", "CTRL_IMAGE_GROUP",
                                      "CTRL_BUTTON_GROUP", "CTRL_TYPE_GROUP", "CONTROLLER_IMAGE", "CTRL_TYPE_CURRENT"};
    // Buttons count from 1 but the option rows and controller lines below count from 0, so the
    // ranges must not be merged.
    for (const char* f : {"BUTTON_GROUP_%d"}) pause = join(pause, Numbered(f, 1, 5));
    for (const char* f : {"OPTION_GROUP_%d", "OPTION_VALUE_%d"}) pause = join(pause, Numbered(f, 0, 4));
    for (const char* f : {"CTRL_BUTTON_IMG_%d", "CTRL_BUTTON_TEXT_%d", "CTRL_INFO_GROUP_%d"}) pause = join(pause, Numbered(f, 0, 6));

    // Entries in 0x form are matched as text, because the writer keeps that spelling as the
    // object's name. Case and leading zeros must therefore agree with the package source.
    std::vector<std::string> results = {"0xDABEC5F4", "TITLE_GROUP", "TITLE_POS", "TITLE_NAME", "TITLE_TIME",
                                        "TITLE_OBJECTIVE", "TITLE_CATEGORY", "GROUP_TITLE_OBJECTIVE", "HEADER",
                                        "BOTTOM_SMUDGE_GROUP", "BOTTOM_SMUDGE_SUB_GROUP", "HELP_BUTTON_1", "HELP_BUTTON_2",
                                        "0xADFD068B", "TEAM_1", "TEAM_2", "TEAM_RACE_GROUP", "TEAM_TOTAL_SCORE_1",
                                        "TEAM_TOTAL_SCORE_2"};
    for (const char* f : {"RANKING_TEXT_%d", "PLAYER_GROUP_%d", "PLAYER_TEXT_%d", "PLAYER_TIME_TEXT_%d", "PLAYER_PTS_%d",
                          "PLAYER_PTS_GROUP_%d", "P%d_TAB_ROW3", "PLAYER_SUB_GROUP_%d", "TEAM_PLAYER_GROUP_%d",
                          "TEAM_PLAYER_NAME_%d", "TEAM_PLAYER_SCORE_%d"})
        results = join(results, Numbered(f, 1, 8));
    // The star groups exist per player and stop at 4, while the ranking rows above go up to 8.
    for (const char* f : {"GROUP_OBJ_STARS_PLAYER%d", "GROUP_EXTRA_OBJ_STARS_PLAYER%d", "GROUP_SUM_STAR_PLAYER%d",
                          "GROUP_SUM2_STAR_PLAYER%d", "OBJECTIVE_STAR1_PLAYER%d", "OBJECTIVE_STAR3_PLAYER%d",
                          "SUMMARY_STAR1_PLAYER%d", "SUMMARY_STAR5_PLAYER%d"})
        results = join(results, Numbered(f, 1, 4));

    // Eight objects named by hash, then a row and its three columns for each of eight lines: 8 + 4
    // * 8 = 40 names.
    std::vector<std::string> stats = {"0xDABEC5F4", "0xB88A1FAF", "0x0AED5740", "0x1C93B654", "0x10AC1AD5", "0x73CB6C72",
                                      "0xCC152E0D", "0xF98FE983"};
    for (const char* f : {"DATA_ROW_%d", "COLUMN_ONE_R%d", "COLUMN_TWO_R%d", "COLUMN_THREE_R%d"})
        stats = join(stats, Numbered(f, 1, 8));

    const Expected expected[] = {{"FePauseMain", pause}, {"FePostRaceResults", results}, {"FePostStages", stats}};
    for (const Expected& e : expected) {
        const fng::Package package = ingametest::DemoPackage(e.package);
        // EXPECT rather than ASSERT, so a single run reports every missing name along with its
        // package.
        for (const std::string& name : e.names) EXPECT_NE(Named(package, name), nullptr) << e.package << ": " << name;
    }
}

// The world map's words that no code writes read in the player's language:
// each carries a label the language table gives in French, not its English.
TEST(InGameScreenSources, TheWorldMapsFixedWordsReadInThePlayersLanguage)
{
    struct Row {
        const char* package;
        const char* object;
        const char* french;
    };
    const Row rows[] = {
        {"WorldMapMain", "LEG_TEXT", "Légende"},
        {"WorldMapMain", "LEGEND_HELP", "Légende"},
        {"FeWorldMapQuickList", "QUICK_LIST_TITLE", "Liste rapide"},
        {"FeWorldMapQuickList", "QUICK_LIST_EMPTY", "Aucune épreuve"},
    };
    // Emptied first so that English texts loaded by an earlier test cannot answer a lookup here.
    ClearLanguageStrings();
    // A label without a French text is loaded in English, so a missing translation shows up below
    // as a wrong word, not as an absent one.
    ingametest::LoadDemoTexts("FRENCH");
    for (const Row& row : rows) {
        const fng::Package package = ingametest::DemoPackage(row.package);
        const fng::Object* o = Named(package, row.object);
        ASSERT_NE(o, nullptr) << row.object;
        // An object with no label has nothing to look up, so the test stops here before hashing an
        // empty name.
        ASSERT_FALSE(o->label.empty()) << row.object << " shows its English text in every language";
        // The engine looks the text up by the hash the package carries.
        const char* shown = GetLocalizedString(static_cast<unsigned int>(FEHashUpper(o->label.c_str())));
        EXPECT_STREQ(shown, row.french) << row.object;
    }
    // The language table is shared by the tests in this process, so the French texts are replaced
    // with the English ones.
    ClearLanguageStrings();
    ingametest::LoadDemoTexts();
}

}  // namespace
