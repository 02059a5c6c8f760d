// The race summary zyl prints: read through the race's public interfaces only.
#include "main/RaceSummary.h"

#include <cmath>

#include "activities/QuickGame.h"
#include "gameplay/GRaceStatus.h"
#include "sim/Sim.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/IVehicle.h"

namespace {

// Lowest world height of the body's box: the centre's height less the box's
// half extents projected on the world's up axis.
float LowestCorner(const IRigidBody& body)
{
    UMath::Matrix4 m;
    body.GetMatrix4(m);
    const UMath::Vector3 half = body.GetDimension();
    // Each term is how far one body axis reaches vertically; fabs makes the sum the same whichever
    // way the axis points. With half extents (1, 0.7, 2.2) and the centre at height 10, an upright
    // box reaches 0.7 down to 9.3, and one rolled onto its side reaches 1 down to 9.
    const float reach = std::fabs(m.v0.y) * half.x + std::fabs(m.v1.y) * half.y + std::fabs(m.v2.y) * half.z;
    return body.GetPosition().y - reach;
}

}  // namespace

// Fills the summary from the general to the particular and returns early when there is no car, so
// the simulation and race fields are set even then, and the car fields keep their defaults.
RaceSummary GetRaceSummary()
{
    RaceSummary s;
    s.simState = Sim::GetState();
    // The cast gives null when no activity runs or when it is of another kind, and raceState then
    // stays -1.
    if (const auto* race = dynamic_cast<const QuickGame*>(IGameState::mInstance)) s.raceState = race->GetRaceState();
    if (GRaceStatus::Exists()) {
        s.hasRaceStatus = true;
        s.raceClockRunning = GRaceStatus::Get().IsRaceTimeElapsing();
        s.raceTime = GRaceStatus::Get().GetRaceTimeElapsed();
    }
    const auto& players = IVehicle::GetList(VEHICLE_PLAYERS);
    if (players.empty()) return s;
    IRigidBody* body = nullptr;
    // Only the first player's car is looked at; without a body hasCar stays false.
    if (!players[0]->QueryInterface(&body) || body == nullptr) return s;
    s.hasCar = true;
    s.position = body->GetPosition();
    s.speed = body->GetSpeed();
    s.lowestCorner = LowestCorner(*body);
    const ICollisionBody* collision = nullptr;
    // The collision interface is optional: without it the car still counts, with 0 contact points
    // and not sleeping.
    if (players[0]->QueryInterface(&collision) && collision != nullptr) {
        s.contactPoints = collision->GetNumContactPoints();
        s.sleeping = collision->IsSleeping();
    }
    return s;
}

const char* GetSimStateName(int state)
{
    switch (state) {
    case Sim::STATE_NONE: return "NONE";
    case Sim::STATE_INITIALIZING: return "INITIALIZING";
    case Sim::STATE_ACTIVE: return "ACTIVE";
    case Sim::STATE_IDLE: return "IDLE";
    default: return "unknown";
    }
}

const char* GetRaceStateName(int state)
{
    // Indexed by the state's value, so the names must stay in the enum's order. A state added to
    // the enum without a name here would leave a null entry at the end.
    static const char* const kNames[QuickGame::NUM_RACESTATES] = {
        "RACESTATE_LOADING_WORLD",       "RACESTATE_LOADING_PLAYERS",          "RACESTATE_LOADING_PLAYER_AUDIO",
        "RACESTATE_LOADING_PLAYER_MODELS", "RACESTATE_LOADING_ACTIVITIES",     "RACESTATE_LOADING_UI",
        "RACESTATE_LOADING_OPPONENT_AUDIO", "RACESTATE_LOADING_OPPONENT_MODELS", "RACESTATE_LOADING_WAIT_FOR_USER_INPUT",
        "RACESTATE_LOADING_NIS",         "RACESTATE_READY",
    };
    // The range is tested before the lookup, so the -1 of a missing race activity gives "none".
    return state >= 0 && state < QuickGame::NUM_RACESTATES ? kNames[state] : "none";
}
