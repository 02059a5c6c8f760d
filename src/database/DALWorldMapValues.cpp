// The world map's values of a track or race: flags, keys, numbers and texts.
#include "database/DALWorldMap.h"

#include "core/Korb.hpp"
#include "core/Timer.h"
#include "database/DALManager.h"
#include "events/RaceFlowPlayers.h"
#include "frontend/FEManagerServices.h"
#include "frontend/localization/Localization.h"
#include "frontend/FEngInterfaces.h"
#include "gameplay/GRaceDatabase.h"
#include "gameplay/GRaceStatus.h"
#include "sim/interfaces/IMenuZoneTrigger.h"

namespace {

constexpr unsigned int kWorldMapNoRecordText = 0xB33CC978u;
constexpr unsigned int kWorldMapFeetLabel = 0x0AB39F12u;
constexpr unsigned int kWorldMapMetresLabel = 0xA33BBF05u;
constexpr unsigned char kWorldMapCashAtAFifth = 0x02;
constexpr unsigned char kWorldMapNewTrack = 0x20;

// Common ending of the value operations for an id they don't know: it reports the operation and
// the id and gives the false that they return.
bool WorldMapReport(const char* operation, int id)
{
    bAssertMsg(false, "DAL_WORLDMAP: Attempting to %s on valueType: %d which is not valid\n", operation, id);
    return false;
}

// Taken from the HUD of the first local player; callers test the result for null.
IMenuZoneTrigger* WorldMapMenuZone() { return RaceFlow::HudOf<IMenuZoneTrigger>(IPlayer::First(PLAYER_LOCAL)); }

// A hash of 0 stands for no race.
unsigned int WorldMapEventHash(const GRaceParameters* race) { return race != nullptr ? race->GetEventHash() : 0; }

int WorldMapSpeedUnits()
{
    // Stays at 0 if the manager writes nothing, and the callers convert to feet or scale the speed
    // on 0.
    int units = 0;
    gTheDALManager.GetInt(DALManager::kMetricUnits, units);
    return units;
}

void WorldMapPrintNoRecord(char* buffer, int bufferSize)
{
    // The text goes through "%s" so that a percent sign in a translation isn't read as a format.
    bSNPrintf(buffer, bufferSize, "%s", GetLocalizedString(kWorldMapNoRecordText));
}

}  // namespace

// The one flag that needs no handle; the overload below forwards 9010 to it.
bool DALWorldMap::GetBool(int id, bool& out)
{
    if (id != 9010) return WorldMapReport("GetBool", id);
    // True in a career race and also when there is no race status; false only when a status exists
    // with another context.
    out = !(GRaceStatus::Exists() && GRaceStatus::Get().mRaceContext != GRace::kRaceContext_Career);
    return true;
}

bool DALWorldMap::GetBool(DALWorldMapHandle& handle, int id, bool& out, int race)
{
    // Hashes travel as int and are turned back here, so one with the top bit set arrives negative
    // and regains its value: -1 becomes 0xFFFFFFFF.
    const unsigned int h = static_cast<unsigned int>(race);
    switch (id) {
    // This id returns true whatever the lock rules decide; the answer is in out alone.
    case 9000: out = GetIsTrackLocked(handle, h); return true;
    case 9001:
    case 9003:
    case 9004:
    case 9005:
        if (!NeedsTrack(handle)) return false;
        // The answer is fixed, but the handle must still stand on a track.
        out = false;
        return true;
    case 9002: {
        // Cleared before the lookup, so a player without a menu zone leaves false in out as well
        // as in the result.
        out = false;
        IMenuZoneTrigger* zone = WorldMapMenuZone();
        if (zone == nullptr) return false;
        out = zone->Select();
        return true;
    }
    case 9006:
        if (!NeedsTrack(handle)) return false;
        out = (handle.mPtrTrack->mFlags & kWorldMapNewTrack) != 0;
        return true;
    case 9007: {
        // This local hides the int parameter of the same name; h still holds the hash. Several
        // cases in the operations below do the same.
        const GRaceParameters* race = RaceOf(handle, h);
        if (race == nullptr) return false;
        out = GRaceDatabase::Get().CheckRaceScoreFlags(race->GetEventHash(), GRaceDatabase::kOld);
        return true;
    }
    case 9008: {
        out = false;
        // A given hash is used as it is; with 0 the hash comes from the handle's track. If that
        // gives 0 too, the database isn't asked.
        const unsigned int hash = h != 0 ? h : (NeedsTrack(handle) ? WorldMapEventHash(handle.mPtrTrack->GetRaceParameters()) : 0);
        const GRaceSaveInfo* info = hash != 0 && GRaceDatabase::Exists() ? GRaceDatabase::Get().GetScoreInfo(hash) : nullptr;
        // A race with no score record returns false, which differs from a record that merely lacks
        // the flag.
        if (info == nullptr) return false;
        out = (info->mFlags & GRaceDatabase::kCompleted_ContextQuickRace) != 0;
        return true;
    }
    case 9009:
        if (FEManager::mInstance != nullptr && FEManager::mInstance->IsGameMode(3)) out = true;
        return true;
    case 9010: return GetBool(id, out);
    default: return WorldMapReport("GetBool", id);
    }
}

