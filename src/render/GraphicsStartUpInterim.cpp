// Interim graphics start-up neighbours (see GraphicsStartUpInterim.h).
#include "render/GraphicsStartUpInterim.h"

void Rendering::Engine::init() {}
void Rendering::Engine::updateViewports(bool) {}
void Rendering::Engine::updateProjections(bool, float, float, float, float) {}
void Rendering::LayerManager::init() {}
void eInitVisualTreatmentPlat() {}
