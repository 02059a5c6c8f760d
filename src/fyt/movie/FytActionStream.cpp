// The stream walk: one routine for both directions. Function bodies, with
// blocks and try blocks lie inline and are walked as ordinary code.
#include "fyt/movie/FytActionStream.h"

#include "fyt/movie/FytActions.h"
#include "fyt/movie/FytMovieFormat.h"
#include "fyt/value/FytPrimitives.h"
#include "fyt/value/FytString.h"
#include "fyt/value/FytStringPool.h"
#include "fyt/value/FytValueVector.h"

namespace {

// Switches one field in place between its stored offset and an address, both relative to base.
// Each field may be visited only once per walk, as nothing in the field tells which state it is
// in.
template <class T> void FytStreamRelocate(T*& field, const void* base, bool back)
{
    field = back ? FytUnResolve(field, base) : FytResolve(field, base);
}

void FytReleaseDeferred()
{
    if (gpValuesToRelease) gpValuesToRelease->ReleaseValues();
}

// Turns a pool's array offset into an address, then each constant index in it into a value. The
// array must be resolved first, since the indices are read through it.
void FytPrepareItems(FytConstantPool* pool, unsigned char* pBase, const FytConstFile* constFile, long* pnCount)
{
    pool->apItems = FytResolve(pool->apItems, pBase);
    for (int i = 0; i < pool->nItems; ++i) {
        // Until it is prepared, the pointer-sized slot holds a plain index into the constant
        // table, not an address.
        const auto index = static_cast<unsigned long>(reinterpret_cast<uintptr_t>(pool->apItems[i]));
        ++*pnCount;
        FytValue* v = FytConstantValue(constFile, index);
        pool->apItems[i] = v;
        if (!v->isString()) v->AddRef();  // pooled strings are counted by the pool
        // Runs for items 0, 16, 32 and so on, which keeps values awaiting release from piling up
        // over a long pool. The item took its own reference just above, so it outlives this.
        if (i % 16 == 0) FytReleaseDeferred();
    }
}

// Gives back what preparing took, a pool user for a string and a reference for any other value,
// and refills the slots with indices.
void FytUnprepareItems(FytConstantPool* pool, unsigned char* pBase, long* pnCount)
{
    for (int i = 0; i < pool->nItems; ++i) {
        FytValue* v = pool->apItems[i];
        if (v->isString())
            StringPool::RemoveFromPool(v->c_string());
        else
            v->Release();
        // The index comes from the running counter, not from the value: with the counter at 5,
        // three items get 5, 6 and 7. The stored bytes return only if the items were numbered
        // consecutively in walk order and the caller starts the counter at the same number.
        pool->apItems[i] = reinterpret_cast<FytValue*>(static_cast<uintptr_t>(*pnCount));
        ++*pnCount;
    }
    // Comes last, because the loop above still needs the array's address.
    pool->apItems = FytUnResolve(pool->apItems, pBase);
}

// Overwrites whatever pool the function gained since preparation, so the record again looks as if
// its opcode had never run. As a signed int the count marker is negative.
void FytMarkFunctionPool(FytConstantPool& pool)
{
    pool.nItems = static_cast<int>(kFytFunctionPoolItemsMarker);
    pool.apItems = reinterpret_cast<FytValue**>(static_cast<uintptr_t>(kFytFunctionPoolArrayMarker));
}

// A parameter's name field: the element itself, or a register parameter's name.
inline const char*& FytParamName(const char*& name) { return name; }
// This overload lets one loop serve both parameter layouts; the register number beside the name is
// left as it is.
inline const char*& FytParamName(FytRegisterParam& param) { return param.szParamName; }

// Both define-function records: the name, the parameter array and each name;
// unpreparing also puts the pool markers back.
template <class Record> void FytRewriteFunction(Record* r, unsigned char* pBase, bool bUnresolve)
{
    // The parameter array must be an address while its names are visited, so it is resolved before
    // the loop and unresolved after it.
    FytStreamRelocate(r->szName, pBase, bUnresolve);
    if (!bUnresolve) r->aszParams = FytResolve(r->aszParams, pBase);
    for (int32_t i = 0; i < r->nParams; ++i) FytStreamRelocate(FytParamName(r->aszParams[i]), pBase, bUnresolve);
    if (bUnresolve) {
        r->aszParams = FytUnResolve(r->aszParams, pBase);
        FytMarkFunctionPool(r->constantPool);
    }
}

}  // namespace

