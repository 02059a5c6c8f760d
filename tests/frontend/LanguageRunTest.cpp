// The front end in the console's language, the game program run as a player
// starts it from power-on on a fresh save folder, as far as the main menu:
//   zyl --virtual-clock --language L --input career-demo.txt --frame-dump ...
// French on the European disc (mkdisc --europe), Japanese and English on
// the demo disc. Each language's main menu shows its own texts: French's and
// Japanese's differ from English's, and French on the demo disc (no region
// file) stays English, as the start-up chooses. The save library's message
// while the first save is written is in the language too. golden/language-
// frames.txt pins the French and Japanese main menus and the Japanese save
// message (`make golden` rewrites it).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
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
// save, asked at boot, writes under the library's message at frame 160.
constexpr long kMainMenu = 2031, kSaving = 160;
// The save message's box on the screen.
constexpr u32 kBoxTop = 130, kBoxBottom = 350;
constexpr const char* kGoldenName = "language-frames.txt";

struct LanguageCase {
    const char* name;
    const char* language;
    bool europe;
    bool pinned, savingPinned;
};
const LanguageCase kRuns[] = {
    {"french", "french", true, true, false},
    {"japanese", "japanese", false, true, true},
    {"english", "english", false, false, false},
    {"french_demo_disc", "french", false, false, false},
};
constexpr size_t kRunCount = sizeof kRuns / sizeof kRuns[0];

std::string GoldenPath() { return std::string(ZYL_GOLDEN_DIR) + "/" + kGoldenName; }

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
        std::vector<std::thread> threads;
        for (size_t i = 0; i < kRunCount; ++i) threads.emplace_back([i] { Start(i); });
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
        const std::string arguments = "--disc " + (sRoot / (run.europe ? "disc_eu" : "disc")).string() + " --save " +
                                      (dir / "save").string() + " --out " + (dir / "out").string() +
                                      " --virtual-clock --language " + run.language + " --input " +
                                      ZYL_DEMO_DATA_DIR + "/input/career-demo.txt --frames " +
                                      std::to_string(kMainMenu + 1) + " --frame-dump " + (dir / "dump").string() +
                                      " --dump-frames " + std::to_string(kSaving) + "," + std::to_string(kMainMenu);
        sRuns[i] = RunZyl(arguments, dir / "stdout.txt", dir / "stderr.txt");
        std::vector<u8> rgb;
        u32 width = 0, height = 0;
        const auto read = [&](long frame) {
            const fs::path file = dir / "dump" / GXHostFrameDumpName(static_cast<u32>(frame));
            return GXHostReadPng(file.c_str(), &rgb, &width, &height) && width == 640 && height == 480;
        };
        if (read(kMainMenu)) sPictures[i] = Sha256Hex(std::string(rgb.begin(), rgb.end()));
        if (read(kSaving)) {
            sSaving[i] = Sha256Hex(std::string(rgb.begin(), rgb.end()));
            sSavingBox[i] = Sha256Hex(std::string(rgb.begin() + kBoxTop * width * 3, rgb.begin() + kBoxBottom * width * 3));
        }
    }

    static inline fs::path sRoot;
    static inline bool sBuilt = false;
    static inline ZylRun sRuns[kRunCount];
    static inline std::string sPictures[kRunCount], sSaving[kRunCount], sSavingBox[kRunCount];
};

TEST_F(LanguageRun, EachLanguagesMainMenuShowsItsOwnTexts)
{
    std::map<std::string, std::string> picture;
    for (size_t i = 0; i < kRunCount; ++i) {
        SCOPED_TRACE(kRuns[i].name);
        EXPECT_EQ(sRuns[i].status, 0) << sRuns[i].out << sRuns[i].errors;
        ASSERT_FALSE(sPictures[i].empty()) << "no main menu picture";
        picture[kRuns[i].name] = sPictures[i];
    }
    EXPECT_NE(picture["french"], picture["english"]) << "French shows English";
    EXPECT_NE(picture["japanese"], picture["english"]) << "Japanese shows English";
    EXPECT_NE(picture["french"], picture["japanese"]);
    EXPECT_EQ(picture["french_demo_disc"], picture["english"]) << "a disc without a region file chose French";

    // The save message's box alone: the autosave notice below it is the game's own text.
    std::map<std::string, std::string> box;
    for (size_t i = 0; i < kRunCount; ++i) {
        ASSERT_FALSE(sSavingBox[i].empty()) << kRuns[i].name << ": no save message picture";
        box[kRuns[i].name] = sSavingBox[i];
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
            if (kRuns[i].pinned) out << kRuns[i].name << ' ' << sPictures[i] << '\n';
            if (kRuns[i].savingPinned) out << kRuns[i].name << "_saving " << sSaving[i] << '\n';
        }
        EXPECT_TRUE(static_cast<bool>(out)) << GoldenPath();
        return;
    }
    const std::map<std::string, std::string> pins = ReadGoldenPins(GoldenPath());
    for (size_t i = 0; i < kRunCount; ++i) {
        if (!kRuns[i].pinned) continue;
        ASSERT_EQ(pins.count(kRuns[i].name), 1u) << "no pin for " << kRuns[i].name << " in " << GoldenPath();
        EXPECT_EQ(sPictures[i], pins.at(kRuns[i].name))
            << kRuns[i].name << "'s main menu changed: look at it, then make golden";
        if (!kRuns[i].savingPinned) continue;
        const std::string saving = std::string(kRuns[i].name) + "_saving";
        ASSERT_EQ(pins.count(saving), 1u) << "no pin for " << saving << " in " << GoldenPath();
        EXPECT_EQ(sSaving[i], pins.at(saving)) << saving << " changed: look at it, then make golden";
    }
}

}  // namespace language_run
