// The player's HUD over the demo race, run in this process as zyl --skip-fe
// --virtual-clock --input runs it, drawing nothing, and looked at after every
// frame: nothing of it during the warning screen and the loads; the
// countdown's "3", "2", "1" and GO a second apart, GO releasing the race in
// its own frame and idle two seconds later, unless the player's launch (a
// stall or a perfect one) hides it first and holds it at GO; from GO to the player's finish
// the sprint's elements (no race information: the sprint has no laps) and
// the speed digits of the player's car, in miles an hour and, for a stretch
// with the metric option on, kilometres an hour; after the finish only the
// messages, the race-over message with the finished text (the demo race
// has a time limit, so no time follows it), drawn and pinned by its digest
// (tests/race/golden/demo-race-hud-over.txt). The units change nothing of
// the race: it ends with the result the frame dump's run pins
// (tests/race/golden/demo-race-hud.txt). `make golden` rewrites both.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/Timer.h"
#include "host/gx/GX.h"
#include "host/gx/GXHostFrameOutput.h"
#include "host/gx/GXRaster.h"
#include "host/os/OSTime.h"
#include "main/TimeManager.h"
#include "core/hash/bStringHash.h"
#include "database/DALManager.h"
#include "events/Dudaza.h"
#include "events/EventSys.h"
#include "events/messages/Messages.h"
#include "frontend/localization/Localization.h"
#include "gameplay/GRacerInfo.h"
#include "main/RaceResult.h"
#include "menus/hud/HudHelpers.h"
#include "sim/interfaces/ISimable.h"
#include "support/Sha256.h"
#include "sim/interfaces/IVehicle.h"
#include "tests/race/DemoRaceHud.h"
#include "tests/race/HeadlessDemoRace.h"

namespace fs = std::filesystem;

