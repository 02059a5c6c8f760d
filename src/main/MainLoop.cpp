// The frame loop, the frame cap and the reduced loop for loading screens and waits.
#include "main/MainLoop.h"

#include <new>

#include "core/Korb.hpp"
#include "core/thread/ThreadTime.h"
#include "database/DALManager.h"
#include "devlink/MoskInterface.h"
#include "events/generated/EventClasses.h"
#include "frontend/FEManagerServices.h"
#include "host/os/OSThread.h"
#include "host/os/OSTime.h"
#include "main/AutomatedTesters.h"
#include "main/GameFlowManager.h"
#include "main/Joylog.h"
#include "main/ResourceFile.h"
#include "main/Startup.h"
#include "attrib/Database.h"
#include "platform/PlenkSyncTask.h"
#include "platform/gamefile/bFile.h"
#include "platform/input/IOModule.h"
#include "platform/startup/ConsoleShell.h"
#include "platform/startup/WiiHomeMenu.h"
#include "render/RenderConnPackets.h"
#include "render/RenderFrameServices.h"
#include "render/RenderServices.h"
#include "sim/Sim.h"
#include "sound/ZubSound.h"
#include "world/TrackStreamer.h"
#include "world/WorldServices.h"

// Runs one frame of the program. MainLoop measures the time step, queues and flushes the update
// events, services the game flow, front end, loading and world, draws, and only then checks the
// replay log and advances the clocks. MiniMainLoop is the short form for code that blocks: it
// keeps input, loading, sound and the screen going while the simulation is suspended. LockFPS
// holds back split-screen races.
unsigned int last_frame_count = 0;
unsigned int FrameTimingStartTime = 0, FrameTimingEndTime = 0, RenderTimingStart = 0, RenderTimingEnd = 0;
float HackTime = 0.0f;
float LimitMinimumVideoTimeElapsed = DefaultLimitMinimumVideoTimeElapsed;

namespace {

constexpr s64 kTicksPerMs = OS_TIMER_CLOCK / 1000;
// A split-screen race frame lasts at least 33.33 ms: 34 whole milliseconds.
constexpr s64 kFrameCapTicks = kTicksPerMs * 34;
constexpr int kDalLocalRacers = 3009;

// Frame 2 of the program: a corrupted counter stops it.
void StopIfCounterCorrupt()
{
    if (TimeManager::RealLoopCounter == -1) OSPanic("MainLoop", 0, "RealLoopCounter corrupted");
}

// The event is built in memory taken from the event system. If none is given, the event is dropped
// for this frame.
template <typename E>
void PostUpdate(float seconds)
{
    void* block = EventSys::Event::Allocate(sizeof(E), 0);
    if (block) new (block) E(seconds);
}

}  // namespace

void QueueFrameEvents(float dt)
{
    if (Sim::Exists()) {
        Sim::QueueEvents(dt);
        return;
    }
    // Without a simulation the real time is used and `dt` is ignored, so the fixed steps chosen in
    // MainLoop have no effect here.
    const float real = TimeManager::GetRealTimeElapsedInSeconds();
    PostUpdate<EAnimUpdate>(real);
    PostUpdate<ERenderUpdate>(real);
    PostUpdate<ECameraUpdate>(real);
}

void MainLoop(long long elapsed)
{
    SmokeTester::getInstance()->Service();
    StopIfCounterCorrupt();

    // Must come before the elapsed time is read below.
    TimeManager::PrepareRealTimestep(elapsed);
    SYNCTASK_run();
    GetIOModule()->Update();
    if (WiiHomeMenu::mObj) WiiHomeMenu::mObj->Update(true);

    float dt = TimeManager::GetRealTimeElapsedInSeconds();
    if (LOCK_TO_30) dt = 0.016666668f;  // one 60 Hz step, not 1/30
    // Tested last, so it wins over LOCK_TO_30. The step is 1/6 s, ten steps of 60 Hz.
    if (Tweak_FullSpeedMode) dt = 0.16666667f;
    QueueFrameEvents(dt);

    EventSys::Flush(1);
    if (Attrib::Database::sThis) Attrib::Database::sThis->CollectGarbage();

    last_frame_count = FrameCounter;
    ServicePlatform();
    ServiceJoylog();

    TheGameFlowManager.Service();

    emProcessAllEvents();
    Update30HzFunctions();
    if (FEManager::mInstance != nullptr) FEManager::mInstance->Update();
    EventSys::Flush(0);

    ServiceResourceLoading();
    RenderConn::UpdateLoading();
    TheTrackStreamer.ServiceNonGameState();
    TickOverTimeOfday();

    // At full speed nothing is drawn, so the frame timings and HackTime stand still too.
    if (!Tweak_FullSpeedMode) Main_DisplayFrame();

    Sim::CaptureProfile();
    // Placed after the frame's updates and before the clocks advance. Capture and replay must take
    // their checksums at the same point of the frame.
    VerifyJoylogChecksum();
    TimeManager::AdvanceWorldTime();
    MaybePrintUnusedTextures();

    if (Mosk::MoskInterface::IsConnected()) {
        Mosk::MoskInterface::NotifyUpdate();
        Mosk::MoskInterface::DisplayMoskSessionIdInternal();
    }
    if (WiiHomeMenu::mObj) WiiHomeMenu::mObj->MaybeEnterModalLoop();
    TimeManager::AdvanceRealTime();
}

