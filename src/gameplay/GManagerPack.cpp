// The game's reading of the gameplay vault pack: the whole LZ twin at
// start-up, and one race-bin vault at a time from the uncompressed pack into
// the single race-bin slot.
#include "gameplay/GManager.h"

#include <cstring>

#include "attrib/AttribVaultPack.h"
#include "core/DataError.h"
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

AttribVaultPackImage* GManager::LoadVaultPackImage(const char* packName)
{
    mLoadingPackImageSize = 0;
    char name[128];
    MakeCompressedPackName(packName, name);
    bSafeStrCpy(mPackImageFileName, name, sizeof(mPackImageFileName));
    int fileSize = 0;
    unsigned char* file =
        static_cast<unsigned char*>(bGetFile(name, &fileSize, 0, _kCategoryIndex_System, 128, 0));
    if (file == nullptr) bDataError(name, nullptr, "unable to open the gameplay attribute file");

    LZHeader* header = reinterpret_cast<LZHeader*>(file);
    bool valid = fileSize >= LZ_HEADER_SIZE;
    if (valid) {
        LZByteSwapHeader(header);
        valid = LZValidHeader(header);
    }
    if (!valid) bDataError(name, nullptr, "no valid LZ header");
    // The twin holds the plain pack: it cannot decode to another size, and a
    // header that says otherwise must not decide how much is allocated.
    const int plainSize = bFileSize(packName);
    if (plainSize < 0 || header->UncompressedSize != static_cast<u32>(plainSize))
        bDataError(name, nullptr, "the gameplay vault pack does not match %s", packName);
    const u32 size = header->UncompressedSize;
    unsigned char* image = static_cast<unsigned char*>(
        operator new[](size > 0 ? size : 1, kMemCategory_System, "Gameplay vault pack image (temporary)", 0, 64, 0));
    // The sized decoder keeps within the file and the image it was given.
    const int decoded = LZDecompress(file, static_cast<unsigned>(fileSize), image, size);
    if (decoded <= 0 || static_cast<u32>(decoded) != size)
        bDataError(name, nullptr, "the gameplay vault pack is corrupt");
    mLoadingPackImageSize = size;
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

bool GManager::ReadVaultData(GVault* vault, unsigned char* bin, unsigned char* load)
{
    bAssertMsg(bin != nullptr, "binBuffer != NULL");
    // The slot and the load buffer were sized from this pack's entries; a
    // vault that does not fit (its data image is the slot's first part) is
    // refused rather than overrun them. The sizes are the table's, read from
    // the pack image.
    const bool fits = vault->GetDataSize() <= vault->GetFootprint() && vault->GetFootprint() <= mBinSlotSize && vault->GetLoadDataSize() <= mTempLoadDataSize;
    if (!fits) bDataError(mPackImageFileName, vault->GetName(), "the gameplay vault does not fit its buffers");
    if (bin == nullptr || load == nullptr) return false;
    bFile* file = bOpen(mVaultPackFileName, BOPEN_MODE_READONLY);
    if (file == nullptr) bDataError(mVaultPackFileName, nullptr, "unable to open the gameplay attribute file");
    // The plain pack may not be the pack the table was built from: both
    // images must be there in full, padded to 16 bytes as written.
    bSeek(file, static_cast<int>(vault->GetDataOffset()), 0);
    bool whole = bRead(file, bin, static_cast<int>(vault->GetDataSize())) == static_cast<int>(vault->GetDataSize());
    bSeek(file, static_cast<int>(vault->GetLoadDataOffset()), 0);
    whole = whole && bRead(file, load, static_cast<int>(vault->GetLoadDataSize())) ==
                         static_cast<int>(vault->GetLoadDataSize());
    bClose(file);
    // A vault not read whole does not hold the slot.
    if (!whole && mBinVaultInSlot[0] == vault) mBinVaultInSlot[0] = nullptr;
    if (!whole) bDataError(mVaultPackFileName, vault->GetName(), "the gameplay vault is cut short");
    return true;
}

GManager::~GManager()
{
    mActiveCharacters.clear();
    ReleaseSpeedTraps();
    mStockCars.clear();
    if (mIcons != nullptr) {
        FreeAllIcons();
        ReleaseIcons();
    }
    ReleaseStreamingBuffers();
    if (GCurveTagManager::fObj == &mCurveTagMan) GCurveTagManager::fObj = nullptr;
}
