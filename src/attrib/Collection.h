// A named set of attribute values of one class, inheriting from a parent
// collection, with its own value table and fixed layout.
#pragma once

#include <cstddef>

#include "attrib/HashMap.h"

namespace Attrib {

class Attribute;
class Class;
class Instance;
class TypeDesc;
class Vault;

// Load data of a collection export (vault image record, 32 bytes); then
// `mTypesLen` type keys and `mNumEntries` entries.
struct CollectionLoadData {
    struct Entry {
        unsigned int mKey;
        unsigned int mData;
        u16 mType;  // index into the type key list
        u8 mFlags;
        u8 mReserved;
    };
    static_assert(sizeof(Entry) == 12);

    unsigned int mKey;
    unsigned int mClass;
    unsigned int mParent;
    unsigned int mTableReserve;
    unsigned int mTableKeyShift;
    unsigned int mNumEntries;
    u16 mNumTypes;
    u16 mTypesLen;
    void* mLayout;

    const unsigned int* GetTypes() const { return reinterpret_cast<const unsigned int*>(this + 1); }
    const Entry* GetEntries() const { return reinterpret_cast<const Entry*>(GetTypes() + mTypesLen); }
};
static_assert(sizeof(CollectionLoadData) == 32);

class Collection {
public:
    // A run-time collection deriving from parent (null allowed).
    Collection(Class* attribClass, Collection* parent, unsigned int key, unsigned int reserve);
    // A collection from its vault export.
    Collection(const CollectionLoadData& loadData, Vault* vault);
    ~Collection();
    Collection(const Collection&) = delete;
    Collection& operator=(const Collection&) = delete;

    static void* operator new(size_t bytes);
    static void operator delete(void* block, size_t bytes);

    // Own table, the parent chain's tables, then (with a layout) the class
    // layout table; owner receives the collection whose table or layout
    // holds the value.
    Node* GetNode(unsigned int key, const Collection*& owner) const;
    Attribute Get(const Instance* instance, unsigned int key) const;
    // Value address: element index of an array (null past its count), the
    // scalar's address whatever the index, null when absent.
    void* GetData(unsigned int key, unsigned int index) const;

    unsigned int LocalCount() const { return mTable.mNumEntries; }
    unsigned int Count() const;
    bool Contains(unsigned int key, bool& inLayout) const;
    bool Contains(unsigned int key) const;
    unsigned int FirstKey(bool& inLayout) const;
    unsigned int NextKey(unsigned int key, bool& inLayout) const;

    void SetParent(unsigned int parentKey);
    bool AddAttribute(unsigned int key, unsigned int count);

    void Clear();
    void Clean() const;
    static void FreeNodeData(bool isArray, void* data, bool owned, const TypeDesc& type);
    void Delete();

    void AddRef(unsigned int key = 0);
    // Queues the collection for deletion when the count reaches 0.
    void Release(unsigned int key = 0);
    unsigned int GetRefCount() const { return mTable.mRefCount; }

    unsigned int GetKey() const { return mKey; }
    Class* GetClass() const { return mClass; }
    Collection* GetParent() const { return mParent; }
    const void* GetLayout() const { return mLayout; }
    void* GetLayout() { return mLayout; }
    Vault* GetSource() const { return mSource; }

    HashMap mTable;  // its mRefCount is the collection's reference count
    Collection* mParent;
    unsigned int mKey;
    Class* mClass;
    void* mLayout;
    Vault* mSource;
};

// Steps through a collection's keys: own table, then the class layout table.
class AttributeIterator {
public:
    explicit AttributeIterator(const Collection* collection);
    bool Advance();
    unsigned int GetKey() const { return mCurrentKey; }
    bool Valid() const { return mCurrentKey != 0; }

    unsigned int mCurrentKey;
    const Collection* mCollection;
    bool mInLayout;
};

}  // namespace Attrib
