// Evaluation of tuning curves.
#include "physics/Curve.h"

xcore::xmap<float*, int, _kCategoryIndex_Physics, MEM_PERM> curveMemoryMap;

float splint(float x, float xMin, float xMax, float yMin, float yMax, float* xa, float* ya, float* y2a, int n)
{
    if (xMin == xMax) return 0.5f * (yMin + yMax);
    // No knots: nothing to read, so the middle of the range as well.
    if (n <= 0) return 0.5f * (yMin + yMax);
    const float range = yMax - yMin;
    if (x > xMax) return yMin + ya[n - 1] * range;
    if (x < xMin) return yMin + ya[0] * range;

    const float u = (x - xMin) / (xMax - xMin);
    int lo = 0;
    int hi = n - 1;
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (xa[mid] > u) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
    const float h = xa[hi] - xa[lo];
    if (h == 0.0f) return 0.0f;
    const float a = (xa[hi] - u) / h;
    const float b = (u - xa[lo]) / h;
    const float y = a * ya[lo] + b * ya[hi] + ((a * a * a - a) * y2a[lo] + (b * b * b - b) * y2a[hi]) * (h * h) / 6.0f;
    return yMin + y * range;
}

float Curve::GetValue(float x) const
{
    // The knots are those of X; shorter value arrays in damaged data limit
    // the count, so no read runs past them.
    unsigned int n = X.mLength;
    if (Y.mLength < n) n = Y.mLength;
    if (Y2.mLength < n) n = Y2.mLength;
    return splint(x, xMin, xMax, yMin, yMax, X.mArray, Y.mArray, Y2.mArray, static_cast<int>(n));
}
