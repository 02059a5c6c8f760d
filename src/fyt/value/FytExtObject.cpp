/*
 * Lets the host build native objects and hand them to scripts. FytRegisterExtension has an object
 * fill its own member table, then places it either in the global extension object or, for a dotted
 * name, in nested scopes under _global. When a script calls a native function, GetParam reads the
 * call's arguments from the interpreter's stack, and the factory and GetMember convert between
 * host types and script values. The small helpers without a lock of their own count on their
 * callers to hold it.
 */
#include "fyt/value/FytExtObject.h"

#include <cstring>

#include "fyt/FytActionInterpreter.h"
#include "fyt/FytPool.h"
#include "fyt/FytRuntime.h"
#include "fyt/value/FytArray.h"
#include "fyt/value/FytBuiltIns.h"
#include "fyt/value/FytPrimitives.h"
#include "fyt/value/FytString.h"

// Carries the allocation size from operator new to the constructor, which has no other way to
// learn the size of the derived class.
uint32_t FytExtObject::snPendingObjectSize = 0;

FytValue* FytGetNativeArgument(long i)
{
    const FytActionInterpreter& in = gFytActionInterpreter;
    // An index outside the stack and an empty slot both read as undefined, so native functions can
    // ask for arguments that were not passed.
    if (i < 0 || i >= in.stackCount()) return gpUndefinedValue;
    FytValue* v = in.stackAt(i);
    return v ? v : gpUndefinedValue;
}

void* FytExtObject::operator new(std::size_t size) noexcept
{
    void* block = FytValueGC::operator new(size);
    // The size is that of the most derived class. If allocation fails, the new expression skips
    // the constructor, because this operator is noexcept, so the size is reset here and cannot
    // leak into a later object.
    snPendingObjectSize = block ? static_cast<uint32_t>(size) : 0;
    return block;
}

void FytExtObject::operator delete(void* p, std::size_t size) { FytValueGC::operator delete(p, size); }

FytExtObject::FytExtObject(long iNumMembers)
    : FytValueGC(FytVFT_Extension), mpNativeHash(new FytNativeHash(iNumMembers)), mnObjectSize(snPendingObjectSize)
{
    // Cleared once used, so that an object constructed without this operator new records 0 and not
    // the size of an earlier one.
    snPendingObjectSize = 0;
    SetAllowDelayedDeletion(false);
}

FytExtObject::~FytExtObject()
{
    FytSimLock lock;
    // The member is set to null before the table is deleted, so a call that comes back to this
    // object during the deletion finds no table; the other methods test for that.
    FytNativeHash* hash = mpNativeHash;
    mpNativeHash = nullptr;
    delete hash;
}

FytValue* FytExtObject::objectMemberLookup(FytValue*, const QxStringC* name) const
{
    FytSimLock lock;
    return mpNativeHash ? mpNativeHash->Lookup(name) : nullptr;
}

int FytExtObject::objectMemberSet(FytValue*, const QxStringC* name, FytValue* value)
{
    FytSimLock lock;
    // An existing member keeps its value, and the result is 1 in that case too, so the caller
    // cannot tell that the assignment had no effect.
    if (mpNativeHash) mpNativeHash->SetIfNotExists(name, value);
    return 1;
}

void FytExtObject::DestroyGCPointers()
{
    FytSimLock lock;
    if (mpNativeHash) mpNativeHash->DestroyGCPointers();
}

void FytExtObject::RegisterReferences()
{
    FytSimLock lock;
    if (mpNativeHash) mpNativeHash->RegisterReferences(this);
}

void FytExtObject::SetFunction(const char* pKey, FytNativeFunction* pFunction)
{
    FytSimLock lock;
    const QxStringC key(pKey);
    if (mpNativeHash) mpNativeHash->Set(&key, pFunction);
}

FytValue* FytExtObject::GetParam(long iParam)
{
    FytSimLock lock;
    return FytGetNativeArgument(iParam);
}

FytObject* FytExtObject::CreateNewFytObject() { return CreateNewFytObject(8); }

FytObject* FytExtObject::CreateNewFytObject(long n)
{
    FytSimLock lock;
    return new FytObject(FytVFT_Object, n);
}

FytNativeFunction* FytExtObject::CreateNewFytFunction(void* function)
{
    FytSimLock lock;
    // The pointer arrives untyped and is cast unchecked; it must really have the signature of
    // FytNativeFunctionPtr, or the later call is undefined behaviour.
    return new FytNativeFunction(reinterpret_cast<FytNativeFunctionPtr>(function));
}

FytValue* FytExtObject::GetVariable(FytValue* object, const QxStringC* name)
{
    FytSimLock lock;
    FytValue* v = gFytActionInterpreter.getVariable(object, nullptr, name, 1, 1, 0);
    // A missing variable and one that holds undefined both come back as nullptr.
    if (!v || !v->getIsDefined()) return nullptr;
    return v;
}

void FytExtObject::SetVariable(FytValue* object, const QxStringC* name, FytValue* value)
{
    FytSimLock lock;
    gFytActionInterpreter.setVariable(object, nullptr, name, value, 1, 1, 0);
}

