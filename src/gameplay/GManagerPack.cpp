// The game's reading of the gameplay vault pack: the whole LZ twin at
// start-up, and one race-bin vault at a time from the uncompressed pack into
// the single race-bin slot.
#include "gameplay/GManager.h"

#include <cstring>

#include "attrib/AttribVaultPack.h"
#include "core/Korb.hpp"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "gameplay/GVault.h"
#include "platform/compress/LZCompress.h"
#include "platform/gamefile/bFile.h"

void GManager::MakeCompressedPackName(const char* packName, char (&name)[128])
{
    bSafeStrCpy(name, packName, sizeof(name));
    for (char* at = name; at[0] != '\0'; ++at) {
        if (bStrNICmp(at, ".BIN", 4) == 0) {
            std::memcpy(at, ".LZC", 4);
            break;
        }
    }
}

bool GManager::VaultPackPresent(const char* packName)
{
    char name[128];
    MakeCompressedPackName(packName, name);
    return bFileExists(name) != 0;
}

AttribVaultPackImage* GManager::LoadVaultPackImage(const char* packName)
{
    mLoadingPackImageSize = 0;
    char name[128];
    MakeCompressedPackName(packName, name);
    int fileSize = 0;
    unsigned char* file =
        static_cast<unsigned char*>(bGetFile(name, &fileSize, 0, _kCategoryIndex_System, 128, 0));
    bAssertMsg(file != nullptr, "Unable to open gameplay attribute file %s", name);
    if (file == nullptr) return nullptr;

    LZHeader* header = reinterpret_cast<LZHeader*>(file);
    bool valid = fileSize >= LZ_HEADER_SIZE;
    if (valid) {
        LZByteSwapHeader(header);
        valid = LZValidHeader(header);
    }
    bAssertMsg(valid, "LZValidHeader(header)");
    unsigned char* image = nullptr;
    if (valid) {
        const u32 size = header->UncompressedSize;
        image = static_cast<unsigned char*>(operator new[](size > 0 ? size : 1, kMemCategory_System,
                                                           "Gameplay vault pack image (temporary)", 0, 64, 0));
        // The sized decoder keeps within the file and the image it was given.
        const int decoded = LZDecompress(file, static_cast<unsigned>(fileSize), image, size);
        bAssertMsg(decoded > 0 && static_cast<u32>(decoded) == size, "Gameplay vault pack %s is corrupt", name);
        if (decoded > 0 && static_cast<u32>(decoded) == size) {
            mLoadingPackImageSize = size;
        } else {
            delete[] image;
            image = nullptr;
        }
    }
    delete[] file;
    return reinterpret_cast<AttribVaultPackImage*>(image);
}

void GManager::AllocateStreamingBuffers()
{
    // Race bins mark their vaults; the slot holds the largest of them.
    mBinSlotSize = 0;
    for (unsigned int i = 0; i < mVaultCount; ++i) {
        const GVault& vault = mVaults[i];
        if (vault.IsTransient() && vault.IsFlagSet(GVault::kFlag_RaceBin) && vault.GetFootprint() > mBinSlotSize)
            mBinSlotSize = vault.GetFootprint();
    }
    if (mBinSlotSize != 0)
        mStreamedBinSlots = static_cast<unsigned char*>(
            operator new[](mBinSlotSize, kMemCategory_Attrib, "Gameplay streamed bins", 0, 16, 0));
    GManagerBase::AllocateStreamingBuffers();
}

void GManager::ReleaseStreamingBuffers()
{
    delete[] mStreamedBinSlots;
    mStreamedBinSlots = nullptr;
    mBinSlotSize = 0;
    GManagerBase::ReleaseStreamingBuffers();
}

namespace {
void EmptySlot(GVault*& slot)
{
    if (slot == nullptr) return;
    slot->UnloadDereference();
    slot->UnloadCollections();
    slot->UnloadDevault();
    slot = nullptr;
}
}  // namespace

unsigned char* GManager::GetAvailableVaultBuffer(GVault* vault)
{
    if (!vault->IsFlagSet(GVault::kFlag_RaceBin)) return nullptr;
    EmptySlot(mRaceVaultInSlot[0]);
    EmptySlot(mBinVaultInSlot[0]);
    bAssertMsg(mStreamedBinSlots != nullptr, "this->mStreamedBinSlots != NULL");
    mBinVaultInSlot[0] = vault;
    return mStreamedBinSlots;
}

void GManager::ReadVaultData(GVault* vault, unsigned char* bin, unsigned char* load)
{
    bAssertMsg(bin != nullptr, "binBuffer != NULL");
    // The slot and the load buffer were sized from this pack's entries; a
    // vault that does not fit (its data image is the slot's first part) is
    // refused rather than overrun them.
    const bool fits = vault->GetDataSize() <= vault->GetFootprint() && vault->GetFootprint() <= mBinSlotSize && vault->GetLoadDataSize() <= mTempLoadDataSize;
    bAssertMsg(fits, "Gameplay vault %s does not fit its buffers in %s", vault->GetName(), mVaultPackFileName);
    if (bin == nullptr || load == nullptr || !fits) return;
    bFile* file = bOpen(mVaultPackFileName, BOPEN_MODE_READONLY);
    bAssertMsg(file != nullptr, "Unable to open gameplay attribute file");
    if (file == nullptr) return;
    bSeek(file, static_cast<int>(vault->GetDataOffset()), 0);
    bRead(file, bin, static_cast<int>(vault->GetDataSize()));
    bSeek(file, static_cast<int>(vault->GetLoadDataOffset()), 0);
    bRead(file, load, static_cast<int>(vault->GetLoadDataSize()));
    bClose(file);
}

GManager::~GManager()
{
    ReleaseStreamingBuffers();
}
