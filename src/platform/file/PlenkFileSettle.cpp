// The file system on the virtual clock: its workers take operations only
// while the main thread settles it (at the retraces, around the audio frames
// and in its own waits), and otherwise wait off every lock the game takes.
// So every run finds the same reads finished at the same point of the game,
// and a thread handed the processor (the audio thread in its frame) never
// meets a worker on a lock, whatever the host's scheduling does meanwhile.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "host/dvd/DVD.h"
#include "host/os/OSTime.h"
#include "platform/file/PlenkFileRecords.h"
#include "platform/file/PlenkFileSys.h"

namespace {
// How many threads settle the file system now: the main thread, the audio
// host around its frames, and any other thread waiting for an operation.
std::atomic<int> gSettling{0};
std::atomic<int> gBusyWorkers{0};
// Moves on whenever an operation is queued, a worker is done with one or a
// settling begins: a look at the queues that saw it unchanged saw them at once.
std::atomic<unsigned> gGeneration{0};
// Set on the file devices' own threads.
thread_local bool tOnWorker = false;

// The workers' waiting room, a host lock no game thread takes. It is never
// destroyed: the workers still wait in it while the program's statics go.
struct Gate {
    std::mutex mutex;
    std::condition_variable open;
    int parked = 0;  // workers waiting in it
};
Gate& TheGate()
{
    static Gate* gate = new Gate;
    return *gate;
}

template <typename F>
void ForEachWorker(F f)
{
    if (!gpFileSysInfo) return;
    for (FILEDEVICE* d = gpFileSysInfo->AllocatedDevices.head; d; d = PlenkStd::ListSingle<FILEDEVICE>::Next(d)) {
        if (d->running && !d->isVirtual) f(d);
    }
}

void OpenGate()
{
    Gate& gate = TheGate();
    std::lock_guard<std::mutex> lock(gate.mutex);
    gate.open.notify_all();
}

// Every worker waits in the room and no queued operation is one a worker may
// take (a priority fence keeps the less urgent ones back).
bool Quiet()
{
    const unsigned generation = gGeneration.load();
    if (gBusyWorkers.load() != 0) return false;
    bool runnable = false;
    int workers = 0;
    ForEachWorker([&](FILEDEVICE* d) {
        ++workers;
        d->mutex.Lock();
        const FILEOPERATION* head = d->pending.head;
        runnable |= head && head->priority <= d->minpriority;
        d->mutex.Unlock();
    });
    int parked = 0;
    {
        Gate& gate = TheGate();
        std::lock_guard<std::mutex> lock(gate.mutex);
        parked = gate.parked;
    }
    return !runnable && parked >= workers && gBusyWorkers.load() == 0 && gGeneration.load() == generation;
}
}  // namespace

void FILE_opqueued()
{
    gGeneration.fetch_add(1);
    if (gSettling.load() > 0) OpenGate();
}

void FILE_workertook() { gBusyWorkers.fetch_add(1); }

void FILE_workerdone()
{
    gBusyWorkers.fetch_sub(1);
    gGeneration.fetch_add(1);
}

bool FILE_onworker() { return tOnWorker; }

bool FILE_workersheld() { return OSHostIsVirtualClock() && gSettling.load() == 0; }

void FILE_parkworker(const volatile s32* terminate, unsigned* seen)
{
    tOnWorker = true;
    Gate& gate = TheGate();
    std::unique_lock<std::mutex> lock(gate.mutex);
    ++gate.parked;
    // The time limit only brings a worker round to see the clock switched
    // back to real time or its device ending; it decides nothing a run shows.
    while (!*terminate && OSHostIsVirtualClock() && !(gSettling.load() > 0 && gGeneration.load() != *seen))
        gate.open.wait_for(lock, std::chrono::milliseconds(20));
    --gate.parked;
    *seen = gGeneration.load();
}

void FILE_settle()
{
    if (!OSHostIsVirtualClock() || !gpFileSysInfo) return;
    // Every worker waiting and nothing queued that one may take: a settling
    // would wake them to find the queues as they are. Most frames read nothing.
    if (Quiet()) return;
    gSettling.fetch_add(1);
    gGeneration.fetch_add(1);
    // A worker still waiting on its signal from the real clock comes round.
    ForEachWorker([](FILEDEVICE* d) { SIGNAL_set(&d->signal); });
    OpenGate();
    // A callback queues its follow-up before its worker is done with it, so
    // a chain of operations runs to its end. A drive in an error state
    // completes nothing until the game has shown the error. The host's yield,
    // not the OS's: that one runs the graphics on the main thread.
    while (!Quiet() && DVDHostCanCompleteReads()) std::this_thread::yield();
    gSettling.fetch_sub(1);
}
