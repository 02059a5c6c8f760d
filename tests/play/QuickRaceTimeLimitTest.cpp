// The quick race left alone: the game program run as a child on the demo
// disc, the menus pressed as fe-to-race.txt presses them and nothing at all
// after GO. The sprint's 90 seconds run out, the results open (the player
// last, not home), A turns their page and A again leaves them for the main
// menu; the program leaves with status 0 at the end of its frames:
//   zyl --virtual-clock --no-draw --verbose --input SCRIPT --frames 8600 --audio-out FILE
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/WavBands.h"
#include "support/WavFile.h"
#include "tests/play/QuickRacePlay.h"

namespace fs = std::filesystem;
using namespace demo_game;

namespace quick_race_time_limit {

// The results open at about frame 8070, 90 s after GO: a press on each of
// their two pages a second or two after it shows, two frames long.
constexpr const char* kResultsPresses =
    "# Nothing pressed in the race. The results: A on the first page, A on the second.\n"
    "8200 remote0 buttons=A\n"
    "8202 remote0\n"
    "8300 remote0 buttons=A\n"
    "8302 remote0\n";
constexpr long kFrames = 8600;
// The music band (2 to 4.5 kHz) with the music in it, the car idling on the grid.
constexpr double kMusicHeardDb = -46.0;

class QuickRaceTimeLimit : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sRoot = fs::path(testing::TempDir()) / ("quick_race_time_limit_" + std::to_string(getpid()));
        sRun = quick_race::PlayFromPowerOn(sRoot, kResultsPresses, kFrames);
        sRoad = ReadRoad(sRun.errors);
    }
    static void TearDownTestSuite() { fs::remove_all(sRoot); }
    void SetUp() override { ASSERT_NE(sRun.status, -1) << "the demo disc was not built or the program not run"; }

    static inline fs::path sRoot;
    static inline ZylRun sRun;
    static inline std::vector<RoadEvent> sRoad;
};

TEST_F(QuickRaceTimeLimit, TheTimeLimitEndsTheRaceTheResultsOpenAndLeadBackToTheMainMenu)
{
    EXPECT_EQ(sRun.status, 0) << sRun.out;
    EXPECT_NE(sRun.out.find("zyl: game flow reached GAMEFLOW_STATE_IN_FRONTEND\n"), std::string::npos) << sRun.out;
    EXPECT_EQ(GameFlowStates(sRoad), quick_race::FlowThereAndBack());
    EXPECT_EQ(MissingInOrder(sRoad, quick_race::RaceAndBack()), "");

    // The results come when the time is up, not before: the race runs from
    // its countdown through the whole limit.
    const long racing = FrameOf(sRoad, "game flow GAMEFLOW_STATE_RACING");
    const long results = FrameOf(sRoad, std::string("pushes package ") + quick_race::kResults);
    ASSERT_GE(racing, 0);
    ASSERT_GE(results, 0);
    EXPECT_GT(results - racing, quick_race::kTimeLimitFrames);
    EXPECT_LT(results, 8200) << "the first press falls on the results";
    // The second press leaves them, the first only turns their page.
    const long left = FrameOf(sRoad, std::string("pops package ") + quick_race::kResults);
    EXPECT_GE(left, 8300);
    EXPECT_LT(left, 8310);

    const RoadPoint end = RoadAt(sRoad, kFrames);
    EXPECT_EQ(end.state, "GAMEFLOW_STATE_IN_FRONTEND");
    EXPECT_EQ(end.screen, quick_race::kMainMenu);
    EXPECT_EQ(end.packages.count("FEFytMainState.fng"), 1u) << "the main menu's own package is up";
    EXPECT_EQ(end.packages.count(quick_race::kResults), 0u);
}

// The whole run's sound, the menus, the race with its music and the results,
// with no sample at full scale (measured: the loudest at 0.65 of it).
TEST_F(QuickRaceTimeLimit, TheRunsSoundNeverClips)
{
    const WavFile wav = ReadWav(sRoot / "sound.wav");
    ASSERT_TRUE(wav.ok) << wav.error;
    EXPECT_GT(wav.Frames(), size_t(kFrames) * 32000 / 60);
    EXPECT_EQ(wav.ClippedSamples(), 0u);
}

