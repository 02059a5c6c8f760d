// Chunk loaders of the car models.
// Interim: each claims its chunk types and does no work yet; car info and
// the preset tables come with the car models.
#include "cars/CarChunkLoaders.h"

static bool IsCarInfo(const bChunk* chunk) { return chunk->GetID() == 0x00034600u || chunk->GetID() == 0x80034602u; }
int LoaderCarInfo(bChunk* chunk) { return IsCarInfo(chunk); }
int UnloaderCarInfo(bChunk* chunk) { return IsCarInfo(chunk); }
int LoaderFEPresetCars(bChunk* chunk) { return chunk->GetID() == 0x00030220u; }
int UnloaderFEPresetCars(bChunk* chunk) { return chunk->GetID() == 0x00030220u; }
int LoaderFEPresetSkins(bChunk* chunk) { return chunk->GetID() == 0x00030250u; }
int UnloaderFEPresetSkins(bChunk* chunk) { return chunk->GetID() == 0x00030250u; }
