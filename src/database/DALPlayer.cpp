// The player data interface.
#include "database/DALPlayer.h"

#include "database/DALManager.h"
#include "database/DALRacer.h"
#include "gameplay/GCareer.h"
#include "gameplay/GRaceStatus.h"

namespace {
// Answers queries about the local players by numeric id, with the win verdict worked out afresh
// from the manager at each call. SetInt fills the team table that the team queries read and count,
// so teams must be set before they are counted. Indexes are checked before the team table or a
// racer record is read.
constexpr int kPlayerNumTeams = 3;
}  // namespace

// Racer 0 is the first local player. A career race counts as won on the
// podium, any other race only in first place.
int DALPlayer::GetPlayerWon()
{
    int career = 0;
    gTheDALManager.GetInt(DALManager::kIsCareerEvent, career);
    if (career != 0 && GCareer::Get() == nullptr) return 0;
    int dnf = 1;
    int position = 0;
    // No answer counts as a loss, just like a racer marked as not finishing.
    if (!gTheDALManager.GetInt(DALRacer::kDidNotFinish, dnf, 0) || dnf != 0) return 0;
    gTheDALManager.GetInt(DALRacer::kPosition, position, 0);
    // A position of 0 never wins: in a career race 3 gives 1, while 0 and 4 give 0.
    return career != 0 ? (position > 0 && position < 4 ? 1 : 0) : (position == 1 ? 1 : 0);
}

int DALPlayer::CountPlayersOnTeam(int team) const
{
    int count = 0;
    // Slots never set hold 0 and count for team 0: teams 1, 2, 0, 0 give team 0 a count of 2.
    for (const int t : mPlayerTeam) count += t == team ? 1 : 0;
    return count;
}

bool DALPlayer::GetFloat(int valueType, float& out, int p1, int, int)
{
    if (valueType != 10004) return ReportInvalidValueType("DALPlayer", "GetFloat", valueType);
    out = 0.0f;
    if (GRaceStatus::fObj == nullptr || p1 < 0 || p1 >= GRaceStatus::kMaxRacers) return false;
    out = GRaceStatus::fObj->GetRacerInfo(p1)->GetHealth();
    return true;
}

bool DALPlayer::GetInt(int valueType, int& out, int p1, int, int)
{
    if (!IsInterfaceValid(valueType, p1, -1, -1)) return false;
    switch (valueType) {
    case 10000: out = GetPlayerWon(); return true;
    case 10001:
        if (p1 < 0 || p1 >= kMaxLocalPlayers) return false;
        out = mPlayerTeam[p1];
        return true;
    case 10002:
        if (p1 < 0 || p1 >= kPlayerNumTeams) return false;
        out = CountPlayersOnTeam(p1);
        return true;
    case 10003: {
        int local = 0;
        gTheDALManager.GetInt(DALManager::kNumLocalRacers, local);
        const int t1 = CountPlayersOnTeam(1);
        const int t2 = CountPlayersOnTeam(2);
        // Each local racer must be on team 1 or 2, with neither empty: for three racers, 1, 1, 2
        // passes and 1, 1, 1 does not.
        out = t1 + t2 == local && t1 > 0 && t2 > 0 ? 1 : 0;
        return true;
    }
    default: return ReportInvalidValueType("DALPlayer", "GetInt", valueType);
    }
}

bool DALPlayer::SetInt(int valueType, int value, int p1, int, int)
{
    if (!IsInterfaceValid(valueType, p1, -1, -1)) return false;
    if (valueType != 10001) return ReportInvalidValueType("DALPlayer", "SetInt", valueType);
    if (p1 < 0 || p1 >= kMaxLocalPlayers) return false;
    mPlayerTeam[p1] = value;
    return true;
}
