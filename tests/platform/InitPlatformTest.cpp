// Test of the platform start-up, run in a child process: the services it brings up, their order and settings.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "host/gx/GXHostLog.h"
#include "host/os/OS.h"
#include "host/vi/VI.h"
#include "main/MainServicesRegistration.h"
#include "platform/PlenkSyncTask.h"
#include "platform/PlenkTimer.h"
#include "platform/file/PlenkFileSys.h"
#include "platform/input/GameDevice.h"
#include "platform/input/IOModule.h"
#include "platform/startup/ConsoleShell.h"
#include "platform/startup/WiiHomeMenu.h"
#include "platform/startup/WiiStrapScreen.h"

namespace {

int sFailures = 0;
void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "failed: %s\n", what);
        ++sFailures;
    }
}

// Moves the virtual clock on by one 100 Hz timer tick and waits until the timer has counted it.
void NextTick() {
    const int before = TIMER_gettick();
    OSHostAdvanceClock(OS_TIMER_CLOCK / 100);
    while (TIMER_gettick() < before + 1) {
    }
}

// Runs the sync tasks; true when the disc-error task ran (it turns dimming off and on).
bool DiscErrorTaskRan() {
    GXHostClearLog();
    SYNCTASK_run();
    return GXHostCount("VIEnableDimming") == 2;
}

void StartAndCheck() {
    OSHostUseVirtualClock(true, OSSecondsToTicks(50));
    VIHostReset();
    GXHostClearLog();
    RegisterMainServices();  // as the game's start-up does, so the file system gets its allocator
    InitPlatform();

    const int vi = GXHostFind("VIInit"), render = GXHostFind("Render::Init");
    const int strap = GXHostFind("VISetPostRetraceCallback");
    Check(vi >= 0 && vi < render && render < strap, "video, renderer, then the warning screen");
    Check(g_hio2Initilized == 1, "host-I/O started");
    Check(std::memcmp(&g_GC_Disk_GameName, "ZYLE", 4) == 0, "game code from the disc id");
    Check(arenaLo != 0, "arena low bound kept");

    FILESYSOPTS opts;
    std::memset(&opts, 0, sizeof(opts));
    opts.size = sizeof(opts);
    FILE_getopts(&opts);
    Check(opts.MaxOpenFiles == 32 && opts.MaxFileOps == 64, "file options 32 open files, 64 operations");
    Check(opts.allocator != nullptr, "file system allocator adaptor");

    Check(WiiStrapScreen::mObj && WiiStrapScreen::mObj->mInitialized, "warning screen up");
    Check(GameDevice::WiiControllersInitialized, "controllers started");
    Check(GetIOModule()->fUpdateEnabled && GetIOModule()->GetDevice(4) != nullptr, "I/O module devices, updating");
    Check(WiiHomeMenu::mObj && WiiHomeMenu::mObj->mLockoutFlags == 1, "home menu locked out with bit 1");

    // The disc-error task: first at once, then at most every 2 timer ticks.
    Check(DiscErrorTaskRan(), "disc-error task runs at once");
    Check(!DiscErrorTaskRan(), "not again in the same tick");
    NextTick();
    Check(!DiscErrorTaskRan(), "not after one tick");
    NextTick();
    Check(DiscErrorTaskRan(), "again after two ticks");

    std::fprintf(stderr, "%d failed checks\n", sFailures);
    std::fflush(stderr);
    std::_Exit(sFailures ? 1 : 0);
}

}  // namespace

TEST(InitPlatformDeathTest, BringsThePlatformUpInOrder) {
    EXPECT_EXIT(StartAndCheck(), ::testing::ExitedWithCode(0), "0 failed checks");
}