// Finds or makes one scope. A member that already exists is never overwritten: if it is not an
// object, the result is null and the walk stops.
FytObject* FytExtObjectRegistry::_CreateScope(const QxStringC& sName, FytObject* pScope)
{
    if (!pScope) return nullptr;
    FytValue* member = pScope->Lookup(&sName);
    if (!member) {
        member = new FytObject(FytVFT_Object, 8);
        if (!member) return nullptr;
        pScope->Set(&sName, member);
    }
    return member->isObject() ? member->c_object() : nullptr;
}

// Walks the dotted name's segments but the last; true when every scope exists.
bool FytExtObjectRegistry::_ForEachScope(const QxStringC& sName, FytObject** ppScope,
                                         FytObject* (*creator)(const QxStringC& segment, FytObject* scope))
{
    // For "A.B.C" the dots are at 1 and 3: the first turn enters A and sets from to 4 - 2 = 2, the
    // second enters B and sets from to 4, and C is left to the caller. Scopes made before a
    // failure stay in place.
    long from = 0;
    for (long dot = sName.Find('.', 0); dot >= 0; dot = sName.Find('.', from)) {
        const QxStringC segment = sName.Mid(from, dot - from);
        *ppScope = creator(segment, *ppScope);
        if (!*ppScope) return false;
        from = dot + 1;
    }
    return true;
}

void FytExtObjectRegistry::Register(FytExtObject* object)
{
    FytSimLock lock;
    if (!object) return;
    const QxStringC name(object->GetName());
    // The default is the extension object under the full name. A dotted name whose scopes cannot
    // be created also ends up here, with its dots still in the key.
    FytValue* target = gpGlobalExtensionObject;
    QxStringC key = name;
    if (name.Find('.', 0) >= 0 && gpGlobalGlobalObject) {
        FytObject* scope = static_cast<FytObject*>(gpGlobalGlobalObject);  // _global is an object class
        if (_ForEachScope(name, &scope, _CreateScope) && scope) {
            target = scope;
            const long lastDot = name.LastIndexOf(".", static_cast<long>(name.Size()));
            // Only the last segment becomes the key: in "A.B.C" the last dot is at 3, so the text
            // from 4 on, "C", is set in scope B.
            key = name.Mid(lastDot + 1);
        }
    }
    if (target && target->GetNativeHashVirtual()) target->GetNativeHashVirtual()->Set(&key, object);
}

void FytRegisterExtension(FytExtObject* extObject)
{
    FytSimLock lock;
    if (!extObject) return;
    // Initialize runs first, so the object is set up before a script can find it by name. The lock
    // is still held when Register takes it again, so it has to allow nesting on one thread.
    extObject->Initialize();
    FytExtObjectRegistry::Register(extObject);
}

FytValue* FytValueFactory::CreateString(const char* szValue)
{
    FytSimLock lock;
    return FytString::Create(szValue);
}

FytValue* FytValueFactory::CreateInteger(int nValue)
{
    FytSimLock lock;
    return FytInteger::Create(nValue);
}

FytValue* FytValueFactory::CreateFloat(float fValue)
{
    FytSimLock lock;
    return FytFloat::Create(fValue);
}

FytValue* FytValueFactory::CreateBoolean(bool bValue)
{
    FytSimLock lock;
    return FytBoolean::Create(bValue);
}

FytValue* FytValueFactory::CreateArray(int nElements, FytValue** pFytValue)
{
    FytSimLock lock;
    return new FytArray(nElements, pFytValue);
}

namespace {

// Gives null for a null argument, a value without a member table or an unknown name. The GetMember
// overloads call it with the lock held and leave the output untouched when it fails.
FytValue* OwnMember(FytValue* pValue, const char* szValue)
{
    if (!pValue || !szValue || !pValue->ContainsNativeHashVirtual()) return nullptr;
    FytNativeHash* hash = pValue->GetNativeHashVirtual();
    if (!hash) return nullptr;
    const QxStringC name(szValue);
    return hash->Lookup(&name);
}

}  // namespace

bool FytValueHelper::GetMember(FytValue* pValue, const char* szValue, long* pOutInteger)
{
    FytSimLock lock;
    if (!pOutInteger) return false;
    FytValue* member = OwnMember(pValue, szValue);
    if (!member) return false;
    *pOutInteger = member->toInteger();
    return true;
}

bool FytValueHelper::GetMember(FytValue* pValue, const char* szValue, float* pOutFloat)
{
    FytSimLock lock;
    if (!pOutFloat) return false;
    FytValue* member = OwnMember(pValue, szValue);
    if (!member) return false;
    *pOutFloat = member->toFloat();
    return true;
}

bool FytValueHelper::GetMember(FytValue* pValue, const char* szValue, char* pOutString, unsigned long size)
{
    FytSimLock lock;
    // A size of 0 has to be refused here, since size - 1 below would wrap to a huge count.
    if (!pOutString || size == 0) return false;
    FytValue* member = OwnMember(pValue, szValue);
    if (!member) return false;
    // The returned text may refer to scratch, so scratch has to live until the copy is done.
    QxStringC scratch;
    const QxStringC& text = member->Get_ToString(scratch);
    // One byte is kept for the terminator: with size 4, "hello" is cut to "hel" and the zero goes
    // to index 3.
    const unsigned long n = text.Size() < size - 1 ? text.Size() : size - 1;
    std::memcpy(pOutString, text.c_str(), n);
    pOutString[n] = 0;
    return true;
}
