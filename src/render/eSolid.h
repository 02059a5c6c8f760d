// Solids and solid lists: the mesh records as loaded from solid-list chunks
// and streaming packs, their look-up by name hash, and their texture tables
// following texture packs as they come and go.
#pragma once

#include <cstddef>

#include "core/CoreTypes.h"
#include "core/chunk/bChunk.h"
#include "core/list/bChunkRecordList.h"
#include "core/list/bList.hpp"
#include "core/math/bVector.h"
#include "core/memory/MemCategory.h"
#include "render/LoadedTable.h"
#include "render/Vantor.h"
#include "render/eModel.h"
#include "render/eSolidPlat.h"

class TexturePack;
class eLightMaterial;
struct TextureInfo;
struct eStreamingEntry;
struct eStreamingPack;
struct eStreamingPackHeaderLoadingInfoPhase1;
struct eStreamingPackHeaderLoadingInfoPhase2;

enum : unsigned int {
    BCHUNK_VELD_ESOLID_LIST_CHUNKS = 0x80134000u,
    BCHUNK_VELD_ESOLID_HEADER_CHUNKS = 0x80134001u,
    BCHUNK_VELD_ESOLID_LIST_HEADER = 0x00134002u,
    BCHUNK_VELD_ESOLID_INDEX = 0x00134003u,
    BCHUNK_VELD_ESOLID_STREAM_ENTRIES = 0x00134004u,
    BCHUNK_VELD_ESOLID_CHUNKS = 0x80134010u,
    BCHUNK_VELD_ESOLID = 0x00134011u,
    BCHUNK_VELD_ESOLID_TEXTURE_TABLE = 0x00134012u,
    BCHUNK_VELD_ESOLID_LIGHT_MATERIALS = 0x00134013u,
    BCHUNK_VELD_ESOLID_NORMAL_SMOOTHER = 0x00134017u,
    BCHUNK_VELD_ESOLID_SMOOTH_VERTICES = 0x00134018u,
    BCHUNK_VELD_ESOLID_SMOOTH_VERTICES_PLAT = 0x00134019u,
    BCHUNK_VELD_ESOLID_POSITION_MARKERS = 0x0013401Au,
    BCHUNK_VELD_ESOLID_MORPH_TARGETS = 0x0013401Du,
    BCHUNK_VELD_ESOLID_SELECTION_SET = 0x0013401Fu,
    BCHUNK_VELD_ESOLID_EDGE_LISTS = 0x00134020u,
    BCHUNK_VELD_ESOLID_EDGES = 0x00134021u,
};

struct eSolidIndexEntry {
    unsigned int NameHash;
    eSolid* Solid;  // the loaded valid solid, or null
};
static_assert(sizeof(eSolidIndexEntry) == 8);

struct eLightMaterialEntry {
    unsigned int NameHash;
    eLightMaterial* LightMaterial;
};
static_assert(sizeof(eLightMaterialEntry) == 8);

struct eSmoothVertex {
    unsigned int VertexHash;
    u8 SmoothingGroupNumber;
    s8 NX, NY, NZ;  // normal x 127
};
static_assert(sizeof(eSmoothVertex) == 8);

struct eSmoothVertexPlat {
    unsigned int VertexHash;
    unsigned int SmoothingGroup;  // bit mask of the groups this vertex smooths over
    unsigned int VertexOffset;
};
static_assert(sizeof(eSmoothVertexPlat) == 12);

struct eNormalSmoother {
    eSmoothVertex* SmoothVertexTable;
    eSmoothVertexPlat* SmoothVertexPlatTable;
    s16 NumSmoothVertex;
    s16 NumSmoothVertexPlat;
};
static_assert(sizeof(eNormalSmoother) == 12);

struct ePositionMarker {
    unsigned int NameHash;
    int iParam0;
    float fParam0;
    float fParam1;
    bMatrix4 Matrix;
};
static_assert(sizeof(ePositionMarker) == 80);

struct eMorphTarget {
    unsigned int mNameHash;
    eSolid* mTarget;
    float mBlendAmnt;
};
static_assert(sizeof(eMorphTarget) == 12);

