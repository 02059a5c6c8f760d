// The menus walked with the keyboard as a person presses its keys: SDL's key
// events, read by the input host's SDL back end, from power-on to the career
// screen on a save folder without a save, as career-demo.txt walks it with the
// remote. The presses last one, three or six frames, or begin and end
// between two frames; each is taken once, so the new profile's key grid
// types the name ACE (a press lost or taken twice would move the cursor one
// letter too few or too many) and its OK opens the career screen.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "database/UserProfile.h"
#include "frontend/FEManager.h"
#include "host/input/InputHost.h"
#include "host/main/HostOptions.h"
#include "host/main/HostRun.h"
#include "lib/DemoDisc.h"
#include "main/GameFlowManager.h"
#include "main/Startup.h"
#include "support/GameStartUp.h"

#if defined(ZYL_HAVE_SDL2)
#include <SDL.h>
#endif

namespace fs = std::filesystem;

namespace menu_key_presses {

#if defined(ZYL_HAVE_SDL2)

// A key press: from the frame `frame`, `frames` long; 0 frames: pressed and
// released between the frame before and `frame`.
struct KeyPress {
    long frame;
    SDL_Scancode key;
    long frames;
};

// career-demo.txt's road to the career screen, each press's length varied.
const KeyPress kRoad[] = {
    // The health notice, the title and the save question (Yes).
    {30, SDL_SCANCODE_RETURN, 2}, {60, SDL_SCANCODE_RETURN, 1}, {150, SDL_SCANCODE_RETURN, 6},
    // The main menu: down to Career, Return; the new profile's key grid.
    {2040, SDL_SCANCODE_DOWN, 1}, {2100, SDL_SCANCODE_RETURN, 3},
    {2160, SDL_SCANCODE_RETURN, 6},                                   // A
    {2180, SDL_SCANCODE_RIGHT, 1}, {2200, SDL_SCANCODE_RIGHT, 3},     // to C
    {2220, SDL_SCANCODE_RETURN, 0},                                   // C
    {2240, SDL_SCANCODE_RIGHT, 6}, {2260, SDL_SCANCODE_RIGHT, 0},     // to E
    {2280, SDL_SCANCODE_RETURN, 1},                                   // E
    {2300, SDL_SCANCODE_RIGHT, 3}, {2320, SDL_SCANCODE_RIGHT, 6},     // to G
    {2340, SDL_SCANCODE_UP, 1},                                       // round to OK
    {2370, SDL_SCANCODE_RETURN, 3},
};
constexpr long kCareerScreenFrame = 2430;

void Key(SDL_Scancode code, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    SDL_PushEvent(&e);
}

// Each frame runs as zyl runs it; the key events of the next frame's input
// go into SDL's queue after it, as a person's come between two frames.
long sFrame = 0;
void KeyFrame()
{
    MainRunFrame();
    const long next = ++sFrame;
    for (const KeyPress& p : kRoad) {
        if (p.frame == next) Key(p.key, true);
        if (p.frame + p.frames == next) Key(p.key, false);
    }
}

TEST(MenuKeyPresses, KeyPressesOfOneThreeAndSixFramesAndBetweenFramesAreEachTakenOnce)
{
    MakeWayForGameStartUp();  // start-up makes the game's own
    const fs::path root = fs::path(testing::TempDir()) / ("menu_key_presses_" + std::to_string(getpid()));
    fs::remove_all(root);
    ASSERT_TRUE(BuildDemoDiscData(ZYL_DEMO_DATA_DIR, (root / "disc").string()));
    HostOptions options;  // no input script: SDL's keyboard
    options.discDir = (root / "disc").string();
    options.saveDir = (root / "save").string();
    options.outDir = (root / "out").string();
    options.headless = options.noDraw = true;
    options.virtualClock = true;
    std::string error;
    ASSERT_TRUE(HostApplyOptions(options, &error)) << error;
    if (InputHostGetBackend() != INPUT_HOST_SDL) GTEST_SKIP() << "SDL's game-controller subsystem cannot start here";
    if (SDL_NumJoysticks() > 0) GTEST_SKIP() << "a game controller is plugged in: remote 0 is its";
    SkipFE = 0;
    ShutDownTheGameAtTheEnd shutdown;
    HostRunStartup(MainStartup, 0, nullptr);
    HostRunStats stats;
    HostRunFrames(KeyFrame, [] { return false; }, kCareerScreenFrame, &stats);

    FEManager* fe = FEManager::mInstance;
    ASSERT_NE(fe, nullptr);
    const UserProfile* profile = fe->GetProfile(0);
    ASSERT_NE(profile, nullptr);
    EXPECT_STREQ(profile->mName, "ACE");
    EXPECT_EQ(TheGameFlowManager.GetState(), GAMEFLOW_STATE_IN_FRONTEND);
    MainShutdown();
    InputHostReset();
    fs::remove_all(root);
}

#endif

}  // namespace menu_key_presses
