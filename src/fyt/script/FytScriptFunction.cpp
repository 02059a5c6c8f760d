/*
 * Keeps the state that surrounds a script function call: its locals, its registers and the clip it
 * is bound to. SetupBeforeExecution puts the caller's locals aside, SetArgument then fills locals
 * or registers, and CleanupAfterExecution brings the caller's state back. A locals frame is made
 * only on the first local write or when a nested function needs one as its closure. The current
 * frame and the register window are static and shared by all functions, so setups and cleanups
 * must nest strictly, each pair using the same state record.
 */
#include "fyt/movie/FytTarget.h"
#include "fyt/script/FytScriptFunction.h"

#include "fyt/FytPool.h"
#include "fyt/movie/FytActions.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/value/FytBuiltIns.h"
#include "fyt/value/FytStringPool.h"

// Holds a counted reference to the current activation's locals; null until that activation needs a
// frame.
FytFrameStack* FytScriptFunctionBase::spFrameStack = nullptr;
FytValue** FytScriptFunctionBase::spRegBlockBase = nullptr;
// Register n of the current activation lives at this address plus n.
FytValue** FytScriptFunctionBase::spRegBlockCurrentFrameBase = nullptr;
// One more than the highest register written in the current window. PushStaticData starts the next
// window this many slots further on.
int FytScriptFunctionBase::snRegBlockCurrentFrameCount = 0;
int FytScriptFunctionBase::snRegisterBlockSize = 0;

namespace {

constexpr long kFunctionHashSize = 8;
constexpr long kDefaultFrameStackSize = 4;
constexpr int kMaxScopeDepth = 1024;  // a scope cycle ends the walk

// Gives undefined for a null owner or a missing child. SetRegisterValue ignores null, so passing
// null on would leave the register unset.
FytValue* LookUpOn(FytValue* where, const QxStringC& name)
{
    FytValue* v = where ? where->findChild(&name, nullptr, false) : nullptr;
    return v ? v : gpUndefinedValue;
}

// The index of register n, or -1 past the block.
long RegisterIndex(int n)
{
    // With a window starting at slot 5 of a 12-slot block, register 6 maps to index 11 and
    // register 7 gives -1.
    if (!FytScriptFunctionBase::spRegBlockBase || n < 0) return -1;
    const long index = (FytScriptFunctionBase::spRegBlockCurrentFrameBase - FytScriptFunctionBase::spRegBlockBase) + n;
    return index < FytScriptFunctionBase::snRegisterBlockSize ? index : -1;
}

}  // namespace

// --- frame stacks ---------------------------------------------------------------

FytFrameStack::FytFrameStack(FytFrameStack* parent, long hashSize)
    : FytValueWithHash(FytVFT_FrameStack, hashSize), mpParentScope(parent)
{
    // The counted reference keeps the outer locals alive after the activation that made them has
    // ended.
    FytSafeAddRef(parent);
}

void FytFrameStack::DestroyGCPointers()
{
    FytValueWithHash::DestroyGCPointers();
    // The member is cleared before the release, so anything the release sets off finds no parent
    // here and can't drop it twice.
    FytFrameStack* parent = mpParentScope;
    mpParentScope = nullptr;
    FytSafeRelease(parent);
}

void FytFrameStack::RegisterReferences()
{
    if (mpParentScope) {
        FytValue* v = mpParentScope;
        FytRegisterReference(this, v, "ParentScope", 0);
        // The pointer is read back after registration, and kept only if it still refers to a frame
        // stack; otherwise the chain ends here.
        mpParentScope = v && v->getVtblIndex() == FytVFT_FrameStack ? static_cast<FytFrameStack*>(v) : nullptr;
    }
    FytValueWithHash::RegisterReferences();
}

void FytFrameStack::SetInLocalScope(const QxStringC* name, FytValue* value) { Set(name, value); }

FytValue* FytFrameStack::GetInScopeChain(const QxStringC* name) const
{
    const FytFrameStack* frame = this;
    for (int depth = 0; frame && depth < kMaxScopeDepth; ++depth, frame = frame->mpParentScope)
        if (FytValue* hit = frame->Lookup(name)) return hit;
    return nullptr;
}

bool FytFrameStack::SetWhereExistsInScopeChain(const QxStringC* name, FytValue* value)
{
    FytFrameStack* frame = this;
    for (int depth = 0; frame && depth < kMaxScopeDepth; ++depth, frame = frame->mpParentScope) {
        // Tests for the key, not the value, so a variable that holds undefined still takes the
        // write instead of letting it pass to an outer frame.
        if (frame->mNativeHash.HashFindKey(*name) >= 0) {
            frame->Set(name, value);
            return true;
        }
    }
    // Nothing was written; the caller has to decide where a new variable goes.
    return false;
}

