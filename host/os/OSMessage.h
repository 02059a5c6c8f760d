// Message queues: fixed rings of pointer-sized messages.
#pragma once

#include "host/os/OSThread.h"

typedef void* OSMessage;

enum : s32 { OS_MESSAGE_NOBLOCK = 0, OS_MESSAGE_BLOCK = 1 };

struct OSMessageQueue {
    OSThreadQueue queueSend;
    OSThreadQueue queueReceive;
    OSMessage* msgArray;
    s32 msgCount;
    s32 firstIndex;
    s32 usedCount;
};

void OSInitMessageQueue(OSMessageQueue* mq, OSMessage* msgArray, s32 msgCount);
// Appends a message; a full queue blocks (OS_MESSAGE_BLOCK) or gives FALSE.
BOOL OSSendMessage(OSMessageQueue* mq, OSMessage msg, s32 flags);
// Puts a message at the front, so it is received next.
BOOL OSJamMessage(OSMessageQueue* mq, OSMessage msg, s32 flags);
// Takes the oldest message; an empty queue blocks or gives FALSE.
BOOL OSReceiveMessage(OSMessageQueue* mq, OSMessage* msg, s32 flags);

// Host control, for the calling thread: while on, a send returns only once a
// receiver has taken every message of the queue and waits for the next, as
// when a higher-priority receiver runs at once on the console. Host threads
// run side by side; without this, when a message is seen would depend on the
// host's scheduling. The queue must have a receiver. Off at start.
void OSHostSetMessageHandoff(bool on);
