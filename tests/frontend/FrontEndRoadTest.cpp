// The front end from power-on to the demo race, walked in this process the
// way zyl walks it with --virtual-clock --input fe-to-race.txt on a save
// folder without a save, drawing nothing: after every frame the game flow's,
// the front-end manager's, the boot, memory-card and main-menu flows' states
// and the packages pushed and popped are noted in order, and the race's
// parameters and its first frames are looked at once it runs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "database/DALManager.h"
#include "database/GlobalProfile.h"
#include "database/carstable/FEPlayerCarDB.h"
#include "frontend/FEManager.h"
#include "frontend/cFEng.h"
#include "frontend/feng/FEPackage.h"
#include "frontend/feng/FEngine.h"
#include "frontend/flows/FEBootFlowStateManager.h"
#include "frontend/flows/FEFytMainStateManager.h"
#include "frontend/flows/FEMemcardStateManager.h"
#include "fyt/FytHostCalls.h"
#include "gameplay/RaceParameters.h"
#include "host/main/HostRun.h"
#include "host/os/OSReport.h"
#include "host/os/OSTime.h"
#include "lib/DemoDisc.h"
#include "main/GameFlowManager.h"
#include "main/Startup.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "support/GameStartUp.h"
#include "support/TestGameplayManager.h"
#include "support/UndrawnFrontEnd.h"
#include "tests/race/HeadlessDemoRace.h"

namespace fs = std::filesystem;

