/*
 * Implements the pointer stacks that scripts run on, and the start, stop and throw handling of the
 * interpreter that owns them. Each stack takes a fixed array from the non-GC pool and holds one
 * reference per entry. A push past the capacity is reported and refused, then throws undefined
 * through the global interpreter. Initialization has to come before the first push, because a
 * stack without an array has capacity 0 and counts every push as an overflow.
 */
#include "fyt/FytActionInterpreter.h"

#include "fyt/FytPool.h"
#include "fyt/script/FytCallStack.h"
#include "fyt/script/FytScriptFunction.h"
#include "fyt/script/FytScriptFunction.h"
#include "fyt/script/FytScriptOps.h"
#include "fyt/value/FytMovieClipLoader.h"
#include "fyt/value/FytObject.h"
#include "fyt/value/FytPrimitives.h"

namespace {

// A stack that is full stops the scripts: what follows would run on missing values.
void FytStopOnStackOverflow() { gFytActionInterpreter.ThrowValue(gpUndefinedValue); }

}  // namespace

// May be called again: the old entries and array are freed first. After a failure the capacity
// stays 0.
template <class T> bool FytBasePtrStack<T>::Initialize(long capacity, FytHighwaterMemoryMetrics* pMetrics)
{
    Shutdown();
    m_pMetrics = pMetrics;
    if (capacity <= 0) return false;
    m_aElements = static_cast<T**>(gpNonGCPoolManager->Allocate(capacity * sizeof(T*)));
    if (!m_aElements) return false;
    m_nCapacity = capacity;
    return true;
}

template <class T> void FytBasePtrStack<T>::Shutdown()
{
    // The entries are released while the array still exists; on an empty stack this does nothing.
    Pop(m_nElements);
    // The pool is given the same byte size that was allocated, so the capacity may be zeroed only
    // afterwards.
    if (m_aElements) gpNonGCPoolManager->Deallocate(m_aElements, m_nCapacity * sizeof(T*));
    m_aElements = nullptr;
    m_nCapacity = 0;
}

// Takes over a reference the caller already holds. When the push is refused, that reference is
// still the caller's.
template <class T> bool FytBasePtrStack<T>::PushNoInc(T* v)
{
    if (m_nElements >= m_nCapacity) {
        FytReportOverflow(m_pMetrics, m_aElements, v);
        FytStopOnStackOverflow();
        return false;
    }
    m_aElements[m_nElements++] = v;
    return true;
}

template <class T> bool FytBasePtrStack<T>::Push(T* v)
{
    if (m_nElements >= m_nCapacity) {
        FytReportOverflow(m_pMetrics, m_aElements, v);
        FytStopOnStackOverflow();
        return false;
    }
    // The reference is added only once there is room, so a refused push leaves the count alone.
    // The value must not be null.
    v->AddRef();
    m_aElements[m_nElements++] = v;
    return true;
}

template <class T> void FytBasePtrStack<T>::Pop()
{
    if (m_nElements <= 0) return;
    // The count drops before the release, so the entry is already off the stack if the release
    // destroys the value.
    T* v = m_aElements[--m_nElements];
    v->Release();
}

template <class T> void FytBasePtrStack<T>::Pop(long k)
{
    // All or nothing: asking for 3 from a stack of 2 removes none.
    if (k <= 0 || m_nElements < k) return;
    for (long i = 0; i < k; ++i) Pop();
}

template <class T> void FytBasePtrStack<T>::PopAndPush(long k, T* v)
{
    if (k <= 0 || m_nElements < k) return;
    // The value may be one of the entries about to be popped, so it gets its new reference first;
    // otherwise the pops could destroy it. With 5 entries and k of 3, two remain and the result
    // makes three. At least one entry goes, so no capacity check is needed.
    v->AddRef();
    for (long i = 0; i < k; ++i) Pop();
    m_aElements[m_nElements++] = v;
}

template <class T> bool FytValuePtrStack<T>::Initialize(int capacity)
{
    Shutdown();
    if (capacity <= 0) return false;
    m_aElements = static_cast<T**>(gpNonGCPoolManager->Allocate(capacity * sizeof(T*)));
    if (!m_aElements) return false;
    m_nSize = capacity;
    return true;
}

