// The collision shape of the test cars: the bounds collection "carbox", one
// box "body" of half extents 1 x 0.7 x 2.2 m colliding with the world and
// with objects, as a bounds-pack chunk stream.
#pragma once

#include <vector>

#include "lib/BoundsPackWriter.h"
#include "lib/ChunkWriter.h"

inline std::vector<unsigned char> CarBoxBounds()
{
    BoundsPackWriter bounds;
    bounds.BeginCollection(UCrc32("carbox"));
    BoundsPackWriter::Node root;
    root.name = UCrc32("body");
    root.flags = CollisionGeometry::kBounds_Box | CollisionGeometry::kBounds_CollideWorld |
                 CollisionGeometry::kBounds_CollideObjects;
    root.halfDimensions = {1.0f, 0.7f, 2.2f};
    bounds.AddNode(-1, root);
    ChunkWriter chunks;
    bounds.WritePack(chunks);
    return chunks.GetBuffer();
}
