// Game-side vault glue: the registries of image files and loaded vaults, and
// the garbage collector that vaults release their images through.
#pragma once

#include "attrib/Vault.h"
#include "core/containers/XMap.h"
#include "core/memory/MemCategory.h"

struct FileRecord {
    unsigned int mRefCount;  // how many vaults use the file
    void* mData;
    unsigned int mBytes;
};

typedef xcore::xmap<unsigned int, FileRecord, _kCategoryIndex_Attrib, 0> AttribFileMap;
typedef xcore::xmap<unsigned int, Attrib::Vault*, _kCategoryIndex_Attrib, 0> AttribVaultMap;

// Both keyed by Attrib::StringToAssetID of the file name.
AttribFileMap& AttribFiles();
AttribVaultMap& AttribVaults();

// Lowers the count of the registered file for kind 1; never frees memory.
class GarbageCollector : public Attrib::IGarbageCollector {
public:
    void ReleaseData(unsigned int kind, unsigned int assetID, void* data, unsigned int bytes) override;
    static GarbageCollector& Get();
};

// Registers an image with count 0; false when the name is registered already.
bool AddDepFile(const char* name, void* data, unsigned int bytes);
// Unregisters a file whose count is 0; false while some vault counts it.
bool RemoveDepFile(const char* name);
// Loads a vault from its transient image, or returns the one loaded under
// that name (collectionCount then stays as it was). A damaged image loads
// nothing: the result is null, every registration is as it was before, and
// problem (when given) receives what is wrong.
Attrib::Vault* AddVault(const char* name, void* data, unsigned int bytes, unsigned int& collectionCount,
                        const char** problem = nullptr);
Attrib::Vault* AddVault(const char* name, void* data, unsigned int bytes);
// Forgets the vault of that name (its owner releases it), then RemoveDepFile.
bool RemoveVault(const char* name);
// The registered file's count, or -1 when the name is not registered.
int GetDepFileRefCount(const char* name);