bool DALWorldMap::GetInt(DALWorldMapHandle& handle, int id, int& out, int race)
{
    const unsigned int h = static_cast<unsigned int>(race);
    switch (id) {
    case 9011:
        if (!NeedsTrack(handle) || handle.mPtrTrackSet == nullptr) return false;
        // The size of the whole set, not of what is left of the walk.
        out = handle.mPtrTrackSet->Size();
        return true;
    case 9012:
    case 9013:
    case 9014: {
        const int type = TableType(handle, h);
        // Must come before the table access: -1 covers both a missing race and a type outside the
        // table.
        if (type < 0) return false;
        const WorldMapRaceIconInfo& info = sWorldMapRaceIconInfo[type];
        out = id == 9012 ? info.mNameKey : id == 9013 ? info.mModeIconKey : info.mFEType;
        return true;
    }
    case 9015: {
        const GRaceParameters* race = RaceOf(handle, h);
        if (race == nullptr) return false;
        // The type as the race gives it, without the table limit that 9012 to 9014 apply.
        out = race->GetRaceType();
        return true;
    }
    case 9016: {
        // Only the handle's track counts for this id; h is ignored.
        if (!NeedsTrack(handle)) return false;
        const GRaceParameters* race = handle.mPtrTrack->GetRaceParameters();
        if (race == nullptr) return false;
        out = static_cast<int>(race->GetEventHash());
        return true;
    }
    case 9017: {
        const GRaceParameters* race = RaceOf(handle, h);
        if (race == nullptr) return false;
        // The tag is padded to three digits, so tag 7 hashes TRACK_NAME_007. Id 9029 builds the
        // same key to fetch the text, so the two must stay alike.
        out = static_cast<int>(FE::String::HashString("TRACK_NAME_%03d", race->GetLocalizationTag()));
        return true;
    }
    case 9018:
    case 9019: {
        out = 0;
        const GRaceParameters* race = RaceOf(handle, h);
        if (race == nullptr) return false;
        const int type = race->GetRaceType();
        // Finds the row by its stored type, for both ids alike. With no match out becomes 10, one
        // past the last row, and the call fails; with no race at all it is 0.
        for (int i = 0; i < kNumRaceTypes; ++i) {
            if (sWorldMapRaceIconInfo[i].mRaceType != type) continue;
            out = i;
            return true;
        }
        out = kNumRaceTypes;
        return false;
    }
    case 9020: {
        const GRaceParameters* race = RaceOf(handle, h);
        // Point-to-point races give no lap count: the call fails and out isn't written.
        if (race == nullptr || race->GetRaceType() == GRace::kRaceType_P2P) return false;
        out = race->GetNumRaceLaps();
        return true;
    }
    case 9021:
        if (!NeedsTrack(handle)) return false;
        out = 0;
        return true;
    default: return WorldMapReport("GetInt", id);
    }
}

bool DALWorldMap::GetFloat(DALWorldMapHandle& handle, int id, float& out, int race)
{
    const unsigned int h = static_cast<unsigned int>(race);
    switch (id) {
    case 9024: {
        // Required even when h names a race, because the flag that cuts the cash is kept on the
        // track.
        if (!NeedsTrack(handle)) return false;
        const GRaceParameters* race = RaceOf(handle, h);
        if (race == nullptr) return false;
        out = race->GetCashValue();
        // With the flag set, a cash value of 5000 is answered as 1000.
        if ((handle.mPtrTrack->mFlags & kWorldMapCashAtAFifth) != 0) out /= 5.0f;
        return true;
    }
    case 9025: {
        const GRaceParameters* race = RaceOf(handle, h);
        if (race == nullptr) return false;
        out = race->GetRaceLengthMeters();
        return true;
    }
    default: return WorldMapReport("GetFloat", id);
    }
}

bool DALWorldMap::GetAttribKey(DALWorldMapHandle& handle, int id, unsigned long& out, int race)
{
    const unsigned int h = static_cast<unsigned int>(race);
    switch (id) {
    case 9030:
        // The two branches give different keys: with a hash it is the race's collection key,
        // without one the collection of the career track itself.
        if (h != 0) {
            const GRaceParameters* race = RaceOf(handle, h);
            if (race == nullptr) return false;
            out = race->GetCollectionKey();
            return true;
        }
        if (!NeedsTrack(handle)) return false;
        out = handle.mPtrTrack->GetCollection();
        return true;
    case 9031: return GetActiveTriggerKey(out);
    default: return WorldMapReport("GetAttrKey", id);
    }
}

