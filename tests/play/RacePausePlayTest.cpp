// The pause menu in a race, as a player uses it: the game program run as a
// child on the demo disc from power-on, into the quick race (the menus as
// fe-to-race.txt presses them) or into the career's first event (as
// career-demo.txt presses them, a new profile named on the way). Once the
// race runs, PLUS pauses it and A on the lit "Resume" lets it go on; PLUS
// again, the D-pad one down the list to "Restart race", A, and OK in the
// question: the cars go back to the grid and the countdown runs again; PLUS
// once the race runs again, the D-pad up round to "Quit race", A, and OK:
// the race is left for the front end. The career's quit leads to the career
// screen, where B goes back to the main menu; the profile named on the way
// is kept: the next start's Career opens the career screen, not the
// new-profile screen.
//
// The remote is the keyboard's, in the wheel: held sideways, its D-pad is
// turned a quarter in the pause menu, so that LEFT goes down the list and
// RIGHT up it, and RIGHT moves from the question's Cancel to its OK. The
// menu's controls and settings pages are walked in the quick race too.
//   zyl --virtual-clock --no-draw --verbose --input SCRIPT --frames N
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/play/QuickRacePlay.h"

namespace fs = std::filesystem;
using namespace demo_game;

namespace race_pause_play {

constexpr const char* kPause = "FePauseMain.fng";
constexpr const char* kVignette = "Vignetting.fng";
constexpr const char* kQuestion = "FeDialog.fng";
constexpr const char* kCareerScreen = "screens/CareerMode/CareerMode";
constexpr const char* kNewProfileScreen = "screens/Profile/NewProfile";
// A press lasts two frames and comes a second after the one before; a screen
// change within a few frames of its press.
constexpr long kPressFrames = 2, kBetweenPresses = 60, kTakenWithin = 4;
// The restarted race's intro and countdown, and the front end's load after a quit.
constexpr long kRestartFrames = 560, kToMenusFrames = 400;

// The presses of one pause road from frame `at` (the race running), each at
// the frame noted in `frames` as it is added.
struct PauseRoad {
    std::string lines;
    std::vector<long> presses;  // the frame of each press, in order
    long end = 0;               // the last frame the road needs

    void Press(long frame, const char* buttons)
    {
        lines += std::to_string(frame) + " remote0 buttons=" + buttons + "\n" + std::to_string(frame + kPressFrames) +
                 " remote0\n";
        presses.push_back(frame);
    }
};

// PLUS, A (resume); PLUS, LEFT, A, RIGHT, A (restart); PLUS, RIGHT, A, RIGHT,
// A (quit); then, for the career, B on the career screen.
PauseRoad PauseResumeRestartQuit(long at, bool career)
{
    PauseRoad road;
    long frame = at;
    const auto next = [&](const char* buttons, long wait = kBetweenPresses) {
        road.Press(frame, buttons);
        frame += wait;
    };
    next("PLUS", 2 * kBetweenPresses);
    next("A", 2 * kBetweenPresses);
    for (const char* press : {"PLUS", "LEFT", "A", "RIGHT"}) next(press);
    next("A", kRestartFrames);
    for (const char* press : {"PLUS", "RIGHT", "A", "RIGHT"}) next(press);
    next("A", kToMenusFrames);
    if (career) next("B", kToMenusFrames);
    road.end = frame;
    return road;
}

struct Case {
    const char* name;
    bool career;
    long racingAt;  // a little after GO
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class RacePause : public testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        const Case& c = GetParam();
        root = fs::path(testing::TempDir()) / ("race_pause_" + std::string(c.name) + "_" + std::to_string(getpid()));
        road = PauseResumeRestartQuit(c.racingAt, c.career);
        // The career's road from power-on to its first event started (A on the career screen).
        const std::string menus = c.career ? quick_race::ScriptUntil(std::string(ZYL_DEMO_DATA_DIR) + "/input/career-demo.txt", 2432)
                                           : quick_race::ReadText(quick_race::MenusScript());
        run = quick_race::PlayFromPowerOn(root, road.lines, road.end, menus);
        events = ReadRoad(run.errors);
        ASSERT_NE(run.status, -1) << "the demo disc was not built or the program not run";
    }
    void TearDown() override { fs::remove_all(root); }

