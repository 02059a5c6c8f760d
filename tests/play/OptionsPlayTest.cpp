// The options as a player sets them: the game program run as a child on the
// demo disc, from power-on on an empty save folder through the main menu's
// Options (data/demo/input/fe-options.txt: the music volume down to 0, the
// speedometer to KM/H, B to keep them), then a quick race with the throttle
// held from the grid. The race's mix has no music while the engine roars, its
// HUD shows kilometres, and a second start on the same save shows the options
// as they were left.
//   zyl --virtual-clock --verbose --input fe-options.txt --frames 3700
//       --audio-out FILE --frame-dump DIR --dump-frames 2420,3300
// And the options' Controls (fe-controls.txt): the controller configuration
// screen over them, its vibration turned off, back to the options, B to keep
// it; a second start on that save shows it off.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/WavBands.h"
#include "support/WavFile.h"
#include "support/SaveFolder.h"
#include "tests/play/PlayRun.h"
#include "tests/play/QuickRacePlay.h"

namespace fs = std::filesystem;
using namespace demo_game;
using play_run::ExpectGolden;
using play_run::Picture;

namespace options_play {

constexpr const char* kOptionsScreen = "screens/Options/Options";
constexpr long kFrames = 3700;
// The options screen after its last change, before B.
constexpr long kOptionsFrame = 2420;
// A racing frame, the car at speed.
constexpr long kHudFrame = 3300;
// From the intro's end to just before GO: the car held on the grid, its
// engine revving, the race's music playing at its volume.
constexpr long kGridFrom = 2880, kGridTo = 3060;
// The music band's floor: what the other sounds leak into it (the demo race's
// audio test measured it without music); the music at full volume lies
// 5 to 8 dB above it on the grid.
constexpr double kMusicFloorDb = -46.0;
constexpr double kEngineHeardDb = -20.0;

// A boot on the first run's save: A on the notice and the title (later than
// on an empty folder: the start-up check reads the save first), the main menu
// (idle by frame 600) down three times to Options, A, and down to the
// speedometer as the first run left the cursor.
constexpr const char* kSavedBootScript =
    "0 remote0\n60 remote0 buttons=A\n62 remote0\n120 remote0 buttons=A\n122 remote0\n"
    "640 remote0 buttons=DOWN\n642 remote0\n660 remote0 buttons=DOWN\n662 remote0\n"
    "680 remote0 buttons=DOWN\n682 remote0\n"
    "700 remote0 buttons=A\n702 remote0\n760 remote0 buttons=DOWN\n762 remote0\n"
    "780 remote0 buttons=DOWN\n782 remote0\n800 remote0 buttons=DOWN\n802 remote0\n";
constexpr long kSavedOptionsFrame = 840;

// The options screen's column of settings.
constexpr unsigned kValuesX = 410, kValuesY = 112, kValuesW = 120, kValuesH = 288;
// The speedometer's units label, in the HUD's lower right corner.
constexpr unsigned kUnitsX = 536, kUnitsY = 430, kUnitsW = 60, kUnitsH = 26;

class OptionsPlay : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sRoot = fs::path(testing::TempDir()) / ("options_play_" + std::to_string(getpid()));
        fs::remove_all(sRoot);
        if (!BuildDemoDiscData(ZYL_DEMO_DATA_DIR, (sRoot / "disc").string())) return;
        const std::string common = "--disc " + (sRoot / "disc").string() + " --save " + (sRoot / "save").string() +
                                   " --out " + (sRoot / "out").string() + " --virtual-clock --verbose";
        sFirst = RunZyl(common + " --input " + ZYL_DEMO_DATA_DIR + "/input/fe-options.txt --frames " +
                            std::to_string(kFrames) + " --audio-out " + (sRoot / "race.wav").string() +
                            " --frame-dump " + (sRoot / "dump").string() + " --dump-frames " +
                            std::to_string(kOptionsFrame) + "," + std::to_string(kHudFrame),
                        sRoot / "stdout.txt", sRoot / "stderr.txt");
        sFirstRoad = ReadRoad(sFirst.errors);
        sOptions.Read(sRoot / "dump" / GXHostFrameDumpName(kOptionsFrame));
        sHud.Read(sRoot / "dump" / GXHostFrameDumpName(kHudFrame));
        sWav = ReadWav(sRoot / "race.wav");

