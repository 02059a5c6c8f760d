// The event data interface: every answer is read from the race database,
// the running race and the career at the moment of the call.
#include "database/DALEvent.h"

#include <cstdio>

#include "core/Korb.hpp"
#include "database/DALManager.h"
#include "database/DALRacer.h"
#include "database/DALOptions.h"
#include "frontend/localization/Localization.h"
#include "frontend/FEngInterfaces.h"
#include "gameplay/GCareer.h"
#include "gameplay/GRaceDatabase.h"
#include "gameplay/GRaceStatus.h"
#include "main/Startup.h"
#include "sim/interfaces/ICopMgr.h"

namespace {

// Converts race lengths, which the database gives in metres, for value type 3000: 1000 m becomes
// 3280.8 ft.
constexpr float kEventFeetPerMetre = 3.2808f;

// A race of the race database only; -1 and 0 name none here.
GRaceParameters* DatabaseRace(int eventHash)
{
    // -1 is refused rather than replaced by the running race, which is how this differs from
    // GetRaceParameters. Callers that must name an exact event use this one.
    if (eventHash == 0 || eventHash == -1 || !GRaceDatabase::Exists()) return nullptr;
    return GRaceDatabase::Get().GetRaceFromHash(static_cast<unsigned int>(eventHash));
}

int TrackNameKey(const GRaceParameters& race)
{
    // The tag is padded to three digits: tag 12 gives the key of "TRACK_NAME_012". Value types
    // 3033 and 3035 both use it, so the key and the text they return belong together.
    return static_cast<int>(FE::String::HashString("TRACK_NAME_%03d", race.GetLocalizationTag()));
}

// Looks only at the race in progress, whatever event hash the caller was asked about, and is false
// when none is running.
bool RunningRaceIs(GRace::Type type)
{
    const GRaceStatus* status = GRaceStatus::fObj;
    return status != nullptr && status->mRaceParms != nullptr && status->mRaceParms->GetRaceType() == type;
}

}  // namespace

// A hash other than -1 is looked up in the database, and 0 gives null. With -1 the running race
// comes first, then the start-up race. While a race status exists its parameters are returned even
// if null, without going on to the start-up race.
GRaceParameters* DALEvent::GetRaceParameters(int eventHash)
{
    if (eventHash != -1) return DatabaseRace(eventHash);
    if (GRaceStatus::fObj != nullptr) return GRaceStatus::fObj->mRaceParms;
    return GRaceDatabase::Exists() ? GRaceDatabase::Get().GetStartupRace() : nullptr;
}

// Follows the same order as GetRaceParameters(-1), running race before start-up race, so that
// context and race agree. Without a database the context is a quick race.
int DALEvent::GetRaceContext()
{
    if (GRaceStatus::fObj != nullptr) return GRaceStatus::fObj->mRaceContext;
    return GRaceDatabase::Exists() ? GRaceDatabase::Get().GetStartupRaceContext() : GRace::kRaceContext_QuickRace;
}

bool DALEvent::GetEventType(int& out, int eventHash, int fallbackType)
{
    const GRaceParameters* race = GetRaceParameters(eventHash);
    int type = 0;
    if (race != nullptr) {
        type = race->GetRaceType();
    } else if (fallbackType != -1) {
        type = fallbackType;
    } else {
        return false;
    }
    // Applies to the fallback as well. Checkpoint lies inside the enum's range but is refused on
    // purpose, and out is left unchanged on each false return.
    if (type < GRace::kRaceType_P2P || type >= GRace::kRaceType_NumTypes || type == GRace::kRaceType_Checkpoint)
        return false;
    out = type;
    return true;
}

// Adds the database's existence to the base check. Each getter and setter calls it first, which is
// why the code behind them uses GRaceDatabase::Get() without testing again.
bool DALEvent::IsInterfaceValid(int valueType, int param1, int param2, int param3)
{
    return DALInterface::IsInterfaceValid(valueType, param1, param2, param3) && GRaceDatabase::Exists();
}

