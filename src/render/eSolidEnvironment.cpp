// Environment reflection baked into the normals of solids that ask for it:
// each normal becomes the visual look's environment direction reflected about it.
#include <cmath>

#include "host/os/OSReport.h"
#include "render/VisualLook.h"
#include "render/eSolid.h"

void eSolid::FixNormalTable()
{
    eSolidPlatInfo* plat = PlatInfo;
    if (plat == nullptr || (plat->StripFlags & 0x41) != 0x41 || plat->StripDataStart == nullptr) return;
    const UMath::Vector3& env = envVisLook.EnvironmentDirection();
    // A look without a direction (none bound yet) has nothing to reflect:
    // the normals stay as built rather than turning into garbage.
    if (env.x == 0.0f && env.y == 0.0f && env.z == 0.0f) return;
    bVector3 d(env.x * -100000.0f, env.y * -100000.0f, env.z * -100000.0f);
    bNormalize(&d, &d);
    s8* begin = reinterpret_cast<s8*>(plat->StripDataStart);
    // The loader checked that the strip data holds SizeofStripData bytes.
    for (u32 at = plat->DataOffset1; at + 4 <= plat->SizeofStripData; at += 4) {
        s8* b = begin + at;
        bVector3 n(b[0] / kMorphNormalScale, b[1] / kMorphNormalScale, b[2] / kMorphNormalScale);
        bNormalize(&n, &n);
        const float k = 2.0f * bDot(&d, &n);
        bVector3 r(d.x - k * n.x, d.y - k * n.y, d.z - k * n.z);
        bNormalize(&r, &r);
        b[0] = static_cast<s8>(r.x * kMorphNormalScale);
        b[1] = static_cast<s8>(r.y * kMorphNormalScale);
        b[2] = static_cast<s8>(r.z * kMorphNormalScale);
    }
    if (plat->DataOffset1 < plat->SizeofStripData)
        DCFlushRange(begin + plat->DataOffset1, plat->SizeofStripData - plat->DataOffset1);
}
