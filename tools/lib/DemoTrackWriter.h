// Builds the demo disc's tracks from their text sources (data/demo/tracks/,
// one JSON file a track): the track records of the global bundle, and for a
// track with a loop its region bundle TRACKS\<region>.BUN (world map with
// grid and road network, visible sections, streaming tables, start marker)
// and its stream file TRACKS\STREAM<region>.BUN (one section holding the
// collision pack, the grid island and, with a "scenery" block, the drawn
// road and ground; the region bundle then holds the sky dome, and any
// parameter maps). A track without a loop may still place position
// markers; its region bundle then holds only those, unless it has a "room"
// (the front end's showroom): then the region bundle also holds the room's
// visible section and streaming tables, and the stream file its one
// section, the room's drawn scenery.
#pragma once

#include <limits>

#include <string>
#include <vector>

#include "core/umath/UMathTypes.h"
#include "lib/DemoRoadside.h"
#include "lib/DemoSceneryWriter.h"
#include "lib/DemoShowroom.h"
#include "lib/ParameterMapWriter.h"
#include "lib/TrackDataWriter.h"
#include "world/TrackInfo.h"

class DemoTrackWriter {
public:
    struct Track {
        int trackNumber = 0;
        std::string region;
        bool hasLoop = false;
        int section = 101;
        float longStraight = 1500.0f;
        float shortStraight = 200.0f;
        float cornerRadius = 50.0f;
        int middleZone = 1;
        struct Lane {
            int type;
            float width;
            float offset;
        };
        std::vector<Lane> lanes;
        int roadScale = 256;
        float gridCell = 20.0f;
        float gridMargin = 40.0f;
        std::string surface = "asphalt";
        float groundTile = 400.0f;
        // A corner of one ground tile, in the simulation's x and z: the tiles
        // lie on a lattice through it. Unset (NaN) it is the grid's corner.
        float groundOrigin[2] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()};
        std::string startMarker = "SkipFEStartPosition";
        float startAlong = 100.0f;
        std::string discBundle;  // when set, the section is read as this disc bundle (at most 10 characters)
        // Where the animated sign stands, in the simulation's axes; unset
        // (NaN) it stands beside the first corner.
        UMath::Vector3 signAt{std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f};
        // Named places of the source's "markers" list: "position" in the
        // simulation's axes, "angle" in 16-bit units about the vertical.
        std::vector<TrackDataWriter::Marker> markers;
        // The drawn road, ground and sky of a track with a loop ("scenery").
        DemoScenery scenery;
        // The showroom of a track without a loop ("room").
        DemoShowroom room;
        // Kerbs, jumps and walls on and beside the loop ("roadside").
        DemoRoadside roadside;
        // Where the region's maps lie in the map plane ("mapCalibration"): the
        // upper-left corner (simulation z, then x) and the side in metres.
        bool hasMapCalibration = false;
        float mapUpperLeft[2] = {0.0f, 0.0f};
        float mapWidthMetres = 0.0f;
        // The region's parameter maps ("parameterMaps": a name, the field
        // types "int" or "float" and one set of values over the whole grid),
        // and, in "areas", stretches of the first long straight that read a
        // set of their own ("along" from and to, metres from the corner's
        // end as the start's "along"; "across" from and to, metres to the
        // side of the road's middle; their "set").
        struct Stretch {
            float along[2] = {0.0f, 0.0f};
            float across[2] = {0.0f, 0.0f};
        };
        std::vector<ParameterMapWriter::Layer> parameterMaps;
        std::vector<std::vector<Stretch>> parameterStretches;  // each map's, their sets from 1 in order
    };

    // Reads one source; false with a message on standard error when it is not a track.
    static bool Read(const std::string& path, Track& track);
    // Reads every *.json under srcDir/tracks, in name order.
    static bool ReadAll(const std::string& srcDir, std::vector<Track>& tracks);
    // The track records of the global bundle.
    static std::vector<TrackInfo> MakeTrackInfos(const std::vector<Track>& tracks);
    // The region bundle and the stream file of a track with a loop or a
    // room; for a track with markers only, the region bundle alone (no
    // stream file).
    static bool BuildRegion(const Track& track, std::vector<unsigned char>& regionBundle,
                            std::vector<unsigned char>& streamFile);
    // Writes the region bundles and stream files of every track with a loop, a room or markers into discDir/TRACKS.
    static bool WriteRegions(const std::vector<Track>& tracks, const std::string& discDir);
};
