// The short text the vector UI's host objects keep (names, script texts),
// charged to the vector UI's memory category; 15 characters fit inline.
#pragma once

#include "core/containers/XVector.h"

using FytShortString = xcore::xstring<_kCategoryIndex_FE_Fyt, 1>;
