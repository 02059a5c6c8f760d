// The career's road as a player walks it, run by the game program on the
// virtual clock with --verbose. The first run starts on an empty save
// folder S with career-demo.txt: it boots (the start-of-game check finds no
// save), creates the save, opens the career screen from the main menu and
// races the demo circuit "demo02" in the career, both laps to the finish in
// first place; A takes the results' pages, the rewards are paid, the
// profiles are saved and the career screen is back. The second run boots on
// S with career-open.txt and opens the career screen again: it shows the
// cash and stars the first run's profile holds, the first event won and the
// second open, and leaves S as it found it,
// since nothing in the profiles changed.
//
// golden/career-road-frames.txt pins the career screens, the finish and the
// results by the SHA-256 of their pixel rows; `make golden`
// (ZYL_GOLDEN_UPDATE=1) rewrites it after a look at the pictures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "host/gx/GXHostFrameOutput.h"
#include "database/CareerSettings.h"
#include "lib/DemoDisc.h"
#include "support/GoldenPins.h"
#include "support/SaveFolder.h"
#include "support/Sha256.h"
#include "tests/race/ZylRun.h"

namespace fs = std::filesystem;

// Named: the folder's tests compile in batches.
namespace career_road {

constexpr const char* kFramesName = "career-road-frames.txt";
// Run 1: the main menu's Career opens the new-profile screen at frame 2103
// (the profile has no name yet), which takes the name ACE from 2160 and its
// OK at 2370; the career screen is up from 2373 and takes A at 2430; the
// race's intro plays, GO comes at 2824, the police chase the player from
// 3591, and the player is home by 14364 (the race-over message up). The
// results open at 16717, when the last racer is home; A at 16807 to 17207
// walks their pages (positions, stars, best lap, style points, the
// summary), the last one pays the rewards and saves, and the career screen
// is back by frame 17632.
constexpr long kNewProfileFrame = 2150;
constexpr long kCareerScreenFrame = 2420;
constexpr long kRacingFrame = 3030;
constexpr long kFinishedFrame = 14759;
constexpr long kResultsFrame = 16797;
constexpr long kStarsFrame = 16897;
constexpr long kLastResultsFrame = 17207;
constexpr long kCareerAgainFrame = 17632;
// Run 2: A on the main menu's Career at frame 700.
constexpr long kReopenedFrame = 800;
// Run 3, on a copy of the save with one byte of its profiles body flipped: A
// on the notice and the title, A at 700 on the memory-card flow's dialog
// ("Continue without saving", preselected), then on the main menu DOWN to
// Career and A; the profile has no name, and the new-profile screen is up by
// frame 1150.
constexpr const char* kDamagedScript = "0 remote0\n60 remote0 buttons=A\n62 remote0\n120 remote0 buttons=A\n122 remote0\n"
                                       "700 remote0 buttons=A\n702 remote0\n1000 remote0 buttons=DOWN\n1002 remote0\n"
                                       "1060 remote0 buttons=A\n1062 remote0\n";
constexpr long kFreshProfileFrame = 1150;
// Where the flipped byte lies: past the driver's, the library's and the
// game's headers, in the body.
constexpr std::streamoff kFlippedByte = 8 + 12 + 84 + 300;
// Profile 0's career after the race: the cash of a new career and 2,500 for
// first place; 3 stars for the place and 1 for the style-points objective.
constexpr long kCashAfterRace = CareerSettings::kStartingCash + 2500;
constexpr const char* kStarsAfterRace = "4";
// The name career-demo.txt types on the new-profile screen.
constexpr const char* kProfileName = "ACE";
// The career line's fields ("Career0": six tutorial flags, the career flags,
// cash, stars, the cup, the cup's grand prix (rank and two objectives), then
// the first city's visit and its first event, the demo circuit: its best
// rank and its two objectives).
constexpr size_t kCareerCash = 7, kCareerStars = 8, kFirstCityVisited = 13, kDemoCircuitRank = 14;

struct Picture {
    std::vector<unsigned char> rgb;
    unsigned width = 0, height = 0;
    std::string Digest() const { return Sha256Hex(std::string(rgb.begin(), rgb.end())); }
};

std::string GoldenPath() { return std::string(ZYL_GOLDEN_DIR) + "/" + kFramesName; }

class CareerRoad : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sRoot = fs::path(testing::TempDir()) / ("career_road_" + std::to_string(getpid()));
        fs::remove_all(sRoot);
        sBuilt = BuildDemoDiscData(ZYL_DEMO_DATA_DIR, (sRoot / "disc").string());
        if (!sBuilt) return;
        fs::create_directories(sRoot / "save");
        sFirst = Run("first", "career-demo.txt", kCareerAgainFrame + 1,
                     {kNewProfileFrame, kCareerScreenFrame, kRacingFrame, kFinishedFrame, kResultsFrame, kStarsFrame,
                      kCareerAgainFrame});
        sSaveAfterFirst = ReadSaveFolder(sRoot / "save");
        sSecond = Run("second", "career-open.txt", kReopenedFrame + 1, {kReopenedFrame});
        sSaveAfterSecond = ReadSaveFolder(sRoot / "save");
        fs::copy(sRoot / "save", sRoot / "damaged");
        {
            std::fstream f(sRoot / "damaged" / "GBP_ZYLP", std::ios::in | std::ios::out | std::ios::binary);
            char c = 0;
            f.seekg(kFlippedByte);
            f.get(c);
            f.seekp(kFlippedByte);
            f.put(static_cast<char>(c ^ 0x04));
        }
        sDamagedBefore = ReadSaveFolder(sRoot / "damaged");
        std::ofstream(sRoot / "damaged.txt") << kDamagedScript;
        sThird = Run("third", (sRoot / "damaged.txt").string(), kFreshProfileFrame + 1, {kFreshProfileFrame}, "damaged");
        sDamagedAfter = ReadSaveFolder(sRoot / "damaged");
    }
    static void TearDownTestSuite() { fs::remove_all(sRoot); }

    // One run on the shared save folder, with the pictures shown after `frames`.
    // `script` is a file of the demo's inputs or a path; `save` the folder under the root.
    static ZylRun Run(const std::string& name, const std::string& script, long frames, const std::vector<long>& dumped,
                      const std::string& save = "save")
    {
        const fs::path dir = sRoot / name;
        fs::create_directories(dir);
        const std::string arguments = "--disc " + (sRoot / "disc").string() + " --save " + (sRoot / save).string() +
                                      " --out " + (dir / "out").string() + " --virtual-clock --verbose --input " +
                                      (script.find('/') == std::string::npos ? std::string(ZYL_DEMO_DATA_DIR) + "/input/" + script : script) + " --frames " + std::to_string(frames) +
                                      DumpFramesOptions(dir / "dump", dumped);
        ZylRun run = RunZyl(arguments, dir / "stdout.txt", dir / "stderr.txt");
        for (long frame : dumped) {
            Picture& p = sPictures[name + "@" + std::to_string(frame)];
            const fs::path file = dir / "dump" / GXHostFrameDumpName(static_cast<u32>(frame));
            GXHostReadPng(file.c_str(), &p.rgb, &p.width, &p.height);
        }
        return run;
    }

    static const Picture& Shown(const std::string& run, long frame) { return sPictures[run + "@" + std::to_string(frame)]; }

    void SetUp() override { ASSERT_TRUE(sBuilt) << "the demo disc was not built"; }

    static inline fs::path sRoot;
    static inline bool sBuilt = false;
    static inline ZylRun sFirst, sSecond, sThird;
    static inline std::map<std::string, std::string> sSaveAfterFirst, sSaveAfterSecond, sDamagedBefore, sDamagedAfter;
    static inline std::map<std::string, Picture> sPictures;
};