struct eEdge {
    u16 VertexIndex[2];
    s16 Counter;  // in an edges child's first record: the edge list it belongs to
    u16 RefCount;
    u16 MeshIndex;
};
static_assert(sizeof(eEdge) == 10);

struct eEdgeList {
    u16 Flags;
    u16 EdgeNum;
    eEdge* Edges;
};
static_assert(sizeof(eEdgeList) == 8);

struct eSelectionSet {
    unsigned int mHash;
    unsigned int mSolidHash;
    u16 mEdgeListNum;
    u16 pad;
    eEdgeList* mEdgeList;
};
static_assert(sizeof(eSelectionSet) == 16);

// A node of one of a list header's texture fix-up lists.
struct eSolidTexturePackNode : public bTNode<eSolidTexturePackNode> {
    TexturePack* Pack;
};
struct eSolidDefaultTextureNode : public bTNode<eSolidDefaultTextureNode> {
    eTextureEntry* Row;
};

struct eSolidListHeader : public bTNode<eSolidListHeader> {
    enum { VERSION = 30 };
    int Version;
    int NumSolids;
    char Filename[56];
    char GroupName[32];
    unsigned int PermChunkByteOffset;
    unsigned int PermChunkByteSize;
    s16 MaxSolidChunkByteAlignment;
    s16 EndianSwapped;
    eSolidIndexEntry* SolidIndexEntryTable;
    eStreamingEntry* SolidStreamEntryTable;
    s16 NumTexturePacks;  // -1: the fix-up lists must be rebuilt
    s16 NumDefaultTextures;
    bTList<eSolidTexturePackNode> TexturePackList;
    bTList<eSolidDefaultTextureNode> DefaultTextureList;
};
static_assert(sizeof(eSolidListHeader) == 144);

class eSolid : public eSolidPlatInterface {
public:
    enum { VERSION = 22, NUM_MORPH_ENTRIES = 11 };
    enum : u16 {
        SOLID_SKIP_DUPLICATE_CHECK = 0x10,
        SOLID_LIT = 0x40,
        SOLID_LIT2 = 0x800,
        SOLID_DUPLICATED = 0x100,
        SOLID_DUPLICATED_WHILE_REFUSED = 0x200,
        SOLID_MORPH_RESOLVED = 0x1000,
    };
    static constexpr unsigned int kMorphResolved = SOLID_MORPH_RESOLVED;
    static constexpr int kNumMorphEntries = NUM_MORPH_ENTRIES;

    void GetBoundingBox(bVector4* min, bVector4* max) const;
    void ReplaceLightMaterial(unsigned int name_hash, eLightMaterial* material);
    ePositionMarker* GetPostionMarker(ePositionMarker* marker);
    ePositionMarker* GetPostionMarker(unsigned int namehash);

    void FixTextureTable();
    void FixLightMaterialTable();
    void FixNormalTable();
    bool NotifyTextureLoading(TexturePack* pack);
    bool NotifyTextureUnloading(TexturePack* pack);

    void InitMorph();
    void DeInitMorph();
    void ValidateMorph() {}
    void ResetMorph() {}
    void PoseMorph();
    void PosePositionMarkers();
    void SmoothNormals(eSmoothVertex** smooth_vertex_table, int num_smooth_verts);

