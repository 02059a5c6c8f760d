/*
 * Interns strings in a hash table of chained buckets, so equal texts asked for through GetFromPool
 * share one value. The pool holds one counted reference to each entry, while the root count in the
 * header counts its users. RemoveFromPool drops one user and unlinks the entry with the last.
 * Initialize has to run before the first lookup, and Teardown releases whatever is still chained.
 */
#include "fyt/value/FytStringPool.h"

#include <cstring>

#include "fyt/FytPool.h"
#include "fyt/value/FytString.h"
#include "fyt/value/FytValueVector.h"

FytString** StringPool::spPool = nullptr;
long StringPool::spPoolSize = 0;
FytString* StringPool::spFirstFree = nullptr;

void StringPool::Initialize(long nBuckets)
{
    for (int i = 0; i < SC_LAST; ++i) saConstant[i].SetStaticData(&saConstantData[i].header);
    if (nBuckets <= 0) return;
    spPool = static_cast<FytString**>(gpNonGCPoolManager->Allocate(nBuckets * sizeof(FytString*)));
    if (!spPool) return;
    std::memset(spPool, 0, nBuckets * sizeof(FytString*));
    spPoolSize = nBuckets;
}

void StringPool::Teardown()
{
    for (long b = 0; spPool && b < spPoolSize; ++b) {
        FytString* s = spPool[b];
        spPool[b] = nullptr;
        const bool hadAny = s != nullptr;
        while (s) {
            FytString* next = s->mpNext;
            s->mpNext = nullptr;
            s->Release();
            s = next;
        }
        // Releases may only queue strings for deletion, so the queue is drained after each bucket
        // that held some.
        if (hadAny && gpValuesToRelease) gpValuesToRelease->ReleaseValues();
    }
    if (spPool) gpNonGCPoolManager->Deallocate(spPool, spPoolSize * sizeof(FytString*));
    spPool = nullptr;
    spPoolSize = 0;
    for (int i = 0; i < SC_LAST; ++i) saConstant[i].Clear();
}

FytString* StringPool::GetFromPool(const char* text)
{
    if (!spPool || !text) return nullptr;
    const uint16_t h = QxStringC::CalculateHashValue(text);
    FytString*& bucket = spPool[h % spPoolSize];
    for (FytString* s = bucket; s; s = s->mpNext) {
        if (s->str.GetHashValue() == h && std::strcmp(s->str.c_str(), text) == 0) {
            s->incGCRoot();
            return s;
        }
    }
    auto* s = static_cast<FytString*>(FytString::Create());
    if (!s) return nullptr;
    s->str = text;
    // The hash is stored because RemoveFromPool uses it to find the bucket again.
    s->str.SetHashValue(h);
    s->mpNext = bucket;
    bucket = s;
    s->AddRef();
    s->incGCRoot();
    return s;
}

void StringPool::RemoveFromPool(FytString* string)
{
    // A root count of 63 has stopped counting, so the true number of users is unknown and the
    // string stays pooled.
    if (!string || string->getGCRoot() == FytValue::kMaxGCRoot) return;
    const uint32_t users = string->getGCRoot();
    string->decGCRoot();
    if (users != 1 || !spPool) return;
    FytString** link = &spPool[string->str.GetHashValue() % spPoolSize];
    while (*link && *link != string) link = &(*link)->mpNext;
    if (*link) *link = string->mpNext;
    string->mpNext = nullptr;
    string->Release();
}

void StringPool::ClearTemporaryPool()
{
    while (FytString* s = spFirstFree) {
        // The next link is read first, as the delete ends the life of the node that holds it.
        spFirstFree = s->mpNext;
        s->DestroyGCPointers();
        delete s;
    }
}
