// List boxes: objects whose cells scroll with the four scroll messages.
// Interim: only what message delivery and the per-frame update call on them;
// cells, selection and drawing come with the list boxes themselves.
#pragma once

#include "frontend/feng/FEObject.h"

class FEListBox : public FEObject {
public:
    FEListBox() { Type = FE_List; }
    FEListBox(const FEListBox& src, bool reference) : FEObject(src, reference) {}
    FEObject* Clone(bool reference) override;
    // Interim: moves nothing yet.
    virtual void ScrollSelection(long columns, long rows);
    // Interim: nothing animates yet.
    virtual void Update(float ticks);
};

class FECodeListBox : public FEObject {
public:
    FECodeListBox() { Type = FE_CodeList; }
    FECodeListBox(const FECodeListBox& src, bool reference) : FEObject(src, reference) {}
    FEObject* Clone(bool reference) override;
    // Interim: moves nothing yet.
    virtual void ScrollSelection(long columns, long rows);
    // Interim: nothing animates yet.
    virtual void Update(float ticks);
};
