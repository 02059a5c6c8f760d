// The interim collision world's ground (see WCollisionItems.h).
#include "world/WCollisionItems.h"

const WCollisionTri& WCollisionGroundFace()
{
    // Interim: one large triangle of the plane y = 0 with an upward winding
    // covers every place a race can reach.
    static const WCollisionTri sFace = [] {
        WCollisionTri f{};
        f.fPt0 = {-1.0e6f, 0.0f, -1.0e6f};
        f.fPt1 = {-1.0e6f, 0.0f, 3.0e6f};
        f.fPt2 = {3.0e6f, 0.0f, -1.0e6f};
        return f;
    }();
    return sFace;
}
