// Defaults and steppers of a quick race's settings.
#include "database/RaceSettings.h"

#include "core/Korb.hpp"
#include "database/DALManager.h"

namespace {

// Sets up one quick race's choices and steps them as a menu would, each step bounded before it is
// stored in its small field. Setters take an absolute value, while the Inc methods add a delta or
// flip a switch. The fields are independent: changing one does not adjust another, and only the
// opponent count looks outside the struct, at the number of local racers.
constexpr int kMaxLaps = 12;
constexpr int kMaxHumansInTeamRace = 4;

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
// Past the top wraps to the bottom and below the bottom to the top.
int Wrap(int v, int lo, int hi) { return v > hi ? lo : (v < lo ? hi : v); }
unsigned char U8(int v) { return static_cast<unsigned char>(v); }
// Any nonzero flag flips, so steps of +1 and -1 do the same.
void Toggle(bool& field, int flag)
{
    if (flag != 0) field = !field;
}

}  // namespace

void RaceSettings::Default()
{
    NumLaps = 3;
    AISkill = 0;
    CopsOn = true;
    PickupOn = true;
    TrafficOn = true;
    CarClassRestriction = 1;
    DamageOn = true;
    // NumOpponents starts at one less than NumRacers, but SetNumRacers and IncNumOpponents each
    // change only their own field.
    NumRacers = 8;
    NumOpponents = 7;
    TrackDirection = false;
    IsLapKO = false;
    CopDensity = 0;
    TrafficDensity = 0;
    CatchUp = true;
    N2O = true;
    PlayMode = 0;
    TrackingMode = 0;
    for (unsigned int& car : SelectedCar) car = 0xFFFFFFFFu;
    // Teams alternate: players 0 and 2 on team 0, players 1 and 3 on team 1.
    static constexpr int kTeams[4] = {0, 1, 0, 1};
    for (int i = 0; i < 4; ++i) PlayerTeams[i] = kTeams[i];
}

void RaceSettings::SetNumLaps(int n) { NumLaps = U8(Clamp(n, 1, kMaxLaps)); }
void RaceSettings::SetCarClassRestriction(int n) { CarClassRestriction = U8(Clamp(n, 0, 4)); }
void RaceSettings::SetNumRacers(int n) { NumRacers = U8(Clamp(n, 0, 8)); }
// Jumps to the far end instead of taking a remainder: 5 gives 0, and -3 gives 2.
void RaceSettings::SetAISkill(int n) { AISkill = U8(n >= 3 ? 0 : (n < 0 ? 2 : n)); }
// Overshoot is dropped as well: 12 + 1 gives 1, 11 + 5 also gives 1, and 1 - 1 gives 12.
void RaceSettings::IncNumLaps(int delta) { NumLaps = U8(Wrap(NumLaps + delta, 1, kMaxLaps)); }

void RaceSettings::IncNumOpponents(int delta)
{
    int localRacers = 0;
    gTheDALManager.GetInt(DALManager::kNumLocalRacers, localRacers);
    // With two local racers the range is 0 to 2, so 2 + 1 wraps to 0 and 0 - 1 to 2.
    NumOpponents = U8(Wrap(NumOpponents + delta, 0, 4 - localRacers));
}

void RaceSettings::IncCopDensity(int delta) { CopDensity = U8(Wrap(CopDensity + delta, 0, 3)); }
void RaceSettings::IncTrafficDensity(int delta) { TrafficDensity = U8(Wrap(TrafficDensity + delta, 0, 3)); }
// Default leaves 0, outside the stepped range, so a first step of either +1 or -1 lands on 1.
void RaceSettings::IncPlayMode(int delta, int) { PlayMode = U8(Clamp(PlayMode + delta, 1, 3)); }
void RaceSettings::IncTrackDirection(int flag) { Toggle(TrackDirection, flag); }
void RaceSettings::IncCatchUp(int flag) { Toggle(CatchUp, flag); }
void RaceSettings::IncCopsOn(int flag) { Toggle(CopsOn, flag); }
void RaceSettings::IncN2O(int flag) { Toggle(N2O, flag); }
void RaceSettings::IncTrackingMode(int flag)
{
    // The field is a byte, not a bool, so Toggle cannot take it; any nonzero mode goes back to 0.
    if (flag != 0) TrackingMode = TrackingMode == 0 ? 1 : 0;
}

void RaceSettings::SetPlayerTeam(int player, int team)
{
    // The return keeps the array from being indexed out of bounds should execution continue past
    // the assertion.
    if (player < 0 || player >= kMaxHumansInTeamRace) {
        bAssertMsg(false, "Team race with more than 4 humans. How did you do that?\n");
        return;
    }
    PlayerTeams[player] = team;
}

int RaceSettings::GetPlayerTeam(int player) const
{
    if (player < 0 || player >= kMaxHumansInTeamRace) {
        bAssertMsg(false, "Team race with more than 4 humans. How did you do that?\n");
        return -1;
    }
    return PlayerTeams[player];
}
