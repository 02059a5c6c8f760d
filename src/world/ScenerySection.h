// Scenery sections: the static geometry of one streamed section of the city,
// its scenery types (models per level of detail), placed instances, culling
// tree, preculler visibility and light maps. Records stay in the chunk they
// came in; the loaded headers are listed and found by section number.
#pragma once

#include "core/list/bList.hpp"
#include "core/math/bVector.h"

struct bChunk;
class eModel;
struct ModelHeirarchy;
struct SceneryCullInfo;
struct SceneryCustom;
struct TextureInfo;

constexpr int MAX_SCENERY_SECTIONS = 6400;

// A scenery type: up to four detail models and its bounding sphere.
struct SceneryInfo {
    char DebugName[24];
    unsigned int NameHash[4];  // model name per detail level, 0 for none
    eModel* pModel[4];
    float Radius;
    unsigned int Flags;
    unsigned int mHeirarchyNameHash;  // 0 for none
    ModelHeirarchy* mHeirarchy;
    float Center[3];
};
static_assert(sizeof(SceneryInfo) == 84);

// A light map named for one instance.
struct LightTextureCollection {
    struct LightMapEntry {
        unsigned int NameHash;
        TextureInfo* pTextureInfo;
    };
    LightMapEntry mLightMapEntry;

    // Resolves the texture, falling back to the default light map.
    void FixUpTextures();
    // Gives the model this light map when there is one.
    void ApplyLightMap(eModel* model);
};
static_assert(sizeof(LightTextureCollection) == 8);

// Instance flag bits that several parts of the game share.
constexpr unsigned int kSceneryInstanceMirrored = 0x00000800u;   // x axis negated
constexpr unsigned int kSceneryInstanceCanMirror = 0x00020000u;

// One placed piece of scenery.
struct SceneryInstance {
    float BBoxMin[3];
    unsigned int InstanceFlags;  // low 16 bits come from the override table
    float BBoxMax[3];
    short PrecullerInfoIndex;
    short LightingContextNumber;
    float Position[3];
    float Rotation[3][3];  // rows
    unsigned int SceneryGUID;
    short SceneryInfoNumber;  // its scenery type
    signed char LodLevel;
    signed char CustomFlags;  // bit 0: the world takeover may customise it
    SceneryCustom* Custom;
    LightTextureCollection* LightTexCollection;

    // The rotation rows with a zero fourth element; row 3 is left alone.
    void GetRotation(bMatrix4* matrix) const;
    // Rotation from rows 0 to 2, position from row 3.
    void SetMatrix(const bMatrix4* matrix);
};
static_assert(sizeof(SceneryInstance) == 96);

// A node of a section's culling tree; node 0 is the root.
struct SceneryTreeNode {
    float BBoxMin[3];
    short NumChildren;
    short Pad;
    float BBoxMax[3];
    short ChildCodes[10];  // n >= 0: instance n; n < 0: node -n
};
static_assert(sizeof(SceneryTreeNode) == 48);

// An override record to apply to one of the section's instances when the
// record names it.
struct SceneryOverrideAssignment {
    unsigned short OverrideIndex;
    unsigned short InstanceNumber;
};
static_assert(sizeof(SceneryOverrideAssignment) == 4);

struct SectionBB {
    bVector4 centre;
    bVector4 diag;
};
static_assert(sizeof(SectionBB) == 32);

// One bit per preculler cell: set where the instance is hidden.
struct tPrecullerInfo {
    unsigned char VisibilityBits[128];
};
static_assert(sizeof(tPrecullerInfo) == 128);

struct ScenerySectionHeader : public bTNode<ScenerySectionHeader> {
    int ChunksLoaded;  // 0 on disc; 1 once loaded (and swapped)
    int SectionNumber;
    int NumPolygonsInMemory;
    int NumPolygonsInWorld;
    SceneryInfo* pSceneryInfo;
    int NumSceneryInfo;
    SceneryInstance* pSceneryInstance;
    int NumSceneryInstances;
    SectionBB* pNGbbs;
    SceneryTreeNode* SceneryTreeNodeTable;
    int NumSceneryTreeNodes;
    tPrecullerInfo* PrecullerInfoTable;
    int NumPrecullerInfos;
    int ViewsVisibleThisFrame;
    LightTextureCollection* LightTexList;

    // Walks the culling tree against the cull info's view and lists the
    // instances to draw.
    void TreeCull(SceneryCullInfo* cull_info);
    // Lists one instance (seen in that view state) when it passes the
    // preculler, size and exclusion tests.
    void DrawAScenery(int instance_number, SceneryCullInfo* cull_info, int state);
};
static_assert(sizeof(ScenerySectionHeader) == 68);

// Loaded sections; a 'Z' section heads the list.
extern bTBorrowedList<ScenerySectionHeader> ScenerySectionHeaderList;

// A scenery section container (0x80034100): 1 when it is one. A section
// whose tables do not fit their chunk or each other is refused with a message.
int LoaderScenerySection(bChunk* chunk);
int UnloaderScenerySection(bChunk* chunk);

// The loaded header of a section, or null.
ScenerySectionHeader* GetScenerySectionHeader(int section_number);
