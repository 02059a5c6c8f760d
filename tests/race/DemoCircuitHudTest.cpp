// The demo circuit ("demo02", two laps) started directly in this process, as
// zyl --skip-fe --virtual-clock runs a race, with the player's car driven by
// its AI, and looked at after every frame: the race information shows the
// player's place with its suffix and the lap "1" of "/2", the final-lap
// banner once, on the first frame of the last lap, and a lap clock that counts
// up; at the end the race-over message, then the results: each racer on the
// row of its place, the player's cash with grouped digits, and the stars of
// the place (3, 2, 1 or none) drawn and counted into the summary. A few
// pictures are pinned by their digests (tests/race/golden/demo-circuit-hud.txt,
// rewritten by make golden).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/Timer.h"
#include "core/hash/bStringHash.h"
#include "database/DALManager.h"
#include "frontend/FEManager.h"
#include "frontend/cFEng.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEObject.h"
#include "frontend/flows/FEBundleStateManager.h"
#include "frontend/flows/FEPostRaceStateManager.h"
#include "frontend/localization/Localization.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "host/gx/GX.h"
#include "host/gx/GXHostFrameOutput.h"
#include "host/gx/GXRaster.h"
#include "main/RaceResult.h"
#include "main/SkipFEOverride.h"
#include "menus/ingame/FePostRaceResults.h"
#include "support/Sha256.h"
#include "tests/race/DemoRaceHud.h"
#include "tests/race/HeadlessDemoRace.h"

namespace fs = std::filesystem;