template <class T> void FytValuePtrStack<T>::Shutdown()
{
    while (m_nElements > 0) pop();
    if (m_aElements) gpNonGCPoolManager->Deallocate(m_aElements, m_nSize * sizeof(T*));
    m_aElements = nullptr;
    m_nSize = 0;
}

template <class T> bool FytValuePtrStack<T>::push(T* v)
{
    if (m_nElements >= m_nSize) {
        // Every stack of this template reports under the call stack depth, whichever one
        // overflowed.
        FytReportOverflow(FytHighwaterMemoryMetricsImpl::GetMetrics(FytHighwaterMemoryMetrics::TYPE_CALLSTACK_DEPTH),
                          m_aElements, v);
        FytStopOnStackOverflow();
        return false;
    }
    FytSafeAddRef(v);
    m_aElements[m_nElements++] = v;
    return true;
}

template <class T> void FytValuePtrStack<T>::pop()
{
    if (m_nElements <= 0) return;
    T* v = m_aElements[--m_nElements];
    FytSafeRelease(v);
}

// The member bodies are in this source file, so other files can link only to the element types
// instantiated here.
template class FytBasePtrStack<FytValue>;
template class FytValuePtrStack<FytValue>;

void FytActionInterpreter::initialize(const FytInitParmsT& params)
{
    // An existing call stack is kept, with the depth it was created with.
    if (!gFytOptCallStack) gFytOptCallStack = new FytCallStack(params.iCallStackDepth);
    stack.Initialize(params.iStackSize,
                     FytHighwaterMemoryMetricsImpl::GetMetrics(FytHighwaterMemoryMetrics::TYPE_DATASTACK_DEPTH));
    withStack.Initialize(params.iCallStackDepth);
    setTargetStack.Initialize(params.iCallStackDepth);
    thisStack.Initialize(params.iCallStackDepth);
    createdObjectsStack.Initialize(params.iCallStackDepth);
    bShutDown = false;
    mnStackFrameBase = 0;
    mbSkipTraceBytecodes = params.bSkipTraceBytecodes;
    FytScriptFunctionBase::InitializeStaticData(params);
    FytMovieClipLoader::Initialize(params);
}

void FytActionInterpreter::shutdown()
{
    stack.Shutdown();
    withStack.Shutdown();
    setTargetStack.Shutdown();
    thisStack.Shutdown();
    createdObjectsStack.Shutdown();
    if (mpThrownValue) mpThrownValue->Release();
    mpThrownValue = nullptr;
    FytScriptFunctionBase::ShutdownStaticData();
    gstrTempString.Clear();  // its buffer is the pool's
    delete gFytOptCallStack;
    gFytOptCallStack = nullptr;
}

void FytActionInterpreter::ThrowValue(FytValue* value)
{
    // The first thrown value wins: an overflow while one is pending does not replace it.
    if (mpThrownValue || !value) return;
    value->AddRef();
    mpThrownValue = value;
}

void FytActionInterpreter::stackPushIndirect(FytValue* v)
{
    if (!v) return;
    const int kind = v->getVtblIndex();
    // Lookup and register values that are not defined are pushed as they are.
    if (kind == FytVFT_Lookup && v->getIsDefined()) {
        // An index past the dictionary (a damaged stream) reads as undefined.
        const int32_t n = static_cast<FytLookup*>(v)->nLookup;
        // With 10 entries, index 9 reads the last one, while 10, -1 or an empty entry gives
        // undefined.
        v = n >= 0 && n < constantPool.nItems && constantPool.apItems[n] ? constantPool.apItems[n] : gpUndefinedValue;
    } else if (kind == FytVFT_Register && v->getIsDefined()) {
        v = FytScriptFunctionBase::GetRegisterValue(static_cast<FytRegister*>(v)->nVal);
    }
    // The stack adds its own reference, so the dictionary or register keeps the one it has.
    stack.Push(v);
}
