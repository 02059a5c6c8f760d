// An attribute class: its field definitions, the layout table of its fixed
// collection layout, and its collections.
#pragma once

#include <cstddef>

#include "attrib/HashMap.h"
#include "attrib/VecHashMap.h"

namespace Attrib {

class ClassPrivate;
class Collection;
class Vault;

// One field of a class (vault data, 16 bytes).
struct Definition {
    enum : u8 {
        kArray = 0x01,
        kInLayout = 0x02,
        kNotInTable = 0x08,
        kStatic = 0x10,
        kHandled = 0x20,
    };

    unsigned int mKey;
    unsigned int mType;
    u16 mOffset;
    u16 mSize;
    u16 mMaxCount;
    u8 mFlags;
    u8 mAlignment;
};
static_assert(sizeof(Definition) == 16, "definitions are 16 bytes");

// Load data of a class export (vault image record, 32 bytes).
struct ClassLoadData {
    unsigned int mClass;
    unsigned int mCollectionReserve;
    unsigned int mNumDefinitions;
    const Definition* mDefinitions;  // sorted by key
    unsigned int mStaticSize;
    void* mStaticData;
    unsigned int mLayoutSize;
    u16 mLayoutKeyShift;
    u16 mLayoutCount;
};
static_assert(sizeof(ClassLoadData) == 32);

class Class {
public:
    unsigned int GetKey() const { return mKey; }

    void AddRef(unsigned int key = 0);
    // Queues the class for deletion when the count reaches 0.
    void Release(unsigned int key = 0);
    bool IsReferenced() const;
    unsigned int GetRefCount() const;

    const Definition* GetDefinition(unsigned int fieldKey) const;
    unsigned int GetNumDefinitions() const;
    unsigned int GetFirstDefinition() const;
    unsigned int GetNextDefinition(unsigned int fieldKey) const;

    Collection* GetCollection(unsigned int collectionKey) const;
    // The collection, else the class's "default" collection, else null.
    Collection* GetCollectionWithDefault(unsigned int collectionKey) const;
    unsigned int GetNumCollections() const;
    unsigned int GetFirstCollection() const;
    unsigned int GetNextCollection(unsigned int collectionKey) const;
    bool AddCollection(Collection* collection);
    bool RemoveCollection(Collection* collection);

    void SetTableBuffer(void* buffer, unsigned int bytes);
    static unsigned int GetTableNodeSize() { return 12; }

    void* StaticData() const;
    unsigned int GetLayoutSize() const;
    void* AllocLayout() const;
    void* CloneLayout(const void* source) const;
    void CopyLayout(const void* source, void* target) const;
    void FreeLayout(void* layout) const;

    // Destroys the class.
    void Delete();

    unsigned int mKey;
    ClassPrivate& mPrivates;

protected:
    Class(unsigned int key, ClassPrivate& privates) : mKey(key), mPrivates(privates) {}
    ~Class() {}
};

class ClassPrivate : public Class {
public:
    typedef VecHashMap<unsigned int, Collection, VecHashMapDeletePolicy<Collection>, true, 96> CollectionHashMap;

    // A class from its vault export; registers itself with the database.
    ClassPrivate(const ClassLoadData& loadData, Vault* source, void* staticData);
    ~ClassPrivate();

    static void* operator new(size_t bytes);
    static void operator delete(void* block, size_t bytes);

    HashMap mLayoutTable;  // its mRefCount is the class's reference count
    CollectionHashMap mCollections;
    u16 mLayoutSize;
    u16 mNumDefinitions;
    const Definition* mDefinitions;
    Vault* mSource;
    void* mStaticData;
};

}  // namespace Attrib
