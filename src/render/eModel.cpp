// Models: following their solid by name, the replacement texture tables with
// their registry, and the alpha masks of a model's poly groups.
#include "render/eModel.h"

#include <cstdio>

#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "core/memory/MemoryOperators.h"
#include "host/os/OSReport.h"
#include "render/TexturePack.h"
#include "render/eSolid.h"

// Registry of the replacement tables that models have attached, one counted slot per table, so
// that an unloaded texture can be found and cleared in them. The tables belong to others; the
// slots hold bare pointers.
ReplacementTextureTableFixup ReplacementTextureTableFixups[MAX_REPLACEMENT_TEXTURE_TABLE_FIXUPS];
int NumReplacementTextureTableFixups = 0;
// One past the highest slot ever filled. Removal leaves it alone, so free slots may lie below it.
int HighestReplacementTextureTableFixup = 0;

namespace {
constexpr int kGDOptDLVtxSize = 96;
constexpr int kGDOptDLLmapSize = 160;
// Second half of the pair that ends an applied list. RestoreReplacementTextureTable stops at the
// null first half and does not read this value.
TextureInfo* const kReplacedListEnd = reinterpret_cast<TextureInfo*>(0xBAADF00Du);
}  // namespace

void eReplacementTextureTable::Update()
{
    // The lookup runs once per row: its result replaces the marker, and the row is looked up again
    // after SetNewNameHash or an unloading sets the marker back.
    if (pTextureInfo == Unresolved()) pTextureInfo = GetTextureInfo(hNewNameHash, 1, 0);
}

// Expects a fresh model or one that has been through UnInit; both asserts fire on a second Init
// without it.
void eModel::Init(unsigned int name_hash)
{
    bAssertMsg(Solid == nullptr, "[eModel::Init] ERROR: (Solid != 0) Tried to init model more than once!\n");
    bAssertMsg(NameHash == 0, "[eModel::Init] ERROR: (NameHash != 0) Tried to init model more than once!\n");
    NameHash = name_hash;
    pReplacementTextureTable = nullptr;
    NumReplacementTextures = 0;
    LodLevel = -1;
    LightMapTextureInfo = nullptr;
    // A named model must be in a list before it connects, since ConnectSolid begins by removing it
    // from one. If its solid is not loaded yet, it simply stays here until NotifySolidLoader.
    if (name_hash != 0) UnattachedModelList.AddTail(this);
    // The buffers come before ReconnectSolid because a solid found there runs GDOptInitModel on
    // this model at once.
    if (UseGDOpt) {
        bAssert(GDOptDLVtx == nullptr && GDOptDLLmap == nullptr);
        GDOptDLVtx = operator new(kGDOptDLVtxSize, kMemCategory_Render, "GDOptDLVtx", 0x101, 32, 0);
        GDOptDLLmap = operator new(kGDOptDLLmapSize, kMemCategory_Render, "GDOptDLLmap", 0x101, 32, 0);
    }
    ReconnectSolid(nullptr);
}

void eModel::UnInit()
{
    // A named or attached model is linked into a list and must leave it before the fields are
    // cleared. After UnInit both tests fail and the pointers are null, so the destructor may
    // follow an explicit call.
    if (NameHash != 0 || Solid != nullptr) Remove();
    Solid = nullptr;
    NameHash = 0;
    LightMapTextureInfo = nullptr;
    // Drops this model's reference in the registry; the table itself is not freed.
    if (pReplacementTextureTable != nullptr) RemoveReplacementTextureTableFixup(pReplacementTextureTable);
    pReplacementTextureTable = nullptr;
    NumReplacementTextures = 0;
    delete[] pCachedAMask;
    pCachedAMask = nullptr;
    NumCachedAMask = 0;
    operator delete(GDOptDLVtx);
    operator delete(GDOptDLLmap);
    GDOptDLVtx = GDOptDLLmap = nullptr;
}

void eModel::ReconnectSolid(eSolidListHeader* header)
{
    // A model without a name is left as it is. For a named one, a failed lookup passes null, which
    // detaches it from its current solid.
    if (NameHash != 0) ConnectSolid(eFindSolid(NameHash, header));
}

