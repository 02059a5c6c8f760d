// Object helpers of the packaged-screen engine.
// Interim: see FEObjectHelpers.h.
#include "frontend/FEObjectHelpers.h"

#include <cstring>

#include "core/memory/MemoryOperators.h"
#include "frontend/feng/FEPackage.h"
#include "frontend/feng/FEString.h"

namespace {

// A package known by name.
struct KnownPackage {
    char name[64];
    FEPackage* package;
};

constexpr int kMaxKnownPackages = 32;
KnownPackage gKnown[kMaxKnownPackages];
int gNumKnown = 0;

KnownPackage* FindKnown(const char* name, bool make)
{
    if (name == nullptr || std::strlen(name) >= sizeof(gKnown[0].name)) return nullptr;
    for (int i = 0; i < gNumKnown; ++i) {
        if (std::strcmp(gKnown[i].name, name) == 0) return &gKnown[i];
    }
    if (!make || gNumKnown == kMaxKnownPackages) return nullptr;
    KnownPackage& known = gKnown[gNumKnown++];
    std::strcpy(known.name, name);
    known.package = new (kMemCategory_FE, "FEPackage", 0) FEPackage();
    return &known;
}

}  // namespace

FEObject* FE::Object::FindObject(const char* packageName, unsigned long nameHash)
{
    KnownPackage* known = FindKnown(packageName, true);
    if (known == nullptr || known->package == nullptr) return nullptr;
    if (FEObject* found = known->package->FindObjectByHash(nameHash)) return found;
    FEString* text = new (kMemCategory_FE, "FEString", 0) FEString();
    text->NameHash = nameHash;
    text->SetDataSize(sizeof(FEObjData));
    std::memset(text->pData, 0, sizeof(FEObjData));
    text->GetObjData()->Size = FEVector3(1.0f, 1.0f, 1.0f);
    known->package->Objects.AddTail(text);
    return text;
}

FEString* FE::String::FindString(const char* packageName, unsigned long nameHash)
{
    return FEObjectAs<FEString>(FE::Object::FindObject(packageName, nameHash), FE_String);
}