namespace demo_race_hud {
namespace {

constexpr long kHudFramesAtMost = 20000;
// Frames looked at after the race hands over to its post-race flow: the
// race-over message waits for the driving camera.
constexpr int kFramesAfterTheEnd = 120;
// zyl leaves in the finish frame, before the race-over message shows: this
// run draws from the end on (the race before drawn not at all, so what the
// post effects carry over differs from zyl's pictures), headless but for
// the frames before the picture it pins, the one shown this many frames
// after the end, the message faded in; after it, nothing.
constexpr int kDrawnFramesAfterTheEnd = 60;
constexpr int kWholeFramesBeforeTheShot = 8;
constexpr const char* kRaceOverShotName = "demo-race-hud-over.txt";
// The stretch of racing with the metric option on, from GO.
constexpr long kMetricFrom = 240, kMetricTo = 300;
constexpr float kMph = 2.23699f, kKmh = 3.6f;
constexpr unsigned int kRaceFinishedText = 0x76BF0A11u;
// The data ids of the event's time limit (for the event's hash) and whether it has one.
constexpr int kTimeLimitId = 3004, kTimeLimitedId = 3016, kRunningEventHashId = 3018;

struct HudFrameSeen {
    HudLook hud;
    bool racingFlow = false;  // the game flow is in its racing state
    bool minimapLoaded = false;
    bool finished = false;  // the player's racer has finished
    bool metric = false;
    float speed = 0.0f;  // the player's car, m/s
    bool launchFlagged = false;  // the player's car stalled or launched perfectly
    s64 worldTicks = 0;  // the world clock, which the HUD's next update reads
    std::string state;   // the race activity's
    bool activelyRacing = false;  // the race status marks the race as on
};

struct HudRun {
    std::vector<HudFrameSeen> frames;  // frames[i] is the look after frame i + 1
    long countdownDone = -1;    // the frame MCountdownDone reached "Gameplay" in
    long go = -1;               // the first frame of GO
    long ended = -1;            // the frame the race entered its post-race flow
    float playerTime = 0.0f;
    int eventHash = 0;
    std::string result;  // as zyl prints it
    std::vector<u8> raceOverShot;  // the picture shown kDrawnFramesAfterTheEnd frames after the end
    std::vector<ResultsRowSeen> resultRows;  // the results table then
    u32 shotWidth = 0, shotHeight = 0;
};
HudRun sRun;

void OnCountdownDone(const MCountdownDone&)
{
    if (sRun.countdownDone < 0) sRun.countdownDone = static_cast<long>(sRun.frames.size()) + 1;
}

void HudFrame()
{
    HudRun& r = sRun;
    // The metric stretch: set before the frame, so the HUD's update sees it.
    const long frame = static_cast<long>(r.frames.size()) + 1;
    const bool metric = r.go > 0 && frame >= r.go + kMetricFrom && frame < r.go + kMetricTo;
    gTheDALManager.SetInt(DALManager::kMetricUnits, metric ? 1 : 0);
    if (r.ended > 0) {
        const long shot = r.ended + kDrawnFramesAfterTheEnd;
        GXHostSetDrawing(frame <= shot);
        GXHostSetHeadless(frame <= shot - kWholeFramesBeforeTheShot);
    }
    MainRunFrame();
    HudFrameSeen f;
    f.hud = LookAtHud();
    f.metric = metric;
    f.racingFlow = TheGameFlowManager.GetState() == GAMEFLOW_STATE_RACING;
    f.worldTicks = TimeManager::WorldTimer.mOSTime;
    int stalled = 0, perfect = 0;
    gTheDALManager.GetInt(HudUtil::kIdStalled, stalled, 0);
    gTheDALManager.GetInt(HudUtil::kIdPerfectLaunch, perfect, 0);
    f.launchFlagged = stalled != 0 || perfect != 0;
    f.minimapLoaded = TheHudResourceManager.IsMinimapLoaded();
    const GRacerInfo* racer = PlayerRacerInfo();
    f.finished = racer != nullptr && racer->GetFinishReason() != 0;
    if (racer != nullptr) {
        if (const IVehicle* car = UCOM::QueryInterface<IVehicle>(racer->GetSimable())) f.speed = car->GetSpeed();
        r.playerTime = racer->mRaceTimer.GetTime();
        gTheDALManager.GetInt(kRunningEventHashId, r.eventHash);
    }
    const char* state = RaceActivityState();
    f.state = state != nullptr ? state : "";
    f.activelyRacing = GRaceStatus::fObj != nullptr && GRaceStatus::fObj->mActivelyRacing;
    if (r.go < 0 && f.hud.countdown == 0) r.go = frame;
    r.frames.push_back(f);
    if (r.ended > 0 && frame == r.ended + kDrawnFramesAfterTheEnd) {
        GXDrawDone();
        GXHostShownPicture(&r.raceOverShot, &r.shotWidth, &r.shotHeight);
        r.resultRows = LookAtResultsRows();
    }
    if (r.ended < 0 && RaceResultPostRaceFlowEntered()) {
        r.ended = frame;
        std::FILE* out = std::tmpfile();
        PrintRaceResult(out, frame);
        std::rewind(out);
        char line[256];
        std::string printed;
        while (std::fgets(line, sizeof(line), out) != nullptr) printed += line;
        std::fclose(out);
        r.result = RaceResultLines(printed);
    }
}

bool HudRunDone()
{
    return sRun.ended > 0 && static_cast<long>(sRun.frames.size()) >= sRun.ended + kFramesAfterTheEnd;
}

// The race result lines of the golden file ("result " and the line).
std::string GoldenResult()
{
    std::ifstream in(std::string(ZYL_GOLDEN_DIR) + "/demo-race-hud.txt");
    std::string line, result;
    while (std::getline(in, line))
        if (line.rfind("result ", 0) == 0) result += line.substr(7) + "\n";
    return result;
}

bool Updating()
{
    const char* update = std::getenv("ZYL_GOLDEN_UPDATE");
    return update != nullptr && *update != '\0' && *update != '0';
}

std::string RaceOverShotPath() { return std::string(ZYL_GOLDEN_DIR) + "/" + kRaceOverShotName; }

// The golden line "race-over FRAMES-AFTER-THE-END SHA256".
std::string GoldenRaceOverShot()
{
    std::ifstream in(RaceOverShotPath());
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("race-over ", 0) == 0) return line;
    return "";
}

// The first frame at or after `from` whose countdown step is `step`; -1 if none.
long FirstStep(int step, long from = 1)
{
    for (long i = from; i <= static_cast<long>(sRun.frames.size()); ++i)
        if (sRun.frames[static_cast<size_t>(i - 1)].hud.countdown == step) return i;
    return -1;
}

const HudFrameSeen& SeenAfter(long frame) { return sRun.frames[static_cast<size_t>(frame - 1)]; }

long FirstFinished()
{
    for (long i = 1; i <= static_cast<long>(sRun.frames.size()); ++i)
        if (SeenAfter(i).finished) return i;
    return -1;
}

class DemoRaceHud : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        MakeWayForGameStartUp();  // start-up makes the game's own
        sRoot = PrepareHeadlessDemoRace("demo_race_hud", false);
        OSHostUseVirtualClock(true);
        SkipFE = 1;
        MainStartup(0, nullptr);
        RaceResultListen();
        const Dudaza::HHANDLER countdown = Dudaza::Handler::Create(&OnCountdownDone, EventSys::Hash32("Gameplay"), 0);
        HostRunStats stats;
        HostRunFrames(HudFrame, HudRunDone, kHudFramesAtMost, &stats);
        Dudaza::Handler::Destroy(countdown);
        gTheDALManager.SetInt(DALManager::kMetricUnits, 0);
    }
    static void TearDownTestSuite()
    {
        MainShutdown();
        SkipFE = 0;
        fs::remove_all(sRoot);
    }
    void SetUp() override
    {
        ASSERT_GT(sRun.ended, 0) << "the race did not end in " << sRun.frames.size() << " frames";
        ASSERT_GT(sRun.go, 0) << "no GO";
    }
    static fs::path sRoot;
};
fs::path DemoRaceHud::sRoot;

