// Car models' calls made by start-up, the game flow and cinematics: part
// database, rendering, loader, damage, skids and driver visibility.
#pragma once

#include "cars/CarLoader.h"
#include "cars/CarPartDatabase.h"
#include "cars/CarPartIDs.h"

void InitCarRender();
void InitStandardModels();
void InitCarLoader();
void InitVehicleDamage();
// Readies the car effect parameters for a race.
void InitCarEffects();
void CloseCarEffects();
void KillSkidsOnRaceRestart();
// Shows (1) or hides (0) the race driver models.
void SetNISRaceDriverVisible(int visible);
