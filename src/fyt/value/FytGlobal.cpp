// The _global object and the Stage object's members.
#include <iterator>

#include "fyt/FytUserFunctions.h"
#include "fyt/value/FytBuiltIns.h"
#include "fyt/value/FytGlobalObjects.h"
#include "fyt/value/FytMethodCache.h"
#include "fyt/value/FytPrimitives.h"

// Answers name lookups for the global object and the stage. Global names are looked for in the
// host's extension hash first and then in the object's own hash, and a store goes to the own hash
// only when the extension hash lacks the key. The stage reads its size from host callbacks at each
// lookup.
FytNativeFunction *FytStage::psMethod_addListener, *FytStage::psMethod_removeListener;

namespace {

const FytCachedMethod kStageMethods[] = {
    {"addListener", 100, &FytStage::psMethod_addListener, nullptr},
    {"removeListener", 101, &FytStage::psMethod_removeListener, nullptr},
};

FytNativeHash* ExtensionHash()
{
    return gpGlobalExtensionObject ? gpGlobalExtensionObject->GetNativeHashVirtual() : nullptr;
}

}  // namespace

FytValue* FytGlobal::objectMemberLookup(FytValue*, const QxStringC* name) const
{
    if (FytNativeHash* extensions = ExtensionHash()) {
        FytValue* v = extensions->Lookup(name);
        // An extension entry that is present but undefined does not hide a global variable of the
        // same name; the search goes on to the own table.
        if (v && v->getIsDefined()) return v;
    }
    return Lookup(name);
}

int FytGlobal::objectMemberSet(FytValue*, const QxStringC* name, FytValue* value)
{
    FytNativeHash* extensions = ExtensionHash();
    if (extensions && extensions->HashFindKey(*name) >= 0) return 1;
    mNativeHash.Set(name, value);
    return 1;
}

FytValue* FytStage::objectMemberLookup(FytValue*, const QxStringC* name) const
{
    // Height and width are undefined when the host gave no callback. The listener codes 100 and
    // 101 reach the default and give null.
    switch (FytMemberCode<StageMembersIndex>(name)) {
    case 1:
    case 4: return gpUndefinedValue;
    case 2: return gFytFuncs.pfnGetStageHeight ? FytFloat::Create(gFytFuncs.pfnGetStageHeight()) : gpUndefinedValue;
    case 3: return gFytFuncs.pfnGetStageWidth ? FytFloat::Create(gFytFuncs.pfnGetStageWidth()) : gpUndefinedValue;
    default: return nullptr;
    }
}

// The stage serves no listener methods (its lookup answers null for them); their cache is cleaned all the same.
void FytStage::CleanNativeFunctions() { FytCleanCachedMethods(kStageMethods, std::size(kStageMethods)); }
