// Solid lists: loading and unloading list headers and their solids, the
// look-up by name hash and the solids' accessors.
#include <cstring>

#include "core/DataError.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "host/os/OSReport.h"
#include "render/LightMaterial.h"
#include "render/StreamPackLoader.h"
#include "render/TexturePack.h"
#include "render/Vantor.h"
#include "render/eSolid.h"
#include "render/eSolidLoading.h"

// Turns loaded solid-list chunks into usable records in place: the tables and solids stay inside
// the chunk's bytes and only pointers, counts and marks are written. LoaderSolidList walks the
// children in file order, so a list header must come before its solids, and a solid's record
// before that solid's tables. Valid solids are entered in their header's index and counted in
// SolidLoadedTable, which is what eFindSolid reads; those whose platform data fails go to
// InvalidSolidList instead. EndianSwapped serves as the loaded mark on headers and solids alike,
// and unloading skips a record without it. Unloading follows the same chunk walk and takes back
// the index entries, counts and list links.
int AllowDuplicateSolids = 1;

namespace {

// Callers go straight on to use the pointer or count they have just checked, so they rely on
// control not coming back from here.
void RefuseSolidChunk(unsigned int id, const char* what)
{
    bDataErrorInChunk(nullptr, id, "solid refused: %s", what);
}

// Runs before a container's children are walked, because the walk steps from child to child by
// their own sizes and would otherwise leave the container.
void CheckSubChunks(bChunk* chunk, const char* what)
{
    if (!eSolidChunksFit(chunk))
        bDataErrorInChunk(nullptr, chunk->GetID(), "%s refused: a sub-chunk runs past its container", what);
}

// The child's payload as `count` records of T, refused when they overrun it.
template <typename T>
T* SolidRecords(bChunk* child, long long count, int alignment = 4)
{
    // The size is taken after alignment, so padding skipped at the front does not count as room
    // for records.
    const int bytes = child->GetAlignedSize(alignment);
    // The product is formed in 64 bits so that a huge count cannot wrap: 0x20000000 records of 8
    // bytes would come to 0 in 32 bits and pass. Three index entries need 24 bytes, so a 20-byte
    // payload is refused, while 28 bytes pass and the surplus is ignored.
    if (count < 0 || bytes < 0 || count * static_cast<long long>(sizeof(T)) > bytes)
        RefuseSolidChunk(child->GetID(), "its count runs past the chunk");
    return reinterpret_cast<T*>(child->GetAlignedData(alignment));
}

}  // namespace

