// The command FIFO, its consumer, breakpoints, CPU waits, and the
// consumer thread of the real-time timing mode.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "host/gx/GX.h"
#include "host/gx/GXHostLog.h"
#include "host/gx/GXHostState.h"
#include "host/gx/GXHostTiming.h"
#include "host/gx/GXHostWrite.h"
#include "host/os/OSInterrupt.h"
#include "host/os/OSThread.h"
#include "host/os/OSTime.h"
#include "host/vi/VI.h"

namespace {

constexpr u32 HOST_FIFO_SIZE = 256 * 1024;
alignas(32) u8 sHostFifo[HOST_FIFO_SIZE];

std::mutex sLock;                       // the ring, the breakpoint and the thread state
std::condition_variable sWake;          // the consumer thread: something to do
std::condition_variable sProgress;      // CPU waits: the consumer moved or stopped
GXFifoObj sFifo = {sHostFifo, HOST_FIFO_SIZE, sHostFifo, sHostFifo};
u32 sUsed = 0;     // bytes between the read and the write pointer
u32 sHanded = 0;   // of those, bytes handed to the consumer
u32 sOverflows = 0;
bool sConsuming = false;
std::vector<u8> sScratch;

bool sBreakEnabled = false;
u32 sBreakOffset = 0;
bool sBreakRaised = false;  // its callback ran since it was enabled
bool sBreakStuck = false;   // the command before it runs past it
bool sBreakGaveUp = false;  // a wait already gave up on this breakpoint: later ones do not wait
GXBreakPtCallback sBreakCallback = nullptr;

std::thread::id sOwner = std::this_thread::get_id();
GXHostTiming sTiming = GX_HOST_DETERMINISTIC;
std::thread sConsumerThread;
bool sStop = false;
bool sIdle = true;  // the consumer thread found nothing it could do
u32 sKicks = 0;     // counts what may give the consumer work: flushes, breakpoint changes

u32 ReadOffset() { return static_cast<u32>(sFifo.readPtr - sFifo.base); }
u32 WriteOffset() { return static_cast<u32>(sFifo.writePtr - sFifo.base); }
u32 Ahead(u32 from, u32 to) { return (to + sFifo.size - from) % sFifo.size; }

bool HeldLocked() { return sBreakEnabled && (sBreakStuck || Ahead(ReadOffset(), sBreakOffset) == 0); }

void RaiseBreakPt() {
    const BOOL level = OSDisableInterrupts();
    if (sBreakCallback) sBreakCallback();
    OSRestoreInterrupts(level);
}

// One pass of the consumer over what was handed over, stopping at an
// enabled breakpoint (whose callback it raises once). Returns the bytes consumed.
u32 ConsumerStep() {
    std::unique_lock<std::mutex> lock(sLock);
    if (sConsuming) return 0;
    const u32 avail = sHanded;
    u32 limit = avail;
    if (sBreakEnabled) {
        const u32 ahead = Ahead(ReadOffset(), sBreakOffset);
        if (ahead <= avail) limit = ahead;
    }
    if (!HeldLocked() && limit > 0) {
        sConsuming = true;
        sScratch.resize(limit);
        // The bytes from the read pointer, in at most two runs round the ring.
        const u32 r = ReadOffset(), first = std::min(limit, sFifo.size - r);
        std::memcpy(sScratch.data(), sFifo.base + r, first);
        std::memcpy(sScratch.data() + first, sFifo.base, limit - first);
        lock.unlock();
        const u32 done = GXHostConsume(sScratch.data(), limit, 0);
        lock.lock();
        sConsuming = false;
        sFifo.readPtr = sFifo.base + (ReadOffset() + done) % sFifo.size;
        sUsed -= done;
        sHanded -= done;
        // A command that runs past the breakpoint cannot be consumed: the
        // consumer stands there as if it had reached it.
        if (sBreakEnabled && done == 0 && limit == Ahead(ReadOffset(), sBreakOffset)) sBreakStuck = true;
        sProgress.notify_all();
        const bool raise = HeldLocked() && !sBreakRaised;
        if (raise) sBreakRaised = true;
        lock.unlock();
        if (raise) RaiseBreakPt();
        return done;
    }
    const bool raise = HeldLocked() && !sBreakRaised;
    if (raise) sBreakRaised = true;
    lock.unlock();
    if (raise) RaiseBreakPt();
    return 0;
}

bool sThreads = false;  // the consumer and retrace threads run
bool RealTime() { return sThreads && !OSHostIsVirtualClock(); }

// A CPU wait for `done` (checked under the lock). Deterministic: runs the
// consumer, and retraces while it is held at a breakpoint. Real time: waits
// for the consumer thread. Returns whether `done` came true.
template <typename Done>
bool CpuWait(Done done, const char* what) {
    if (RealTime()) {
        std::unique_lock<std::mutex> lock(sLock);
        sWake.notify_all();
        auto lastMove = std::chrono::steady_clock::now();
        u32 lastUsed = sUsed;
        while (!done()) {
            sProgress.wait_for(lock, std::chrono::milliseconds(20));
            if (sUsed != lastUsed) lastUsed = sUsed, lastMove = std::chrono::steady_clock::now();
            if (sIdle && !HeldLocked() && sHanded == sUsed && !done()) return false;  // nothing more will come
            if (std::chrono::steady_clock::now() - lastMove > std::chrono::milliseconds(GX_HOST_MAX_WAIT_MS)) {
                lock.unlock();
                GXHostFault("GX: %s waited %u ms for the consumer; given up", what, GX_HOST_MAX_WAIT_MS);
                return false;
            }
        }
        return true;
    }
    for (u32 retraces = 0;; ++retraces) {
        while (ConsumerStep() > 0) {
        }
        bool held;
        {
            std::lock_guard<std::mutex> lock(sLock);
            if (done()) return true;
            held = HeldLocked();
        }
        if (!held || sBreakGaveUp) return false;
        if (retraces == GX_HOST_MAX_WAIT_RETRACES) {
            sBreakGaveUp = true;
            GXHostFault("GX: %s held at a breakpoint for %u retraces; given up", what, retraces);
            return false;
        }
        VIHostRetrace();
    }
}

void KickLocked() {
    ++sKicks;
    sIdle = false;
    sWake.notify_all();
}

void HandAllLocked() {
    sHanded = sUsed;
    KickLocked();
}

void ConsumerThread() {
    std::unique_lock<std::mutex> lock(sLock);
    while (!sStop) {
        if (OSHostIsVirtualClock()) {
            sWake.wait_for(lock, std::chrono::milliseconds(20));
            continue;
        }
        const u32 kicks = sKicks;
        lock.unlock();
        const u32 done = ConsumerStep();
        lock.lock();
        // Idle only when nothing came while it looked.
        if (done == 0 && kicks == sKicks) {
            sIdle = true;
            sProgress.notify_all();
            sWake.wait_for(lock, std::chrono::milliseconds(5), [&] { return sStop || kicks != sKicks; });
        }
    }
}

void StopConsumerThread() {
    {
        std::lock_guard<std::mutex> lock(sLock);
        sStop = true;
        sWake.notify_all();
    }
    if (sConsumerThread.joinable()) sConsumerThread.join();
    sStop = false;
}

// Stops the consumer thread when the program ends (VI stops its own).
struct TimingEnd {
    ~TimingEnd() { StopConsumerThread(); }
} sTimingEnd;

// OSYieldThread on the graphics thread is a CPU wait of one step.
void YieldHook() {
    VIHostPoll();
    if (RealTime() || std::this_thread::get_id() != sOwner) return;
    GXHostRunConsumer();
    if (GXHostIsHeldAtBreakPt()) VIHostRetrace();
}

struct YieldHookInstall {
    YieldHookInstall() { OSHostSetYieldHook(YieldHook); }
} sYieldHookInstall;

}  // namespace

