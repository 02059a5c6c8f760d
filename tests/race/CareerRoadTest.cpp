// The career's road as a player walks it, run by the game program on the
// virtual clock with --verbose. The first run starts on an empty save
// folder S with career.txt: it boots (the start-of-game check finds no
// save), creates the save, opens the career screen from the main menu and
// starts the demo circuit "demo02" in the career. The second run boots on S
// with career-open.txt and opens the career screen again: it shows the cash
// and stars the first run's profile holds, and leaves S as it found it,
// since nothing in the profiles changed.
//
// golden/career-road-frames.txt pins the career screen of both runs by the
// SHA-256 of its pixel rows; `make golden` (ZYL_GOLDEN_UPDATE=1) rewrites it
// after a look at the pictures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "host/gx/GXHostFrameOutput.h"
#include "lib/DemoDisc.h"
#include "support/GoldenPins.h"
#include "support/SaveFolder.h"
#include "support/Sha256.h"
#include "tests/race/ZylRun.h"

namespace fs = std::filesystem;

// Named: the folder's tests compile in batches.
namespace career_road {

constexpr const char* kFramesName = "career-road-frames.txt";
// Run 1: the career screen is up from frame 2102 and takes A at 2160; the
// game flow is racing by frame 2700.
constexpr long kCareerScreenFrame = 2150;
constexpr long kRacingFrame = 2700;
// Run 2: A on the main menu's Career at frame 700.
constexpr long kReopenedFrame = 800;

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
        sFirst = Run("first", "career.txt", kRacingFrame + 1, {kCareerScreenFrame, kRacingFrame});
        sSaveAfterFirst = ReadSaveFolder(sRoot / "save");
        sSecond = Run("second", "career-open.txt", kReopenedFrame + 1, {kReopenedFrame});
        sSaveAfterSecond = ReadSaveFolder(sRoot / "save");
    }
    static void TearDownTestSuite() { fs::remove_all(sRoot); }

    // One run on the shared save folder, with the pictures shown after `frames`.
    static ZylRun Run(const std::string& name, const std::string& script, long frames, const std::vector<long>& dumped)
    {
        const fs::path dir = sRoot / name;
        fs::create_directories(dir);
        std::string list;
        for (long frame : dumped) list += (list.empty() ? "" : ",") + std::to_string(frame);
        const std::string arguments = "--disc " + (sRoot / "disc").string() + " --save " + (sRoot / "save").string() +
                                      " --out " + (dir / "out").string() + " --virtual-clock --verbose --input " +
                                      ZYL_DEMO_DATA_DIR + "/input/" + script + " --frames " + std::to_string(frames) +
                                      " --frame-dump " + (dir / "dump").string() + " --dump-frames " + list;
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
    static inline ZylRun sFirst, sSecond;
    static inline std::map<std::string, std::string> sSaveAfterFirst, sSaveAfterSecond;
    static inline std::map<std::string, Picture> sPictures;
};

TEST_F(CareerRoad, TheFirstRunCreatesTheSaveAndRacesTheCareerEvent)
{
    EXPECT_EQ(sFirst.status, 0) << sFirst.out << sFirst.errors;
    EXPECT_EQ(sFirst.out.rfind("zyl: ran " + std::to_string(kRacingFrame + 1) + " frames", 0), 0u) << sFirst.out;
    EXPECT_NE(sFirst.out.find("zyl: game flow reached GAMEFLOW_STATE_RACING\n"), std::string::npos) << sFirst.out;
    // The career screen, then the race: two different pictures.
    const Picture& career = Shown("first", kCareerScreenFrame);
    const Picture& racing = Shown("first", kRacingFrame);
    ASSERT_EQ(career.width, 640u);
    ASSERT_EQ(racing.width, 640u);
    EXPECT_NE(career.Digest(), racing.Digest());
    // The save, whole: no entry is left half written.
    EXPECT_EQ(sSaveAfterFirst.count("GBP_ZYLP"), 1u);
    EXPECT_EQ(sSaveAfterFirst.count("banner.bin"), 1u);
    EXPECT_EQ(TemporarySaveFiles(sSaveAfterFirst), "");
}

// Both runs show the first profile's career: cash 10,000 with its digits
// grouped and no stars, the pinned picture.
TEST_F(CareerRoad, TheSecondRunShowsTheSameCareerAndLeavesTheSaveAsItWas)
{
    EXPECT_EQ(sSecond.status, 0) << sSecond.out << sSecond.errors;
    EXPECT_NE(sSecond.out.find("zyl: game flow reached GAMEFLOW_STATE_IN_FRONTEND\n"), std::string::npos) << sSecond.out;
    EXPECT_EQ(sSecond.errors.find("Assertion"), std::string::npos) << sSecond.errors;
    const Picture& first = Shown("first", kCareerScreenFrame);
    const Picture& again = Shown("second", kReopenedFrame);
    ASSERT_EQ(again.width, 640u);
    EXPECT_EQ(again.Digest(), first.Digest()) << "the career screens of the two runs differ";
    EXPECT_FALSE(sSaveAfterFirst.empty());
    EXPECT_TRUE(sSaveAfterSecond == sSaveAfterFirst) << "the second run wrote the save";

    if (GoldenUpdating()) {
        std::ofstream out(GoldenPath(), std::ios::trunc);
        out << "# The career screen of zyl --virtual-clock --input career.txt (frame " << kCareerScreenFrame
            << ") and of career-open.txt on its save (frame " << kReopenedFrame
            << "): the SHA-256 of its RGB rows.\n# make golden rewrites it.\n"
            << "career_screen " << first.Digest() << "\n";
        EXPECT_TRUE(static_cast<bool>(out)) << GoldenPath();
        return;
    }
    EXPECT_EQ(first.Digest(), ReadGoldenPins(GoldenPath())["career_screen"])
        << "the career screen changed: look at it, then make golden";
}

}  // namespace career_road
