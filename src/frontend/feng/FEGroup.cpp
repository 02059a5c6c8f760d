// Group objects.
#include "frontend/feng/FEGroup.h"

#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"

FEGroup::FEGroup(const FEGroup& Object, bool bCloneChildren, bool bReference) : FEObject(Object, bReference)
{
    if (!bCloneChildren) return;
    // The copies are added in the source's order, which GetNewTargetGUID needs to pair old and new
    // children.
    for (FEObject* child = Object.GetFirstChild(); child != nullptr; child = child->GetNextObject())
        Children.AddTail(child->Clone(bReference));
    // Runs only once all the children are in place, since a target may name a later sibling. The
    // old tree is only read.
    UpdateTargetsForAllChildren(this, const_cast<FEGroup*>(&Object));
}

FEObject* FEGroup::Clone(bool reference) { return new (kMemCategory_FE, "FEObject", 0) FEGroup(*this, true, reference); }

// Doesn't look inside nested groups; of several children with the same hash the first is returned.
FEObject* FEGroup::FindChild(unsigned long hash) const
{
    for (FEObject* child = GetFirstChild(); child != nullptr; child = child->GetNextObject())
        if (child->NameHash == hash) return child;
    return nullptr;
}

bool FEGroup::ForAllChildren(FEObjectCallback& callback)
{
    // The next sibling is read after the callback, so a callback must not delete or unlink the
    // child it gets.
    for (FEObject* child = GetFirstChild(); child != nullptr; child = child->GetNextObject()) {
        if (!callback.Callback(child)) return false;
        FEGroup* group = FEObjectAs<FEGroup>(child, FE_Group);
        if (group != nullptr && !group->ForAllChildren(callback)) return false;
    }
    return true;
}

void FEGroup::UpdateEventTargetsFromTop(FEObject* obj, FEGroup* newTop, FEGroup* oldTop)
{
    obj->MapTargets([newTop, oldTop](unsigned long guid) {
        // 0 and 0xFFFFFFFF are kept as they are and never looked up.
        return guid == 0 || guid == 0xFFFFFFFFu ? guid : GetNewTargetGUID(newTop, oldTop, guid);
    });
}

void FEGroup::UpdateTargetsForAllChildren(FEGroup* newTop, FEGroup* oldTop)
{
    UpdateEventTargetsFromTop(newTop, newTop, oldTop);
    for (FEObject* child = newTop->GetFirstChild(); child != nullptr; child = child->GetNextObject())
        UpdateEventTargetsFromTop(child, newTop, oldTop);
}

// Walks both trees in step, so they must have the same shape and order. Getting guid itself back
// means it wasn't found, which is how the recursion knows to try the next child.
unsigned long FEGroup::GetNewTargetGUID(FEObject* newNode, FEObject* oldNode, unsigned long guid)
{
    if (guid == oldNode->GUID) return newNode->GUID;
    FEGroup* oldGroup = FEObjectAs<FEGroup>(oldNode, FE_Group);
    if (oldGroup == nullptr) return guid;
    FEGroup* newGroup = FEObjectAs<FEGroup>(newNode, FE_Group);
    FEObject* pNewChild = newGroup != nullptr ? newGroup->GetFirstChild() : nullptr;
    for (FEObject* oldChild = oldGroup->GetFirstChild(); oldChild != nullptr;
         oldChild = oldChild->GetNextObject(), pNewChild = pNewChild->GetNextObject()) {
        bAssert(pNewChild);
        const unsigned long mapped = GetNewTargetGUID(pNewChild, oldChild, guid);
        if (mapped != guid) return mapped;
    }
    return guid;
}