// --- writing ------------------------------------------------------------------------

void GXHostFifoWrite(const u8* data, u32 size) {
    std::unique_lock<std::mutex> lock(sLock);
    if (sUsed + size > sFifo.size) {
        // Full: the writer hands everything over and waits for room.
        ++sOverflows;
        HandAllLocked();
        lock.unlock();
        const bool room = size <= sFifo.size && CpuWait([&] { return sUsed + size <= sFifo.size; }, "a full FIFO");
        lock.lock();
        if (!room || sUsed + size > sFifo.size) {
            lock.unlock();
            GXHostFault("GX: %u bytes do not fit in the command FIFO; dropped", size);
            return;
        }
    }
    const u32 w = WriteOffset(), first = std::min(size, sFifo.size - w);
    std::memcpy(sFifo.base + w, data, first);
    std::memcpy(sFifo.base, data + first, size - first);
    sFifo.writePtr = sFifo.base + (w + size) % sFifo.size;
    sUsed += size;
}

void GXHostResetFifo() {
    std::lock_guard<std::mutex> lock(sLock);
    sFifo = {sHostFifo, HOST_FIFO_SIZE, sHostFifo, sHostFifo};
    sUsed = sHanded = sOverflows = 0;
    sBreakEnabled = sBreakRaised = sBreakStuck = sBreakGaveUp = false;
    sBreakOffset = 0;
    sBreakCallback = nullptr;
    sOwner = std::this_thread::get_id();
}

// --- FIFO calls ------------------------------------------------------------------------

