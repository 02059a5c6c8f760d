// Stimulus filters of the sequencer: the inputs a filter's queries fill and
// the expression that turns a stimulus into the one a state answers.
#include "core/Korb.hpp"
#include "events/EventSequencerEngine.h"
#include "events/EventSequencerSystem.h"
#include "events/generated/QueryDefs.h"

namespace EventSequencer {

using EventSys::Hash32;
using EventSys::Internal::ExprValType;
using namespace EventSys::Data;

// Turns a stimulus into the one a state answers: ExecuteFilter fills an array from the filter's
// queries, and an expression reads it by input name through StimulusFilterLookup. A descriptor's
// mIndex is both where its query writes and where the lookup reads, so the two must agree.
constexpr unsigned int kMaxFilterQueries = 64;

ExprValType StimulusFilterLookup(Hash32 name, unsigned int index, const void* user, const ExprValType* values)
{
    const StimulusFilter* filter = static_cast<const StimulusFilter*>(user);
    const QueryDesc* queries = filter->Queries();
    // Descriptors are stored as a search tree by input name.
    unsigned int i = 0;
    // The children of node i are 2i+1 for smaller names and 2i+2 for larger: from node 0 a larger
    // name goes to 2, then to 5 or 6. Passing mNumQueries means the name is absent, and the value
    // stays 0.
    while (i < filter->mNumQueries && queries[i].mInputName != name)
        i = 2 * i + 1 + unsigned(!(name < queries[i].mInputName));
    ExprValType value;
    value.u = 0;
    if (i < filter->mNumQueries && index < queries[i].mCount)
        value = values[queries[i].mIndex + index];
    return value;
}

Hash32 System::ExecuteFilter(const EventSeqState* state, Hash32 stimulus, IContext* context) const
{
    const StimulusFilter* filter = state->mFilter;
    if (filter == nullptr)
        return stimulus;
    IContext* own = mEngine != nullptr ? mEngine->GetContext() : nullptr;
    UCOM::IUnknown* ownerA = own != nullptr ? own->GetContextOwner() : nullptr;
    UCOM::IUnknown* ownerB = context != nullptr ? context->GetContextOwner() : nullptr;
    bAssertMsg(filter->mNumQueries < kMaxFilterQueries, "Some crazy person created a filter with %d queries!",
               int(filter->mNumQueries));

    ExprValType values[kMaxFilterQueries];
    // A slot that no query writes reads as 0.
    for (ExprValType& v : values)
        v.u = 0;
    const QueryDesc* queries = filter->Queries();
    for (unsigned int i = 0; i < filter->mNumQueries; ++i) {
        const QueryDesc& desc = queries[i];
        // A descriptor without a query name takes the incoming stimulus itself as its input.
        if (desc.mQueryName.Value != 0)
            EventSys::Query::Invoke(desc.mQueryName, ownerA, ownerB, filter->StaticData(desc), desc.mCount,
                                    &values[desc.mIndex]);
        else
            values[desc.mIndex].u = stimulus.Value;  // where the lookup reads it
    }
    bool valid = true;
    const ExprValType result =
        EventSys::Internal::EvaluateExpression(filter->GetExpression(), StimulusFilterLookup, filter, values, &valid);
    // A failed evaluation gives an empty hash, not the unfiltered stimulus.
    return valid ? Hash32(result.u) : Hash32();
}

}  // namespace EventSequencer
