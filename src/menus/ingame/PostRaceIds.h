// The data ids, race types and labels the post-race screens share.
#pragma once

namespace PostRace {

// Per racer (first parameter: the racer's slot).
constexpr int kIdTopSpeed = 1000;
constexpr int kIdAverageSpeed = 1001;
constexpr int kIdRaceTimer = 1008;           // the racer's own race time, limit or not
constexpr int kIdLapTime = 1017;             // second parameter: the lap
constexpr int kIdSplitTime = 1020;           // second parameter: the split, 4 the finish
constexpr int kIdTimeBehind = 1021;
constexpr int kIdDistanceBehind = 1022;
constexpr int kIdSpeedTrapSpeed = 1025;      // second parameter: the trap
constexpr int kIdFinalScore = 1026;
constexpr int kIdTotalSpeedTrapSpeed = 1027; // in the player's speed units
constexpr int kIdBestSpeedTrapSpeed = 1029;
constexpr int kIdAverageSpeedTrapSpeed = 1031;
constexpr int kIdSpeedBehind = 1032;
constexpr int kIdPosition = 1038;
constexpr int kIdDidNotFinish = 1044;
constexpr int kIdTrafficHits = 1045;
constexpr int kIdLapPosition = 1046;
constexpr int kIdSplitPosition = 1047;
constexpr int kIdSpeedTrapPosition = 1049;
constexpr int kIdLapDistance = 1058;
constexpr int kIdRacerName = 1059;
// The event.
constexpr int kIdNumLaps = 3005;  // speed traps in a speed-trap race
constexpr int kIdNumRacers = 3007;
constexpr int kIdNumLocalRacers = 3009;
constexpr int kIdEventType = 3010;
constexpr int kIdIsCareer = 3011;
constexpr int kIdSplitScreen = 3015;
constexpr int kIdLooping = 3017;
constexpr int kIdSpeedUnitLabel = 4000;
constexpr int kIdSpeedUnits = 5045;  // 1: kilometres per hour
constexpr int kIdGrandPrixScore = 6003;

// Event types.
enum {
    kPointToPoint = 0,
    kCircuit = 1,
    kDrag = 2,
    kSpeedTrap = 3,
    kCheckpoint = 4,
    kTimedCircuit = 5,
    kElimination = 6,
    kDriftChallenge = 7,
    kTimeAttack = 8,
    kTeamRace = 9,
};

constexpr float kMphToKmh = 1.60931f;

// Labels.
constexpr unsigned int kLabelResultsTitle = 0x989D739Cu;
constexpr unsigned int kLabelDidNotFinish = 0x640680DBu;
constexpr unsigned int kLabelTime = 0xFF84D442u;
constexpr unsigned int kLabelPoints = 0xF00A042Fu;
constexpr unsigned int kLabelSpeed = 0xF010F8E4u;
constexpr unsigned int kLabelPointsUnit = 0x81D35275u;
constexpr unsigned int kLabelPlayer1 = 0x7B070984u;  // the player labels 1 to 4 follow

// Header objects (name hashes).
constexpr unsigned int kObjectScreenTitle = 0xDABEC5F4u;

}  // namespace PostRace
