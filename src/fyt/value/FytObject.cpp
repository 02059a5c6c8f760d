/*
 * Gives script objects their interface list, type test and cloning, and implements prototype
 * objects and native functions. The interface array is an ordinary member while its length sits in
 * the class flags, so the two are written together and read together. DoesImplementObject joins
 * that list with the __proto__ chain. A prototype keeps its super constructor in a field outside
 * the member table, so it reports and releases that reference itself.
 */
#include "fyt/value/FytObject.h"

#include "fyt/value/FytArray.h"
#include "fyt/value/FytBuiltIns.h"
#include "fyt/value/FytPrimitives.h"
#include "fyt/value/FytString.h"

FytValue* FytObject::objectMemberLookup(FytValue*, const QxStringC* name) const
{
    if (name && *name == "registerClass") return gpObjRegistrationFunc;
    return nullptr;
}

void FytObject::SetImplementedObjects(FytArray* interfaces, int count)
{
    const QxStringC name("__INTERFACEs__");
    Set(&name, interfaces);
    // Replaces only the count bits and leaves the other class flags alone; the count is kept in
    // eight bits, so 0 to 255 fit.
    mnClassFlags = (mnClassFlags & ~kImplementedMask) | ((uint32_t(count) & 0xFFu) << kImplementedShift);
}

FytArray* FytObject::GetImplementedObjects(int* count) const
{
    const int n = GetImplementedCount();
    // The count is written even when null is returned, and a zero count skips the member lookup.
    if (count) *count = n;
    if (n == 0) return nullptr;
    const QxStringC name("__INTERFACES__");
    FytValue* v = Lookup(&name);
    return v && v->isArray() ? v->c_array() : nullptr;
}

bool FytObject::DoesImplementObject(FytValue* v) const
{
    FytValue* p = mNativeHash.mp__proto__;
    // The limit of 1024 steps ends the walk when a __proto__ chain loops back on itself.
    for (int guard = 0; p && guard < 1024; ++guard) {
        if (p == v) return true;
        if (!p->ContainsNativeHashVirtual()) break;
        p = p->GetNativeHashVirtual()->mp__proto__;
    }
    int count = 0;
    FytArray* interfaces = GetImplementedObjects(&count);
    // Bounded by both the stored count and the array's real length, as script may have changed the
    // array. Only this object's own list is searched, not those of its prototypes.
    for (int i = 0; interfaces && i < count && i < interfaces->GetLength(); ++i)
        if (interfaces->get(i) == v) return true;
    return false;
}

namespace {

// A copy of a member for Clone: numbers, booleans and texts get new values,
// arrays new arrays; null for kinds that are not copied.
FytValue* CloneMember(FytValue* v, bool deep)
{
    if (v == gpUndefinedValue) return v;
    if (!v->getIsDefined()) return nullptr;
    switch (v->getVtblIndex()) {
    case FytVFT_Integer: return FytInteger::Create(v->c_integer()->mnValue);
    case FytVFT_Float: return FytFloat::Create(v->c_float()->mfValue);
    case FytVFT_Boolean: return FytBoolean::Create(v->c_boolean()->mbValue);
    case FytVFT_StringValue: return FytStringFromText(v->c_string()->str);
    case FytVFT_Array: {
        FytArray* source = v->c_array();
        auto* copy = new FytArray();
        if (!copy) return nullptr;
        for (int i = 0; i < source->GetLength(); ++i) {
            FytValue* e = source->get(i);
            // A shallow copy shares its elements with the source array.
            if (!deep) copy->set(i, e);
            else if (e->isInteger()) copy->set(i, FytInteger::Create(e->c_integer()->mnValue));
            else if (e->isFloat()) copy->set(i, FytFloat::Create(e->c_float()->mfValue));
        }
        return copy;
    }
    default: return nullptr;
    }
}

}  // namespace

// Builds a plain object that shares __proto__ and prototype with the source and gets copies of its
// members. Members that CloneMember answers with null, such as nested objects, are left out.
FytObject* FytObject::Clone(bool deep) const
{
    auto* clone = new FytObject(FytVFT_Object, 8);
    if (!clone) return nullptr;
    clone->SetHasClass(GetHasClass());
    clone->SetIsInMainInst(GetIsInMainInst());
    clone->mNativeHash.Set__Proto__(mNativeHash.mp__proto__);
    clone->mNativeHash.SetPrototype(mNativeHash.mpPrototype);
    // Set writes to the clone's own table, so the walk over the source stays valid.
    for (FytHashItem* item = mNativeHash.GetFirstItem(); item; item = mNativeHash.GetNextItem(item)) {
        if (!item->mValue) continue;
        if (FytValue* copy = CloneMember(item->mValue, deep)) clone->Set(&item->Key, copy);
    }
    return clone;
}

FytPrototype::FytPrototype() : FytValueWithHash(FytVFT_Prototype, 8), mp__constructor__(nullptr)
{
    SetAllowDelayedDeletion(false);
}

FytValue* FytPrototype::objectMemberLookup(FytValue*, const QxStringC* name) const
{
    if (name && *name == "__constructor__") return mp__constructor__;
    return nullptr;
}

// Returns 1 when the name was handled here and 0 for any other name, which leaves that member to
// the caller.
int FytPrototype::objectMemberSet(FytValue*, const QxStringC* name, FytValue* value)
{
    if (!name || *name != "__constructor__") return 0;
    SetSuperConstructor(value);
    return 1;
}

void FytPrototype::SetSuperConstructor(FytValue* v)
{
    // Referencing the new value first keeps it alive when it is the one already stored.
    FytSafeAddRef(v);
    FytValue* old = mp__constructor__;
    mp__constructor__ = v;
    FytSafeRelease(old);
}

void FytPrototype::RegisterReferences()
{
    FytValueWithHash::RegisterReferences();
    // The base class reports the member table, which does not contain this field; without this
    // call the collector would miss the reference.
    if (mp__constructor__) FytRegisterReference(this, mp__constructor__, "SuperConstructor", 0);
}

void FytPrototype::DestroyGCPointers()
{
    // Drops the field's reference through the setter, which also nulls it, so a second call does
    // no harm.
    SetSuperConstructor(nullptr);
    FytValueWithHash::DestroyGCPointers();
}

FytNativeFunction::FytNativeFunction(FytNativeFunctionPtr function) : FytObject(FytVFT_NativeFunction, 8), pFunc(function)
{
    SetAllowDelayedDeletion(false);
}
