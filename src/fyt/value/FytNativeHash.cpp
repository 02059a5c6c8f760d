/*
 * Stores script members by case-insensitive name in an open-addressed array whose size is a power
 * of two. Set sends prototype and __proto__ to their own fields and other names to HashSet, which
 * looks for room in a small window around the home slot. Unset leaves a deleted marker instead of
 * a free slot, because lookups take a free slot as proof that a key is absent. When a window is
 * full the table doubles once, and if that is not enough it switches to searching all slots.
 * Stored values are counted references.
 */
#include "fyt/value/FytNativeHash.h"

#include <cstring>
#include <new>

#include "fyt/FytPool.h"
#include "fyt/value/FytStringPool.h"
#include "fyt/value/FytValue.h"

namespace {

// Both numbers must equal what GetHashValue gives for the two names; otherwise the tests below
// fail and the names land in ordinary slots.
constexpr uint16_t kPrototypeHash = 1689;
constexpr uint16_t kProtoHash = 27581;

bool IsPrototypeName(const QxStringC& key)
{
    return key.GetHashValue() == kPrototypeHash && key.EqualNoCase(StringPool::GetString(SC_prototype));
}

bool IsProtoName(const QxStringC& key)
{
    return key.GetHashValue() == kProtoHash && key.EqualNoCase(StringPool::GetString(SC___proto__));
}

// The slots probed around a home slot: at most 17.
void ProbeWindow(long i, long n, long* lo, long* hi)
{
    // With 32 slots, home 10 gives 2 to 18, home 3 gives 0 to 16 and home 28 gives 15 to 31. A
    // window cut off at one end is extended at the other; tables of up to 16 slots are covered
    // whole.
    if (i >= 8 && i + 8 <= n - 1) {
        *lo = i - 8;
        *hi = i + 8;
    } else if (i >= 8) {
        *lo = n - 17 > 0 ? n - 17 : 0;
        *hi = n - 1;
    } else {
        *lo = 0;
        *hi = n - 1 < 16 ? n - 1 : 16;
    }
}

// A slot array carries one hidden item after its last slot: its value word is
// set once a key had to be placed outside its probe window (see HashSet).
FytHashItem* AllocateSlots(long n)
{
    auto* slots = static_cast<FytHashItem*>(gpNonGCPoolManager->Allocate((n + 1) * sizeof(FytHashItem)));
    // All-zero bytes mean a null key buffer, which is what IsFree tests, so a new array starts
    // with every slot free.
    if (slots) std::memset(static_cast<void*>(slots), 0, (n + 1) * sizeof(FytHashItem));
    return slots;
}

// A marker and not a real object: it must not be dereferenced or released. The loops over slots
// stop before the hidden item that holds it.
FytValue* ProbeWholeTableMark() { return reinterpret_cast<FytValue*>(1); }

// Releases the keys and values of a detached slot array and frees it.
void ReleaseSlots(FytHashItem* slots, long n)
{
    for (long i = 0; i < n; ++i) {
        FytHashItem& item = slots[i];
        if (item.IsFree()) continue;
        FytValue* value = item.mValue;
        // Value and key are cleared before the release, since destroying the value may run other
        // code. A deleted slot still holds a constructed string and needs the destructor too.
        item.mValue = nullptr;
        item.Key.~QxStringC();
        std::memset(static_cast<void*>(&item.Key), 0, sizeof(item.Key));
        FytSafeRelease(value);
    }
    gpNonGCPoolManager->Deallocate(slots, (n + 1) * sizeof(FytHashItem));
}

struct HandlerBit {
    const char* name;
    uint32_t bit;
};

// Each name has a bit of its own, so nEventHandlers can hold any combination of them.
const HandlerBit kClipEventHandlerBits[] = {
    {"onLoad", 0x1},           {"onEnterFrame", 0x2},   {"onUnload", 0x4},    {"onMouseMove", 0x8},
    {"onMouseDown", 0x10},     {"onMouseUp", 0x20},     {"onKeyDown", 0x40},  {"onKeyUp", 0x80},
    {"onData", 0x100},         {"onPress", 0x400},      {"onRelease", 0x800}, {"onReleaseOutside", 0x1000},
    {"onRollOver", 0x2000},    {"onRollOut", 0x4000},   {"onDragOver", 0x8000}, {"onDragOut", 0x10000},
    {"onMouseWheel", 0x80000},
};

}  // namespace

