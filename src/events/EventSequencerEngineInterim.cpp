// Interim: creating event-sequencer instances. No engine definition is
// registered until the sequencer runtime is built, so none is ever made.
#include "events/EventSequencerEngineInterim.h"

namespace EventSequencer {

IEngine* Create(IContext*, EventSys::Hash32, float, float) { return nullptr; }

}  // namespace EventSequencer
