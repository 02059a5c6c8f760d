// Fix-up of a CARP section in place: header byte order, offsets or relocation, then tag references.
#include "core/tagged/CarpSection.h"

#include "core/Korb.hpp"
#include "core/tagged/CarpResolver.h"

namespace CARP {

UGroup* FixupSection(bChunk* chunk)
{
    bAssertMsg(chunk->GetAlignedSize(16) >= static_cast<int>(sizeof(bChunkCarpHeader)),
               "CARP section: chunk 0x%08X is too small for its header", chunk->GetID());
    bChunkCarpHeader* header = reinterpret_cast<bChunkCarpHeader*>(chunk->GetAlignedData(16));
    const bool fixedUp = (header->mFlags & 1) != 0;
    if (!fixedUp && !kCarpHeaderInPlatformOrder) header->PlatformEndianSwap();
    const int room = chunk->GetAlignedSize(16) - static_cast<int>(sizeof(bChunkCarpHeader));
    bAssertMsg(header->mCrpSize >= static_cast<int>(sizeof(UGroup)) && header->mCrpSize <= room,
               "CARP section: %d bytes of group data in a chunk with room for %d", header->mCrpSize, room);

    const u32 here = static_cast<u32>(reinterpret_cast<uintptr_t>(header));
    UGroup* root = reinterpret_cast<UGroup*>(header + 1);
    // A section not yet fixed up is resolved whatever its last address says.
    if (!fixedUp || static_cast<u32>(header->mLastAddress) != here) {
        const u32 delta = fixedUp ? here - static_cast<u32>(header->mLastAddress) : 0;
        const u32 size = static_cast<u32>(header->mCrpSize);
        void* base = root;
        UGroup::Deserialize(1, &size, &base, delta);
        ResolveTagReferences(root, delta);
    }
    header->mLastAddress = static_cast<int>(here);
    header->mFlags |= 1;
    return root;
}

}  // namespace CARP
