// The base library's geometric tests.
#include "core/math/bGeometry.h"

#include <cfloat>

#include "core/math/bScalar.h"

// Grows axis-aligned boxes and tests points, segments and polygons against each other. A box is a
// separate min and max that the caller owns: initialise it first, then expand it by spheres or
// other boxes. The boxes are worked one axis at a time through shared helpers, while the distance
// functions first decide whether an end point or the inside of the segment is nearest.
void bInitializeBoundingBox(bVector3* min, bVector3* max)
{
    bFill(min, FLT_MAX, FLT_MAX, FLT_MAX);
    bFill(max, -FLT_MAX, -FLT_MAX, -FLT_MAX);
}

void bInitializeBoundingBox(bVector3* min, bVector3* max, const bVector3* p)
{
    bCopy(min, p);
    bCopy(max, p);
}

static void bExpandAxis(float* min, float* max, float lo, float hi)
{
    // Two independent tests, because the first point added to an empty box must set both ends: lo
    // is below FLT_MAX and hi is above -FLT_MAX.
    if (lo < *min) *min = lo;
    if (hi > *max) *max = hi;
}

void bExpandBoundingBox(bVector3* min, bVector3* max, const bVector3* p, float r)
{
    bExpandAxis(&min->x, &max->x, p->x - r, p->x + r);
    bExpandAxis(&min->y, &max->y, p->y - r, p->y + r);
    bExpandAxis(&min->z, &max->z, p->z - r, p->z + r);
}

void bExpandBoundingBox(bVector3* min, bVector3* max, const bVector3* bmin, const bVector3* bmax)
{
    bExpandAxis(&min->x, &max->x, bmin->x, bmax->x);
    bExpandAxis(&min->y, &max->y, bmin->y, bmax->y);
    bExpandAxis(&min->z, &max->z, bmin->z, bmax->z);
}

static bool bInsideAxis(float min, float max, float p, float margin)
{
    // A negative margin shrinks the box instead of growing it.
    return min - margin <= p && p <= max + margin;
}

bool bBoundingBoxIsInside(const bVector2* min, const bVector2* max, const bVector2* p, float margin)
{
    return bInsideAxis(min->x, max->x, p->x, margin) && bInsideAxis(min->y, max->y, p->y, margin);
}

bool bBoundingBoxIsInside(const bVector3* min, const bVector3* max, const bVector3* p, float margin)
{
    return bInsideAxis(min->x, max->x, p->x, margin) && bInsideAxis(min->y, max->y, p->y, margin) &&
           bInsideAxis(min->z, max->z, p->z, margin);
}

bool bBoundingBoxOverlapping(const bVector2* aMin, const bVector2* aMax, const bVector2* bMin, const bVector2* bMax)
{
    return bMin->x < aMax->x && bMax->x > aMin->x && bMin->y < aMax->y && bMax->y > aMin->y;
}

float bDistToLine(const bVector2* p, const bVector2* a, const bVector2* b)
{
    bVector2 d, e, u;
    bSub(&d, p, a);
    bSub(&e, b, a);
    const float len = bLength(&e);
    bNormalize(&u, &e);
    // u runs along the segment and n is square to it, so t and h are the coordinates of p measured
    // from a.
    const bVector2 n(u.y, -u.x);
    const float t = bDot(&u, &d);
    const float h = bDot(&n, &d);
    if (t < 0.0f) return bSqrt(t * t + h * h);
    if (t > len) {
        // Past b, the distance is the hypotenuse of the overshoot and h. With a (0, 0), b (4, 0)
        // and p (7, 4), t is 7, over is 3, h is -4 and the result is 5.
        const float over = t - len;
        return bSqrt(over * over + h * h);
    }
    return h < 0.0f ? -h : h;
}

static float bLength3(const bVector3* v) { return bSqrt(bDot(v, v)); }

float DistToLineSeg(const bVector3* p, const bVector3* a, const bVector3* b)
{
    bVector3 pb, ba, pa, ab, c;
    bSub(&pb, p, b);
    bSub(&ba, b, a);
    // A positive dot product means p lies beyond b, looking from a, so b is the nearest point; the
    // test below does the same for a.
    if (bDot(&pb, &ba) > 0.0f) return bLength3(&pb);
    bSub(&pa, p, a);
    bSub(&ab, a, b);
    if (bDot(&pa, &ab) > 0.0f) return bLength3(&pa);
    const float len = bLength3(&ab);
    // A segment of no length is its start point.
    if (len == 0.0f) return bLength3(&pa);
    bCross(&c, &ab, &pa);
    // The cross product's length is the area of a parallelogram on the segment, so dividing by the
    // base leaves its height, the distance to the line.
    return bLength3(&c) / len;
}

// The crossing test over any vertex record with x and y.
template <typename V>
static bool bPointInPoly(float px, float py, const V* verts, int n)
{
    bool inside = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const float yi = verts[i].y, yj = verts[j].y;
        // Half-open in y, so a vertex level with p is not counted for both edges of a side passing
        // through it. A horizontal edge fails both halves, which also keeps the division by yj -
        // yi from being by zero.
        if (((yi <= py && py < yj) || (yj <= py && py < yi)) &&
            px < verts[i].x + (py - yi) * (verts[j].x - verts[i].x) / (yj - yi)) {
            inside = !inside;
        }
    }
    return inside;
}

bool bIsPointInPoly(const bVector2* p, const bVector2* verts, int n) { return bPointInPoly(p->x, p->y, verts, n); }
bool bIsPointInPoly(const bVector3* p, const bVector3* verts, int n) { return bPointInPoly(p->x, p->y, verts, n); }
