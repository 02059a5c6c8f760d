// Event channels: timed events fired as an animation plays, over the time
// interval from the previous evaluation to the current one, including the
// wrap of a looping animation. Raw events are stored whole; compact events
// carry bit-packed parameters described by the bank's dictionary.
#pragma once

#include "anim/qxgl4/FnAnim.h"

namespace QxGL4Anim {

struct RawEventChannel : AnimMemoryMap {
    int mNumEvents;
    // Then mNumEvents events in increasing trigger time.
    const Event* Events() const { return reinterpret_cast<const Event*>(this + 1); }

    // Fires the events the interval (prevTime, currentTime] passes.
    void Eval(float prevTime, float currentTime, int& currentIdx, float& cacheCurrentTime, EventHandler** eventHandlers,
              void* extraData) const;
};
static_assert(sizeof(RawEventChannel) == 8 && sizeof(Event) == 16);

struct TrelMetaData {
    int mEventId;  // handler index
    u16 mNumParams;
    u16 mInterfaceCRC;  // the control interface the parameters belong to
    int mParamIdx;      // first entry of the parameter tables
};
static_assert(sizeof(TrelMetaData) == 12);

struct TrelDictionary {
    int mNumTrel;
    int* mParamStartValue;
    u8* mParamNumBits;
    // Then mNumTrel TrelMetaData.
    const TrelMetaData* MetaData() const { return reinterpret_cast<const TrelMetaData*>(this + 1); }

    int GetEventParamStartValue(int globalIndex, int parameter) const
    {
        return mParamStartValue[MetaData()[globalIndex].mParamIdx + parameter];
    }
    int GetEventParamNumBits(int globalIndex, int parameter) const
    {
        return mParamNumBits[MetaData()[globalIndex].mParamIdx + parameter];
    }
};
static_assert(sizeof(TrelDictionary) == 12);

// What a handler receives with a compact event.
struct TrelData {
    void* mUserData;
    u16 mInterfaceCRC;
    int mNumParams;
    int* mParams;
};

// A compact event's parameters are at most this many.
constexpr int kMaxTrelParams = 255;

struct TrelEvent {
    u16 mGlobalIndex;  // dictionary entry
    u16 mLocalIndex;   // entry of the record's data index
    float triggerTime;
};
static_assert(sizeof(TrelEvent) == 8);

struct TrelEventChannel : AnimMemoryMap {
    int mNumEvents;
    TrelDictionary* mTrelDict;
    u16* mTrelDataIndex;  // byte offset of each local event's parameters
    u8* mTrelData;
    // Then mNumEvents events in increasing time.
    const TrelEvent* Events() const { return reinterpret_cast<const TrelEvent*>(this + 1); }

    void Eval(float prevTime, float currentTime, int& currentIdx, float& cacheCurrentTime, EventHandler** eventHandlers,
              void* extraData) const;
    void HandleEvents(float currentTime, EventHandler** eventHandlers, void* extraData, const TrelEvent& event) const;
};
static_assert(sizeof(TrelEventChannel) == 20);

class FnEventChannel : public FnAnimMemoryMap {
public:
    explicit FnEventChannel(Type type) : FnAnimMemoryMap(type) {}

    // Events fire through EvalEvent only: the float output of a pose
    // evaluation (a compound channel's Eval passes its pose to every
    // channel) is no table of handlers to call.
    void Eval(float, float, float*) override {}
    void SetAnimMemoryMap(AnimMemoryMap* anim) override;

    int mCurrentIdx = 0;       // the next event to consider
    float mCurrentTime = 0;    // the current time of the last evaluation
};

class FnRawEventChannel : public FnEventChannel {
public:
    FnRawEventChannel() : FnEventChannel(AnimTypeId::ANIM_RAWEVENT) {}
    bool EvalEvent(float prevTime, float currentTime, EventHandler** handlers, void* extraData) override;
};

class FnTrelEventChannel : public FnEventChannel {
public:
    FnTrelEventChannel() : FnEventChannel(AnimTypeId::ANIM_TRELEVENT) {}
    bool EvalEvent(float prevTime, float currentTime, EventHandler** handlers, void* extraData) override;
};

}  // namespace QxGL4Anim