    // The frame of the first `what` at or after `from`, -1 when none.
    long After(long from, const std::string& what) const
    {
        for (const RoadEvent& e : events)
            if (e.frame >= from && e.what == what) return e.frame;
        return -1;
    }
    // `what` happens within a few frames of press `n`.
    void ExpectTaken(size_t n, const std::string& what) const
    {
        const long press = road.presses.at(n);
        const long at = After(press, what);
        EXPECT_GE(at, 0) << what << " after the press at " << press;
        EXPECT_LE(at, press + kTakenWithin) << what << " after the press at " << press;
    }

    fs::path root;
    PauseRoad road;
    ZylRun run;
    std::vector<RoadEvent> events;
};

TEST_P(RacePause, PauseResumePauseRestartPauseQuitEndsInTheMainMenu)
{
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(GameFlowStates(events), quick_race::FlowThereAndBack());
    const std::string pushed = std::string("pushes package ") + kPause, popped = std::string("pops package ") + kPause;
    const std::string asked = std::string("pushes package ") + kQuestion,
                      answered = std::string("pops package ") + kQuestion;
    // The race runs when the first PLUS comes.
    EXPECT_EQ(MissingInOrder(events, {"game flow GAMEFLOW_STATE_RACING", "race racing"}), "");
    EXPECT_LT(FrameOf(events, "race racing"), road.presses[0]);

    // Pause: the menu over the vignette; A on Resume leaves it and the race goes on.
    ExpectTaken(0, std::string("pushes package ") + kVignette);
    ExpectTaken(0, pushed);
    ExpectTaken(1, popped);
    ExpectTaken(1, std::string("pops package ") + kVignette);
    for (const RoadEvent& e : events) {
        if (e.frame > road.presses[0] && e.frame < road.presses[2]) {
            EXPECT_NE(e.what.rfind("race ", 0), 0u) << e.what;
        }
    }

    // Pause, down to Restart, A: the question; OK: the menu leaves and the race counts down again.
    ExpectTaken(2, pushed);
    ExpectTaken(4, asked);
    EXPECT_GE(After(road.presses[4], popped), road.presses[6]) << "the menu stays up while the question is asked";
    ExpectTaken(6, answered);
    ExpectTaken(6, popped);
    ExpectTaken(6, "race countdown");
    const long racingAgain = After(road.presses[6], "race racing");
    ASSERT_GE(racingAgain, 0) << "the restarted race never ran";
    EXPECT_LT(racingAgain, road.presses[7]);

    // Pause, up round to Quit, A, OK: the track unloads and the front end comes back.
    ExpectTaken(7, pushed);
    ExpectTaken(9, asked);
    ExpectTaken(11, answered);
    ExpectTaken(11, "game flow GAMEFLOW_STATE_UNLOADING_TRACK");
    const long frontEnd = After(road.presses[11], "game flow GAMEFLOW_STATE_IN_FRONTEND");
    ASSERT_GE(frontEnd, 0);
    if (GetParam().career) {
        // The career's quit leads to the career screen; B goes back from there.
        EXPECT_GE(After(frontEnd, std::string("screen ") + kCareerScreen), 0);
        EXPECT_GE(After(road.presses[12], std::string("screen ") + quick_race::kMainMenu), 0);
    }
    const RoadPoint end = RoadAt(events, road.end);
    EXPECT_EQ(end.state, "GAMEFLOW_STATE_IN_FRONTEND");
    EXPECT_EQ(end.screen, quick_race::kMainMenu);
    for (const char* gone : {kPause, kVignette, kQuestion, "HUD_SingleRace.fng"})
        EXPECT_EQ(end.packages.count(gone), 0u) << gone;

    EXPECT_EQ(LinesWith(run.errors, "INVALID ROAD NAV"), std::vector<std::string>{});
    EXPECT_EQ(MissingTexts(run.errors), std::vector<std::string>{});
    EXPECT_EQ(LinesWith(run.errors, "Assertion"), std::vector<std::string>{});

    if (!GetParam().career) return;
    // The next start, on the same save, as far as the career screen.
    constexpr long kCareerAgainFrames = 800;
    const ZylRun again = quick_race::PlayOn(
        root, quick_race::ReadText(std::string(ZYL_DEMO_DATA_DIR) + "/input/career-open.txt"), kCareerAgainFrames);
    EXPECT_EQ(again.status, 0) << again.out;
    const std::vector<RoadEvent> next = ReadRoad(again.errors);
    EXPECT_GE(FrameOf(next, std::string("screen ") + kCareerScreen), 0) << "the career screen";
    EXPECT_EQ(FrameOf(next, std::string("screen ") + kNewProfileScreen), -1) << "the profile was lost";
}

