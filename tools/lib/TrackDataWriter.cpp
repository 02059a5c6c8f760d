// Track-data writer: records in the platform's byte order, laid out as the
// loaders read them.
#include "TrackDataWriter.h"

#include <algorithm>
#include <cstring>

#include "ChunkWriter.h"
#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "world/TrackPositionMarkers.h"

// Turns plain descriptions of zones, barriers, markers, track records and boxes into chunks. The
// methods are static and share no state, so they can be called in whichever order the chunks
// should appear in the writer. Records built here are cleared first, so unset fields and padding
// come out as zero, while track records and boxes are copied as the caller hands them over.
void TrackDataWriter::WriteZones(ChunkWriter& writer, const std::vector<Zone>& zones)
{
    writer.BeginChunk(0x80034147u);
    writer.BeginChunk(0x0003414Au);
    for (const Zone& zone : zones) {
        TrackPathZone r;
        std::memset(static_cast<void*>(&r), 0, sizeof(r));
        const int n = static_cast<int>(zone.points.size());
        // At least one point is required because the box and position start from points[0]; the
        // upper limit keeps the loop inside r.Points.
        bAssertMsg(n >= 1 && n <= TrackPathZone::kMaxPoints, "%d zone points", n);
        r.Type = zone.type;
        r.Elevation = zone.elevation;
        std::memcpy(r.Data, zone.data, sizeof(r.Data));
        r.NumPoints = static_cast<short>(n);
        r.MemoryImageSize = static_cast<short>(TrackPathZone::GetRecordSize(n));
        // Starting from the first point keeps the origin out of the box: (5, 5) and (8, 6) give a
        // minimum of (5, 5), where a zero start would give (0, 0).
        r.BBoxMin = r.BBoxMax = r.Position = zone.points[0];
        for (int i = 0; i < n; ++i) {
            const bVector2& p = zone.points[i];
            r.Points[i] = p;
            r.BBoxMin = bVector2(std::min(r.BBoxMin.x, p.x), std::min(r.BBoxMin.y, p.y));
            r.BBoxMax = bVector2(std::max(r.BBoxMax.x, p.x), std::max(r.BBoxMax.y, p.y));
        }
        // Zones vary in length: only the part sized for n points is written.
        writer.AddData(&r, r.MemoryImageSize);
    }
    writer.EndChunk();
    writer.EndChunk();
}

void TrackDataWriter::WriteBarriers(ChunkWriter& writer, const std::vector<Barrier>& barriers)
{
    writer.BeginChunk(0x0003414Du);
    for (const Barrier& b : barriers) {
        TrackPathBarrier r;
        std::memset(static_cast<void*>(&r), 0, sizeof(r));
        r.Points[0] = b.a;
        r.Points[1] = b.b;
        r.GroupHash = bStringHash(b.group.c_str());
        writer.AddData(&r, sizeof(r));
    }
    writer.EndChunk();
}

void TrackDataWriter::WriteMarkers(ChunkWriter& writer, const std::vector<Marker>& markers)
{
    writer.BeginChunk(0x00034146u);
    writer.AlignData(16);
    for (const Marker& m : markers) {
        TrackPositionMarker r;
        std::memset(static_cast<void*>(&r), 0, sizeof(r));
        r.NameHash = bStringHash(m.name.c_str());
        r.Param = m.param;
        r.Position = m.position;
        // The assignment above may bring a pad value along, so it is reset afterwards.
        r.Position.pad = 0.0f;
        r.Angle = m.angle;
        r.TrackNumber = m.track;
        writer.AddData(&r, sizeof(r));
    }
    writer.EndChunk();
}

TrackInfo TrackDataWriter::MakeTrackInfo(int trackNumber, const char* regionName)
{
    TrackInfo r;
    std::memset(static_cast<void*>(&r), 0, sizeof(r));
    r.TrackNumber = static_cast<short>(trackNumber);
    // A name that fills the field is stored without a terminator.
    std::memcpy(r.RegionName, regionName, strnlen(regionName, sizeof(r.RegionName)));
    return r;
}

void TrackDataWriter::WriteTrackInfos(ChunkWriter& writer, const std::vector<TrackInfo>& infos)
{
    writer.AddChunk(0x00034201u, infos.data(), infos.size() * sizeof(TrackInfo));
}

void TrackDataWriter::WriteTrackOBBs(ChunkWriter& writer, const std::vector<TrackOBB>& boxes)
{
    // The mask clears the top bit, which the zone container's id above has set.
    writer.BeginChunk(bStringHash("BCHUNK_TRACK_OBB") & 0x7FFFFFFFu);
    writer.AlignData(16);
    writer.AddData(boxes.data(), boxes.size() * sizeof(TrackOBB));
    writer.EndChunk();
}
