// The platform's shutdown, in the reverse order of InitPlatform.
#include "platform/startup/PlatformShutdown.h"

#include "host/os/OSPower.h"
#include "platform/PlenkSyncTask.h"
#include "platform/PlenkTimer.h"
#include "platform/file/PlenkAsyncFile.h"
#include "platform/file/PlenkFileSys.h"
#include "platform/gamefile/bFile.h"
#include "platform/input/IOModule.h"
#include "platform/startup/ConsoleShell.h"
#include "platform/startup/WiiHomeMenu.h"
#include "platform/startup/WiiStrapScreen.h"
#include "render/RenderModule.h"

// Tears the platform down in one fixed sequence that ends with the console shell. The strap
// screen's timetable is reset whether or not the screen still exists, because its statics outlive
// the object.
void ShutdownPlatform() {
    WiiHomeMenu::Shutdown();
    GetIOModule()->ReleaseDevices();
    // WiiStrapScreen::Shutdown asserts that the instance exists, so it is tested first.
    if (WiiStrapScreen::mObj != nullptr) WiiStrapScreen::Shutdown();
    WiiStrapScreenHostResetTimetable();
    Render::Shutdown();
    OSSetPowerCallback(nullptr);
    SYNCTASK_del(DVDErrorTask);
    bFileFlushCachedFiles();
    ASYNCFILE_restore();
    FILE_restore();
    TIMER_restore();
    ConsoleShellHostReset();
}
