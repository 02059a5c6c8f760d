// The car screen as a player sees it and the car he takes there, in this
// process as zyl --virtual-clock --no-draw runs it: power-on through the
// menus as fe-to-race.txt presses them as far as the quick-race screen; on
// the car screen the player reads the cars' names, presses DOWN to the Hornet
// and A, then A on the track screen. The race starts with the player in the
// Hornet.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/flows/FEFytMainStateManager.h"
#include "fyt/FytHostCalls.h"
#include "host/input/InputHost.h"
#include "host/main/HostRun.h"
#include "lib/DemoDisc.h"
#include "main/GameFlowManager.h"
#include "main/Startup.h"
#include "menus/cmdtranslators/GameCmdTranslator.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "support/GameStartUp.h"
#include "support/TestGameplayManager.h"
#include "tests/menus/cmdtranslators/FytResults.h"
#include "tests/play/QuickRacePlay.h"
#include "tests/race/HeadlessDemoRace.h"

namespace fs = std::filesystem;
using namespace FytResults;

namespace quick_race_car_choice {

constexpr const char* kCarScreen = "screens/QuickRace/CarSelect";
constexpr long kMaxFrames = 3600;
// A second after a screen shows the player acts; each press lasts two frames
// and the next comes half a second later.
constexpr long kLookAfter = 60, kPressGap = 30;

struct Choice {
    long frame = 0;
    long carScreenFrame = -1, trackScreenFrame = -1, racingFrame = -1;
    std::vector<std::string> names, keys;  // the screen's text of each car, and its name
    int hornetRow = -1;
    std::string playerVehicle;
    std::string screen;
};
Choice gChoice;

std::string CurrentScreen()
{
    if (FEFytMainStateManager::spInstance == nullptr ||
        FEFytMainStateManager::spInstance->mCurState != FEFytMainStateManager::MAIN_STATE_IDLE)
        return "";
    char screen[96] = "";
    FytCallFunction("getScreen", screen, sizeof(screen), "_level0._root", 0);
    const std::string text(screen);
    return text.substr(0, text.find('|'));
}

// A press of two frames, as a script line and its release.
std::string PressAt(long frame, const char* button)
{
    return std::to_string(frame) + " remote0 buttons=" + button + "\n" + std::to_string(frame + 2) + " remote0\n";
}

// The player's next presses (a script loaded replaces the one before).
void Play(const std::string& lines) { ASSERT_TRUE(InputHostLoadScriptText(lines.c_str(), "player")); }

// What the car screen shows for each car of the stable, through the screen's
// own naming of a car; the DOWN presses to the Hornet, then A.
void ReadCarScreen()
{
    Choice& c = gChoice;
    const int cars = IntOf(Member(GameCmdTranslator::GetCarList(0, -1), "numCars"));
    for (int i = 0; i < cars; ++i) {
        // A list of its own for each call: the script's collector may take
        // the last one once the call is over.
        FytValue* car = Member(GameCmdTranslator::GetCarList(0, -1), ("Car_" + std::to_string(i)).c_str());
        char text[128] = "";
        FytCallFunctionOpti("carText", text, sizeof(text), "_level1", 1, car);
        c.names.push_back(text);
        char key[64] = "";
        if (FytValue* name = Member(car, "name")) name->toString(key);
        c.keys.push_back(key);
        if (c.keys.back() == "mhornet5") c.hornetRow = i;
    }
    long at = c.frame + 1;
    std::string presses;
    for (int i = 0; i < c.hornetRow; ++i, at += kPressGap) presses += PressAt(at, "DOWN");
    Play(presses + PressAt(at, "A"));
}

void Frame()
{
    Choice& c = gChoice;
    MainRunFrame();
    ++c.frame;
    const std::string screen = CurrentScreen();
    if (!screen.empty()) c.screen = screen;
    if (c.screen == kCarScreen && c.carScreenFrame < 0) c.carScreenFrame = c.frame;
    if (c.carScreenFrame >= 0 && c.names.empty() && c.frame == c.carScreenFrame + kLookAfter) ReadCarScreen();
    if (c.screen == quick_race::kTrackScreen && c.trackScreenFrame < 0) {
        c.trackScreenFrame = c.frame;
        Play(PressAt(c.frame + kLookAfter, "A"));
    }
    if (c.racingFrame < 0 && TheGameFlowManager.GetState() == GAMEFLOW_STATE_RACING) c.racingFrame = c.frame;
    if (c.racingFrame >= 0 && c.frame >= c.racingFrame + kLookAfter)
        if (IPlayer* player = IPlayer::First(PLAYER_LOCAL))
            if (IVehicle* car = UCOM::QueryInterface<IVehicle>(player->GetSimable())) c.playerVehicle = car->GetVehicleName();
}

bool Done() { return gChoice.racingFrame >= 0 && gChoice.frame >= gChoice.racingFrame + kLookAfter; }

// fe-to-race.txt's presses as far as the quick-race screen's.
std::string MenusToQuickRace()
{
    std::istringstream in(quick_race::ReadText(quick_race::MenusScript()));
    std::string kept, line;
    while (std::getline(in, line)) {
        kept += line + "\n";
        if (line.rfind("2162 ", 0) == 0) break;
    }
    return kept;
}

class QuickRaceCarChoice : public HeadlessGameSuite<QuickRaceCarChoice> {
protected:
    static void SetUpTestSuite()
    {
        MakeWayForGameStartUp();  // start-up makes the game's own
        sRoot = fs::path(testing::TempDir()) / ("quick_race_car_choice_" + std::to_string(getpid()));
        fs::remove_all(sRoot);
        if (!BuildDemoDiscData(ZYL_DEMO_DATA_DIR, (sRoot / "disc").string())) return;
        std::ofstream(sRoot / "script.txt") << MenusToQuickRace();
        std::string error;
        if (!PrepareUndrawnFrontEnd(sRoot / "disc", sRoot, (sRoot / "script.txt").string(), &error)) return;
        SkipFE = 0;
        MainStartup(0, nullptr);
        HostRunStats stats;
        HostRunFrames(Frame, Done, kMaxFrames, &stats);
        sRan = true;
    }
};

TEST_F(QuickRaceCarChoice, TheCarScreenNamesEachCarAndTheHornetTakenThereRaces)
{
    const Choice& c = gChoice;
    ASSERT_GE(c.carScreenFrame, 0) << "the car screen never showed";
    // Display names from the language table, never the cars' own keys.
    EXPECT_EQ(c.names.size(), 3u) << testing::PrintToString(c.keys);
    for (size_t i = 0; i < c.names.size(); ++i) {
        EXPECT_NE(c.names[i], c.keys[i]) << "row " << i << " shows its key";
        EXPECT_NE(c.names[i], "") << "row " << i;
    }
    EXPECT_EQ(c.names.empty() ? "" : c.names[0], "Kestrel 8 Custom") << "the preset Kestrel, first";
    ASSERT_GT(c.hornetRow, 0) << testing::PrintToString(c.keys);
    EXPECT_EQ(c.names[static_cast<size_t>(c.hornetRow)], "Hornet 5");
    for (const std::string& name : c.names) EXPECT_TRUE(name == "Kestrel 8 Custom" || name == "Kestrel 8" || name == "Hornet 5") << name;

    ASSERT_GE(c.trackScreenFrame, 0) << "the car screen's A led nowhere";
    ASSERT_GE(c.racingFrame, 0) << "the race never started";
    EXPECT_EQ(c.playerVehicle, "mhornet5") << "the car chosen is the car raced; car screen at " << c.carScreenFrame
                                           << ", track screen at " << c.trackScreenFrame << ", Hornet row " << c.hornetRow;
}

}  // namespace quick_race_car_choice
