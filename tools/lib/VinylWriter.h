// Builds vector vinyl containers and the car alignment database with the
// game's own records.
#pragma once

#include <vector>

#include "cars/Vinyl.h"

class ChunkWriter;

namespace VinylWriter {

struct PathSetSource {
    std::vector<PathData> paths;
    std::vector<PackedVector> vectors;
    bool hasFill = false;
    FillEffect fill{};
    bool hasStroke = false;
    StrokeEffect stroke{};
    bool hasGradient = false;
    GradientEffect gradient{};
    // Counts written into the header (-1: the real ones).
    int numPathsOverride = -1;
};

struct VinylSource {
    unsigned int nameHash = 0;
    bVector2 center{0.0f, 0.0f};
    std::vector<PathSetSource> pathSets;
    // Writes the path-set table before the header.
    bool tableFirst = false;
};

// A colour as the file stores it.
ColorUnion Rgba(unsigned char r, unsigned char g, unsigned char b, unsigned char a);
void AddVinyl(ChunkWriter& writer, const VinylSource& vinyl);

struct AlignmentSource {
    std::vector<unsigned int> cars;
    int numPoints = 0;
    std::vector<bVector2> points;  // cars x numPoints
    unsigned int baseCar = 0;
    std::vector<VinylAlignment> vinyls;
};
void AddCarAlignmentDB(ChunkWriter& writer, const AlignmentSource& db);

}  // namespace VinylWriter
