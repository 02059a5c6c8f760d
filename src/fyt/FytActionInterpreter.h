// The script interpreter: its data stack and the four pointer stacks (with,
// set-target, this, objects under construction), each holding one reference
// per entry; the run loop, the dispatch table of opcode handlers and the
// resolution of names and paths.
#pragma once

#include "fyt/FytInitParms.h"
#include "fyt/FytMemoryMetrics.h"
#include "fyt/script/FytHandlerList.h"
#include "fyt/value/FytValue.h"
#include "fyt/value/QxString.h"

class FytScriptFunctionBase;
class FytCIH;
class FytCharacterInst;

// The data stack. A push beyond the capacity is refused and reported.
template <class T> class FytBasePtrStack {
public:
    bool Initialize(long capacity, FytHighwaterMemoryMetrics* pMetrics);
    void Shutdown();

    // Both refuse a push past the capacity: the overflow is reported and the
    // running script stops as if it had thrown.
    bool Push(T* v);
    bool PushNoInc(T* v);
    void Pop();
    void Pop(long k);
    void SafePop(long k) { if (k > 0) Pop(k); }
    void PopAndPush(long k, T* v);
    // The value i places below the top (0 is the top); unchecked.
    T* stackAt(long i) const { return m_aElements[m_nElements - 1 - i]; }
    long GetCount() const { return m_nElements; }
    long GetCapacity() const { return m_nCapacity; }

    long m_nElements = 0;
    long m_nCapacity = 0;
    T** m_aElements = nullptr;
    FytHighwaterMemoryMetrics* m_pMetrics = nullptr;
};

template <class T> class FytValuePtrStack {
public:
    bool Initialize(int capacity);
    void Shutdown();

    // Refused past the capacity, as the data stack's push.
    bool push(T* v);
    void pop();
    T* at(int i) const { return m_aElements[m_nElements - 1 - i]; }
    void SetAt(int i, T* v) { m_aElements[m_nElements - 1 - i] = v; }
    T* top() const { return m_nElements > 0 ? at(0) : nullptr; }
    int GetCount() const { return m_nElements; }
    bool empty() const { return m_nElements == 0; }

    int m_nElements = 0;
    int m_nSize = 0;
    T** m_aElements = nullptr;
};

struct FytConstantPool {
    int nItems;
    FytValue** apItems;
};

class FytActionInterpreter;

// The state of one run of a stream.
struct LocalContextT {
    const unsigned char* pInstruction;
    FytCIH* pCurrentContext;
    FytValue* pCurWith;  // one reference, or null
    const unsigned char* pRemoveWithAt;
    FytValue* pSuper;
    bool bEncounteredReturn;
    FytCharacterInst* pParentCharacter;
    // Where a bounded run ends; null for a run to its End opcode.
    const unsigned char* pStreamEnd;
};

typedef void (*FytActionHandler)(FytActionInterpreter& in, LocalContextT& local);

struct FunctionTable {
    FytActionHandler mFunctionPointer;
};

// The tag every top-level caller hands to PrepareForExecution and CleanupAfterExecution.
struct FytActionSetup {};

class FytActionInterpreter {
public:
    static constexpr int kNumOpcodes = 186;

    void initialize(const FytInitParmsT& params);
    void shutdown();

    // Runs a prepared stream in `pCurrentContext`. nMaxStreamBytes -1 runs to
    // the End opcode and leaves the data stack as it found it; 0 or more runs
    // that many bytes and leaves exactly one value, the run's result. Returns
    // the address of the next byte not run.
    const unsigned char* runStream(const unsigned char* aActionStream, FytCIH* pCurrentContext, int nMaxStreamBytes,
                                   FytCharacterInst* pParentCharacter);
    // Bracket every top-level run or call: a value thrown and not caught is
    // dropped at the end.
    void* PrepareForExecution(FytActionSetup* setup);
    void CleanupAfterExecution(void* token, FytActionSetup* setup);
    // Stops every run as if `value` had been thrown, unless one is pending already.
    void ThrowValue(FytValue* value);

    void stackPush(FytValue* v) { stack.Push(v); }
    void stackPop() { stack.Pop(); }
    void stackSafePop(long k) { stack.SafePop(k); }
    FytValue* stackAt(long i) const { return stack.stackAt(i); }
    long stackCount() const { return stack.GetCount(); }
    // Pushes a value of a Push operand: a lookup value stands for its entry of
    // the active dictionary, a register value for that register.
    void stackPushIndirect(FytValue* v);

    // Calls a script or native function with the nStackParams topmost values
    // as its arguments (first argument on top) and pContext as `this`; the
    // result then takes the arguments' place, unless a value was thrown.
    void callFunction(FytValue* pContext, FytValue* pFuncDef, int nStackParams, FytValue* pOverrideThis,
                      FytValue* pOverrideSuper, bool bScopeInfo);

    // Name resolution. getVariable never gives null (undefined when nothing is
    // found); setVariable is false when no target was found or it is a shape.
    FytValue* getVariable(FytValue* pCurrentContext, FytValue* pWith, const QxStringC* pVarName, int bGlobal,
                          int bLookInFunctionScope, int bIsMember);
    bool setVariable(FytValue* pCurrentContext, FytValue* pWith, const QxStringC* pVarName, FytValue* pValue,
                     int bGlobal, int bLookInFunctionScope, int bIsMember);
    // Splits a path into its target (null when the path names none) and final
    // name; true for an absolute path.
    bool getContext(FytValue* pCurrentContext, FytValue* pWith, const QxStringC* pVarName, FytValue** ppContext,
                    QxStringC& sName);
    // The object or clip a path names, or null.
    FytValue* getObject(FytValue* pCurrentContext, FytValue* pWith, const QxStringC* path);
    // A target operand as an object: itself when it holds members, a path's object, else null.
    FytValue* valueToObject(FytValue* pCurrentContext, FytValue* pWith, FytValue* pVal, FytValue** ppInst = nullptr);
    // Whether an object is of a type: its prototype chain (or the interfaces
    // recorded for it) holds the type's prototype; values without member
    // tables compare by kind.
    bool isObjectOfType(FytValue* pObject, FytValue* pType);
    // Sets the variables of the host's URL-encoded text for `url`.
    void loadVariables(FytValue* pContext, FytValue* pWith, const QxStringC* url);

#define FYT_DECLARE_HANDLER(name) static void _FunctionFytAction##name(FytActionInterpreter& in, LocalContextT& local);
    FYT_ALL_HANDLERS(FYT_DECLARE_HANDLER)
#undef FYT_DECLARE_HANDLER

    static FunctionTable sGlobalTable[kNumOpcodes];
    static bool ENABLE_AGGRESIVE_ZOMBIE_CLEANUP;

    FytBasePtrStack<FytValue> stack;
    FytValuePtrStack<FytValue> withStack;
    FytValuePtrStack<FytValue> setTargetStack;
    FytValuePtrStack<FytValue> thisStack;
    FytValuePtrStack<FytValue> createdObjectsStack;
    FytScriptFunctionBase* mpCurrentFunction = nullptr;
    FytConstantPool constantPool = {0, nullptr};
    unsigned int input = 0;
    FytValue* apRegisters[4] = {};
    int nThisCount = 0;
    FytValue* mpThrownValue = nullptr;
    int mnStackFrameBase = 0;
    bool mbSkipTraceBytecodes = false;
    bool bShutDown = false;
    bool bRunningInitActions = false;
};

extern FytActionInterpreter gFytActionInterpreter;