bool DALEvent::GetCashValue(float& out, int eventHash)
{
    GRaceParameters* race = GetRaceParameters(eventHash);
    // The cash is answered only for a race that the current career has a track for.
    if (race == nullptr || GCareer::Get() == nullptr || GCareer::Get()->GetTrackByRaceParameter(race) == nullptr)
        return false;
    const float cash = race->GetCashValue();
    // One of these three career results is enough to count the race as already placed in.
    const unsigned int placed = GRaceDatabase::kCompleted_ContextCareer_Placed |
                                GRaceDatabase::kCompleted_ContextCareer_Owned |
                                GRaceDatabase::kCompleted_ContextCareer_Dominated;
    const GRaceSaveInfo* score = GRaceDatabase::Get().GetScoreInfo(race->GetEventHash());
    // A race already placed in pays a quarter: 8000 becomes 2000. No score record means the full
    // amount.
    out = score != nullptr && (score->mFlags & placed) != 0 ? cash * 0.25f : cash;
    return true;
}

bool DALEvent::GetQuickRaceLocked(int& out, int eventHash)
{
    if (eventHash == 0) return false;
    GRaceDatabase& db = GRaceDatabase::Get();
    const unsigned int hash = static_cast<unsigned int>(eventHash);
    UMath::Vector3 location;
    // The location is needed only as a test and its value is dropped: a race with no place on the
    // map is locked, like an excluded one. The unlock state is asked only after both tests pass.
    if (db.IsRaceExcluded(hash) || !db.GetLocationForMap(hash, location))
        out = 1;
    else
        out = db.IsQuickRaceUnlocked(hash) ? 0 : 1;
    return true;
}

bool DALEvent::GetRanked(int& out)
{
    const GRaceStatus* status = GRaceStatus::fObj;
    if (status == nullptr) {
        out = 0;
        return false;
    }
    if (GetRaceContext() != GRace::kRaceContext_QuickRace) return true;
    const int hash = status->mRaceParms != nullptr ? static_cast<int>(status->mRaceParms->GetEventHash()) : -1;
    int type = 0;
    if (!gTheDALManager.GetInt(kEventType, type, hash)) return false;
    // Starts at 0, so if the options lookup leaves it alone the race is reported as not ranked.
    int tracking = 0;
    gTheDALManager.GetInt(DALOptions::kTrackingMode, tracking, type);
    out = tracking == 1 ? 1 : 0;
    return true;
}

bool DALEvent::GetCopsInRace(int& out, int eventHash)
{
    // Tests the running race, not the event asked about: during a drag race the question is
    // refused for any event.
    if (RunningRaceIs(GRace::kRaceType_Drag)) return false;
    const GRaceParameters* race = GetRaceParameters(eventHash);
    if (race == nullptr) return false;
    // Either race setting is enough to bring cops, but the global switch mDisableCops overrides
    // both when it is not 0.
    out = (race->GetScriptedCopsInRace() || race->GetCopsEnabled()) && ICopMgr::mDisableCops == 0 ? 1 : 0;
    return true;
}

bool DALEvent::GetNumRacersFinished(int& out)
{
    int count = 0;
    if (!gTheDALManager.GetInt(kNumRacers, count)) return false;
    // Set only once the racer count is known, so a failed count leaves out untouched.
    out = 0;
    for (int racer = 0; racer < count; ++racer) {
        int finished = 0;
        // A racer whose state cannot be read counts as not finished and does not end the loop.
        if (gTheDALManager.GetInt(DALRacer::kIsFinished, finished, racer) && finished != 0) ++out;
    }
    return true;
}

