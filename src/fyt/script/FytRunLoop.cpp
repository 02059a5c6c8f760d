// The run loop: one prepared stream at a time, each opcode dispatched through
// the table; returns, stream ends and thrown values end a run.
#include "fyt/FytActionInterpreter.h"
#include "fyt/FytRuntime.h"
#include "fyt/movie/FytActions.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/script/FytScriptFunction.h"
#include "fyt/script/FytScriptOps.h"
#include "fyt/value/FytString.h"
#include "fyt/value/FytStringPool.h"
#include "fyt/value/FytValueVector.h"

bool FytActionInterpreter::ENABLE_AGGRESIVE_ZOMBIE_CLEANUP = true;

namespace {

struct FytHandlerTable {
    FunctionTable entries[FytActionInterpreter::kNumOpcodes] = {};
    FytHandlerTable()
    {
#define FYT_INSTALL_HANDLER(name)                                                                                    \
    entries[FytAction##name].mFunctionPointer = &FytActionInterpreter::_FunctionFytAction##name;
        FYT_ALL_HANDLERS(FYT_INSTALL_HANDLER)
#undef FYT_INSTALL_HANDLER
    }
};

const FytHandlerTable sHandlers;

void FytReleaseDeferredValues()
{
    if (gpValuesToRelease && gpValuesToRelease->GetNumValues() > 0) gpValuesToRelease->ReleaseValues();
}

}  // namespace

FunctionTable FytActionInterpreter::sGlobalTable[FytActionInterpreter::kNumOpcodes];

namespace {
// The table is filled before any script can run.
const bool sTableFilled = [] {
    for (int i = 0; i < FytActionInterpreter::kNumOpcodes; ++i)
        FytActionInterpreter::sGlobalTable[i] = sHandlers.entries[i];
    return true;
}();
}  // namespace

const unsigned char* FytActionInterpreter::runStream(const unsigned char* aActionStream, FytCIH* pCurrentContext,
                                                     int nMaxStreamBytes, FytCharacterInst* pParentCharacter)
{
    const bool bounded = nMaxStreamBytes >= 0;
    bool pushedThis = false;
    if (!bounded && pCurrentContext) pushedThis = thisStack.push(pCurrentContext);

    LocalContextT local{};
    local.pInstruction = aActionStream;
    local.pCurrentContext = pCurrentContext;
    const QxStringC& superName = StringPool::GetString(SC_super);
    local.pSuper = getVariable(pCurrentContext, nullptr, &superName, 1, 1, 0);
    local.pParentCharacter = pParentCharacter;
    local.pStreamEnd = bounded ? aActionStream + nMaxStreamBytes : nullptr;

    const int savedBase = mnStackFrameBase;
    mnStackFrameBase = static_cast<int>(stack.GetCount());

    unsigned lastOpcode = FytActionEnd;
    while (!mpThrownValue) {
        if (local.pRemoveWithAt && local.pRemoveWithAt == local.pInstruction) {
            FytSafeRelease(local.pCurWith);
            local.pCurWith = nullptr;
            local.pRemoveWithAt = nullptr;
        }
        if (local.bEncounteredReturn) {
            if (lastOpcode == FytActionEnd && bounded) stack.Push(gpUndefinedValue);
            break;
        }
        if (bounded && local.pInstruction >= local.pStreamEnd) {
            stack.Push(gpUndefinedValue);
            break;
        }
        lastOpcode = *local.pInstruction++;
        const FytActionHandler handler = lastOpcode < kNumOpcodes ? sGlobalTable[lastOpcode].mFunctionPointer : nullptr;
        if (!handler) {
            // An opcode that a prepared stream never holds: the rest cannot be
            // decoded, so the run ends here as at its End.
            lastOpcode = FytActionEnd;
            local.bEncounteredReturn = true;
            continue;
        }
        handler(*this, local);
    }
    // A with block or target still set when the run ends goes with it.
    FytSafeRelease(local.pCurWith);
    local.pCurWith = nullptr;

    const long base = mnStackFrameBase;
    if (stack.GetCount() > base) {
        if (bounded) {
            // The result is the value on top (what Return left, or the undefined
            // value of the stream's end), whatever the code left beneath it.
            FytValue* result = stack.stackAt(0);
            result->AddRef();
            stack.Pop(stack.GetCount() - base);
            stack.PushNoInc(result);
        } else {
            stack.Pop(stack.GetCount() - base);
        }
    }
    mnStackFrameBase = savedBase;
    if (pushedThis) thisStack.pop();
    if (stack.GetCount() == 0 || (stack.GetCount() == 1 && stack.stackAt(0) == gpUndefinedValue))
        FytReleaseDeferredValues();
    return local.pInstruction;
}

void* FytActionInterpreter::PrepareForExecution(FytActionSetup*) { return FytScriptFunctionBase::PushStaticData(); }

void FytActionInterpreter::CleanupAfterExecution(void* token, FytActionSetup*)
{
    if (mpThrownValue) {
        FytValue* thrown = mpThrownValue;
        mpThrownValue = nullptr;
        thrown->Release();
    }
    FytScriptFunctionBase::PopStaticData(token);
}

// The helpers every handler family shares.

void FytPopInputs(FytActionInterpreter& in, long k)
{
    const long n = k < in.stack.GetCount() ? k : in.stack.GetCount();
    in.stack.SafePop(n);
}

void FytReplaceInputs(FytActionInterpreter& in, long k, FytValue* result)
{
    if (!result) result = gpUndefinedValue;
    result->AddRef();
    FytPopInputs(in, k);
    if (!in.stack.PushNoInc(result)) result->Release();
}

void FytDrainWhenEmpty(const FytActionInterpreter& in)
{
    if (in.stack.GetCount() == 0) FytReleaseDeferredValues();
}

const QxStringC& FytNameOf(const FytValue* v, QxStringC& scratch)
{
    if (v->isString()) return v->c_string() ? v->c_string()->str : v->Get_ToString(scratch);
    return v->Get_ToString(scratch);
}

FytValue* FytContextValue(const LocalContextT& local) { return local.pCurrentContext; }