uint32_t FytClipEventHandlerBit(const QxStringC& name)
{
    for (const HandlerBit& h : kClipEventHandlerBits)
        if (name == h.name) return h.bit;
    return 0;
}

void* FytNativeHash::operator new(std::size_t size) noexcept { return gpNonGCPoolManager->Allocate(size); }
void FytNativeHash::operator delete(void* p, std::size_t size)
{
    if (p) gpNonGCPoolManager->Deallocate(p, size);
}

// Rounds up to a power of two, which the hash mask relies on: 8 stays 8, 9 becomes 16, and 0 or
// less gives 1. The array itself is allocated by the first Set that needs it.
FytNativeHash::FytNativeHash(long size)
    : mnTotalSize(1), mpData(nullptr), mp__proto__(nullptr), mpPrototype(nullptr), nEventHandlers(0)
{
    while (mnTotalSize < size) mnTotalSize <<= 1;
}

FytNativeHash::~FytNativeHash()
{
    if (mpData) DestroyGCPointers();
}

bool FytNativeHash::ProbesWholeTable() const { return mpData && mpData[mnTotalSize].mValue == ProbeWholeTableMark(); }

long FytNativeHash::HashFindKey(const QxStringC& key) const
{
    if (!mpData) return -1;
    const long n = mnTotalSize;
    // The mask keeps the low bits of the hash: hash 45 in a table of 8 gives slot 5.
    const long i = key.GetHashValue() & (n - 1);
    long lo, hi;
    ProbeWindow(i, n, &lo, &hi);
    const FytHashItem& home = mpData[i];
    // Within one array a used slot turns deleted but not free again, so meeting a free slot proves
    // the key was not stored further along. Deleted slots are stepped over.
    if (home.IsFree()) return -1;
    if (home.IsLive() && home.Key.EqualNoCaseHash(key)) return i;
    for (long k = i + 1; k <= hi; ++k) {
        const FytHashItem& item = mpData[k];
        if (item.IsFree()) return -1;
        if (item.IsLive() && item.Key.EqualNoCaseHash(key)) return k;
    }
    for (long k = i - 1; k >= lo; --k) {
        const FytHashItem& item = mpData[k];
        if (item.IsFree()) return -1;
        if (item.IsLive() && item.Key.EqualNoCaseHash(key)) return k;
    }
    // A window without a free slot: the key may have been placed outside it
    // when no enlargement could make room (many names sharing one hash).
    if (!ProbesWholeTable()) return -1;
    for (long k = 0; k < n; ++k) {
        // The window has been searched already, so the full scan leaves it out.
        if (k >= lo && k <= hi) continue;
        const FytHashItem& item = mpData[k];
        if (item.IsLive() && item.Key.EqualNoCaseHash(key)) return k;
    }
    return -1;
}

void FytNativeHash::StoreInFreeSlot(long slot, const QxStringC& key, FytValue* value)
{
    FytHashItem& item = mpData[slot];
    // A free slot has no constructed string, so one is built in place; a deleted slot has one and
    // is assigned. Neither kind holds a value, so there is no old reference to release.
    if (item.IsFree()) new (&item.Key) QxStringC(key);
    else item.Key = key;
    item.Key.UpdateHashValue();
    FytSafeAddRef(value);
    item.mValue = value;
}

// Ignores the probe window, so such a key is found again only while the whole-table mark is set.
// Fails when every slot is live.
bool FytNativeHash::PlaceAnywhere(const QxStringC& key, FytValue* value)
{
    for (long k = 0; k < mnTotalSize; ++k) {
        if (!mpData[k].IsLive()) {
            StoreInFreeSlot(k, key, value);
            return true;
        }
    }
    return false;
}

