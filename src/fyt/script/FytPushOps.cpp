// The opcodes that push literals, dictionary entries and registers, define
// the dictionary and keep the stack.
#include "fyt/movie/FytActions.h"
#include "fyt/script/FytScriptFunction.h"
#include "fyt/script/FytScriptOps.h"
#include "fyt/value/FytBuiltIns.h"
#include "fyt/value/FytPrimitives.h"
#include "fyt/value/FytString.h"
#include "fyt/value/FytStringPool.h"
#include "fyt/value/FytValueVector.h"

using In = FytActionInterpreter;

namespace {

// Null text becomes an empty string, and a string that can't be created becomes undefined, so the
// opcode still makes its push.
void PushText(In& in, const char* text)
{
    FytValue* s = FytString::Create(text ? text : "");
    in.stack.Push(s ? s : gpUndefinedValue);
}

}  // namespace

// An index past the dictionary reads undefined.
FytValue* FytDictionaryEntry(const FytActionInterpreter& in, unsigned n)
{
    const FytConstantPool& pool = in.constantPool;
    // A null item table or a null slot reads undefined too, so the dictionary handlers push the
    // result unchecked.
    if (static_cast<long>(n) >= pool.nItems || !pool.apItems || !pool.apItems[n]) return gpUndefinedValue;
    return pool.apItems[n];
}

void In::_FunctionFytActionPush(In& in, LocalContextT& local)
{
    const FytConstantPool* items = FytTakeRecord<FytConstantPool>(local);
    // The thrown value is tested before each item, so a throw while one is pushed leaves the rest
    // of the record unpushed.
    for (int i = 0; i < items->nItems && !in.mpThrownValue; ++i) in.stackPushIndirect(items->apItems[i]);
}

void In::_FunctionFytActionPushString(In& in, LocalContextT& local)
{
    PushText(in, FytTakeRecord<FytAction_PushString>(local)->szStringToBePushed);
}

// The one-byte index reaches entries 0 to 255; the word form below reaches 65535.
void In::_FunctionFytActionPushStringDictByte(In& in, LocalContextT& local)
{
    in.stack.Push(FytDictionaryEntry(in, FytTakeUnpadded<uint8_t>(local)));
}

void In::_FunctionFytActionPushStringDictWord(In& in, LocalContextT& local)
{
    in.stack.Push(FytDictionaryEntry(in, FytTakeUnpadded<uint16_t>(local)));
}

void In::_FunctionFytActionPushFloat(In& in, LocalContextT& local)
{
    in.stack.Push(FytFloat::Create(FytTakeUnpadded<float>(local)));
}

// The operand is signed: a byte of 0xFF pushes -1, not 255.
void In::_FunctionFytActionPushByte(In& in, LocalContextT& local)
{
    in.stack.Push(FytInteger::Create(FytTakeUnpadded<int8_t>(local)));
}

// Signed as well, so 0xFFFE pushes -2.
void In::_FunctionFytActionPushWord(In& in, LocalContextT& local)
{
    in.stack.Push(FytInteger::Create(FytTakeUnpadded<int16_t>(local)));
}

void In::_FunctionFytActionPushDWord(In& in, LocalContextT& local)
{
    in.stack.Push(FytInteger::Create(FytTakeUnpadded<int32_t>(local)));
}

// The number counts from the current register window, so the same operand reads a different slot
// in another activation's window.
void In::_FunctionFytActionPushRegister(In& in, LocalContextT& local)
{
    in.stack.Push(FytScriptFunctionBase::GetRegisterValue(FytTakeUnpadded<uint8_t>(local)));
}

void In::_FunctionFytActionPush0(In& in, LocalContextT&) { in.stack.Push(FytInteger::Create(0)); }
void In::_FunctionFytActionPush1(In& in, LocalContextT&) { in.stack.Push(FytInteger::Create(1)); }
// The two Boolean handlers push shared values instead of creating one per push.
void In::_FunctionFytActionPushTrue(In& in, LocalContextT&) { in.stack.Push(FytBoolean::spBooleanTrue); }
void In::_FunctionFytActionPushFalse(In& in, LocalContextT&) { in.stack.Push(FytBoolean::spBooleanFalse); }
// There is no separate null value.
void In::_FunctionFytActionPushNULL(In& in, LocalContextT&) { in.stack.Push(gpUndefinedValue); }
void In::_FunctionFytActionPushUndefined(In& in, LocalContextT&) { in.stack.Push(gpUndefinedValue); }
// The names, not the objects: a following get-variable resolves them.
void In::_FunctionFytActionPushThis(In& in, LocalContextT&) { PushText(in, "this"); }
void In::_FunctionFytActionPushGlobal(In& in, LocalContextT&) { PushText(in, "_global"); }

// Resolves the name at once, against the run's context and its current with target, so no
// get-variable has to follow.
void In::_FunctionFytActionPushThisVariable(In& in, LocalContextT& local)
{
    in.stack.Push(in.getVariable(FytContextValue(local), local.pCurWith, &StringPool::GetString(SC_this), 1, 1, 0));
}

// Before the global object exists this pushes undefined.
void In::_FunctionFytActionPushGlobalVariable(In& in, LocalContextT&)
{
    in.stack.Push(gpGlobalGlobalObject ? gpGlobalGlobalObject : gpUndefinedValue);
}

// Replaces the whole dictionary of the interpreter, not just of this run: FytDictionaryEntry
// checks later indexes against the new count.
void In::_FunctionFytActionDefineDictionary(In& in, LocalContextT& local)
{
    in.constantPool = *FytTakeRecord<FytConstantPool>(local);
}

void In::_FunctionFytActionPushDuplicate(In& in, LocalContextT&) { in.stack.Push(FytInput(in, 0)); }

void In::_FunctionFytActionStackSwap(In& in, LocalContextT&)
{
    // With fewer than two values there is no top[-1] to read, and the stack stays as it is.
    if (in.stack.GetCount() < 2) return;
    FytValue** top = in.stack.m_aElements + in.stack.GetCount() - 1;
    // The pointers trade places within the stack, so no reference count has to change.
    FytValue* a = top[0];
    top[0] = top[-1];
    top[-1] = a;
}

void In::_FunctionFytActionPop(In& in, LocalContextT&)
{
    const long before = in.stack.GetCount();
    // Values beneath the run's start belong to the enclosing run.
    if (before > in.mnStackFrameBase) in.stack.Pop();
    // Deferred values are released here only if the stack held a single value on entry; with more
    // on it they keep waiting.
    if (before == 1 && gpValuesToRelease && gpValuesToRelease->GetNumValues() > 0) gpValuesToRelease->ReleaseValues();
}

// Makes no pop of its own, so the stored value stays on the stack for the code that follows.
// SetRegisterValue drops a number outside the block.
void In::_FunctionFytActionStoreRegister(In& in, LocalContextT& local)
{
    const int32_t n = FytTakeRecord<FytAction_StoreRegister>(local)->nRegister;
    FytScriptFunctionBase::SetRegisterValue(n, FytInput(in, 0));
}
