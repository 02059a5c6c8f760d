// Interim: the parts of the graphics start-up whose owners are not built
// yet: the layer manager and the platform visual treatment.
#pragma once

namespace Rendering {
namespace LayerManager {
// Interim: no layers are made yet.
void init();
}
}  // namespace Rendering

// Interim: the platform visual treatment is not built; its start-up after
// the global chunks does nothing.
void eInitVisualTreatmentPlat();
