// The vector UI player's public header: start-up records, the host callback
// table, and the script values the host reads and creates.
#pragma once

#include "fyt/FytActionInterpreter.h"
#include "fyt/FytInitParms.h"
#include "fyt/FytMemoryMetrics.h"
#include "fyt/FytPool.h"
#include "fyt/FytRuntime.h"
#include "fyt/FytUserFunctions.h"
#include "fyt/value/FytArray.h"
#include "fyt/value/FytBuiltIns.h"
#include "fyt/value/FytExtObject.h"
#include "fyt/value/FytGC.h"
#include "fyt/value/FytObject.h"
#include "fyt/value/FytPrimitives.h"
#include "fyt/value/FytString.h"
#include "fyt/value/FytStringPool.h"
#include "fyt/value/FytValue.h"
#include "fyt/value/FytValueVector.h"
#include "fyt/value/QxString.h"
