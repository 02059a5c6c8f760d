// The front end in the console's language, the game program run as a player
// starts it from power-on on a fresh save folder:
//   zyl --virtual-clock --verbose --language L --input SCRIPT --frame-dump ...
// the main menu (as career-demo.txt reaches it), then its Garage, B back,
// its Options and their Controls. The European languages on the European
// disc (mkdisc --europe), Japanese and English on the demo disc, and French
// on the demo disc (no region file), which stays English, as the start-up
// chooses, and says so. Each language's main menu shows its own texts; each
// row of the garage, the options and the controller configuration screen
// whose text in the language is not the English one shows something other
// than the English row, and no screen asks for a text the language files
// lack. The save library's message while the first save is written is in
// the language too. golden/language-frames.txt pins the French and Japanese
// main menus and the Japanese save message (`make golden` rewrites it).
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "host/gx/GXHostFrameOutput.h"
#include "lib/DemoDisc.h"
#include "support/GoldenPins.h"
#include "support/Sha256.h"
#include "tests/race/ZylRun.h"

namespace fs = std::filesystem;

namespace language_run {

// The main menu is idle from frame 2001 on an empty save folder; the first
// save, asked at boot, writes under the library's message at frame 160. The
// garage is up and its car turning by frame 2350, the options by 2560 and
// the controls screen by 2660.
constexpr long kMainMenu = 2031, kSaving = 160, kGarage = 2350, kOptions = 2610, kControls = 2750;
// The save message's box on the screen.
constexpr u32 kBoxTop = 130, kBoxBottom = 350;
constexpr const char* kGoldenName = "language-frames.txt";

// Power-on as career-demo.txt walks it to the main menu (the health notice,
// the title, Yes to the save); down twice to Garage and A; B back to the
// main menu, whose cursor is on its first item again; down three times to
// Options and A; up to Controls, the last row, and A. Each press lasts two
// frames.
const struct {
    long frame;
    const char* buttons;
} kPresses[] = {{30, "A"},      {60, "A"},      {150, "A"},     {2040, "DOWN"}, {2060, "DOWN"}, {2080, "A"},
                {2400, "B"},    {2480, "DOWN"}, {2500, "DOWN"}, {2520, "DOWN"}, {2540, "A"},    {2620, "UP"},
                {2640, "A"}};

struct LanguageCase {
    const char* name;
    const char* language;  // --language
    const char* texts;     // the language of the texts it shows
    bool europe;
    bool pinned, savingPinned;
};
const LanguageCase kRuns[] = {
    {"english", "english", "ENGLISH", false, false, false},
    {"french", "french", "FRENCH", true, true, false},
    {"german", "german", "GERMAN", true, false, false},
    {"italian", "italian", "ITALIAN", true, false, false},
    {"spanish", "spanish", "SPANISH", true, false, false},
    {"dutch", "dutch", "DUTCH", true, false, false},
    {"japanese", "japanese", "JAPANESE", false, true, true},
    {"french_demo_disc", "french", "ENGLISH", false, false, false},
};
constexpr size_t kRunCount = sizeof kRuns / sizeof kRuns[0];
constexpr size_t kEnglish = 0;

enum Shot { kMainMenuShot, kSavingShot, kGarageShot, kOptionsShot, kControlsShot, kShots };
constexpr long kShotFrames[kShots] = {kMainMenu, kSaving, kGarage, kOptions, kControls};

// A row of a screen: the label whose text it shows and its box on the
// 640 x 480 picture (the cursor's bar and the garage's turning car behind
// some are the same moment in every run).
struct Row {
    Shot shot;
    const char* label;
    u32 x0, y0, x1, y1;
};
// The garage's rows, 21 px apart, their values beside them.
constexpr u32 GarageRow(int k) { return 296 + 21 * static_cast<u32>(k); }
// The options' rows, 42 px apart.
constexpr u32 OptionsRow(int k) { return 118 + 42 * static_cast<u32>(k); }
// The controls screen's button rows, 17 px apart.
constexpr u32 ButtonRow(int k) { return 88 + 17 * static_cast<u32>(k); }
const Row kRows[] = {
    {kGarageShot, "MENU_GARAGE", 70, 25, 260, 55},
    {kGarageShot, "MENU_GARAGE_PAINT", 36, GarageRow(0), 198, GarageRow(0) + 20},
    {kGarageShot, "MENU_GARAGE_PAINT_STOCK", 198, GarageRow(0), 360, GarageRow(0) + 20},
    {kGarageShot, "MENU_GARAGE_PART", 36, GarageRow(1), 198, GarageRow(1) + 20},
    {kGarageShot, "MENU_GARAGE_PART_1152", 198, GarageRow(1), 360, GarageRow(1) + 20},
    {kGarageShot, "MENU_GARAGE_BUY", 36, GarageRow(2), 198, GarageRow(2) + 20},
    {kGarageShot, "MENU_GARAGE_UNDO", 36, GarageRow(3), 198, GarageRow(3) + 20},
    {kGarageShot, "MENU_GARAGE_BODY", 36, GarageRow(4), 198, GarageRow(4) + 20},
    {kGarageShot, "MENU_GARAGE_BODY_0", 198, GarageRow(4), 360, GarageRow(4) + 20},
    {kGarageShot, "MENU_GARAGE_VINYL", 36, GarageRow(5), 198, GarageRow(5) + 20},
    {kGarageShot, "MENU_GARAGE_VINYL_NONE", 198, GarageRow(5), 360, GarageRow(5) + 20},
    {kGarageShot, "MENU_GARAGE_SHOP", 36, GarageRow(6), 198, GarageRow(6) + 20},
    {kGarageShot, "MENU_GARAGE_SHOP_OFF", 198, GarageRow(6), 360, GarageRow(6) + 20},
    {kOptionsShot, "MENU_OPTIONS", 70, 62, 400, 92},
    {kOptionsShot, "MENU_OPTIONS_MUSIC", 70, OptionsRow(0), 400, OptionsRow(0) + 22},
    {kOptionsShot, "MENU_OPTIONS_EFFECTS", 70, OptionsRow(1), 400, OptionsRow(1) + 22},
    {kOptionsShot, "MENU_OPTIONS_SPEECH", 70, OptionsRow(2), 400, OptionsRow(2) + 22},
    {kOptionsShot, "MENU_OPTIONS_UNITS", 70, OptionsRow(3), 400, OptionsRow(3) + 22},
    {kOptionsShot, "MENU_OPTIONS_ASSIST", 70, OptionsRow(4), 400, OptionsRow(4) + 22},
    {kOptionsShot, "MENU_OPTIONS_ON", 400, OptionsRow(4), 580, OptionsRow(4) + 22},
    {kOptionsShot, "MENU_OPTIONS_RUMBLE", 70, OptionsRow(5), 400, OptionsRow(5) + 22},
    {kOptionsShot, "MENU_OPTIONS_ON", 400, OptionsRow(5), 580, OptionsRow(5) + 22},
    {kOptionsShot, "MENU_OPTIONS_AUTOSAVE", 70, OptionsRow(6), 400, OptionsRow(6) + 22},
    {kOptionsShot, "MENU_OPTIONS_OFF", 400, OptionsRow(6), 580, OptionsRow(6) + 22},
    {kOptionsShot, "MENU_OPTIONS_CONTROLS", 70, OptionsRow(7), 400, OptionsRow(7) + 22},
    {kControlsShot, "CTRL_GAMEACTION_GAS", 396, ButtonRow(0), 640, ButtonRow(0) + 17},
    {kControlsShot, "0xB4BC670A", 396, ButtonRow(1), 640, ButtonRow(1) + 17},
    {kControlsShot, "CTRL_GAMEACTION_NOS", 396, ButtonRow(2), 640, ButtonRow(2) + 17},
    {kControlsShot, "CTRL_GAMEACTION_BRAKE", 396, ButtonRow(3), 640, ButtonRow(3) + 17},
    {kControlsShot, "CTRL_CAMERAACTION_LOOKBACK", 396, ButtonRow(4), 640, ButtonRow(4) + 17},
    {kControlsShot, "CTRL_HUDACTION_ENGAGE_EVENT", 396, ButtonRow(6), 640, ButtonRow(6) + 17},
    {kControlsShot, "0x461B41BF", 396, ButtonRow(7), 640, ButtonRow(7) + 17},
    {kControlsShot, "0xC2E3E20D", 396, ButtonRow(10), 640, ButtonRow(10) + 17},
    {kControlsShot, "0x529F51B8", 396, ButtonRow(13), 640, ButtonRow(13) + 17},
    {kControlsShot, "0xA7B69651", 170, 350, 376, 372},
    {kControlsShot, "0x417B2604", 436, 350, 486, 372},
    {kControlsShot, "0xC788CCB2", 170, 374, 376, 396},
    {kControlsShot, "0xCCEECDA3", 436, 374, 486, 396},
};
// Parts of the pictures that show no text: the same in every language when
// the runs' moments match (the garage's car, the controller's picture).
const Row kNoText[] = {
    {kGarageShot, "the car", 360, 100, 600, 470},
    {kControlsShot, "the remote", 140, 120, 200, 280},
};

std::string GoldenPath() { return std::string(ZYL_GOLDEN_DIR) + "/" + kGoldenName; }

// Each label's texts by language, from the disc's text sources.
std::map<std::string, nlohmann::json> Texts()
{
    std::map<std::string, nlohmann::json> texts;
    for (const char* file : {"GLOBAL", "FRONTEND", "INGAME"}) {
        std::ifstream in(std::string(ZYL_DEMO_DATA_DIR) + "/languages/" + file + ".json");
        const nlohmann::json source = nlohmann::json::parse(in);
        for (const auto& [label, byLanguage] : source["labels"].items()) texts[label] = byLanguage;
    }
    return texts;
}

// A label's text in a language: the English one where it has none.
std::string TextOf(const nlohmann::json& byLanguage, const char* language)
{
    return byLanguage.value(language, byLanguage.value("ENGLISH", std::string()));
}

class LanguageRun : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sRoot = fs::path(testing::TempDir()) / ("language_run_" + std::to_string(getpid()));
        fs::remove_all(sRoot);
        const fs::path disc = sRoot / "disc", europe = sRoot / "disc_eu";
        if (!BuildDemoDiscData(ZYL_DEMO_DATA_DIR, disc.string())) return;
        fs::copy(disc, europe, fs::copy_options::recursive);
        if (!MarkEuropeanDisc(europe.string())) return;
        std::ofstream script(sRoot / "walk.txt");
        script << "0 remote0\n";
        for (const auto& press : kPresses)
            script << press.frame << " remote0 buttons=" << press.buttons << "\n" << press.frame + 2 << " remote0\n";
        script.close();
        // Four runs side by side at most.
        std::atomic<size_t> next{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&next] {
                for (size_t i = next++; i < kRunCount; i = next++) Start(i);
            });
        for (std::thread& t : threads) t.join();
        sBuilt = true;
    }
    static void TearDownTestSuite() { fs::remove_all(sRoot); }
    void SetUp() override { ASSERT_TRUE(sBuilt) << "the demo discs were not built"; }

    static void Start(size_t i)
    {
        const LanguageCase& run = kRuns[i];
        const fs::path dir = sRoot / run.name;
        fs::create_directories(dir / "save");
        std::string frames;
        for (long frame : {kSaving, kMainMenu, kGarage, kOptions, kControls})
            frames += (frames.empty() ? "" : ",") + std::to_string(frame);
        const std::string arguments = "--disc " + (sRoot / (run.europe ? "disc_eu" : "disc")).string() + " --save " +
                                      (dir / "save").string() + " --out " + (dir / "out").string() +
                                      " --virtual-clock --verbose --language " + run.language + " --input " +
                                      (sRoot / "walk.txt").string() + " --frames " + std::to_string(kControls + 1) +
                                      " --frame-dump " + (dir / "dump").string() + " --dump-frames " + frames;
        sRuns[i] = RunZyl(arguments, dir / "stdout.txt", dir / "stderr.txt");
        for (int shot = 0; shot < kShots; ++shot) {
            const fs::path file = dir / "dump" / GXHostFrameDumpName(static_cast<u32>(kShotFrames[shot]));
            u32 width = 0, height = 0;
            if (!GXHostReadPng(file.c_str(), &sPictures[i][shot], &width, &height) || width != 640 || height != 480)
                sPictures[i][shot].clear();
        }
    }

    // The SHA-256 of a picture's RGB rows, or of the rows from `top` to `bottom`.
    static std::string Hash(size_t run, Shot shot, u32 top = 0, u32 bottom = 480)
    {
        const std::vector<u8>& rgb = sPictures[run][shot];
        return Sha256Hex(std::string(rgb.begin() + top * 640 * 3, rgb.begin() + bottom * 640 * 3));
    }
    // A box of a picture, its RGB texels row after row.
    static std::string Box(size_t run, const Row& row)
    {
        const std::vector<u8>& rgb = sPictures[run][row.shot];
        std::string box;
        for (u32 y = row.y0; y < row.y1; ++y)
            box.append(rgb.begin() + (y * 640 + row.x0) * 3, rgb.begin() + (y * 640 + row.x1) * 3);
        return box;
    }

    static bool Inked(size_t run, const Row& row)
    {
        const std::string box = Box(run, row);
        for (size_t t = 0; t + 2 < box.size(); t += 3)
            if (static_cast<u8>(box[t]) > 200 && static_cast<u8>(box[t + 1]) > 200 && static_cast<u8>(box[t + 2]) > 200)
                return true;
        return false;
    }

    static inline fs::path sRoot;
    static inline bool sBuilt = false;
    static inline ZylRun sRuns[kRunCount];
    static inline std::vector<u8> sPictures[kRunCount][kShots];
};

