/*
 * Implements what script values of every kind share: the packed header word, the reference count
 * and the conversions to numbers, booleans and text. A new value normally starts with no
 * references and waits in gpValuesToRelease, so it outlives the next drain only if somebody takes
 * a reference. Release sends a value back to that queue, deletes it at once or leaves it to the
 * collector, depending on its header bits and the suspend flag. The conversions branch on the kind
 * stored in the header, and the pool operators at the end supply the memory.
 */
#include "fyt/value/FytValue.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fyt/value/FytDate.h"
#include "fyt/value/FytError.h"
#include "fyt/value/FytPrimitives.h"
#include "fyt/value/FytStringObject.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/FytPool.h"
#include "fyt/FytRuntime.h"
#include "fyt/value/FytArray.h"
#include "fyt/value/FytBuiltIns.h"
#include "fyt/value/FytNativeHash.h"
#include "fyt/value/FytObject.h"
#include "fyt/value/FytString.h"
#include "fyt/value/FytStringPool.h"
#include "fyt/value/FytValueVector.h"

FytValue* gpUndefinedValue = nullptr;
FytValueVector* gpValuesToRelease = nullptr;
// While set, a collected value whose count falls to zero is neither queued nor deleted by Release.
bool FytValue::sbSuspendRefcountDeletions = false;
FytReferenceRegistrationCb FytValue::sReferenceRegistrationCb = nullptr;
void* FytValue::spPendingAllocatedBlock = nullptr;

namespace {

// Indexed by kind, so the order must follow the enum; the array size ties it to FytVFT_NumVFTs.
const char* const kFytKindClassNames[FytVFT_NumVFTs] = {
    nullptr,          "String",        "Property",       "None",           "Register",
    "Boolean",        "Float",         "Integer",        "Lookup",         "NativeFunction",
    "FrameStack",     "Extern",        "CharacterInstHandle", "Sound",     "Array",
    "Math",           "Key",           "Global",         "ScriptColor",    "Object",
    "Prototype",      "Date",          "MovieClip",      "Mouse",          "XmlNode",
    "Xml",            "XmlAttributes", "LoadVars",       "TextFormat",     "Extension",
    "GlobalExtension", "Stage",        "Error",          "String",         "Function",
    "Function",       "Function",      "None",           "MovieClipLoader", "FytUtils",
};

bool IsStringValueKind(int kind) { return kind == FytVFT_StringValue || kind == FytVFT_StringObject; }

// The text of a string value or string object (empty when there is none).
const char* StringValueText(const FytValue* v)
{
    const FytString* s = v->c_string();
    return s ? s->str.c_str() : "";
}

}  // namespace

