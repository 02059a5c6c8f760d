// The event sequencer's package: start-up, the clock, the engine instances,
// the systems in action and the registered engine definitions.
#pragma once

#include <map>
#include <vector>
#include "events/EventSeqData.h"
#include "events/EventSequencerContext.h"
#include "events/EventSysAllocator.h"
#include "events/StimulusQueueMode.h"

namespace EventSequencer {

class IEngine;
class Engine;
class System;

// Registered engine definitions by name hash.
typedef std::map<unsigned int, const EventSys::Data::EventSeqEngine*, std::less<unsigned int>,
                 EventSys::Internal::StlAllocator<std::pair<const unsigned int, const EventSys::Data::EventSeqEngine*>>>
    DataMap;
// Texts of the loaded string tables by hash; equal keys allowed.
typedef std::multimap<unsigned int, const char*, std::less<unsigned int>,
                      EventSys::Internal::StlAllocator<std::pair<const unsigned int, const char*>>>
    Dictionary;

// The live instances in ascending handle order.
struct InstanceMap {
    struct Node {
        unsigned int Handle;
        Engine* Ref;
    };
    std::vector<Node, EventSys::Internal::StlAllocator<Node>> mList;
    unsigned int mHandle = 0;  // the last handle given out
    unsigned int mLimit = 0;
};

constexpr unsigned int kMaxActiveSystems = 1024;

extern DataMap* gEngineData;
extern Dictionary* gDictionary;
extern InstanceMap* gInstanceMap;
extern System* gActiveSystemList[kMaxActiveSystems];
extern unsigned int gNumActiveSystems;
extern float gLastUpdateTime;

// Stimulus and tag names.
constexpr EventSys::Hash32 gCreateStimulus(EventSys::ConstHash32("create"));
constexpr EventSys::Hash32 gTriggerStimulus(EventSys::ConstHash32("trigger"));
constexpr EventSys::Hash32 gStartAction(EventSys::ConstHash32("start"));
constexpr EventSys::Hash32 gEndAction(EventSys::ConstHash32("end"));
constexpr EventSys::Hash32 gStopAction(EventSys::ConstHash32("stop"));
constexpr EventSys::Hash32 gPauseAction(EventSys::ConstHash32("pause"));
constexpr EventSys::Hash32 gResumeAction(EventSys::ConstHash32("resume"));
constexpr EventSys::Hash32 gUnloadAction(EventSys::ConstHash32("unload"));
constexpr EventSys::Hash32 gStimulusParameter(EventSys::ConstHash32("stimulus"));
constexpr EventSys::Hash32 gStimulusResult(EventSys::ConstHash32("result"));

// Starts the sequencer for at most `limit` engine instances.
void Init(int limit, bool useDictionary);
// Whether Init has run.
bool Exists();
// Sets the sequencer clock.
void Reset(float time);
// Update(clock + dt) when dt > 0.
void UpdateDelta(float dt);
// Advances every system in action to external time t (when t is past the clock).
void Update(float t);

// A new instance of the engine named `engineName` for `context`, started at
// `time` and playing at `rate`; null without the sequencer, at the instance
// limit, or when no engine of that name is registered.
IEngine* Create(IContext* context, EventSys::Hash32 engineName, float time, float rate);
// The live instance with that handle, or null.
IEngine* Find(unsigned int handle);

// Resolves a freshly loaded image of `size` bytes, registers its engines and
// returns their number; 0, with a report, for an image whose records do not
// fit it.
int RegisterEngines(void* image, unsigned int size);
// Unloads the instances of the image's engines and unregisters them.
int UnregisterEngines(const void* image);
const EventSys::Data::EventSeqEngine* FindEngineData(EventSys::Hash32 name);

// The active list: append, remove at an index, find.
bool AddActiveSystem(System* system);
bool EraseActiveSystem(unsigned int index);
int GetActiveIndex(const System* system);

}  // namespace EventSequencer

struct bChunk;

// Chunk loaders of event-sequence data: 1 for the sequence ids, else 0.
int LoaderEventSequence(bChunk* chunk);
int UnloaderEventSequence(bChunk* chunk);
