// Road surface attributes.
#include "attrib/InterimSimSurface.h"

const SimSurface SimSurface::kNull;
