// Career statistics and personal bests.
#include "database/CareerStats.h"

#include <cstring>

#include "core/Korb.hpp"
#include "core/script/VeldScript.h"

namespace {
// The cast turns a negative value into a huge unsigned one, so a single comparison rejects both
// ends: -1 and 3 fail, 0 to 2 pass. The accessors use the result to avoid indexing outside mStats.
bool StatInRange(eCAREER_STATS stat)
{
    const bool ok = static_cast<unsigned int>(stat) < eCAREER_STATS_MAX;
    bAssertMsg(ok, "statID < eCAREER_STATS_MAX");
    return ok;
}
bool BestInRange(eCAREER_PERSONAL_BEST stat)
{
    const bool ok = static_cast<unsigned int>(stat) < eCAREER_PERSONAL_BEST_MAX;
    bAssertMsg(ok, "statID < eCAREER_PERSONAL_BEST_MAX");
    return ok;
}
}  // namespace

// The constructor depends on this to initialise both arrays, which have no initialisers of their
// own. After it, a personal best must be above 0 to be stored.
void CareerStats::Reset()
{
    std::memset(mStats, 0, sizeof mStats);
    std::memset(mPersonalBests, 0, sizeof mPersonalBests);
}

void CareerStats::IncStat(eCAREER_STATS stat, unsigned int value)
{
    if (StatInRange(stat)) mStats[stat] += value;
}

unsigned int CareerStats::GetStat(eCAREER_STATS stat) const { return StatInRange(stat) ? mStats[stat] : 0; }

const PersonalBestPerformance* CareerStats::GetBestPerformance(eCAREER_PERSONAL_BEST stat) const
{
    return BestInRange(stat) ? &mPersonalBests[stat] : nullptr;
}

void CareerStats::SetBestPerformance(eCAREER_PERSONAL_BEST stat, const PersonalBestPerformance& candidate)
{
    if (!BestInRange(stat)) return;
    PersonalBestPerformance& stored = mPersonalBests[stat];
    // Written as a negated "greater" so that a NaN candidate is refused too. Equal values keep the
    // older record: with 120.5 stored, another 120.5 changes nothing.
    if (!(candidate.performance.recordValue > stored.performance.recordValue)) return;
    stored = candidate;
    // The struct copy takes the text as it came, so the last byte of both 32-byte fields is forced
    // to zero before SaveData writes them as strings.
    stored.performance.date[31] = stored.performance.carName[31] = '\0';
}

char* CareerStats::SaveData(char* buffer, char* end)
{
    for (const unsigned int value : mStats) buffer = WriteIntToBuffer(static_cast<int>(value), buffer, end);
    for (PersonalBestPerformance& best : mPersonalBests) {
        buffer = WriteIntToBuffer(static_cast<int>(best.trackID), buffer, end);
        buffer = WriteStringToBuffer(best.performance.date, buffer, end);
        buffer = WriteStringToBuffer(best.performance.carName, buffer, end);
        buffer = WriteFloatToBuffer(best.performance.recordValue, buffer, end);
    }
    return buffer;
}

// Reads in the exact order SaveData writes; change both together. A record that ends early stops
// the load, and the entries not reached keep the values they had.
void CareerStats::LoadData(VeldScript* script)
{
    for (unsigned int& value : mStats) {
        if (!script->IsAnotherArgument()) return;
        value = static_cast<unsigned int>(script->GetNextArgumentInt());
    }
    for (PersonalBestPerformance& best : mPersonalBests) {
        if (!script->IsAnotherArgument()) return;
        best.trackID = static_cast<unsigned int>(script->GetNextArgumentInt());
        if (!LoadStringField(script, best.performance.date, 32) ||
            !LoadStringField(script, best.performance.carName, 32) ||
            !LoadFloatField(script, best.performance.recordValue))
            return;
    }
}
