// Message queues.
#include "host/os/OSMessage.h"

#include "host/os/OSKernel.h"

// Keeps messages in a caller-supplied ring: firstIndex is the oldest, and usedCount slots from
// there are full, all under the kernel lock. Senders sleep on queueSend while it is full,
// receivers on queueReceive while it is empty, and each side wakes one waiter of the other.
// Initialise before any thread waits: both wait lists are cleared without a wake.
void OSInitMessageQueue(OSMessageQueue* mq, OSMessage* msgArray, s32 msgCount)
{
    std::lock_guard<std::mutex> lock(oshost::KernelMutex());
    mq->queueSend.head = mq->queueSend.tail = nullptr;
    mq->queueReceive.head = mq->queueReceive.tail = nullptr;
    mq->msgArray = msgArray;
    mq->msgCount = msgCount;
    mq->firstIndex = 0;
    mq->usedCount = 0;
}

// True means a slot is free with the lock held, so the caller can fill it at once.
static bool WaitForRoom(std::unique_lock<std::mutex>& lock, OSMessageQueue* mq, s32 flags)
{
    if (mq->usedCount < mq->msgCount) return true;
    if (!(flags & OS_MESSAGE_BLOCK)) return false;
    oshost::WaitOn(lock, &mq->queueSend, [mq] { return mq->usedCount < mq->msgCount; });
    return true;
}

namespace {
thread_local bool tMessageHandoff = false;
}

void OSHostSetMessageHandoff(bool on) { tMessageHandoff = on; }

// Wakes the first receiver; in a handoff, waits until the message is taken
// and the receiver waits again. A receiver not yet waiting (a thread just
// started) is waited for as well.
static void WakeReceiver(std::unique_lock<std::mutex>& lock, OSMessageQueue* mq)
{
    if (!tMessageHandoff) {
        oshost::WakeFirst(&mq->queueReceive);
        return;
    }
    // Pinned before the wake, which unlinks the head waiter.
    const oshost::HandoffPin pin(mq->queueReceive.head ? mq->queueReceive.head->thread : nullptr);
    oshost::WakeFirst(&mq->queueReceive);
    // An empty ring alone could mean the receiver is still working on the message; a queued
    // receiver shows it sleeps again.
    oshost::AwaitBlocked(lock, [mq] { return mq->usedCount == 0 && mq->queueReceive.head != nullptr; });
}

BOOL OSSendMessage(OSMessageQueue* mq, OSMessage msg, s32 flags)
{
    std::unique_lock<std::mutex> lock(oshost::KernelMutex());
    if (!WaitForRoom(lock, mq, flags)) return FALSE;
    // With 4 slots, firstIndex 3 and usedCount 2, the message lands in slot 5 % 4 = 1.
    mq->msgArray[(mq->firstIndex + mq->usedCount) % mq->msgCount] = msg;
    ++mq->usedCount;
    WakeReceiver(lock, mq);
    return TRUE;
}

BOOL OSJamMessage(OSMessageQueue* mq, OSMessage msg, s32 flags)
{
    std::unique_lock<std::mutex> lock(oshost::KernelMutex());
    if (!WaitForRoom(lock, mq, flags)) return FALSE;
    // Adding msgCount keeps the index from going negative: 0 of 4 steps back to 3.
    mq->firstIndex = (mq->firstIndex + mq->msgCount - 1) % mq->msgCount;
    mq->msgArray[mq->firstIndex] = msg;
    ++mq->usedCount;
    WakeReceiver(lock, mq);
    return TRUE;
}

BOOL OSReceiveMessage(OSMessageQueue* mq, OSMessage* msg, s32 flags)
{
    std::unique_lock<std::mutex> lock(oshost::KernelMutex());
    if (mq->usedCount == 0) {
        if (!(flags & OS_MESSAGE_BLOCK)) return FALSE;
        oshost::WaitOn(lock, &mq->queueReceive, [mq] { return mq->usedCount > 0; });
    }
    // A null msg still consumes the message.
    if (msg) *msg = mq->msgArray[mq->firstIndex];
    mq->firstIndex = (mq->firstIndex + 1) % mq->msgCount;
    --mq->usedCount;
    oshost::WakeFirst(&mq->queueSend);
    return TRUE;
}