    eSolidPlatInfo* PlatInfo;
    bNode Node;
    u8 Version;
    u8 EndianSwapped;
    u16 Flags;
    unsigned int NameHash;
    s16 NumPolys;
    s16 NumVerts;
    s8 NumBones;
    s8 NumTextureTableEntries;
    s8 NumLightMaterials;
    s8 NumPositionMarkerTableEntries;
    int ReferencedFrameCounter;
    float AABBMin[3];
    eTextureEntry* pTextureTable;
    float AABBMax[3];
    eLightMaterialEntry* LightMaterialTable;
    float AABBCenter[3];
    float AABBRadius;
    bMatrix4 PivotMatrix;  // its fourth row is the pivot position
    ePositionMarker* PositionMarkerTable;
    eNormalSmoother* NormalSmoother;
    bTList<eModel> ModelList;
    eMorphTarget* mMorphTargetList;
    eSelectionSet* mSelectionSetList;
    float Volume;
    float Density;
    char Name[64];
};
static_assert(sizeof(eSolid) == 240);
static_assert(offsetof(eSolid, PlatInfo) == 0 && offsetof(eSolid, Version) == 12 && offsetof(eSolid, Flags) == 14 &&
              offsetof(eSolid, NameHash) == 16 && offsetof(eSolid, NumBones) == 24 &&
              offsetof(eSolid, NumPositionMarkerTableEntries) == 27 && offsetof(eSolid, AABBMin) == 32 &&
              offsetof(eSolid, pTextureTable) == 44 && offsetof(eSolid, AABBMax) == 48 &&
              offsetof(eSolid, LightMaterialTable) == 60 && offsetof(eSolid, AABBCenter) == 64 &&
              offsetof(eSolid, AABBRadius) == 76 && offsetof(eSolid, PivotMatrix) == 80 &&
              offsetof(eSolid, PositionMarkerTable) == 144 && offsetof(eSolid, NormalSmoother) == 148 &&
              offsetof(eSolid, ModelList) == 152 && offsetof(eSolid, mMorphTargetList) == 160 &&
              offsetof(eSolid, mSelectionSetList) == 164 && offsetof(eSolid, Volume) == 168 &&
              offsetof(eSolid, Name) == 176);

// A solid whose platform data could not be fixed up, with the loaded bytes it lives in.
struct eInvalidSolidNode : public bTNode<eInvalidSolidNode> {
    eSolid* Solid;
};

// Loaded list headers, the list of the last successful look-up first.
extern bChunkRecordList<eSolidListHeader> SolidListHeaderList;
// Solids whose platform data failed its fix-up; they cannot be found by name.
extern bTList<eInvalidSolidNode> InvalidSolidList;
// Loaded valid solids per name hash.
extern LoadedTable SolidLoadedTable;
// Raised by the track streamer around section activation: while 0, a second
// solid of a loaded name is marked as refused.
extern int AllowDuplicateSolids;

int LoaderSolidList(bChunk* chunk);
int UnloaderSolidList(bChunk* chunk);

eSolid* eFindSolid(unsigned int name_hash, eSolidListHeader* header);
eSolid* eFindSolid(unsigned int name_hash);
eSolidIndexEntry* GetSolidIndexEntry(eSolidListHeader* header, unsigned int name_hash);

// Rebinds the list headers' texture rows after `pack` gained or lost data.
void eSolidNotifyTextureLoading(TexturePack* pack, TextureInfo* texture, bool loading);
void RebuildSolidTextureFixupInfo(eSolidListHeader* header);
void EmptySolidTextureFixupInfo(eSolidListHeader* header);
eSolidTexturePackNode* FindTexturePack(eSolidListHeader* header, TexturePack* pack);
eSolidDefaultTextureNode* FindDefaultTexture(eSolidListHeader* header, unsigned int name_hash);

void eInitSolids();

// Solid streaming packs.
void eLoadStreamingSolid(unsigned int* name_hashes, int count, void (*callback)(void*), void* param,
                         eMemCategoryIndex category, unsigned long flags);
void eUnloadStreamingSolid(unsigned int* name_hashes, int count);
void eWaitForStreamingSolidPackLoading(const char* filename);
int eIsStreamingSolidPackLoading(const char* filename);
int eLoadStreamingSolidPack(const char* filename, void (*callback)(void*), void* param,
                            eMemCategoryIndex category, unsigned long flags);
void eUnloadStreamingSolidPack(const char* filename);
void SolidLoadingStreamingPackPhase1(eStreamingPackHeaderLoadingInfoPhase1* info);
void SolidLoadingStreamingPackPhase2(eStreamingPackHeaderLoadingInfoPhase2* info);
void SolidLoadedStreamingEntryCallback(bChunk* data, eStreamingEntry* entry, eStreamingPack* pack);
void SolidUnloadedStreamingEntryCallback(bChunk* data, eStreamingEntry* entry, eStreamingPack* pack);
void SolidUnloadingStreamingPack(eStreamingPack* pack);

// Smooths the named solids' normals together (at most 256 found solids).
int eSmoothNormals(unsigned int* hashList, unsigned int numHashes);
int eSmoothNormals(eSolid** solid_table, int num_solids);