TEST_F(LanguageRun, EachLanguagesMainMenuShowsItsOwnTexts)
{
    std::map<std::string, std::string> picture;
    for (size_t i = 0; i < kRunCount; ++i) {
        SCOPED_TRACE(kRuns[i].name);
        EXPECT_EQ(sRuns[i].status, 0) << sRuns[i].out << sRuns[i].errors;
        ASSERT_FALSE(sPictures[i][kMainMenuShot].empty()) << "no main menu picture";
        picture[kRuns[i].name] = Hash(i, kMainMenuShot);
    }
    EXPECT_NE(picture["french"], picture["english"]) << "French shows English";
    EXPECT_NE(picture["japanese"], picture["english"]) << "Japanese shows English";
    EXPECT_NE(picture["french"], picture["japanese"]);
    EXPECT_EQ(picture["french_demo_disc"], picture["english"]) << "a disc without a region file chose French";

    // The save message's box alone: the autosave notice below it is the game's own text.
    std::map<std::string, std::string> box;
    for (size_t i = 0; i < kRunCount; ++i) {
        ASSERT_FALSE(sPictures[i][kSavingShot].empty()) << kRuns[i].name << ": no save message picture";
        box[kRuns[i].name] = Hash(i, kSavingShot, kBoxTop, kBoxBottom);
    }
    EXPECT_NE(box["japanese"], box["english"]) << "the Japanese save message shows in English";
    EXPECT_NE(box["french"], box["english"]) << "the French save message shows in English";
    EXPECT_EQ(box["french_demo_disc"], box["english"]);

    if (GoldenUpdating()) {
        std::ofstream out(GoldenPath(), std::ios::trunc);
        out << "# The main menu after frame " << kMainMenu
            << " of career-demo.txt in French (European disc) and Japanese, and the Japanese\n"
               "# save message after frame "
            << kSaving
            << " (NAME_saving) (tests/frontend/LanguageRunTest.cpp): NAME, the SHA-256\n"
               "# of its RGB rows. make golden rewrites it.\n";
        for (size_t i = 0; i < kRunCount; ++i) {
            if (kRuns[i].pinned) out << kRuns[i].name << ' ' << Hash(i, kMainMenuShot) << '\n';
            if (kRuns[i].savingPinned) out << kRuns[i].name << "_saving " << Hash(i, kSavingShot) << '\n';
        }
        EXPECT_TRUE(static_cast<bool>(out)) << GoldenPath();
        return;
    }
    const std::map<std::string, std::string> pins = ReadGoldenPins(GoldenPath());
    for (size_t i = 0; i < kRunCount; ++i) {
        if (!kRuns[i].pinned) continue;
        ASSERT_EQ(pins.count(kRuns[i].name), 1u) << "no pin for " << kRuns[i].name << " in " << GoldenPath();
        EXPECT_EQ(Hash(i, kMainMenuShot), pins.at(kRuns[i].name))
            << kRuns[i].name << "'s main menu changed: look at it, then make golden";
        if (!kRuns[i].savingPinned) continue;
        const std::string saving = std::string(kRuns[i].name) + "_saving";
        ASSERT_EQ(pins.count(saving), 1u) << "no pin for " << saving << " in " << GoldenPath();
        EXPECT_EQ(Hash(i, kSavingShot), pins.at(saving)) << saving << " changed: look at it, then make golden";
    }
}

