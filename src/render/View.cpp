// Views and render-space matrix helpers.
#include "render/View.h"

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

void eTranslate(bMatrix4* out, const bMatrix4* in, const bVector3* by)
{
    *out = *in;
    out->v3.x += by->x;
    out->v3.y += by->y;
    out->v3.z += by->z;
}
