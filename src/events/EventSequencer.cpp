// The event sequencer's package: start-up, the clock and its update of the
// systems in action, the active list and the instance map.
#include "events/EventSequencer.h"

#include <algorithm>
#include <new>
#include "core/Korb.hpp"
#include "events/EventSequencerEngine.h"
#include "events/EventSequencerSystem.h"
#include "events/EventSys.h"

namespace EventSequencer {

using EventSys::Internal::Allocator;

// Holds the sequencer's shared state and drives its clock. Init allocates the instance map, the
// engine table and, on request, the dictionary; until then Create and Find return null. Systems in
// action sit without gaps in an array that Update walks from front to back. An index into it holds
// only until an earlier system leaves, because EraseActiveSystem moves the later ones down.
DataMap* gEngineData = nullptr;
Dictionary* gDictionary = nullptr;
InstanceMap* gInstanceMap = nullptr;
System* gActiveSystemList[kMaxActiveSystems];
unsigned int gNumActiveSystems = 0;
float gLastUpdateTime = 0.0f;

namespace {

template <class T>
T* NewInEventMemory(const char* name)
{
    void* block = Allocator->Alloc(sizeof(T), name);
    bAssert(block != 0);
    return new (block) T();
}

}  // namespace

void Init(int limit, bool useDictionary)
{
    bAssertMsg(EventSys::Exists(), "(EventSys::Exists())");
    if (useDictionary && gDictionary == nullptr)
        gDictionary = NewInEventMemory<Dictionary>("EventSequencer::Dictionary");
    // Maps that already exist are kept with their contents on a further Init, which then only sets
    // the limit, the clock and the active list anew.
    if (gInstanceMap == nullptr)
        gInstanceMap = NewInEventMemory<InstanceMap>("EventSequencer::InstanceMap");
    // A negative limit becomes 0, with which Create returns null.
    gInstanceMap->mLimit = limit > 0 ? unsigned(limit) : 0;
    gInstanceMap->mList.reserve(gInstanceMap->mLimit);
    if (gEngineData == nullptr)
        gEngineData = NewInEventMemory<DataMap>("EventSequencer::DataMap");
    gLastUpdateTime = 0.0f;
    for (System*& slot : gActiveSystemList)
        slot = nullptr;
    gNumActiveSystems = 0;
}

bool Exists() { return gInstanceMap != nullptr; }

void Reset(float time) { gLastUpdateTime = time; }

void UpdateDelta(float dt)
{
    if (dt > 0.0f)
        Update(gLastUpdateTime + dt);
}

void Update(float t)
{
    // Written as a negated test so that a NaN time is turned away too.
    if (!(t > gLastUpdateTime))
        return;
    // A system that leaves the list lets the next one move into its place;
    // systems appended during the walk are updated in the same walk.
    unsigned int i = 0;
    while (i < gNumActiveSystems) {
        // True means the system has left the list. If B leaves {A, B, C} at i = 1, C now stands at
        // 1, so raising i would skip it.
        if (!gActiveSystemList[i]->Update(i, t))
            ++i;
    }
    // Set after the walk, so code called from a system's Update still reads the previous time
    // here.
    gLastUpdateTime = t;
}

bool AddActiveSystem(System* system)
{
    if (gNumActiveSystems >= kMaxActiveSystems)
        return false;
    gActiveSystemList[gNumActiveSystems++] = system;
    return true;
}

bool EraseActiveSystem(unsigned int index)
{
    if (index >= gNumActiveSystems)
        return false;
    // Shifting, rather than moving the last system into the gap, keeps the update order of the
    // others.
    for (unsigned int i = index + 1; i < gNumActiveSystems; ++i)
        gActiveSystemList[i - 1] = gActiveSystemList[i];
    gActiveSystemList[--gNumActiveSystems] = nullptr;
    return true;
}

int GetActiveIndex(const System* system)
{
    for (unsigned int i = 0; i < gNumActiveSystems; ++i)
        if (gActiveSystemList[i] == system)
            return int(i);
    return -1;
}

IEngine* Create(IContext* context, EventSys::Hash32 engineName, float time, float rate)
{
    if (gInstanceMap == nullptr || gInstanceMap->mList.size() >= gInstanceMap->mLimit)
        return nullptr;
    const EventSys::Data::EventSeqEngine* data = FindEngineData(engineName);
    if (data == nullptr)
        return nullptr;
    return Engine::CreateInstance(context, data, time, rate);
}

IEngine* Find(unsigned int handle)
{
    if (gInstanceMap == nullptr || handle == 0)
        return nullptr;
    const auto& list = gInstanceMap->mList;
    // The binary search relies on ascending handles: new instances are appended with a rising
    // counter, and erasing one leaves the order intact.
    auto iter = std::lower_bound(list.begin(), list.end(), handle,
                                 [](const InstanceMap::Node& n, unsigned int h) { return n.Handle < h; });
    return iter != list.end() && iter->Handle == handle ? iter->Ref : nullptr;
}

}  // namespace EventSequencer
