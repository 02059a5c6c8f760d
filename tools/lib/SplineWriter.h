// Builds quick-spline packs: one container per spline holding its record and its points, phantom points included.
#pragma once

#include <vector>

#include "core/spline/QuickSpline.h"

class ChunkWriter;

class SplineWriter {
public:
    struct Spline {
        QuickSpline record;                // pointers are written as 0
        std::vector<bVector4> buffer;      // P[-1], the points, two phantom points
    };

    // A spline through `points` (w is filled in when `lengthSamples` > 0 by
    // measuring the curve, else 0). `capacity` (at least the number of
    // points) sets MaxControlPoints; 0 means the number of points. The
    // phantom end points are worked out as the game would.
    void AddSpline(u32 hash, QuickSplineEndPointType type, float minParam, float maxParam,
                   const std::vector<bVector3>& points, int lengthSamples = 0, int capacity = 0);

    // The 0x8003B000 pack of every spline added.
    void WritePack(ChunkWriter& writer) const;

    const std::vector<Spline>& GetSplines() const { return mSplines; }

private:
    std::vector<Spline> mSplines;
};
