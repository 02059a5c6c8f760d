// Small front-end services used by the console shell and the game flow.
#include "frontend/FrontendServices.h"

#include "core/CallLog.h"
#include "core/hash/bStringHash.h"
#include "frontend/feng/FEngine.h"