// --- the function base ----------------------------------------------------------

FytScriptFunctionBase::FytScriptFunctionBase(FytVirtualFunctionTable_Indices kind, FytScriptFunctionBase* creator,
                                             FytCIH* clip, bool withPrototype)
    : FytObject(kind, kFunctionHashSize), mpCIH(nullptr), mpParentAnim(nullptr), mpCreatorScope(nullptr),
      mnFrameStackReserve(0)
{
    mpCIH = clip;
    FytSafeAddRef(clip);
    if (creator) {
        // The creator's frame is made now even if it has no locals yet. Locals it sets later then
        // land in the same frame, where the new function can see them.
        mpCreatorScope = creator->CreatingNestedFunction();
        FytSafeAddRef(mpCreatorScope);
    }
    BindToClip(clip);
    // Duplicate passes false, because CopyFrom gives the copy the prototype of its source.
    if (withPrototype) {
        if (auto* proto = new FytPrototype()) {
            proto->mNativeHash.Set__Proto__(gpObjectPrototype);
            mNativeHash.SetPrototype(proto);
        }
    }
}

// Picks the root animation of the clip. With no usable clip, or while init actions run, it falls
// back to the animation at level 0, and mpParentAnim stays null if that isn't a clip either.
void FytScriptFunctionBase::BindToClip(FytCIH* clip)
{
    FytCIH* anim = nullptr;
    if (clip && clip->isCIH(false) && !gFytActionInterpreter.bRunningInitActions) anim = clip->GetRootAnimation();
    if (!anim) {
        FytValue* level0 = _FytGetAnimationAtLevel(0);
        anim = level0 && level0->isCIH(false) ? static_cast<FytCIH*>(level0) : nullptr;
    }
    mpParentAnim = anim;
    if (anim) {
        // The reference and the zombie count are taken together; DestroyGCPointers gives both
        // back.
        anim->AddRef();
        anim->IncZombieCount();
    }
}

void FytScriptFunctionBase::CopyFrom(const FytScriptFunctionBase& other)
{
    // Overwrites the scope without releasing an old one, so the target must have been built with a
    // null creator, as Duplicate does.
    mpCreatorScope = other.mpCreatorScope;
    FytSafeAddRef(mpCreatorScope);
    mNativeHash.SetPrototype(other.mNativeHash.mpPrototype);
    mNativeHash.Set__Proto__(other.mNativeHash.mp__proto__);
}

void FytScriptFunctionBase::DestroyGCPointers()
{
    FytObject::DestroyGCPointers();
    // All three pointers are moved to locals and cleared before any release, so code run by a
    // release can't reach them through this function.
    FytFrameStack* scope = mpCreatorScope;
    FytCIH* clip = mpCIH;
    FytCIH* anim = mpParentAnim;
    mpCreatorScope = nullptr;
    mpCIH = mpParentAnim = nullptr;
    // The zombie count goes down while the reference is still held, since the release below may be
    // the last.
    if (anim && anim->getVtblIndex() == FytVFT_CharacterInstHandle) anim->DecZombieCount();  // not the empty clip
    FytSafeRelease(scope);
    FytSafeRelease(clip);
    FytSafeRelease(anim);
}

void FytScriptFunctionBase::RegisterReferences()
{
    FytObject::RegisterReferences();
    if (mpCreatorScope) {
        FytValue* v = mpCreatorScope;
        FytRegisterReference(this, v, "ParentScope", 0);
        mpCreatorScope = v && v->getVtblIndex() == FytVFT_FrameStack ? static_cast<FytFrameStack*>(v) : nullptr;
    }
    FytRegisterClip(this, mpCIH, "CIH");
    FytRegisterClip(this, mpParentAnim, "ParentAnim");
}

// Parks the caller's frame in the state record and starts without one. No register window is
// opened here; the null base records that.
void FytScriptFunctionBase::SetupBeforeExecution(_FytScriptFunctionState& state, FytValue*, FytValue*, FytValue*)
{
    state.mpFrameStack = spFrameStack;
    state.mpRegBlockPreviousFrameBase = nullptr;
    spFrameStack = nullptr;
}

void FytScriptFunctionBase::CleanupAfterExecution(_FytScriptFunctionState& state)
{
    if (FytFrameStack* frame = spFrameStack) {
        // The table size this frame grew to is remembered, so that CreateFrameStack can start the
        // next activation's frame at that size.
        mnFrameStackReserve = static_cast<uint16_t>(frame->mNativeHash.mnTotalSize);
        spFrameStack = nullptr;
        // Drops only the activation's own reference; a closure made during the call keeps the
        // frame alive.
        frame->Release();
    }
    spFrameStack = state.mpFrameStack;
}

