// Interim: the part of the graphics start-up whose owner is not built
// yet: the platform visual treatment.
#pragma once

// Interim: the platform visual treatment is not built; its start-up after
// the global chunks does nothing.
void eInitVisualTreatmentPlat();