// Replaces the value of an existing key or finds a slot for a new one, in the order home, upwards,
// downwards that HashFindKey also follows. mayExpand is false for the retry after enlarging and
// while Expand refills the table, which keeps the recursion from doubling again and again.
void FytNativeHash::HashSet(const QxStringC& key, FytValue* value, bool mayExpand)
{
    const long n = mnTotalSize;
    const long i = key.GetHashValue() & (n - 1);
    long lo, hi;
    ProbeWindow(i, n, &lo, &hi);
    long firstDeleted = -1;
    FytHashItem& home = mpData[i];
    if (home.IsFree()) {
        StoreInFreeSlot(i, key, value);
        return;
    }
    if (home.IsDeleted()) firstDeleted = i;
    else if (home.Key.EqualNoCaseHash(key)) {
        SetAt(i, value);
        return;
    }
    for (int pass = 0; pass < 2; ++pass) {
        const long step = pass == 0 ? 1 : -1;
        const long end = pass == 0 ? hi : lo;
        for (long k = i + step; pass == 0 ? k <= end : k >= end; k += step) {
            FytHashItem& item = mpData[k];
            if (item.IsFree()) {
                StoreInFreeSlot(k, key, value);
                return;
            }
            if (item.IsDeleted()) {
                // Only remembered for now: the same key may still sit further along, and reusing
                // this slot at once would store it twice.
                if (firstDeleted < 0) firstDeleted = k;
            } else if (item.Key.EqualNoCaseHash(key)) {
                SetAt(k, value);
                return;
            }
        }
    }
    // No free slot in the window: the key may already live outside it.
    const long existing = HashFindKey(key);
    if (existing >= 0) {
        SetAt(existing, value);
        return;
    }
    if (firstDeleted >= 0) {
        StoreInFreeSlot(firstDeleted, key, value);
        return;
    }
    if (mayExpand && !ProbesWholeTable()) {
        Expand();
        HashSet(key, value, false);
        return;
    }
    // Enlarging did not make room (names sharing one hash collide at every
    // size): from now on keys go to any free slot and lookups search the whole
    // table, so that insertion never enlarges without end.
    mpData[mnTotalSize].mValue = ProbeWholeTableMark();
    if (!PlaceAnywhere(key, value)) {
        Expand();
        PlaceAnywhere(key, value);
    }
}

void FytNativeHash::SetAt(long slot, FytValue* pValue)
{
    // The new value gains its reference before the old one loses its own, so storing the same
    // value again cannot destroy it.
    FytSafeAddRef(pValue);
    FytValue* old = mpData[slot].mValue;
    mpData[slot].mValue = pValue;
    FytSafeRelease(old);
}

void FytNativeHash::Expand()
{
    FytHashItem* old = mpData;
    const long oldSize = mnTotalSize;
    FytHashItem* bigger = AllocateSlots(oldSize * 2);
    if (!bigger) return;
    // The whole-table mark moves along, because keys refilled outside their window would otherwise
    // not be found.
    bigger[oldSize * 2].mValue = old[oldSize].mValue;
    mpData = bigger;
    mnTotalSize = oldSize * 2;
    // Home slots depend on the size, so each live key is placed anew: hash 45 moves from slot 5 of
    // 8 to slot 13 of 16. Deleted slots are left behind.
    for (long k = 0; k < oldSize; ++k)
        if (old[k].IsLive()) HashSet(old[k].Key, old[k].mValue, false);
    // The new array took its own reference to each value, so releasing the old ones here leaves
    // the counts as they were.
    ReleaseSlots(old, oldSize);
}

int FytNativeHash::Set(const QxStringC* pKey, FytValue* pValue)
{
    if (!pKey) return 0;
    // Setting null removes the member; Lookup could not tell a stored null from an absent name.
    if (!pValue) {
        Unset(pKey);
        return 1;
    }
    if (pKey->IsEmpty()) return 0;
    if (IsPrototypeName(*pKey)) {
        SetPrototype(pValue);
        return 1;
    }
    if (IsProtoName(*pKey)) {
        Set__Proto__(pValue);
        return 1;
    }
    if (!mpData) {
        mpData = AllocateSlots(mnTotalSize);
        if (!mpData) return 0;
    }
    HashSet(*pKey, pValue);
    return 1;
}

// Returns the value already there and leaves it alone, or stores pValue and returns null.
FytValue* FytNativeHash::SetIfNotExists(const QxStringC* pKey, FytValue* pValue)
{
    if (FytValue* existing = Lookup(pKey)) return existing;
    Set(pKey, pValue);
    return nullptr;
}