// Moves the model between its solid's ModelList and the unattached list. The model has a single
// list node, so Remove has to come before AddTail.
void eModel::ConnectSolid(eSolid* new_solid)
{
    if (NameHash != 0 && new_solid != nullptr) bAssert(new_solid->NameHash == NameHash);
    // Covers null to null as well: a waiting model whose solid is still missing keeps its place in
    // the unattached list.
    if (new_solid == Solid) return;
    Remove();
    if (new_solid != nullptr)
        new_solid->ModelList.AddTail(this);
    else
        UnattachedModelList.AddTail(this);
    Solid = new_solid;
    if (Solid != nullptr && UseGDOpt) Rendering::GDOptInitModel(this);
}

void eModel::AttachReplacementTextureTable(eReplacementTextureTable* table, int num_textures, int)
{
    if (table == pReplacementTextureTable && num_textures == NumReplacementTextures) return;
    // The old reference goes first. When the same table returns with a new count and no other
    // model holds it, its slot is freed and made again; otherwise the count assert in
    // AddReplacementTextureTableFixup would fire.
    if (pReplacementTextureTable != nullptr) RemoveReplacementTextureTableFixup(pReplacementTextureTable);
    pReplacementTextureTable = table;
    NumReplacementTextures = static_cast<short>(num_textures);
    // A null table would read as a free slot of the registry.
    if (table != nullptr) AddReplacementTextureTableFixup(table, num_textures);
}

void eModel::ApplyReplacementTextureTable(TextureInfo*** replaced_textures, int resolve)
{
    // An empty, terminated list is written before the early return, so Restore can follow even
    // when nothing was applied.
    replaced_textures[0] = nullptr;
    replaced_textures[1] = reinterpret_cast<TextureInfo**>(kReplacedListEnd);
    if (pReplacementTextureTable == nullptr || Solid == nullptr || NumReplacementTextures <= 0) return;
    // With resolve at 0 the caller must have updated the table already, as a matching row that is
    // still unresolved trips the assert below.
    if (resolve != 0) UpdateReplacementTextureTable(pReplacementTextureTable, NumReplacementTextures);
    int applied = 0;
    for (int i = 0; i < Solid->NumTextureTableEntries; ++i) {
        eTextureEntry& row = Solid->pTextureTable[i];
        eReplacementTextureTable* found = nullptr;
        // The first enabled row that matches wins; later rows with the same old name are ignored.
        for (int r = 0; r < NumReplacementTextures && found == nullptr; ++r) {
            eReplacementTextureTable& candidate = pReplacementTextureTable[r];
            if (candidate.hNewNameHash != 0 && candidate.hOldNameHash == row.NameHash) found = &candidate;
        }
        if (found == nullptr) continue;
        bAssert(found->pTextureInfo != eReplacementTextureTable::Unresolved());
        // The caller's list holds 31 pairs and the terminator.
        if (applied == MAX_REPLACED_TEXTURES) {
            OSReport("Model 0x%X: more than %d texture replacements; the rest are not applied\n", NameHash,
                     MAX_REPLACED_TEXTURES);
            break;
        }
        // The addresses of both pointers are recorded, not their values, so neither table may move
        // or be freed before Restore.
        replaced_textures[2 * applied] = &found->pTextureInfo;
        replaced_textures[2 * applied + 1] = &row.pTextureInfo;
        // The two pointers trade places, so the replacement row keeps the solid's own texture
        // meanwhile. The solid's table is shared by the models attached to it, so swap back before
        // another of them draws.
        TextureInfo* own = row.pTextureInfo;
        row.pTextureInfo = found->pTextureInfo;
        found->pTextureInfo = own;
        ++applied;
    }
    replaced_textures[2 * applied] = nullptr;
    replaced_textures[2 * applied + 1] = reinterpret_cast<TextureInfo**>(kReplacedListEnd);
}

