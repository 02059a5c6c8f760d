// Chunk loaders of the front end: fonts and language tables (packaged screens: FEPackageManager.h).
#pragma once

#include "core/chunk/bChunk.h"

int LoaderFEFont(bChunk* chunk);
int UnloaderFEFont(bChunk* chunk);
int LoaderLanguage(bChunk* chunk);
int UnloaderLanguage(bChunk* chunk);
int LoaderLanguageHistogram(bChunk* chunk);
int UnloaderLanguageHistogram(bChunk* chunk);
