// The reduced main-loop step for blocking work.
#include "main/BlockingTask.h"

#include "core/thread/ThreadTime.h"
#include "frontend/FrontendServices.h"
#include "host/os/OSReport.h"
#include "host/os/OSTime.h"
#include "main/Joylog.h"
#include "main/Startup.h"
#include "main/TimeManager.h"
#include "platform/PlenkSyncTask.h"
#include "platform/input/IOModule.h"
#include "platform/startup/WiiHomeMenu.h"
#include "render/RenderServices.h"

bool bIsInTightLoopFunction = false;

bool CalledOffMainThread(const char* report)
{
    // Before main has stored its thread there is nothing to compare with.
    if (!ZYL::WasThreadInfoInitialized || Qx::Thread::GetThreadId() == ZYL::MainThreadId) return false;
    OSReport("%s", report);
    return true;
}

void UpdateCoreLoopFromBlockingTask()
{
    if (CalledOffMainThread(
            "UpdateCoreLoopFromBlockingTask() Blocking task from another thread! Death to the infidels!\n")) {
        return;
    }
    if (bIsInTightLoopFunction) return;
    // Whether a step is due here depends on how fast the disc delivered, so
    // a capture and its replay would log a different number of steps: while
    // the replay log runs, blocking work runs no frames of its own.
    if (Joylog::IsCapturing() || Joylog::IsReplaying()) return;
    const OSTime elapsed = OSGetTime() - TimeManager::RealTimer.mOSTime;
    const float elapsedMs = static_cast<float>(elapsed / static_cast<OSTime>(OS_TIMER_CLOCK / 1000));
    if (elapsedMs < 16.66f) return;
    TimeManager::PrepareRealTimestep(elapsed);
    bIsInTightLoopFunction = true;
    SYNCTASK_run();
    GetIOModule()->Update();
    if (cFEng::mInstance) cFEng::mInstance->Service();
    if (WiiHomeMenu::mObj) WiiHomeMenu::mObj->Update(true);
    if (FrameSync::exists()) eDisplayFrame();
    TimeManager::AdvanceRealTime();
    bIsInTightLoopFunction = false;
}
