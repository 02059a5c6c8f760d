// When frames run: on the caller (deterministic), at the retraces of the
// virtual clock, or on a mixer thread paced by the sink (real clock).
#include <time.h>

#include <atomic>
#include <chrono>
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

// The cost counts (AXHostCountMixCost), kept by the thread that mixes.
std::atomic<bool> sCounting{false};
std::atomic<u64> sCostFrames{0}, sCostWallNanos{0}, sCostProcessorNanos{0}, sCostWokenNanos{0};
std::atomic<u32> sCostVoices{0};

u64 ThreadProcessorNanos()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<u64>(now.tv_sec) * 1000000000 + static_cast<u64>(now.tv_nsec);
}

// One frame mixed, timed: the wall clock and the processor time of this
// thread and of the threads woken meanwhile with the handoff.
void MixTimed(s16* out)
{
    const u64 handoff = OSHostHandoffNanos();
    const u64 processor = ThreadProcessorNanos();
    const auto start = std::chrono::steady_clock::now();
    const u32 voices = axhost::MixFrame(out);
    const auto wall = std::chrono::steady_clock::now() - start;
    const u64 woken = OSHostHandoffNanos() - handoff;
    sCostProcessorNanos += ThreadProcessorNanos() - processor + woken;
    sCostWokenNanos += woken;
    sCostWallNanos += static_cast<u64>(std::chrono::duration_cast<std::chrono::nanoseconds>(wall).count());
    sCostVoices = voices;
    ++sCostFrames;
}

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
    if (sCounting.load(std::memory_order_relaxed))
        MixTimed(out);
    else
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

void AXHostWaitFrame()
{
    if (sThreaded)
        std::this_thread::sleep_for(std::chrono::microseconds(1000000 * AX_FRAME_SAMPLES / AX_SAMPLE_RATE));
    else
        axhost::RunFrame();
}

void AXHostCountMixCost(bool on)
{
    std::lock_guard<std::mutex> run(sRunLock);
    sCostFrames = sCostWallNanos = sCostProcessorNanos = sCostWokenNanos = 0;
    sCostVoices = 0;
    OSHostCountHandoffTime(on);
    sCounting = on;
}

AXHostMixCost AXHostGetMixCost()
{
    AXHostMixCost cost;
    cost.frames = sCostFrames;
    cost.wallNanos = sCostWallNanos;
    cost.processorNanos = sCostProcessorNanos;
    cost.wokenNanos = sCostWokenNanos;
    cost.voices = sCostVoices;
    return cost;
}

u64 AXHostFramesRun() { return sFramesRun.load(); }
OSTime AXHostTimingStart() { return sOrigin; }
const s16* AXHostLastFrame() { return sLastFrame; }

void AXHostReset()
{
    AXHostSetTiming(AX_HOST_DETERMINISTIC);
    AXHostCountMixCost(false);
    AXHostCloseSink();
    AXQuit();
    AIReset();
    std::memset(sLastFrame, 0, sizeof(sLastFrame));
}
