#include "fyt/FytInterim.h"

#include "fyt/value/QxString.h"

// Interim: dates are not built.
void FytDateToString(const FytValue*, QxStringC& out) { out.Clear(); }
// Interim: levels are not built.
FytValue* _FytGetAnimationAtLevel(int) { return nullptr; }