bool DALWorldMap::GetActiveTriggerKey(unsigned long& out)
{
    // Cleared first, so each failure below leaves 0 in out.
    out = 0;
    IMenuZoneTrigger* zone = WorldMapMenuZone();
    // A zone that exists but whose Select refuses counts as no active trigger.
    if (zone == nullptr || !zone->Select()) return false;
    const unsigned int hash = static_cast<unsigned int>(zone->GetActivityHash());
    // A zone with no activity is logged, while a hash that names no race fails silently below.
    if (hash == 0) {
        bReleasePrintf("WARNING: No GActivity associated with this trigger. Unable to engage event/shop.");
        return false;
    }
    const GRaceParameters* race = GRaceDatabase::Exists() ? GRaceDatabase::Get().GetRaceFromHash(hash) : nullptr;
    if (race == nullptr) return false;
    out = race->GetCollectionKey();
    return true;
}

bool DALWorldMap::GetString(DALWorldMapHandle& handle, int id, char* buffer, int bufferSize, int race)
{
    const unsigned int h = static_cast<unsigned int>(race);
    // Tested before the switch, so the cases and GetTrackRecord can write at least the first
    // character.
    if (buffer == nullptr || bufferSize <= 0) return false;
    switch (id) {
    case 9026: {
        const int type = TableType(handle, h);
        if (type < 0) return false;
        // The name is copied through "%s", so its own %d reaches the caller unfilled.
        bSNPrintf(buffer, bufferSize, "%s", sWorldMapRaceIconInfo[type].mIconName);
        return true;
    }
    case 9027: {
        const GRaceParameters* race = RaceOf(handle, h);
        if (race == nullptr) return false;
        const char* eventId = race->GetEventID();
        // A race without an event id gives an empty text, and the call still succeeds.
        bSNPrintf(buffer, bufferSize, "%s", eventId != nullptr ? eventId : "");
        // Dots become underscores in place: an id such as 1.2.3 is returned as 1_2_3.
        for (char* c = buffer; *c != '\0'; ++c)
            if (*c == '.') *c = '_';
        return true;
    }
    case 9028: {
        const GRaceParameters* race = RaceOf(handle, h);
        if (race == nullptr) return false;
        return GetTrackRecord(buffer, bufferSize, *race);
    }
    case 9029: {
        const GRaceParameters* race = RaceOf(handle, h);
        if (race == nullptr) return false;
        const unsigned int key = FE::String::HashString("TRACK_NAME_%03d", race->GetLocalizationTag());
        bSNPrintf(buffer, bufferSize, "%s", GetLocalizedString(key));
        return true;
    }
    default: return WorldMapReport("GetStr", id);
    }
}

// The race type decides which best value is the record: a time, a distance, a checkpoint count or
// a speed. A best value of 0 means none has been set and prints the no-record text instead.
bool DALWorldMap::GetTrackRecord(char* buffer, int bufferSize, const GRaceParameters& race)
{
    // Leaves an empty text for race types that have no case below; the call returns true for them
    // too.
    buffer[0] = '\0';
    GRaceDatabase& db = GRaceDatabase::Get();
    const unsigned int e = race.GetEventHash();
    switch (race.GetRaceType()) {
    case GRace::kRaceType_P2P:
    case GRace::kRaceType_Circuit:
    case GRace::kRaceType_Drag:
    case GRace::kRaceType_TimeAttack: {
        const float seconds = db.GetBestTime(e);
        if (seconds == 0.0f) {
            WorldMapPrintNoRecord(buffer, bufferSize);
            break;
        }
        char clock[16] = {};
        Timer(seconds).PrintToString(clock, 0);
        bSNPrintf(buffer, bufferSize, "%s", clock);
        break;
    }
    case GRace::kRaceType_TimedCircuit: {
        float distance = db.GetBestDistance(e);
        if (distance == 0.0f) {
            WorldMapPrintNoRecord(buffer, bufferSize);
            break;
        }
        unsigned int label = kWorldMapMetresLabel;
        // The stored distance is taken as metres and converted only for unit setting 0: 100
        // becomes 328.08 with the feet label.
        if (WorldMapSpeedUnits() == 0) {
            distance *= 3.2808f;
            label = kWorldMapFeetLabel;
        }
        bSNPrintf(buffer, bufferSize, "%$0.0f%s", static_cast<double>(distance), GetLocalizedString(label));
        break;
    }
    case GRace::kRaceType_Checkpoint:
    case GRace::kRaceType_DriftChallenge: {
        const unsigned int count = db.GetBestCheckPoints(e);
        if (count == 0) {
            WorldMapPrintNoRecord(buffer, bufferSize);
            break;
        }
        bSNPrintf(buffer, bufferSize, "%$d", static_cast<int>(count));
        break;
    }
    case GRace::kRaceType_SpeedTrap: {
        float speed = db.GetBestSpeed(e);
        if (speed == 0.0f) {
            WorldMapPrintNoRecord(buffer, bufferSize);
            break;
        }
        // Only unit setting 0 scales the speed: 100 becomes 62.15.
        if (WorldMapSpeedUnits() == 0) speed *= 0.621504f;
        int label = 0;
        // The manager supplies the key of the unit's text, so number and label follow separate
        // reads.
        gTheDALManager.GetInt(4000, label);
        bSNPrintf(buffer, bufferSize, "%$.2f %s", static_cast<double>(speed),
                  GetLocalizedString(static_cast<unsigned int>(label)));
        break;
    }
    default: break;
    }
    return true;
}
