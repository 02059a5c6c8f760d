// The team race's teams, scores and grid (see GTeamRace.h).
#include "gameplay/GTeamRace.h"

#include "core/Korb.hpp"
#include "database/GlobalProfile.h"
#include "frontend/FEManagerServices.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GStartGrid.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"

namespace {

// The scoring tables by race size.
constexpr unsigned int kScoresUpToFour = 0x54756a53u;
constexpr unsigned int kScoresUpToSix = 0xb629a797u;
constexpr unsigned int kScoresUpToEight = 0x0f2d4c44u;

}  // namespace

GTeamRace::GTeamRace()
    : TEAM_COLORS{0xffff0000u, 0xff0000ffu}, mNumPlayers(0), mNumActiveTeams(NUM_TEAMS), mIsRenderingIndicators(false)
{
    // Entries beyond mNumPlayers stay in no team, which matters because both GetWhichTeam lookups
    // walk the whole array.
    for (Player& p : mPlayers) p = {NUM_TEAMS, -1, nullptr};
    GRaceStatus* race = GRaceStatus::fObj;
    mNumPlayers = race != nullptr ? race->GetNumRacers() : 0;
    // mPlayers has room for kMaxPlayers, and every later loop runs to mNumPlayers.
    if (mNumPlayers > kMaxPlayers) mNumPlayers = kMaxPlayers;
    bAssertMsg(mNumPlayers >= 2, "ERROR: You need at least 2 players to have a team race!\n");
    // The player count must be final by now: GetAttribs picks the table by it and PopulateTeams
    // fills that many entries.
    mModeAttribs = GetAttribs();
    PopulateTeams();
}

GTeamRace::~GTeamRace() = default;

Attrib::Gen::gamemode GTeamRace::GetAttribs() const
{
    // The limits are inclusive: 4 racers use the first table, 5 or 6 the second, 7 or more the
    // third.
    const unsigned int key = mNumPlayers <= 4 ? kScoresUpToFour : mNumPlayers <= 6 ? kScoresUpToSix : kScoresUpToEight;
    return Attrib::Gen::gamemode(key, 0);
}

void GTeamRace::PopulateTeams()
{
    GRaceStatus* race = GRaceStatus::fObj;
    if (race == nullptr) return;
    // Without the profiles the players take the default teams.
    RaceSettings defaults;
    defaults.Default();
    GlobalProfile* global = FEManager::mInstance != nullptr ? FEManager::mInstance->GetGlobalProfile() : nullptr;
    const RaceSettings& settings = global != nullptr ? global->mQuickRaceSettings[GRace::kRaceType_TeamRace] : defaults;
    const int humans = race->GetNumHumanRacers();
    bAssertMsg(humans <= kMaxHumans, "Tried to create a team race with more than 4 humans. How did you do that?\n");
    int members[NUM_TEAMS] = {0, 0};
    // Entry i describes racer i, humans first. With four racers and two humans who both chose
    // TEAM_ONE, the counts stand at 2 to 0, so both AI racers join TEAM_TWO and the teams end
    // level.
    for (int i = 0; i < mNumPlayers; ++i) {
        Team team;
        if (i < humans && i < kMaxHumans) {
            const int choice = settings.PlayerTeams[i];
            bAssertMsg(choice >= 0 && choice <= 1, "Invalid team index retrieved from front end settings\n");
            team = choice == 1 ? TEAM_TWO : TEAM_ONE;
        } else {
            // Ties go to the first team.
            team = members[TEAM_ONE] > members[TEAM_TWO] ? TEAM_TWO : TEAM_ONE;
        }
        // Humans are counted too, so the AI racers after them even out lopsided choices.
        ++members[team];
        mPlayers[i] = {team, i, race->GetRacerInfo(i)->GetSimable()};
    }
    for (int i = 0; i < mNumPlayers; ++i)
        bAssertMsg(race->GetRacerIndex(mPlayers[i].simable) == mPlayers[i].racerIndex,
                   "ERROR: GTeamRace::PopulateTeams sanity check failed! GRaceStatus and GTeamRace racer indices "
                   "don't match \n");
}

