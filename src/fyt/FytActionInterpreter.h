// The script interpreter's state: its data stack and the four pointer stacks
// (with, set-target, this, objects under construction), each holding one
// reference per entry. The dispatch loop and the opcodes join this class.
#pragma once

#include "fyt/FytInitParms.h"
#include "fyt/FytMemoryMetrics.h"
#include "fyt/value/FytValue.h"

class FytScriptFunctionBase;
class FytCIH;
class FytCharacterInst;

// The data stack. A push beyond the capacity is refused and reported.
template <class T> class FytBasePtrStack {
public:
    bool Initialize(long capacity, FytHighwaterMemoryMetrics* pMetrics);
    void Shutdown();

    void Push(T* v);
    void PushNoInc(T* v);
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

    void push(T* v);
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

class FytActionInterpreter {
public:
    void initialize(const FytInitParmsT& params);
    void shutdown();

    void stackPush(FytValue* v) { stack.Push(v); }
    void stackPop() { stack.Pop(); }
    void stackSafePop(long k) { stack.SafePop(k); }
    FytValue* stackAt(long i) const { return stack.stackAt(i); }
    long stackCount() const { return stack.GetCount(); }
    // Pushes a value of a Push operand: a lookup value stands for its entry of
    // the active dictionary, a register value for that register.
    void stackPushIndirect(FytValue* v);

    // Interim: calls a script or native function with the arguments already on
    // the stack (first argument on top) and returns its result; the function
    // calls fill it.
    FytValue* callFunction(FytValue* function, FytValue* thisObject, int nArgs, bool recordCallStack);
    // Interim: the interpreter's variable access; name resolution fills them.
    FytValue* getVariable(FytValue* object, void* context, const QxStringC* name, int, int, int);
    void setVariable(FytValue* object, void* context, const QxStringC* name, FytValue* value, int, int, int);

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
