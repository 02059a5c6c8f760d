#include "fyt/FytInterim.h"

#include "fyt/value/QxString.h"

// Interim: dates are not built.
void FytDateToString(const FytValue*, QxStringC& out) { out.Clear(); }
// Interim: error objects are not built.
void FytErrorMessage(const FytValue*, QxStringC& out) { out.Clear(); }
// Interim: string objects are not built.
FytValue* FytStringObjectGetString(const FytValue*) { return nullptr; }
// Interim: levels are not built.
FytValue* _FytGetAnimationAtLevel(int) { return nullptr; }
// Interim: script functions are not built.
FytValue* FytCurrentFunctionParentAnim() { return nullptr; }