bool DALEvent::GetFloat(int valueType, float& out, int p1, int, int)
{
    if (!IsInterfaceValid(valueType, p1, -1, -1)) return false;
    GRaceParameters* race = nullptr;
    switch (valueType) {
    case 3000: {
        race = GetRaceParameters(p1);
        if (race == nullptr) return false;
        // Only a setting of exactly 1 gives metres. The initial 0 means feet when the lookup
        // leaves it alone. Value type 3001 returns metres whatever the setting.
        int metric = 0;
        gTheDALManager.GetInt(DALManager::kMetricUnits, metric);
        out = metric == 1 ? race->GetRaceLengthMeters() : race->GetRaceLengthMeters() * kEventFeetPerMetre;
        return true;
    }
    case 3001:
        race = GetRaceParameters(p1);
        if (race == nullptr) return false;
        out = race->GetRaceLengthMeters();
        return true;
    case 3002: return GetCashValue(out, p1);
    case 3003: return false;
    case 3004:
        race = GetRaceParameters(p1);
        if (race == nullptr) return false;
        out = race->GetTimeLimit();
        return true;
    default: return ReportInvalidValueType("DALEvent", "GetFloat", valueType);
    }
}

bool DALEvent::GetInt(int valueType, int& out, int p1, int p2, int)
{
    if (!IsInterfaceValid(valueType, p1, -1, -1)) return false;
    GRaceStatus* status = GRaceStatus::fObj;
    GRaceParameters* race = nullptr;
    switch (valueType) {
    case 3005:
        race = GetRaceParameters(p1);
        if (status == nullptr || race == nullptr) return false;
        // The trap count comes from the running race, while the lap count comes from the race
        // named by param1. Both cases still need a race in progress.
        out = RunningRaceIs(GRace::kRaceType_SpeedTrap) ? status->nSpeedTraps : race->GetNumLaps();
        return true;
    case 3006:
        if (status == nullptr) return false;
        out = 5;
        return true;
    case 3007:
        if (status == nullptr) return false;
        out = status->mRacerCount;
        return true;
    case 3008: return GetNumRacersFinished(out);
    case 3009: out = m_iNumLocalRacers; return true;
    // param2 is the race type to fall back on when param1 leads to no race.
    case 3010: return GetEventType(out, p1, p2);
    case 3011: out = GetRaceContext() == GRace::kRaceContext_Career ? 1 : 0; return true;
    case 3012: out = GetRaceContext() == GRace::kRaceContext_Arcade ? 1 : 0; return true;
    // SkipFE must also be 0, so a quick race context alone is not enough for a 1.
    case 3013: out = SkipFE == 0 && GetRaceContext() == GRace::kRaceContext_QuickRace ? 1 : 0; return true;
    case 3014: return GetQuickRaceLocked(out, p1);
    case 3015: out = m_IsSplitScreen ? 1 : 0; return true;
    case 3016:
        if (status == nullptr) return false;
        out = status->GetRaceTimeRemaining() != 0.0f ? 1 : 0;
        return true;
    case 3017:
        race = GetRaceParameters(p1);
        if (race == nullptr) return false;
        out = race->GetIsLoopingRace() ? 1 : 0;
        return true;
    case 3018:
        race = GetRaceParameters(p1);
        if (race == nullptr) return false;
        out = static_cast<int>(race->GetEventHash());
        return true;
    // A stored cursor, written through SetInt. GetRaceParameters does not read it, so setting it
    // does not change which race -1 stands for.
    case 3019: out = mCurrentEventHash; return true;
    case 3020: return GetRanked(out);
    case 3021: {
        // -1 is passed on as a plain hash here and does not stand for the running race.
        const GRaceSaveInfo* score = p1 == 0 ? nullptr : GRaceDatabase::Get().GetScoreInfo(static_cast<unsigned int>(p1));
        if (score == nullptr) return false;
        out = (score->mFlags & GRaceDatabase::kNewly_Completed) != 0 ? 1 : 0;
        return true;
    }
    case 3022:
        race = DatabaseRace(p1);
        if (race == nullptr) return false;
        out = race->GetLocalizationTag();
        return true;
    case 3023: out = 0; return true;
    case 3024:
        if (status == nullptr) return false;
        out = static_cast<int>(status->GetPlayerDamageValue());
        return true;
    case 3025:
        if (status == nullptr) return false;
        out = status->GetDamageLimit();
        return true;
    case 3026: {
        int type = 0;
        // The fallback is -1, so without a race there is no icon. DALChallenge also asks this
        // value type for the icons of its ordinary groups.
        if (!GetEventType(type, p1, -1)) return false;
        switch (type) {
        case GRace::kRaceType_Circuit: out = static_cast<int>(0xE9638D3Eu); return true;
        case GRace::kRaceType_TimedCircuit: out = static_cast<int>(bStringHash("MODE_ICON_TIMEDCIRCUIT")); return true;
        case GRace::kRaceType_Drag: out = static_cast<int>(0xAAAB31E9u); return true;
        case GRace::kRaceType_SpeedTrap: out = static_cast<int>(0xA8D75A33u); return true;
        default: return false;
        }
    }
    case 3027:
    case 3029: {
        int type = 0;
        // The type is checked only when there is a current or start-up race; with neither, the
        // answer is 1 for any param1.
        if (GetRaceParameters(-1) != nullptr && !GetEventType(type, p1, -1)) return false;
        out = 1;
        return true;
    }
    case 3028:
        // The value is 0 in both cases; the return value is what tells whether there is a current
        // or start-up race.
        out = 0;
        return GetRaceParameters(-1) != nullptr;
    case 3030: out = 1; return true;
    case 3031: return GetCopsInRace(out, p1);
    case 3032: out = GetRaceParameters(-1) == nullptr ? 1 : 0; return true;
    case 3033:
        race = DatabaseRace(p1);
        if (race == nullptr) return false;
        out = TrackNameKey(*race);
        return true;
    default: return ReportInvalidValueType("DALEvent", "GetInt", valueType);
    }
}

