// The direct-start start-position override (interim; see SkipFEOverride.h).
#include "main/SkipFEOverride.h"

bVector3 SkipFEOverrideStartPosition(0.0f, 0.0f, 0.0f);
