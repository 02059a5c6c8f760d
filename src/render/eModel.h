// A model: what the world, the props and the cars hold to draw a solid they
// name by hash. It follows its solid as solids load, duplicate and unload, and
// may swap some of the solid's textures for others while it draws.
#pragma once

#include "core/list/bChunkRecordList.h"
#include "core/list/bList.hpp"
#include "core/math/bVector.h"

class eSolid;
class eLightMaterial;
struct eSolidListHeader;
struct ePositionMarker;
struct TextureInfo;

// One replacement of a solid's texture while a model draws.
struct eReplacementTextureTable {
    unsigned int hOldNameHash = 0;
    unsigned int hNewNameHash = 0;  // 0 disables the row
    TextureInfo* pTextureInfo = Unresolved();

    static TextureInfo* Unresolved() { return reinterpret_cast<TextureInfo*>(~0u); }
    void SetNewNameHash(unsigned int h)
    {
        if (h == hNewNameHash) return;
        hNewNameHash = h;
        pTextureInfo = Unresolved();
    }
    void Update();
};

class eModel : public bTNode<eModel> {
public:
    enum { MAX_REPLACED_TEXTURES = 31 };  // pairs an applied list holds before its terminator

    eModel() {}
    eModel(unsigned int name_hash, bool use_gd_opt) : UseGDOpt(use_gd_opt) { Init(name_hash); }
    ~eModel() { UnInit(); }
    eModel(const eModel&) = delete;
    eModel& operator=(const eModel&) = delete;

    void Init(unsigned int name_hash);
    void UnInit();
    void ReconnectSolid(eSolidListHeader* header);
    void ConnectSolid(eSolid* new_solid);

    void AttachReplacementTextureTable(eReplacementTextureTable* replacement_texture_table, int num_textures, int);
    // Swaps the replacements into the solid's texture table for one draw;
    // `replaced_textures` holds 64 pointers (pairs of row and texture slot).
    void ApplyReplacementTextureTable(TextureInfo*** replaced_textures, int resolve);
    void RestoreReplacementTextureTable(TextureInfo*** replaced_textures);

    const char* GetName() const;
    bVector4* GetPivotPosition() const;
    bool GetBoundingBox(bVector3* min, bVector3* max) const;
    bool GetBoundingBox(bVector4* min, bVector4* max) const;
    bool IsLit() const;
    void ReplaceLightMaterial(unsigned int name_hash, eLightMaterial* material);
    ePositionMarker* GetPostionMarker(ePositionMarker* marker);
    ePositionMarker* GetPostionMarker(unsigned int name_hash);
    void SetLightMapTextureInfo(TextureInfo* texture) { LightMapTextureInfo = texture; }

    void PrecomputeAMask();
    TextureInfo* GetAMaskTextureInfo(int poly_group) const;

    unsigned int NameHash = 0;
    eSolid* Solid = nullptr;
    eReplacementTextureTable* pReplacementTextureTable = nullptr;
    short NumReplacementTextures = 0;
    short LodLevel = -1;
    TextureInfo** pCachedAMask = nullptr;
    int NumCachedAMask = 0;  // entries of pCachedAMask
    TextureInfo* LightMapTextureInfo = nullptr;
    bool UseGDOpt = false;
    void* GDOptDLVtx = nullptr;
    void* GDOptDLLmap = nullptr;
};

// Models with a name but no loaded solid (their owners keep them).
extern bChunkRecordList<eModel> UnattachedModelList;

struct ReplacementTextureTableFixup {
    eReplacementTextureTable* pReplacementTextureTable;  // null: a free slot
    short NumReplacementTextures;
    short RefCount;
};
enum { MAX_REPLACEMENT_TEXTURE_TABLE_FIXUPS = 182 };
extern ReplacementTextureTableFixup ReplacementTextureTableFixups[MAX_REPLACEMENT_TEXTURE_TABLE_FIXUPS];
extern int NumReplacementTextureTableFixups;
extern int HighestReplacementTextureTableFixup;

void AddReplacementTextureTableFixup(eReplacementTextureTable* r, int num);
void RemoveReplacementTextureTableFixup(eReplacementTextureTable* r);
void eFixupReplacementTexturesAfterUnloading(TextureInfo* texture);
void UpdateReplacementTextureTable(eReplacementTextureTable* table, int count);

// Models following the solids: after a list loads, and before a solid goes.
void NotifySolidLoader(eSolidListHeader* solid_list_header);
void NotifySolidUnloader(eSolid* solid);

namespace Rendering {
// The model's display lists for the world layers' optimised path: its
// vertex arrays and each polygon group's texture, then its light map once
// the scenery loader knows it.
void GDOptInitModel(eModel* model);
void GDOptInitModelLmap(eModel* model);
}  // namespace Rendering
