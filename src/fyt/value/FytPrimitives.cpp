/*
 * Keeps the scalar script values cheap to make. Integers and floats come from free lists that
 * their own deletion refills, so a Create call first tries a recycled object and allocates only
 * when the list is empty. Booleans, lookups and registers are built once by Initialize and handed
 * out as shared pointers, which is why they carry the maximum reference count. Initialize has to
 * run before Create for these shared kinds, since Create returns null until then.
 */
#include "fyt/value/FytPrimitives.h"

#include <new>

#include "fyt/FytMemoryMetrics.h"
#include "fyt/FytPool.h"
#include "fyt/FytRuntime.h"
#include "fyt/FytUserFunctions.h"
#include "fyt/value/FytValueVector.h"
#include "fyt/value/QxString.h"

FytBoolean* FytBoolean::spBooleanFalse = nullptr;
FytBoolean* FytBoolean::spBooleanTrue = nullptr;
FytInteger* FytInteger::spFirstFree = nullptr;
FytFloat* FytFloat::spFirstFree = nullptr;
FytLookup* FytLookup::s_LookupArray = nullptr;
long FytLookup::s_nMaxLookups = 0;
FytRegister* FytRegister::s_RegisterArray = nullptr;
long FytRegister::s_nMaxRegisters = 0;
FytValue* gpExternValue = nullptr;

FytBoolean::FytBoolean(bool b) : FytValueNoGC(FytVFT_Boolean), mbValue(b) { setRefCount(kMaxRefCount); }

void FytBoolean::Initialize()
{
    if (spBooleanFalse && spBooleanTrue) return;
    spBooleanFalse = new FytBoolean(false);
    spBooleanTrue = new FytBoolean(true);
}

void FytBoolean::Shutdown()
{
    // ForceDelete is needed here because Release does nothing on a boolean.
    if (spBooleanFalse) spBooleanFalse->ForceDelete();
    if (spBooleanTrue) spBooleanTrue->ForceDelete();
    spBooleanFalse = spBooleanTrue = nullptr;
}

namespace {

// A recycled number goes back into the deferred release vector like a new one.
template <class T> T* TakeRecycled(T*& head)
{
    T* v = head;
    if (!v) return nullptr;
    v->SetReleaseAtEnd();
    if (gpValuesToRelease) gpValuesToRelease->PushValue(v);
    else v->ClearReleaseAtEnd();
    // The link shares its storage with the number, so the head must move on before Create writes
    // the new value over it.
    head = v->mpNextFree;
    return v;
}

template <class T> void ClearNumberPool(T*& head)
{
    while (T* v = head) {
        // The next link is read first because the delete takes it away. Only numbers on the free
        // list are destroyed; those still in use are not reached.
        head = v->mpNextFree;
        v->DestroyGCPointers();
        delete v;
    }
}

}  // namespace

FytValue* FytInteger::Create(int32_t n)
{
    if (FytInteger* v = TakeRecycled(spFirstFree)) {
        v->mnValue = n;
        return v;
    }
    // Without the pool manager no new number can be made and the caller gets null, though recycled
    // ones are still handed out above.
    if (!gpNonGCPoolManager) return nullptr;
    return new FytInteger(n);
}

void FytInteger::DeleteThis()
{
    // Writing the link overwrites the number, so the value can't be read once the object is on the
    // list.
    mpNextFree = spFirstFree;
    spFirstFree = this;
}

void FytInteger::ForceDelete() { DeleteThis(); }
void FytInteger::ClearPool() { ClearNumberPool(spFirstFree); }

FytValue* FytFloat::Create(float f)
{
    if (FytFloat* v = TakeRecycled(spFirstFree)) {
        v->mfValue = f;
        return v;
    }
    if (!gpNonGCPoolManager) return nullptr;
    return new FytFloat(f);
}

void FytFloat::DeleteThis()
{
    mpNextFree = spFirstFree;
    spFirstFree = this;
}