TEST_F(CareerRoad, TheFirstRunRacesTheCareerEventToItsResultsAndBackToTheCareer)
{
    EXPECT_EQ(sFirst.status, 0) << sFirst.out << sFirst.errors;
    EXPECT_EQ(sFirst.out.rfind("zyl: ran " + std::to_string(kCareerAgainFrame + 1) + " frames", 0), 0u) << sFirst.out;
    EXPECT_NE(sFirst.out.find("zyl: game flow reached GAMEFLOW_STATE_IN_FRONTEND\n"), std::string::npos) << sFirst.out;
    EXPECT_EQ(sFirst.errors.find("Assertion"), std::string::npos) << sFirst.errors;
    // The new profile's name, the career screen, the race, its finish, the
    // results' two pages and the career screen again: each a picture of its own.
    std::map<std::string, long> digests;
    for (long frame : {kNewProfileFrame, kCareerScreenFrame, kRacingFrame, kFinishedFrame, kResultsFrame, kStarsFrame,
                       kCareerAgainFrame}) {
        const Picture& p = Shown("first", frame);
        ASSERT_EQ(p.width, 640u) << "frame " << frame;
        digests.emplace(p.Digest(), frame);
    }
    EXPECT_EQ(digests.size(), 7u) << "two of the pictures are the same";
    const std::vector<std::string> road = {"screen screens/example/introtest", "screen screens/Profile/NewProfile",
                                           "screen screens/CareerMode/CareerMode"};
    size_t at = 0;
    for (const std::string& step : road) {
        at = sFirst.errors.find(step, at);
        EXPECT_NE(at, std::string::npos) << "no " << step << " after the steps before it";
    }
}