void eModel::RestoreReplacementTextureTable(TextureInfo*** replaced_textures)
{
    for (int i = 0; replaced_textures[2 * i] != nullptr; ++i) {
        TextureInfo** replacement = replaced_textures[2 * i];
        TextureInfo** slot = replaced_textures[2 * i + 1];
        TextureInfo* shown = *slot;
        *slot = *replacement;
        *replacement = shown;
    }
}

const char* eModel::GetName() const { return Solid != nullptr ? Solid->Name : nullptr; }

// Row 3 of the pivot matrix is its translation. The pointer leads into the solid and is good only
// while that solid is loaded.
bVector4* eModel::GetPivotPosition() const { return Solid != nullptr ? &Solid->PivotMatrix.v3 : nullptr; }

bool eModel::GetBoundingBox(bVector3* min, bVector3* max) const
{
    // Without a solid the box is written as zeros, so callers that ignore the result still read
    // defined values.
    if (Solid == nullptr) {
        *min = bVector3(0.0f, 0.0f, 0.0f);
        *max = bVector3(0.0f, 0.0f, 0.0f);
        return false;
    }
    *min = bVector3(Solid->AABBMin[0], Solid->AABBMin[1], Solid->AABBMin[2]);
    *max = bVector3(Solid->AABBMax[0], Solid->AABBMax[1], Solid->AABBMax[2]);
    return true;
}

bool eModel::GetBoundingBox(bVector4* min, bVector4* max) const
{
    if (Solid == nullptr) {
        *min = bVector4(0.0f, 0.0f, 0.0f, 0.0f);
        *max = bVector4(0.0f, 0.0f, 0.0f, 0.0f);
        return false;
    }
    Solid->GetBoundingBox(min, max);
    return true;
}

bool eModel::IsLit() const
{
    return Solid != nullptr && (Solid->Flags & (eSolid::SOLID_LIT | eSolid::SOLID_LIT2)) != 0;
}

void eModel::ReplaceLightMaterial(unsigned int name_hash, eLightMaterial* material)
{
    if (Solid != nullptr) Solid->ReplaceLightMaterial(name_hash, material);
}

ePositionMarker* eModel::GetPostionMarker(ePositionMarker* marker)
{
    return Solid != nullptr ? Solid->GetPostionMarker(marker) : nullptr;
}

ePositionMarker* eModel::GetPostionMarker(unsigned int name_hash)
{
    return Solid != nullptr ? Solid->GetPostionMarker(name_hash) : nullptr;
}

// Caches an alpha mask for each poly group, taken from the group's first strip. The cache stays as
// computed until the next call or UnInit; connecting another solid or table does not refresh it.
void eModel::PrecomputeAMask()
{
    bAssert(Solid != nullptr && Solid->PlatInfo != nullptr);
    TextureInfo** replaced[64];
    // Replacements are swapped in first, so the masks follow the textures the model really shows;
    // 64 pointers hold 31 pairs and the terminator.
    ApplyReplacementTextureTable(replaced, 1);
    const eSolidPlatInfo* plat = Solid->PlatInfo;
    delete[] pCachedAMask;
    NumCachedAMask = plat->PolygroupNum;
    pCachedAMask = new (kMemCategory_Render, "CachedAMask", 0) TextureInfo*[NumCachedAMask];
    int strip = 0;  // the loader checked that the groups span no more strips than there are
    for (int i = 0; i < NumCachedAMask; ++i) {
        TextureInfo* mask = nullptr;
        // strip is the first strip of group i. Group sizes 3, 2 and 4 make the groups read strips
        // 0, 3 and 5. A strip past the end gives row -1 and a null mask.
        const int row = strip < plat->NumStrips ? plat->StripEntryTable[strip].TextureNumber : -1;
        if (row >= 0 && row < Solid->NumTextureTableEntries) {
            if (TextureInfo* texture = Solid->pTextureTable[row].pTextureInfo)
                mask = GetTextureInfo(bStringHash("_AMASK", texture->NameHash), 0, 0);
        }
        pCachedAMask[i] = mask;
        strip += plat->PolygroupSizeDataList[i];
    }
    RestoreReplacementTextureTable(replaced);
}

