// Builds collision bounds packs: collections of bounds trees and point
// clouds, one per sub-chunk of a pack container, with the loader's records.
#pragma once

#include <cstddef>
#include <vector>

#include "core/hash/UCrc32.h"
#include "core/umath/UMathTypes.h"
#include "physics/BoundsPack.h"

class ChunkWriter;

class BoundsPackWriter {
public:
    // One node as authored; the writer compresses it into a record.
    struct Node {
        UCrc32 name;
        unsigned short flags = 0;  // CollisionGeometry::BoundFlags
        UMath::Vector3 position{0, 0, 0};
        UMath::Vector4 orientation{0, 0, 0, 1};
        UMath::Vector3 halfDimensions{0, 0, 0};  // or the radius in x
        UMath::Vector3 pivot{0, 0, 0};
        UCrc32 attributeName;
        UCrc32 surface;
        int cloud = -1;  // index returned by AddPointCloud, -1 for none
    };

    // Starts a collection; the nodes and clouds added next belong to it.
    void BeginCollection(UCrc32 name);
    // Adds a node under parent (-1 for the root, which must come first);
    // returns its id for use as a parent. Records are laid out breadth first,
    // so every node's children are consecutive.
    int AddNode(int parent, const Node& node);
    // Adds a point cloud to the current collection; returns its index.
    int AddPointCloud(const std::vector<UMath::Vector4>& vertices);

    size_t GetNumCollections() const { return mCollections.size(); }
    // The image of one collection as the loader finds it in its sub-chunk.
    std::vector<unsigned char> BuildCollection(size_t index) const;
    // One container chunk holding every collection.
    void WritePack(ChunkWriter& writer) const;
    // A sub-chunk holding a collection image at its 16-byte aligned payload.
    static void AddCollectionChunk(ChunkWriter& writer, const std::vector<unsigned char>& image,
                                   unsigned int id = CollisionGeometry::kBoundsCollectionChunk);

private:
    struct AuthoredNode {
        Node node;
        int parent;
    };
    struct AuthoredCollection {
        UCrc32 name;
        std::vector<AuthoredNode> nodes;
        std::vector<std::vector<UMath::Vector4>> clouds;
    };
    std::vector<AuthoredCollection> mCollections;
};