// Binds one list header to its index, stream entries and platform children, then lists it. The
// header child has to come first, since NumSolids sizes the two tables.
eSolidListHeader* InternalLoaderSolidHeaderChunks(bChunk* chunk)
{
    bAssertMsg(chunk->GetID() == BCHUNK_VELD_ESOLID_HEADER_CHUNKS, "chunk->GetID() == BCHUNK_VELD_ESOLID_HEADER_CHUNKS");
    CheckSubChunks(chunk, "Solid list header");
    eSolidListHeader* header = nullptr;
    for (bChunk* child = chunk->GetFirstChunk(); child != chunk->GetLastChunk(); child = child->GetNext()) {
        const unsigned int id = child->GetID();
        if (id == BCHUNK_VELD_ESOLID_LIST_HEADER) {
            if (header != nullptr) RefuseSolidChunk(id, "a second list header");
            header = SolidRecords<eSolidListHeader>(child, 1);
            // Marked loaded only once listed, so that an unload after a
            // refusal leaves it alone. The numbers are in this platform's order.
            header->EndianSwapped = 0;
            bAssertMsg(header->Version == eSolidListHeader::VERSION, "header->Version == %d", eSolidListHeader::VERSION);
            // NumSolids later bounds the index loop and every look-up in this list, so it is
            // settled before a table is bound.
            if (header->NumSolids < 0) RefuseSolidChunk(id, "negative solid count");
            // Table pointers in the file mean nothing at run time. Null also lets the check after
            // the loop tell whether an index child was present.
            header->SolidIndexEntryTable = nullptr;
            header->SolidStreamEntryTable = nullptr;
            // Both fix-up lists are started empty just below, so counts other than zero would
            // disagree with them.
            bAssertMsg(header->NumTexturePacks == 0 && header->NumDefaultTextures == 0,
                       "NumTexturePacks == 0 && NumDefaultTextures == 0");
            header->TexturePackList.InitList();
            header->DefaultTextureList.InitList();
            continue;
        }
        // Children of other kinds are passed over, even ahead of the header.
        if (id != BCHUNK_VELD_ESOLID_INDEX && id != BCHUNK_VELD_ESOLID_STREAM_ENTRIES &&
            id != BCHUNK_VELD_ESOLID_LIST_PLAT_CHUNKS)
            continue;
        if (header == nullptr) RefuseSolidChunk(id, "a list child before its header");
        if (id == BCHUNK_VELD_ESOLID_INDEX) {
            header->SolidIndexEntryTable = SolidRecords<eSolidIndexEntry>(child, header->NumSolids);
            // The solid slots are run time: a stale value must never be found.
            for (int i = 0; i < header->NumSolids; ++i) header->SolidIndexEntryTable[i].Solid = nullptr;
        } else if (id == BCHUNK_VELD_ESOLID_STREAM_ENTRIES) {
            // Stream entries are optional: the pointer stays null without this child, whereas a
            // missing index is refused below if the list counts solids.
            header->SolidStreamEntryTable = SolidRecords<eStreamingEntry>(child, header->NumSolids);
        } else {
            bAssert(eLoadSolidListPlatChunks(child) != 0);
        }
    }
    if (header == nullptr) RefuseSolidChunk(chunk->GetID(), "no list header");
    if (header->NumSolids > 0 && header->SolidIndexEntryTable == nullptr)
        RefuseSolidChunk(chunk->GetID(), "solids counted but no index");
    // Marked and listed last, when no check is left that could refuse the header, so
    // SolidListHeaderList holds complete headers.
    header->EndianSwapped = 1;
    SolidListHeaderList.AddTail(header);
    return header;
}

// Returns the header even though it is already unlisted, because its bytes are still in the chunk
// and the solids that follow need its index to clear their entries. Null tells the caller to skip
// those solids.
eSolidListHeader* InternalUnloaderSolidHeaderChunks(bChunk* chunk)
{
    if (chunk->GetID() != BCHUNK_VELD_ESOLID_HEADER_CHUNKS || !eSolidChunksFit(chunk)) return nullptr;
    eSolidListHeader* header = nullptr;
    for (bChunk* child = chunk->GetFirstChunk(); child != chunk->GetLastChunk(); child = child->GetNext()) {
        if (child->GetID() == BCHUNK_VELD_ESOLID_LIST_HEADER && header == nullptr) {
            header = reinterpret_cast<eSolidListHeader*>(child->GetAlignedData(4));
            // A header that was never listed has no valid links, so Remove must not run on it; the
            // size is tested first because the mark lies inside the record.
            if (child->GetAlignedSize(4) < static_cast<int>(sizeof(eSolidListHeader)) || header->EndianSwapped != 1)
                return nullptr;  // never loaded, or refused
            header->Remove();
            EmptySolidTextureFixupInfo(header);
            header->EndianSwapped = 0;
        } else if (child->GetID() == BCHUNK_VELD_ESOLID_LIST_PLAT_CHUNKS && header != nullptr) {
            bAssert(eUnloadSolidListPlatChunks(child) != 0);
        }
    }
    return header;
}