        std::ofstream(sRoot / "again.txt") << kSavedBootScript;
        sAgain = RunZyl(common + " --input " + (sRoot / "again.txt").string() + " --frames " +
                            std::to_string(kSavedOptionsFrame + 1) + " --frame-dump " + (sRoot / "again").string() +
                            " --dump-frames " + std::to_string(kSavedOptionsFrame),
                        sRoot / "again-stdout.txt", sRoot / "again-stderr.txt");
        sAgainRoad = ReadRoad(sAgain.errors);
        sAgainOptions.Read(sRoot / "again" / GXHostFrameDumpName(kSavedOptionsFrame));
    }
    static void TearDownTestSuite() { fs::remove_all(sRoot); }
    void SetUp() override { ASSERT_NE(sFirst.status, -1) << "the demo disc was not built or the program not run"; }

    // The mix's samples of the frames from `from` to `to`: the file ends with
    // the run's last frame, and every racing frame is 1/60 s.
    static std::vector<float> RaceSound(long from, long to)
    {
        std::vector<float> mono;
        const double perFrame = kWavBandRate / 60.0;
        const size_t frames = sWav.Frames();
        const size_t begin = frames - size_t((kFrames - from) * perFrame), end = frames - size_t((kFrames - to) * perFrame);
        for (size_t i = begin; i < end && i < frames; ++i) mono.push_back(sWav.Mono(i));
        return mono;
    }

    static inline fs::path sRoot;
    static inline ZylRun sFirst, sAgain;
    static inline std::vector<RoadEvent> sFirstRoad, sAgainRoad;
    static inline Picture sOptions, sHud, sAgainOptions;
    static inline WavFile sWav;
};

TEST_F(OptionsPlay, TheOptionsAreReachedFromTheMainMenuAndKeptInTheSaveOnLeaving)
{
    EXPECT_EQ(sFirst.status, 0) << sFirst.out;
    EXPECT_NE(sFirst.out.find("zyl: game flow reached GAMEFLOW_STATE_RACING\n"), std::string::npos) << sFirst.out;
    EXPECT_EQ(MissingInOrder(sFirstRoad, {std::string("screen ") + quick_race::kMainMenu,
                                          std::string("screen ") + kOptionsScreen,
                                          std::string("screen ") + quick_race::kMainMenu,
                                          std::string("screen ") + quick_race::kTrackScreen,
                                          "game flow GAMEFLOW_STATE_RACING"}),
              "");
    // B on the options (frame 2430) writes the save before the quick race is chosen.
    const long options = FrameOf(sFirstRoad, std::string("screen ") + kOptionsScreen);
    const long quickRace = FrameOf(sFirstRoad, "screen screens/QuickRace/QuickRace");
    bool saved = false;
    for (long frame : SaveFolderChangeFrames(sFirst.errors)) saved |= frame > options && frame < quickRace;
    EXPECT_TRUE(saved) << "the save folder did not change between the options and the quick race";
    for (const ZylRun* run : {&sFirst, &sAgain}) {
        EXPECT_EQ(LinesWith(run->errors, "INVALID ROAD NAV"), std::vector<std::string>{});
        EXPECT_EQ(MissingTexts(run->errors), std::vector<std::string>{});
    }

    // Started again on that save, the options screen shows what was left.
    EXPECT_EQ(sAgain.status, 0) << sAgain.out;
    EXPECT_EQ(MissingInOrder(sAgainRoad, {std::string("screen ") + kOptionsScreen}), "");
    ASSERT_EQ(sOptions.width, 640u);
    ASSERT_EQ(sAgainOptions.width, 640u);
    EXPECT_TRUE(sAgainOptions.rgb == sOptions.rgb) << "the second start's options differ from those left";

    // What was left: the music at 0 (an eleventh LEFT keeps it there), the
    // rest at their defaults, the speedometer in KM/H (golden/options_left.png,
    // the settings' column).
    ExpectGolden(sOptions.Crop(kValuesX, kValuesY, kValuesW, kValuesH), kValuesW, kValuesH, "options_left.png",
                 kOptionsFrame);
}

