// Builds solid lists and solid streaming packs with the loader's own records:
// the list's header container, each solid's chunk with its tables and its
// platform data (strip table, display lists and vertex arrays, morph
// vertices). Streams must be loaded at least 32-byte aligned.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "render/eSolid.h"

class ChunkWriter;

struct SolidStripSource {
    u16 Flags = 0;
    s8 TextureNumber = 0;
    s8 LightMaterialIndex = -1;
    u16 VtxDescAndFmt = 0;
    u8 NumVerts = 0;
    u8 PolyGroupNumber = 0;
    std::vector<u8> DisplayList;  // padded to 32 bytes by the writer
};

struct SolidPlatSource {
    u16 Version = eSolidPlatInfo::VERSION;
    u16 StripFlags = 0;
    std::vector<SolidStripSource> Strips;
    // Vertex arrays of the strip data: 3 positions, 3 normals, 2 texture
    // coordinates per vertex.
    std::vector<s16> Positions;
    std::vector<s8> Normals;
    std::vector<s16> UVs;
    std::vector<eMorphVertexGC> MorphVertices;
    bool WithBlended = true;         // the blended copy the pose writes
    std::vector<u16> MorphIndices;   // default: 0, 1, 2 ...
    std::vector<u16> PolygroupSizes;
};

struct SolidSource {
    std::string Name;
    u8 Version = eSolid::VERSION;
    u16 Flags = 0;
    float AABBMin[3] = {-1.0f, -1.0f, -1.0f};
    float AABBMax[3] = {1.0f, 1.0f, 1.0f};
    bMatrix4 Pivot = Identity();
    std::vector<std::string> Textures;
    std::vector<std::string> LightMaterials;
    std::vector<ePositionMarker> Markers;
    std::vector<unsigned int> MorphTargets;  // eleven name hashes, or none
    bool WithNormalSmoother = false;
    std::vector<eSmoothVertex> SmoothVertices;
    std::vector<eSmoothVertexPlat> SmoothVerticesPlat;
    bool WithPlatform = true;
    SolidPlatSource Plat;
    // Further children written after the others, before the platform data.
    std::function<void(ChunkWriter&)> ExtraChildren;

    static bMatrix4 Identity();
};

class SolidListWriter {
public:
    int Version = eSolidListHeader::VERSION;
    std::string Filename = "SOLIDS.BIN";
    std::string GroupName = "SOLIDS";
    std::vector<SolidSource> Solids;

    // The list chunk: its header container, then every solid.
    void Write(ChunkWriter& out) const;
    // The header container alone; with stream entries when `stream` is given.
    void WriteHeaderChunks(ChunkWriter& out, const std::vector<eStreamingEntry>* stream) const;
};

// One solid chunk.
void WriteSolidChunk(ChunkWriter& out, const SolidSource& solid);

// A solid streaming pack file: a list chunk holding a filler and the header
// container, then each solid chunk as one entry, 32-byte aligned.
std::vector<u8> WriteStreamingSolidPack(const SolidListWriter& list);

// Small meshes for fixtures and demo content.
// A box of half-extents (x, y, z) as one strip with one texture.
SolidSource MakeBoxSolid(const std::string& name, float x, float y, float z, const std::string& texture);
// A flat strip of `count` vertices with morph vertices at the given positions
// (one x, y, z triple each, in model units); with a texture, the strip is
// drawn with it.
SolidSource MakeMorphStripSolid(const std::string& name, const std::vector<float>& positions,
                                const std::string& texture = "");
// A triangle strip facing up (+z) through the given vertices (x, y, z each,
// within 128 units of the origin) with one texture coordinate pair each
// (within 16 of 0).
SolidSource MakeFlatStripSolid(const std::string& name, const std::vector<float>& xyz, const std::vector<float>& st,
                               const std::string& texture);
// A dome of `rings` x `segments` vertices under one texture, for a sky.
SolidSource MakeDomeSolid(const std::string& name, float radius, int rings, int segments, const std::string& texture);
