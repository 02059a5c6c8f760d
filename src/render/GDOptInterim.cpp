// Interim: the world layers' display-list optimiser is not built; a model's
// lists keep their buffers and stay unfilled.
#include "render/eModel.h"

void Rendering::GDOptInitModel(eModel*) {}
void Rendering::GDOptInitModelLmap(eModel*) {}
