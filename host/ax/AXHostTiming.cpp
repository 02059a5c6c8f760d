// When frames run: on the caller (deterministic), at the retraces of the
// virtual clock, or on a mixer thread paced by the sink (real clock).
#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

#include "host/ax/AXHost.h"
#include "host/ax/AXHostInternal.h"
#include "host/os/OSInterrupt.h"
#include "host/os/OSThread.h"
#include "host/os/OSTime.h"
#include "host/vi/VI.h"

namespace {
AXHostTiming sTiming = AX_HOST_DETERMINISTIC;
bool sThreaded = false;  // real time on the real clock: the mixer thread runs
OSTime sOrigin = 0;      // time base when the timing was set
std::atomic<u64> sFramesRun{0};
s16 sLastFrame[AX_FRAME_SAMPLES * 2];
std::thread sThread;
std::atomic<bool> sStop{false};
std::mutex sRunLock;  // one frame at a time

void MixerThread()
{
    axhost::SinkStartPacing();
    while (!sStop.load()) {
        axhost::RunFrame();
        axhost::SinkPace(sFramesRun.load());
    }
}

void StopThread()
{
    if (!sThread.joinable()) return;
    sStop = true;
    sThread.join();
    sStop = false;
}

// The mixer thread stops before the program's statics go.
struct MixerThreadEnd {
    ~MixerThreadEnd() { StopThread(); }
} sMixerThreadEnd;

// On the virtual clock in real time: the frames whose time has come.
void RunDueFrames()
{
    if (sTiming != AX_HOST_REAL_TIME || sThreaded) return;
    const u64 due = static_cast<u64>(OSGetTime() - sOrigin) * (AX_SAMPLE_RATE / 32) /
                    (static_cast<u64>(AX_FRAME_SAMPLES / 32) * OS_TIMER_CLOCK);
    while (sFramesRun.load() < due) axhost::RunFrame();
}
}  // namespace

namespace axhost {
void RunFrame()
{
    std::lock_guard<std::mutex> run(sRunLock);
    s16 out[AX_FRAME_SAMPLES * 2];
    // The reads queued so far are in before the frame, and those its
    // callbacks queue are in before anything else looks.
    if (!sThreaded) OSHostIOFence();
    const BOOL level = OSDisableInterrupts();
    // The audio thread outranked the game: a thread the callbacks wake runs
    // until it sleeps again before the frame goes on.
    OSHostSetWakeupHandoff(!sThreaded);
    MixFrame(out);
    OSHostSetWakeupHandoff(false);
    std::memcpy(sLastFrame, out, sizeof(out));
    OSRestoreInterrupts(level);
    if (!sThreaded) OSHostIOFence();
    SinkWrite(out);
    ++sFramesRun;
}
}  // namespace axhost

void AXHostSetTiming(AXHostTiming timing)
{
    StopThread();
    sTiming = timing;
    sOrigin = OSGetTime();
    sFramesRun = 0;
    sThreaded = timing == AX_HOST_REAL_TIME && !OSHostIsVirtualClock();
    VIHostSetAudioHook(timing == AX_HOST_REAL_TIME && !sThreaded ? RunDueFrames : nullptr);
    if (sThreaded) sThread = std::thread(MixerThread);
}

AXHostTiming AXHostGetTiming() { return sTiming; }

void AXHostRunFrames(u32 count)
{
    for (u32 i = 0; i < count; ++i) axhost::RunFrame();
}

u64 AXHostFramesRun() { return sFramesRun.load(); }
OSTime AXHostTimingStart() { return sOrigin; }
const s16* AXHostLastFrame() { return sLastFrame; }

void AXHostReset()
{
    AXHostSetTiming(AX_HOST_DETERMINISTIC);
    AXHostCloseSink();
    AXQuit();
    AIReset();
    std::memset(sLastFrame, 0, sizeof(sLastFrame));
}
