#include "fyt/FytInterim.h"

#include "fyt/value/QxString.h"

// Interim: dates are not built.
void FytDateToString(const FytValue*, QxStringC& out) { out.Clear(); }
