// The region maps drawn from a track's own geometry: the loop's roads drawn
// into an image that covers the track's map calibration, and the world map's
// streamed pack TRACKS\<region>\TrackMaps.bin with the map
// ("TRACK_MAP_UNLOCK_1") and its contour overlay ("CONTOUR_TRACKMAP_1024").
#pragma once

#include <string>
#include <vector>

#include "host/gx/GXEnum.h"
#include "lib/DemoTrackWriter.h"

namespace TrackMapWriter {

// The square of the map plane an image covers: its upper-left corner
// (simulation z, then x) and its side in metres, as a track's calibration
// gives them.
struct MapBox {
    float upperLeftZ = 0.0f;
    float upperLeftX = 0.0f;
    float widthMetres = 1.0f;
};

// The box of a track's calibration; without one, the loop's box and its grid
// margin, squared about their middle.
MapBox BoxOf(const DemoTrackWriter::Track& track);

// A linear RGBA image of width x height pixels of `box`: `ground` everywhere,
// `road` within the road's half width of the loop's centreline (at least
// `minPixels` wide). Row 0 is the box's top; the image's x runs with the
// simulation's z, its y with the simulation's x, as the map conversion has it.
std::vector<GXColor> DrawLoopRoads(const DemoTrackWriter::Track& track, int width, int height, const MapBox& box,
                                   GXColor road, GXColor ground, float minPixels = 1.5f);

// The world map's pack of one track.
std::vector<unsigned char> WriteTrackMapPack(const DemoTrackWriter::Track& track);

// Writes TRACKS\<region>\TrackMaps.bin for every track of srcDir/tracks with a loop.
bool BuildTrackMapFiles(const std::string& srcDir, const std::string& discDir);

}  // namespace TrackMapWriter