namespace demo_circuit_hud {
namespace {

using demo_race_hud::HudLook;
using demo_race_hud::LookAtHud;
using demo_race_hud::PlayerHud;
using demo_race_hud::PlayerRacerInfo;
using demo_race_hud::TextOfString;

constexpr const char* kEventId = "demo02";
constexpr int kLaps = 2;
constexpr long kFramesAtMost = 40000;

// Frames drawn whole before each pinned picture: the rest of the run is headless.
constexpr long kDrawnBefore = 4;
// The pinned moments: into the first lap, the final-lap banner faded in, the
// results' positions page and their objective page played in.
constexpr long kRaceInfoAfterGo = 600;
constexpr long kBannerAfterLapTwo = 45;
// The banner script's ticks in its first frame, at the most: a frame and a bit.
constexpr long kBannerStartTicks = 25;
constexpr long kPageSettles = 90;
constexpr const char* kGoldenName = "demo-circuit-hud.txt";
// The race's name for a driver whose profile has none.
constexpr unsigned int kDriverName = 0x393CA814u;
// The HUD's mask while it shows the ready prompt alone.
constexpr unsigned long long kReadyMask = 0x400;

struct FrameSeen {
    HudLook hud;
    std::string state;  // the race activity's
    std::string position, suffix, lap, laps, lapClock;
    bool finalLapShown = false;        // an object of the banner drawn
    unsigned long finalLapScript = 0;  // the banner group's current script
    long finalLapTime = 0;             // and its time
    int ranking = 0, lapsCompleted = 0;
    float lapTime = 0.0f;
    bool finished = false;
    bool resultsUp = false;
    int promptShown = 0;  // objects of the ready prompts drawn, either prompt
    bool activelyRacing = false;  // the race status marks the race as on
};

// A row of the results' table as drawn: its group's place and alpha, the
// racer's name and value, and the rank number drawn at that place.
struct ResultRow {
    int racer = -1, place = 0;
    float y = 0.0f;
    int alpha = 0;
    std::string name, value, rankAtRow;
};

struct Shot {
    const char* name;
    long frame;
    std::vector<u8> rgb;
    u32 width = 0, height = 0;
};

struct CircuitRun {
    std::vector<FrameSeen> frames;  // frames[i] is the look after frame i + 1
    long go = -1;                   // the first racing frame
    long lapTwo = -1;               // the first frame the player's racer is on lap 2
    long ended = -1;                // the frame the race entered its post-race flow
    long resultsOpen = -1;          // the first frame the results screen had control
    long starsPage = -1;            // the frame the objective page played in
    long summary = -1;              // the frame the next page played in, the stars counted
    int phase = 0;                  // of the results: 0 positions, 1 objective, 2 best lap, 3 done
    int place = 0;                  // the player's
    std::vector<ResultRow> rows;
    std::vector<demo_race_hud::ResultsRowSeen> resultRows;
    std::vector<std::string> rankTexts;  // every rank number drawn on the positions page
    std::string cash;
    std::string objectiveStars, summaryStars;  // G for a glowing star, o for one off, per slot
    int starsToAward = 0;
    unsigned int awardedStars = 0;
    std::vector<Shot> shots;
};
CircuitRun sRun;

FEObject* HudObject(const char* name)
{
    FEngHud* hud = PlayerHud();
    return hud != nullptr ? FE::Object::FindObject(hud->pPackageName, FEHashUpper(name)) : nullptr;
}

std::string HudText(const char* name) { return TextOfString(HudObject(name)); }

const char* kResultsPackage = "FePostRaceResults.fng";

FEObject* ResultsObject(const std::string& name) { return FE::Object::FindObject(kResultsPackage, FEHashUpper(name.c_str())); }

bool ResultsUp() { return FePostRaceResults::sInstance != nullptr && cFEng::Get()->IsPackageInControl(kResultsPackage); }

// G for each star image that glows, o for each that is off, ? otherwise.
std::string Stars(const char* format, int player)
{
    std::string out;
    for (int s = 1; s <= 3; ++s) {
        char name[48];
        std::snprintf(name, sizeof(name), format, s, player);
        const FEObject* star = ResultsObject(name);
        const unsigned long handle = star != nullptr ? star->Handle : 0;
        out += handle == bStringHashUpper("STAR_GLOW") ? 'G' : handle == bStringHashUpper("STAR_OFF") ? 'o' : '?';
    }
    return out;
}

std::string Numbered(const char* format, int n)
{
    char name[48];
    std::snprintf(name, sizeof(name), format, n);
    return name;
}

void LookAtPositions()
{
    CircuitRun& r = sRun;
    const GRaceStatus* race = GRaceStatus::fObj;
    for (int i = 0; race != nullptr && i < race->GetNumRacers(); ++i) {
        ResultRow row;
        row.racer = i;
        row.place = race->mRacerInfo[i].mRanking;
        if (const FEObject* group = ResultsObject(Numbered("PLAYER_GROUP_%d", i + 1))) {
            row.y = group->GetObjData()->Pos.y;
            row.alpha = group->GetObjData()->Col.a;
        }
        row.name = TextOfString(ResultsObject(Numbered("PLAYER_TEXT_%d", i + 1)));
        row.value = TextOfString(ResultsObject(Numbered("PLAYER_TIME_TEXT_%d", i + 1)));
        // The rank number drawn level with the row.
        for (int n = 1; n <= 8; ++n) {
            const FEObject* rank = ResultsObject(Numbered("RANKING_TEXT_%d", n));
            if (rank == nullptr || rank->GetObjData()->Col.a == 0) continue;
            const float y = rank->GetObjData()->Pos.y;
            if (y > row.y - 1.0f && y < row.y + 1.0f) row.rankAtRow = TextOfString(rank);
        }
        r.rows.push_back(row);
    }
    for (int n = 1; n <= 8; ++n) {
        const FEObject* rank = ResultsObject(Numbered("RANKING_TEXT_%d", n));
        if (rank != nullptr && rank->GetObjData()->Col.a > 0 && !(rank->Flags & FF_Hidden)) r.rankTexts.push_back(TextOfString(rank));
    }
    r.cash = TextOfString(ResultsObject("PLAYER_PTS_1"));
    r.resultRows = demo_race_hud::LookAtResultsRows();
    if (const GRacerInfo* player = PlayerRacerInfo()) r.place = player->mRanking;
}

// Between the pictures the run is headless, not undrawn: what the game reads
// back is still drawn, so the skins composited while the cars load are there
// (undrawn, they stay black).
void SetDrawing(bool on) { GXHostSetHeadless(!on); }

// The results' pages, walked with accept as the player would.
void ResultsStep(long frame)
{
    CircuitRun& r = sRun;
    FePostRaceResults* results = FePostRaceResults::sInstance;
    FEManager* fe = FEManager::mInstance;
    if (results == nullptr || fe == nullptr) return;
    if (r.phase == 0 && frame == r.resultsOpen + kPageSettles) {
        LookAtPositions();
        r.phase = 1;
        fe->OnPadAccept();
    } else if (r.phase == 1 && r.starsPage < 0 && results->mCurrentScreen == eRESULTSCREEN_POSITION_STARS &&
               results->mButtonAcceptAllowed) {
        r.starsPage = frame;
        for (const eStarAwardState s : results->mStarsToAward[0]) r.starsToAward += s == eSTARAWARD_NOW;
        r.shots.push_back({"results-stars", frame + kPageSettles, {}, 0, 0});
    } else if (r.phase == 1 && r.starsPage > 0 && frame == r.starsPage + kPageSettles) {
        r.objectiveStars = Stars("OBJECTIVE_STAR%d_PLAYER%d", 1);
        r.phase = 2;
        fe->OnPadAccept();
    } else if (r.phase == 2 && results->mCurrentScreen == eRESULTSCREEN_BESTLAP && results->mButtonAcceptAllowed) {
        r.summary = frame;
        r.awardedStars = results->mNumberOfAwardedStars[0];
        r.summaryStars = Stars("SUMMARY_STAR%d_PLAYER%d", 1);
        r.phase = 3;
    }
}

void CircuitFrame()
{
    CircuitRun& r = sRun;
    const long frame = static_cast<long>(r.frames.size()) + 1;
    for (const Shot& shot : r.shots)
        if (frame == shot.frame - kDrawnBefore) SetDrawing(true);
    MainRunFrame();
    FrameSeen f;
    f.hud = LookAtHud();
    const char* state = RaceActivityState();
    f.state = state != nullptr ? state : "";
    f.position = HudText("RACE_POSITION_NUM");
    f.suffix = HudText("RACE_POSITION_TEXT");
    f.lap = HudText("ZYL09_RACE_INFO");
    f.laps = HudText("LAP_NUMBER_TEXT");
    f.lapClock = HudText("RACE_INFO_CURRENT_LAP_TIME");
    if (FEngHud* hud = PlayerHud()) {
        f.finalLapShown = demo_race_hud::ShownHudObjects(hud->pPackageName, "FINAL_LAP_GROUP") > 0;
        f.promptShown = demo_race_hud::ShownHudObjects(hud->pPackageName, "CONFIRM") +
                        demo_race_hud::ShownHudObjects(hud->pPackageName, "CONFIRM_TUTORIAL");
    }
    if (const FEObject* banner = HudObject("FINAL_LAP_GROUP"); banner != nullptr && banner->pCurrentScript != nullptr) {
        f.finalLapScript = banner->pCurrentScript->ID;
        f.finalLapTime = banner->pCurrentScript->CurTime;
    }
    if (const GRacerInfo* racer = PlayerRacerInfo()) {
        f.ranking = racer->mRanking;
        f.lapsCompleted = racer->mLapsCompleted;
        f.lapTime = racer->mLapTimer.GetTime();
        f.finished = racer->GetFinishReason() != 0;
    }
    f.resultsUp = ResultsUp();
    f.activelyRacing = GRaceStatus::fObj != nullptr && GRaceStatus::fObj->mActivelyRacing;
    if (r.go < 0 && f.state == "racing") {
        r.go = frame;
        r.shots.push_back({"race-info", frame + kRaceInfoAfterGo, {}, 0, 0});
    }
    if (r.lapTwo < 0 && f.lapsCompleted >= 1) {
        r.lapTwo = frame;
        r.shots.push_back({"final-lap", frame + kBannerAfterLapTwo, {}, 0, 0});
    }
    if (r.ended < 0 && RaceResultPostRaceFlowEntered()) r.ended = frame;
    if (r.resultsOpen < 0 && f.resultsUp) {
        r.resultsOpen = frame;
        r.shots.push_back({"results", frame + kPageSettles, {}, 0, 0});
    }
    r.frames.push_back(f);
    for (Shot& shot : r.shots) {
        if (frame != shot.frame) continue;
        GXDrawDone();
        GXHostShownPicture(&shot.rgb, &shot.width, &shot.height);
        SetDrawing(false);
    }
    if (r.resultsOpen > 0) ResultsStep(frame);
}

bool CircuitRunDone() { return sRun.phase == 3; }

const FrameSeen& SeenAfter(long frame) { return sRun.frames[static_cast<size_t>(frame - 1)]; }

long FirstFinished()
{
    for (long i = 1; i <= static_cast<long>(sRun.frames.size()); ++i)
        if (SeenAfter(i).finished) return i;
    return -1;
}

class DemoCircuitHud : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        MakeWayForGameStartUp();  // start-up makes the game's own
        sRaceId = SkipFERaceID.c_str();
        sLaps = SkipFENumLaps;
        sAiDriven = SkipFEAIControlPlayerCar;
        SkipFERaceID = kEventId;
        SkipFENumLaps = kLaps;
        SkipFEAIControlPlayerCar = true;
        sRoot = PrepareHeadlessDemoRace("demo_circuit_hud", true);
        OSHostUseVirtualClock(true);
        SkipFE = 1;
        MainStartup(0, nullptr);
        RaceResultListen();
        HostRunStats stats;
        HostRunFrames(CircuitFrame, CircuitRunDone, kFramesAtMost, &stats);
    }
    static void TearDownTestSuite()
    {
        MainShutdown();
        SkipFE = 0;
        SkipFERaceID = sRaceId.c_str();
        SkipFENumLaps = sLaps;
        SkipFEAIControlPlayerCar = sAiDriven;
        fs::remove_all(sRoot);
    }
    void SetUp() override
    {
        ASSERT_GT(sRun.go, 0) << "the race never started";
        ASSERT_GT(sRun.lapTwo, sRun.go) << "no second lap in " << sRun.frames.size() << " frames";
        ASSERT_GT(FirstFinished(), sRun.lapTwo) << "the player never finished";
    }
    static fs::path sRoot;
    static std::string sRaceId;
    static int sLaps;
    static bool sAiDriven;
};
fs::path DemoCircuitHud::sRoot;
std::string DemoCircuitHud::sRaceId;
int DemoCircuitHud::sLaps = 0;
bool DemoCircuitHud::sAiDriven = false;

