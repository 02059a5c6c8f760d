// AI driver staggers (interim; see AIVehicleStagger.h).
#include "ai/AIVehicleStagger.h"

float AIStaggerNext(float& stagger, float step, bool wrapAbove)
{
    const float offset = stagger;
    stagger += step;
    if (wrapAbove ? stagger > 1.0f : stagger >= 1.0f) stagger = 0.0f;
    return offset;
}
