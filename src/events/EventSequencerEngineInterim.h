// An event-sequencer engine instance as its owners hold it, and its creation.
// Interim: only creation and release; the instances, their systems and the
// definitions they play join with the sequencer runtime.
#pragma once

#include "events/EventSequencerContext.h"
#include "events/EventSysHash.h"

namespace EventSequencer {

class IEngine {
public:
    // Destroys the instance.
    virtual void Release() = 0;
    virtual ~IEngine() {}
};

// A new instance of the engine named `engineName` for `context`, started at
// `time` and playing at `rate`; null when none can be made.
IEngine* Create(IContext* context, EventSys::Hash32 engineName, float time, float rate);

}  // namespace EventSequencer
