// Builds a collision pack chunk (0x0003B801): instances, objects and
// articles with their strips, barriers and surface tables, with the game's
// own record definitions.
#pragma once

#include <string>
#include <vector>

#include "world/WCollisionRecords.h"

class ChunkWriter;

class CollisionPackWriter {
public:
    struct Vertex {
        UMath::Vector3 pos;          // article coordinates
        unsigned char surface = 0;   // index into the article's surfaces (used from vertex 2 on)
        unsigned char flags = 0;     // surface flags
    };
    struct Strip {
        std::vector<Vertex> verts;   // face i is verts i, i + 1, i + 2 and takes the surface of i + 2
        unsigned short flags = 0;    // strip flags
    };
    struct Barrier {
        UMath::Vector3 p0, p1;
        unsigned char surface = 0;
        unsigned char flags = 0;
    };
    struct Article {
        unsigned short number = 0;            // the "ca" record number instances name
        std::vector<Strip> strips;
        std::vector<Barrier> barriers;
        std::vector<std::string> surfaces;    // surface collection names
    };

    // An instance of the article placed by `placement` (rows: its local axes
    // in the world; row 3: its position), with half extents and radius. A
    // placement whose up axis is not the world's marks the instance rotated.
    static WCollisionInstance MakeInstance(unsigned short article, const UMath::Matrix4& placement,
                                           const UMath::Vector3& halfExtents, float radius,
                                           unsigned short groupNumber = 0);
    // An oriented box object (position = m's row 3, standing on its bottom).
    static WCollisionObject MakeObject(const UMath::Vector3& halfDims, const UMath::Matrix4& m);
    // A flat square of `halfSize` around the origin at height 0, as a strip of
    // four vertices (two faces), every face of surface 0.
    static Strip FlatSquare(float halfSize);

    // The article record: header, strip spheres and strips, barriers, surface keys.
    static std::vector<unsigned char> BuildArticle(const Article& article);

    int section = 0;
    std::vector<WCollisionInstance> instances;
    std::vector<WCollisionObject> objects;
    std::vector<Article> articles;
    bool withInstances = true;  // write a "ci" record
    bool withObjects = true;    // write a "co" record

    // The tree: a root group holding "Arti" with "ci", "co" and one "ca" per article.
    std::vector<unsigned char> BuildTree() const;
    void WriteChunk(ChunkWriter& writer) const;
};