// Both channels carry the run's sound all through it, the stereo image the
// panners give and no side dropping out: every 5 s of it, the menus, the race
// and the results, within 3 dB (measured: 1.2 dB at the most, as the rivals
// drive off the grid past the player's right).
TEST_F(QuickRaceTimeLimit, BothChannelsCarryEveryFiveSecondsOfTheRun)
{
    const WavFile wav = ReadWav(sRoot / "sound.wav");
    ASSERT_TRUE(wav.ok) << wav.error;
    ASSERT_EQ(wav.channels, 2u);
    const size_t window = 5 * size_t(wav.sampleRate);
    for (size_t from = 0; from + window <= wav.Frames(); from += window) {
        const double left = wav.ChannelDb(0, from, from + window), right = wav.ChannelDb(1, from, from + window);
        if (left < -60.0 && right < -60.0) continue;  // the silence between the screens
        EXPECT_NEAR(left, right, 3.0) << "from " << from / wav.sampleRate << " s";
    }
}

// The music band's level (dBFS) over each quarter of a second of the run's
// sound from sample `from` to `to`.
std::vector<double> MusicLevels(const WavFile& wav, long from, long to)
{
    std::vector<float> mono;
    for (long i = from; i < to && size_t(i) < wav.Frames(); ++i) mono.push_back(wav.Mono(size_t(i)));
    return Levels(MusicBand(mono), 0, mono.size(), size_t(kWavBandRate / 4));
}

// The race's music is heard from the intro's end (the countdown) to the
// race's end, and once its ending has played the results screen plays on the
// results phrase until it is left. Measured in the band: the race's music
// -42.4 to -36.5 dBFS, the results phrase -40.1 to -37.9; without the
// results phrase the idling engine leaves about -64 there.
TEST_F(QuickRaceTimeLimit, TheMusicPlaysThroughTheRaceAndOnTheResultsScreen)
{
    const WavFile wav = ReadWav(sRoot / "sound.wav");
    ASSERT_TRUE(wav.ok) << wav.error;
    const long countdown = FrameOf(sRoad, "race countdown"), done = FrameOf(sRoad, "race done");
    const long results = FrameOf(sRoad, std::string("pushes package ") + quick_race::kResults);
    const long left = FrameOf(sRoad, std::string("pops package ") + quick_race::kResults);
    constexpr long kSecond = 32000;
    const struct {
        const char* what;
        long from, to;  // samples
        size_t windows;
    } stretches[] = {
        // The music's stream comes in within a second of the intro's end.
        {"the race", SoundSampleAt(sRun.errors, countdown) + kSecond, SoundSampleAt(sRun.errors, done), 360},
        // The phrase playing at the finish ends, then the ending's second: the results phrase follows.
        {"the results screen", SoundSampleAt(sRun.errors, results) + kSecond * 27 / 10,
         SoundSampleAt(sRun.errors, left), 4},
    };
    for (const auto& s : stretches) {
        ASSERT_GT(s.from, kSecond) << s.what;
        ASSERT_GT(s.to, s.from) << s.what;
        const std::vector<double> levels = MusicLevels(wav, s.from, s.to);
        EXPECT_GE(levels.size(), s.windows) << s.what;
        for (size_t i = 0; i < levels.size(); ++i)
            EXPECT_GT(levels[i], kMusicHeardDb) << s.what << ", " << double(i) / 4 << " s in: " << levels[i];
    }
}

// The car stood on its grid place the whole race: no lost road, no
// assertion; every text the screens and the HUD showed was on the disc.
TEST_F(QuickRaceTimeLimit, TheRaceLogsNoLostRoadNoAssertionAndNoMissingText)
{
    EXPECT_EQ(LinesWith(sRun.errors, "INVALID ROAD NAV"), std::vector<std::string>{});
    EXPECT_EQ(LinesWith(sRun.errors, "Assertion"), std::vector<std::string>{});
    EXPECT_EQ(MissingTexts(sRun.errors), std::vector<std::string>{});
}

}  // namespace quick_race_time_limit
