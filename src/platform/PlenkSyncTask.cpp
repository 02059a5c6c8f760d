// Sync tasks: functions other threads and timed services have run on the main thread.
#include "platform/PlenkSyncTask.h"

#include "core/Korb.hpp"
#include "host/os/OSInterrupt.h"
#include "platform/PlenkThread.h"
#include "platform/PlenkTimerTicks.h"

namespace {

struct SyncTask {
    SYNCTASKFUNC func;  // null when the slot is free
    void* param;
    s32 rate;           // ticks between runs
    s32 next;           // libticks value at which it is due
    s32 exec;           // 1 while it runs
    u32 serial;         // changes whenever the slot is filled or freed
};

SyncTask systemtasksubs[SYNCTASK_MAXTASKS];

// The table is changed from any thread and from interrupt context (a video
// retrace callback) while the main thread walks it. Every look at it is
// made with interrupts off; the tasks themselves run with interrupts on.
class TableGuard {
public:
    TableGuard() : mLevel(OSDisableInterrupts()) {}
    ~TableGuard() { OSRestoreInterrupts(mLevel); }
    TableGuard(const TableGuard&) = delete;
    TableGuard& operator=(const TableGuard&) = delete;

private:
    BOOL mLevel;
};

}  // namespace

int SYNCTASK_add(SYNCTASKFUNC func, int rate, int delay, void* param)
{
    if (rate == -1) rate = 0;
    else if (rate == 0) rate = 1;

    TableGuard guard;
    SyncTask* slot = nullptr;
    for (SyncTask& task : systemtasksubs) {
        if (task.func == func) {
            slot = &task;
            break;
        }
        if (slot == nullptr && task.func == nullptr) slot = &task;
    }
    bAssertMsg(slot != nullptr, "SYNCTASK_add: all %d sync task slots are taken", SYNCTASK_MAXTASKS);
    slot->func = func;
    slot->param = param;
    slot->rate = rate;
    slot->next = libticks.load() + delay;
    slot->exec = 0;
    ++slot->serial;
    return slot->next;
}

void SYNCTASK_del(SYNCTASKFUNC func)
{
    if (func == nullptr) return;
    TableGuard guard;
    for (SyncTask& task : systemtasksubs) {
        if (task.func == func) {
            task.func = nullptr;
            task.param = nullptr;
            task.exec = 0;
            ++task.serial;
            return;
        }
    }
}

void SYNCTASK_run()
{
    if (!THREAD_iscurrent(nullptr)) return;
    for (SyncTask& task : systemtasksubs) {
        SYNCTASKFUNC func;
        void* param;
        s32 elapsed;
        u32 serial;
        {
            TableGuard guard;
            const s32 now = libticks.load();
            if (task.func == nullptr || now < task.next || task.exec) continue;
            task.exec = 1;
            func = task.func;
            param = task.param;
            elapsed = now - task.next;
            serial = task.serial;
        }
        func(param, elapsed);
        TableGuard guard;
        // A task removed or registered anew while it ran keeps what that
        // call gave its slot.
        if (task.serial != serial) continue;
        task.next = libticks.load() + task.rate;
        task.exec = 0;
    }
}