int32_t FytFloatToInteger(float f)
{
    // The limits are tested before the cast, because casting an out-of-range float is undefined in
    // C++. 2147483647 has no exact float, so the upper test uses 2147483648 with >=. The lower
    // limit is exact and itself valid, hence the plain <. So 3e9 gives 2147483647 and -2.7 gives
    // -2.
    if (f != f) return INT32_MIN;
    if (f >= 2147483648.0f) return INT32_MAX;
    if (f < -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(f);
}

void FytValue::InitHeader(FytVirtualFunctionTable_Indices kind, bool queue)
{
    // The collected pool marks its blocks; a value only keeps that mark.
    const bool allocatedBlock = spPendingAllocatedBlock == this;
    // Cleared once matched, so that a later value does not take this mark for its own.
    if (allocatedBlock) spPendingAllocatedBlock = nullptr;
    // The assignment also zeroes the reference count, the root count and the collector mark.
    mnValueData = (uint32_t(kind) & kValueTypeMask) | kIsDefined | kAllowsDelayedDeletion;
    if (allocatedBlock) mnValueData |= kIsAllocated;
    if (!queue) return;
    switch (kind) {
    // These kinds start with no references but are not queued, so a drain does not remove them
    // before their first holder arrives.
    case FytVFT_Prototype:
    case FytVFT_ScriptFunction1:
    case FytVFT_ScriptFunction2:
    case FytVFT_NativeFunction:
    case FytVFT_Extension:
        break;
    default:
        // A new value dies at the next drain unless somebody takes a reference.
        SetReleaseAtEnd();
        // Without a queue the bit has to come off again: Release takes it to mean that the value
        // is already queued and would return without deleting it.
        if (gpValuesToRelease) gpValuesToRelease->PushValue(this);
        else ClearReleaseAtEnd();
        break;
    }
}

FytValue::FytValue(FytVirtualFunctionTable_Indices kind) { InitHeader(kind, true); }

// Values built this way are not queued and do not allow delayed deletion, so Release deletes them
// as soon as the count reaches zero, unless collection has suspended that.
FytValue::FytValue(FytVirtualFunctionTable_Indices kind, CIH_ONLY_T)
{
    InitHeader(kind, false);
    SetAllowDelayedDeletion(false);
}

FytValue::~FytValue() {}

void FytValue::setRefCount(uint32_t n)
{
    // The count saturates at 4095 and the hit bit records that the true number is lost.
    if (n > kMaxRefCount) {
        mnValueData |= kMaxRefCountHit;
        n = kMaxRefCount;
    }
    mnValueData = (mnValueData & ~kRefCountMask) | (n << kRefCountShift);
}

FytVirtualFunctionTable_Indices FytValue::getVtblIndex() const
{
    // A signed 7-bit field.
    int kind = static_cast<int>(mnValueData & kValueTypeMask);
    // Sign extension: 0x7F reads as -1, while the enum's kinds, 0 to 39, lie below 0x40 and are
    // unchanged.
    if (kind & 0x40) kind -= 0x80;
    return static_cast<FytVirtualFunctionTable_Indices>(kind);
}

void FytValue::AddRef()
{
    const uint32_t n = getRefCount() + 1;
    // The count can stand at 4095 and still be exact; it is the 4096th reference that sets the hit
    // bit.
    if (n > kMaxRefCount) {
        mnValueData |= kMaxRefCountHit;
        setRefCount(kMaxRefCount);
    } else {
        setRefCount(n);
    }
}

void FytValue::Release()
{
    // Once the count has overflowed it cannot show when the last holder leaves, so Release no
    // longer frees the value.
    if (getMaxRefCountHit()) return;
    // The mask keeps the subtraction inside the 12-bit field: from 0 it wraps to 4095 and does not
    // borrow from the flag bits above.
    const uint32_t n = (getRefCount() - 1) & kMaxRefCount;
    mnValueData = (mnValueData & ~kRefCountMask) | (n << kRefCountShift);
    if (n != 0) return;
    if (sbSuspendRefcountDeletions && IsGarbageCollected()) return;
    if (getMaxRefCountHit()) {
        setRefCount(kMaxRefCount);
        return;
    }
    if (!GetAllowDelayedDeletion()) {
        ForceDelete();
        return;
    }
    // A value already in the queue needs no second entry. A new value that gains and loses a
    // holder before the drain ends here.
    if (IsReleaseAtEnd()) return;
    // With no room to wait, deletion happens now, so a caller must not use the value after
    // releasing what may be its last reference.
    if (!gpValuesToRelease || gpValuesToRelease->IsVectorFull()) {
        ForceDelete();
        return;
    }
    SetReleaseAtEnd();
    gpValuesToRelease->PushValue(this);
}

void FytReleaseToResult(FytValue* v)
{
    if (!v) return;
    // Only one case needs special care: a last reference to a value that does not allow delayed
    // deletion, which Release would delete on the spot. The others take the normal path.
    if (v->getMaxRefCountHit() || v->getRefCount() != 1 || v->GetAllowDelayedDeletion()) {
        v->Release();
        return;
    }
    // Setting the count directly avoids that deletion; the value then waits in the queue with no
    // holders.
    v->setRefCount(0);
    if (!v->IsReleaseAtEnd() && gpValuesToRelease && !gpValuesToRelease->IsVectorFull()) {
        v->SetReleaseAtEnd();
        gpValuesToRelease->PushValue(v);
    }
}

const char* FytValue::GetClassName() const
{
    FytNativeHash* hash = GetNativeHashVirtual();
    // A name set on the prototype wins over the built-in name of the kind, so instances sharing a
    // prototype share its class name.
    if (hash && hash->mpPrototype) {
        if (const char* name = hash->mpPrototype->GetClassName()) return name;
    }
    const int kind = getVtblIndex();
    if (kind < 0 || kind >= FytVFT_NumVFTs) return nullptr;
    return kFytKindClassNames[kind];
}

void FytValue::SetClassName(const char* name)
{
    FytNativeHash* hash = GetNativeHashVirtual();
    // The name is stored on the prototype, not on this value. Without a prototype the call has no
    // effect.
    if (hash && hash->mpPrototype) hash->mpPrototype->SetClassName(name);
}

FytNativeHash* FytValue::GetNativeHashVirtual() const { return nullptr; }
bool FytValue::ContainsNativeHashVirtual() const { return false; }
int FytValue::GetHasClass() const { return 0; }
void FytValue::SetHasClass(int) {}
FytValue* FytValue::objectMemberLookup(FytValue*, const QxStringC*) const { return nullptr; }
int FytValue::objectMemberSet(FytValue*, const QxStringC*, FytValue*) { return 0; }
void FytValue::DeleteThis() { delete this; }
void FytValue::PreDestroy() {}
void FytValue::DestroyGCPointers() {}

void FytValue::ForceDelete()
{
    // The order counts: PreDestroy runs while the value still has its references,
    // DestroyGCPointers then gives them up, and the memory goes last.
    PreDestroy();
    DestroyGCPointers();
    delete this;
}

void FytValue::RegisterReferences() {}

// True for string objects as well, so follow it with c_string, not with a cast to FytString.
bool FytValue::isString() const { return IsStringValueKind(getVtblIndex()) && getIsDefined(); }

bool FytValue::isScriptFunction() const
{
    const int kind = getVtblIndex();
    // Relies on the three function kinds, 34 to 36, being adjacent in the enum.
    return kind >= FytVFT_ScriptFunction1 && kind <= FytVFT_ScriptFunctionByteCodeBlock && getIsDefined();
}

bool FytValue::isCIH(bool evenUndefined) const
{
    const int kind = getVtblIndex();
    // FytVFT_CIHNone passes whatever its defined bit says; for the other kind evenUndefined
    // decides.
    return (kind == FytVFT_CharacterInstHandle && (evenUndefined || getIsDefined())) || kind == FytVFT_CIHNone;
}

FytString* FytValue::c_string() const
{
    if (getVtblIndex() == FytVFT_StringValue) return const_cast<FytString*>(static_cast<const FytString*>(this));
    // Gives null when this is neither a string nor a string object that holds one, so callers have
    // to test the result.
    return static_cast<FytString*>(FytStringObjectGetString(this));
}

bool FytValue::CanCreateScriptObject() const
{
    switch (getVtblIndex()) {
    case FytVFT_StringValue:
    case FytVFT_NativeFunction:
    case FytVFT_Sound:
    case FytVFT_Array:
    case FytVFT_ScriptColour:
    case FytVFT_Object:
    case FytVFT_Date:
    case FytVFT_MovieClip:
    case FytVFT_Xml:
    case FytVFT_LoadVars:
    case FytVFT_TextFormat:
    case FytVFT_Error:
    case FytVFT_StringObject:
    case FytVFT_ScriptFunction1:
    case FytVFT_ScriptFunction2:
    case FytVFT_MovieClipLoader:
        return true;
    default:
        return false;
    }
}

bool FytValue::isMCInParentChain() const
{
    // The movie clip prototype counts as its own descendant. Otherwise the walk follows __proto__
    // links until it meets that prototype, the Object prototype or the end of the chain.
    if (this == gpGlobalMovieclipPrototype) return true;
    const FytValue* v = this;
    // The bound ends the walk if the links form a circle.
    for (int guard = 0; guard < 1024; ++guard) {
        FytNativeHash* hash = v->GetNativeHashVirtual();
        if (!hash) return false;
        FytValue* proto = hash->mp__proto__;
        if (!proto) return false;
        if (proto == gpGlobalMovieclipPrototype) return true;
        if (proto == gpGlobalObjectPrototype) return false;
        v = proto;
    }
    return false;  // a __proto__ cycle
}

int32_t FytValue::toInteger() const
{
    if (!getIsDefined()) return 0;
    const int kind = getVtblIndex();
    if (IsStringValueKind(kind)) {
        const char* s = StringValueText(this);
        // Only a lower-case 0x followed by at least one character is read as hexadecimal: "0x1F"
        // gives 31. Other text goes to atoi, so "12abc" gives 12 and "abc" gives 0.
        if (s[0] == '0' && s[1] == 'x' && s[2]) return static_cast<int32_t>(std::strtol(s, nullptr, 16));
        return std::atoi(s);
    }
    switch (kind) {
    case FytVFT_Boolean: return static_cast<const FytBoolean*>(this)->mbValue ? 1 : 0;
    case FytVFT_Integer: return static_cast<const FytInteger*>(this)->mnValue;
    case FytVFT_Float: return FytFloatToInteger(static_cast<const FytFloat*>(this)->mfValue);
    // Defined values with no number of their own, such as arrays and objects, count as 1.
    default: return this != gpUndefinedValue ? 1 : 0;
    }
}

float FytValue::toFloat() const
{
    if (!getIsDefined()) return 0.0f;
    const int kind = getVtblIndex();
    // There is no separate hexadecimal step here as there is in toInteger; Fyt_atoff gets the
    // whole text.
    if (IsStringValueKind(kind)) return Fyt_atoff(StringValueText(this));
    switch (kind) {
    case FytVFT_Boolean: return static_cast<const FytBoolean*>(this)->mbValue ? 1.0f : 0.0f;
    case FytVFT_Integer: return static_cast<float>(static_cast<const FytInteger*>(this)->mnValue);
    case FytVFT_Float: return static_cast<const FytFloat*>(this)->mfValue;
    default: return this != gpUndefinedValue ? 1.0f : 0.0f;
    }
}

bool FytValue::toBool() const
{
    const int kind = getVtblIndex();
    if (IsStringValueKind(kind)) {
        const FytString* str = c_string();
        // From version 7 on, any text that is not empty is true, even "0". Earlier versions go by
        // the numeric value, so "0" is false and "0x10" is true.
        if (FytGetSwfVersion() >= 7) return str && !str->str.IsEmpty();
        const char* s = str ? str->str.c_str() : "";
        if (s[0] == '0' && s[1] == 'x' && s[2]) return std::strtol(s, nullptr, 16) != 0;
        return !(Fyt_atoff(s) == 0.0f);
    }
    switch (kind) {
    case FytVFT_Boolean: return static_cast<const FytBoolean*>(this)->mbValue;
    case FytVFT_Integer: return static_cast<const FytInteger*>(this)->mnValue != 0;
    // Written as a negated equality, so only zero is false and NaN counts as true.
    case FytVFT_Float: return !(static_cast<const FytFloat*>(this)->mfValue == 0.0f);
    default: return this != gpUndefinedValue;
    }
}

void FytValue::toString(QxStringC& out) const
{
    if (!getIsDefined()) {
        // The script version decides how undefined reads: the shared constant from version 7 on,
        // empty text before.
        if (FytGetSwfVersion() >= 7) out = StringPool::GetString(SC_Undefined);
        else out.Clear();
        return;
    }
    const int kind = getVtblIndex();
    switch (kind) {
    case FytVFT_StringValue: out = static_cast<const FytString*>(this)->str; return;
    case FytVFT_StringObject: {
        const FytString* s = c_string();
        if (s) out = s->str;
        else out.Clear();
        return;
    }
    case FytVFT_Boolean:
        out = StringPool::GetString(static_cast<const FytBoolean*>(this)->mbValue ? SC_true : SC_false);
        return;
    case FytVFT_Integer: out.Format("%d", static_cast<const FytInteger*>(this)->mnValue); return;
    case FytVFT_Float: {
        const float f = static_cast<const FytFloat*>(this)->mfValue;
        // Whole numbers print without a point: 3.0 gives "3", while 2.5 gives "2.500000".
        if (static_cast<float>(std::fmod(static_cast<double>(f), 1.0)) == 0.0f) out.Format("%d", FytFloatToInteger(f));
        else out.Format("%f", static_cast<double>(f));
        return;
    }
    case FytVFT_Register: out = "[Register]"; return;
    case FytVFT_Lookup: out = "[Lookup]"; return;
    case FytVFT_NativeFunction:
        out.Format("[native function 0x%p]", reinterpret_cast<void*>(static_cast<const FytNativeFunction*>(this)->pFunc));
        return;
    case FytVFT_FrameStack: out = "[FrameStack]"; return;
    case FytVFT_Extern: out = "[Extern]"; return;
    case FytVFT_CharacterInstHandle: FytCIHToString(this, out); return;
    case FytVFT_Sound: out = "[sound]"; return;
    case FytVFT_Array: static_cast<const FytArray*>(this)->toString(out, ","); return;
    case FytVFT_Math:
    case FytVFT_Key:
    case FytVFT_Global:
    case FytVFT_ScriptColour:
    case FytVFT_Object:
    case FytVFT_Mouse:
    case FytVFT_LoadVars:
    case FytVFT_TextFormat:
    case FytVFT_Stage: out = "[object Object]"; return;
    case FytVFT_Prototype: out = "[object (prototype)]"; return;
    case FytVFT_Date: static_cast<const FytDate*>(this)->toString(out); return;
    case FytVFT_MovieClip: out = "[MovieClip]"; return;
    case FytVFT_XmlNode:
    case FytVFT_Xml:
    case FytVFT_XmlAttributes: out = "[object]"; return;
    case FytVFT_Extension: out = "[Extension]"; return;
    case FytVFT_GlobalExtension: out = "[GlobalExtension]"; return;
    case FytVFT_Error: FytErrorMessage(this, out); return;
    case FytVFT_ScriptFunction1:
    case FytVFT_ScriptFunction2:
    case FytVFT_ScriptFunctionByteCodeBlock: out = "[function]"; return;
    case FytVFT_MovieClipLoader: out = "[MovieClipLoader]"; return;
    // Kinds without a case end here; kind 39, for example, gives "[Type=0x27]". The mask keeps a
    // negative kind to its 7 stored bits.
    default: out.Format("[Type=0x%X]", static_cast<unsigned>(kind) & kValueTypeMask); return;
    }
}

void FytValue::toString(char* out) const
{
    QxStringC s;
    toString(s);
    // No size is passed, so the caller's buffer must hold the whole text plus its closing zero.
    std::memcpy(out, s.c_str(), s.Size() + 1);
}

const QxStringC& FytValue::Get_ToString(QxStringC& scratch) const
{
    // Returns the value's own text without a copy when it can, leaving scratch unused. The
    // reference is good only while both the value and scratch live, and only until either text
    // changes.
    if (getVtblIndex() == FytVFT_StringValue && getIsDefined()) return static_cast<const FytString*>(this)->str;
    toString(scratch);
    return scratch;
}

void FytValue::Append_ToString(QxStringC& out) const
{
    if (getVtblIndex() == FytVFT_StringValue && getIsDefined()) {
        out += static_cast<const FytString*>(this)->str;
    } else if (out.IsEmpty()) {
        // toString replaces what is in its target, so writing straight into out is right only
        // while out is empty. Otherwise a temporary keeps the text gathered so far.
        toString(out);
    } else {
        QxStringC tmp;
        toString(tmp);
        out += tmp;
    }
}

namespace {

// Members as key=value pairs joined with '&', written as they are.
QxStringC UrlEncodeMembers(const FytValue* value, bool customRender)
{
    QxStringC out;
    // Undefined values and values without a member table give empty text.
    FytNativeHash* hash = value->getIsDefined() ? value->GetNativeHashVirtual() : nullptr;
    if (!hash) return out;
    for (FytHashItem* item = hash->GetFirstItem(); item; item = hash->GetNextItem(item)) {
        const QxStringC& key = item->Key;
        if (customRender) {
            // Custom rendering keeps only keys that start with an underscore, then drops
            // __proto__, _type and native functions. The plain form keeps all but __proto__ and
            // prototype, in any letter case.
            if (key[0] != '_') continue;
            if (key == "__proto__" || key == "_type") continue;
            if (item->mValue && item->mValue->isNativeFunction()) continue;
        } else if (key.EqualNoCase("__proto__") || key.EqualNoCase("prototype")) {
            continue;
        }
        out += key;
        out += "=";
        // A member without a value still appears, as its key and an equals sign.
        if (item->mValue) item->mValue->Append_ToString(out);
        out += "&";
    }
    // Each pair ends in '&', so the last one is cut off: "a=1&b=2&" becomes "a=1&b=2". The size
    // test skips this when no member was written.
    if (out.Size() > 0) out.ChangeBuffer(out.Size() - 1, 0, out.Size() - 1, QxStringC::CBPushZero, out.Size() - 1);
    return out;
}

}  // namespace

QxStringC FytValue::urlEncode() const { return UrlEncodeMembers(this, false); }
QxStringC FytValue::urlEncodeCustomRender() const { return UrlEncodeMembers(this, true); }

void* FytValueGC::operator new(std::size_t size) noexcept
{
    void* block = gpGCPoolManager ? gpGCPoolManager->AllocateFytValueGC(size) : nullptr;
    // InitHeader compares this address with the value being built to set its allocated bit, so no
    // other collected value may be allocated before that constructor runs.
    spPendingAllocatedBlock = block;
    // Because the operator is noexcept, a null block makes the new expression yield null without
    // running the constructor; callers must test for it.
    return block;
}

// The destructor is virtual, so size is that of the actual class even when the delete goes through
// a base pointer.
void FytValueGC::operator delete(void* p, std::size_t size)
{
    if (p) gpGCPoolManager->DeallocateFytValueGC(p, size);
}

void* FytValueNoGC::operator new(std::size_t size) noexcept
{
    // No pending block is noted here, so values from this pool do not get the allocated bit.
    return gpNonGCPoolManager ? gpNonGCPoolManager->Allocate(size) : nullptr;
}

void FytValueNoGC::operator delete(void* p, std::size_t size)
{
    if (p) gpNonGCPoolManager->Deallocate(p, size);
}
