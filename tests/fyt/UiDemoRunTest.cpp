// The front end's root movie as a player sees it, run by the game program:
//   zyl --virtual-clock --input ui-demo.txt --frames N --frame-dump DIR
// twice side by side, each on a save folder of its own that holds no save.
// The script takes the remote through the boot screens, answers the save
// question with B, presses A beside the movie's button, brings the pointer
// onto the button and presses A there. Three dump files are pinned by the
// SHA-256 of their pixel rows in golden/ui-demo-frames.txt: after the press
// beside the button, with the pointer on it, and after the press on it.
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

enum { kOffPin, kOverPin, kPressedPin, kPins };
constexpr const char* kPinNames[kPins] = {"off", "over", "pressed"};

struct Pin {
    long file = -1;      // the dump file that shows the moment
    std::string sha256;  // of its RGB rows, top row first
};

// Boxes of the 640 x 480 picture: the button (the movie places it at
// (240, 300), 160 x 48) left of where the pointer rests on it, and the text
// field (at (160, 180)) as far as "Pressed" reaches.
struct Box {
    unsigned x, y, width, height;
};
constexpr Box kButton{244, 304, 64, 40};
constexpr Box kLabel{160, 180, 120, 32};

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
    out << "# The front end's demo movie (zyl --virtual-clock --input ui-demo.txt --frames 490 --frame-dump):\n"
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
        EXPECT_GT(run.files, sPins[kPressedPin].file);
    }
    EXPECT_EQ(sRuns[0].files, sRuns[1].files);
}

// The pictures tell the story before the digests hold it: the press beside
// the button changed nothing (Up shape, "Hello"); the pointer on the button
// changed the button alone (Over shape, orange); A on it changed the text
// alone. Both runs show the same pictures, whose digests are the golden ones.
TEST_F(UiDemoRun, ThePinnedFramesShowTheButtonAndTheTextAndKeepTheirDigests)
{
    const Picture(&p)[kPins] = sRuns[0].pictures;
    for (int i = 0; i < kPins; ++i) {
        SCOPED_TRACE(kPinNames[i]);
        ASSERT_EQ(p[i].width, 640u);
        ASSERT_EQ(p[i].height, 480u);
    }
    // The shapes' colours as the frame buffer keeps them.
    EXPECT_EQ(p[kOffPin].At(276, 324), 0x3165CEu) << "the Up shape, blue";
    EXPECT_EQ(p[kOverPin].At(276, 324), 0xFF9A18u) << "the Over shape, orange";
    EXPECT_EQ(p[kPressedPin].Rows(kButton), p[kOverPin].Rows(kButton)) << "a pad press leaves the button Over";
    EXPECT_EQ(p[kOverPin].Rows(kLabel), p[kOffPin].Rows(kLabel)) << "the pointer alone leaves the text";
    EXPECT_NE(p[kPressedPin].Rows(kLabel), p[kOverPin].Rows(kLabel)) << "\"Pressed\" in place of \"Hello\"";
    // How far right the text's bright pixels reach in the field, -1 for none.
    const auto reach = [](const Picture& picture) {
        int right = -1;
        for (unsigned y = kLabel.y; y < kLabel.y + kLabel.height; ++y)
            for (unsigned x = kLabel.x; x < kLabel.x + kLabel.width; ++x)
                if ((picture.At(x, y) >> 16) > 0xC0) right = std::max(right, static_cast<int>(x - kLabel.x));
        return right;
    };
    EXPECT_GT(reach(p[kOffPin]), 0) << "\"Hello\" is drawn";
    EXPECT_GT(reach(p[kPressedPin]), reach(p[kOffPin])) << "\"Pressed\" is the longer text";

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