// GO at about frame 2670 in the quick race and at 2824 in the career's event.
INSTANTIATE_TEST_SUITE_P(Races, RacePause,
                         testing::Values(Case{"QuickRace", false, 2800}, Case{"CareerRace", true, 3000}),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace race_pause_play

namespace race_pause_pages {

// The pause menu's other pages in the quick race: PLUS, the D-pad two down
// to "Controls", A: the controls page; B back; one more down to "Settings",
// A: the settings page; DOWN steps the music volume (10 round to 0); B saves
// the profiles and the menu comes back; B again resumes the race.
class RacePausePages : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sRoot = fs::path(testing::TempDir()) / ("race_pause_pages_" + std::to_string(getpid()));
        long frame = kRacingAt;
        for (const char* press : {"PLUS", "LEFT", "LEFT", "A", "B", "LEFT", "A", "DOWN", "B", "B"}) {
            sRoad.Press(frame, press);
            frame += race_pause_play::kBetweenPresses;
        }
        sRoad.end = frame + race_pause_play::kBetweenPresses;
        sRun = quick_race::PlayFromPowerOn(sRoot, sRoad.lines, sRoad.end);
        sEvents = ReadRoad(sRun.errors);
    }
    static void TearDownTestSuite() { fs::remove_all(sRoot); }
    void SetUp() override { ASSERT_NE(sRun.status, -1) << "the demo disc was not built or the program not run"; }

    static constexpr long kRacingAt = 2800;
    static inline fs::path sRoot;
    static inline race_pause_play::PauseRoad sRoad;
    static inline ZylRun sRun;
    static inline std::vector<RoadEvent> sEvents;
};

TEST_F(RacePausePages, TheControlsAndSettingsPagesOpenAndLeavingTheSettingsSavesThem)
{
    EXPECT_EQ(sRun.status, 0) << sRun.out;
    const std::string pushed = std::string("pushes package ") + race_pause_play::kPause;
    const std::string popped = std::string("pops package ") + race_pause_play::kPause;
    const long opened = FrameOf(sEvents, pushed);
    ASSERT_GE(opened, sRoad.presses[0]);
    EXPECT_LE(opened, sRoad.presses[0] + race_pause_play::kTakenWithin);
    // The pages are the menu's own: it stays up until the last B resumes the race.
    const long closed = FrameOf(sEvents, popped);
    EXPECT_GE(closed, sRoad.presses[9]) << "the menu left before the last B";
    EXPECT_LE(closed, sRoad.presses[9] + race_pause_play::kTakenWithin);
    // Leaving the settings page saves the profiles, with the autosave icon up meanwhile.
    bool saved = false;
    for (const std::string& line : LinesWith(sRun.errors, "changes the save folder")) {
        long frame = -1;
        saved = saved || (std::sscanf(line.c_str(), "zyl: frame %ld", &frame) == 1 && frame > sRoad.presses[8] &&
                          frame < sRoad.presses[9]);
    }
    EXPECT_TRUE(saved) << "no save after leaving the settings page";
    long icon = -1;
    for (const RoadEvent& e : sEvents)
        if (icon < 0 && e.frame >= sRoad.presses[8] && e.what == "pushes package Autosave_Overlay.fng") icon = e.frame;
    EXPECT_GE(icon, sRoad.presses[8]) << "no autosave icon";
    EXPECT_LE(icon, sRoad.presses[8] + race_pause_play::kTakenWithin);
    // The race went on after the pause, and nothing else happened to it.
    EXPECT_EQ(RoadAt(sEvents, sRoad.end).state, "GAMEFLOW_STATE_RACING");
    EXPECT_EQ(LinesWith(sRun.errors, "Assertion"), std::vector<std::string>{});
    EXPECT_EQ(LinesWith(sRun.errors, "INVALID ROAD NAV"), std::vector<std::string>{});
    // The pages' texts, the controls page's labels among them, are all on the disc.
    EXPECT_EQ(MissingTexts(sRun.errors), std::vector<std::string>{});
}

}  // namespace race_pause_pages
