// Solids' texture tables following texture packs: each list header keeps the
// packs its solids use and the rows bound to the default texture, rebuilt
// lazily after solids come or go.
#include "core/memory/MemoryOperators.h"
#include "render/TexturePack.h"
#include "render/eSolid.h"

// Keeps solids' texture rows pointing at loaded textures as packs come and go.
// eSolidNotifyTextureLoading walks the global list of headers and uses two cached lists in each,
// the rows on the default texture and the packs in use, to decide whether that header's solids
// need visiting. A NumTexturePacks of -1 marks both lists as stale, and the next notification
// rebuilds them before reading them. The default-texture nodes point straight into the solids'
// tables, so they hold good only while those tables do.
void eSolid::FixTextureTable()
{
    // The 1 asks for a fallback texture; rows that end on DefaultTextureInfo are the ones the
    // rebuild collects.
    for (int i = 0; i < NumTextureTableEntries; ++i)
        pTextureTable[i].pTextureInfo = GetTextureInfo(pTextureTable[i].NameHash, 1, 0);
}

// Returns whether the pointer of at least one row changed. The load path ignores the result; the
// unload path uses the twin's result to decide on a rebuild.
bool eSolid::NotifyTextureLoading(TexturePack* pack)
{
    bool changed = false;
    for (int i = 0; i < NumTextureTableEntries; ++i) {
        eTextureEntry& row = pTextureTable[i];
        TextureInfo* texture = FixupTextureInfoLoading(row.pTextureInfo, row.NameHash, pack);
        // The comparison must come before the assignment below, which overwrites the old pointer.
        changed = changed || texture != row.pTextureInfo;
        row.pTextureInfo = texture;
    }
    return changed;
}

bool eSolid::NotifyTextureUnloading(TexturePack* pack)
{
    bool changed = false;
    for (int i = 0; i < NumTextureTableEntries; ++i) {
        eTextureEntry& row = pTextureTable[i];
        TextureInfo* texture = FixupTextureInfoUnloading(row.pTextureInfo, row.NameHash, pack);
        changed = changed || texture != row.pTextureInfo;
        row.pTextureInfo = texture;
    }
    return changed;
}

namespace {

// Calls `fn` on every loaded solid of the header's index.
template <typename Fn>
void ForEachIndexedSolid(eSolidListHeader* header, Fn fn)
{
    // An index entry may have a null Solid, which is skipped.
    for (int i = 0; i < header->NumSolids; ++i)
        if (eSolid* solid = header->SolidIndexEntryTable[i].Solid) fn(solid);
}

// Does not look for duplicates, so callers try FindTexturePack first. The count must already be 0
// or more: adding to -1 would give 0 and hide the stale mark.
void AddTexturePackNode(eSolidListHeader* header, TexturePack* pack)
{
    eSolidTexturePackNode* node = new (kMemCategory_SystemMEM2, "eSolidTexturePackNode", 0) eSolidTexturePackNode;
    node->Pack = pack;
    header->TexturePackList.AddHead(node);
    ++header->NumTexturePacks;
}

}  // namespace

eSolidTexturePackNode* FindTexturePack(eSolidListHeader* header, TexturePack* pack)
{
    for (eSolidTexturePackNode* n = header->TexturePackList.GetHead(); n != header->TexturePackList.EndOfList();
         n = n->GetNext())
        if (n->Pack == pack) return n;
    return nullptr;
}

// Returns the first match only. The rebuild adds one node per row, so several nodes can carry the
// same name hash.
eSolidDefaultTextureNode* FindDefaultTexture(eSolidListHeader* header, unsigned int name_hash)
{
    for (eSolidDefaultTextureNode* n = header->DefaultTextureList.GetHead();
         n != header->DefaultTextureList.EndOfList(); n = n->GetNext())
        if (n->Row->NameHash == name_hash) return n;
    return nullptr;
}

// Leaves the counts at 0, meaning built and empty, which is not the same as the stale -1.
void EmptySolidTextureFixupInfo(eSolidListHeader* header)
{
    header->TexturePackList.DeleteAllElements();
    header->DefaultTextureList.DeleteAllElements();
    header->NumTexturePacks = 0;
    header->NumDefaultTextures = 0;
}

void RebuildSolidTextureFixupInfo(eSolidListHeader* header)
{
    EmptySolidTextureFixupInfo(header);
    ForEachIndexedSolid(header, [header](eSolid* solid) {
        for (int i = 0; i < solid->NumTextureTableEntries; ++i) {
            eTextureEntry* row = &solid->pTextureTable[i];
            // Default rows get a node each, while a pack is listed once however many rows use it.
            // Two rows on one pack and one default row give NumTexturePacks 1 and
            // NumDefaultTextures 1.
            if (row->pTextureInfo == DefaultTextureInfo) {
                eSolidDefaultTextureNode* node =
                    new (kMemCategory_SystemMEM2, "eSolidDefaultTextureNode", 0) eSolidDefaultTextureNode;
                node->Row = row;
                header->DefaultTextureList.AddHead(node);
                ++header->NumDefaultTextures;
            } else if (row->pTextureInfo != nullptr && row->pTextureInfo->pTexturePack != nullptr &&
                       FindTexturePack(header, row->pTextureInfo->pTexturePack) == nullptr) {
                AddTexturePackNode(header, row->pTextureInfo->pTexturePack);
            }
        }
    });
}

void eSolidNotifyTextureLoading(TexturePack* pack, TextureInfo*, bool loading)
{
    for (eSolidListHeader* header = SolidListHeaderList.GetHead(); header != SolidListHeaderList.EndOfList();
         header = header->GetNext()) {
        // Must come first, since both branches below trust the lists.
        if (header->NumTexturePacks == -1) RebuildSolidTextureFixupInfo(header);
        if (loading) {
            bool removed = false;
            for (eSolidDefaultTextureNode* n = header->DefaultTextureList.GetHead();
                 n != header->DefaultTextureList.EndOfList();) {
                // Read before the node may be deleted.
                eSolidDefaultTextureNode* next = n->GetNext();
                eTextureEntry* row = n->Row;
                // Only a probe: the row keeps its old pointer here and is rebound by the solid's
                // own NotifyTextureLoading further down.
                if (FixupTextureInfoLoading(row->pTextureInfo, row->NameHash, pack) != row->pTextureInfo) {
                    delete n->Remove();
                    --header->NumDefaultTextures;
                    removed = true;
                }
                n = next;
            }
            // No waiting row found its texture in this pack, so the walk over the solids is
            // skipped.
            if (!removed) continue;
            if (FindTexturePack(header, pack) == nullptr) AddTexturePackNode(header, pack);
            ForEachIndexedSolid(header, [pack](eSolid* solid) { solid->NotifyTextureLoading(pack); });
        } else if (FindTexturePack(header, pack) != nullptr) {
            bool changed = false;
            ForEachIndexedSolid(header, [pack, &changed](eSolid* solid) {
                // The call stands left of the || so that it runs for every solid, even once
                // changed is true.
                changed = solid->NotifyTextureUnloading(pack) || changed;
            });
            // Rows may have moved to the default texture or to another pack, so both lists are
            // made afresh.
            if (changed) RebuildSolidTextureFixupInfo(header);
        }
    }
}
