// Chunk loaders of the car models: car info and the front end's preset cars and skins.
#pragma once

#include "core/chunk/bChunk.h"

int LoaderCarInfo(bChunk* chunk);
int UnloaderCarInfo(bChunk* chunk);
int LoaderFEPresetCars(bChunk* chunk);
int UnloaderFEPresetCars(bChunk* chunk);
int LoaderFEPresetSkins(bChunk* chunk);
int UnloaderFEPresetSkins(bChunk* chunk);
