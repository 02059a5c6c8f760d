// Builds the track's small tables: the track-path zone container and barrier
// chunk, position markers, track records and track boxes, with the game's
// own record definitions.
#pragma once

#include <string>
#include <vector>

#include "world/TrackInfo.h"
#include "world/TrackOBB.h"
#include "world/TrackPathManager.h"

class ChunkWriter;

class TrackDataWriter {
public:
    struct Zone {
        eTrackPathZoneType type;
        std::vector<bVector2> points;  // the outline; the box is worked out
        float elevation = 0.0f;
        int data[4] = {0, 0, 0, 0};
    };
    struct Barrier {
        bVector2 a, b;
        std::string group;  // the barrier group's name
    };
    struct Marker {
        std::string name;
        bVector3 position;  // render axes
        unsigned short angle = 0;
        int track = 0;
        int param = 0;
    };

    // The 0x80034147 container holding one 0x0003414A zone chunk.
    static void WriteZones(ChunkWriter& writer, const std::vector<Zone>& zones);
    // One 0x0003414D barrier chunk.
    static void WriteBarriers(ChunkWriter& writer, const std::vector<Barrier>& barriers);
    // One 0x00034146 marker chunk, markers from the first 16-byte boundary.
    static void WriteMarkers(ChunkWriter& writer, const std::vector<Marker>& markers);
    // A zeroed track record with its number and region name (at most 8 characters).
    static TrackInfo MakeTrackInfo(int trackNumber, const char* regionName);
    // One 0x00034201 track-record chunk.
    static void WriteTrackInfos(ChunkWriter& writer, const std::vector<TrackInfo>& infos);
    // One track-box chunk, boxes from the first 16-byte boundary.
    static void WriteTrackOBBs(ChunkWriter& writer, const std::vector<TrackOBB>& boxes);
};