// The seconds of a clock text of three two-digit fields, minutes, seconds
// and hundredths below an hour; -1 for anything else.
double ClockSeconds(const std::string& text)
{
    int minutes = 0, seconds = 0, hundredths = 0;
    char a = 0, b = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c%d", &minutes, &a, &seconds, &b, &hundredths) != 5) return -1.0;
    return 60.0 * minutes + seconds + hundredths / 100.0;
}

// The ordinal suffixes' labels by place.
unsigned int SuffixLabel(int place)
{
    static const unsigned int kLabels[] = {0xF15793F7u, 0x3A4C75CBu, 0xF254382Au, 0x1CB84707u,
                                           0xF1576100u, 0xF242EC1Fu, 0x852D874Cu, 0x19EEB388u};
    return place >= 1 && place <= 8 ? kLabels[place - 1] : kLabels[0];
}

bool Updating()
{
    const char* update = std::getenv("ZYL_GOLDEN_UPDATE");
    return update != nullptr && *update != '\0' && *update != '0';
}

std::string GoldenPath() { return std::string(ZYL_GOLDEN_DIR) + "/" + kGoldenName; }

// The golden lines "NAME SHA256", in the order written.
std::map<std::string, std::string> GoldenShots()
{
    std::map<std::string, std::string> shots;
    std::ifstream in(GoldenPath());
    std::string line;
    while (std::getline(in, line)) {
        const size_t space = line.find(' ');
        if (line.empty() || line[0] == '#' || space == std::string::npos) continue;
        shots[line.substr(0, space)] = line.substr(space + 1);
    }
    return shots;
}

