// An event-sequencer engine instance: one state machine (System) per system
// of its definition, driven by its owner through IEngine.
#pragma once

#include "events/EventSequencer.h"

namespace EventSequencer {

// Lets an owner drive a group of state machines as one: stimuli, tags and time controls come in
// through the interface, and Engine holds the definition, context and System array behind it. A
// null definition pointer is what counts as unloaded. The systems read back through their engine:
// its handle and verbose flag go with the event lists they fire, and its context fills in event
// data and gives filters their first owner.
class IEngine {
public:
    // System copies this into fEventSeqEngine of the data its events receive, so an event can name
    // the instance without a pointer.
    virtual unsigned int GetHandle() const = 0;
    // Destroys the instance.
    virtual void Release() = 0;
    // The definition's name, or null once unloaded.
    virtual const char* Name() const = 0;
    // Detaches the instance from its definition; it does nothing afterwards.
    virtual void Unload() = 0;
    virtual bool IsLoaded() const = 0;
    virtual IContext* GetContext() const = 0;
    // Systems read the context afresh for each list or filter, so a change counts from the next
    // one. With null, lists still fire and filters get a null first owner.
    virtual void SetContext(IContext* context) = 0;
    virtual unsigned int NumSystems() const = 0;
    virtual EventSys::Hash32 GetSystemID(unsigned int index) const = 0;
    virtual System* GetSystemByIndex(unsigned int index) = 0;
    virtual System* FindSystem(EventSys::Hash32 id) = 0;
    virtual bool AnySystemInAction() const = 0;
    virtual bool ProcessStimulus(EventSys::Hash32 system, EventSys::Hash32 stimulus, float time, IContext* context,
                                 QueueMode mode) = 0;
    virtual bool ProcessStimulus(EventSys::Hash32 stimulus, float time, IContext* context, QueueMode mode) = 0;
    virtual bool Trigger(float time, IContext* context, QueueMode mode) = 0;
    virtual bool FireEventTag(EventSys::Hash32 tag, IContext* context) = 0;
    virtual void Flush() = 0;
    virtual void Stop(float time, bool flush, IContext* context) = 0;
    // In System, this first fires the timed events still ahead and then the end tag, where Stop
    // skips them and fires the stop tag.
    virtual void Complete(float time, bool flush, IContext* context) = 0;
    virtual void Pause(float time, IContext* context) = 0;
    virtual void Resume(float time, IContext* context) = 0;
    virtual void Reset(float time) = 0;
    virtual void SetVerbose(bool verbose) = 0;
    virtual bool IsVerbose() const = 0;
    virtual ~IEngine() {}
};

class Engine : public IEngine {
public:
    // Made by Create; null when the allocator has no room.
    static Engine* CreateInstance(IContext* context, const EventSys::Data::EventSeqEngine* data, float time, float rate);

    unsigned int GetHandle() const override { return mHandle; }
    void Release() override;
    const char* Name() const override { return mEngine != nullptr ? mEngine->mName : nullptr; }
    void Unload() override;
    bool IsLoaded() const override { return mEngine != nullptr; }
    IContext* GetContext() const override { return mContext; }
    void SetContext(IContext* context) override { mContext = context; }
    unsigned int NumSystems() const override { return mNumSystems; }
    EventSys::Hash32 GetSystemID(unsigned int index) const override;
    System* GetSystemByIndex(unsigned int index) override;
    System* FindSystem(EventSys::Hash32 id) override;
    bool AnySystemInAction() const override;
    bool ProcessStimulus(EventSys::Hash32 system, EventSys::Hash32 stimulus, float time, IContext* context,
                         QueueMode mode) override;
    bool ProcessStimulus(EventSys::Hash32 stimulus, float time, IContext* context, QueueMode mode) override;
    bool Trigger(float time, IContext* context, QueueMode mode) override;
    bool FireEventTag(EventSys::Hash32 tag, IContext* context) override;
    void Flush() override;
    void Stop(float time, bool flush, IContext* context) override;
    void Complete(float time, bool flush, IContext* context) override;
    void Pause(float time, IContext* context) override;
    void Resume(float time, IContext* context) override;
    void Reset(float time) override;
    void SetVerbose(bool verbose) override { mVerbose = verbose; }
    bool IsVerbose() const override { return mVerbose; }
    ~Engine() override;

    // The definition this instance plays, or null once unloaded.
    const EventSys::Data::EventSeqEngine* GetData() const { return mEngine; }

private:
    Engine(IContext* context, const EventSys::Data::EventSeqEngine* data);

    // Doubles as the loaded flag; once it is null, System::ID gives an empty hash.
    const EventSys::Data::EventSeqEngine* mEngine;
    IContext* mContext;
    // Must stay one contiguous array in definition order: System::ID subtracts the address of
    // system 0 from its own and uses the result as index into the definition's ids.
    System* mSystems;
    unsigned int mNumSystems;
    unsigned int mHandle;
    bool mVerbose;
};

}  // namespace EventSequencer