TEST_F(OptionsPlay, TheMusicAtNoneIsSilentInTheRaceWhileTheEngineIsHeard)
{
    ASSERT_TRUE(sWav.ok) << sWav.error;
    const std::vector<float> grid = RaceSound(kGridFrom, kGridTo);
    ASSERT_GT(grid.size(), size_t(kWavBandRate));
    const std::vector<double> music = Levels(MusicBand(grid), 0, grid.size(), 16000);
    const std::vector<double> engine = Levels(EngineBand(grid), 0, grid.size(), 16000);
    for (double db : music) EXPECT_LT(db, kMusicFloorDb) << "the music is heard";
    for (double db : engine) EXPECT_GT(db, kEngineHeardDb) << "the engine is not heard";
}

// The units label is the golden picture (golden/hud_kmh.png): "KM/H".
TEST_F(OptionsPlay, TheHudShowsTheSpeedInKilometres)
{
    ASSERT_EQ(sHud.width, 640u);
    ExpectGolden(sHud.Crop(kUnitsX, kUnitsY, kUnitsW, kUnitsH), kUnitsW, kUnitsH, "hud_kmh.png", kHudFrame);
}

}  // namespace options_play

namespace options_controls_play {

constexpr const char* kControlsPackage = "FeControllerConfig_Rev.fng";
constexpr long kFrames = 2560;
// The controls screen up, then with its vibration turned off, then the
// options again after B.
constexpr long kControlsFrame = 2290, kVibrationOffFrame = 2350, kBackFrame = 2420;
// The second start on that save: Options, up to Controls, A.
constexpr const char* kSavedBootScript =
    "0 remote0\n60 remote0 buttons=A\n62 remote0\n120 remote0 buttons=A\n122 remote0\n"
    "640 remote0 buttons=DOWN\n642 remote0\n660 remote0 buttons=DOWN\n662 remote0\n"
    "680 remote0 buttons=DOWN\n682 remote0\n700 remote0 buttons=A\n702 remote0\n"
    "760 remote0 buttons=UP\n762 remote0\n800 remote0 buttons=A\n802 remote0\n";
constexpr long kSavedControlsFrame = 880;

// The button rows with the controller's picture beside them, and the option
// rows' values.
constexpr unsigned kListX = 80, kListY = 30, kListW = 460, kListH = 300;
constexpr unsigned kValuesX = 430, kValuesY = 338, kValuesW = 110, kValuesH = 56;

class OptionsControlsPlay : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sRoot = fs::path(testing::TempDir()) / ("options_controls_" + std::to_string(getpid()));
        fs::remove_all(sRoot);
        if (!BuildDemoDiscData(ZYL_DEMO_DATA_DIR, (sRoot / "disc").string())) return;
        const std::string common = "--disc " + (sRoot / "disc").string() + " --save " + (sRoot / "save").string() +
                                   " --out " + (sRoot / "out").string() + " --virtual-clock --verbose";
        sFirst = RunZyl(common + " --input " + ZYL_DEMO_DATA_DIR + "/input/fe-controls.txt --frames " +
                            std::to_string(kFrames) + " --frame-dump " + (sRoot / "dump").string() + " --dump-frames " +
                            std::to_string(kControlsFrame) + "," + std::to_string(kVibrationOffFrame) + "," +
                            std::to_string(kBackFrame),
                        sRoot / "stdout.txt", sRoot / "stderr.txt");
        sFirstRoad = ReadRoad(sFirst.errors);
        sControls.ReadFrame(sRoot / "dump", kControlsFrame);
        sVibrationOff.ReadFrame(sRoot / "dump", kVibrationOffFrame);
        sBack.ReadFrame(sRoot / "dump", kBackFrame);

