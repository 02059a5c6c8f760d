// The front end's vector-UI menus as a player sees them, run by the game
// program:
//   zyl --virtual-clock --input ui-demo.txt --frames N --frame-dump DIR
// twice side by side, each on a save folder of its own that holds no save.
// The script takes the remote through the boot screens, answers the save
// question with B, takes the main menu's Quick Race with A, brings the
// pointer to the middle of the screen and takes the quick-race screen's one
// player. Three dump files are pinned by the SHA-256 of their pixel rows in
// golden/ui-demo-frames.txt: the main menu, the quick-race screen with the
// pointer moved, and the car screen.
//
// A picture that changed fails here: look at the frames (the dump of a run
// by hand), then `make golden` (ZYL_GOLDEN_UPDATE=1) rewrites the digests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
namespace ui_demo_run {

constexpr const char* kFramesName = "ui-demo-frames.txt";
// The script's last line acts at frame 426; one second more.
constexpr long kFrames = 490;

enum { kMainMenuPin, kPointerPin, kCarsPin, kPins };
constexpr const char* kPinNames[kPins] = {"main_menu", "pointer", "cars"};

struct Pin {
    long file = -1;      // the dump file that shows the moment
    std::string sha256;  // of its RGB rows, top row first
};

// Boxes of the 640 x 480 picture: the screens' title band, and where the
// root movie keeps its own button (at (240, 300), 160 x 48, left of where the
// pointer comes to rest) and text field (at (160, 180)), which no screen may
// show through.
struct Box {
    unsigned x, y, width, height;
};
constexpr Box kTitleBand{100, 60, 200, 40};
constexpr Box kRootButton{240, 300, 76, 48};
constexpr Box kRootLabel{160, 180, 120, 32};
// The pointer's square: where it rests first (the stage's (64, 48)) and
// where the script brings it ((320, 324)), and its colour.
constexpr unsigned kPointerColour = 0x52A2FFu;
constexpr unsigned kRestX = 70, kRestY = 55, kMovedX = 336, kMovedY = 340;

bool Updating()
{
    const char* update = std::getenv("ZYL_GOLDEN_UPDATE");
    return update != nullptr && *update != '\0' && *update != '0';
}

std::string GoldenPath() { return std::string(ZYL_GOLDEN_DIR) + "/" + kFramesName; }

// The golden file: a line "NAME FILE SHA256" for each pin.
bool ReadPins(Pin (&pins)[kPins])
{
    std::ifstream in(GoldenPath());
    std::string line;
    int read = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name;
        Pin pin;
        fields >> name >> pin.file >> pin.sha256;
        for (int i = 0; i < kPins; ++i)
            if (fields && name == kPinNames[i]) pins[i] = pin, ++read;
    }
    return read == kPins;
}

bool WritePins(const Pin (&pins)[kPins])
{
    std::ofstream out(GoldenPath(), std::ios::trunc);
    out << "# The front end's menus (zyl --virtual-clock --input ui-demo.txt --frames 490 --frame-dump):\n"
           "# NAME, the dump file that shows it, the SHA-256 of its RGB rows.\n"
           "# make golden rewrites the digests.\n";
    for (int i = 0; i < kPins; ++i) out << kPinNames[i] << ' ' << pins[i].file << ' ' << pins[i].sha256 << '\n';
    return static_cast<bool>(out);
}

struct Picture {
    std::vector<unsigned char> rgb;
    unsigned width = 0, height = 0;

    std::string Rows(const Box& b) const
    {
        std::string rows;
        if (width < b.x + b.width || height < b.y + b.height) return rows;
        for (unsigned y = b.y; y < b.y + b.height; ++y) {
            const unsigned char* row = &rgb[(std::size_t(y) * width + b.x) * 3];
            rows.append(reinterpret_cast<const char*>(row), std::size_t(b.width) * 3);
        }
        return rows;
    }
    // Whether every pixel of the box is black.
    bool Black(const Box& b) const
    {
        const std::string rows = Rows(b);
        return !rows.empty() && rows.find_first_not_of('\0') == std::string::npos;
    }
    // The colour at a point, 0xRRGGBB.
    unsigned At(unsigned x, unsigned y) const
    {
        if (x >= width || y >= height) return 0xFFFFFFFFu;
        const unsigned char* p = &rgb[(std::size_t(y) * width + x) * 3];
        return (unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2];
    }
};

struct UiRun : ZylRun {
    fs::path dump;
    long files = 0;
    Picture pictures[kPins];
};

