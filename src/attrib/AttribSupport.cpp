// Free functions on collections by key and on collection references.
#include "attrib/AttribSupport.h"

#include <cstdio>

#include "attrib/Class.h"
#include "attrib/Collection.h"
#include "attrib/Database.h"

namespace Attrib {

// Finds classes and collections by key through the one current database, and reads or
// reference-counts collections with null accepted in place of a collection. The collection
// look-ups go through FindClass, so a missing database and a missing class both end as null.
// Separately, a small fixed table remembers the file names of recently recorded vaults.
Class* FindClass(unsigned int classKey)
{
    return Database::sThis != nullptr ? Database::sThis->GetClass(classKey) : nullptr;
}

Collection* FindCollection(unsigned int classKey, unsigned int collectionKey)
{
    Class* attribClass = FindClass(classKey);
    return attribClass != nullptr ? attribClass->GetCollection(collectionKey) : nullptr;
}

Collection* FindCollectionWithDefault(unsigned int classKey, unsigned int collectionKey)
{
    Class* attribClass = FindClass(classKey);
    // An unknown collection key falls back to the class's default collection, so null here means
    // no class or no default.
    return attribClass != nullptr ? attribClass->GetCollectionWithDefault(collectionKey) : nullptr;
}

unsigned int GetCollectionKey(const Collection* collection) { return collection != nullptr ? collection->mKey : 0; }

unsigned int GetCollectionClassKey(const Collection* collection)
{
    return collection != nullptr && collection->mClass != nullptr ? collection->mClass->mKey : 0;
}

Collection* GetCollectionParent(const Collection* collection)
{
    return collection != nullptr ? collection->mParent : nullptr;
}

Class* GetCollectionClass(const Collection* collection) { return collection != nullptr ? collection->mClass : nullptr; }

namespace {
struct VaultFile {
    const Vault* vault;
    char name[64];
};
VaultFile sVaultFiles[8];
unsigned int sNextVaultFile = 0;
}  // namespace

void SetVaultFileName(const Vault* vault, const char* fileName)
{
    VaultFile* slot = nullptr;
    for (VaultFile& f : sVaultFiles)
        if (f.vault == vault) slot = &f;
    // Vaults not yet in the table take the slots in turn: with the counter at 8 the next one goes
    // to slot 8 % 8 = 0 and replaces the name held there.
    if (slot == nullptr) slot = &sVaultFiles[sNextVaultFile++ % 8];
    slot->vault = vault;
    // Names longer than 63 characters are cut so that the NUL fits.
    std::snprintf(slot->name, sizeof(slot->name), "%s", fileName != nullptr ? fileName : "");
}

const char* GetVaultFileName(const Vault* vault)
{
    // Unused slots hold a null vault, so without the null test a null argument would match one and
    // return its empty name.
    for (const VaultFile& f : sVaultFiles)
        if (vault != nullptr && f.vault == vault) return f.name;
    return nullptr;
}

Vault* GetCollectionSource(const Collection* collection)
{
    return collection != nullptr ? collection->mSource : nullptr;
}

bool IsSourceVault(const Collection* collection, const Vault* vault)
{
    // A null vault matches a collection that has no source vault.
    return collection != nullptr && collection->mSource == vault;
}

void ReferenceCollection(Collection* collection, unsigned int key)
{
    if (collection != nullptr) collection->AddRef(key);
}

void ReleaseCollection(Collection* collection, unsigned int key)
{
    if (collection != nullptr) collection->Release(key);
}

}  // namespace Attrib