// From GO to the player's finish the race information shows every frame:
// the place the race gave the player in the frame before (the rankings come
// after the HUD in a frame) with its suffix, the lap "1" then "2" of "/2".
TEST_F(DemoCircuitHud, TheRaceInformationShowsThePlayersPlaceWithItsSuffixAndTheLapOfTwo)
{
    const long finish = FirstFinished();
    long wrong = 0;
    std::string first;
    std::map<std::string, long> places;  // the places shown, with their frames
    for (long i = sRun.go + 1; i < finish; ++i) {
        const FrameSeen& f = SeenAfter(i);
        const int place = SeenAfter(i - 1).ranking;
        const std::string lap = i < sRun.lapTwo ? "1" : "2";
        const bool right = f.hud.raceInformationShown && (f.hud.mask & demo_race_hud::kRaceInformationBit) != 0 &&
                           f.position == std::to_string(place) && f.suffix == GetLocalizedString(SuffixLabel(place)) &&
                           f.lap == lap && f.laps == "/2";
        if (!right && wrong++ == 0)
            first = "frame " + std::to_string(i) + ": " + f.position + f.suffix + " lap " + f.lap + f.laps + " for place " +
                    std::to_string(place) + " on lap " + lap + (f.hud.raceInformationShown ? "" : ", not drawn");
        ++places[f.position + f.suffix];
    }
    EXPECT_EQ(wrong, 0) << first;
    EXPECT_GT(places.size(), 1u) << "the player's place changes in the race";
    EXPECT_EQ(std::string(GetLocalizedString(SuffixLabel(1))), "st");
    EXPECT_EQ(std::string(GetLocalizedString(SuffixLabel(3))), "rd");
    EXPECT_EQ(SeenAfter(sRun.go).lap + SeenAfter(sRun.go).laps, "1/2") << "GO";
}

