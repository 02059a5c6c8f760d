/*
 * Wraps one string value as an object by holding a counted reference from construction until
 * DestroyGCPointers. Lookups try the string first and the object's own members second, and
 * RegisterReferences offers the held slot to the collector's callback.
 */
#include "fyt/value/FytStringObject.h"


FytStringObject::FytStringObject(FytValue* string) : FytObject(FytVFT_StringObject, 8), mpString(string)
{
    FytSafeAddRef(string);
}

FytValue* FytStringObject::objectMemberLookup(FytValue* context, const QxStringC* name) const
{
    if (mpString) {
        if (FytValue* hit = mpString->objectMemberLookup(context, name)) return hit;
    }
    return FytObject::objectMemberLookup(context, name);
}

void FytStringObject::DestroyGCPointers()
{
    FytObject::DestroyGCPointers();
    FytValue* s = mpString;
    // The field is cleared before the release, so nothing that runs during it can reach the string
    // through this object.
    mpString = nullptr;
    FytSafeRelease(s);
}

void FytStringObject::RegisterReferences()
{
    FytObject::RegisterReferences();
    if (mpString) FytRegisterReference(this, mpString, "String", 0);
}

FytValue* FytStringObjectGetString(const FytValue* stringObject)
{
    if (!stringObject || stringObject->getVtblIndex() != FytVFT_StringObject) return nullptr;
    FytValue* s = static_cast<const FytStringObject*>(stringObject)->mpString;
    return s && s->getVtblIndex() == FytVFT_StringValue ? s : nullptr;
}