TextureInfo* eModel::GetAMaskTextureInfo(int poly_group) const
{
    // Null stands for no mask, whether the cache was not built, the index is out of range or the
    // group has none.
    if (pCachedAMask == nullptr || poly_group < 0 || poly_group >= NumCachedAMask) return nullptr;
    return pCachedAMask[poly_group];
}

void AddReplacementTextureTableFixup(eReplacementTextureTable* r, int num)
{
    int free_slot = -1;
    // The bound takes in one slot past the used range, so a full range still offers a new one:
    // with slots 0 to 2 taken, slot 3 is found and the mark rises to 4. The scan goes on after a
    // free slot because the table may be registered further up.
    for (int i = 0; i < MAX_REPLACEMENT_TEXTURE_TABLE_FIXUPS && i <= HighestReplacementTextureTableFixup; ++i) {
        ReplacementTextureTableFixup& slot = ReplacementTextureTableFixups[i];
        if (slot.pReplacementTextureTable == nullptr) {
            if (free_slot < 0) free_slot = i;
        } else if (slot.pReplacementTextureTable == r) {
            // Models sharing a table must agree on its length, since the slot stores one count for
            // them.
            bAssert(slot.NumReplacementTextures == num);
            ++slot.RefCount;
            return;
        }
    }
    bAssertMsg(free_slot >= 0, "Overflowed ReplacementTextureTableFixups[]");
    ReplacementTextureTableFixups[free_slot] = {r, static_cast<short>(num), 1};
    ++NumReplacementTextureTableFixups;
    if (HighestReplacementTextureTableFixup < free_slot + 1) HighestReplacementTextureTableFixup = free_slot + 1;
}

// Gives back one reference and frees the slot with the last. r must not be null: free slots hold
// null, so one would match and its count would drop below zero.
void RemoveReplacementTextureTableFixup(eReplacementTextureTable* r)
{
    for (ReplacementTextureTableFixup& slot : ReplacementTextureTableFixups) {
        if (slot.pReplacementTextureTable != r) continue;
        if (--slot.RefCount == 0) {
            slot = {nullptr, 0, 0};
            --NumReplacementTextureTableFixups;
        }
        return;
    }
    bAssertMsg(false, "replacement texture table not registered");
}

// Puts the marker back in registered rows that point at the leaving texture, so the next Update
// looks the name up again instead of using a dead pointer.
void eFixupReplacementTexturesAfterUnloading(TextureInfo* texture)
{
    for (int i = 0; i < HighestReplacementTextureTableFixup; ++i) {
        ReplacementTextureTableFixup& slot = ReplacementTextureTableFixups[i];
        if (slot.pReplacementTextureTable == nullptr) continue;
        for (int k = 0; k < slot.NumReplacementTextures; ++k)
            if (slot.pReplacementTextureTable[k].pTextureInfo == texture)
                slot.pReplacementTextureTable[k].pTextureInfo = eReplacementTextureTable::Unresolved();
    }
}

void UpdateReplacementTextureTable(eReplacementTextureTable* table, int count)
{
    for (int i = 0; i < count; ++i) table[i].Update();
}

void NotifySolidLoader(eSolidListHeader* solid_list_header)
{
    for (eModel* model = UnattachedModelList.GetHead(); model != UnattachedModelList.EndOfList();) {
        // The successor is read first, because a model that finds its solid moves to that solid's
        // list and its links change.
        eModel* next = model->GetNext();
        model->ReconnectSolid(solid_list_header);
        model = next;
    }
}

void NotifySolidUnloader(eSolid* solid)
{
    if (solid->ModelList.IsEmpty()) return;
    eSolid* replacement = nullptr;
    // Models of a duplicated solid move to the other copy; otherwise they go to the unattached
    // list and wait for a later load.
    if ((solid->Flags & eSolid::SOLID_DUPLICATED) != 0) {
        replacement = eFindSolid(solid->NameHash);
        // eFindSolid must no longer return the leaving solid. ConnectSolid does nothing for an
        // unchanged solid, so the loop below would not end.
        bAssert(replacement != solid);
    }
    while (!solid->ModelList.IsEmpty()) solid->ModelList.GetHead()->ConnectSolid(replacement);
}
