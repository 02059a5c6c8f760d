/*
 * Moves an object's variables between script and host as URL-encoded text. Loading clears the
 * loaded flag, removes the old variables, lets the action interpreter fill the object and then
 * sets the flag again. Sending encodes the variables first and hands the text to a host callback,
 * if there is one. The member lookup serves the flag and the content type as plain values and the
 * rest through the shared method cache.
 */
#include "fyt/value/FytLoadVars.h"

#include <iterator>
#include <vector>

#include "fyt/FytActionInterpreter.h"
#include "fyt/FytUserFunctions.h"
#include "fyt/value/FytMethodCache.h"
#include "fyt/value/FytPrimitives.h"
#include "fyt/value/FytString.h"

FytNativeFunction *FytLoadVars::psMethod_load, *FytLoadVars::psMethod_send, *FytLoadVars::psMethod_sendAndLoad,
    *FytLoadVars::psMethod_getBytesTotal, *FytLoadVars::psMethod_getBytesLoaded, *FytLoadVars::psMethod_toString;

namespace {

using L = FytLoadVars;

// Codes 6 and 8 have no row because objectMemberLookup answers them itself, as the values loaded
// and contentType.
const FytCachedMethod kLoadVarsMethods[] = {
    {"load", 1, &L::psMethod_load, L::sMethod_load},
    {"send", 2, &L::psMethod_send, L::sMethod_send},
    {"sendAndLoad", 3, &L::psMethod_sendAndLoad, L::sMethod_sendAndLoad},
    {"getBytesTotal", 4, &L::psMethod_getBytesTotal, L::sMethod_getBytesTotal},
    {"getBytesLoaded", 5, &L::psMethod_getBytesLoaded, L::sMethod_getBytesLoaded},
    {"toString", 7, &L::psMethod_toString, L::sMethod_toString},
};


QxStringC TextArg(int nArgs, int i)
{
    // A missing argument yields a default-constructed string, so optional arguments need no check
    // by the caller.
    QxStringC s;
    if (i < nArgs) FytGivenArgument(nArgs, i)->toString(s);
    return s;
}

FytLoadVars* Self(FytValue* self)
{
    // The kind is tested before the cast because the caller supplies self; another kind of value
    // gives null, and the load methods then return false.
    return self && self->isKind(FytVFT_LoadVars) ? static_cast<FytLoadVars*>(self) : nullptr;
}

FytValue* BytesAsFloat(int (*count)(const char*, FytGetBytesEnum))
{
    // Without a callback the count is 0. A float holds whole counts exactly up to 16777216; larger
    // ones may be rounded.
    return FytFloat::Create(count ? static_cast<float>(count(nullptr, FytGetBytesEnum_LoadVars)) : 0.0f);
}

}  // namespace

FytLoadVars::FytLoadVars() : FytObject(FytVFT_LoadVars, 8), iIsLoaded(0) {}

FytValue* FytLoadVars::objectMemberLookup(FytValue*, const QxStringC* name) const
{
    switch (const int code = FytMemberCode<LoadVarsMembersIndex>(name)) {
    case 0: return nullptr;
    case 6: return FytBoolean::Create(iIsLoaded != 0);
    case 8: {
        FytValue* s = FytString::Create("application/x-www-form-urlencoded");
        return s ? s : gpUndefinedValue;
    }
    default: return FytGetCachedMethodByCode(kLoadVarsMethods, std::size(kLoadVarsMethods), code);
    }
}

void FytLoadVars::CleanNativeFunctions() { FytCleanCachedMethods(kLoadVarsMethods, std::size(kLoadVarsMethods)); }

void FytRemoveVariables(FytValue* object)
{
    FytNativeHash* hash = object ? object->GetNativeHashVirtual() : nullptr;
    if (!hash) return;
    // The names are copied out before anything is removed, because unsetting an item during the
    // walk could invalidate the item that GetNextItem continues from.
    std::vector<QxStringC> names;
    for (FytHashItem* item = hash->GetFirstItem(); item; item = hash->GetNextItem(item)) {
        if (item->Key.EqualNoCase("__proto__") || item->Key.EqualNoCase("prototype")) continue;
        names.push_back(item->Key);
    }
    for (const QxStringC& name : names) hash->Unset(&name);
}

FytValue* FytVariablesAsText(FytValue* object)
{
    return FytStringFromText(object ? object->urlEncode() : QxStringC());
}

FytValue* FytLoadVars::sMethod_load(FytValue* self, int nArgs)
{
    FytLoadVars* vars = Self(self);
    if (!vars) return FytBoolean::Create(false);
    // The flag is cleared before the argument count is checked, so load() with two arguments
    // returns false and leaves loaded false, but keeps the variables.
    vars->iIsLoaded = 0;
    if (nArgs != 1) return FytBoolean::Create(false);
    // Removing the old variables first keeps names that the new data lacks from surviving the
    // load.
    FytRemoveVariables(vars);
    const QxStringC url = TextArg(nArgs, 0);
    gFytActionInterpreter.loadVariables(vars, nullptr, &url);
    vars->iIsLoaded = 1;
    return FytBoolean::Create(true);
}

FytValue* FytLoadVars::sMethod_send(FytValue* self, int nArgs)
{
    if (nArgs < 1 || nArgs > 3) return FytBoolean::Create(false);
    const QxStringC url = TextArg(nArgs, 0), target = TextArg(nArgs, 1), method = TextArg(nArgs, 2);
    // No kind check is made here, since urlEncode is called on the base value type; self need not
    // be a LoadVars.
    const QxStringC encoded = self ? self->urlEncode() : QxStringC();
    if (gFytFuncs.pfnSendVariables)
        gFytFuncs.pfnSendVariables(url.c_str(), target.c_str(), method.c_str(), encoded.c_str(), 0);
    return FytBoolean::Create(true);
}

FytValue* FytLoadVars::sMethod_sendAndLoad(FytValue* self, int nArgs)
{
    FytLoadVars* vars = Self(self);
    if (vars) vars->iIsLoaded = 0;
    if (nArgs < 1 || nArgs > 3 || !vars) return FytBoolean::Create(false);
    const QxStringC url = TextArg(nArgs, 0), method = TextArg(nArgs, 2);
    FytValue* target = FytGivenArgument(nArgs, 1);
    // The text must be built before FytRemoveVariables runs below, or the variables to send would
    // already be gone.
    const QxStringC encoded = vars->urlEncode();
    if (gFytFuncs.pfnSendVariables) gFytFuncs.pfnSendVariables(url.c_str(), "", method.c_str(), encoded.c_str(), 1);
    FytRemoveVariables(vars);
    // A target that is undefined or has no hash receives nothing, yet the call still returns true.
    if (target->getIsDefined() && target->ContainsNativeHashVirtual()) {
        const QxStringC none;
        gFytActionInterpreter.loadVariables(target, nullptr, &none);
    }
    vars->iIsLoaded = 1;
    return FytBoolean::Create(true);
}

FytValue* FytLoadVars::sMethod_getBytesTotal(FytValue*, int) { return BytesAsFloat(gFytFuncs.pfnGetBytesTotal); }
FytValue* FytLoadVars::sMethod_getBytesLoaded(FytValue*, int) { return BytesAsFloat(gFytFuncs.pfnGetBytesLoaded); }
FytValue* FytLoadVars::sMethod_toString(FytValue* self, int) { return FytVariablesAsText(self); }