TEST_F(LanguageRun, EveryRowOfTheGarageTheOptionsAndTheControlsShowsTheLanguagesText)
{
    const std::map<std::string, nlohmann::json> texts = Texts();
    for (const Row& row : kRows) ASSERT_EQ(texts.count(row.label), 1u) << row.label << " is no label of the disc";
    for (size_t i = 0; i < kRunCount; ++i) {
        SCOPED_TRACE(kRuns[i].name);
        const size_t missing = sRuns[i].errors.find("shows missing text");
        EXPECT_EQ(missing, std::string::npos) << sRuns[i].errors.substr(missing, sRuns[i].errors.find('\n', missing) - missing);
        for (Shot shot : {kGarageShot, kOptionsShot, kControlsShot})
            ASSERT_FALSE(sPictures[i][shot].empty()) << "no picture after frame " << kShotFrames[shot];
        for (const Row& still : kNoText)
            ASSERT_EQ(Box(i, still), Box(kEnglish, still)) << still.label << " is not at the English run's moment";
        // Each box holds its row's white letters.
        if (i == kEnglish) {
            for (const Row& row : kRows) EXPECT_TRUE(Inked(i, row)) << row.label << "'s box shows no text";
        }
        const std::string language = kRuns[i].texts;
        if (language == "ENGLISH") continue;
        for (const Row& row : kRows) {
            // A text the language has of its own may be the English one
            // ("Garage"); one it lacks shows the English one, and fails.
            const nlohmann::json& byLanguage = texts.at(row.label);
            if (byLanguage.contains(language) && TextOf(byLanguage, kRuns[i].texts) == TextOf(byLanguage, "ENGLISH"))
                continue;
            EXPECT_NE(Box(i, row), Box(kEnglish, row))
                << row.label << " shows its English text, not \"" << TextOf(byLanguage, kRuns[i].texts) << "\"";
        }
    }
}

// The demo disc offers a French console no French: it plays in English and
// says so; a disc that offers the console's language says nothing.
TEST_F(LanguageRun, ALanguageTheDiscDoesNotOfferIsNamedAndEnglishPlays)
{
    for (size_t i = 0; i < kRunCount; ++i) {
        const bool fallsBack = std::string(kRuns[i].name) == "french_demo_disc";
        EXPECT_EQ(sRuns[i].errors.find("zyl: --language french: this disc's region does not offer it, so it plays in "
                                       "English; the European disc (mkdisc --europe) has it\n") != std::string::npos,
                  fallsBack)
            << kRuns[i].name;
        if (!fallsBack) {
            EXPECT_EQ(sRuns[i].errors.find("does not offer"), std::string::npos) << kRuns[i].name;
        }
    }
}

}  // namespace language_run
