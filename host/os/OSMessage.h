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