TEST_F(DemoRaceHud, NothingOfTheHudIsDrawnDuringTheWarningScreenAndTheLoads)
{
    long loads = 0;
    for (long i = 1; i <= static_cast<long>(sRun.frames.size()) && !SeenAfter(i).racingFlow; ++i, ++loads)
        EXPECT_EQ(SeenAfter(i).hud.shownObjects, 0) << "frame " << i << ", mask 0x" << std::hex << SeenAfter(i).hud.mask;
    EXPECT_GT(loads, 0);
    EXPECT_LT(loads, sRun.go);
}

// The seconds of world time between the clock the HUD read in frame `from`
// and the one it read in frame `to` (each set by the frame before).
double WorldSecondsBetween(long from, long to)
{
    return static_cast<double>(SeenAfter(to - 1).worldTicks - SeenAfter(from - 1).worldTicks) / OS_TIMER_CLOCK;
}

// "3", "2", "1" a second apart, GO a second after "1" in the frame that
// releases the race, idle two seconds later. A second is 60 frames of world
// time, which the simulation's clock sums in single precision: a step comes
// in the first frame at least a second after the last, the 60th or the 61st.
// A stall or a perfect launch of the player's car hides the countdown and
// holds it at GO while the flag stands: the demo race's throttle, held
// through GO, misses the launch.
TEST_F(DemoRaceHud, TheCountdownShowsThreeTwoOneAndGoASecondApartAndGoReleasesTheRace)
{
    const long three = FirstStep(3), two = FirstStep(2), one = FirstStep(1), go = sRun.go;
    ASSERT_GT(three, 0);
    ASSERT_GT(go, one);
    struct Gap {
        long from, to;
        double seconds;
    };
    std::vector<Gap> gaps = {Gap{three, two, 1.0}, Gap{two, one, 1.0}, Gap{one, go, 1.0}};
    const long last = static_cast<long>(sRun.frames.size());
    long flagged = -1;
    for (long i = go; i <= last && flagged < 0; ++i)
        if (SeenAfter(i).launchFlagged) flagged = i;
    const long idle = FirstStep(-1, go);
    if (flagged > 0 && flagged < go + 120) {
        long held = flagged;
        while (held <= last && SeenAfter(held).launchFlagged) ++held;
        for (long i = flagged; i < held; ++i) ASSERT_EQ(SeenAfter(i).hud.countdown, 0) << "frame " << i;
        // The player's flasher says why, in the demo's own words.
        long told = -1;
        for (long i = flagged; i < std::min(held, flagged + 10) && told < 0; ++i)
            if (SeenAfter(i).hud.messageShown && SeenAfter(i).hud.header == "Missed launch!") told = i;
        EXPECT_GT(told, 0) << "the missed launch's flasher, frame " << flagged << ": " << SeenAfter(flagged).hud.header;
        if (held <= last) {
            EXPECT_EQ(idle, held) << "idle once the flag falls";
        }
    } else {
        ASSERT_GT(idle, go);
        gaps.push_back(Gap{go, idle, 2.0});
    }
    for (const Gap& g : gaps) {
        SCOPED_TRACE("frames " + std::to_string(g.from) + " to " + std::to_string(g.to));
        EXPECT_GE(WorldSecondsBetween(g.from, g.to), g.seconds);
        EXPECT_LT(WorldSecondsBetween(g.from, g.to - 1), g.seconds) << "the step came a frame late";
        EXPECT_GE(g.to - g.from, static_cast<long>(60 * g.seconds));
        EXPECT_LE(g.to - g.from, static_cast<long>(60 * g.seconds) + 1);
    }
    EXPECT_EQ(sRun.countdownDone, go) << "MCountdownDone reaches Gameplay in the GO frame";
    EXPECT_EQ(SeenAfter(go).state, "racing");
    EXPECT_EQ(SeenAfter(go - 1).state, "countdown");
    EXPECT_EQ(SeenAfter(three - 1).hud.countdown, -1) << "the countdown starts at 3";
    struct Step {
        long frame;
        const char* text;
        const char* texture;
    };
    // GO keeps the last number printed and shows its own picture.
    for (const Step& s : {Step{three, "3", "COUNTDOWN_3"}, Step{two, "2", "COUNTDOWN_2"}, Step{one, "1", "COUNTDOWN_1"},
                          Step{go, "1", "COUNTDOWN_GO"}}) {
        SCOPED_TRACE(s.texture);
        EXPECT_EQ(SeenAfter(s.frame).hud.countdownText, s.text);
        EXPECT_EQ(SeenAfter(s.frame).hud.countdownIcon, bStringHash(s.texture));
        EXPECT_NE(SeenAfter(s.frame).hud.mask & 0x10, 0u) << "the countdown is shown";
    }
}

