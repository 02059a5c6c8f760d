// The road from power-on to the main menu on a disc made by the writers,
// without the memory card and on the virtual clock: the boot flow's screens
// and movies (missing on the demo disc, so each ends as it starts) answer
// a remote whose A button the input script presses twice a second.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frontend/FEManager.h"
#include "frontend/FEObjectHelpers.h"
#include "frontend/cFEng.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEObject.h"
#include "frontend/feng/FEPackage.h"
#include "frontend/feng/FEScript.h"
#include "frontend/flows/FEBootFlowStateManager.h"
#include "frontend/flows/FEFytMainStateManager.h"
#include "fyt/FytHostCalls.h"
#include "gameplay/RaceDatabase.h"
#include "host/dvd/DVD.h"
#include "host/gx/GXHostTiming.h"
#include "host/input/InputHost.h"
#include "host/main/HostRun.h"
#include "host/os/OSReport.h"
#include "host/os/OSTime.h"
#include "lib/DemoDisc.h"
#include "main/Startup.h"
#include "menus/movie/FEAnyMovieScreen.h"
#include "support/GameStartUp.h"

namespace {

using Boot = FEBootFlowStateManager;

std::vector<std::string> gShown;  // what the boot flow showed, in order
bool gTitleShowScript = false;    // the title's object ran its "SHOW" script
std::string gRoadReports;

void RoadFrame()
{
    MainRunFrame();
    DVDHostWaitIdle();
}

void RoadNote(const std::string& shown)
{
    if (gShown.empty() || gShown.back() != shown) gShown.push_back(shown);
}

bool AtTheMainMenu()
{
    FEManager* fe = FEManager::mInstance;
    if (fe == nullptr) return false;
    if (const auto* boot = dynamic_cast<const Boot*>(fe->GetActiveManager())) {
        switch (boot->mCurState) {
        case Boot::BOOT_STATE_LOGO_PLAYING:
        case Boot::BOOT_STATE_BUMPER_PLAYING:
        case Boot::BOOT_STATE_TUTORIAL_PLAYING: RoadNote(FEAnyMovieScreen::MovieFilename); break;
        case Boot::BOOT_STATE_PSA_SHOWN:
        case Boot::BOOT_STATE_TITLE_SHOWN: RoadNote(boot->mLastScreenPushed); break;
        default: break;
        }
        const FEObject* show = FE::Object::FindObject("Title_Screen.fng", Boot::kTitleShowObject);
        if (show != nullptr && show->pCurrentScript != nullptr && show->pCurrentScript->ID == FEHashUpper("SHOW"))
            gTitleShowScript = true;
    }
    const FEFytMainStateManager* menu = FEFytMainStateManager::spInstance;
    return menu != nullptr && menu->mCurState == FEFytMainStateManager::MAIN_STATE_IDLE;
}

TEST(BootFlowRoad, PowerOnRunsTheBootScreensInOrderThenTheProfilesAndTheMainMenu)
{
    MakeWayForGameStartUp();
    const std::filesystem::path disc = std::filesystem::path(testing::TempDir()) / ("boot_road_" + std::to_string(getpid()));
    std::filesystem::remove_all(disc);
    ASSERT_TRUE(BuildDemoDiscData(ZYL_DEMO_DATA_DIR, disc.string()));
    ASSERT_TRUE(DVDHostSetRoot(disc.c_str()));
    OSHostUseVirtualClock(true, OSSecondsToTicks(1000));
    GXHostSetTiming(GX_HOST_REAL_TIME);
    std::string script = "0 remote0\n";
    for (int frame = 30; frame < 6000; frame += 30)
        script += std::to_string(frame) + " remote0 buttons=A\n" + std::to_string(frame + 2) + " remote0\n";
    ASSERT_TRUE(InputHostLoadScriptText(script.c_str(), "presses")) << InputHostScriptError();
    IsMemcardEnabled = 0;
    SkipFEBootFlow = false;

    OSHostSetReportHook([](const char* text) { gRoadReports += text; });
    ShutDownTheGameAtTheEnd shutdown;
    MainStartup(0, nullptr);
    HostRunStats stats;
    HostRunFrames(RoadFrame, AtTheMainMenu, 6000, &stats);
    ASSERT_TRUE(AtTheMainMenu()) << "after " << stats.frames << " frames";
    OSHostSetReportHook(nullptr);

    EXPECT_EQ(gShown, (std::vector<std::string>{"Qx_Logo", "FePSAScreen.fng", "Qx_Bumper", "Title_Screen.fng",
                                                "ZYLTutorialMovie"}));
    EXPECT_TRUE(gTitleShowScript) << "the title's object 0xDABF2886 runs \"SHOW\"";
    FEManager* fe = FEManager::mInstance;
    EXPECT_EQ(fe->mCurState, FEM_STATE_MAIN_MENU) << "after the boot flow, the profiles loaded";
    EXPECT_EQ(fe->mChildManager, FEFytMainStateManager::spInstance);
    // The garage is pushed under the main menu and found on the disc.
    EXPECT_TRUE(cFEng::Get()->IsPackagePushed("FeGarageMain.fng"));
    EXPECT_EQ(gRoadReports.find("no package"), std::string::npos) << gRoadReports;
    char screen[96] = "";
    FytCallFunction("getScreen", screen, sizeof(screen), "_level0._root", 0);
    EXPECT_EQ(std::string(screen).substr(0, std::string(screen).find('|')), "screens/example/introtest");
    // Remote 0 is port 4; its presses also reach port 0, which carries the
    // first remote, pad and wheel together, and the remote's port wins.
    EXPECT_EQ(fe->GetPlayersJoystickPort(0), 4) << "the remote that accepted the title";
    std::filesystem::remove_all(disc);
}

}  // namespace
