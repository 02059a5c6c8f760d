// Axis conversions between the simulation frame and the render frame.
#include "core/math/bCoordSys.h"

// Permutes the axes with one sign flip: simulation (1, 2, 3) becomes render (3, -1, 2), and the
// ToVesk functions turn it back. For a matrix both the row order and the components inside the
// rows change. Reading ends before out is written, so out may be the input.
void bConvertFromVesk(bVector3& out, const bVector3& v)
{
    const float x = v.z, y = -v.x, z = v.y;
    out.x = x;
    out.y = y;
    out.z = z;
}

void bConvertFromVesk(bVector4& out, const bVector4& v)
{
    out = bVector4(v.z, -v.x, v.y, v.w);
}

void bConvertToVesk(bVector3& out, const bVector3& v)
{
    const float x = -v.y, y = v.z, z = v.x;
    out.x = x;
    out.y = y;
    out.z = z;
}

void bConvertToVesk(bVector4& out, const bVector4& v)
{
    out = bVector4(-v.y, v.z, v.x, v.w);
}

void bConvertFromVesk(bMatrix4& out, const bMatrix4& m)
{
    bMatrix4 t;  // out may be m
    bConvertFromVesk(t.v0, m.v2);
    // Render y is simulation -x, so the old x row is converted and then negated, all but w; the
    // identity thus stays the identity.
    t.v1 = bVector4(-m.v0.z, m.v0.x, -m.v0.y, m.v0.w);
    bConvertFromVesk(t.v2, m.v1);
    bConvertFromVesk(t.v3, m.v3);
    out = t;
}

void bConvertToVesk(bMatrix4& out, const bMatrix4& m)
{
    bMatrix4 t;  // out may be m
    // Simulation x is render -y: row 1 converted and negated, w kept.
    t.v0 = bVector4(m.v1.y, -m.v1.z, -m.v1.x, m.v1.w);
    bConvertToVesk(t.v1, m.v2);
    bConvertToVesk(t.v2, m.v0);
    bConvertToVesk(t.v3, m.v3);
    out = t;
}