namespace {

// Marks both solids when another of this name is loaded; true when one was.
bool SetESolidDuplicateFlag(eSolid* solid)
{
    // Runs before the new solid enters its index, so the look-up finds the solid that already
    // holds the name. Both get the same bits: 0x100 with AllowDuplicateSolids at 1, 0x300 with it
    // at 0. The new solid still goes on loading either way; only the flags record the clash.
    if ((solid->Flags & eSolid::SOLID_SKIP_DUPLICATE_CHECK) != 0) return false;
    eSolid* other = eFindSolid(solid->NameHash);
    if (other == nullptr || other == solid) return false;
    u16 flags = eSolid::SOLID_DUPLICATED;
    if (AllowDuplicateSolids == 0) flags |= eSolid::SOLID_DUPLICATED_WHILE_REFUSED;
    solid->Flags |= flags;
    other->Flags |= flags;
    return true;
}

void LoadSolidRecord(eSolid* solid)
{
    // Run-time slots start empty whatever the file held; the solid counts as
    // loaded only once its children are read.
    solid->EndianSwapped = 0;
    // A slot whose child is absent from the chunk stays null, and later steps test for that.
    solid->PlatInfo = nullptr;
    solid->pTextureTable = nullptr;
    solid->LightMaterialTable = nullptr;
    solid->PositionMarkerTable = nullptr;
    // The marker count is derived from the marker child's size, so the stored one is dropped. The
    // texture and material counts are kept, since they size the tables that follow.
    solid->NumPositionMarkerTableEntries = 0;
    solid->NormalSmoother = nullptr;
    solid->mMorphTargetList = nullptr;
    solid->mSelectionSetList = nullptr;
    solid->ModelList.InitList();
    // A negative count becomes an empty table here; SolidRecords would otherwise refuse the child.
    if (solid->NumTextureTableEntries < 0) solid->NumTextureTableEntries = 0;
    if (solid->NumLightMaterials < 0) solid->NumLightMaterials = 0;
    bAssertMsg(solid->Version == eSolid::VERSION, "solid->Version == %d", eSolid::VERSION);
}

// Binds one child to the solid read before it. Order matters among children too: smoothing
// vertices need the smoother, edge lists need the selection set, and edges need the edge lists.
void LoadSolidChild(eSolid* solid, bChunk* child)
{
    const unsigned int id = child->GetID();
    const int bytes = child->GetSize();
    switch (id) {
    case BCHUNK_VELD_ESOLID_TEXTURE_TABLE:
        bAssertMsg(solid != nullptr, "ERROR: No solid yet\n");
        solid->pTextureTable = SolidRecords<eTextureEntry>(child, solid->NumTextureTableEntries);
        // The texture pointers are run-time values that FixTextureTable fills in later from the
        // rows.
        for (int i = 0; i < solid->NumTextureTableEntries; ++i) solid->pTextureTable[i].pTextureInfo = nullptr;
        return;
    case BCHUNK_VELD_ESOLID_LIGHT_MATERIALS:
        bAssertMsg(solid != nullptr, "ERROR: No solid yet\n");
        solid->LightMaterialTable = SolidRecords<eLightMaterialEntry>(child, solid->NumLightMaterials);
        for (int i = 0; i < solid->NumLightMaterials; ++i) solid->LightMaterialTable[i].LightMaterial = nullptr;
        return;
    default:
        break;
    }
    if (solid == nullptr) RefuseSolidChunk(id, "a solid child before its solid");
    switch (id) {
    case BCHUNK_VELD_ESOLID_NORMAL_SMOOTHER: {
        eNormalSmoother* smoother = SolidRecords<eNormalSmoother>(child, 1);
        // The counts come from the vertex children that follow.
        *smoother = {nullptr, nullptr, 0, 0};
        solid->NormalSmoother = smoother;
        return;
    }
    case BCHUNK_VELD_ESOLID_SMOOTH_VERTICES:
    case BCHUNK_VELD_ESOLID_SMOOTH_VERTICES_PLAT: {
        eNormalSmoother* smoother = solid->NormalSmoother;
        if (smoother == nullptr) RefuseSolidChunk(id, "smoothing vertices without a normal smoother");
        const bool plat = id == BCHUNK_VELD_ESOLID_SMOOTH_VERTICES_PLAT;
        // The count comes from the payload size: 40 bytes give five plain records of 8, or three
        // platform records of 12 with 4 bytes left over.
        const int count = bytes / (plat ? 12 : 8);
        // Both counts are stored as s16, so 32768 records would turn negative.
        if (count > 0x7FFF) RefuseSolidChunk(id, "more smoothing vertices than a count holds");
        if (plat) {
            smoother->SmoothVertexPlatTable = SolidRecords<eSmoothVertexPlat>(child, count);
            smoother->NumSmoothVertexPlat = static_cast<s16>(count);
        } else {
            smoother->SmoothVertexTable = SolidRecords<eSmoothVertex>(child, count);
            smoother->NumSmoothVertex = static_cast<s16>(count);
        }
        return;
    }
    case BCHUNK_VELD_ESOLID_POSITION_MARKERS: {
        // Markers hold a matrix and are aligned to 16, so the count is taken from what remains
        // after alignment: 250 bytes hold three markers of 80.
        const int held = child->GetAlignedSize(16);
        const int count = held > 0 ? held / static_cast<int>(sizeof(ePositionMarker)) : 0;
        // NumPositionMarkerTableEntries is an s8, so 128 markers would be stored as -128 and read
        // as none.
        if (count > 127) RefuseSolidChunk(id, "more position markers than a count holds");
        solid->PositionMarkerTable = SolidRecords<ePositionMarker>(child, count, 16);
        solid->NumPositionMarkerTableEntries = static_cast<s8>(count);
        return;
    }
    case BCHUNK_VELD_ESOLID_MORPH_TARGETS: {
        // Morphing reads the base and ten targets.
        eMorphTarget* targets = SolidRecords<eMorphTarget>(child, eSolid::NUM_MORPH_ENTRIES);
        // SolidRecords has ensured at least 11 records, 132 bytes. A longer table is cleared to
        // its end: 144 bytes give 12 records.
        const int count = bytes / static_cast<int>(sizeof(eMorphTarget));
        for (int i = 0; i < count; ++i) {
            targets[i].mTarget = nullptr;
            targets[i].mBlendAmnt = 0.0f;
        }
        solid->mMorphTargetList = targets;
        return;
    }
    case BCHUNK_VELD_ESOLID_SELECTION_SET: {
        eSelectionSet* set = SolidRecords<eSelectionSet>(child, 1);
        set->mEdgeList = nullptr;
        solid->mSelectionSetList = set;
        return;
    }
    case BCHUNK_VELD_ESOLID_EDGE_LISTS: {
        eSelectionSet* set = solid->mSelectionSetList;
        if (set == nullptr) RefuseSolidChunk(id, "edge lists without a selection set");
        set->mEdgeList = SolidRecords<eEdgeList>(child, set->mEdgeListNum);
        // Edge pointers are filled by the edges children, one list each; a list without such a
        // child keeps null here although its EdgeNum may not be zero.
        for (int i = 0; i < set->mEdgeListNum; ++i) set->mEdgeList[i].Edges = nullptr;
        return;
    }
    case BCHUNK_VELD_ESOLID_EDGES: {
        eSelectionSet* set = solid->mSelectionSetList;
        if (set == nullptr || set->mEdgeList == nullptr) RefuseSolidChunk(id, "edges without edge lists");
        // One record is checked first, because the number of the list these edges belong to sits
        // in that record's Counter. The alignment is 2, as eEdge holds only 16-bit fields.
        eEdge* edges = SolidRecords<eEdge>(child, 1, 2);
        const int list = edges[0].Counter;
        if (list < 0 || list >= set->mEdgeListNum) RefuseSolidChunk(id, "edges name an edge list out of range");
        // Called only for its bounds check, now that the list and so its edge count are known: an
        // EdgeNum of 4 needs 40 bytes.
        SolidRecords<eEdge>(child, set->mEdgeList[list].EdgeNum, 2);
        set->mEdgeList[list].Edges = edges;
        return;
    }
    // Unknown children are ignored, provided a solid came before them.
    default:
        return;
    }
}

void AddInvalidSolid(eSolid* solid)
{
    // The node is allocated apart from the chunk and holds a bare pointer into it, so it has to be
    // removed before the solid's bytes are reused.
    eInvalidSolidNode* node = new (kMemCategory_Render, "eSolid*", 0) eInvalidSolidNode;
    node->Solid = solid;
    InvalidSolidList.AddTail(node);
}

// Takes the solids lying in [begin, end) out of the invalid list; true when one was there.
bool RemoveInvalidSolids(const void* begin, const void* end)
{
    bool removed = false;
    for (eInvalidSolidNode* node = InvalidSolidList.GetHead(); node != InvalidSolidList.EndOfList();) {
        // The next node is read first, since the current one may be deleted below.
        eInvalidSolidNode* next = node->GetNext();
        const void* at = node->Solid;
        // Only the address is compared and the solid itself is not read. The end is exclusive, so
        // a solid starting exactly at end stays listed.
        if (at >= begin && at < end) {
            node->Remove();
            delete node;
            removed = true;
        }
        node = next;
    }
    return removed;
}

// The strips' texture and material numbers must name rows the solid holds.
void CheckStripTables(const eSolid* solid)
{
    const eSolidPlatInfo* plat = solid->PlatInfo;
    if (plat == nullptr) return;
    // With a count of 4, rows 0 to 3 are accepted and 4 is refused. With a count of 0, a single
    // strip is enough to refuse the solid.
    for (int i = 0; i < plat->NumStrips; ++i) {
        const eStripEntry& strip = plat->StripEntryTable[i];
        if (strip.TextureNumber >= solid->NumTextureTableEntries ||
            strip.LightMaterialIndex >= solid->NumLightMaterials)
            RefuseSolidChunk(BCHUNK_VELD_ESOLID_PLAT_CHUNKS, "a strip names a texture or material row out of range");
    }
}

}  // namespace

