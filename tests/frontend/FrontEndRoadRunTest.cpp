// The front end from power-on to the demo race as a player walks it, run by
// the game program twice side by side, each from an empty save folder:
//   zyl --virtual-clock --input fe-to-race.txt --save SAVE --frames 2700
//       --frame-dump DIR --dump-frames F,F,...
// draws only the frames it checks (the others headless) and writes the
// pictures shown after them. golden/fe-road-frames.txt pins each checked
// frame by the SHA-256 of its pixel rows; the main menu's is also kept as
// golden/main_menu.png, which it must equal exactly. A third run boots on the
// first run's save folder and reaches the same main menu without the save
// question, loading the save it finds.
//
// A picture that changed fails here: look at the frames (a run by hand), then
// `make golden` (ZYL_GOLDEN_UPDATE=1) rewrites the digests and the picture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/gx/GXHostFrameOutput.h"
#include "lib/DemoDisc.h"
#include "support/Sha256.h"
#include "tests/race/ZylRun.h"

namespace fs = std::filesystem;

// Named: the folder's tests compile in batches.
namespace fe_road_run {

constexpr const char* kFramesName = "fe-road-frames.txt";
constexpr const char* kMenuPicture = "main_menu.png";
// About 300 frames past the race's first frame.
constexpr long kFrames = 2700;
// The saved boot: accept on the notice and the title (both later than on an
// empty folder: the start-up check reads the save first), then the main menu.
constexpr const char* kSavedBootScript = "0 remote0\n60 remote0 buttons=A\n62 remote0\n120 remote0 buttons=A\n122 remote0\n";
constexpr long kSavedBootFrame = 600;

// The checked screens, in the road's order.
const std::vector<std::string> kScreens = {"warning", "title", "main_menu", "quick_race", "car", "track", "racing"};

struct Pin {
    long frame = -1;
    std::string sha256;
};

bool Updating()
{
    const char* update = std::getenv("ZYL_GOLDEN_UPDATE");
    return update != nullptr && *update != '\0' && *update != '0';
}

std::string GoldenPath(const char* name) { return std::string(ZYL_GOLDEN_DIR) + "/" + name; }

// The golden file: a line "NAME FRAME SHA256" for each screen.
std::map<std::string, Pin> ReadPins()
{
    std::map<std::string, Pin> pins;
    std::ifstream in(GoldenPath(kFramesName));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name;
        Pin pin;
        if (fields >> name >> pin.frame >> pin.sha256) pins[name] = pin;
    }
    return pins;
}

bool WritePins(const std::map<std::string, Pin>& pins)
{
    std::ofstream out(GoldenPath(kFramesName), std::ios::trunc);
    out << "# The front end's road (zyl --virtual-clock --input fe-to-race.txt --frames 2700 --dump-frames):\n"
           "# NAME, the frame of the run after which it shows, the SHA-256 of its RGB rows. main_menu is the\n"
           "# first frame after the main menu has been idle for 30 frames (FrontEndRoadTest checks it).\n"
           "# make golden rewrites the digests.\n";
    for (const std::string& name : kScreens) out << name << ' ' << pins.at(name).frame << ' ' << pins.at(name).sha256 << '\n';
    return static_cast<bool>(out);
}

struct Picture {
    std::vector<unsigned char> rgb;
    unsigned width = 0, height = 0;
    bool Uniform() const
    {
        for (std::size_t i = 3; i < rgb.size(); ++i)
            if (rgb[i] != rgb[i % 3]) return false;
        return true;
    }
    std::string Rows() const { return std::string(rgb.begin(), rgb.end()); }
};

struct RoadRun : ZylRun {
    std::map<std::string, Picture> pictures;
};