// The final-lap banner starts once in the race, in the first frame of the
// last lap, and is drawn in no frame before it.
TEST_F(DemoCircuitHud, TheFinalLapBannerShowsOnceOnTheFirstFrameOfTheLastLap)
{
    const unsigned long show = FEHashUpper("SHOW");
    std::vector<long> starts;
    long drawnBefore = 0;
    for (long i = 2; i <= static_cast<long>(sRun.frames.size()); ++i) {
        const FrameSeen &f = SeenAfter(i), &before = SeenAfter(i - 1);
        // A banner started in this frame (a forced restart too) is no more
        // than a frame into its script.
        if (f.finalLapScript == show && (before.finalLapScript != show || f.finalLapTime <= kBannerStartTicks))
            starts.push_back(i);
        if (i < sRun.lapTwo) drawnBefore += f.finalLapShown;
    }
    EXPECT_EQ(starts, std::vector<long>{sRun.lapTwo});
    EXPECT_EQ(drawnBefore, 0);
    EXPECT_TRUE(SeenAfter(sRun.lapTwo).finalLapShown);
    EXPECT_TRUE(SeenAfter(sRun.lapTwo + kBannerAfterLapTwo).finalLapShown) << "faded in";
    EXPECT_EQ(SeenAfter(sRun.lapTwo).lap, "2");
    EXPECT_EQ(SeenAfter(sRun.lapTwo - 1).lap, "1");
}

// The ready prompt shows only while the HUD shows it alone: the career
// circuit holds the tutorial prompt, and the plain one of the package is
// drawn neither in the loads, nor in the race, nor over the results.
TEST_F(DemoCircuitHud, NeitherReadyPromptIsDrawnOutsideTheReadyMask)
{
    long wrong = 0, first = -1;
    for (long i = 1; i <= static_cast<long>(sRun.frames.size()); ++i) {
        const FrameSeen& f = SeenAfter(i);
        if (f.promptShown > 0 && f.hud.mask != kReadyMask && wrong++ == 0) first = i;
    }
    EXPECT_EQ(wrong, 0) << "first in frame " << first << ", mask 0x" << std::hex << SeenAfter(first > 0 ? first : 1).hud.mask;
    EXPECT_TRUE(SeenAfter(sRun.resultsOpen).resultsUp);
}