// From GO to the finish: the sprint's elements, no race information, and the
// player's speed truncated in the units of the option.
TEST_F(DemoRaceHud, FromGoToTheFinishTheSprintsElementsShowTheSpeedInTheChosenUnits)
{
    const long finish = FirstFinished();
    ASSERT_GT(finish, sRun.go + kMetricTo) << "the metric stretch lies in the racing";
    long minimapFrames = 0, metricFrames = 0, wrongMask = 0, wrongSpeed = 0, raceInformation = 0;
    std::string firstWrong;
    for (long i = sRun.go; i < finish; ++i) {
        const HudFrameSeen& f = SeenAfter(i);
        const unsigned long long want = f.minimapLoaded ? kRacingMask : kRacingMaskNoMinimap;
        minimapFrames += f.minimapLoaded;
        if (f.hud.mask != want && wrongMask++ == 0)
            firstWrong = "frame " + std::to_string(i) + " mask " + std::to_string(f.hud.mask);
        const int digits = static_cast<int>(std::fabs(f.speed * (f.metric ? kKmh : kMph)));
        if (f.hud.speed != std::to_string(digits) && wrongSpeed++ == 0)
            firstWrong += " frame " + std::to_string(i) + " shows " + f.hud.speed + " for " + std::to_string(f.speed) + " m/s";
        if (f.metric) {
            ++metricFrames;
            EXPECT_EQ(f.hud.units, "KM/H") << "frame " << i;
        } else {
            EXPECT_EQ(f.hud.units, "MPH") << "frame " << i;
        }
    }
    EXPECT_EQ(wrongMask, 0) << firstWrong;
    EXPECT_EQ(wrongSpeed, 0) << firstWrong;
    // A sprint has no race block: its package's "1"s (the position, the lap) are never drawn, from the
    // loads to the results.
    for (long i = 1; i <= static_cast<long>(sRun.frames.size()); ++i) raceInformation += SeenAfter(i).hud.raceInformationShown;
    EXPECT_EQ(raceInformation, 0) << "frames with the race block drawn";
    EXPECT_GT(minimapFrames, 0) << "the minimap's texture loads before the finish";
    EXPECT_EQ(metricFrames, kMetricTo - kMetricFrom);
    EXPECT_GT(std::stoi(SeenAfter(finish - 1).hud.speed), 20) << "the player drives at speed to the line";
}

