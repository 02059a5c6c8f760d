// Axis conversions between the simulation frame (y up) and the render frame (z up).
#pragma once

#include "core/math/bVector.h"

// Simulation (x, y, z) to render (z, -x, y).
void bConvertFromVesk(bVector3& out, const bVector3& v);
void bConvertFromVesk(bVector4& out, const bVector4& v);
void bConvertFromVesk(bMatrix4& out, const bMatrix4& m);
// Render (x, y, z) to simulation (-y, z, x).
void bConvertToVesk(bVector3& out, const bVector3& v);
void bConvertToVesk(bVector4& out, const bVector4& v);
void bConvertToVesk(bMatrix4& out, const bMatrix4& m);

namespace CoordSys {
inline void SimToRender(bVector3& out, const bVector3& v) { bConvertFromVesk(out, v); }
inline void RenderToSim(bVector3& out, const bVector3& v) { bConvertToVesk(out, v); }
// A simulation point given by its components, in the render frame.
inline bVector3 SimPointToRender(float x, float y, float z)
{
    bVector3 out;
    bConvertFromVesk(out, bVector3(x, y, z));
    return out;
}
}  // namespace CoordSys

// The same render-to-simulation conversion over any record with the
// components x, y, z (and w), or rows v0..v3, so that base-library and
// simulation-side types can be converted into one another.
namespace ConversionUtil {

template <typename V>
inline V Make3(float x, float y, float z)
{
    V v;
    v.x = x;
    v.y = y;
    v.z = z;
    return v;
}

template <typename V>
inline V Make4(float x, float y, float z, float w)
{
    V v;
    v.x = x;
    v.y = y;
    v.z = z;
    v.w = w;
    return v;
}

template <typename D, typename S>
inline void Copy4(D& dst, const S& src)
{
    dst.x = src.x;
    dst.y = src.y;
    dst.z = src.z;
    dst.w = src.w;
}

template <typename V>
inline void Scale3(V& v, float s)
{
    v.x *= s;
    v.y *= s;
    v.z *= s;
}

template <typename S, typename D>
inline void RightToLeftVector3(const S& v, D& out)
{
    const float x = -v.y, y = v.z, z = v.x;
    out.x = x;
    out.y = y;
    out.z = z;
}

template <typename S, typename D>
inline void RightToLeftVector4(const S& v, D& out)
{
    const float x = -v.y, y = v.z, z = v.x, w = v.w;
    out.x = x;
    out.y = y;
    out.z = z;
    out.w = w;
}

template <typename S, typename D>
inline void RightToLeftMatrix4(const S& m, D& out)
{
    D t;
    auto r1 = m.v1;
    r1.x = -r1.x;
    r1.y = -r1.y;
    r1.z = -r1.z;
    RightToLeftVector4(r1, t.v0);
    RightToLeftVector4(m.v2, t.v1);
    RightToLeftVector4(m.v0, t.v2);
    RightToLeftVector4(m.v3, t.v3);
    out = t;
}

}  // namespace ConversionUtil
