// Interim: the parts of the graphics start-up whose owners are not built
// yet: the rendering engine, the layer manager, the platform visual
// treatment and the texture side's own start-up.
#pragma once

namespace Rendering {
namespace Engine {
// Interim: the engine keeps no state yet; its start-up and its viewport and
// projection updates do nothing.
void init();
void updateViewports(bool force);
void updateProjections(bool force, float, float, float, float);
}  // namespace Engine
namespace LayerManager {
// Interim: no layers are made yet.
void init();
}
}  // namespace Rendering

// Interim: the platform visual treatment is not built; its start-up after
// the global chunks does nothing.
void eInitVisualTreatmentPlat();