// After the finish only the messages; the race-over message of the demo
// race, which has a time limit, is the finished text alone (the exceeded
// text only for a time beyond the limit).
TEST_F(DemoRaceHud, AfterTheFinishTheRaceOverMessageShowsTheFinishedText)
{
    const long finish = FirstFinished();
    ASSERT_GT(finish, 0);
    // The rivals still racing, the message stays until the race ends.
    long racing = 0;
    for (long i = finish; i <= static_cast<long>(sRun.frames.size()) && SeenAfter(i).state == "racing"; ++i, ++racing)
        ASSERT_EQ(SeenAfter(i).hud.mask, kFinishedMask) << "frame " << i;
    EXPECT_GT(racing, 0);
    EXPECT_NE(SeenAfter(finish - 1).hud.mask, kFinishedMask);
    long shown = -1;
    for (long i = finish; i <= static_cast<long>(sRun.frames.size()) && shown < 0; ++i)
        if (SeenAfter(i).hud.messageShown && SeenAfter(i).hud.header == GetLocalizedString(kRaceFinishedText)) shown = i;
    EXPECT_EQ(shown, finish) << "the race-over message shows in the frame of the finish";
    EXPECT_EQ(std::string(GetLocalizedString(kRaceFinishedText)), "Race finished!");
    int limited = 0;
    float limit = 0.0f;
    ASSERT_TRUE(gTheDALManager.GetInt(kTimeLimitedId, limited));
    EXPECT_EQ(limited, 1);
    ASSERT_TRUE(gTheDALManager.GetFloat(kTimeLimitId, limit, static_cast<int>(sRun.eventHash)));
    EXPECT_LT(sRun.playerTime, limit);
    const HudFrameSeen& last = SeenAfter(finish + racing - 1);
    EXPECT_EQ(last.hud.header, "Race finished!") << "the message loops on to the race's end";
    EXPECT_EQ(last.hud.body, "");
    EXPECT_TRUE(last.hud.messageShown);
    // The race hands over to its post-race flow once the last racer is home.
    EXPECT_EQ(sRun.ended, finish + racing) << "the race's last racing frame is " << finish + racing - 1;
}

// From the finish the HUD shows the messages alone, and goes out once as
// the results take over: no frame of it between their call and their screen.
TEST_F(DemoRaceHud, TheHudGoesOutOnceAsTheResultsOpen)
{
    const long finish = FirstFinished();
    ASSERT_GT(finish, 0);
    std::vector<unsigned long long> masks;
    for (long i = finish; i <= static_cast<long>(sRun.frames.size()); ++i) masks.push_back(SeenAfter(i).hud.mask);
    EXPECT_EQ(MaskSteps(masks), "0x84 0x0");
    ASSERT_FALSE(sRun.resultRows.empty()) << "the results are up in the run";
}

