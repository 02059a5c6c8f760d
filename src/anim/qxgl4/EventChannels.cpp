// Event channels: the interval walk, and unpacking compact events.
#include "anim/qxgl4/EventChannels.h"

namespace QxGL4Anim {

namespace {
// Fires, through `fire`, every event of times `timeOf` that the interval
// (p, t] passes; p > t is the wrap of a loop, p == t fires the events at t.
template <typename TimeOf, typename Fire>
void WalkEvents(int count, float p, float t, int& currentIdx, float& cacheCurrentTime, TimeOf timeOf, Fire fire)
{
    // With no events there is nothing to fire, but the time is still recorded as the last one
    // evaluated.
    if (count <= 0) {
        cacheCurrentTime = t;
        return;
    }
    // The stored index is only a starting guess, so it is held within 0 to count before the
    // searches below correct it.
    int idx = currentIdx < 0 ? 0 : currentIdx > count ? count : currentIdx;
    // A start earlier than the last evaluated time means playback jumped back. The walk goes down
    // to the last event at or before p and resumes just after it; with times 1, 2, 3 and p = 0.5
    // it runs down to -1 and gives index 0.
    if (p < cacheCurrentTime) {
        int i = idx > count - 1 ? count - 1 : idx;
        while (i >= 0 && !(timeOf(i) <= p)) --i;
        idx = i + 1;
    }
    while (idx < count && timeOf(idx) <= p) ++idx;
    // The interval is empty here, so the index is moved back over the events at t for the last
    // loop to fire them. With times 1, 2, 2, 3 and p = t = 2, the index goes from 3 to 1 and both
    // events at 2 fire.
    if (p == t) {
        if (idx >= count) idx = count - 1;
        while (idx >= 0 && timeOf(idx) >= t) --idx;
        ++idx;
    } else if (p > t) {
        // On a wrap the tail after p fires first, then the walk restarts at the first event. With
        // times 1, 5, 9, p = 8 and t = 2 fire 9 and then 1.
        for (int i = idx; i < count; ++i) fire(i);
        idx = 0;
    }
    while (idx < count && timeOf(idx) <= t) fire(idx++);
    // After the last event the index stays on it instead of going past the end. It does not fire
    // twice when the next interval starts at this t, because the skip over times up to p passes it
    // first.
    currentIdx = idx >= count ? count - 1 : idx;
    cacheCurrentTime = t;
}

// Gives null for a missing table or an id outside it, and the table's entry may be null too;
// callers then drop the event.
EventHandler* HandlerOf(EventHandler** handlers, int eventId)
{
    // Ids are checked against the table's size at load.
    if (!handlers || eventId < 0 || eventId >= kNumEventHandlers) return nullptr;
    return handlers[eventId];
}
}  // namespace

void RawEventChannel::Eval(float prevTime, float currentTime, int& currentIdx, float& cacheCurrentTime,
                           EventHandler** eventHandlers, void* extraData) const
{
    const Event* events = Events();
    WalkEvents(
        mNumEvents, prevTime, currentTime, currentIdx, cacheCurrentTime, [&](int i) { return events[i].triggerTime; },
        [&](int i) {
            if (EventHandler* handler = HandlerOf(eventHandlers, events[i].eventId))
                handler->HandleEvent(events[i], extraData, currentTime);
        });
}

// Unpacks the event's parameters into a local array and passes them on through a TrelData. Both
// live on this stack frame, so a handler must copy whatever it wants to keep after returning.
void TrelEventChannel::HandleEvents(float currentTime, EventHandler** eventHandlers, void* extraData,
                                    const TrelEvent& trel) const
{
    const TrelMetaData& meta = mTrelDict->MetaData()[trel.mGlobalIndex];
    const Event event = {meta.mEventId, trel.triggerTime, 0, 0};
    int params[kMaxTrelParams];
    TrelData data = {extraData, meta.mInterfaceCRC, meta.mNumParams, params};
    // One bit stream, least significant bits of each byte first.
    const u8* stream = mTrelData + mTrelDataIndex[trel.mLocalIndex];
    // The bit position runs on across parameters without byte alignment. With widths 3 and 5, a
    // byte 0xAD gives 5 from its low three bits and 21 from the rest.
    u32 bit = 0;
    for (int i = 0; i < meta.mNumParams && i < kMaxTrelParams; ++i) {
        const int bits = mTrelDict->GetEventParamNumBits(trel.mGlobalIndex, i);
        u32 value = 0;
        for (int k = 0; k < bits; ++k, ++bit) value |= u32((stream[bit >> 3] >> (bit & 7)) & 1) << k;
        // The stored bits are an unsigned distance from the parameter's start value: start -4 and
        // bits 5 give 1. Adding as unsigned avoids signed overflow.
        params[i] = static_cast<int>(static_cast<u32>(mTrelDict->GetEventParamStartValue(trel.mGlobalIndex, i)) + value);
    }
    if (EventHandler* handler = HandlerOf(eventHandlers, meta.mEventId)) handler->HandleEvent(event, &data, currentTime);
}

void TrelEventChannel::Eval(float prevTime, float currentTime, int& currentIdx, float& cacheCurrentTime,
                            EventHandler** eventHandlers, void* extraData) const
{
    const TrelEvent* events = Events();
    WalkEvents(
        mNumEvents, prevTime, currentTime, currentIdx, cacheCurrentTime, [&](int i) { return events[i].triggerTime; },
        [&](int i) { HandleEvents(currentTime, eventHandlers, extraData, events[i]); });
}

// The index and time belong to the record walked before, so binding a record starts again from its
// first event.
void FnEventChannel::SetAnimMemoryMap(AnimMemoryMap* anim)
{
    mpAnim = anim;
    mCurrentIdx = 0;
    mCurrentTime = 0;
}

bool FnRawEventChannel::EvalEvent(float prevTime, float currentTime, EventHandler** handlers, void* extraData)
{
    // The cast is unchecked: a raw event record must be bound before this call. The result is true
    // even when no event fired.
    static_cast<const RawEventChannel*>(mpAnim)->Eval(prevTime, currentTime, mCurrentIdx, mCurrentTime, handlers,
                                                      extraData);
    return true;
}

bool FnTrelEventChannel::EvalEvent(float prevTime, float currentTime, EventHandler** handlers, void* extraData)
{
    static_cast<const TrelEventChannel*>(mpAnim)->Eval(prevTime, currentTime, mCurrentIdx, mCurrentTime, handlers,
                                                       extraData);
    return true;
}

}  // namespace QxGL4Anim
