// The AI racer packages of events and the preset rides of quick races.
#pragma once

#include "gameplay/GRaceAIProfiles.h"

namespace Attrib {
class Collection;
}

// Collections of class `airacerpackage`: entry n - 1 for an event with n AI
// racers; each lists the AI profile of every AI racer in order.
constexpr int kNumAIPackages = 7;
extern const char* const kAIPackages[kNumAIPackages];

// Collections of class `presetridepackage`, 7 rows (the AI profiles
// 1st .. 7th very easy) by 3 columns (car-class restriction 1, 2, 3):
// row r, column c is entry 3 * r + c.
constexpr int kNumPresetRows = 7;
constexpr int kNumPresetColumns = 3;
extern const char* const kPresetPackages[kNumPresetRows * kNumPresetColumns];

// The `aiprofile` collection of AI racer aiIndex (0 first) of an event with
// numAIRacers AI racers; null when the package or its entry is missing.
Attrib::Collection* FindAIRacerProfile(int numAIRacers, int aiIndex);
// The preset-table row of an AI profile, -1 for a profile outside it.
int PresetPackageRow(GRace::AIRacerProfile profile);
// The preset skin's name of AI racer racerIndex's car: the forced skin at
// position numLocal + racerIndex - 1 when all eight forced skins of the
// start-up settings are set, else "QR_AI_SKIN_%d" with
// (racerIndex + randomSeed) mod 20 + 1.
void AIRacerSkinName(char (&name)[32], int numLocal, int racerIndex, int randomSeed);
