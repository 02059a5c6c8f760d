// The data ids the loading screens read and write, and the grand-prix test
// they share.
#pragma once

namespace LoadingIds {

constexpr int kNumLocalRacers = 3009;
constexpr int kEventType = 3010;  // 2: a drag race
constexpr int kIsCareer = 3011;
constexpr int kIsQuickRace = 3013;
constexpr int kEventHash = 3019;
constexpr int kNosAllowed = 3027;
constexpr int kResetAllowed = 3030;
constexpr int kIsFreeRoam = 3032;
constexpr int kAnalogDriving = 5030;   // per player
constexpr int kControllerConfig = 5033;  // per player
constexpr int kTransmission = 5037;    // per player; 0 automatic
constexpr int kSpeedUnits = 5045;      // 1: kilometres per hour

constexpr int kEventTypeDrag = 2;

// The data id's integer (for that player), 0 when it cannot be read.
int ReadInt(int id, int player = -1);

// Whether the current event (by its hash) is a race of a grand prix; a race
// without a gameplay record, or without the attribute, is not.
bool CurrentEventIsGrandPrix();

}  // namespace LoadingIds
