/*
 * Keeps an error's message and name as text fields outside the object's member table. Lookup and
 * assignment by script name go to these fields, and reading one builds a new string value from the
 * stored text. The host reads the message through FytErrorMessage.
 */
#include "fyt/value/FytError.h"

#include "fyt/value/FytLoadVars.h"
#include "fyt/value/FytMethodCache.h"
#include "fyt/value/FytString.h"

FytNativeFunction* FytError::psMethod_toString = nullptr;

namespace {

const FytCachedMethod kErrorMethods[] = {
    {"toString", 1, &FytError::psMethod_toString, FytError::sMethod_toString},
};

}  // namespace

FytError::FytError() : FytObject(FytVFT_Error, 8), msMessage("Error"), msName("Error") {}

FytError::FytError(FytValue* message) : FytObject(FytVFT_Error, 8), msName("Error")
{
    // A null message skips the conversion and does not bring in the default text "Error".
    if (message) message->toString(msMessage);
}

FytValue* FytError::objectMemberLookup(FytValue*, const QxStringC* name) const
{
    if (!name) return nullptr;
    if (*name == "message") return FytStringFromText(msMessage);
    if (*name == "name") return FytStringFromText(msName);
    if (*name == "toString") return FytGetCachedMethod(kErrorMethods[0]);
    return nullptr;
}

int FytError::objectMemberSet(FytValue*, const QxStringC* name, FytValue* value)
{
    // The 0 tells the caller that nothing was stored; names other than these two, toString
    // included, end here.
    if (!name || (*name != "message" && *name != "name")) return 0;
    QxStringC text;
    // A null value stores the empty text.
    if (value) value->toString(text);
    QxStringC& field = *name == "message" ? msMessage : msName;
    field.Duplicate(text);  // a copy of its own
    return 1;
}

void FytError::DestroyGCPointers()
{
    FytObject::DestroyGCPointers();
    msMessage.Clear();
    msName.Clear();
}

void FytError::CleanNativeFunctions() { FytCleanCachedMethods(kErrorMethods, 1); }

// Only the ordinary variables: the message and name are not among them.
FytValue* FytError::sMethod_toString(FytValue* self, int) { return FytVariablesAsText(self); }

void FytErrorMessage(const FytValue* error, QxStringC& out)
{
    // The kind is compared before the cast; a null or any other value clears the output, so no old
    // text stays in it.
    if (error && error->getVtblIndex() == FytVFT_Error) out = static_cast<const FytError*>(error)->msMessage;
    else out.Clear();
}
