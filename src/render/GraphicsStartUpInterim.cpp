// Interim graphics start-up neighbours (see GraphicsStartUpInterim.h).
#include "render/GraphicsStartUpInterim.h"

void eInitVisualTreatmentPlat() {}
