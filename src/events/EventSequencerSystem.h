// One state machine of an engine instance: its state, the action it plays,
// the stimuli queued behind a transition, and its filter.
#pragma once

#include "events/EventExpressions.h"
#include "events/EventSequencer.h"

namespace EventSequencer {

class System {
public:
    static constexpr unsigned int kQueueLength = 4;

    System(Engine* engine, const EventSys::Data::EventSeqSystem* system, float rate);
    ~System();
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    // Offers a stimulus; it receives the filtered id. True when accepted.
    bool ProcessStimulus(EventSys::Hash32& stimulus, float time, IContext* context, QueueMode mode);
    // Fires the playing action's list of that tag; true when it has one.
    bool FireEventTag(EventSys::Hash32 tag, float time, IContext* context);
    bool FireEventTag(EventSys::Hash32 tag, IContext* context) { return FireEventTag(tag, gLastUpdateTime, context); }
    void Stop(float time, bool flush, IContext* context);
    void Complete(float time, bool flush, IContext* context);
    void Pause(float time, IContext* context);
    void Resume(float time, IContext* context);
    void Reset(float time, float rate, IContext* context);
    void Flush();
    void Unload();
    // Advances the action to external time t; true when the system left the
    // active list, where it stood at `index`.
    bool Update(unsigned int index, float t);
    // Enters the initial state at `time` (a new instance).
    void Start(float time) { SetState(time, GetInitialState()); }

    EventSys::Hash32 ID() const;
    bool IsInAction() const { return mAction != nullptr; }
    bool IsInTransition() const { return IsInAction() && (mActionFlags & EventSys::Data::kActionFlag_State) == 0; }
    bool IsActionLooping() const { return IsInAction() && (mActionFlags & EventSys::Data::kActionFlag_Looping) != 0; }
    bool IsPaused() const { return mPausedAt >= 0.0f; }
    float GetActionRate() const { return mActionRate; }
    float GetActionTime() const { return mActionTime; }
    EventSys::Hash32 GetInitialState() const { return mSystem != nullptr ? mSystem->mInitialState : EventSys::Hash32(); }
    EventSys::Hash32 GetCurrentState() const { return EventSys::Hash32(mCurrentState); }
    unsigned int GetQueuedStimulus(unsigned int slot) const { return mQueuedStimuli[slot]; }

    // The stimulus the state's filter makes of `stimulus`.
    EventSys::Hash32 ExecuteFilter(const EventSys::Data::EventSeqState* state, EventSys::Hash32 stimulus,
                                   IContext* context) const;

private:
    void InternalReset(float rate);
    void SetState(float time, EventSys::Hash32 id);
    void StartAction(const EventSys::Data::EventSeqAction* action, EventSys::Hash32 endState, unsigned int flags,
                     float time, IContext* context);
    bool TerminateAction(EventSys::Hash32 tag, float time, bool flush, IContext* context);
    bool InvokeStimulus(EventSys::Hash32& stimulus, float time, IContext* context);
    void FireTimedEvents(float from, float to, float time);
    void FireActionEventList(bool tagged, unsigned int index, IContext* context);
    void LeaveActiveList();

    Engine* mEngine;
    const EventSys::Data::EventSeqSystem* mSystem;
    const EventSys::Data::EventSeqState* mState;
    const EventSys::Data::EventSeqAction* mAction;
    float mActionRate;
    float mActionTime;
    float mActionLast;
    unsigned int mActionFlags;
    float mPausedAt;
    unsigned int mCurrentState;
    unsigned int mEndState;
    unsigned int mQueueEndState;
    unsigned int mQueuedStimuli[kQueueLength];
};

// The value `index` of the filter input called `name`, or 0.
EventSys::Internal::ExprValType StimulusFilterLookup(EventSys::Hash32 name, unsigned int index, const void* filter,
                                                     const EventSys::Internal::ExprValType* values);

}  // namespace EventSequencer
