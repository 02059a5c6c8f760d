// Light materials as car paint blends them.
// Interim: until the renderer's light materials are built, a material is the
// interim material data, and blending covers the values that data holds.
#pragma once

#include "render/LightMaterial.h"

using eLightMaterial = eLightMaterialData;

// dest = a at t 0 .. b at t 1 (t clamped to 0..1); colours are blended
// premultiplied by their scales, which become 1.
void elInterpolateLightMaterial(eLightMaterial* dest, eLightMaterial* a, eLightMaterial* b, float t);