// The first run's save: made whole at the boot, and written again by the
// results' last page (the post-race save) with the name the script typed and
// the race's rewards in profile 0's career: its cash and stars, the first
// city visited and first place as the demo circuit's best rank.
TEST_F(CareerRoad, ThePostRaceSaveHoldsTheRewardsAndTheRank)
{
    EXPECT_EQ(sSaveAfterFirst.count("GBP_ZYLP"), 1u);
    EXPECT_EQ(sSaveAfterFirst.count("banner.bin"), 1u);
    EXPECT_EQ(TemporarySaveFiles(sSaveAfterFirst), "");
    long afterResults = 0;
    for (long frame : SaveFolderChangeFrames(sFirst.errors)) afterResults += frame >= kLastResultsFrame;
    EXPECT_GT(afterResults, 0) << "the results' last page saves nothing";
    const std::vector<std::string> profile = SaveLineFields(sSaveAfterFirst["GBP_ZYLP"], "UserProfile0");
    ASSERT_FALSE(profile.empty());
    EXPECT_EQ(profile[0], std::string("\"") + kProfileName + "\"") << "the entry quotes its texts";
    const std::vector<std::string> career = SaveCareerFields(sSaveAfterFirst["GBP_ZYLP"], 0);
    ASSERT_GT(career.size(), kDemoCircuitRank);
    EXPECT_EQ(career[kCareerCash], std::to_string(kCashAfterRace));
    EXPECT_EQ(career[kCareerStars], kStarsAfterRace);
    EXPECT_EQ(career[kFirstCityVisited], "1");
    EXPECT_EQ(career[kDemoCircuitRank], "1");
}

// The second run's career screen shows the first run's progress (cash
// 12,500 with its digits grouped, 4 stars): the picture the first run's
// career screen showed after the race; the pinned pictures.
TEST_F(CareerRoad, TheSecondRunShowsTheSameCareerAndLeavesTheSaveAsItWas)
{
    EXPECT_EQ(sSecond.status, 0) << sSecond.out << sSecond.errors;
    EXPECT_NE(sSecond.out.find("zyl: game flow reached GAMEFLOW_STATE_IN_FRONTEND\n"), std::string::npos) << sSecond.out;
    EXPECT_EQ(sSecond.errors.find("Assertion"), std::string::npos) << sSecond.errors;
    const Picture& first = Shown("first", kCareerScreenFrame);
    const Picture& after = Shown("first", kCareerAgainFrame);
    const Picture& again = Shown("second", kReopenedFrame);
    ASSERT_EQ(again.width, 640u);
    EXPECT_EQ(again.Digest(), after.Digest()) << "the second run's career screen is not the first run's after its race";
    EXPECT_FALSE(sSaveAfterFirst.empty());
    EXPECT_TRUE(sSaveAfterSecond == sSaveAfterFirst) << "the second run wrote the save";

    const std::map<std::string, std::string> taken = {
        {"new_profile", Shown("first", kNewProfileFrame).Digest()},
        {"career_screen", first.Digest()},
        {"race_finished", Shown("first", kFinishedFrame).Digest()},
        {"results_positions", Shown("first", kResultsFrame).Digest()},
        {"results_stars", Shown("first", kStarsFrame).Digest()},
        {"career_after_race", after.Digest()},
    };
    if (GoldenUpdating()) {
        std::ofstream out(GoldenPath(), std::ios::trunc);
        out << "# zyl --virtual-clock --input career-demo.txt: the new-profile screen (frame " << kNewProfileFrame
            << "), the career screen (" << kCareerScreenFrame << "), the race finished (" << kFinishedFrame << "), the results' positions (" << kResultsFrame
            << ") and stars (" << kStarsFrame << "), the career screen after the race (" << kCareerAgainFrame
            << ", and of career-open.txt on its save at " << kReopenedFrame
            << "): the SHA-256 of their RGB rows.\n# make golden rewrites it.\n";
        for (const auto& [name, digest] : taken) out << name << " " << digest << "\n";
        EXPECT_TRUE(static_cast<bool>(out)) << GoldenPath();
        return;
    }
    EXPECT_EQ(taken, ReadGoldenPins(GoldenPath())) << "a picture changed: look at it, then make golden";
}

// The third run, on the save with a byte of its profiles body flipped: the
// load is refused with one report naming the entry, the player goes on
// without saving and the main menu's Career asks for a new profile's name
// (the first run's new-profile screen before its first letter); nothing is
// written.
TEST_F(CareerRoad, TheThirdRunRefusesTheDamagedSaveAndAsksForANewProfile)
{
    EXPECT_EQ(sThird.status, 0) << sThird.out << sThird.errors;
    EXPECT_NE(sThird.out.find("zyl: game flow reached GAMEFLOW_STATE_IN_FRONTEND\n"), std::string::npos) << sThird.out;
    size_t reports = 0;
    for (size_t at = sThird.errors.find("GBP_ZYLP"); at != std::string::npos; at = sThird.errors.find("GBP_ZYLP", at + 1))
        ++reports;
    EXPECT_EQ(reports, 1u) << sThird.errors;
    EXPECT_NE(sThird.errors.find("Save entry GBP_ZYLP refused"), std::string::npos) << sThird.errors;
    const Picture& fresh = Shown("third", kFreshProfileFrame);
    ASSERT_EQ(fresh.width, 640u);
    EXPECT_EQ(fresh.Digest(), Shown("first", kNewProfileFrame).Digest()) << "not the new-profile screen";
    EXPECT_EQ(SaveFolderChangeFrames(sThird.errors), std::vector<long>{});
    EXPECT_TRUE(sDamagedAfter == sDamagedBefore) << "the run wrote to the damaged save's folder";
}

}  // namespace career_road