float GTeamRace::ComputeScore(Team team) const
{
    GRaceStatus* race = GRaceStatus::fObj;
    if (race == nullptr) return 0.0f;
    float score = 0.0f;
    for (int i = 0; i < mNumPlayers; ++i) {
        if (mPlayers[i].team != team) continue;
        // Rankings start at 1 and the table at 0, so first place reads entry 0. The test below
        // also keeps a ranking of 0 from wrapping round to a huge unsigned index.
        const int ranking = race->GetRacerInfo(mPlayers[i].racerIndex)->GetRanking();
        // A place beyond the table (or none) scores nothing.
        if (ranking >= 1) score += mModeAttribs.PositionScores(static_cast<unsigned int>(ranking - 1));
    }
    return score;
}

GTeamRace::Team GTeamRace::GetWhichTeam(int racerIndex) const
{
    for (const Player& p : mPlayers)
        if (p.racerIndex == racerIndex && racerIndex >= 0) return p.team;
    return NUM_TEAMS;
}

GTeamRace::Team GTeamRace::GetWhichTeam(ISimable* simable) const
{
    // A null car is in no team, even if an entry holds a null pointer.
    for (const Player& p : mPlayers)
        if (p.simable == simable && simable != nullptr) return p.team;
    return NUM_TEAMS;
}

void GTeamRace::GetIndicesOfTeam(Team team, int* out) const
{
    int n = 0;
    // Entries of out past the team's size are left unwritten, so a caller needs GetNumRacersOnTeam
    // to know how many are valid.
    for (int i = 0; i < mNumPlayers; ++i)
        if (mPlayers[i].team == team) out[n++] = mPlayers[i].racerIndex;
}

int GTeamRace::GetNumRacersOnTeam(Team team) const
{
    int n = 0;
    for (int i = 0; i < mNumPlayers; ++i)
        if (mPlayers[i].team == team) ++n;
    return n;
}

void GTeamRace::SetPlayerStartPositions(GRuntimeInstance* startMarker)
{
    int members[NUM_TEAMS][kMaxPlayers];
    int left[NUM_TEAMS];
    for (int t = 0; t < NUM_TEAMS; ++t) {
        GetIndicesOfTeam(static_cast<Team>(t), members[t]);
        left[t] = GetNumRacersOnTeam(static_cast<Team>(t));
    }
    GRaceStatus* race = GRaceStatus::fObj;
    int slot = 0;
    // A team with nobody left loses its turn: three members against one line up as ONE, TWO, ONE,
    // ONE. The test on left ends the loop even when members without a car keep slot below
    // mNumPlayers.
    for (int turn = 0; slot < mNumPlayers && (left[TEAM_ONE] > 0 || left[TEAM_TWO] > 0); ++turn) {
        const int team = turn % NUM_TEAMS;
        if (left[team] == 0) continue;
        // Members go to the grid from the end of the team's list.
        const int racerIndex = members[team][--left[team]];
        GRacerInfo* racer = race != nullptr ? race->GetRacerInfo(racerIndex) : nullptr;
        IVehicle* vehicle = racer != nullptr ? UCOM::QueryInterface<IVehicle>(racer->GetSimable()) : nullptr;
        bAssertMsg(vehicle != nullptr, "vehicle");
        // A member without a car keeps no slot.
        if (vehicle == nullptr) continue;
        // GetGrid leaves its outputs untouched when it finds no placement, so they need defined
        // values beforehand.
        UMath::Vector3 position = {0.0f, 0.0f, 0.0f}, direction = {0.0f, 0.0f, 1.0f};
        GStartGrid::GetGrid(slot, position, direction, startMarker);
        const bool success = vehicle->SetVehicleOnGround(position, direction);
        bAssertMsg(success, "success");
        ++slot;
    }
}