namespace fe_road {

// The script's last press is at frame 2280; the race loads and counts down well within this.
constexpr long kMaxFrames = 4000;
// Frames run once the race is on, through its intro as far as its countdown.
constexpr long kRacingFrames = 180;

using Boot = FEBootFlowStateManager;
using Menu = FEFytMainStateManager;
using Memcard = FEMemcardStateManager;

// What the frames showed, each list in the order entered.
struct Road {
    std::vector<int> gameFlow, frontEnd, boot, memcard, mainMenu;
    std::vector<std::string> packages;  // "+NAME" pushed, "-NAME" popped
    std::vector<std::string> screens;   // the main menu's screens, as the root movie keeps them
    std::vector<std::string> raceStates;
    long frames = 0, racingFrame = -1;
    long menuIdleFrame = -1;  // the frame in which the main menu first went idle
    RaceParameters race;                // as the race starts
    int carHandle = -1;                 // the car the menus chose
    unsigned int chosenVehicle = 0, playerVehicle = 0;
    std::string reports;
};
Road sRoad;

void Note(std::vector<int>& list, int state)
{
    if (list.empty() || list.back() != state) list.push_back(state);
}

std::vector<std::string> sPushed;  // the packages up after the last frame

void NotePackages()
{
    std::vector<std::string> now;
    if (cFEng::Get() != nullptr && cFEng::Get()->mFEng != nullptr)
        for (FEPackage* p = cFEng::Get()->mFEng->PackList.GetFirstPackage(); p != nullptr; p = p->GetNextPackage())
            now.push_back(fs::path(p->pFilename != nullptr ? p->pFilename : "?").filename().string());
    for (const std::string& name : sPushed)
        if (std::find(now.begin(), now.end(), name) == now.end()) sRoad.packages.push_back("-" + name);
    for (const std::string& name : now)
        if (std::find(sPushed.begin(), sPushed.end(), name) == sPushed.end()) sRoad.packages.push_back("+" + name);
    sPushed = now;
}

// Many states hand over within the frame that enters them: the flows and the
// game flow tell of each as it is entered.
void NoteFlowState(const FEStateManager& flow, int state)
{
    if (dynamic_cast<const Menu*>(&flow) != nullptr && state == Menu::MAIN_STATE_IDLE && sRoad.menuIdleFrame < 0)
        sRoad.menuIdleFrame = sRoad.frames;
    if (dynamic_cast<const Boot*>(&flow) != nullptr) Note(sRoad.boot, state);
    if (dynamic_cast<const Memcard*>(&flow) != nullptr) Note(sRoad.memcard, state);
    if (dynamic_cast<const Menu*>(&flow) != nullptr) Note(sRoad.mainMenu, state);
}

void NoteGameFlowState(GameFlowState state) { Note(sRoad.gameFlow, state); }

void NoteFlows()
{
    FEManager* fe = FEManager::mInstance;
    if (fe == nullptr) return;
    Note(sRoad.frontEnd, fe->mCurState);
    if (Menu::spInstance != nullptr && Menu::spInstance->mCurState == Menu::MAIN_STATE_IDLE) {
        char screen[96] = "";
        FytCallFunction("getScreen", screen, sizeof(screen), "_level0._root", 0);
        const std::string name = std::string(screen).substr(0, std::string(screen).find('|'));
        if (!name.empty() && (sRoad.screens.empty() || sRoad.screens.back() != name)) sRoad.screens.push_back(name);
    }
}

void RoadFrame()
{
    MainRunFrame();
    const long frame = sRoad.frames++;
    NoteFlows();
    NotePackages();
    if (sRoad.racingFrame < 0 && TheGameFlowManager.GetState() == GAMEFLOW_STATE_RACING) {
        sRoad.racingFrame = frame;
        sRoad.race = TheRaceParameters;
        gTheDALManager.GetInt(DALManager::kQuickRaceCarHandle, sRoad.carHandle, 0);
        GlobalProfile* global = FEManager::mInstance->GetGlobalProfile();
        if (const FECarRecord* car = global->GetCarStable()->GetCarRecordByHandle(static_cast<unsigned int>(sRoad.carHandle)))
            sRoad.chosenVehicle = car->VehicleKey;
    }
    if (const char* state = RaceActivityState())
        if (sRoad.raceStates.empty() || sRoad.raceStates.back() != state) sRoad.raceStates.push_back(state);
    if (sRoad.playerVehicle == 0 && sRoad.racingFrame >= 0)
        if (IPlayer* player = IPlayer::First(PLAYER_LOCAL))
            if (IVehicle* car = UCOM::QueryInterface<IVehicle>(player->GetSimable())) sRoad.playerVehicle = car->GetVehicleKey();
}

bool RoadDone() { return sRoad.racingFrame >= 0 && sRoad.frames >= sRoad.racingFrame + kRacingFrames; }

// The states of a list that are among `named`, in order.
std::vector<int> Among(const std::vector<int>& states, const std::vector<int>& named)
{
    std::vector<int> out;
    for (int s : states)
        if (std::find(named.begin(), named.end(), s) != named.end()) out.push_back(s);
    return out;
}

long IndexOf(const std::vector<std::string>& list, const std::string& item)
{
    const auto found = std::find(list.begin(), list.end(), item);
    return found == list.end() ? -1 : static_cast<long>(found - list.begin());
}

class FrontEndRoad : public HeadlessGameSuite<FrontEndRoad> {
protected:
    static void SetUpTestSuite()
    {
        MakeWayForGameStartUp();  // start-up makes the game's own
        sRoot = fs::path(testing::TempDir()) / ("fe_road_" + std::to_string(getpid()));
        fs::remove_all(sRoot);
        if (!BuildDemoDiscData(ZYL_DEMO_DATA_DIR, (sRoot / "disc").string())) return;
        std::string error;
        if (!PrepareUndrawnFrontEnd(sRoot / "disc", sRoot, std::string(ZYL_DEMO_DATA_DIR) + "/input/fe-to-race.txt", &error)) return;
        OSHostSetReportHook([](const char* text) { sRoad.reports += text; });
        SkipFE = 0;
        FEStateManager::sStateChangeHook = NoteFlowState;
        GameFlowManager::sStateHook = NoteGameFlowState;
        MainStartup(0, nullptr);
        HostRunStats stats;
        HostRunFrames(RoadFrame, RoadDone, kMaxFrames, &stats);
        FEStateManager::sStateChangeHook = nullptr;
        GameFlowManager::sStateHook = nullptr;
        OSHostSetReportHook(nullptr);
        sRan = true;
    }
};

TEST_F(FrontEndRoad, TheGameFlowGoesFromTheFrontEndToRacingEnteringEachStateOnce)
{
    ASSERT_GE(sRoad.racingFrame, 0) << "no race after " << sRoad.frames << " frames";
    EXPECT_EQ(sRoad.gameFlow, (std::vector<int>{GAMEFLOW_STATE_LOADING_FRONTEND, GAMEFLOW_STATE_IN_FRONTEND,
                                                GAMEFLOW_STATE_UNLOADING_FRONTEND, GAMEFLOW_STATE_LOADING_REGION,
                                                GAMEFLOW_STATE_LOADING_TRACK, GAMEFLOW_STATE_RACING}));
}

// The front-end manager, the boot flow (with its running, playing and shown
// states between the ones named here), the save question and the main menu.
TEST_F(FrontEndRoad, TheFlowsRunTheirStatesInOrder)
{
    EXPECT_EQ(Among(sRoad.frontEnd, {FEM_STATE_BOOT_FLOW, FEM_STATE_PROFILE_LOAD, FEM_STATE_MAIN_MENU}),
              (std::vector<int>{FEM_STATE_BOOT_FLOW, FEM_STATE_PROFILE_LOAD, FEM_STATE_MAIN_MENU}));
    const std::vector<int> named = {Boot::BOOT_STATE_BOOTUP_CHECK, Boot::BOOT_STATE_LOGO, Boot::BOOT_STATE_ENABLE_HOME_MENU,
                                    Boot::BOOT_STATE_PSA,          Boot::BOOT_STATE_BUMPER, Boot::BOOT_STATE_TITLE,
                                    Boot::BOOT_STATE_TUTORIAL,     Boot::BOOT_STATE_EXIT};
    EXPECT_EQ(Among(sRoad.boot, named), named);
    EXPECT_GT(sRoad.boot.size(), named.size()) << "the running, playing and shown states between";
    EXPECT_NE(std::find(sRoad.memcard.begin(), sRoad.memcard.end(), static_cast<int>(MCFLOW_ASK_CREATE_SAVE)),
              sRoad.memcard.end())
        << "the profile load asks to create a save";
    EXPECT_EQ(sRoad.mainMenu, (std::vector<int>{Menu::MAIN_STATE_START, Menu::MAIN_STATE_PREVIEW_LOAD_RUNNING,
                                                Menu::MAIN_STATE_ENTER_SCREEN, Menu::MAIN_STATE_IDLE,
                                                Menu::MAIN_STATE_GO_TO_GAME}));
    EXPECT_EQ(sRoad.screens, (std::vector<std::string>{"screens/example/introtest", "screens/QuickRace/QuickRace",
                                                       "screens/QuickRace/CarSelect", "screens/QuickRace/TrackSelect"}));
    // The save the answer asked for is in the save folder.
    EXPECT_TRUE(fs::exists(sRoot / "save" / "GBP_ZYLP"));
}

// The frames the program's run checks (golden/fe-road-frames.txt) show the
// screens they name: the main menu's is the first after 30 idle frames.
TEST_F(FrontEndRoad, TheCheckedFramesFallOnTheirScreens)
{
    std::ifstream in(std::string(ZYL_GOLDEN_DIR) + "/fe-road-frames.txt");
    std::map<std::string, long> frames;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name;
        long frame = -1;
        if (line[0] != '#' && fields >> name >> frame) frames[name] = frame;
    }
    ASSERT_GE(sRoad.menuIdleFrame, 0);
    EXPECT_EQ(frames["main_menu"], sRoad.menuIdleFrame + 30);
    EXPECT_LT(frames["main_menu"], 2040) << "before the script's first press on the menu";
    EXPECT_GE(frames["racing"], sRoad.racingFrame);
}

