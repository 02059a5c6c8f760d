// The platform package's timer service: a periodic alarm driving a counting thread.
#include "platform/PlenkTimer.h"

#include "host/os/OSAlarm.h"
#include "host/os/OSInterrupt.h"
#include "host/os/OSMessage.h"
#include "host/os/OSThread.h"
#include "host/os/OSTime.h"
#include "platform/PlenkExit.h"
#include "platform/PlenkTimerTicks.h"

int TIMERhz = 0;
std::atomic<s32> libticks{0};

namespace {

constexpr u32 kTimerThreadStackSize = 8192;
constexpr OSPriority kTimerThreadPriority = 4;
constexpr s32 kTimerThreadMessages = 32;

std::atomic<s32> ticks{0};
std::atomic<s32> vblticks{0};
bool bIsTimerInited = false;
OSAlarm TimerAlarm;
int TimesInited = 0;

OSThread TimerThread;
alignas(8) u8 TimerThreadStack[kTimerThreadStackSize];
OSMessageQueue TimerThreadMsgQ;
OSMessage TimerThreadMsgData[kTimerThreadMessages];

void* TimerThreadFunc(void*)
{
    for (;;) {
        OSMessage msg;
        OSReceiveMessage(&TimerThreadMsgQ, &msg, OS_MESSAGE_BLOCK);
        switch (static_cast<TIMERMSG>(reinterpret_cast<uintptr_t>(msg))) {
        case TIMERMSG_TICK:
            // The sync-task time base first: whoever sees the new tick
            // count also sees the sync tasks' time at least as far on.
            libticks.fetch_add(1);
            ticks.fetch_add(1);
            break;
        case TIMERMSG_VBLANK:
            vblticks.fetch_add(1);
            break;
        case TIMERMSG_QUIT:
            return nullptr;
        default:
            break;
        }
    }
}

// The timer thread outranks every thread it interrupts: the tick is counted
// before the interrupted thread reads the counters again. Host threads run
// side by side, so the tick is handed over to the timer thread until it
// waits again; otherwise when a tick is seen would depend on the host's
// scheduling, and with it the music engine's clock and the sync tasks.
void TimerAlarmHandler(OSAlarm*, OSContext*)
{
    OSHostSetMessageHandoff(true);
    ttMsg(TIMERMSG_TICK);
    OSHostSetMessageHandoff(false);
}

}  // namespace

void ttInit()
{
    if (TimesInited++ > 0) return;
    OSCreateThread(&TimerThread, TimerThreadFunc, nullptr, TimerThreadStack + kTimerThreadStackSize,
                   kTimerThreadStackSize, kTimerThreadPriority, OS_THREAD_ATTR_DETACH);
    OSInitMessageQueue(&TimerThreadMsgQ, TimerThreadMsgData, kTimerThreadMessages);
    OSResumeThread(&TimerThread);
}

void ttKill()
{
    if (TimesInited <= 0 || --TimesInited > 0) return;
    // The quit message must arrive (a full queue would drop it), and the
    // thread must be gone before another start reuses its record.
    OSSendMessage(&TimerThreadMsgQ, reinterpret_cast<OSMessage>(TIMERMSG_QUIT), OS_MESSAGE_BLOCK);
    OSJoinThread(&TimerThread, nullptr);
}

void ttMsg(TIMERMSG msg)
{
    OSSendMessage(&TimerThreadMsgQ, reinterpret_cast<OSMessage>(static_cast<uintptr_t>(msg)), OS_MESSAGE_NOBLOCK);
}

int TIMER_init(int hz)
{
    if (bIsTimerInited) return TIMERhz;
    if (hz == 0) hz = 100;
    TIMERhz = hz;
    // Computed in single precision, as the period always has been.
    const float period = static_cast<float>(OS_BUS_CLOCK / 4) * (1.0f / static_cast<float>(hz));
    ttInit();
    OSCreateAlarm(&TimerAlarm);
    OSSetPeriodicAlarm(&TimerAlarm, OSGetTime(), static_cast<OSTime>(period), TimerAlarmHandler);
    bIsTimerInited = true;
    SYSTEM_addexit(TIMER_restore);
    return TIMERhz;
}

void TIMER_restore()
{
    if (!bIsTimerInited) return;
    // With interrupts off no alarm handler is half-way through a tick.
    BOOL level = OSDisableInterrupts();
    OSCancelAlarm(&TimerAlarm);
    OSRestoreInterrupts(level);
    ttKill();
    bIsTimerInited = false;
}

int TIMER_gettick()
{
    return ticks.load();
}
