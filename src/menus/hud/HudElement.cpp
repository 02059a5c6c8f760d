// The HUD element base: see HudElement.h.
#include "menus/hud/HudElement.h"

#include "frontend/FEObjectHelpers.h"
#include "frontend/feng/FEGroup.h"
#include "frontend/feng/FEImage.h"
#include "host/os/OSReport.h"

namespace {
// Nested groups are found again by name; a group whose name finds one of its
// own ancestors would otherwise register itself for ever.
constexpr int kMaxGroupDepth = 16;
}  // namespace

// Refuses once kMaxObjects nodes are in use and leaves the list as it was. Nulls and repeats are
// not filtered here: RegisterObject screens out nulls first, and an object added twice takes two
// nodes.
bool HudElement::ObjectList::Add(FEObject* object)
{
    if (mCount >= kMaxObjects) return false;
    mNodes[mCount++] = object;
    return true;
}

HudElement::HudElement(const char* packageName, unsigned long long mask) : pPackageName(packageName), Mask(mask)
{
    // With no features set the element starts inactive. The list is still empty, so this hides
    // nothing: objects registered later keep the visibility the package gave them until the next
    // Toggle.
    Toggle(0);
}

FEObject* HudElement::RegisterObject(FEObject* object)
{
    if (object == nullptr) return nullptr;
    if (!Objects.Add(object))
        OSReport("WARNING: HUD element of package %s holds %d objects already; one more is refused\n",
                 pPackageName != nullptr ? pPackageName : "(none)", kMaxObjects);
    // Returned even when the list refused it, so a non-null result does not mean that Toggle will
    // reach the object.
    return object;
}

FEObject* HudElement::RegisterObject(unsigned int nameHash)
{
    return RegisterObject(FE::Object::FindObject(pPackageName, nameHash));
}

FEImage* HudElement::RegisterImage(unsigned int nameHash)
{
    FEImage* image = FE::Image::FindImage(pPackageName, static_cast<int>(nameHash));
    RegisterObject(static_cast<FEObject*>(image));
    return image;
}

FEMultiImage* HudElement::RegisterMultiImage(unsigned int nameHash)
{
    FEMultiImage* image = FEObjectAs<FEMultiImage>(FE::Object::FindObject(pPackageName, nameHash), FE_MultiImage);
    RegisterObject(static_cast<FEObject*>(image));
    return image;
}

FEGroup* HudElement::RegisterGroup(unsigned int nameHash) { return RegisterGroupAt(nameHash, 0); }

FEGroup* HudElement::RegisterGroupAt(unsigned int nameHash, int depth)
{
    FEGroup* group = FE::Object::FindGroup(pPackageName, nameHash);
    if (group == nullptr) return nullptr;
    // The root group is depth 0, so groups at depths 0 to 15 have their children registered, while
    // one found at depth 16 is returned with its children left out.
    if (depth >= kMaxGroupDepth) {
        OSReport("WARNING: HUD element of package %s: groups nested deeper than %d are not registered\n",
                 pPackageName != nullptr ? pPackageName : "(none)", kMaxGroupDepth);
        return group;
    }
    for (FEObject* child = group->GetFirstChild(); child != nullptr; child = child->GetNextObject()) {
        if (child->Type == FE_Group)
            RegisterGroupAt(static_cast<unsigned int>(child->NameHash), depth + 1);
        else
            RegisterObject(child);
    }
    return group;
}

void HudElement::Toggle(unsigned long long features)
{
    // Stored first because IsElementActive reads it. With a Mask of 0x20, features 0x60 leave 0x20
    // and show the objects; features 0x40 leave 0 and hide them.
    CurrentHudFeatures = features;
    const bool visible = IsElementActive();
    for (FEObject* object : Objects) FE::Object::SetVisibility(object, visible);
}
