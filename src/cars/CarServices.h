// Car models' calls made by start-up and the game flow: part database,
// rendering, loader and damage.
#pragma once

#include "cars/CarLoader.h"
#include "cars/CarPartDatabase.h"
#include "cars/CarPartIDs.h"
#include "cars/CarRenderGlobals.h"

void InitCarRender();
void InitStandardModels();
void CloseStandardModels();
void InitCarLoader();
void InitVehicleDamage();
// Readies the car effect parameters for a race.
void InitCarEffects();
void CloseCarEffects();