// Works on the activation running now, whichever function object it is called on.
FytFrameStack* FytScriptFunctionBase::CreatingNestedFunction()
{
    if (!spFrameStack) CreateFrameStack();
    return spFrameStack;
}

FytFrameStack* FytScriptFunctionBase::CreateFrameStack()
{
    auto* running = gFytActionInterpreter.mpCurrentFunction;
    // A function without a remembered size starts with the default of 4.
    const long size = running && running->mnFrameStackReserve ? running->mnFrameStackReserve : kDefaultFrameStackSize;
    // The parent is the scope where the running function was defined, not its caller's frame,
    // which makes scoping lexical. At frame level there is no parent.
    auto* frame = new FytFrameStack(running ? running->mpCreatorScope : nullptr, size);
    if (!frame) return nullptr;
    // This reference belongs to spFrameStack. It is taken before the old frame is released, and a
    // failed creation leaves the old frame in place.
    frame->AddRef();
    FytSafeRelease(spFrameStack);
    spFrameStack = frame;
    return frame;
}

// --- registers ------------------------------------------------------------------

bool FytScriptFunctionBase::InitializeStaticData(const FytInitParmsT& params)
{
    // A block left from an earlier call is released first, so calling this again doesn't leak it.
    // A size of zero or less then leaves no registers at all.
    ShutdownStaticData();
    if (params.iRegArraySize <= 0) return false;
    const long bytes = params.iRegArraySize * static_cast<long>(sizeof(FytValue*));
    spRegBlockBase = static_cast<FytValue**>(gpNonGCPoolManager->Allocate(bytes));
    if (!spRegBlockBase) return false;
    snRegisterBlockSize = params.iRegArraySize;
    for (int i = 0; i < snRegisterBlockSize; ++i) spRegBlockBase[i] = gpUndefinedValue;
    spRegBlockCurrentFrameBase = spRegBlockBase;
    snRegBlockCurrentFrameCount = 0;
    return true;
}

void FytScriptFunctionBase::ShutdownStaticData()
{
    if (spRegBlockBase) {
        for (int i = 0; i < snRegisterBlockSize; ++i) {
            FytValue* v = spRegBlockBase[i];
            // The slot is emptied before its value is released, so a destructor that reads
            // registers doesn't find the dying value.
            spRegBlockBase[i] = nullptr;
            if (v != gpUndefinedValue) FytSafeRelease(v);
        }
        // The byte count must match the one allocated, so snRegisterBlockSize may be reset only
        // after this call.
        gpNonGCPoolManager->Deallocate(spRegBlockBase, snRegisterBlockSize * static_cast<long>(sizeof(FytValue*)));
    }
    spRegBlockBase = spRegBlockCurrentFrameBase = nullptr;
    snRegisterBlockSize = snRegBlockCurrentFrameCount = 0;
    FytFrameStack* frame = spFrameStack;
    spFrameStack = nullptr;
    FytSafeRelease(frame);
}

// Opens a window just past the registers in use. If the caller's window starts at slot 0 and uses
// 5 registers, the new one starts at slot 5 with a count of 0. The returned base must go back to
// PopStaticData.
void* FytScriptFunctionBase::PushStaticData()
{
    FytValue** saved = spRegBlockCurrentFrameBase;
    if (spRegBlockCurrentFrameBase) spRegBlockCurrentFrameBase += snRegBlockCurrentFrameCount;
    snRegBlockCurrentFrameCount = 0;
    return saved;
}

void FytScriptFunctionBase::PopStaticData(void* savedFrameBase)
{
    // Only slots up to the highest one written are reset, and this must happen before the base
    // moves, because RegisterIndex counts from the current base.
    for (int i = 0; i < snRegBlockCurrentFrameCount; ++i) {
        const long index = RegisterIndex(i);
        if (index < 0) break;
        FytValue* old = spRegBlockBase[index];
        spRegBlockBase[index] = gpUndefinedValue;
        FytSafeRelease(old);
    }
    auto* saved = static_cast<FytValue**>(savedFrameBase);
    // The caller's count isn't saved but recovered from the distance between the windows: slot 5
    // minus slot 0 gives back 5. This holds only if windows are closed in the reverse order of
    // opening.
    snRegBlockCurrentFrameCount = saved ? static_cast<int>(spRegBlockCurrentFrameBase - saved) : 0;
    spRegBlockCurrentFrameBase = saved;
}