// Loads one solid in two stages: the children are bound in file order, then names are resolved and
// the platform data is fixed up. The header must not be null. The solid is returned even when its
// platform data failed, so a result does not mean it can be found by name.
eSolid* InternalLoaderSolidChunks(bChunk* chunk, eSolidListHeader* header)
{
    if (chunk->GetID() != BCHUNK_VELD_ESOLID_CHUNKS) return nullptr;
    CheckSubChunks(chunk, "Solid");
    eSolid* solid = nullptr;
    bool duplicate_checked = false;
    for (bChunk* child = chunk->GetFirstChunk(); child != chunk->GetLastChunk(); child = child->GetNext()) {
        const unsigned int id = child->GetID();
        if (id == BCHUNK_VELD_ESOLID) {
            bAssertMsg(solid == nullptr, "solid == 0");
            solid = SolidRecords<eSolid>(child, 1, 16);
            LoadSolidRecord(solid);
        } else if (id == BCHUNK_VELD_ESOLID_PLAT_CHUNKS) {
            if (solid == nullptr) RefuseSolidChunk(id, "platform data before its solid");
            // Done once per solid, even if several platform children follow, and before the
            // platform data is loaded, so the duplicate flags are already set at that point.
            if (!duplicate_checked) SetESolidDuplicateFlag(solid);
            duplicate_checked = true;
            solid->LoaderPlatChunks(child);
        } else {
            LoadSolidChild(solid, child);
        }
    }
    bAssertMsg(solid != nullptr, "ERROR: Solid::LoaderChunk() soild format is invalid!  Rebuild the track!\n");
    // A count without its table is reset, so loops over the rows do not run through a null
    // pointer. This comes before CheckStripTables, which then refuses strips that name a row of
    // the missing table.
    if (solid->pTextureTable == nullptr) solid->NumTextureTableEntries = 0;
    if (solid->LightMaterialTable == nullptr) solid->NumLightMaterials = 0;
    CheckStripTables(solid);
    // The check is made only on meeting platform data, so a solid without that child is refused
    // here.
    if (!duplicate_checked) bDataErrorInChunk(nullptr, chunk->GetID(), "didDuplicateSolidCheck");
    // Set before the fix-ups, so that a solid whose platform data fails is still undone by the
    // unloader.
    solid->EndianSwapped = 1;
    // The new texture rows are not in the header's fix-up lists yet; -1 asks for those to be
    // rebuilt.
    header->NumTexturePacks = -1;
    solid->FixTextureTable();
    solid->FixLightMaterialTable();
    solid->FixNormalTable();
    const bool valid = solid->FixPlatInfo() != 0;
    // Null when the header's index does not name this solid. Such a solid stays loaded but
    // eFindSolid cannot reach it.
    eSolidIndexEntry* entry = GetSolidIndexEntry(header, solid->NameHash);
    if (valid) {
        // Only an indexed solid can be found, so only it is counted.
        if (entry != nullptr) {
            entry->Solid = solid;
            SolidLoadedTable.SetLoaded(solid->NameHash);
        }
    } else {
        if (entry != nullptr) entry->Solid = nullptr;
        AddInvalidSolid(solid);
    }
    eDirtySolids = 1;
    return solid;
}

