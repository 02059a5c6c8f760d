// Chunk loaders of the front end.
// Interim: each claims its chunk types and does no work yet; the fonts and
// language tables come with the front end.
#include "frontend/FrontendChunkLoaders.h"

int LoaderFEFont(bChunk* chunk) { return chunk->GetID() == 0x00030201u; }
int UnloaderFEFont(bChunk* chunk) { return chunk->GetID() == 0x00030201u; }
int LoaderLanguage(bChunk* chunk) { return chunk->GetID() == 0x00039000u; }
int UnloaderLanguage(bChunk* chunk) { return chunk->GetID() == 0x00039000u; }
int LoaderLanguageHistogram(bChunk* chunk) { return chunk->GetID() == 0x00039001u; }
int UnloaderLanguageHistogram(bChunk* chunk) { return chunk->GetID() == 0x00039001u; }
