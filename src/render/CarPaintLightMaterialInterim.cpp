// Light-material blending (interim; see CarPaintLightMaterialInterim.h).
#include "render/CarPaintLightMaterialInterim.h"

#include "core/Korb.hpp"

namespace {
float LerpInterim(float a, float b, float t) { return a + t * (b - a); }

// Works on four floats in a row, a scale and then its three colour values, so the material must
// keep them adjacent in that order.
void BlendTriple(float* dest, const float* a, const float* b, float t)
{
    for (int i = 1; i <= 3; ++i) dest[i] = LerpInterim(a[0] * a[i], b[0] * b[i], t);
    dest[0] = 1.0f;
}
}  // namespace

void elInterpolateLightMaterial(eLightMaterial* dest, eLightMaterial* a, eLightMaterial* b, float t)
{
    bAssertMsg(dest && a && b, "dest && source_a && source_b");
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    // Built in a local first, so dest may be the same material as a or b.
    eLightMaterial out;
    BlendTriple(&out.EnvmapMinScale, &a->EnvmapMinScale, &b->EnvmapMinScale, t);
    BlendTriple(&out.EnvmapMaxScale, &a->EnvmapMaxScale, &b->EnvmapMaxScale, t);
    *dest = out;
}
