// Object look-ups of the packaged-screen engine: see FEObjectHelpers.h.
#include "frontend/FEObjectHelpers.h"

#include "frontend/cFEng.h"
#include "frontend/feng/FEPackage.h"
#include "frontend/feng/FEString.h"

FEObject* FE::Object::FindObject(const char* packageName, unsigned long nameHash)
{
    // Callers may ask before the engine exists and get the same null as for an unknown package.
    if (packageName == nullptr || cFEng::mInstance == nullptr) return nullptr;
    FEPackage* package = cFEng::mInstance->FindPackage(packageName);
    return package != nullptr ? package->FindObjectByHash(nameHash) : nullptr;
}

FEString* FE::String::FindString(const char* packageName, unsigned long nameHash)
{
    // FindObject's result is passed on unchecked, null included; FE_String is the type asked for.
    return FEObjectAs<FEString>(FE::Object::FindObject(packageName, nameHash), FE_String);
}
