// The member table of script objects: open addressing over case-insensitive
// names, with two dedicated slots for __proto__ and prototype.
#pragma once

#include "fyt/value/QxString.h"

class FytValue;

struct FytHashItem {
    QxStringC Key;  // null buffer: free; the shared empty buffer: deleted
    FytValue* mValue;

    bool IsFree() const { return *reinterpret_cast<void* const*>(&Key) == nullptr; }
    bool IsDeleted() const { return !IsFree() && Key.IsEmpty(); }
    bool IsLive() const { return !IsFree() && !Key.IsEmpty(); }
};
static_assert(sizeof(FytHashItem) == 8, "hash slot");

class FytNativeHash {
public:
    explicit FytNativeHash(long size);
    ~FytNativeHash();
    FytNativeHash(const FytNativeHash&) = delete;
    FytNativeHash& operator=(const FytNativeHash&) = delete;

    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* p, std::size_t size);

    int Set(const QxStringC* pKey, FytValue* pValue);
    FytValue* SetIfNotExists(const QxStringC* pKey, FytValue* pValue);
    void Unset(const QxStringC* pKey);
    FytValue* Lookup(const QxStringC* pKey) const;
    void SetAt(long slot, FytValue* pValue);
    void Set__Proto__(FytValue* v);
    void Unset__Proto__();
    void SetPrototype(FytValue* v);
    void UnsetPrototype();
    FytHashItem* GetFirstItem() const;
    FytHashItem* GetNextItem(FytHashItem* item) const;
    void ClearData();
    void DestroyGCPointers();
    void RegisterReferences(const FytValue* owner);
    void UpdateObjectMethods(FytValue* owner, const QxStringC* name, int removed);

    // The slot of a live key, or -1.
    long HashFindKey(const QxStringC& key) const;
    void HashSet(const QxStringC& key, FytValue* value, bool mayExpand = true);
    void Expand();
    // Set once a key could not be placed in its probe window even after enlarging.
    bool ProbesWholeTable() const;

    int32_t mnTotalSize;
    FytHashItem* mpData;
    FytValue* mp__proto__;
    FytValue* mpPrototype;
    uint32_t nEventHandlers;

private:
    void FreeSlots();
    bool PlaceAnywhere(const QxStringC& key, FytValue* value);
    void StoreInFreeSlot(long slot, const QxStringC& key, FytValue* value);
};
static_assert(sizeof(FytNativeHash) == 20, "member table record");

// The clip-event flag of a handler name ("onLoad" 0x1 ...), 0 for other names.
uint32_t FytClipEventHandlerBit(const QxStringC& name);
