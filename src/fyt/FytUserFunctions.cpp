#include "fyt/FytUserFunctions.h"

#include <cstring>

FytUserFunctions gFytFuncs;

FytUserFunctions::FytUserFunctions()
{
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
}
