// The race's AI opponents: adding them as racers and making their cars.
#include "attrib/AttribHash.h"
#include "attrib/gen/AttribGen.h"
#include "core/DataError.h"
#include "core/Korb.hpp"
#include "database/DALManager.h"
#include "gameplay/GCareer.h"
#include "gameplay/GCharacter.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GStartGrid.h"
#include "gameplay/GVault.h"
#include "main/Startup.h"
#include "physics/PhysicsInfo.h"
#include "sim/interfaces/IPerpetrator.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"

namespace {

constexpr int kDALQuickRace = 3013;
// AI cars offered for the opponents, handed out in turn.
constexpr int kNumCandidates = 3;

// AI car keys rated about the best of every human racer's car ratings, of
// the first one's tier; the count found.
int OpponentCandidates(const GRaceStatus& race, unsigned int (&list)[kNumCandidates])
{
    Physics::Info::Performance best;
    int tier = 1;
    bool first = true;
    for (int i = 0; i < race.mRacerCount; ++i) {
        // AI racers are left out, so the opponents are matched to the people's cars and not to
        // each other.
        if (!race.mRacerInfo[i].GetIsHuman()) continue;
        const IVehicle* vehicle = UCOM::QueryInterface<IVehicle>(race.mRacerInfo[i].GetSimable());
        if (vehicle == nullptr) continue;
        Physics::Info::Performance performance;
        if (vehicle->GetPerformance(performance)) best.Maximize(performance);
        if (!first) continue;
        // Cleared only once a human with a vehicle has turned up, so a human without one doesn't
        // decide the tier. The ratings above still take in every later human.
        first = false;
        const Attrib::Gen::pvehicle& player_pvehicle = vehicle->GetVehicleAttributes();
        bAssertMsg(player_pvehicle.IsValid(), "player_pvehicle.IsValid()");
        if (player_pvehicle.IsValid()) tier = player_pvehicle.TIER();
        if (GRaceStatus::IsCareerMode() && GCareer::Get() != nullptr) tier = GCareer::Get()->GetOpponentVehicleTier(tier);
    }
    // A zero key marks an unused slot. The count below stops at the first zero, so the list has to
    // be filled from the front.
    for (unsigned int& key : list) key = 0;
    if (!GRaceStatus::FindPerformanceCandidates(list, kNumCandidates, best, 0, tier)) return 0;
    int n = 0;
    while (n < kNumCandidates && list[n] != 0) ++n;
    return n;
}

// Whether an opponent takes part when numLocal players share the console.
// With no local player (a race of AI racers alone) no console is shared and
// every opponent races, as with one.
bool RacesWithLocalPlayers(const GCharacter& character, int numLocal)
{
    switch (numLocal) {
    case 0:
    case 1: return true;
    case 2: return character.RacesWith2Players();
    case 3: return character.RacesWith3Players();
    case 4: return character.RacesWith4Players();
    // A negative count or one above four keeps the opponent out.
    default: return false;
    }
}

}  // namespace

// Takes the next free slot of mRacerInfo and returns a pointer into that array, or null when it is
// full. The slot's place becomes the racer's index.
GRacerInfo* GRaceStatus::AddRacer(GCharacter* character)
{
    bAssertMsg(mRacerCount < kMaxRacers, "Too many AI opponents are set to race for this number of players");
    if (mRacerCount >= kMaxRacers) return nullptr;
    const int index = mRacerCount++;
    GRacerInfo& racer = mRacerInfo[index];
    // The clearing comes before the character and index are set, so it can't undo them.
    racer.ClearAll();
    racer.mGameCharacter = character;
    racer.SetIndex(index);
    // A name is chosen only if the racer has none yet, and a random one only if ChooseRacerName
    // fails too.
    if (racer.GetName()[0] == '\0' && !racer.ChooseRacerName()) racer.ChooseRandomName();
    return &racer;
}

void GRaceStatus::AddOpponents()
{
    if (mRaceParms == nullptr) return;
    const int numOpponents = mRaceParms->GetNumOpponents();
    int quickRace = 0;
    // One local player is assumed unless the lookup below stores another number; its result isn't
    // checked.
    int numLocal = 1;
    gTheDALManager.GetInt(kDALQuickRace, quickRace);
    gTheDALManager.GetInt(DALManager::kNumLocalRacers, numLocal);
    for (int i = 0; i < numOpponents; ++i) {
        GCharacter* character = mRaceParms->GetOpponentChar(static_cast<unsigned int>(i));
        bAssertMsg(character != nullptr, "Trying to play a race with %d AI racers, but AI racer %d is NULL",
                   numOpponents, i);
        if (character == nullptr) continue;
        // A quick race takes every opponent without asking about the player count. One that is
        // turned down leaves no gap: if the second of three stays out, the third gets the index
        // after the first.
        if (quickRace != 0 || RacesWithLocalPlayers(*character, numLocal)) AddRacer(character);
    }
}

// Gives each racer a car, sets it on the grid and then hands it its AI profile. Call it after
// AddOpponents, since it walks the racers already entered, and once the human cars exist, since
// OpponentCandidates reads their ratings.
void GRaceStatus::CreateOpponentVehicles(GRuntimeInstance& startMarker, int seed)
{
    const char* forced = SkipFEAIForcedCar.c_str();
    // Zero means that no car is forced.
    const unsigned int forcedKey = forced != nullptr && forced[0] != '\0' ? Attrib::StringToKey(forced) : 0;
    unsigned int candidates[kNumCandidates];
    const int numCandidates = OpponentCandidates(*this, candidates);
    int nextCandidate = 0;
    for (int index = 0; index < mRacerCount; ++index) {
        GRacerInfo& racer = mRacerInfo[index];
        // Human racers pass this test, so they are also placed on the grid below and use up a turn
        // in the candidate list.
        if (racer.mGameCharacter == nullptr && !racer.GetIsHuman()) continue;
        unsigned int key = forcedKey;
        // The keys go round in turn: with three candidates, the racers at 0, 1, 2 and 3 get keys
        // 0, 1, 2 and 0. With no candidates the key stays 0.
        if (key == 0 && numCandidates > 0) key = candidates[nextCandidate++ % numCandidates];
        IVehicle* vehicle = racer.CreateVehicle(key, index, seed);
        // An opponent the gameplay data gives that cannot have a car would
        // stand on the grid without one.
        if (vehicle == nullptr && racer.mGameCharacter != nullptr)
            bDataError(GVault::SourceFileOf(racer.mGameCharacter->GetCollectionKey()), "racer",
                       "opponent %d (car 0x%08X) cannot be given a car", index, key);
        if (vehicle == nullptr) continue;
        UMath::Vector3 position = {0.0f, 0.0f, 0.0f};
        UMath::Vector3 direction = {0.0f, 0.0f, 1.0f};
        // A racer for whom no grid place is found is put at the start marker itself.
        if (!GStartGrid::GetGrid(index, position, direction, &startMarker)) {
            startMarker.GetPosition(position);
            startMarker.GetDirection(direction);
        }
        vehicle->SetVehicleOnGround(position, direction);
        // Has to follow CreateVehicle, because it looks up the AI through the racer's simable.
        InitRacerAIProfile(index);
        if (IPerpetrator* perpetrator = UCOM::QueryInterface<IPerpetrator>(racer.GetSimable()))
            perpetrator->SetRacerInfo(&racer);
    }
}
