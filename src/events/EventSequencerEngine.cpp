// Engine instances: creation with a handle, their systems, and the engine
// operations that reach every system in order.
#include "events/EventSequencerEngine.h"

#include <algorithm>
#include <new>
#include "core/Korb.hpp"
#include "events/EventQueue.h"
#include "events/EventSequencerSystem.h"

namespace EventSequencer {

using EventSys::Hash32;
using EventSys::Internal::Allocator;
using namespace EventSys::Data;

// Builds engine instances and passes operations on to their systems. CreateInstance lists the
// instance, constructs its systems in one block, starts them and then sends "create"; Release
// undoes this through the destructor. Stimuli and tags are offered to the systems in index order,
// and the result tells whether at least one took them. Unload clears the record pointer, after
// which look-ups by id, stimuli, tags and Reset have no effect, while Stop, Pause and the like
// still reach the systems. For that the instance keeps its own system count.
Engine::Engine(IContext* context, const EventSeqEngine* data)
    : mEngine(data), mContext(context), mSystems(nullptr), mNumSystems(data->mNumSystems), mHandle(0), mVerbose(false)
{
}

Engine* Engine::CreateInstance(IContext* context, const EventSeqEngine* data, float time, float rate)
{
    void* block = Allocator->Alloc(sizeof(Engine), "EventSequencer::Engine");
    if (block == nullptr)
        return nullptr;
    Engine* engine = new (block) Engine(context, data);
    // The counter is raised first, so handles start at 1 and Find can treat 0 as no instance.
    // Rising handles also let push_back keep the list sorted.
    engine->mHandle = ++gInstanceMap->mHandle;
    gInstanceMap->mList.push_back(InstanceMap::Node{engine->mHandle, engine});

    if (engine->mNumSystems != 0) {
        void* systems = Allocator->Alloc(engine->mNumSystems * sizeof(System), "EventSequencerSystems");
        if (systems == nullptr) {
            // No system has been constructed yet. A count of 0 makes the destructor skip them,
            // while Release still takes the instance off the list and frees it.
            engine->mNumSystems = 0;
            engine->Release();
            return nullptr;
        }
        engine->mSystems = static_cast<System*>(systems);
        // Systems are built in the order of the record's sorted ids, so an index from
        // FindSystemIndex is also an index into mSystems.
        for (unsigned int i = 0; i < engine->mNumSystems; ++i)
            new (&engine->mSystems[i]) System(engine, data->Systems()[i], rate);
    }
    // A loop of its own, so that every system is constructed before the first one starts and may
    // reach others through the engine.
    for (unsigned int i = 0; i < engine->mNumSystems; ++i)
        engine->mSystems[i].Start(time);
    engine->ProcessStimulus(gCreateStimulus, time, nullptr, QUEUE_ALLOW);
    return engine;
}

Engine::~Engine()
{
    // The systems were built by placement new in a raw block, so each needs its destructor called
    // before the block is freed.
    for (unsigned int i = 0; i < mNumSystems; ++i)
        mSystems[i].~System();
    if (mSystems != nullptr)
        Allocator->Free(mSystems, mNumSystems * sizeof(System), "EventSequencerSystems");
    auto& list = gInstanceMap->mList;
    auto iter = std::lower_bound(list.begin(), list.end(), mHandle,
                                 [](const InstanceMap::Node& n, unsigned int h) { return n.Handle < h; });
    bAssertMsg(iter != list.end() && iter->Handle == mHandle, "(iter!=mList.end())");
    list.erase(iter);
}

void Engine::Release()
{
    // The members are gone after this line, so the call below uses only the address and a constant
    // size. The caller's pointer is dead afterwards.
    this->~Engine();
    Allocator->Free(this, sizeof(Engine), "EventSequencer::Engine");
}

void Engine::Unload()
{
    // The systems unload while mEngine is still set; clearing it first would take the record from
    // anything that asks the engine for it meanwhile.
    for (unsigned int i = 0; i < mNumSystems; ++i)
        mSystems[i].Unload();
    mEngine = nullptr;
}

Hash32 Engine::GetSystemID(unsigned int index) const
{
    // Gives a default id for an index out of range and for any index after Unload, since the ids
    // live in the record.
    return mEngine != nullptr && index < mNumSystems ? mEngine->SystemIds()[index] : Hash32();
}

System* Engine::GetSystemByIndex(unsigned int index) { return index < mNumSystems ? &mSystems[index] : nullptr; }

System* Engine::FindSystem(Hash32 id)
{
    if (mEngine == nullptr)
        return nullptr;
    const int index = mEngine->FindSystemIndex(id);
    return index < 0 ? nullptr : &mSystems[index];
}

bool Engine::AnySystemInAction() const
{
    for (unsigned int i = 0; i < mNumSystems; ++i)
        if (mSystems[i].IsInAction())
            return true;
    return false;
}

bool Engine::ProcessStimulus(Hash32 system, Hash32 stimulus, float time, IContext* context, QueueMode mode)
{
    System* target = FindSystem(system);
    return target != nullptr && target->ProcessStimulus(stimulus, time, context, mode);
}

bool Engine::ProcessStimulus(Hash32 stimulus, float time, IContext* context, QueueMode mode)
{
    if (mEngine == nullptr)
        return false;
    bool accepted = false;
    for (unsigned int i = 0; i < mNumSystems; ++i) {
        Hash32 offered = stimulus;  // each system filters its own copy
        // `|=` evaluates its right side each time, so a system that accepts does not keep the
        // stimulus from later ones. Results false, true, false give true.
        accepted |= mSystems[i].ProcessStimulus(offered, time, context, mode);
    }
    return accepted;
}

bool Engine::Trigger(float time, IContext* context, QueueMode mode)
{
    return ProcessStimulus(gTriggerStimulus, time, context, mode);
}

bool Engine::FireEventTag(Hash32 tag, IContext* context)
{
    if (mEngine == nullptr)
        return false;
    bool fired = false;
    for (unsigned int i = 0; i < mNumSystems; ++i)
        fired |= mSystems[i].FireEventTag(tag, context);
    return fired;
}

void Engine::Flush()
{
    for (unsigned int i = 0; i < mNumSystems; ++i)
        mSystems[i].Flush();
}

void Engine::Stop(float time, bool flush, IContext* context)
{
    for (unsigned int i = 0; i < mNumSystems; ++i)
        mSystems[i].Stop(time, flush, context);
}

void Engine::Complete(float time, bool flush, IContext* context)
{
    for (unsigned int i = 0; i < mNumSystems; ++i)
        mSystems[i].Complete(time, flush, context);
}

void Engine::Pause(float time, IContext* context)
{
    for (unsigned int i = 0; i < mNumSystems; ++i)
        mSystems[i].Pause(time, context);
}

void Engine::Resume(float time, IContext* context)
{
    for (unsigned int i = 0; i < mNumSystems; ++i)
        mSystems[i].Resume(time, context);
}

// Each system resets (taking "create" once), then the engine sends "create"
// to all of them again.
void Engine::Reset(float time)
{
    if (mEngine == nullptr)
        return;
    // Each system is reset with its own current rate, so rates that differ between systems survive
    // the reset.
    for (unsigned int i = 0; i < mNumSystems; ++i)
        mSystems[i].Reset(time, mSystems[i].GetActionRate(), nullptr);
    ProcessStimulus(gCreateStimulus, time, nullptr, QUEUE_ALLOW);
}

}  // namespace EventSequencer