// The race is on from GO until it hands over to its results, and off from
// then: a car reset after the end no longer keeps to the race's lanes.
TEST_F(DemoRaceHud, TheRaceIsMarkedOnFromGoUntilItsResultsTakeOver)
{
    ASSERT_GT(sRun.countdownDone, 0);
    for (long i = 1; i < sRun.countdownDone; ++i) ASSERT_FALSE(SeenAfter(i).activelyRacing) << "frame " << i;
    for (long i = sRun.countdownDone; i < sRun.ended; ++i) ASSERT_TRUE(SeenAfter(i).activelyRacing) << "frame " << i;
    for (long i = sRun.ended + 1; i <= static_cast<long>(sRun.frames.size()); ++i)
        ASSERT_FALSE(SeenAfter(i).activelyRacing) << "frame " << i << ", the results up from frame " << sRun.ended;
}

// The race-over message drawn over the race, as pinned (updating, the pin
// is rewritten; the picture is left in the test's temporary folder to look at).
TEST_F(DemoRaceHud, TheRaceOverMessageDrawnOverTheRaceIsThePinnedPicture)
{
    ASSERT_EQ(sRun.shotWidth, 640u);
    ASSERT_EQ(sRun.shotHeight, 480u);
    const std::string line = "race-over " + std::to_string(kDrawnFramesAfterTheEnd) + " " +
                             Sha256Hex(std::string(sRun.raceOverShot.begin(), sRun.raceOverShot.end()));
    if (Updating()) {
        const std::string png = testing::TempDir() + "demo-race-hud-over.png";
        GXHostWritePng(png.c_str(), sRun.raceOverShot.data(), sRun.shotWidth, sRun.shotHeight);
        std::ofstream out(RaceOverShotPath(), std::ios::trunc);
        out << "# The demo race's last frames drawn in the test's process: the frames after the race's end\n"
               "# and the SHA-256 of the RGB rows of the picture shown then. make golden rewrites this file.\n"
            << line << "\n";
        EXPECT_TRUE(static_cast<bool>(out)) << RaceOverShotPath();
        std::printf("the race-over picture: %s\n", png.c_str());
        return;
    }
    EXPECT_EQ(line, GoldenRaceOverShot()) << "the picture changed: look at it, then make golden";
}

// The results over the race: each racer's own finishing time, as zyl prints
// it (the race has a time limit, whose time left is the same for all), and
// the player named as the race names its driver.
TEST_F(DemoRaceHud, TheResultsShowEachRacersOwnTimeAndThePlayersName)
{
    ASSERT_EQ(sRun.resultRows.size(), 4u) << "the results are not up " << kDrawnFramesAfterTheEnd << " frames after the end";
    std::set<std::string> values;
    int players = 0;
    for (const ResultsRowSeen& row : sRun.resultRows) {
        SCOPED_TRACE(row.racerName);
        EXPECT_NE(row.name, "");
        EXPECT_EQ(row.name, row.racerName);
        // The line "PLACE. NAME CAR TIME s ..." of the printed result.
        const std::string line = std::to_string(row.place) + ". " + row.racerName + " ";
        const size_t at = sRun.result.find(line);
        ASSERT_NE(at, std::string::npos) << sRun.result;
        const size_t seconds = sRun.result.find(" s ", at);
        const size_t time = sRun.result.rfind(' ', seconds - 1) + 1;
        const double printed = std::stod(sRun.result.substr(time, seconds - time));
        EXPECT_NEAR(ResultClockSeconds(row.value), printed, 0.0101) << row.value;
        values.insert(row.value);
        players += row.local;
    }
    EXPECT_EQ(values.size(), sRun.resultRows.size()) << "racers share a time";
    EXPECT_EQ(players, 1);
    EXPECT_NE(sRun.result.find(". Driver "), std::string::npos) << "the player's name in the printed result";
}

// The HUD reads the race and never changes it, the metric stretch included.
TEST_F(DemoRaceHud, TheRaceEndsWithTheResultOfZylsRun)
{
    const std::string golden = GoldenResult();
    ASSERT_NE(golden, "") << "no result in the golden file";
    EXPECT_EQ(sRun.result, golden);
}

}  // namespace
}  // namespace demo_race_hud
