// Quick-spline pack writer: records and points in the platform's byte order, 16-byte aligned payloads.
#include "SplineWriter.h"

#include <cstring>

#include "ChunkWriter.h"
#include "core/Korb.hpp"

// Stores the record and its points, with the phantom points and length computed by the game's
// QuickSpline on a working copy.
void SplineWriter::AddSpline(u32 hash, QuickSplineEndPointType type, float minParam, float maxParam,
                             const std::vector<bVector3>& points, int lengthSamples, int capacity)
{
    const int n = static_cast<int>(points.size());
    if (capacity == 0) capacity = n;
    // The capacity must hold all points and fit the record's 16-bit count.
    bAssertMsg(capacity >= n && capacity < 0x10000, "spline capacity %d for %d points", capacity, n);
    Spline s;
    std::memset(&s.record, 0, sizeof(s.record));
    s.record.nHash = hash;
    s.record.EndPointType = type;
    s.record.BasisType = QUICKSPLINE_OVERHAUSER;
    s.record.MinParam = minParam;
    s.record.MaxParam = maxParam;
    s.record.MaxControlPoints = static_cast<u16>(capacity);
    s.record.NumControlPoints = static_cast<u16>(n);
    // Three slots more than the capacity: one before the points and two after. Four points with
    // capacity 0 give 7 slots, the points in 1 to 4.
    s.buffer.assign(capacity + 3, bVector4(0, 0, 0, 0));
    for (int i = 0; i < n; ++i) s.buffer[i + 1] = bVector4(points[i].x, points[i].y, points[i].z, 0);

    // Let the game's own code set the phantom points (and measure the length).
    QuickSpline work = s.record;
    // The copy works directly on s.buffer, so what it computes lands in the stored points, while
    // the pointers it sets stay out of s.record. Only the length is copied back.
    work.MemoryImageLoad(s.buffer.data());
    if (lengthSamples > 0) {
        work.CalibrateLength(lengthSamples);
    } else {
        work.FixupEndpoints();
    }
    s.record.Length = work.Length;
    mSplines.push_back(s);
}

void SplineWriter::WritePack(ChunkWriter& writer) const
{
    writer.BeginChunk(BCHUNK_VELD_QUICKSPLINE_PACK);
    for (const Spline& s : mSplines) {
        writer.BeginChunk(BCHUNK_VELD_QUICKSPLINE);
        writer.BeginChunk(BCHUNK_VELD_QUICKSPLINE_INSTANCE);
        writer.AlignData(16);
        writer.AddData(&s.record, sizeof(s.record));
        writer.EndChunk();
        // Record and points go into separate chunks of the spline's container, each aligned by
        // itself. The whole buffer is written, unused capacity included.
        writer.BeginChunk(BCHUNK_VELD_QUICKSPLINE_POINTS);
        writer.AlignData(16);
        writer.AddData(s.buffer.data(), s.buffer.size() * sizeof(bVector4));
        writer.EndChunk();
        writer.EndChunk();
    }
    writer.EndChunk();
}
