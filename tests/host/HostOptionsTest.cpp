// The game program's command line.
#include "host/main/HostOptions.h"
#include "host/sc/SC.h"

#include <gtest/gtest.h>

namespace {

// Builds the argument array as a program's main receives it and hands it to the parser with
// "build/disc" as the default disc folder. The result, the message and the return value pass
// through unchanged, so the tests below see just what HostParseOptions reports.
bool Parse(std::initializer_list<const char*> args, HostOptions* out, std::string* error)
{
    // Element 0 is the program's own name, which the parser has to step over. The casts exist
    // because argv is an array of char*; the strings are literals, so the parser must not write
    // into them.
    std::vector<char*> argv{const_cast<char*>("zyl")};
    for (const char* a : args) argv.push_back(const_cast<char*>(a));
    return HostParseOptions(static_cast<int>(argv.size()), argv.data(), "build/disc", out, error);
}

TEST(HostOptions, DefaultsAndValues)
{
    HostOptions o;
    std::string error;
    ASSERT_TRUE(Parse({}, &o, &error));
    EXPECT_EQ(o.discDir, "build/disc");
    // The save folder follows the disc folder: "build/disc" gives its sibling "build/save".
    EXPECT_EQ(o.saveDir, "build/save");
    EXPECT_EQ(o.outDir, "build/out");
    // -1 means no frame limit, the value HostRunFrames takes to run until its stop function says
    // so. It cannot be typed: "--frames -1" is refused in the next test.
    EXPECT_EQ(o.frames, -1);
    EXPECT_FALSE(o.debugKeyboard);
    EXPECT_FALSE(o.skipFE);
    EXPECT_FALSE(o.virtualClock);
    ASSERT_TRUE(Parse({"--disc", "/d/x/", "--frames", "12"}, &o, &error));
    EXPECT_EQ(o.discDir, "/d/x/");
    // The slash at the end must not count as a folder level: "/d/x/" lies in "/d", hence "/d/save"
    // and not "/d/x/save". The disc folder itself keeps its slash.
    EXPECT_EQ(o.saveDir, "/d/save");
    EXPECT_EQ(o.frames, 12);
    // An explicit --save wins over the folder derived from the disc. --help does not fail the
    // parse, it just raises a flag beside the other options.
    ASSERT_TRUE(Parse({"--save", "s", "--out", "o", "--debug-keyboard", "--skip-fe", "--help"}, &o, &error));
    EXPECT_EQ(o.saveDir, "s");
    EXPECT_EQ(o.outDir, "o");
    EXPECT_TRUE(o.debugKeyboard);
    EXPECT_TRUE(o.skipFE);
    EXPECT_TRUE(o.help);
    ASSERT_TRUE(Parse({"--drive-status", "5"}, &o, &error));
    EXPECT_EQ(o.driveStatus, 5);
    EXPECT_TRUE(o.inputScript.empty());
    EXPECT_FALSE(o.verbose);
    ASSERT_TRUE(Parse({"--input", "demo.txt", "--verbose", "--virtual-clock"}, &o, &error));
    EXPECT_EQ(o.inputScript, "demo.txt");
    EXPECT_TRUE(o.verbose);
    EXPECT_TRUE(o.virtualClock);
    // TV settings: 4:3 NTSC interlaced unless asked.
    ASSERT_TRUE(Parse({}, &o, &error));
    EXPECT_FALSE(o.widescreen);
    EXPECT_EQ(o.tvFormat, 0);
    EXPECT_FALSE(o.euRgb60 || o.progressive);
    ASSERT_TRUE(Parse({"--aspect", "16:9", "--tv", "eurgb60", "--progressive"}, &o, &error));
    EXPECT_TRUE(o.widescreen);
    // eurgb60 and pal share format number 1; the euRgb60 flag tells them apart, so both fields
    // must be set together.
    EXPECT_EQ(o.tvFormat, 1);
    EXPECT_TRUE(o.euRgb60);
    EXPECT_TRUE(o.progressive);
    ASSERT_TRUE(Parse({"--tv", "pal", "--aspect", "4:3"}, &o, &error));
    EXPECT_EQ(o.tvFormat, 1);
    EXPECT_FALSE(o.euRgb60 || o.widescreen);
    // The console's language: English unless asked.
    EXPECT_EQ(o.language, SC_LANG_ENGLISH);
    for (auto [name, language] : {std::pair{"german", SC_LANG_GERMAN}, {"japanese", SC_LANG_JAPANESE}, {"dutch", SC_LANG_DUTCH}}) {
        ASSERT_TRUE(Parse({"--language", name}, &o, &error));
        EXPECT_EQ(o.language, language) << name;
    }
    // Frames: no window or files unless asked.
    EXPECT_FALSE(o.window);
    EXPECT_TRUE(o.screenshot.empty() && o.frameDump.empty());
    ASSERT_TRUE(Parse({"--window", "--screenshot", "a.png", "--frame-dump", "frames"}, &o, &error));
    EXPECT_TRUE(o.window);
    EXPECT_EQ(o.screenshot, "a.png");
    EXPECT_EQ(o.frameDump, "frames");
    EXPECT_FALSE(o.headless);
    EXPECT_TRUE(o.dumpFrames.empty());
    // The list of frames is accepted here because --frame-dump comes with it; alone it is refused.
    ASSERT_TRUE(Parse({"--frame-dump", "frames", "--dump-frames", "0,25,2031"}, &o, &error)) << error;
    EXPECT_EQ(o.dumpFrames, (std::vector<long>{0, 25, 2031}));
    // The same object held a window and a frame dump from earlier calls. Neither may count against
    // --headless now, though the pairs are refused within one command line.
    ASSERT_TRUE(Parse({"--headless"}, &o, &error));
    EXPECT_TRUE(o.headless);
    EXPECT_FALSE(o.noDraw);
    // A fresh object is needed: o.headless is already true from the call above and would hide a
    // --no-draw that failed to imply headless.
    HostOptions quiet;
    ASSERT_TRUE(Parse({"--no-draw"}, &quiet, &error));
    EXPECT_TRUE(quiet.headless && quiet.noDraw);
    // The rasteriser's threads: one a core unless asked.
    EXPECT_EQ(o.rasterWorkers, 0u);
    // 1 and 64 are the ends of the accepted range; 0 and 65 are refused below. An explicit 0 is
    // refused, so a stored 0 can stand for "not asked".
    for (auto [value, workers] : {std::pair{"1", 1u}, {"8", 8u}, {"64", 64u}}) {
        ASSERT_TRUE(Parse({"--raster-workers", value}, &o, &error));
        EXPECT_EQ(o.rasterWorkers, workers) << value;
    }
    // Sound: played, or into a file when asked.
    EXPECT_TRUE(o.audioOut.empty());
    ASSERT_TRUE(Parse({"--audio-out", "race.wav"}, &o, &error));
    EXPECT_EQ(o.audioOut, "race.wav");
}

// Each entry is a whole command line that must fail: switches without a value, numbers out of
// range or with stray characters, empty values, and switches that exclude each other.
TEST(HostOptions, BadCommandLinesAreRefused)
{
    HostOptions o;
    // Numbers must be plain digits from end to end: " 50" and "+50" would get through strtol, and
    // twenty nines overflow 64 bits. A frame list must rise strictly, so "5,5" and "9,3" both
    // fail.
    for (auto args : {std::initializer_list<const char*>{"--frames"}, {"--frames", "-1"}, {"--frames", "3x"},
                      {"--disc"}, {"--out"}, {"--input"}, {"--drive-status", "12"}, {"--drive-status", "x"}, {"--nope"},
                      {"--aspect", "16:10"}, {"--aspect"}, {"--language"}, {"--language", "korean"}, {"--tv", "secam"}, {"--screenshot"},
                      {"--frame-dump"}, {"--headless", "--window"}, {"--screenshot", "a.png", "--headless"},
                      {"--headless", "--frame-dump", "frames"}, {"--no-draw", "--window"},
                      {"--screenshot", "a.png", "--no-draw"}, {"--audio-out"}, {"--raster-workers"},
                      {"--raster-workers", "0"}, {"--raster-workers", "65"}, {"--raster-workers", "-2"},
                      {"--raster-workers", "4x"}, {"--raster-workers", "99999999999999999999"},
                      {"--dump-frames", "5"}, {"--frame-dump", "f", "--dump-frames"},
                      {"--frame-dump", "f", "--dump-frames", "5,5"}, {"--frame-dump", "f", "--dump-frames", "9,3"},
                      {"--frame-dump", "f", "--dump-frames", "-1"}, {"--frame-dump", "f", "--dump-frames", "1,,2"},
                      {"--frame-dump", "f", "--dump-frames", "1,"}, {"--frame-dump", "f", "--dump-frames", "1x"},
                      {"--frame-dump", "f", "--dump-frames", "99999999999999999999"}, {"--frames", " 50"},
                      {"--frames", "+50"}, {"--frames", "50 "}, {"--frames", ""}, {"--input", ""}, {"--save", ""},
                      {"--disc", ""}, {"--audio-out", ""}, {"--raster-workers", "+2"}, {"--devlink", " 80"},
                      {"--drive-status", "+5"}, {"--drive-status", "--1"}}) {
        // Declared inside the loop so that a message from an earlier case cannot pass for this
        // one's.
        std::string error;
        EXPECT_FALSE(Parse(args, &o, &error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
