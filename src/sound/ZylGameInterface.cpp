/*
 * Turns loaded audio data into banks the sound code can play and takes them down again.
 * ResolveData hands a bank to the sound-module runtime or the splice manager and returns the
 * handle by which it is later released. UnresolveData starts the release, and a false result means
 * that IsDataUnresolved has to be asked until the data is gone. Both module bank types share one
 * release path, while splice banks are known by their slot number.
 */
#include "sound/ZylGameInterface.h"

#include <cstring>

#include "audio/qums/Qums.h"
#include "audio/splicer/SpliceManager.h"
#include "core/Korb.hpp"
#include "core/memory/XAllocator.h"
#include "host/os/OSReport.h"
#include "sound/FileLoaderImp.h"

namespace zyl { namespace Audio { namespace AssetManagement {

namespace {
// Banks are used where they were loaded.
void* InPlace(void* image, int32_t, int32_t) { return image; }
}  // namespace

// The manager is kept by pointer and not deleted here, so it has to outlive this object.
ZylGameInterface::ZylGameInterface(Splicer::SpliceManager* spliceManager) : mpSpliceManager(spliceManager)
{
    bAssertMsg(mpSpliceManager != nullptr, "%s", "mpSpliceManager");
}

Qx::Allocator::ICoreAllocator* ZylGameInterface::GetAllocator()
{
    return xcore::XAllocator::Get().GetCoreAllocator(kMemCategory_Audio);
}

FileLoader* ZylGameInterface::GetFileLoader() { return FileLoaderImp::Instance(); }

bool ZylGameInterface::StreamFileName(const char* bankPath, char* out, int outSize)
{
    // The added 1 is the terminator: "a.abk" needs an outSize of at least 6. Since ".ast" is as
    // long as ".abk", the swap below cannot outgrow the buffer.
    if (int(std::strlen(bankPath)) + 1 > outSize) return false;
    std::strcpy(out, bankPath);
    char* pExt = std::strstr(out, ".abk");
    bAssertMsg(pExt != nullptr, "%s", "pExt");
    if (!pExt) return false;
    std::strcpy(pExt, ".ast");
    return true;
}

int ZylGameInterface::ResolveData(void* data, long assetType, int typeData, int dataPathIdx,
                                  const Attrib::StringKey& name, int dataSize)
{
    switch (assetType) {
        case eAssetType_ModuleBank:
            return SNDQUMS_addmodulebank(data, nullptr, 0, InPlace, uint32_t(dataSize), name.GetString());
        case eAssetType_StreamedModuleBank: {
            const char* dataPath = GetDataPath(eAssetDataPath(dataPathIdx));
            const char* filename = name.GetString();
            bAssertMsg(std::strlen(dataPath) + std::strlen(filename) < size_t(kMaxFilenameSize), "%s",
                       "(strlen(dataPath) + strlen(filename)) < kMaxFilenameSize");
            char path[2 * kMaxFilenameSize];
            char stream[2 * kMaxFilenameSize];
            std::snprintf(path, sizeof path, "%s%s", dataPath, filename);
            // A streamed bank needs its stream file's name as well as the loaded image, so without
            // one the bank is not added and the result is 0.
            if (!StreamFileName(path, stream, sizeof stream)) return 0;
            return SNDQUMS_addmodulebank(data, stream, 0, InPlace, uint32_t(dataSize), filename);
        }
        case eAssetType_SpliceBank:
            // A refused bank leaves its slot empty: the race goes on without those splices.
            if (!mpSpliceManager->LoadSpliceBank(static_cast<unsigned char*>(data), static_cast<signed char>(typeData),
                                                 dataSize))
                OSReport("%s%s: the splice bank is refused, its sounds are left out\n",
                         GetDataPath(eAssetDataPath(dataPathIdx)), name.GetString());
            // The slot number serves as the handle; UnresolveData passes it back to the splice
            // manager.
            return typeData;
        default: return 0;
    }
}

bool ZylGameInterface::UnresolveData(int handle, long assetType)
{
    switch (assetType) {
        case eAssetType_ModuleBank:
        case eAssetType_StreamedModuleBank:
            // The removal may already be complete when the second call asks; if not,
            // IsDataUnresolved repeats the same question later.
            Snd9::Qums::BeginRemoveModuleBank(handle);
            return Snd9::Qums::IsModuleBankRemoved(handle);
        // The result is false even though the unload has been called, so the wait in
        // IsDataUnresolved applies to splice banks.
        case eAssetType_SpliceBank: mpSpliceManager->UnloadSpliceData(static_cast<signed char>(handle)); return false;
        default: return true;
    }
}

bool ZylGameInterface::IsDataUnresolved(int handle, long assetType, int attempt)
{
    switch (assetType) {
        case eAssetType_ModuleBank:
        case eAssetType_StreamedModuleBank: return Snd9::Qums::IsModuleBankRemoved(handle);
        case eAssetType_SpliceBank: return attempt >= 3;  // from the fourth poll
        // UnresolveData reports other types as done at once, so none of them should be asked about
        // here.
        default: bAssertMsg(false, "%s", "false"); return true;
    }
}

}}}  // namespace zyl::Audio::AssetManagement