void FytScriptFunctionBase::SetRegisterValue(int n, FytValue* value)
{
    const long index = RegisterIndex(n);
    if (index < 0 || !value) return;
    // Writing register 4 in a fresh window sets the count to 5, so a nested window can't overlap
    // it and PopStaticData will clear it.
    if (n + 1 > snRegBlockCurrentFrameCount) snRegBlockCurrentFrameCount = n + 1;
    // The new value is retained before the old one is released; otherwise storing the same value
    // again could free it.
    value->AddRef();
    FytValue* old = spRegBlockBase[index];
    spRegBlockBase[index] = value;
    FytSafeRelease(old);
}

FytValue* FytScriptFunctionBase::GetRegisterValue(int n)
{
    const long index = RegisterIndex(n);
    FytValue* v = index < 0 ? nullptr : spRegBlockBase[index];
    // An empty slot reads undefined too, so callers never get null.
    return v ? v : gpUndefinedValue;
}

// --- the running function's scopes ------------------------------------------------

namespace {

// An activation that has made no locals frame yet starts its lookups at its closure; at frame
// level there may be no scope at all.
FytFrameStack* FirstScope()
{
    if (FytScriptFunctionBase::spFrameStack) return FytScriptFunctionBase::spFrameStack;
    auto* running = gFytActionInterpreter.mpCurrentFunction;
    return running ? running->mpCreatorScope : nullptr;
}

}  // namespace

FytValue* FytScriptFunctionBase::GetInScopeChain(const QxStringC* name)
{
    FytFrameStack* first = FirstScope();
    return first ? first->GetInScopeChain(name) : nullptr;
}

bool FytScriptFunctionBase::SetWhereExistsInScopeChain(const QxStringC* name, FytValue* value)
{
    FytFrameStack* first = FirstScope();
    return first && first->SetWhereExistsInScopeChain(name, value);
}

bool FytScriptFunctionBase::ExistsInLocalScope(const QxStringC* name)
{
    FytFrameStack* first = FirstScope();
    // Looks in one frame only, without walking outward. While the activation has no frame, that
    // one is the creator's scope.
    return first && first->mNativeHash.HashFindKey(*name) >= 0;
}

void FytScriptFunctionBase::SetInLocalScope(const QxStringC* name, FytValue* value)
{
    // The first local write creates the frame; if that fails, the write is dropped.
    FytFrameStack* frame = spFrameStack ? spFrameStack : CreateFrameStack();
    if (frame) frame->SetInLocalScope(name, value);
}

// --- the three kinds ----------------------------------------------------------------

FytScriptFunction1::FytScriptFunction1(FytScriptFunctionBase* creator, FytAction_DefineFunction* record, FytCIH* clip,
                                       bool withPrototype)
    : FytScriptFunctionBase(FytVFT_ScriptFunction1, creator, clip, withPrototype), mpFunction(record)
{
}

FytScriptFunctionBase* FytScriptFunction1::Duplicate(FytCIH* clip) const
{
    // The null creator keeps the constructor from capturing the scope running now; CopyFrom hands
    // over the original closure instead. The copy shares the record but is bound to the new clip.
    auto* copy = new FytScriptFunction1(nullptr, mpFunction, clip, false);
    if (copy) copy->CopyFrom(*this);
    return copy;
}

const char* FytScriptFunction1::GetName() const { return mpFunction->szName; }
int FytScriptFunction1::GetNumArguments() const { return mpFunction->nParams; }
const unsigned char* FytScriptFunction1::GetByteCodeBase() const
{
    // The code begins directly behind the record, so the pointer is valid only as long as the
    // record's memory.
    return reinterpret_cast<const unsigned char*>(mpFunction) + sizeof(FytAction_DefineFunction);
}
int FytScriptFunction1::GetByteCodeSize() const { return mpFunction->nCodeSize; }
const FytConstantPool& FytScriptFunction1::GetConstantPool() const { return mpFunction->constantPool; }

void FytScriptFunction1::SetArgument(FytValue* value, int i)
{
    // Arguments beyond the declared parameters are ignored, as is a parameter without a name.
    if (i < 0 || i >= mpFunction->nParams || !mpFunction->aszParams[i]) return;
    const QxStringC name(mpFunction->aszParams[i]);
    // Goes to the current frame, so arguments must be set after SetupBeforeExecution; earlier they
    // would land among the caller's locals.
    SetInLocalScope(&name, value);
}

FytScriptFunction2::FytScriptFunction2(FytScriptFunctionBase* creator, FytAction_DefineFunction2* record, FytCIH* clip,
                                       bool withPrototype)
    : FytScriptFunctionBase(FytVFT_ScriptFunction2, creator, clip, withPrototype), mpFunction(record)
{
}

