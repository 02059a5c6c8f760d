// One-shot signals of the platform package: a one-message OS queue in a caller-owned record.
#include "platform/PlenkSignal.h"

#include "host/os/OSMessage.h"

namespace {

// Lays an OS message queue and its single slot over the caller's SIGNAL, so that a waiting message
// means "set". The message carries no value; its arrival is the whole signal.
struct SignalRecord {
    OSMessageQueue queue;
    OSMessage slot;
};
static_assert(sizeof(SignalRecord) <= sizeof(SIGNAL), "the queue and its one message fit the record");

OSMessageQueue* QueueOf(SIGNAL* s)
{
    return &reinterpret_cast<SignalRecord*>(s)->queue;
}

}  // namespace

int SIGNAL_create(SIGNAL* s)
{
    SignalRecord* record = reinterpret_cast<SignalRecord*>(s);
    // The queue points at the slot inside the same record, so a created SIGNAL must stay at its
    // address.
    OSInitMessageQueue(&record->queue, &record->slot, 1);
    return 1;
}

void SIGNAL_set(SIGNAL* s)
{
    OSSendMessage(QueueOf(s), nullptr, OS_MESSAGE_NOBLOCK);
}

void SIGNAL_wait(SIGNAL* s)
{
    OSReceiveMessage(QueueOf(s), nullptr, OS_MESSAGE_BLOCK);
}

void SIGNAL_destroy(SIGNAL* s)
{
    for (u32& word : s->reserved) word = 0xDEADBEEFu;
}
