// One state machine of an engine instance: states, transitions, the stimulus
// queue, timed and tagged event lists, pause and resume.
#include "events/EventSequencerSystem.h"

#include "core/Korb.hpp"
#include "events/EventSequencerEngine.h"

namespace EventSequencer {

using EventSys::Hash32;
using namespace EventSys::Data;

// Plays one system of a definition. A stimulus passes the current state's filter, and a matching
// response starts a transition; when that ends, the system enters the end state, starts that
// state's own action if it has one, and takes the next queued stimulus. A playing action and a
// place in the active list go together, so both change together. Fired events can call back into
// the system, which is why Update and Complete look at mAction again after firing.
constexpr int kMaxListNesting = 16;

System::System(Engine* engine, const EventSeqSystem* system, float rate) : mEngine(engine), mSystem(system)
{
    // InternalReset tests mAction, so it must be null before that first call.
    mAction = nullptr;
    InternalReset(rate);
}

System::~System()
{
    // The active list holds plain pointers, so a system must take itself off before it dies.
    if (IsInAction())
        LeaveActiveList();
}

void System::LeaveActiveList()
{
    const int index = GetActiveIndex(this);
    if (index >= 0)
        EraseActiveSystem(unsigned(index));
}

void System::InternalReset(float rate)
{
    if (IsInAction())
        LeaveActiveList();
    mAction = nullptr;
    mState = nullptr;
    // Negative means not paused, because 0 is a valid pause time.
    mPausedAt = -1.0f;
    mActionRate = rate;
    mActionTime = 0.0f;
    mActionLast = -1.0f;
    mCurrentState = mEndState = mQueueEndState = 0;
    mActionFlags = 0;
    for (unsigned int& slot : mQueuedStimuli)
        slot = 0;
}

Hash32 System::ID() const
{
    if (mEngine == nullptr || mEngine->GetData() == nullptr)
        return Hash32();
    // Systems lie in definition order in one array.
    const unsigned int index = unsigned(this - mEngine->GetSystemByIndex(0));
    return index < mEngine->NumSystems() ? mEngine->GetData()->SystemIds()[index] : Hash32();
}

void System::SetState(float time, Hash32 id)
{
    if (mEngine == nullptr || mSystem == nullptr)
        return;
    // Stopping here also flushes the queue. TerminateAction clears mAction before it calls
    // SetState, so the queue survives a normal end of transition.
    if (IsInAction())
        Stop(time, true, nullptr);
    mState = mSystem->FindState(id);
    if (mState == nullptr) {
        mState = mSystem->FindState(mSystem->mDefaultState);
        mCurrentState = mSystem->mDefaultState.Value;
    } else {
        mCurrentState = id.Value;
    }
    bAssertMsg(mState != 0, "(mState != 0)");
    if (mState->mActionSeq != nullptr)
        StartAction(mState->mActionSeq, Hash32(), mState->mActionFlags, time, nullptr);
}

void System::StartAction(const EventSeqAction* action, Hash32 endState, unsigned int flags, float time,
                         IContext* context)
{
    // With the active list full the system still changes state, but the state's action does not
    // play.
    if (mEngine == nullptr || gNumActiveSystems >= kMaxActiveSystems)
        return;
    bAssertMsg(action != 0, "(action!=0)");
    bAssertMsg(!IsInAction(), "(!this->IsInAction())");
    mEndState = endState.Value;
    mAction = action;
    mActionFlags = flags;
    // The -1 marks an action not yet updated: the first Update runs from -1 to 0 whatever the
    // external time, so action time 0 lies inside its window.
    mActionTime = mActionLast = -1.0f;
    AddActiveSystem(this);
    FireEventTag(gStartAction, time, context);
    // The events at action time 0 fire at once.
    const int index = GetActiveIndex(this);
    // An event on the start tag may already have ended the action and taken the system off the
    // list.
    if (index >= 0)
        Update(unsigned(index), time);
}

bool System::Update(unsigned int index, float t)
{
    if (mEngine == nullptr)
        return false;
    bAssertMsg(IsInAction(), "(this->IsInAction())");
    bAssertMsg(t >= 0.0f, "(externalTime >= 0.0f)");
    if (t <= mActionLast || IsPaused())
        return false;
    const float from = mActionTime;
    // At rate 2, with action time 1 last updated at 10, an update at 10.5 reaches 1 + 2 * 0.5 = 2.
    const float to = mActionLast < 0.0f ? 0.0f : mActionTime + mActionRate * (t - mActionLast);
    FireTimedEvents(from, to, t);
    const EventSeqAction* action = mAction;
    if (action == nullptr)  // an event it fired ended the action
        return index >= gNumActiveSystems || gActiveSystemList[index] != this;
    // An action with a negative duration never ends by time.
    if (action->mDuration >= 0.0f && to >= action->mDuration) {
        if (IsInTransition()) {
            TerminateAction(gEndAction, t, false, nullptr);
            // The end state may have started its own action and listed the system again, so the
            // slot itself is compared.
            return index >= gNumActiveSystems || gActiveSystemList[index] != this;
        }
        mActionLast = t;
        // A loop starts again without refiring its time-0 events; any other
        // state action stays at its end.
        mActionTime = IsActionLooping() ? 0.0f : action->mDuration;
        return false;
    }
    mActionTime = to;
    mActionLast = t;
    return false;
}

void System::FireTimedEvents(float from, float to, float)
{
    const EventSeqAction* action = mAction;
    int i = action->GetTimeIndex(from);
    if (i < 0)
        return;
    const float* times = action->Times();
    // The window excludes `from`, whose events the previous update fired, and includes `to`.
    if (times[i] == from)
        ++i;
    // An event may end or replace the action; its remaining times then no longer apply.
    for (; unsigned(i) < action->mNumTimes && times[i] <= to && mAction == action; ++i)
        FireActionEventList(false, unsigned(i), nullptr);
}

void System::FireActionEventList(bool tagged, unsigned int index, IContext* context)
{
    bAssertMsg(mAction != 0, "(mAction != 0)");
    bAssertMsg(index < (tagged ? mAction->mNumTags : mAction->mNumTimes),
               "(index < (tagIndex ? mAction->mNumTags : mAction->mNumTimes))");
    EventSys::DynamicData data;
    data.fEventSeqSystem = ID();
    data.fEventSeqState = Hash32(mCurrentState);
    data.fEventSeqEngine = mEngine->GetHandle();
    // Either context can veto the list by returning false. The caller's runs second, on the same
    // record, so it can overwrite what the engine's wrote.
    if (IContext* own = mEngine->GetContext())
        if (!own->GetDynamicData(this, &data))
            return;
    if (context != nullptr && !context->GetDynamicData(this, &data))
        return;
    const EventList* list = mAction->GetEventList(tagged, index);
    bAssertMsg(list != 0, "(event_list != 0)");
    // An event that fires a tag at once can fire the list it came from: data
    // with such a loop is cut off instead of running out of stack.
    static int sNesting = 0;
    // The counter is shared by all systems, so a loop running through several is caught too.
    // Sixteen lists may be open at once; the seventeenth is skipped.
    if (sNesting >= kMaxListNesting) {
        bReleasePrintf("WARNING: EventSequencer: event lists nest deeper than %d; list 0x%08x not fired\n",
                       kMaxListNesting, list->fNameHash);
        return;
    }
    struct Nest {
        Nest() { ++sNesting; }
        ~Nest() { --sNesting; }
    } nest;
    EventSys::Internal::FireEventList(list, &data, mEngine->IsVerbose());
}

bool System::FireEventTag(Hash32 tag, float, IContext* context)
{
    if (mEngine == nullptr || !IsInAction())
        return false;
    const int index = mAction->GetTagIndex(tag);
    if (index < 0)
        return false;
    FireActionEventList(true, unsigned(index), context);
    return true;
}

bool System::TerminateAction(Hash32 tag, float time, bool flush, IContext* context)
{
    if (mEngine == nullptr)
        return false;
    if (flush)
        Flush();
    bool left = false;
    if (IsInTransition()) {
        // The tag must fire while mAction is still set, since its list belongs to that action.
        FireEventTag(tag, time, context);
        mPausedAt = -1.0f;
        mAction = nullptr;
        LeaveActiveList();
        left = true;
        SetState(time, Hash32(mEndState));
    } else if (IsInAction()) {
        FireEventTag(tag, time, context);
        mPausedAt = -1.0f;
        mAction = nullptr;
        LeaveActiveList();
        // The end of a state action leaves the queue alone.
        return true;
    }
    // By now the end state is entered, so the stimulus is answered from there. It leaves the queue
    // before it is invoked: a, b, c becomes b, c.
    if (mQueuedStimuli[0] != 0) {
        Hash32 next(mQueuedStimuli[0]);
        for (unsigned int i = 1; i < kQueueLength; ++i)
            mQueuedStimuli[i - 1] = mQueuedStimuli[i];
        mQueuedStimuli[kQueueLength - 1] = 0;
        InvokeStimulus(next, time, context);
    }
    return left;
}

bool System::InvokeStimulus(Hash32& stimulus, float time, IContext* context)
{
    if (mEngine == nullptr || mState == nullptr)
        return false;
    bAssertMsg(!IsInTransition(), "(!this->IsInTransition())");
    stimulus = ExecuteFilter(mState, stimulus, context);
    const EventSeqResponse* response = mState->FindResponse(stimulus);
    // Checked before the current action ends, so a refused stimulus leaves that action playing.
    if (response == nullptr || gNumActiveSystems >= kMaxActiveSystems)
        return false;
    if (IsInAction())
        TerminateAction(gEndAction, time, false, context);
    // Flags of 0 lack kActionFlag_State, which is what makes this action a transition.
    StartAction(response->mActionSeq, response->mEndState, 0, time, context);
    return true;
}

bool System::ProcessStimulus(Hash32& stimulus, float time, IContext* context, QueueMode mode)
{
    if (mEngine == nullptr || mSystem == nullptr)
        return false;
    bAssertMsg(time >= 0.0f, "(externalTime >= 0.0f)");
    // Stopping the transition enters its end state, and the stimulus is then invoked from there at
    // once.
    if (mode == QUEUE_ABORT && IsInTransition())
        Stop(time, true, context);
    if (mode == QUEUE_FLUSH && mQueuedStimuli[0] != 0)
        Flush();
    if (!IsInTransition())
        return InvokeStimulus(stimulus, time, context);

    // Shallow lets one stimulus wait, allow up to kQueueLength.
    const bool allowed = (mode == QUEUE_SHALLOW && mQueuedStimuli[0] == 0) ||
                         (mode == QUEUE_ALLOW && mQueuedStimuli[kQueueLength - 1] == 0);
    if (!allowed)
        return false;
    unsigned int entry = 0;
    while (entry < kQueueLength && mQueuedStimuli[entry] != 0)
        ++entry;
    bAssertMsg(entry < kQueueLength, "(entry < kQueueLength)");
    // Filtered against the state the system will be in when it comes up.
    const Hash32 endStateId(entry == 0 ? mEndState : mQueueEndState);
    // If the running transition ends in A, the first queued stimulus is checked against A; if A's
    // response leads to B, the second is checked against B.
    const EventSeqState* endState = mSystem->FindState(endStateId);
    if (endState == nullptr)
        endState = mSystem->FindState(mSystem->mDefaultState);
    bAssertMsg(endState != 0, "(endState != 0)");
    stimulus = ExecuteFilter(endState, stimulus, context);
    const EventSeqResponse* response = endState->FindResponse(stimulus);
    if (response == nullptr)
        return false;
    mQueuedStimuli[entry] = stimulus.Value;
    mQueueEndState = response->mEndState.Value;
    return true;
}

void System::Stop(float time, bool flush, IContext* context)
{
    if (mEngine == nullptr || !IsInAction())
        return;
    bAssertMsg(time >= 0.0f, "(externalTime >= 0.0f)");
    TerminateAction(gStopAction, time, flush, context);
}

void System::Complete(float time, bool flush, IContext* context)
{
    if (mEngine == nullptr || !IsInAction())
        return;
    bAssertMsg(time >= 0.0f, "(externalTime >= 0.0f)");
    FireTimedEvents(mActionTime, mAction->mDuration, time);
    if (IsInAction())
        TerminateAction(gEndAction, time, flush, context);
}

void System::Pause(float time, IContext* context)
{
    if (mEngine == nullptr)
        return;
    bAssertMsg(time >= 0.0f, "(externalTime >= 0.0f)");
    if (IsPaused())
        return;
    // Stops Update from advancing, but tags still fire while paused.
    mPausedAt = time;
    FireEventTag(gPauseAction, time, context);
}

void System::Resume(float time, IContext* context)
{
    if (mEngine == nullptr)
        return;
    bAssertMsg(time >= 0.0f, "(externalTime >= 0.0f)");
    if (!IsPaused())
        return;
    // Shifts the last update by the paused span: updated at 10, paused at 12 and resumed at 20
    // gives 18, so an update at 21 counts 3 units, 2 before the pause and 1 after.
    mActionLast += time - mPausedAt;
    mPausedAt = -1.0f;
    FireEventTag(gResumeAction, time, context);
}

void System::Flush()
{
    if (mEngine == nullptr)
        return;
    for (unsigned int& slot : mQueuedStimuli)
        slot = 0;
    mQueueEndState = mEndState;
}

void System::Reset(float time, float rate, IContext* context)
{
    if (mEngine == nullptr)
        return;
    InternalReset(rate);
    SetState(time, GetInitialState());
    // A local copy, because ProcessStimulus writes the filtered id back through its reference.
    Hash32 create = gCreateStimulus;
    ProcessStimulus(create, time, context, QUEUE_ALLOW);
}

void System::Unload()
{
    if (mEngine == nullptr)
        return;
    // Needs both the action and the engine, so it comes before they are cleared.
    FireEventTag(gUnloadAction, gLastUpdateTime, nullptr);
    InternalReset(mActionRate);
    mEngine = nullptr;
}

}  // namespace EventSequencer
