// Message responses and message target lists.
#include "frontend/feng/FEMessageResponse.h"

#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "frontend/feng/FEObjectPool.h"
#include "frontend/feng/FEngStd.h"

namespace {
// Stores the commands that answer a message and the targets that hear it. Copying a response sizes
// the new list through SetCount, then assigns command by command; a package command duplicates its
// name text, so each list frees only its own. FindConditionBranchTarget works on the finished list
// to find where a skipped branch resumes.
ObjectPool<FEMessageResponse, 64>& FEResponsePool()
{
    static ObjectPool<FEMessageResponse, 64> pool;
    return pool;
}
}  // namespace

void* FEMessageResponse::operator new(size_t) { return FEResponsePool().AllocSingle(); }
void FEMessageResponse::operator delete(void* p) { FEResponsePool().FreeSingle(p); }

FEResponse& FEResponse::operator=(const FEResponse& src)
{
    if (&src == this) return *this;
    // Must run while ResponseID still holds the old id, which decides whether the old parameter is
    // text to free. It also zeroes the parameter, so SetParam below has no old text to release.
    ReleaseParam();
    ResponseID = src.ResponseID;
    ResponseTarget = src.ResponseTarget;
    if (HasStringParam(src.ResponseID))
        SetParam(src.GetStringParam());
    else
        ResponseParam = src.ResponseParam;
    return *this;
}

// ResponseID must be set first, since ReleaseParam goes by it to know that the word is owned text.
void FEResponse::SetParam(const char* text)
{
    if (text == nullptr) return;
    ReleaseParam();
    ResponseParam = reinterpret_cast<unsigned long>(FEngStrDup(text));
}

void FEResponse::ReleaseParam()
{
    if (HasStringParam(ResponseID)) FEngFree(reinterpret_cast<char*>(ResponseParam));
    ResponseParam = 0;
}

FEMessageResponse::FEMessageResponse(const FEMessageResponse& src) : FEMessageResponse()
{
    MsgID = src.MsgID;
    SetCount(src.Count);
    for (unsigned long i = 0; i < Count; ++i) pResponseList[i] = src.pResponseList[i];
}

void FEMessageResponse::Init()
{
    MsgID = 0;
    PurgeResponses();
}

void FEMessageResponse::SetCount(unsigned long n)
{
    if (n == Count) return;
    if (n == 0) {
        PurgeResponses();
        return;
    }
    FEResponse* list = new (kMemCategory_FE, "FEResponse", 0) FEResponse[n];
    // Assignment duplicates texts, so the delete[] below frees only the old copies. Growing from 2
    // to 3 leaves entry 2 at id 0 without a parameter.
    for (unsigned long i = 0; i < n && i < Count; ++i) list[i] = pResponseList[i];
    delete[] pResponseList;
    pResponseList = list;
    Count = n;
}

void FEMessageResponse::PurgeResponses()
{
    delete[] pResponseList;
    pResponseList = nullptr;
    Count = 0;
}

long FEMessageResponse::FindResponse(unsigned long id) const
{
    for (unsigned long i = 0; i < Count; ++i)
        if (pResponseList[i].ResponseID == id) return static_cast<long>(i);
    return -1;
}

// Index must be a valid entry. In If, If, Else, EndIf, Else, EndIf with Index 0, entry 1 raises
// depth to 2, so the else at 2 is passed over; the end at 3 lowers it to 1 and 4 is returned. From
// Index 4 the result is 5.
unsigned long FEMessageResponse::FindConditionBranchTarget(unsigned long Index) const
{
    bAssert(FEResponse::IsConditional(pResponseList[Index].ResponseID));
    if (Index + 1 >= Count) return Count;
    long depth = 1;
    for (unsigned long i = Index + 1; i < Count; ++i) {
        const unsigned long id = pResponseList[i].ResponseID;
        if (id == FERC_IfScript || id == FERC_IfNotScript) {
            ++depth;
        } else if (id == FERC_Else && depth == 1) {
            return i;
        } else if (id == FERC_EndIf && --depth == 0) {
            return i;
        }
    }
    return Count;
}

void FEMsgTargetList::Allocate(unsigned long n)
{
    if (n == 0) {
        FEngFree(pTargets);
        pTargets = nullptr;
        Alloc = Count = 0;
        return;
    }
    FEObject** targets = static_cast<FEObject**>(FEngMalloc(n * sizeof(FEObject*), "FEMsgTargetList"));
    const unsigned long keep = n < Alloc ? n : Alloc;
    if (keep > 0) FEngMemCpy(targets, pTargets, keep * sizeof(FEObject*));
    FEngFree(pTargets);
    pTargets = targets;
    Alloc = n;
    if (Count > n) Count = n;
}

// Stores the pointer without looking for duplicates; the list frees its array, never the objects.
void FEMsgTargetList::AppendTarget(FEObject* obj)
{
    if (Count == Alloc) Allocate(Alloc + 1);
    pTargets[Count++] = obj;
}