bool DALEvent::SetInt(int valueType, int value, int p1, int, int)
{
    if (!IsInterfaceValid(valueType, p1, -1, -1)) return false;
    switch (valueType) {
    case 3009: m_iNumLocalRacers = value; return true;
    case 3015: m_IsSplitScreen = value > 0; return true;
    case 3019: mCurrentEventHash = value; return true;
    case 3021:
        // The newly completed mark can only be cleared from here, so a value other than 0 is
        // refused. The event must be a race of the database, named by its own hash; -1 does not
        // work.
        if (value != 0 || p1 == 0 || DatabaseRace(p1) == nullptr) return false;
        GRaceDatabase::Get().ClearNewlyCompleted(static_cast<unsigned int>(p1));
        return true;
    default: return ReportInvalidValueType("DALEvent", "SetInt", valueType);
    }
}

bool DALEvent::GetString(int valueType, char* buffer, int bufferSize, int p1, int, int)
{
    if (!IsInterfaceValid(valueType, p1, -1, -1)) return false;
    // Guarantees room for a terminator and keeps the size cast below from turning a negative size
    // into a huge one.
    if (buffer == nullptr || bufferSize <= 0) return false;
    GRaceParameters* race = nullptr;
    switch (valueType) {
    case 3034:
        race = GetRaceParameters(p1);
        if (race == nullptr) return false;
        // A long ID is cut to fit and still terminated. The "%s" keeps percent signs in the ID
        // from being read as formatting.
        std::snprintf(buffer, static_cast<size_t>(bufferSize), "%s", race->GetEventID());
        return true;
    case 3035:
        // The track name needs an explicit event hash, whereas the event ID above also accepts -1
        // for the current race.
        race = DatabaseRace(p1);
        if (race == nullptr) return false;
        bSafeStrCpy(buffer, GetLocalizedString(static_cast<unsigned int>(TrackNameKey(*race))), bufferSize);
        return true;
    default: return ReportInvalidValueType("DALEvent", "GetString", valueType);
    }
}
