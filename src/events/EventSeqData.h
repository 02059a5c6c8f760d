// The records of event-sequence data, used in place in a loaded pipe image:
// engines, systems, states, actions and stimulus filters, with the look-ups
// the sequencer makes on them. Reference words hold pointers once resolved.
#pragma once

#include <cstdint>
#include "events/EventList.h"
#include "events/EventSysHash.h"

namespace EventSys {
namespace Data {

struct EventSeqSystem;
struct EventSeqState;
struct EventSeqAction;
struct StimulusFilter;

// Version of the data as major * 10000 + minor * 100 + revision.
constexpr unsigned int kEventSeqMajorVersion = 1;
constexpr unsigned int kEventSeqMinorVersion = 2;

// 'eE' payload: name, systems by sorted id.
struct EventSeqEngine {
    const char* mName;
    uint32_t mNumSystems;
    uint32_t mVersion;
    // Then mNumSystems ids, then mNumSystems system references.

    const Hash32* SystemIds() const { return reinterpret_cast<const Hash32*>(this + 1); }
    EventSeqSystem* const* Systems() const { return reinterpret_cast<EventSeqSystem* const*>(SystemIds() + mNumSystems); }
    // Index of the system id, or -1.
    int FindSystemIndex(Hash32 id) const;
};
static_assert(sizeof(EventSeqEngine) == 12);

// 'eS' payload: the initial and default states, states by sorted id.
struct EventSeqSystem {
    Hash32 mInitialState;
    Hash32 mDefaultState;
    uint32_t mNumStates;

    const Hash32* StateIds() const { return reinterpret_cast<const Hash32*>(this + 1); }
    EventSeqState* const* States() const { return reinterpret_cast<EventSeqState* const*>(StateIds() + mNumStates); }
    const EventSeqState* FindState(Hash32 id) const;
};
static_assert(sizeof(EventSeqSystem) == 12);

// What a state does with one stimulus: the transition and where it leads.
struct EventSeqResponse {
    Hash32 mEndState;
    const EventSeqAction* mActionSeq;
};
static_assert(sizeof(EventSeqResponse) == 8);

// Flags of a playing action.
enum : uint32_t {
    kActionFlag_State = 0x1,    // a state's own action, not a transition
    kActionFlag_Looping = 0x2,
};

// 'eT' payload: filter, own action, responses by sorted stimulus id.
struct EventSeqState {
    uint32_t mNumStimuli;
    const StimulusFilter* mFilter;
    const EventSeqAction* mActionSeq;
    uint32_t mActionFlags;

    const Hash32* StimulusIds() const { return reinterpret_cast<const Hash32*>(this + 1); }
    const EventSeqResponse* Responses() const
    {
        return reinterpret_cast<const EventSeqResponse*>(StimulusIds() + mNumStimuli);
    }
    const EventSeqResponse* FindResponse(Hash32 id) const;
};
static_assert(sizeof(EventSeqState) == 16);

// 'eA' payload: tagged and timed event lists.
struct EventSeqAction {
    Hash32 mName;
    uint32_t mNumTags;
    uint32_t mNumTimes;
    float mDuration;  // negative: never ends by itself

    const Hash32* TagIds() const { return reinterpret_cast<const Hash32*>(this + 1); }
    const float* Times() const { return reinterpret_cast<const float*>(TagIds() + mNumTags); }
    const EventList* const* EventLists() const
    {
        return reinterpret_cast<const EventList* const*>(Times() + mNumTimes);
    }
    // Index of the tag, or -1.
    int GetTagIndex(Hash32 tag) const;
    // Index of the first time not below t, or -1 when every time is below it.
    int GetTimeIndex(float t) const;
    const EventList* GetEventList(bool tagged, unsigned int index) const
    {
        return EventLists()[tagged ? index : mNumTags + index];
    }
};
static_assert(sizeof(EventSeqAction) == 16);

// One input of a filter: a query's values, or the stimulus itself.
struct QueryDesc {
    Hash32 mQueryName;  // 0: the stimulus
    Hash32 mInputName;
    uint32_t mIndex;
    uint32_t mCount;
    uint32_t mDataOffset;  // of the query's static data, from the filter's static area
};
static_assert(sizeof(QueryDesc) == 20);

// A compiled filter expression: counts, parameter words, then opcode bytes.
struct Expression {
    uint32_t mNumOpCodes;
    uint32_t mNumParams;

    const uint32_t* Params() const { return reinterpret_cast<const uint32_t*>(this + 1); }
    const unsigned char* OpCodes() const { return reinterpret_cast<const unsigned char*>(Params() + mNumParams); }
};
static_assert(sizeof(Expression) == 8);

// 'sf' payload: input descriptors, the expression, the queries' static data.
struct StimulusFilter {
    uint32_t mNumQueries;
    uint32_t mNumInputs;
    uint32_t mExpressionSize;
    uint32_t mPad;

    const QueryDesc* Queries() const { return reinterpret_cast<const QueryDesc*>(this + 1); }
    const Expression* GetExpression() const { return reinterpret_cast<const Expression*>(Queries() + mNumQueries); }
    const unsigned char* StaticArea() const
    {
        return reinterpret_cast<const unsigned char*>(GetExpression()) + mExpressionSize;
    }
    const void* StaticData(const QueryDesc& desc) const { return StaticArea() + desc.mDataOffset; }
};
static_assert(sizeof(StimulusFilter) == 16);

}  // namespace Data

// 0 for a null text, else its length plus 1.
unsigned int GetEmbeddedObjectSize(const char* text);

}  // namespace EventSys
