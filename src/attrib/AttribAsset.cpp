// Game-side vault glue: file and vault registries, AddVault's dependency
// resolution, and the garbage collector that lowers file counts.
#include "attrib/AttribAsset.h"

#include "attrib/AttribHash.h"
#include "attrib/Database.h"
#include "attrib/ExportPolicies.h"
#include "core/Korb.hpp"

AttribFileMap& AttribFiles()
{
    // A local static is built on the first call, so the map is ready even for callers that run
    // during static initialisation.
    static AttribFileMap sFiles;
    return sFiles;
}

AttribVaultMap& AttribVaults()
{
    static AttribVaultMap sVaults;
    return sVaults;
}

GarbageCollector& GarbageCollector::Get()
{
    static GarbageCollector sCollector;
    return sCollector;
}

void GarbageCollector::ReleaseData(unsigned int kind, unsigned int assetID, void*, unsigned int)
{
    // Other kinds are ignored. The count stops at 0, and the record stays in the map until it is
    // erased.
    if (kind != 1) return;
    auto it = AttribFiles().find(assetID);
    if (it != AttribFiles().end() && it->second.mRefCount > 0) --it->second.mRefCount;
}

// The record keeps the pointer, not a copy, so the data must outlive its use by vaults that depend
// on it. A name already present keeps its first record.
bool AddDepFile(const char* name, void* data, unsigned int bytes)
{
    const unsigned int id = Attrib::StringToAssetID(name);
    if (AttribFiles().count(id) != 0) return false;
    AttribFiles()[id] = FileRecord{0, data, bytes};
    return true;
}

bool RemoveDepFile(const char* name)
{
    auto it = AttribFiles().find(Attrib::StringToAssetID(name));
    // The name must be registered. A file still counted by a vault is refused and stays.
    bAssert(it != AttribFiles().end());
    if (it->second.mRefCount != 0) return false;
    AttribFiles().erase(it);
    return true;
}

int GetDepFileRefCount(const char* name)
{
    auto it = AttribFiles().find(Attrib::StringToAssetID(name));
    // -1 means an unknown name, while 0 means a registered file that nothing holds.
    return it == AttribFiles().end() ? -1 : static_cast<int>(it->second.mRefCount);
}

Attrib::Vault* AddVault(const char* name, void* data, unsigned int bytes, unsigned int& collectionCount,
                        const char** problem)
{
    const unsigned int id = Attrib::StringToAssetID(name);
    auto found = AttribVaults().find(id);
    // A second call with the same name returns the existing vault without looking at data.
    // collectionCount is not written here, nor on failure.
    if (found != AttribVaults().end()) return found->second;

    // The image is checked before any registry changes, so a bad one leaves nothing to undo.
    const char* bad = Attrib::Vault::CheckImage(data, bytes, id);
    if (bad != nullptr) {
        if (problem != nullptr) *problem = bad;
        return nullptr;
    }
    auto file = AttribFiles().find(id);
    const bool added = file == AttribFiles().end();
    // A record made earlier by AddDepFile is reused; added remembers which case it is, so that a
    // failure erases only a record made here.
    if (added) file = AttribFiles().emplace(id, FileRecord{0, data, bytes}).first;
    ++file->second.mRefCount;

    Attrib::Vault* vault =
        new Attrib::Vault(Attrib::Database::GetExportPolicies(), id, data, bytes, 1, &GarbageCollector::Get());
    unsigned int count = 0;
    const unsigned int* deps = vault->GetDependencyList(count);
    for (unsigned int i = 0; i < count; ++i) {
        // Dependencies that are not assets or not registered are still resolved, with null data.
        // Those found are counted first, which keeps RemoveDepFile from dropping them.
        auto dep = vault->IsAssetDependency(i) ? AttribFiles().find(deps[i]) : AttribFiles().end();
        if (dep != AttribFiles().end()) {
            ++dep->second.mRefCount;
            vault->ResolveDependency(i, dep->second.mData, dep->second.mBytes, 1);
        } else {
            vault->ResolveDependency(i, nullptr, 0, 0);
        }
    }
    bad = vault->Prepare();
    if (bad != nullptr) {
        // Destroyed before initialising, the vault gives back every image it took.
        vault->Release();
        if (added) AttribFiles().erase(id);
        if (problem != nullptr) *problem = bad;
        return nullptr;
    }
    collectionCount = vault->CountExportInstances(Attrib::kCollectionLoadDataType);
    vault->Initialize();
    // The transient image is no longer used and its owner frees it: nothing
    // may resolve a dependency to it from here on.
    if (added && file->second.mRefCount == 0) file->second = FileRecord{0, nullptr, 0};
    // Registered last, so a failed load cannot be found by a later call.
    AttribVaults()[id] = vault;
    return vault;
}

Attrib::Vault* AddVault(const char* name, void* data, unsigned int bytes)
{
    unsigned int count = 0;
    return AddVault(name, data, bytes, count);
}

bool RemoveVault(const char* name)
{
    // The vault's map entry goes first, even if the file is then refused because its count is not
    // 0. The file must be registered, as RemoveDepFile asserts it.
    AttribVaults().erase(Attrib::StringToAssetID(name));
    return RemoveDepFile(name);
}
