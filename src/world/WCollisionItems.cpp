// The interim collision world's records (see WCollisionItems.h).
#include "world/WCollisionItems.h"

const WCollisionInstance& WCollisionGroundInstance()
{
    // Interim: one large triangle of the plane y = 0 with an upward winding
    // covers every place a race can reach.
    static const WCollisionInstance sGround = [] {
        WCollisionInstance g{};
        g.fGroundFace.fPt0 = {-1.0e6f, 0.0f, -1.0e6f};
        g.fGroundFace.fPt1 = {-1.0e6f, 0.0f, 3.0e6f};
        g.fGroundFace.fPt2 = {3.0e6f, 0.0f, -1.0e6f};
        return g;
    }();
    return sGround;
}