// The lap clock counts up with the player's lap timer from GO, starts again
// at the line, and counts up again through the last lap.
TEST_F(DemoCircuitHud, TheLapClockCountsUpWithTheLapAndStartsAgainForTheNext)
{
    const long finish = FirstFinished();
    long wrong = 0;
    std::string first;
    double last = 0.0;
    for (long i = sRun.go + 1; i < finish; ++i) {
        const FrameSeen& f = SeenAfter(i);
        const double clock = ClockSeconds(f.lapClock);
        const double low = (i == sRun.lapTwo ? 0.0 : SeenAfter(i - 1).lapTime) - 0.011, high = f.lapTime + 0.011;
        const bool counting = i == sRun.lapTwo ? clock < 0.05 : clock >= last;
        if ((clock < low || clock > high || !counting) && wrong++ == 0)
            first = "frame " + std::to_string(i) + " shows " + f.lapClock + " for a lap timer of " + std::to_string(f.lapTime);
        last = clock;
    }
    EXPECT_EQ(wrong, 0) << first;
    EXPECT_GT(ClockSeconds(SeenAfter(sRun.lapTwo - 1).lapClock), 60.0) << "a lap takes over a minute";
    EXPECT_GT(ClockSeconds(SeenAfter(finish - 1).lapClock), 60.0);
}

// The race-over message shows in the player's finish frame with the race's
// time (the circuit has no time limit). It asks for no results itself: the
// race opens them when its last racer is home, a few frames later.
TEST_F(DemoCircuitHud, TheResultsOpenWhenTheLastRacerIsHomeAfterTheRaceOverMessage)
{
    const long finish = FirstFinished();
    const FrameSeen& f = SeenAfter(finish);
    EXPECT_TRUE(f.hud.messageShown);
    EXPECT_EQ(f.hud.header, "Race finished!");
    EXPECT_EQ(f.hud.body.rfind(GetLocalizedString(0x01AC073Cu), 0), 0u) << f.hud.body;
    EXPECT_EQ(f.hud.mask, demo_race_hud::kFinishedMask);
    ASSERT_GT(sRun.ended, finish) << "the AI racers finish after the player";
    ASSERT_GT(sRun.resultsOpen, 0);
    EXPECT_GE(sRun.resultsOpen, sRun.ended);
    EXPECT_LE(sRun.resultsOpen, sRun.ended + 10);
}

// The circuit is on in every racing frame until it hands over to its
// results, and off from then, its results and their pages through.
TEST_F(DemoCircuitHud, TheRaceIsMarkedOnWhileRacingAndOffOnceItsResultsTakeOver)
{
    ASSERT_GT(sRun.go, 0);
    ASSERT_GT(sRun.ended, sRun.go);
    for (long i = 1; i < sRun.go; ++i) ASSERT_FALSE(SeenAfter(i).activelyRacing) << "frame " << i;
    for (long i = sRun.go; i < sRun.ended; ++i) ASSERT_TRUE(SeenAfter(i).activelyRacing) << "frame " << i;
    for (long i = sRun.ended + 1; i <= static_cast<long>(sRun.frames.size()); ++i)
        ASSERT_FALSE(SeenAfter(i).activelyRacing) << "frame " << i << ", the results up from frame " << sRun.ended;
}

// From the finish the HUD shows the messages alone, and goes out once as
// the results take over: no frame of it between their call and their screen.
TEST_F(DemoCircuitHud, TheHudGoesOutOnceAsTheResultsOpen)
{
    std::vector<unsigned long long> masks;
    for (long i = FirstFinished(); i <= static_cast<long>(sRun.frames.size()); ++i) masks.push_back(SeenAfter(i).hud.mask);
    EXPECT_EQ(demo_race_hud::MaskSteps(masks), "0x84 0x0");
    EXPECT_EQ(SeenAfter(sRun.resultsOpen).hud.mask, 0u);
}