// Undoes one solid while its bytes are still present. The header must not be null, though it may
// already be unlisted.
void InternalUnloaderSolidChunks(bChunk* chunk, eSolidListHeader* header)
{
    if (chunk->GetID() != BCHUNK_VELD_ESOLID_CHUNKS || !eSolidChunksFit(chunk)) return;
    eSolid* solid = nullptr;
    for (bChunk* child = chunk->GetFirstChunk(); child != chunk->GetLastChunk(); child = child->GetNext()) {
        if (child->GetID() == BCHUNK_VELD_ESOLID && solid == nullptr) {
            solid = reinterpret_cast<eSolid*>(child->GetAlignedData(16));
            if (child->GetAlignedSize(16) < static_cast<int>(sizeof(eSolid)) || solid->EndianSwapped != 1)
                return;  // never loaded, or refused
            // Morphing and the platform fix-up are undone on meeting the solid's own record,
            // before the platform children behind it are unloaded.
            solid->DeInitMorph();
            solid->UnFixPlatInfo();
        } else if (child->GetID() == BCHUNK_VELD_ESOLID_PLAT_CHUNKS && solid != nullptr) {
            solid->UnloaderPlatChunks(child);
        }
    }
    bAssertMsg(solid != nullptr, "ERROR: Solid chunk format is invalid!\n");
    // The range covers exactly this one solid. The answer is kept because an invalid solid was
    // never counted as loaded, so its count must not be taken back.
    const bool was_invalid = RemoveInvalidSolids(solid, solid + 1);
    eSolidIndexEntry* entry = GetSolidIndexEntry(header, solid->NameHash);
    // The entry may have passed to another solid of the same name; that one stays findable and
    // counted.
    if (entry != nullptr && entry->Solid == solid) {
        entry->Solid = nullptr;
        if (!was_invalid) SolidLoadedTable.SetUnloaded(solid->NameHash);
    }
    header->NumTexturePacks = -1;
    NotifySolidUnloader(solid);
    // Cleared last, so a second unload of the same chunk returns early instead of taking the count
    // back twice.
    solid->EndianSwapped = 0;
    eDirtySolids = 1;
}

