// The HUD element base (interim; see HudElementInterim.h).
#include "menus/hud/HudElementInterim.h"

#include "frontend/FEObjectHelpers.h"
#include "frontend/feng/FEGroup.h"
#include "frontend/feng/FEImage.h"

// Collects package objects into a fixed array and switches their visibility together. The look-ups
// by hash and the walk over a group's children all end in the RegisterObject overload that takes a
// pointer, the one place that fills the array. Registering does not change visibility, so an
// object follows the feature mask only from the next Toggle on. The package name is kept as a
// pointer and used by each look-up, so the text must stay valid while objects are being
// registered.
HudElement::HudElement(const char* package, unsigned long long mask) : pPackageName(package), Mask(mask)
{
    Toggle(0);
}

void HudElement::Toggle(unsigned long long features)
{
    CurrentHudFeatures = features;
    const bool visible = IsElementActive();
    for (int i = 0; i < mNumObjects; ++i) FE::Object::SetVisibility(mObjects[i], visible);
}

void HudElement::RegisterObject(FEObject* object)
{
    // A full list keeps what it has: the extra objects just stay as the package left them.
    if (object == nullptr || mNumObjects >= kMaxObjects) return;
    // Entries below mNumObjects are non-null, which lets Toggle walk them without a check.
    mObjects[mNumObjects++] = object;
}

FEObject* HudElement::RegisterObject(unsigned int hash)
{
    FEObject* object = FE::Object::FindObject(pPackageName, hash);
    RegisterObject(object);
    return object;
}

FEImage* HudElement::RegisterImage(unsigned int hash)
{
    FEImage* image = FE::Image::FindImage(pPackageName, static_cast<int>(hash));
    RegisterObject(static_cast<FEObject*>(image));
    return image;
}

FEMultiImage* HudElement::RegisterMultiImage(unsigned int hash)
{
    FEObject* object = FE::Object::FindObject(pPackageName, hash);
    // The type is checked before the downcast; an object of another kind is neither registered nor
    // returned.
    if (object == nullptr || object->Type != FE_MultiImage) return nullptr;
    RegisterObject(object);
    return static_cast<FEMultiImage*>(object);
}

namespace {
// Walks depth first and follows the child pointers themselves, with no look-up by name, so
// siblings are registered in list order and a nested group's leaves come before its next sibling.
void RegisterChildren(HudElement& element, FEGroup* group)
{
    for (FEObject* child = group->GetFirstChild(); child != nullptr; child = child->GetNextObject()) {
        if (child->Type == FE_Group)
            RegisterChildren(element, static_cast<FEGroup*>(child));
        else
            element.RegisterObject(child);
    }
}
}  // namespace

FEObject* HudElement::RegisterGroup(unsigned int hash)
{
    FEGroup* group = FE::Object::FindGroup(pPackageName, hash);
    if (group == nullptr) return nullptr;
    RegisterChildren(*this, group);
    // Non-null also for a group without children, where nothing was registered.
    return group;
}
