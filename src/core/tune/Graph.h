// Graphs: values linear between explicit points sorted by increasing x.
#pragma once

#include "core/math/bVector.h"

// A graph over bVector2 points owned by someone else.
class Graph {
public:
    Graph(const bVector2* points, int numPoints) : Points(points), NumPoints(numPoints) {}

    float GetValue(float x) const;

    const bVector2* Points;
    int NumPoints;
};

template <typename T>
struct GraphEntry {
    float x;
    T y;
};

template <typename T>
class tGraph {
public:
    tGraph(const GraphEntry<T>* entries, int numEntries) : GraphData(entries), NumEntries(numEntries) {}

    static void Blend(T* out, const T* upper, const T* lower, float f) { *out = *lower * (1.0f - f) + *upper * f; }

    // Writes nothing when there are no entries or x falls in no segment.
    void GetValue(T* out, float x) const
    {
        if (NumEntries <= 0) return;
        if (NumEntries == 1 || x <= GraphData[0].x) {
            *out = GraphData[0].y;
            return;
        }
        if (x >= GraphData[NumEntries - 1].x) {
            *out = GraphData[NumEntries - 1].y;
            return;
        }
        for (int i = 0; i + 1 < NumEntries; ++i) {
            const GraphEntry<T>& a = GraphData[i];
            const GraphEntry<T>& b = GraphData[i + 1];
            if (a.x <= x && x < b.x) {
                Blend(out, &b.y, &a.y, (x - a.x) / (b.x - a.x));
                return;
            }
        }
    }

    const GraphEntry<T>* GraphData;
    int NumEntries;
};
