// A solid's platform data: the strip table with its display lists, the vertex
// arrays they index and the packed vertices that morphing rewrites. The
// records are used where their chunk was loaded; only pointers are patched.
#pragma once

#include <cstddef>

#include "core/CoreTypes.h"
#include "core/chunk/bChunk.h"

class eSolid;

enum : unsigned int {
    BCHUNK_VELD_ESOLID_PLAT_CHUNKS = 0x80134100u,
    BCHUNK_VELD_ESOLID_PLAT_HEADER = 0x00134800u,
    BCHUNK_VELD_ESOLID_PLAT_STRIP_ENTRIES = 0x00134801u,
    BCHUNK_VELD_ESOLID_PLAT_STRIP_DATA = 0x00134802u,
    BCHUNK_VELD_ESOLID_PLAT_MORPH_VERTICES = 0x00134803u,
    BCHUNK_VELD_ESOLID_PLAT_BLENDED_VERTICES = 0x00134804u,
    BCHUNK_VELD_ESOLID_PLAT_MORPH_INDICES = 0x00134805u,
    BCHUNK_VELD_ESOLID_PLAT_POLYGROUP_SIZES = 0x00134806u,
    BCHUNK_VELD_ESOLID_LIST_PLAT_CHUNKS = 0x80134008u,
};

// One strip: its display list in the strip data and how it is drawn.
struct eStripEntry {
    u32 DataOffset;  // relative to the strip data; an address while fixed up
    u16 DataSize;
    u16 Flags;  // bit 0: the strip gets an optimised diffuse display list
    u8 NumVerts;
    u8 PolyGroupNumber;
    s8 TextureNumber;
    s8 LightMaterialIndex;
    u16 VtxDescAndFmt;
    u16 DataDisplayListSize;
    void* GDOptDLDiffuse;
};
static_assert(sizeof(eStripEntry) == 20);
static_assert(offsetof(eStripEntry, Flags) == 6 && offsetof(eStripEntry, TextureNumber) == 10 &&
              offsetof(eStripEntry, VtxDescAndFmt) == 12 && offsetof(eStripEntry, GDOptDLDiffuse) == 16);

// A packed morph vertex.
struct eMorphVertexGC {
    s16 position[3];
    s16 uv[2];
    s8 normal[3];
    u8 pad;
};
static_assert(sizeof(eMorphVertexGC) == 14);

struct eVertex {
    float x, y, z;
};
struct eUV {
    float x, y;
};
// An unpacked morph vertex.
struct eMorphVertex {
    eVertex position;
    eUV uv;
    eVertex normal;
};

struct eSolidPlatInfo {
    enum { VERSION = 28 };
    u16 Version;
    u16 StripFlags;
    u16 NumStrips;
    u16 NumIdxClrTable;
    u32 SizeofStripData;
    u32 DataOffset0;  // positions: 3 x s16 per vertex
    u32 DataOffset1;  // normals: 3 x s8 and a pad byte per vertex
    u32 DataOffset2;
    u32 DataOffset3;  // texture coordinates: 2 x s16 per vertex
    eStripEntry* StripEntryTable;
    u8* StripDataStart;
    u16 MorphVertexNum;
    u16 pad0;
    eMorphVertexGC* MorphVertexList;
    eMorphVertexGC* BlendedMorphVertex;
    u16* MorphIndexDataList;
    u16 PolygroupNum;
    u16 pad1;
    u16* PolygroupSizeDataList;
    u32 pad;

    // Moves every strip's display list by add - subtract and gives flagged
    // strips their optimisation buffer while fixed (add non-null).
    void FixStripEntryTable(eSolid* solid, unsigned char* add, unsigned char* subtract);
};
static_assert(sizeof(eSolidPlatInfo) == 64);
static_assert(offsetof(eSolidPlatInfo, SizeofStripData) == 8 && offsetof(eSolidPlatInfo, DataOffset3) == 24 &&
              offsetof(eSolidPlatInfo, StripEntryTable) == 28 && offsetof(eSolidPlatInfo, MorphVertexNum) == 36 &&
              offsetof(eSolidPlatInfo, MorphVertexList) == 40 && offsetof(eSolidPlatInfo, PolygroupNum) == 52 &&
              offsetof(eSolidPlatInfo, PolygroupSizeDataList) == 56);

// Packing factors of morph vertices: one half more than the vertex format's
// fraction scales, the same both ways.
extern float pos_compression_fraction_bit;
constexpr float kMorphUVScale = 2048.5f;
constexpr float kMorphNormalScale = 64.5f;

// The platform half of a solid: its calls work on the solid's PlatInfo.
class eSolidPlatInterface {
public:
    int LoaderPlatChunks(bChunk* chunk);
    int UnloaderPlatChunks(bChunk* chunk);
    int FixPlatInfo();
    int UnFixPlatInfo();
    // Stores nothing on this platform.
    void SetSmoothVertex(unsigned int, float, float, float) {}

    unsigned int GetMorphMeshNum() const { return 1; }
    unsigned int GetMorphVertexNum(unsigned int mesh) const;
    unsigned int GetMorphMeshVertexDesc(unsigned int) const { return 7; }
    void ReadMorphVertex(eMorphVertex& out, unsigned int mesh, unsigned int index);
    void WriteMorphVertex(eMorphVertex& in, unsigned int mesh, unsigned int index);
    // Scatters the source's blended vertices into this solid's arrays.
    void WriteMorphData(eSolid* source);

private:
    eSolid* Self();
    const eSolid* Self() const;
};

int eLoadSolidListPlatChunks(bChunk* chunk);
int eUnloadSolidListPlatChunks(bChunk* chunk);
