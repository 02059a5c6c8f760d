// Reading the queue-mode name of a data-built stimulus event.
#include "events/StimulusQueueMode.h"

#include "core/Korb.hpp"

namespace EventSequencer {

QueueMode QueueModeFromName(EventSys::Hash32 name)
{
    static constexpr struct {
        unsigned int key;
        QueueMode mode;
    } kModes[] = {
        {0, QUEUE_ALLOW},
        {EventSys::ConstHash32("QUEUE_ALLOW"), QUEUE_ALLOW},
        {EventSys::ConstHash32("QUEUE_SHALLOW"), QUEUE_SHALLOW},
        {EventSys::ConstHash32("QUEUE_DISABLE"), QUEUE_DISABLE},
        {EventSys::ConstHash32("QUEUE_FLUSH"), QUEUE_FLUSH},
        {EventSys::ConstHash32("QUEUE_ABORT"), QUEUE_ABORT},
    };
    for (const auto& entry : kModes)
        if (entry.key == name.Value) return entry.mode;
    bReleasePrintf("WARNING: unknown stimulus queue mode 0x%08x; using QUEUE_ALLOW\n", name.Value);
    return QUEUE_ALLOW;
}

}  // namespace EventSequencer
