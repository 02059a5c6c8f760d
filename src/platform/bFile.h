// The game's whole-file read over the platform file system.
// Interim: only bGetFile, the one call the attribute vault loading needs; the
// game file layer (positions, caches, memory files, writes) grows here.
#pragma once

#include "core/memory/MemCategory.h"

// Reads the whole file into a new block of the category (tagged with the file
// name) and returns it, freed with operator delete[]; null when the file
// cannot be opened or read. size (if given) receives the size, 0 on failure.
void* bGetFile(const char* name, int* size, unsigned int allocFlags, eMemCategoryIndex category, unsigned int alignment,
               unsigned int alignmentOffset);
