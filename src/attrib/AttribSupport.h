// Free functions on collections by key and on collection references.
#pragma once

namespace Attrib {

class Class;
class Collection;
class Vault;

// Null when no database is loaded or the class does not exist.
Class* FindClass(unsigned int classKey);

// Null when the class does not exist.
Collection* FindCollection(unsigned int classKey, unsigned int collectionKey);
Collection* FindCollectionWithDefault(unsigned int classKey, unsigned int collectionKey);

// 0 or null for a null collection.
unsigned int GetCollectionKey(const Collection* collection);
unsigned int GetCollectionClassKey(const Collection* collection);
Collection* GetCollectionParent(const Collection* collection);
Class* GetCollectionClass(const Collection* collection);
Vault* GetCollectionSource(const Collection* collection);
bool IsSourceVault(const Collection* collection, const Vault* vault);

// The disc file a vault was loaded from, as data errors about its records
// name it; null for a vault no file was recorded for. The last 8 recorded.
void SetVaultFileName(const Vault* vault, const char* fileName);
const char* GetVaultFileName(const Vault* vault);

// +1 / -1 (queued for deletion at 0) when non-null; the key is not used.
void ReferenceCollection(Collection* collection, unsigned int key);
void ReleaseCollection(Collection* collection, unsigned int key);

}  // namespace Attrib