FytScriptFunctionBase* FytScriptFunction2::Duplicate(FytCIH* clip) const
{
    // As in FytScriptFunction1, the closure and prototype come from CopyFrom, not from the
    // constructor.
    auto* copy = new FytScriptFunction2(nullptr, mpFunction, clip, false);
    if (copy) copy->CopyFrom(*this);
    return copy;
}

const char* FytScriptFunction2::GetName() const { return mpFunction->szName; }
int FytScriptFunction2::GetNumArguments() const { return mpFunction->nParams; }
const unsigned char* FytScriptFunction2::GetByteCodeBase() const
{
    return reinterpret_cast<const unsigned char*>(mpFunction) + sizeof(FytAction_DefineFunction2);
}
int FytScriptFunction2::GetByteCodeSize() const { return mpFunction->nCodeSize; }
const FytConstantPool& FytScriptFunction2::GetConstantPool() const { return mpFunction->constantPool; }

void FytScriptFunction2::SetArgument(FytValue* value, int i)
{
    if (i < 0 || i >= mpFunction->nParams) return;
    const FytRegisterParam& param = mpFunction->aszParams[i];
    // Register 0 marks a parameter that is passed by name. Any other number puts the value in a
    // register, and no local is made for it.
    if (param.nRegister != 0) {
        SetRegisterValue(static_cast<int>(param.nRegister), value);
    } else if (param.szParamName) {
        const QxStringC name(param.szParamName);
        SetInLocalScope(&name, value);
    }
}

void FytScriptFunction2::SetupBeforeExecution(_FytScriptFunctionState& state, FytValue* pContext,
                                              FytValue* pOverrideThis, FytValue* pOverrideSuper)
{
    FytScriptFunctionBase::SetupBeforeExecution(state, pContext, pOverrideThis, pOverrideSuper);
    // Must follow the base call, which sets this field to null.
    state.mpRegBlockPreviousFrameBase = static_cast<FytValue**>(PushStaticData());
    const unsigned flags = static_cast<uint16_t>(mpFunction->nFlags);
    // Numbering starts at 1 and moves on only for flags that are set, so the order of these tests
    // fixes which register the code finds each value in. Flags of 0x0041 put this in register 1
    // and _root in register 2.
    int next = 1;
    if (flags & 0x0001) SetRegisterValue(next++, pOverrideThis ? pOverrideThis : LookUpOn(mpCIH, "this"));
    // This flag takes up a register even though it holds undefined; without it the later values
    // would shift down by one.
    if (flags & 0x0004) SetRegisterValue(next++, gpUndefinedValue);
    if (flags & 0x0010) {
        // The override wins, then what the context gives, then the lookup on the bound clip.
        FytValue* super = pOverrideSuper;
        if (!super) {
            super = pContext ? pContext->findChild(&StringPool::GetString(SC_super), nullptr, false) : nullptr;
            if (!super || !super->getIsDefined()) super = LookUpOn(mpCIH, "super");
        }
        SetRegisterValue(next++, super);
    }
    if (flags & 0x0040) SetRegisterValue(next++, LookUpOn(mpCIH, "_root"));
    if (flags & 0x0080) SetRegisterValue(next++, LookUpOn(mpCIH, "_parent"));
    if (flags & 0x0100) SetRegisterValue(next++, gpGlobalGlobalObject ? gpGlobalGlobalObject : gpUndefinedValue);
}

void FytScriptFunction2::CleanupAfterExecution(_FytScriptFunctionState& state)
{
    // The locals go first, while the window is still open; closing it then resets the registers
    // used and returns to the caller's window.
    FytScriptFunctionBase::CleanupAfterExecution(state);
    PopStaticData(state.mpRegBlockPreviousFrameBase);
}

// Keeps the code and name as bare pointers, so both must outlive this object, while the pool
// record is a member of its own. No prototype is made.
FytScriptFunctionByteCodeBlock::FytScriptFunctionByteCodeBlock(const unsigned char* code, int size,
                                                               const FytConstantPool& pool, const char* name,
                                                               FytCIH* clip, FytScriptFunctionBase* creator)
    : FytScriptFunctionBase(FytVFT_ScriptFunctionByteCodeBlock, creator, clip, false), mpByteCodeBase(code),
      mnByteCodeSize(size), mpName(name), mConstantPool(pool)
{
}

FytValue* FytCurrentFunctionParentAnim()
{
    FytScriptFunctionBase* running = gFytActionInterpreter.mpCurrentFunction;
    // The pointer is returned without a new reference.
    return running ? running->mpParentAnim : nullptr;
}
