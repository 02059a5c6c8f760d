// The front end's vector-UI menus as a player sees them, run by the game
// program:
//   zyl --virtual-clock --input ui-demo.txt --frames N --frame-dump DIR
//       --dump-frames F,F,...
// twice side by side, each on a save folder of its own that holds no save,
// drawing only the frames before the pinned ones (the others headless).
// The script takes the remote through the boot screens, answers the save
// question with B, takes the main menu's Quick Race with A, brings the
// pointer to the middle of the screen and takes the quick-race screen's one
// player. Three pictures are pinned by the SHA-256 of their pixel rows in
// golden/ui-demo-frames.txt: the main menu, the quick-race screen with the
// pointer moved, and the car screen. The golden file names each by the file
// a dump of every frame the display takes shows it in; the same road run in
// this process drawing nothing counts the display's flips, which tell the
// frame after which that file shows.
//
// A picture that changed fails here: look at the frames (the dump of a run
// by hand), then `make golden` (ZYL_GOLDEN_UPDATE=1) rewrites the digests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/gx/GXHostFrameOutput.h"
#include "host/main/HostRun.h"
#include "lib/DemoDisc.h"
#include "main/Startup.h"
#include "support/GameStartUp.h"
#include "support/DisplayFlips.h"
#include "support/Sha256.h"
#include "support/TestGameplayManager.h"
#include "support/UndrawnFrontEnd.h"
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
    std::set<std::string> files;  // the dump's
    Picture pictures[kPins];
};

// The display's flips after each frame of the road run here.
DisplayFlips sFlips;
void FlipsFrame()
{
    MainRunFrame();
    sFlips.Note();
}
bool Never() { return false; }

class UiDemoRun : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sRoot = fs::path(testing::TempDir()) / ("ui_demo_run_" + std::to_string(getpid()));
        fs::remove_all(sRoot);
        sBuilt = BuildDemoDiscData(ZYL_DEMO_DATA_DIR, (sRoot / "disc").string());
        sHavePins = ReadPins(sPins);
        if (!sBuilt || !sHavePins) return;
        FindPinnedFrames();
        std::thread again([] { sRuns[1] = Run("again"); });
        sRuns[0] = Run("first");
        again.join();
    }
    // The road here, drawing nothing: the frame after which each pinned file shows.
    static void FindPinnedFrames()
    {
        MakeWayForGameStartUp();  // start-up makes the game's own
        std::string error;
        if (!PrepareUndrawnFrontEnd(sRoot / "disc", sRoot / "here", std::string(ZYL_DEMO_DATA_DIR) + "/input/ui-demo.txt", &error)) return;
        SkipFE = 0;
        sFlips.Start();
        MainStartup(0, nullptr);
        HostRunStats stats;
        HostRunFrames(FlipsFrame, Never, kFrames, &stats);
        for (int i = 0; i < kPins; ++i) sFrames[i] = sFlips.FramesShowing(sPins[i].file);
    }
    // The pinned frames found, in order, each once.
    static std::vector<long> DumpedFrames()
    {
        std::set<long> found(std::begin(sFrames), std::end(sFrames));
        found.erase(-1);
        std::vector<long> dumped;
        for (long frames : found) dumped.push_back(frames - 1);  // --dump-frames names the loop frame, the first 0
        return dumped;
    }
    static fs::path DumpFile(const UiRun& run, int pin)
    {
        return run.dump / GXHostFrameDumpName(static_cast<u32>(sFrames[pin] - 1));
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
                                      DumpFramesOptions(run.dump, DumpedFrames());
        static_cast<ZylRun&>(run) = RunZyl(arguments, dir / "stdout.txt", dir / "stderr.txt");
        std::error_code ignored;
        for (const fs::directory_entry& e : fs::directory_iterator(run.dump, ignored))
            run.files.insert(e.path().filename().string());
        for (int i = 0; i < kPins; ++i) {
            Picture& p = run.pictures[i];
            GXHostReadPng(DumpFile(run, i).c_str(), &p.rgb, &p.width, &p.height);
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
    static inline long sFrames[kPins] = {-1, -1, -1};  // after which each pin shows, the road here
    static inline UiRun sRuns[2];
};

// Both runs leave after their frames with status 0 and the summary alone,
// and dump the pinned frames' pictures, the same files; the display took
// each pinned file at the end of a frame of the road here.
TEST_F(UiDemoRun, TheRunEndsWithStatus0AndNothingOnStandardError)
{
    EXPECT_GT(sFlips.Total(), sPins[kCarsPin].file);
    std::set<std::string> pinned;
    for (int i = 0; i < kPins; ++i) {
        EXPECT_GE(sFrames[i], 1) << kPinNames[i] << ": no frame ends with dump file " << sPins[i].file;
        EXPECT_EQ(sFlips.FileAfter(sFrames[i]), sPins[i].file) << kPinNames[i];
        pinned.insert(DumpFile(sRuns[0], i).filename().string());
    }
    for (const UiRun& run : sRuns) {
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(run.errors, "");
        EXPECT_EQ(run.out.rfind("zyl: ran " + std::to_string(kFrames) + " frames", 0), 0u) << run.out;
        EXPECT_NE(run.out.find("GAMEFLOW_STATE_IN_FRONTEND"), std::string::npos) << run.out;
        EXPECT_EQ(run.files, pinned) << run.dump;
    }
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
                << DumpFile(sRuns[0], i) << " (file " << sPins[i].file << " of a dump of every frame) changed: look "
                << "at the frames, then make golden";
        }
    }
    if (Updating()) {
        EXPECT_TRUE(WritePins(found)) << GoldenPath();
    }
}

}  // namespace ui_demo_run
