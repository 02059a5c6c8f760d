/*
 * Clears the whole callback table, so each slot starts out null.
 */
#include "fyt/FytUserFunctions.h"

#include <cstring>

FytUserFunctions::FytUserFunctions()
{
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
}