// Runs once for each MainLoop call; the rate is not limited here.
void Update30HzFunctions()
{
    if (Sim::Exists() || TheGameFlowManager.GetState() == GAMEFLOW_STATE_IN_FRONTEND) World_Service();
    if (g_pZubSound) g_pZubSound->Update(TimeManager::GetRealTimeElapsedInSeconds());
}

void Main_DisplayFrame()
{
    // The frame pair spans from the previous call to this one, while the render pair spans only
    // eDisplayFrame.
    FrameTimingStartTime = FrameTimingEndTime;
    FrameTimingEndTime = bGetTicker();
    RenderTimingStart = bGetTicker();
    eDisplayFrame();
    RenderTimingEnd = bGetTicker();
    // Grows by a fixed step for each drawn frame, whatever time has really passed.
    HackTime += 0.01666f;
    EnableInterrupts();
}

void LockFPS()
{
    int racers = 0;
    if (TheGameFlowManager.GetState() != GAMEFLOW_STATE_RACING) return;
    // A failed query or a single local racer leaves the frame uncapped.
    if (!DALManager::Get().GetInt(kDalLocalRacers, racers, -1, -1, -1) || racers <= 1) return;
    float elapsedMs;
    do {
        const OSTime now = OSGetTime();
        if (loop_ticker == 0) {
            loop_ticker = now;
            elapsedMs = 0.0f;
        } else {
            // Whole milliseconds: the division drops the fraction, so 33.9 ms reads as 33 and is
            // still too short. That is why the sleep aims at 34. After 20 ms it sleeps 14, and the
            // next pass reads at least 34 and leaves.
            elapsedMs = static_cast<float>((now - loop_ticker) / kTicksPerMs);
        }
        // Sleep out the rest rather than spin: on a clock that moves only
        // when the program moves it (the replayable clock), a spin never ends.
        if (elapsedMs < 33.33f) OSSleepTicks(kFrameCapTicks - (now - loop_ticker));
    } while (elapsedMs < 33.33f);
}

void MiniMainLoop()
{
    // Code off the main thread must not touch the main thread's state: report and leave.
    if (CalledOffMainThread("MiniMainLoop() Blocking task from another thread! Death to the infidels!\n")) return;
    // A service called below may itself wait through MiniMainLoop; the inner call returns at once.
    // Any new exit further down must clear the flag, or later calls would do nothing.
    if (bIsInTightLoopFunction) return;
    bIsInTightLoopFunction = true;
    SYNCTASK_run();
    StopIfCounterCorrupt();

    const s64 realTimer = TimeManager::RealTimer.mOSTime;
    // A timer that has not started gives a step of 0 instead of the whole clock value.
    TimeManager::PrepareRealTimestep(realTimer == 0 ? 0 : OSGetTime() - realTimer);

    Sim::Suspend();
    ServiceResourceLoading();
    ServiceFileStats();
    GetIOModule()->Update();
    if (FEManager::mInstance != nullptr) FEManager::mInstance->Update();
    if (WiiHomeMenu::mObj) WiiHomeMenu::mObj->Update(true);
    TheTrackStreamer.ServiceNonGameState();
    if (g_pZubSound) g_pZubSound->Update(TimeManager::GetRealTimeElapsedInSeconds());
    // Called directly, so the timings and HackTime of Main_DisplayFrame are left alone. World time
    // is not advanced here either, only real time.
    eDisplayFrame();
    TimeManager::AdvanceRealTime();
    bIsInTightLoopFunction = false;
}