void FytFloat::ForceDelete() { DeleteThis(); }
void FytFloat::ClearPool() { ClearNumberPool(spFirstFree); }

FytLookup::FytLookup() : FytValueNoGC(FytVFT_Lookup), nLookup(0) { setRefCount(kMaxRefCount); }
FytRegister::FytRegister() : FytValueNoGC(FytVFT_Register), nVal(0) { setRefCount(kMaxRefCount); }

namespace {

// The elements are built in place in one raw block, so they can't be deleted singly:
// DestroyIndexTable runs the destructors by hand and then frees the whole block. A failed
// allocation gives null, which Create later reports as null.
template <class T> T* MakeIndexTable(long n)
{
    void* block = FytNonGCAllocSaveSize(n * sizeof(T) + 16);
    if (!block) return nullptr;
    T* table = static_cast<T*>(block);
    for (long i = 0; i < n; ++i) new (static_cast<void*>(table + i)) T();
    return table;
}

template <class T> void DestroyIndexTable(T*& table, long n)
{
    if (!table) return;
    for (long i = 0; i < n; ++i) table[i].~T();
    FytNonGCFreeSavedSize(table);
    table = nullptr;
}

}  // namespace

void FytLookup::Initialize()
{
    s_nMaxLookups = gFytInitParms.iLookupArraySize;
    if (s_LookupArray) return;
    s_LookupArray = MakeIndexTable<FytLookup>(s_nMaxLookups);
    // Each element holds its own position, so Create(5) returns the element whose nLookup is 5.
    for (long i = 0; s_LookupArray && i < s_nMaxLookups; ++i) s_LookupArray[i].nLookup = i;
}

void FytLookup::Shutdown() { DestroyIndexTable(s_LookupArray, s_nMaxLookups); }

FytValue* FytLookup::Create(long index)
{
    if (!s_LookupArray) return nullptr;
    // With a table of 256 entries, 0 to 255 are served; 256 and -1 go to the overflow report and
    // return null.
    if (index >= 0 && index < s_nMaxLookups) return &s_LookupArray[index];
    FytReportOverflow(FytHighwaterMemoryMetricsImpl::GetMetrics(FytHighwaterMemoryMetrics::TYPE_LOOKUPARRAY),
                      s_LookupArray, &index);
    return nullptr;
}

void FytRegister::Initialize()
{
    s_nMaxRegisters = gFytInitParms.iRegArraySize;
    if (s_RegisterArray) return;
    s_RegisterArray = MakeIndexTable<FytRegister>(s_nMaxRegisters);
    for (long i = 0; s_RegisterArray && i < s_nMaxRegisters; ++i) s_RegisterArray[i].nVal = i;
}

void FytRegister::Shutdown() { DestroyIndexTable(s_RegisterArray, s_nMaxRegisters); }

FytValue* FytRegister::Create(long index)
{
    if (!s_RegisterArray) return nullptr;
    if (index >= 0 && index < s_nMaxRegisters) return &s_RegisterArray[index];
    FytReportOverflow(FytHighwaterMemoryMetricsImpl::GetMetrics(FytHighwaterMemoryMetrics::TYPE_REGISTERARRAY),
                      s_RegisterArray, &index);
    return nullptr;
}

FytNone::FytNone() : FytValueNoGC(FytVFT_None)
{
    // This is what makes getIsDefined answer false for the undefined value.
    setIsDefined(false);
    setRefCount(kMaxRefCount);
}

FytExtern::FytExtern() : FytValueNoGC(FytVFT_Extern) { setRefCount(kMaxRefCount); }

int FytExtern::objectMemberSet(FytValue*, const QxStringC* name, FytValue* value)
{
    QxStringC text;
    // A null value is sent to the host as empty text.
    if (value) value->toString(text);
    if (gFytFuncs.pfnSetExternVariable && name) gFytFuncs.pfnSetExternVariable(name->c_str(), text.c_str());
    return 1;
}
