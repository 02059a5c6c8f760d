// Builds the visible-section container (info, boundaries, drivable sections,
// loading sections, elevation polygons) and overlay chunks, with the game's
// own record definitions.
#pragma once

#include <string>
#include <vector>

#include "world/VisibleSectionRecords.h"

class ChunkWriter;

class VisibleSectionWriter {
public:
    struct Boundary {
        int section;
        std::vector<bVector2> points;  // the outline; the box and centre are worked out
        int depthSections[2] = {0, 0};
        unsigned int depthNames[2] = {0, 0};
    };
    struct Drivable {
        int section;
        std::vector<int> visible;
        int capacity = 0;  // MaxVisibleSections; 0 means the number visible
    };
    struct Loading {
        std::string name;
        std::vector<int> drivable;
        std::vector<int> extra;
        bool isDefault = false;
    };
    struct Elevation {
        unsigned int depthName;
        bVector3 vertex[3];
    };
    struct Overlay {
        std::string name;
        std::vector<OverlayEntry> entries;
    };

    int lodOffset = 10;
    std::vector<int> regionSections;
    std::vector<Boundary> boundaries;
    std::vector<Drivable> drivables;
    std::vector<Loading> loadings;
    std::vector<Elevation> elevations;

    // The 0x80034150 container: info, boundaries, drivables, loading sections
    // and elevation polygons, in that order (boundaries before the drivable
    // sections that point at them).
    void WriteContainer(ChunkWriter& writer) const;
    // One 0x00034158 overlay chunk.
    static void WriteOverlay(ChunkWriter& writer, const Overlay& overlay);
};
