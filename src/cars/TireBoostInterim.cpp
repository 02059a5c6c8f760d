// A tyre boost trail's drawing (interim; see TireBoostInterim.h).
#include "cars/TireBoostInterim.h"

#include "host/gx/GX.h"

// Draws the trail as one GX triangle strip, a left and a right vertex per point, fading by each
// point's alpha.
void TireBoost::render() const
{
    // Needing two points also keeps the divisor mNumPoints - 1 above zero.
    if (mNumPoints < 2) return;
    GXBegin(GX_TRIANGLESTRIP, GX_VTXFMT0, u16(mNumPoints * 2));
    for (int i = 0; i < mNumPoints; ++i) {
        const Point& p = mPoints[i];
        const float t = float(i) / float(mNumPoints - 1);
        GXPosition3f32(p.left.x, p.left.y, p.left.z);
        GXColor4u8(255, 255, 255, p.alpha);
        GXTexCoord2f32(0.0f, t);
        GXPosition3f32(p.right.x, p.right.y, p.right.z);
        GXColor4u8(255, 255, 255, p.alpha);
        GXTexCoord2f32(1.0f, t);
    }
    GXEnd();
}
