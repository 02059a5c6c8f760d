// Group objects: an object that holds other objects, drawn and updated with it.
#pragma once

#include "frontend/feng/FEObject.h"

class FEGroup : public FEObject {
public:
    FEGroup() { Type = FE_Group; }
    // The object part as for FEObject; with children, each child is cloned and
    // references inside the copied tree are rewritten to the copies.
    FEGroup(const FEGroup& Object, bool bCloneChildren, bool bReference);
    // Copies with children.
    FEObject* Clone(bool reference) override;

    // A direct child by name hash.
    FEObject* FindChild(unsigned long hash) const;
    // Depth first, each child before its own children; false once a callback returns false.
    bool ForAllChildren(FEObjectCallback& callback);
    // For the group and its direct children: every target naming an object of
    // the old tree names the corresponding object of the new tree.
    static void UpdateTargetsForAllChildren(FEGroup* newTop, FEGroup* oldTop);
    // guid when it names nothing of the old tree, else the GUID of its copy.
    static unsigned long GetNewTargetGUID(FEObject* newNode, FEObject* oldNode, unsigned long guid);
    FEObject* GetFirstChild() const { return static_cast<FEObject*>(Children.GetHead()); }

    FEMinList Children;

private:
    static void UpdateEventTargetsFromTop(FEObject* obj, FEGroup* newTop, FEGroup* oldTop);
};
