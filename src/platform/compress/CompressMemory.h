// Work memory of the compressors and the in-place decompressor.
#pragma once

#include <cstddef>

// Interim: plain malloc/free until the categorised allocator lands; the name
// is the allocation's name in the memory category the caller would use.
void* CompressAlloc(size_t size, const char* name);
void CompressFree(void* p);
