// The reduced main-loop step for blocking work.
#include "main/BlockingTask.h"

#include "frontend/FrontendServices.h"
#include "host/os/OSTime.h"
#include "main/MainLoop.h"
#include "platform/PlenkSyncTask.h"
#include "platform/input/IOModule.h"
#include "platform/startup/WiiHomeMenu.h"
#include "render/RenderServices.h"

bool UpdateCoreLoopFromBlockingTaskOffThread();

namespace {
// Interim: the packaged-screen engine's service; nothing to service until the front end is built.
void ServiceFEng(cFEng*) {}
}  // namespace

void UpdateCoreLoopFromBlockingTask()
{
    // Off the main thread nothing here may run: report and leave.
    if (UpdateCoreLoopFromBlockingTaskOffThread()) return;
    if (bIsInTightLoopFunction) return;
    const OSTime elapsed = OSGetTime() - TimeManager::RealTimer.mOSTime;
    const float elapsedMs = static_cast<float>(elapsed / static_cast<OSTime>(OS_TIMER_CLOCK / 1000));
    if (elapsedMs < 16.66f) return;
    TimeManager::PrepareRealTimestep(elapsed);
    bIsInTightLoopFunction = true;
    SYNCTASK_run();
    GetIOModule()->Update();
    if (cFEng::mInstance) ServiceFEng(cFEng::mInstance);
    if (WiiHomeMenu::mObj) WiiHomeMenu::mObj->Update(true);
    if (FrameSync::exists()) eDisplayFrame();
    TimeManager::AdvanceRealTime();
    bIsInTightLoopFunction = false;
}
