// Object helpers of the packaged-screen engine.
// Interim: see FEObjectHelpers.h.
#include "frontend/FEObjectHelpers.h"

#include <cstring>

#include "core/memory/MemoryOperators.h"
#include "frontend/feng/FEPackage.h"
#include "frontend/feng/FEString.h"

namespace {

// A package known by name, with the settings asked for it.
struct KnownPackage {
    char name[64];
    FEPackage* package;
    bool useIdleList;
    bool permanent;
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
    known.useIdleList = false;
    known.permanent = false;
    return &known;
}

FEObjData* DataOf(FEObject* object) { return object != nullptr ? object->GetObjData() : nullptr; }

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

void FE::Object::SetVisibility(FEObject* object, bool visible)
{
    if (object == nullptr) return;
    if (visible) {
        object->Flags &= ~FF_Hidden;
    } else {
        object->Flags |= FF_Hidden;
    }
}

void FE::Object::SetColor(FEObject* object, unsigned int argb)
{
    if (object != nullptr) object->SetColor(FEColor(static_cast<unsigned long>(argb)), false);
}

void FE::Object::SetTopLeft(FEObject* object, float x, float y)
{
    if (FEObjData* data = DataOf(object)) object->SetPosition(FEVector3(x, y, data->Pos.z), false);
}

void FE::Object::SetScaleX(FEObject* object, float scale)
{
    if (FEObjData* data = DataOf(object)) data->Size.x = scale;
}

void FE::Object::SetScaleY(FEObject* object, float scale)
{
    if (FEObjData* data = DataOf(object)) data->Size.y = scale;
}

void FEPackageManager::SetUseIdleList(const char* packageName, bool on)
{
    if (KnownPackage* known = FindKnown(packageName, true)) known->useIdleList = on;
}

void FEPackageManager::SetPermanent(const char* packageName, bool on)
{
    if (KnownPackage* known = FindKnown(packageName, true)) known->permanent = on;
}

bool FEPackageManager::GetUseIdleList(const char* packageName)
{
    const KnownPackage* known = FindKnown(packageName, false);
    return known != nullptr && known->useIdleList;
}

bool FEPackageManager::GetPermanent(const char* packageName)
{
    const KnownPackage* known = FindKnown(packageName, false);
    return known != nullptr && known->permanent;
}

bool FE::Object::TestForIntersection(float, float, FEObject*) { return false; }
