// Vault pack header: byte order and look-up of a vault by name.
#include "attrib/AttribVaultPack.h"

#include <cstring>

namespace {
// A little-endian word read in the host's order.
u32 FromLittle(u32 v)
{
    // Building the word from its bytes works on either host order: bytes 10 00 00 00 in hex give
    // 16 everywhere.
    const unsigned char* b = reinterpret_cast<const unsigned char*>(&v);
    return static_cast<u32>(b[0]) | (static_cast<u32>(b[1]) << 8) | (static_cast<u32>(b[2]) << 16) |
           (static_cast<u32>(b[3]) << 24);
}
}  // namespace

// Run this once per loaded image, before any look-up: on a big-endian host a second call would
// swap everything back.
void AttribVaultPackImage::EndianSwap()
{
    mHeader.mNumEntries = static_cast<s32>(FromLittle(static_cast<u32>(mHeader.mNumEntries)));
    mHeader.mStringBlockOffset = FromLittle(mHeader.mStringBlockOffset);
    mHeader.mStringBlockSize = FromLittle(mHeader.mStringBlockSize);
    // The loop bound is the count converted above, so the header has to come first. Entries past
    // the first lie directly behind the struct in the image.
    for (s32 i = 0; i < mHeader.mNumEntries; ++i) {
        AttribVaultPackEntry& e = mEntry[i];
        e.mVaultNameOffset = FromLittle(e.mVaultNameOffset);
        e.mBinSize = FromLittle(e.mBinSize);
        e.mVltSize = FromLittle(e.mVltSize);
        e.mBinOffset = FromLittle(e.mBinOffset);
        e.mVltOffset = FromLittle(e.mVltOffset);
    }
}

const char* AttribVaultPackImage::GetVaultName(int index) const
{
    // Two offsets add up: the name block from the image start, then the name within that block.
    return reinterpret_cast<const char*>(this) + mHeader.mStringBlockOffset + mEntry[index].mVaultNameOffset;
}

int AttribVaultPackImage::GetVaultIndex(const char* name) const
{
    // The comparison is case-sensitive, and a count of zero or less gives -1.
    for (s32 i = 0; i < mHeader.mNumEntries; ++i)
        if (std::strcmp(GetVaultName(i), name) == 0) return i;
    return -1;
}
