// The attribute database: its classes, the compiled type table and the
// deferred deletion of classes and collections.
#pragma once

#include <cstddef>

#include "attrib/TypeDesc.h"
#include "attrib/VecHashMap.h"
#include "core/containers/XMap.h"
#include "core/containers/XVector.h"
#include "core/memory/MemCategory.h"

namespace Attrib {

class Class;
class Collection;
class DatabasePrivate;
class ExportManager;

// Load data of the database export (vault image record, 16 bytes); the
// `mNumTypes` 32-bit type sizes follow it.
struct DatabaseLoadData {
    unsigned int mNumClasses;
    unsigned int mDefaultDataSize;
    unsigned int mNumTypes;
    const char* mTypenames;  // mNumTypes consecutive NUL-terminated names

    const unsigned int* GetSizes() const { return reinterpret_cast<const unsigned int*>(this + 1); }
};
static_assert(sizeof(DatabaseLoadData) == 16);

typedef VecHashMap<unsigned int, Class, VecHashMapDeletePolicy<Class>, false, 16> ClassTable;

// Type descriptors ordered by type key.
struct TypeDescPtrLess {
    bool operator()(const TypeDesc* a, const TypeDesc* b) const { return a->mType < b->mType; }
};
typedef xcore::xvector<TypeDesc*, _kCategoryIndex_Attrib, 0> TypeDescPtrTable;
typedef xcore::xvector<TypeDesc, _kCategoryIndex_Attrib, 0> CompiledTypeTable;

// The compiled type table of a database record (entry 0 untyped, then the
// record's types in order) and the same entries ordered by key.
void BuildTypeTables(const DatabaseLoadData& loadData, CompiledTypeTable& compiled, TypeDescPtrTable& sorted);
// Position of the type in the compiled table (0 when absent).
unsigned int FindTypeIndex(const CompiledTypeTable& compiled, const TypeDescPtrTable& sorted, unsigned int typeKey);

// Type lookups through the current database; without one, every type is
// the untyped descriptor at index 0.
const TypeDesc& TypeOf(unsigned int typeIndex);
const TypeDesc& TypeByKey(unsigned int typeKey);
unsigned int TypeIndexOf(unsigned int typeKey);

// Set by the database export when its vault unloads: the next garbage
// collection destroys the database.
extern bool gDatabaseSelfDestruct;

// Load statistics of vault collections: the bytes of values stored in their
// nodes, the memory lines (32 bytes) a look-up of each entry touches, and the
// nodes added.
extern unsigned int gByValueBytes;
extern unsigned int gSearchCacheLines;
extern unsigned int gTotalAttribNodes;

class Database {
public:
    static Database* sThis;

    virtual ~Database();

    Class* GetClass(unsigned int classKey) const;
    unsigned int GetFirstClass() const;
    unsigned int GetNextClass(unsigned int classKey) const;
    unsigned int GetNumClasses() const;

    unsigned int GetNumIndexedTypes() const;
    const TypeDesc& GetIndexedTypeDesc(unsigned int index) const;
    const TypeDesc& GetTypeDesc(unsigned int typeKey) const;
    // Position of the type in the compiled table (0 when absent).
    unsigned int GetTypeIndex(unsigned int typeKey) const;

    bool AddClass(Class* attribClass);
    bool RemoveClass(Class* attribClass);

    // Queue for deletion by the next CollectGarbage.
    void Delete(Collection* collection);
    void Delete(Class* attribClass);
    void CollectGarbage();
    void DumpContents(unsigned int flags);

    // The vault export policies (built with the vault images).
    static ExportManager& GetExportPolicies();

    static void* operator new(size_t bytes);
    static void operator delete(void* block, size_t bytes);

    DatabasePrivate& mPrivates;

protected:
    explicit Database(DatabasePrivate& privates) : mPrivates(privates) {}
};

class DatabasePrivate : public Database {
public:
    explicit DatabasePrivate(const DatabaseLoadData& loadData);
    ~DatabasePrivate() override;

    ClassTable mClasses;
    unsigned int mNumCompiledTypes;
    CompiledTypeTable mCompiledTypes;
    TypeDescPtrTable mTypes;
    xcore::xlist<Collection*, _kCategoryIndex_Attrib, 0> mGarbageCollections;
    xcore::xlist<Class*, _kCategoryIndex_Attrib, 0> mGarbageClasses;
};

}  // namespace Attrib
