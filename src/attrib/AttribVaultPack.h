// Vault packs: one file holding the data image (.bin) and transient image
// (.vlt) of each of its vaults, with a little-endian header and entry table.
#pragma once

#include "core/CoreTypes.h"

struct AttribVaultPackEntry {
    u32 mVaultNameOffset;  // within the name block
    u32 mBinSize;
    u32 mVltSize;
    u32 mBinOffset;  // from the start of the pack image
    u32 mVltOffset;
};
static_assert(sizeof(AttribVaultPackEntry) == 20);

struct AttribVaultPackHeader {
    char mMagic[4];  // "VPAK", never swapped
    s32 mNumEntries;
    u32 mStringBlockOffset;
    u32 mStringBlockSize;
};
static_assert(sizeof(AttribVaultPackHeader) == 16);

struct AttribVaultPackImage {
    AttribVaultPackHeader mHeader;
    AttribVaultPackEntry mEntry[1];

    // Brings the little-endian header and entries into the reader's order
    // (the identity on a little-endian host); the count is used once swapped.
    void EndianSwap();
    // Index of the first entry whose name equals name, or -1.
    int GetVaultIndex(const char* name) const;
    const char* GetVaultName(int index) const;
};
static_assert(sizeof(AttribVaultPackHeader) + 20 == sizeof(AttribVaultPackImage));
