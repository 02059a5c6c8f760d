// Payload access of chunk records and the byte swap of tagged-group headers.
#include "core/chunk/bChunk.h"

#include "core/Korb.hpp"
#include "core/math/bEndian.h"

// Works out payload addresses from the chunk's own address, so a header must stay directly in
// front of its payload in memory.
char* bChunk::GetData()
{
    bAssert(!IsContainer());
    return reinterpret_cast<char*>(this) + 8;
}

bChunk* bChunk::GetFirstChunk()
{
    bAssert(IsContainer());
    return reinterpret_cast<bChunk*>(reinterpret_cast<char*>(this) + 8);
}

char* bChunk::GetAlignedData(int alignment)
{
    const uintptr_t payload = reinterpret_cast<uintptr_t>(this) + 8;
    const uintptr_t mask = static_cast<uintptr_t>(alignment) - 1;
    // Alignment 16 moves a payload at 0x1008 to (0x1008 + 15) & ~15 = 0x1010.
    return reinterpret_cast<char*>((payload + mask) & ~mask);
}

int bChunk::GetAlignedSize(int alignment)
{
    return static_cast<int>(reinterpret_cast<char*>(GetNext()) - GetAlignedData(alignment));
}

void bChunkCarpHeader::PlatformEndianSwap()
{
    // A second call would undo the swap.
    bEndianSwap32(&mCrpSize);
    bEndianSwap32(&mSectionNumber);
    bEndianSwap32(&mFlags);
}