void FytNativeHash::Unset(const QxStringC* pKey)
{
    if (!pKey || pKey->IsEmpty()) return;
    const long slot = HashFindKey(*pKey);
    if (slot >= 0) {
        FytHashItem& item = mpData[slot];
        FytValue* value = item.mValue;
        // An empty but non-null key marks the slot as deleted, so probes continue past it.
        item.Key = QxStringC();
        item.mValue = nullptr;
        FytSafeRelease(value);
        return;
    }
    if (IsPrototypeName(*pKey)) UnsetPrototype();
    else if (IsProtoName(*pKey)) Unset__Proto__();
}

FytValue* FytNativeHash::Lookup(const QxStringC* pKey) const
{
    if (!pKey || pKey->IsEmpty()) return nullptr;
    const long slot = HashFindKey(*pKey);
    if (slot >= 0) return mpData[slot].mValue;
    if (IsPrototypeName(*pKey)) return mpPrototype;
    if (IsProtoName(*pKey)) return mp__proto__;
    return nullptr;
}

void FytNativeHash::Set__Proto__(FytValue* v)
{
    FytSafeAddRef(v);
    FytValue* old = mp__proto__;
    mp__proto__ = v;
    FytSafeRelease(old);
}

void FytNativeHash::Unset__Proto__() { Set__Proto__(nullptr); }

void FytNativeHash::SetPrototype(FytValue* v)
{
    FytSafeAddRef(v);
    FytValue* old = mpPrototype;
    mpPrototype = v;
    FytSafeRelease(old);
}

void FytNativeHash::UnsetPrototype() { SetPrototype(nullptr); }

FytHashItem* FytNativeHash::GetFirstItem() const
{
    if (!mpData) return nullptr;
    for (long k = 0; k < mnTotalSize; ++k)
        if (mpData[k].IsLive()) return &mpData[k];
    return nullptr;
}

// The item must belong to the current array. A Set that enlarges the table between two steps moves
// the slots and leaves the old pointer dangling.
FytHashItem* FytNativeHash::GetNextItem(FytHashItem* item) const
{
    if (!mpData || !item) return nullptr;
    for (long k = (item - mpData) + 1; k < mnTotalSize; ++k)
        if (mpData[k].IsLive()) return &mpData[k];
    return nullptr;
}

// mnTotalSize is kept, so a later Set allocates an array of the same size.
void FytNativeHash::FreeSlots()
{
    FytHashItem* slots = mpData;
    mpData = nullptr;  // detached first: a value freed below may reach this table again
    if (slots) ReleaseSlots(slots, mnTotalSize);
}

void FytNativeHash::DestroyGCPointers()
{
    UnsetPrototype();
    Unset__Proto__();
    if (mpData) {
        nEventHandlers = 0;
        FreeSlots();
    }
}

void FytNativeHash::ClearData()
{
    UnsetPrototype();
    Unset__Proto__();
    FreeSlots();
    nEventHandlers = 0;
}

// Reports the two dedicated fields as well, since a walk over the slots does not meet them.
void FytNativeHash::RegisterReferences(const FytValue* owner)
{
    if (mp__proto__) FytRegisterReference(owner, mp__proto__, "__proto__", 0);
    if (mpPrototype) FytRegisterReference(owner, mpPrototype, "prototype", 0);
    if (!mpData) return;
    for (long k = 0; k < mnTotalSize; ++k) {
        FytHashItem& item = mpData[k];
        if (item.IsLive() && item.mValue) FytRegisterReference(owner, item.mValue, item.Key.c_str(), 0);
    }
}

void FytNativeHash::UpdateObjectMethods(FytValue* owner, const QxStringC* name, int removed)
{
    if (!name || (owner && owner->isCIH(false))) return;
    // Keeps one bit per handler present: with 0x401 set, removing onPress (0x400) leaves 0x1.
    // Other names change nothing.
    if (const uint32_t bit = FytClipEventHandlerBit(*name))
        nEventHandlers = removed ? (nEventHandlers & ~bit) : (nEventHandlers | bit);
}
