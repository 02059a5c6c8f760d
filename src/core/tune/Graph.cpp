// Graphs over bVector2 points.
#include "core/tune/Graph.h"

float Graph::GetValue(float x) const
{
    if (NumPoints <= 1) return Points[0].y;
    if (x <= Points[0].x) return Points[0].y;
    if (x >= Points[NumPoints - 1].x) return Points[NumPoints - 1].y;
    for (int i = 0; i + 1 < NumPoints; ++i) {
        const bVector2& a = Points[i];
        const bVector2& b = Points[i + 1];
        if (a.x <= x && x < b.x) {
            float dx = b.x - a.x;
            // Between (0, 10) and (4, 30), x = 1 gives 10 + 0.25 * 20 = 15.
            if (dx > 1e-6f || dx < -1e-6f) return a.y + (x - a.x) / dx * (b.y - a.y);
            // A segment no wider than 1e-6 yields its midpoint value, which avoids dividing by a
            // tiny dx.
            return a.y + 0.5f * (b.y - a.y);
        }
    }
    // Unsorted points, or x not a number.
    return Points[0].y;
}