// Works on any address range, not just one solid, and leaves the index and the loaded counts
// alone, since invalid solids have no part in either.
void eForgetInvalidSolidsIn(const void* begin, const void* end) { RemoveInvalidSolids(begin, end); }

// Returns 0 for a chunk of another kind, which is then left untouched, and 1 once this one is
// handled.
int LoaderSolidList(bChunk* chunk)
{
    if (chunk->GetID() != BCHUNK_VELD_ESOLID_LIST_CHUNKS) return 0;
    CheckSubChunks(chunk, "Solid list");
    eSolidListHeader* header = nullptr;
    for (bChunk* child = chunk->GetFirstChunk(); child != chunk->GetLastChunk(); child = child->GetNext()) {
        if (child->GetID() == BCHUNK_VELD_ESOLID_HEADER_CHUNKS) {
            // A chunk may hold several lists. Each header is announced only when its solids are
            // all in, that is, when the next header starts or the chunk ends.
            if (header != nullptr) NotifySolidLoader(header);
            header = InternalLoaderSolidHeaderChunks(child);
        } else if (child->GetID() == BCHUNK_VELD_ESOLID_CHUNKS) {
            if (header == nullptr) RefuseSolidChunk(child->GetID(), "a solid before its list header");
            InternalLoaderSolidChunks(child, header);
        }
    }
    if (header != nullptr) NotifySolidLoader(header);
    return 1;
}

int UnloaderSolidList(bChunk* chunk)
{
    if (chunk->GetID() != BCHUNK_VELD_ESOLID_LIST_CHUNKS) return 0;
    if (!eSolidChunksFit(chunk)) return 1;  // refused whole when it loaded
    eSolidListHeader* header = nullptr;
    for (bChunk* child = chunk->GetFirstChunk(); child != chunk->GetLastChunk(); child = child->GetNext()) {
        // A header that was not loaded gives null, which also skips the solids after it until
        // another header comes.
        if (child->GetID() == BCHUNK_VELD_ESOLID_HEADER_CHUNKS)
            header = InternalUnloaderSolidHeaderChunks(child);
        else if (child->GetID() == BCHUNK_VELD_ESOLID_CHUNKS && header != nullptr)
            InternalUnloaderSolidChunks(child, header);
    }
    return 1;
}

