// Look-ups on event-sequence records: binary searches over sorted ids and times.
#include "events/EventSeqData.h"

#include <cstring>

namespace EventSys {
namespace Data {

namespace {

// First position whose id is not below `id` (ids compare as unsigned numbers).
unsigned int LowerBound(const Hash32* ids, unsigned int count, Hash32 id)
{
    unsigned int lo = 0, hi = count;
    // The answer stays between lo and hi: ids before lo are below `id`, those from hi on are not.
    // With ids {2, 5, 9} and id 5, mid 1 sets hi to 1, mid 0 sets lo to 1, and 1 is returned.
    while (lo < hi) {
        const unsigned int mid = lo + (hi - lo) / 2;
        if (ids[mid].Value < id.Value)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

int FindId(const Hash32* ids, unsigned int count, Hash32 id)
{
    const unsigned int i = LowerBound(ids, count, id);
    // LowerBound returns count when every id is smaller, and for an empty list, so the bound is
    // tested before ids[i] is read.
    return i < count && ids[i] == id ? int(i) : -1;
}

}  // namespace

int EventSeqEngine::FindSystemIndex(Hash32 id) const { return FindId(SystemIds(), mNumSystems, id); }

const EventSeqState* EventSeqSystem::FindState(Hash32 id) const
{
    const int i = FindId(StateIds(), mNumStates, id);
    return i < 0 ? nullptr : States()[i];
}

const EventSeqResponse* EventSeqState::FindResponse(Hash32 id) const
{
    const int i = FindId(StimulusIds(), mNumStimuli, id);
    return i < 0 ? nullptr : &Responses()[i];
}

int EventSeqAction::GetTagIndex(Hash32 tag) const { return FindId(TagIds(), mNumTags, tag); }

int EventSeqAction::GetTimeIndex(float t) const
{
    const float* times = Times();
    unsigned int lo = 0, hi = mNumTimes;
    while (lo < hi) {
        const unsigned int mid = lo + (hi - lo) / 2;
        if (times[mid] < t)
            lo = mid + 1;
        else
            hi = mid;
    }
    // Times {0, 0.5, 1} give 1 for t = 0.5; for t = 1.5 lo ends at 3, past the last entry, which
    // becomes -1.
    return lo < mNumTimes ? int(lo) : -1;
}

}  // namespace Data

unsigned int GetEmbeddedObjectSize(const char* text) { return text == nullptr ? 0 : unsigned(std::strlen(text)) + 1; }

}  // namespace EventSys