TEST_F(FrontEndRoad, TheGarageAndTheMainMenuStatePackageArePushedInTheirPlaces)
{
    const std::vector<std::string>& p = sRoad.packages;
    const long garage = IndexOf(p, "+FeGarageMain.fng");
    const long menuState = IndexOf(p, "+FEFytMainState.fng");
    ASSERT_GE(garage, 0) << testing::PrintToString(p);
    ASSERT_GE(menuState, 0) << testing::PrintToString(p);
    EXPECT_LT(garage, menuState) << "the garage under the main menu, before it";
    // The main menu's package comes after a loading screen has come and gone.
    long loading = -1;
    for (long i = 0; i < menuState; ++i)
        if (p[i].rfind("-Loading", 0) == 0) loading = i;
    EXPECT_GE(loading, 0) << testing::PrintToString(p);
    // No package the game asked for is missing but the intro's subtitles
    // screen, which the demo disc has none of (the direct start's intro asks
    // for it too), nothing asserted, and the only warnings are the absent
    // movies'.
    const std::string subtitles = "no package \"FESubtitler.fng\"";
    std::string missing = sRoad.reports;
    for (std::size_t at; (at = missing.find(subtitles)) != std::string::npos;) missing.erase(at, subtitles.size());
    EXPECT_EQ(missing.find("no package"), std::string::npos) << sRoad.reports;
    EXPECT_EQ(sRoad.reports.find("Assertion"), std::string::npos) << sRoad.reports;
    std::string rest;
    std::size_t at = 0;
    while (at < sRoad.reports.size()) {
        const std::size_t end = sRoad.reports.find('\n', at);
        const std::string line = sRoad.reports.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (line.find("WARNING") != std::string::npos || line.find("does not exist") != std::string::npos)
            if (line.find(".vp6\" does not exist") == std::string::npos) rest += line + "\n";
        at = end == std::string::npos ? sRoad.reports.size() : end + 1;
    }
    EXPECT_EQ(rest, "");
}

// The menus' choices reach the race: one player in the chosen car on the demo
// track, the demo event's laps and rivals; the race counts down.
TEST_F(FrontEndRoad, StartGameRacesThePlayerInTheChosenCarOnTheDemoEvent)
{
    ASSERT_GE(sRoad.racingFrame, 0);
    EXPECT_EQ(sRoad.race.NumPlayerCars, 1);
    EXPECT_EQ(sRoad.race.TrackNumber, 2011);
    EXPECT_EQ(sRoad.race.NumLapsInRace, 1) << "the demo event's laps";
    EXPECT_EQ(sRoad.race.NumAICars, 3) << "the demo event's rivals";
    EXPECT_EQ(sRoad.race.RaceType, 0) << "a quick race";
    EXPECT_NE(sRoad.chosenVehicle, 0u) << "car handle " << sRoad.carHandle;
    EXPECT_EQ(sRoad.playerVehicle, sRoad.chosenVehicle);
    EXPECT_NE(std::find(sRoad.raceStates.begin(), sRoad.raceStates.end(), "countdown"), sRoad.raceStates.end())
        << testing::PrintToString(sRoad.raceStates);
}

}  // namespace fe_road