eSolidIndexEntry* GetSolidIndexEntry(eSolidListHeader* header, unsigned int name_hash)
{
    if (header == nullptr) return nullptr;
    return static_cast<eSolidIndexEntry*>(
        ScanHashTableKey32(name_hash, header->SolidIndexEntryTable, header->NumSolids, 0, sizeof(eSolidIndexEntry)));
}

eSolid* eFindSolid(unsigned int name_hash, eSolidListHeader* header)
{
    // The table counts names over all lists, so an unknown name is answered without searching any
    // index. A loaded name can still give null when the caller asks for one particular header that
    // lacks it.
    if (SolidLoadedTable.IsLoaded(name_hash) == 0) return nullptr;
    if (header != nullptr) {
        eSolidIndexEntry* entry = GetSolidIndexEntry(header, name_hash);
        return entry != nullptr ? entry->Solid : nullptr;
    }
    for (eSolidListHeader* h = SolidListHeaderList.GetHead(); h != SolidListHeaderList.EndOfList(); h = h->GetNext()) {
        eSolidIndexEntry* entry = GetSolidIndexEntry(h, name_hash);
        // An index also names solids that are not loaded or are invalid, so an empty entry sends
        // the search on to the next list.
        if (entry == nullptr || entry->Solid == nullptr) continue;
        // The list that answered moves to the front, which shortens repeated look-ups: a hit in C
        // turns A, B, C into C, A, B. Returning at once keeps the loop off the changed links. A
        // caller walking SolidListHeaderList must expect this reordering.
        if (h != SolidListHeaderList.GetHead()) SolidListHeaderList.AddHead(h->Remove());
        return entry->Solid;
    }
    return nullptr;
}

eSolid* eFindSolid(unsigned int name_hash) { return eFindSolid(name_hash, nullptr); }

void eSolid::GetBoundingBox(bVector4* min, bVector4* max) const
{
    *min = bVector4(AABBMin[0], AABBMin[1], AABBMin[2], 1.0f);
    *max = bVector4(AABBMax[0], AABBMax[1], AABBMax[2], 1.0f);
}

void eSolid::ReplaceLightMaterial(unsigned int name_hash, eLightMaterial* material)
{
    // Null is ignored, so a material can be swapped but not cleared this way. Every row of the
    // name is changed.
    if (material == nullptr) return;
    for (int i = 0; i < NumLightMaterials; ++i)
        if (LightMaterialTable[i].NameHash == name_hash) LightMaterialTable[i].LightMaterial = material;
}

// Steps through the markers: null gives the first, a marker gives the one after it. With three
// markers, null gives 0, 0 gives 1, and 2 gives null, as does a pointer outside the table.
ePositionMarker* eSolid::GetPostionMarker(ePositionMarker* marker)
{
    if (PositionMarkerTable == nullptr || NumPositionMarkerTableEntries <= 0) return nullptr;
    if (marker == nullptr) return PositionMarkerTable;
    ePositionMarker* last = PositionMarkerTable + NumPositionMarkerTableEntries - 1;
    return marker >= PositionMarkerTable && marker < last ? marker + 1 : nullptr;
}

ePositionMarker* eSolid::GetPostionMarker(unsigned int namehash)
{
    // Returns the first of several markers with the same name. The count is 0 whenever the table
    // is null, so the loop needs no test of its own.
    for (int i = 0; i < NumPositionMarkerTableEntries; ++i)
        if (PositionMarkerTable[i].NameHash == namehash) return &PositionMarkerTable[i];
    return nullptr;
}

// Looks every row up afresh by name, so running it again overwrites what ReplaceLightMaterial has
// put in.
void eSolid::FixLightMaterialTable()
{
    for (int i = 0; i < NumLightMaterials; ++i)
        LightMaterialTable[i].LightMaterial = elGetLightMaterial(LightMaterialTable[i].NameHash, 1);
}

void eInitSolids() { eClearStreamingLoadTables(); }
