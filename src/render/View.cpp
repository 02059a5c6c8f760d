// Views and render-space matrix helpers.
#include "render/View.h"

#include "core/math/bAngle.h"
#include "render/eMath.h"

namespace {
View sViews[View::kNumViews];
}

View* View::Get(int id)
{
    if (id < 0 || id >= kNumViews) return nullptr;
    return &sViews[id];
}

void eViewPlatInterface::Render(eModel*, bMatrix4*, unsigned int, bMatrix4*) { ++mRenders; }

void eRotateZ(bMatrix4* out, const bMatrix4* in, unsigned short angle)
{
    const float c = bCos(angle);
    const float s = bSin(angle);
    bMatrix4 rz;
    rz.v0 = bVector4(c, s, 0.0f, 0.0f);
    rz.v1 = bVector4(-s, c, 0.0f, 0.0f);
    rz.v2 = bVector4(0.0f, 0.0f, 1.0f, 0.0f);
    rz.v3 = bVector4(0.0f, 0.0f, 0.0f, 1.0f);
    const bMatrix4 source = *in;
    eMulMatrix(out, &source, &rz);  // apply in, then the turn
}

void eTranslate(bMatrix4* out, const bMatrix4* in, const bVector3* by)
{
    *out = *in;
    out->v3.x += by->x;
    out->v3.y += by->y;
    out->v3.z += by->z;
}