class FrontEndRoadRun : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sRoot = fs::path(testing::TempDir()) / ("fe_road_run_" + std::to_string(getpid()));
        fs::remove_all(sRoot);
        sBuilt = BuildDemoDiscData(ZYL_DEMO_DATA_DIR, (sRoot / "disc").string());
        sPins = ReadPins();
        for (const std::string& name : kScreens) sHavePins &= sPins.count(name) == 1;
        if (!sBuilt || !sHavePins) return;
        std::thread again([] { sRuns[1] = Run("again"); });
        sRuns[0] = Run("first");
        again.join();
        SavedBoot();
    }
    static void TearDownTestSuite() { fs::remove_all(sRoot); }

    static std::string Common(const fs::path& dir)
    {
        return "--disc " + (sRoot / "disc").string() + " --save " + (dir / "save").string() + " --out " +
               (dir / "out").string() + " --virtual-clock";
    }

    static RoadRun Run(const std::string& name)
    {
        RoadRun run;
        const fs::path dir = sRoot / name;
        fs::create_directories(dir);
        std::vector<long> frames;
        for (const std::string& screen : kScreens) frames.push_back(sPins[screen].frame);
        const std::string arguments = Common(dir) + " --input " + ZYL_DEMO_DATA_DIR + "/input/fe-to-race.txt --frames " +
                                      std::to_string(kFrames) + DumpFramesOptions(dir / "dump", frames);
        static_cast<ZylRun&>(run) = RunZyl(arguments, dir / "stdout.txt", dir / "stderr.txt");
        for (const std::string& screen : kScreens) {
            Picture& p = run.pictures[screen];
            const fs::path file = dir / "dump" / GXHostFrameDumpName(static_cast<u32>(sPins[screen].frame));
            GXHostReadPng(file.c_str(), &p.rgb, &p.width, &p.height);
        }
        return run;
    }

    // The first run's save folder, booted again as far as the main menu.
    static void SavedBoot()
    {
        const fs::path dir = sRoot / "saved";
        fs::create_directories(dir);
        fs::copy(sRoot / "first" / "save", dir / "save", fs::copy_options::recursive);
        for (const auto& entry : fs::directory_iterator(dir / "save")) sSaveBefore[entry.path().filename()] = Bytes(entry.path());
        std::ofstream(dir / "boot.txt") << kSavedBootScript;
        const std::string arguments = Common(dir) + " --input " + (dir / "boot.txt").string() + " --frames " +
                                      std::to_string(kSavedBootFrame + 1) +
                                      DumpFramesOptions(dir / "dump", {kSavedBootFrame});
        sSaved = RunZyl(arguments, dir / "stdout.txt", dir / "stderr.txt");
        const fs::path file = dir / "dump" / GXHostFrameDumpName(static_cast<u32>(kSavedBootFrame));
        GXHostReadPng(file.c_str(), &sSavedMenu.rgb, &sSavedMenu.width, &sSavedMenu.height);
        for (const auto& entry : fs::directory_iterator(dir / "save")) sSaveAfter[entry.path().filename()] = Bytes(entry.path());
    }

    static std::string Bytes(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    void SetUp() override
    {
        ASSERT_TRUE(sBuilt) << "the demo disc was not built";
        ASSERT_TRUE(sHavePins) << "no pinned frames in " << GoldenPath(kFramesName);
    }

    static inline fs::path sRoot;
    static inline bool sBuilt = false, sHavePins = true;
    static inline std::map<std::string, Pin> sPins;
    static inline RoadRun sRuns[2];
    static inline ZylRun sSaved;
    static inline Picture sSavedMenu;
    static inline std::map<fs::path, std::string> sSaveBefore, sSaveAfter;
};

TEST_F(FrontEndRoadRun, BothRunsReachRacingAndLeaveWithStatus0)
{
    for (const RoadRun& run : sRuns) {
        EXPECT_EQ(run.status, 0) << run.out << run.errors;
        EXPECT_EQ(run.errors, "");
        EXPECT_EQ(run.out.rfind("zyl: ran " + std::to_string(kFrames) + " frames", 0), 0u) << run.out;
        EXPECT_NE(run.out.find("zyl: game flow reached GAMEFLOW_STATE_RACING\n"), std::string::npos) << run.out;
    }
}

// Each checked screen is drawn, none looks like another, both runs drew the
// same pictures, and their digests are the golden ones; the main menu is the
// golden picture to the pixel.
TEST_F(FrontEndRoadRun, TheCheckedScreensAreDrawnAlikeInBothRunsAndKeepTheirDigests)
{
    std::map<std::string, Pin> found;
    for (const std::string& name : kScreens) {
        SCOPED_TRACE(name);
        const Picture& p = sRuns[0].pictures[name];
        ASSERT_EQ(p.width, 640u);
        ASSERT_EQ(p.height, 480u);
        EXPECT_FALSE(p.Uniform()) << "a picture of one colour";
        for (const std::string& other : kScreens) {
            if (other < name) {
                EXPECT_NE(Sha256Hex(p.Rows()), Sha256Hex(sRuns[0].pictures[other].Rows())) << "looks like " << other;
            }
        }
        found[name] = Pin{sPins[name].frame, Sha256Hex(p.Rows())};
        EXPECT_EQ(Sha256Hex(sRuns[1].pictures[name].Rows()), found[name].sha256) << "the second run differs";
        if (!Updating()) {
            EXPECT_EQ(found[name].sha256, sPins[name].sha256)
                << GXHostFrameDumpName(static_cast<u32>(sPins[name].frame)) << " changed: look at it, then make golden";
        }
    }
    const Picture& menu = sRuns[0].pictures["main_menu"];
    if (Updating()) {
        EXPECT_TRUE(WritePins(found)) << GoldenPath(kFramesName);
        EXPECT_TRUE(GXHostWritePng(GoldenPath(kMenuPicture).c_str(), menu.rgb.data(), menu.width, menu.height));
        return;
    }
    Picture golden;
    ASSERT_TRUE(GXHostReadPng(GoldenPath(kMenuPicture).c_str(), &golden.rgb, &golden.width, &golden.height));
    EXPECT_EQ(golden.width, menu.width);
    EXPECT_TRUE(golden.rgb == menu.rgb) << "the main menu differs from " << GoldenPath(kMenuPicture);
}

// The save the first run created is found and loaded: the boot goes to the
// main menu without asking, shows the same menu, and leaves the save as it was.
TEST_F(FrontEndRoadRun, ABootOnTheSavedFolderReachesTheMainMenuWithoutTheQuestion)
{
    EXPECT_EQ(sSaved.status, 0) << sSaved.out << sSaved.errors;
    EXPECT_NE(sSaved.out.find("GAMEFLOW_STATE_IN_FRONTEND"), std::string::npos) << sSaved.out;
    EXPECT_FALSE(sSaveBefore.empty());
    EXPECT_TRUE(sSaveAfter == sSaveBefore) << "the save was written again";
    EXPECT_TRUE(sSavedMenu.rgb == sRuns[0].pictures["main_menu"].rgb) << "not the main menu at frame " << kSavedBootFrame;
}

}  // namespace fe_road_run
