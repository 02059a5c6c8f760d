// Work memory of the compressors and the in-place decompressor.
#include "platform/compress/CompressMemory.h"

#include <cstdlib>

// Interim: plain malloc/free until the categorised allocator lands.
void* CompressAlloc(size_t size, const char* /*name*/)
{
    return std::malloc(size ? size : 1);
}

void CompressFree(void* p)
{
    std::free(p);
}