// The results: each racer on the row of its place, level with that place's
// number, only as many numbers as racers, and the player's cash for the place
// in grouped digits (2,500 for the race, by the place's share).
TEST_F(DemoCircuitHud, TheResultsListTheRacersAtTheirPlacesAndThePlayersCashInGroupedDigits)
{
    ASSERT_FALSE(sRun.rows.empty()) << "the positions page was not reached";
    std::vector<std::string> numbers;
    for (const ResultRow& row : sRun.rows) {
        SCOPED_TRACE("racer " + std::to_string(row.racer));
        EXPECT_EQ(row.rankAtRow, std::to_string(row.place));
        EXPECT_EQ(row.alpha, 255);
        EXPECT_NE(row.value, "");
        if (row.racer > 0) {
            EXPECT_EQ(row.name, "racer" + std::to_string(row.racer));
        }
        numbers.push_back(std::to_string(static_cast<int>(numbers.size()) + 1));
    }
    EXPECT_EQ(sRun.rankTexts, numbers);
    static const char* const kCash[] = {"2,500", "1,875", "1,625", "1,375", "1,125"};
    ASSERT_GE(sRun.place, 1);
    ASSERT_LE(sRun.place, 5);
    EXPECT_EQ(sRun.cash, kCash[sRun.place - 1]) << "place " << sRun.place;
}

// Each racer's row shows its own race time, and the player's the name the
// race gave its driver (the profile has none yet).
TEST_F(DemoCircuitHud, TheResultsShowEachRacersOwnTimeAndThePlayersName)
{
    ASSERT_EQ(sRun.resultRows.size(), sRun.rows.size());
    int players = 0;
    for (const demo_race_hud::ResultsRowSeen& row : sRun.resultRows) {
        SCOPED_TRACE(row.racerName);
        EXPECT_NE(row.name, "");
        EXPECT_EQ(row.name, row.racerName);
        EXPECT_NEAR(demo_race_hud::ResultClockSeconds(row.value), row.raceTime, 0.0101) << row.value;
        if (row.local) {
            ++players;
            EXPECT_EQ(row.name, GetLocalizedString(kDriverName));
        }
    }
    EXPECT_EQ(players, 1);
}

// The objective page glows a star for each of 3, 2, 1 for the first three
// places (none below) and the next page counts them into the summary.
TEST_F(DemoCircuitHud, TheStarsOfThePlaceGlowAndAreCountedIntoTheSummary)
{
    ASSERT_GT(sRun.starsPage, sRun.resultsOpen);
    ASSERT_GT(sRun.summary, sRun.starsPage);
    const int earned = sRun.place >= 1 && sRun.place <= 3 ? 4 - sRun.place : 0;
    const std::string stars = std::string(static_cast<size_t>(earned), 'G') + std::string(static_cast<size_t>(3 - earned), 'o');
    EXPECT_EQ(sRun.objectiveStars, stars) << "place " << sRun.place;
    EXPECT_EQ(sRun.starsToAward, earned);
    EXPECT_EQ(sRun.awardedStars, static_cast<unsigned int>(earned));
    EXPECT_EQ(sRun.summaryStars, stars);
}

// The pinned pictures: in the first lap, the final-lap banner, the results'
// positions and their stars (updating, the pins are rewritten and the
// pictures left in the test's temporary folder to look at).
TEST_F(DemoCircuitHud, TheRaceInformationBannerAndResultsAreThePinnedPictures)
{
    std::map<std::string, std::string> taken;
    for (const Shot& shot : sRun.shots) {
        ASSERT_EQ(shot.width, 640u) << shot.name;
        ASSERT_EQ(shot.height, 480u) << shot.name;
        taken[shot.name] = Sha256Hex(std::string(shot.rgb.begin(), shot.rgb.end()));
    }
    ASSERT_EQ(taken.size(), 4u);
    if (Updating()) {
        std::ofstream out(GoldenPath(), std::ios::trunc);
        out << "# The demo circuit's pictures drawn in the test's process: each moment's name and the\n"
               "# SHA-256 of the RGB rows of the picture shown then. make golden rewrites this file.\n";
        for (const Shot& shot : sRun.shots) {
            out << shot.name << " " << taken[shot.name] << "\n";
            const std::string png = testing::TempDir() + "demo-circuit-" + shot.name + ".png";
            GXHostWritePng(png.c_str(), shot.rgb.data(), shot.width, shot.height);
            std::printf("the %s picture: %s\n", shot.name, png.c_str());
        }
        EXPECT_TRUE(static_cast<bool>(out)) << GoldenPath();
        return;
    }
    EXPECT_EQ(taken, GoldenShots()) << "a picture changed: look at it, then make golden";
}

}  // namespace
}  // namespace demo_circuit_hud