GXFifoObj* GXInit(void* base, u32 size) {
    GXHostRecord("GXInit", {double(reinterpret_cast<uintptr_t>(base)), double(size)});
    if (!base || size < GX_HOST_FIFO_MIN_SIZE || (reinterpret_cast<uintptr_t>(base) & 31) || (size & 31)) {
        GXHostFault("GX: GXInit needs a 32-byte-aligned FIFO of at least %u bytes, a multiple of 32; refused",
                    GX_HOST_FIFO_MIN_SIZE);
        return &sFifo;
    }
    // The old FIFO's commands run first; what cannot run is lost.
    GXDrawDone();
    std::lock_guard<std::mutex> lock(sLock);
    sFifo = {static_cast<u8*>(base), size, static_cast<u8*>(base), static_cast<u8*>(base)};
    sUsed = sHanded = 0;
    sBreakEnabled = sBreakStuck = false;
    sOwner = std::this_thread::get_id();
    return &sFifo;
}

GXFifoObj* GXGetCPUFifo() { return &sFifo; }

void GXGetFifoPtrs(const GXFifoObj* fifo, void** readPtr, void** writePtr) {
    std::lock_guard<std::mutex> lock(sLock);
    if (readPtr) *readPtr = fifo ? fifo->readPtr : nullptr;
    if (writePtr) *writePtr = fifo ? fifo->writePtr : nullptr;
}

void GXFlush() {
    GXHostRecord("GXFlush");
    {
        std::lock_guard<std::mutex> lock(sLock);
        HandAllLocked();
    }
    VIHostPoll();
}

void GXDrawDone() {
    GXHostRecord("GXDrawDone");
    {
        std::lock_guard<std::mutex> lock(sLock);
        HandAllLocked();
    }
    CpuWait([] { return sUsed == 0; }, "GXDrawDone");
    std::unique_lock<std::mutex> lock(sLock);
    if (sUsed && !HeldLocked() && !sConsuming) {
        const u32 cut = sUsed;
        sFifo.readPtr = sFifo.writePtr;
        sUsed = sHanded = 0;
        lock.unlock();
        GXHostFault("GX: %u bytes of an unfinished command dropped at GXDrawDone", cut);
    } else {
        lock.unlock();
    }
    if (GXHostBackEnd* backEnd = GXHostCurrentBackEnd()) backEnd->drawDone();
}

void GXAbortFrame() {
    GXHostRecord("GXAbortFrame");
    std::lock_guard<std::mutex> lock(sLock);
    sFifo.readPtr = sFifo.writePtr;
    sUsed = sHanded = 0;
    sBreakStuck = false;
}

u32 GXGetOverflowCount() { return sOverflows; }

void GXEnableBreakPt(void* address) {
    GXHostRecord("GXEnableBreakPt", {double(reinterpret_cast<uintptr_t>(address))});
    std::unique_lock<std::mutex> lock(sLock);
    const u8* p = static_cast<const u8*>(address);
    if (p < sFifo.base || p >= sFifo.base + sFifo.size) {
        lock.unlock();
        GXHostFault("GX: breakpoint %p lies outside the FIFO; ignored", address);
        return;
    }
    sBreakEnabled = true;
    sBreakOffset = static_cast<u32>(p - sFifo.base);
    sBreakRaised = sBreakStuck = sBreakGaveUp = false;
    KickLocked();
}

void GXDisableBreakPt() {
    GXHostRecord("GXDisableBreakPt");
    std::lock_guard<std::mutex> lock(sLock);
    sBreakEnabled = sBreakStuck = sBreakGaveUp = false;
    KickLocked();
}

GXBreakPtCallback GXSetBreakPtCallback(GXBreakPtCallback callback) {
    GXHostRecord("GXSetBreakPtCallback", {callback ? 1.0 : 0.0});
    return OSHostExchangeDisabled(sBreakCallback, callback);
}

// --- timing -------------------------------------------------------------------------------

void GXHostSetTiming(GXHostTiming timing) {
    if (timing == sTiming) return;
    sTiming = timing;
    if (timing == GX_HOST_REAL_TIME) {
        // On the virtual clock the threads would only stand still: none are
        // started (so a program that forks, as death tests do, has none).
        if (OSHostIsVirtualClock()) return;
        sThreads = true;
        sConsumerThread = std::thread(ConsumerThread);
        VIHostStartRetraceThread();
    } else if (sThreads) {
        VIHostStopRetraceThread();
        StopConsumerThread();
        sThreads = false;
    }
}

GXHostTiming GXHostGetTiming() { return sTiming; }
bool GXHostRunsInRealTime() { return RealTime(); }

void GXHostRunConsumerWhileWaiting() {
    if (!RealTime() && std::this_thread::get_id() == sOwner) GXHostRunConsumer();
}

u32 GXHostRunConsumer() {
    u32 total = 0;
    for (u32 n; (n = ConsumerStep()) > 0;) total += n;
    return total;
}

bool GXHostIsHeldAtBreakPt() {
    std::lock_guard<std::mutex> lock(sLock);
    return HeldLocked();
}

u32 GXHostFifoPending() {
    std::lock_guard<std::mutex> lock(sLock);
    return sUsed;
}
