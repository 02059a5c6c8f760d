// Dynamic surfaces: puddles and the like laid at run time over the ground.
// Interim: none is ever laid, so queries leave the surface unchanged.
#pragma once

#include "core/umath/UMathTypes.h"

class SimSurface;
namespace Attrib { namespace Gen { class dynamicsurface; } }

class DynamicSurface {
public:
    static void Init();
    // Removes every laid surface. Interim: none is laid; the call enters the call log.
    static void Reset();
    // May replace the surface by a dynamic surface at the point.
    static void Query(const UMath::Vector3& point, SimSurface& surface);
    // Lays a dynamic surface decal.
    static void Create(const UMath::Vector3& position, const UMath::Vector3& normal,
                       const Attrib::Gen::dynamicsurface& attributes);
    static inline int sNumCreated = 0;
};
