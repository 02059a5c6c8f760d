// The sun lighting shared by the object-lit and car layers (see LayerLighting.h).
#include "render/layers/LayerLighting.h"

#include <cmath>

#include "render/ModelSubmission.h"
#include "render/eMath.h"

namespace Rendering {

namespace {

// The order of the arguments matters: x cross y gives +z and y cross x gives -z, and SpecularBasis
// relies on that sign.
bVector3 Cross(const bVector3& a, const bVector3& b)
{
    return bVector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

}  // namespace

// A zero vector comes back unchanged instead of being divided by zero, so callers cannot count on
// unit length.
bVector3 Normalised(const bVector3& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.0f ? bVector3(v.x / length, v.y / length, v.z / length) : v;
}

bVector3 SunLighting(const bMatrix4& worldView, const bVector3& sunWorld, GXColor fill, GXColor key)
{
    bVector3 sunView;
    eMulVector(&sunView, &worldView, &sunWorld);
    GXLightObj light;
    GXInitLightColor(&light, GXColor{128, 128, 128, 0});
    GXInitLightPos(&light, sunView.x, sunView.y, sunView.z);
    GXInitLightAttn(&light, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
    GXLoadLightObjImm(&light, GX_LIGHT0);
    GXSetNumChans(1);
    // Signed cosine, grey light and grey ambient add up to 128 + 128 * cos: about 255 facing the
    // sun, 128 side-on, 0 facing away.
    GXSetChanCtrl(GX_COLOR0, GX_TRUE, GX_SRC_REG, GX_SRC_REG, GX_LIGHT0, GX_DF_SIGN, GX_AF_NONE);
    GXSetChanAmbColor(GX_COLOR0A0, GXColor{128, 128, 128, 128});
    GXSetChanMatColor(GX_COLOR0A0, GXColor{255, 255, 255, 255});
    GXSetTevColor(GX_TEVREG0, fill);
    GXSetTevColor(GX_TEVREG1, key);
    return sunView;
}

void SpecularBasis(const bVector3& lightView, const bMatrix4& objectView, Mtx out)
{
    const bVector3 s = Normalised(lightView);
    // In view space the viewer lies towards +z, hence the added 1. A light exactly opposite, at
    // (0, 0, -1), cancels to a zero vector.
    const bVector3 h = Normalised(bVector3(s.x, s.y, s.z + 1.0f));
    const bVector3 n(-h.x, -h.y, -h.z);
    // For a light behind the camera n is (0, 0, -1), r becomes (1, 0, 0) and u (0, 1, 0). If n is
    // parallel to y, both r and u are zero.
    const bVector3 r = Normalised(Cross(n, bVector3(0.0f, 1.0f, 0.0f)));
    const bVector3 u = Normalised(Cross(r, n));
    Mtx basis = {{r.x, u.x, n.x, 0.0f}, {r.y, u.y, n.y, 0.0f}, {r.z, u.z, n.z, 0.0f}};
    Mtx objectViewGX;
    eToGXMtx(objectView, objectViewGX);
    PSMTXConcat(basis, objectViewGX, out);
}

bMatrix4 TrackShadowScaleOffset(const bVector2& min, const bVector2& max)
{
    const float dx = max.x - min.x, dy = max.y - min.y;
    const float sx = dx != 0.0f ? 1.0f / dx : 0.0f, sy = dy != 0.0f ? 1.0f / dy : 0.0f;
    bMatrix4 m;
    eIdentity(&m);
    m.v0 = bVector4(sx, 0.0f, 0.0f, 0.0f);
    m.v1 = bVector4(0.0f, sy, 0.0f, 0.0f);
    // For the rectangle (100, 200) to (300, 600) the scales are 0.005 and 0.0025 and both offsets
    // -0.5, so the centre (200, 400) maps to (0.5, 0.5).
    m.v3 = bVector4(-min.x * sx, -min.y * sy, 0.0f, 1.0f);
    return m;
}

}  // namespace Rendering