FytValue* FytConstantValue(const FytConstFile* constFile, unsigned long index)
{
    // The index must lie inside the table. A string entry holds an offset from the start of the
    // constant file itself, not from the movie's base.
    const FytConstantTable& entry = constFile->aConstants[index];
    FytValue* v = nullptr;
    switch (entry.eType) {
    case FytVFT_StringValue:
        v = StringPool::GetFromPool(reinterpret_cast<const char*>(constFile) + entry.szString);
        break;
    case FytVFT_None: v = gpUndefinedValue; break;
    case FytVFT_Register: v = FytRegister::Create(entry.nRegister); break;
    case FytVFT_Boolean: v = FytBoolean::Create(entry.bBoolean != 0); break;
    // Negative zero compares equal to 0.0f, so it takes the integer path too.
    case FytVFT_Float:
        // Either zero is pushed as the integer 0.
        v = entry.fFloat == 0.0f ? FytInteger::Create(0) : FytFloat::Create(entry.fFloat);
        break;
    case FytVFT_Integer: v = FytInteger::Create(entry.nInteger); break;
    case FytVFT_Lookup: v = FytLookup::Create(entry.nLookup); break;
    default: break;
    }
    // A kind outside the table, or a number the value tables refuse, still
    // fills its item: the interpreter must never meet an empty one.
    return v ? v : gpUndefinedValue;
}

// The constant file must not be null here, since the shared walk reads null as a request to
// unprepare.
void resolveStream(unsigned char* stream, unsigned char* pBase, FytConstFile* aConstantFile,
                   long* pnCurrentConstantIndex)
{
    _parseStream(stream, pBase, aConstantFile, pnCurrentConstantIndex);
}

void unresolveStream(unsigned char* stream, unsigned char* pBase, long* pnCurrentConstantIndex)
{
    _parseStream(stream, pBase, nullptr, pnCurrentConstantIndex);
}

void _parseStream(unsigned char* stream, unsigned char* pBase, FytConstFile* aConstantFile,
                  long* pnCurrentConstantIndex)
{
    const bool bUnresolve = aConstantFile == nullptr;
    if (!bUnresolve) FytReleaseDeferred();
    unsigned char* p = stream;
    for (;;) {
        // An end byte stops the whole walk, not just a nested block, so an inline function body
        // must not hold one.
        const unsigned op = *p++;
        if (op == FytActionEnd) return;
        const FytOperandForm form = gFytActionInfo[op].form;
        // Padding follows the actual address, so the stream must sit at the same offset modulo 4
        // as when it was laid out. An opcode at 0x1001 has its operand at 0x1004, not 0x1002.
        if (FytOperandIsPadded(form)) p = FytAlign4(p);
        switch (form) {
        case FytOperand_String: {
            auto* r = reinterpret_cast<FytAction_PushString*>(p);
            FytStreamRelocate(r->szStringToBePushed, pBase, bUnresolve);
            break;
        }
        case FytOperand_StringPair: {
            auto* r = reinterpret_cast<FytAction_GetUrl*>(p);
            FytStreamRelocate(r->szUrl, pBase, bUnresolve);
            FytStreamRelocate(r->szWin, pBase, bUnresolve);
            break;
        }
        case FytOperand_Items: {
            auto* pool = reinterpret_cast<FytConstantPool*>(p);
            if (bUnresolve)
                FytUnprepareItems(pool, pBase, pnCurrentConstantIndex);
            else
                FytPrepareItems(pool, pBase, aConstantFile, pnCurrentConstantIndex);
            break;
        }
        case FytOperand_With: {
            auto* r = reinterpret_cast<FytAction_With*>(p);
            // The block starts right after the operand. With the operand's end at 0x1008 and a
            // stored size of 0x20, pEnd becomes 0x1028; unpreparing subtracts 0x1008 and gets 0x20
            // back.
            const uintptr_t operandEnd = reinterpret_cast<uintptr_t>(p + sizeof(FytAction_With));
            const uintptr_t stored = reinterpret_cast<uintptr_t>(r->pEnd);
            r->pEnd = reinterpret_cast<unsigned char*>(bUnresolve ? stored - operandEnd : operandEnd + stored);
            break;
        }
        case FytOperand_Function:
            FytRewriteFunction(reinterpret_cast<FytAction_DefineFunction*>(p), pBase, bUnresolve);
            break;
        case FytOperand_Function2:
            FytRewriteFunction(reinterpret_cast<FytAction_DefineFunction2*>(p), pBase, bUnresolve);
            break;
        case FytOperand_Try: {
            auto* r = reinterpret_cast<FytAction_TryCatchFinallyBlock*>(p);
            // When the exception is caught in a register, the name field is not an offset to
            // rewrite. The flag is the same in both directions, so both walks make the same
            // choice.
            if (!(r->uFlags & FytTryFlag_CatchInRegister)) FytStreamRelocate(r->szCaughtVarName, pBase, bUnresolve);
            break;
        }
        default: break;  // nothing to rewrite (an unlisted opcode counts as one without operand)
        }
        // Steps over the fixed record only, so the next byte read may be the first opcode of a
        // function body, with block or try block.
        p += FytOperandRecordSize(form);
        if (!bUnresolve) FytReleaseDeferred();
    }
}
