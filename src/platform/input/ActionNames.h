// The action name table: one row per named action id, ended by {0, null}.
#pragma once

#include "core/StringToNumber.h"

extern const StringToNumberEntry GameActionToStringTable[];
extern StringToNumber GameActionConverter;  // number/name lookups over the table
