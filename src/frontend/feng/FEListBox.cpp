// List boxes (interim; see FEListBox.h).
#include "frontend/feng/FEListBox.h"

#include "core/memory/MemoryOperators.h"

FEObject* FEListBox::Clone(bool reference) { return new (kMemCategory_FE, "FEObject", 0) FEListBox(*this, reference); }
void FEListBox::ScrollSelection(long, long) {}
void FEListBox::Update(float) {}

FEObject* FECodeListBox::Clone(bool reference)
{
    return new (kMemCategory_FE, "FEObject", 0) FECodeListBox(*this, reference);
}
void FECodeListBox::ScrollSelection(long, long) {}
void FECodeListBox::Update(float) {}