class UiDemoRun : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sRoot = fs::path(testing::TempDir()) / ("ui_demo_run_" + std::to_string(getpid()));
        fs::remove_all(sRoot);
        sBuilt = BuildDemoDiscData(ZYL_DEMO_DATA_DIR, (sRoot / "disc").string());
        sHavePins = ReadPins(sPins);
        if (!sBuilt || !sHavePins) return;
        std::thread again([] { sRuns[1] = Run("again"); });
        sRuns[0] = Run("first");
        again.join();
    }
    static void TearDownTestSuite() { fs::remove_all(sRoot); }

    static UiRun Run(const std::string& name)
    {
        UiRun run;
        const fs::path dir = sRoot / name;
        fs::create_directories(dir);
        run.dump = dir / "dump";
        const std::string arguments = "--disc " + (sRoot / "disc").string() + " --save " + (dir / "save").string() +
                                      " --out " + (dir / "out").string() + " --virtual-clock --input " +
                                      ZYL_DEMO_DATA_DIR + "/input/ui-demo.txt --frames " + std::to_string(kFrames) +
                                      " --frame-dump " + run.dump.string();
        static_cast<ZylRun&>(run) = RunZyl(arguments, dir / "stdout.txt", dir / "stderr.txt");
        while (fs::exists(run.dump / GXHostFrameDumpName(static_cast<u32>(run.files)))) ++run.files;
        for (int i = 0; i < kPins; ++i) {
            Picture& p = run.pictures[i];
            const fs::path file = run.dump / GXHostFrameDumpName(static_cast<u32>(sPins[i].file));
            GXHostReadPng(file.c_str(), &p.rgb, &p.width, &p.height);
        }
        return run;
    }

    void SetUp() override
    {
        ASSERT_TRUE(sBuilt) << "the demo disc was not built";
        ASSERT_TRUE(sHavePins) << "no pinned frames in " << GoldenPath();
    }

    static inline fs::path sRoot;
    static inline bool sBuilt = false, sHavePins = false;
    static inline Pin sPins[kPins];
    static inline UiRun sRuns[2];
};

// Both runs leave after their frames with status 0 and the summary alone,
// and dump one file for each frame the display took, the same number.
TEST_F(UiDemoRun, TheRunEndsWithStatus0AndNothingOnStandardError)
{
    for (const UiRun& run : sRuns) {
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(run.errors, "");
        EXPECT_EQ(run.out.rfind("zyl: ran " + std::to_string(kFrames) + " frames", 0), 0u) << run.out;
        EXPECT_NE(run.out.find("GAMEFLOW_STATE_IN_FRONTEND"), std::string::npos) << run.out;
        EXPECT_GT(run.files, sPins[kCarsPin].file);
    }
    EXPECT_EQ(sRuns[0].files, sRuns[1].files);
}

// The pictures tell the story before the digests hold it: each A opens the
// next screen (its title band changes); the pointer is drawn where the
// remote points and moves with it; and the root movie's own button and text
// are hidden under every screen. Both runs show the same pictures, whose
// digests are the golden ones.
TEST_F(UiDemoRun, ThePinnedFramesShowTheMenusAndThePointerAndKeepTheirDigests)
{
    const Picture(&p)[kPins] = sRuns[0].pictures;
    for (int i = 0; i < kPins; ++i) {
        SCOPED_TRACE(kPinNames[i]);
        ASSERT_EQ(p[i].width, 640u);
        ASSERT_EQ(p[i].height, 480u);
        EXPECT_TRUE(p[i].Black(kRootButton)) << "the root movie's button shows through";
        EXPECT_TRUE(p[i].Black(kRootLabel)) << "the root movie's text shows through";
    }
    EXPECT_NE(p[kPointerPin].Rows(kTitleBand), p[kMainMenuPin].Rows(kTitleBand)) << "A opened the quick-race screen";
    EXPECT_NE(p[kCarsPin].Rows(kTitleBand), p[kPointerPin].Rows(kTitleBand)) << "A opened the car screen";
    EXPECT_EQ(p[kMainMenuPin].At(kRestX, kRestY), kPointerColour) << "the pointer where it rests";
    EXPECT_NE(p[kMainMenuPin].At(kMovedX, kMovedY), kPointerColour);
    EXPECT_EQ(p[kPointerPin].At(kMovedX, kMovedY), kPointerColour) << "the pointer where the remote moved it";
    EXPECT_NE(p[kPointerPin].At(kRestX, kRestY), kPointerColour);

    Pin found[kPins];
    for (int i = 0; i < kPins; ++i) {
        SCOPED_TRACE(kPinNames[i]);
        const Box whole{0, 0, 640, 480};
        found[i] = Pin{sPins[i].file, Sha256Hex(p[i].Rows(whole))};
        EXPECT_EQ(Sha256Hex(sRuns[1].pictures[i].Rows(whole)), found[i].sha256) << "the second run differs";
        if (!Updating()) {
            EXPECT_EQ(found[i].sha256, sPins[i].sha256)
                << GXHostFrameDumpName(static_cast<u32>(sPins[i].file)) << " changed: look at the frames, then make golden";
        }
    }
    if (Updating()) {
        EXPECT_TRUE(WritePins(found)) << GoldenPath();
    }
}

}  // namespace ui_demo_run
