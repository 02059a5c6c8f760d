// Chunk loaders of the car data: the car type table, the slot type tables,
// the car part packs and the front end's preset cars and skins.
#pragma once

#include "cars/CarPartPack.h"
#include "core/chunk/bChunk.h"

int LoaderCarInfo(bChunk* chunk);
int UnloaderCarInfo(bChunk* chunk);
int LoaderFEPresetCars(bChunk* chunk);
int UnloaderFEPresetCars(bChunk* chunk);
int LoaderFEPresetSkins(bChunk* chunk);
int UnloaderFEPresetSkins(bChunk* chunk);

// 109 x 7 type-name hashes (0xFFFFFFFF: the car's own type, 0: none).
extern unsigned int* DefaultSlotTypeNameTable;
extern CarSlotTypeOverride* SlotTypeOverrideTable;
extern int NumSlotTypeOverrides;

// The last loaded pack and its tables.
extern CarPartPack* MasterCarPartPack;
extern char* CarPartStringTable;
extern unsigned int CarPartStringTableSize;
extern unsigned int* CarPartTypeNameHashTable;
extern unsigned int CarPartTypeNameHashTableSize;
extern DBCarPart* CarPartPartsTable;
extern CarPartModelTable* CarPartModelsTable;