        std::ofstream(sRoot / "again.txt") << kSavedBootScript;
        sAgain = RunZyl(common + " --input " + (sRoot / "again.txt").string() + " --frames " +
                            std::to_string(kSavedControlsFrame + 1) + " --frame-dump " + (sRoot / "again").string() +
                            " --dump-frames " + std::to_string(kSavedControlsFrame),
                        sRoot / "again-stdout.txt", sRoot / "again-stderr.txt");
        sAgainRoad = ReadRoad(sAgain.errors);
        sAgainControls.ReadFrame(sRoot / "again", kSavedControlsFrame);
    }
    static void TearDownTestSuite() { fs::remove_all(sRoot); }
    void SetUp() override { ASSERT_NE(sFirst.status, -1) << "the demo disc was not built or the program not run"; }

    static inline fs::path sRoot;
    static inline ZylRun sFirst, sAgain;
    static inline std::vector<RoadEvent> sFirstRoad, sAgainRoad;
    static inline Picture sControls, sVibrationOff, sBack, sAgainControls;
};

TEST_F(OptionsControlsPlay, TheOptionsOpenTheControlsAndBackReturnsToThem)
{
    EXPECT_EQ(sFirst.status, 0) << sFirst.out;
    const std::string options = std::string("screen ") + options_play::kOptionsScreen;
    EXPECT_EQ(MissingInOrder(sFirstRoad, {options, std::string("pushes package ") + kControlsPackage,
                                          std::string("pops package ") + kControlsPackage,
                                          std::string("screen ") + quick_race::kMainMenu}),
              "");
    // The back press that took the controls down stays theirs: the options
    // stay up until their own B.
    const long popped = FrameOf(sFirstRoad, std::string("pops package ") + kControlsPackage);
    long menu = -1;
    for (const RoadEvent& e : sFirstRoad)
        if (e.frame > popped && e.what == std::string("screen ") + quick_race::kMainMenu && menu < 0) menu = e.frame;
    EXPECT_GT(menu, 2440) << "the main menu came back before the options' B";
    EXPECT_EQ(MissingTexts(sFirst.errors), std::vector<std::string>{});
    ASSERT_EQ(sBack.width, 640u);
    ExpectGolden(sBack.Crop(0, 400, 640, 50), 640, 50, "options_controls_row.png", kBackFrame);
}

// The remote in its wheel: its picture and, beside each button, the action
// the race gives it (golden/controls_remote.png).
TEST_F(OptionsControlsPlay, TheControlsShowTheRemoteAndTheActionOfEachButton)
{
    ASSERT_EQ(sControls.width, 640u);
    ExpectGolden(sControls.Crop(kListX, kListY, kListW, kListH), kListW, kListH, "controls_remote.png", kControlsFrame);
}

TEST_F(OptionsControlsPlay, TheVibrationTurnedOffIsKeptInTheSave)
{
    ASSERT_EQ(sVibrationOff.width, 640u);
    ASSERT_EQ(sAgainControls.width, 640u);
    EXPECT_EQ(sAgain.status, 0) << sAgain.out;
    EXPECT_EQ(MissingInOrder(sAgainRoad, {std::string("pushes package ") + kControlsPackage}), "");
    const std::vector<u8> on = sControls.Crop(kValuesX, kValuesY, kValuesW, kValuesH);
    const std::vector<u8> off = sVibrationOff.Crop(kValuesX, kValuesY, kValuesW, kValuesH);
    EXPECT_FALSE(on == off) << "LEFT left the vibration as it was";
    EXPECT_TRUE(sAgainControls.Crop(kValuesX, kValuesY, kValuesW, kValuesH) == off)
        << "the second start's controls differ from those left";
    ExpectGolden(off, kValuesW, kValuesH, "controls_vibration_off.png", kVibrationOffFrame);
}

}  // namespace options_controls_play
