// Scenery section loading: the container is checked whole before anything
// is taken in (each table inside its sub-chunk, each index inside its
// table), then swapped once, linked, given its models and light maps.
#include <cstdint>

#include "core/Korb.hpp"
#include "core/DataError.h"
#include "core/chunk/bChunk.h"
#include "core/memory/MemoryOperators.h"
#include "host/os/OSReport.h"
#include "render/eModel.h"
#include "world/CustomWorld.h"
#include "world/ModelHeirarchy.h"
#include "world/SceneryOverrides.h"
#include "world/ScenerySection.h"
#include "world/ScenerySectionNumbers.h"
#include "world/TrackChunkByteOrder.h"
#include "world/TrackChunkWalk.h"
#include "world/VisibleSectionManager.h"

namespace {

// Takes a streamed scenery section into use where it lies in memory, and lets it go again.
// SectionCheck reads the container without changing it and collects its tables; after it succeeds,
// the records are converted to host order on the first load only. The header is then linked so the
// section can be found by number, and hierarchies, light maps, overrides and models are attached
// in that order. Unloading unlinks the header and deletes the models but leaves the records
// converted, with ChunksLoaded still set, so a repeat load of the same memory does not convert
// them twice.
constexpr unsigned int kSectionContainer = 0x80034100u;
// The header has to be the first sub-chunk; the others may come in any order, each at most once,
// or be absent.
enum : unsigned int {
    kHeaderChunk = 0x00034101u,
    kInfoChunk = 0x00034102u,
    kInstanceChunk = 0x00034103u,
    kTreeChunk = 0x00034105u,
    kAssignmentChunk = 0x00034106u,
    kPrecullerChunk = 0x00034107u,
    kBoxChunk = 0x0003410Au,
    kLightTexChunk = 0x0003410Du,
};

// The sky models are made by the sky, not by the sections that name them.
constexpr unsigned int kSkyModelHashes[] = {0xBE43EDBBu, 0x69C2F7D9u, 0x6DC00604u, 0xF5DFD790u};

// Null records mean the sub-chunk was absent, which is also how Take notices a second one.
template <typename T>
struct Table {
    T* records = nullptr;
    int count = 0;
};

// The pointers lead into the container and own nothing. They are fit for use only after
// SectionCheck::Run returns true.
struct SectionTables {
    ScenerySectionHeader* header = nullptr;
    Table<SceneryInfo> infos;
    Table<SceneryInstance> instances;
    Table<SceneryTreeNode> tree;
    Table<SectionBB> boxes;
    Table<SceneryOverrideAssignment> assignments;
    Table<tPrecullerInfo> precullers;
    Table<LightTextureCollection> lightTex;
};

// The header of a container whose first sub-chunk holds one, or null. Reads
// nothing outside the container.
ScenerySectionHeader* FindHeader(bChunk* chunk)
{
    // The unloader calls this without walking the sub-chunks first, so the bounds are tested here
    // as well. Eight bytes have to be present before the first sub-chunk's ID and size can be
    // read.
    if (chunk->GetSize() < 8) return nullptr;
    bChunk* first = chunk->GetFirstChunk();
    if (first->GetID() != kHeaderChunk || first->GetSize() < 0 || first->GetSize() > chunk->GetSize() - 8) return nullptr;
    // Aligning to 16 can use up part of the data, so the room is measured after alignment.
    if (first->GetAlignedSize(16) < static_cast<int>(sizeof(ScenerySectionHeader))) return nullptr;
    return reinterpret_cast<ScenerySectionHeader*>(first->GetAlignedData(16));
}

// Checks a container and fills the SectionTables on the way. It writes nothing into the chunk, so
// a refusal at any step needs no undoing.
class SectionCheck {
public:
    SectionCheck(bChunk* chunk, SectionTables* tables) : mChunk(chunk), mTables(tables) {}

    bool Run()
    {
        // Comes first because the walk below steps from one sub-chunk to the next by their sizes.
        if (!TrackSubChunksFit(mChunk, "Scenery section")) return false;
        mTables->header = FindHeader(mChunk);
        if (mTables->header == nullptr) return Refuse("the first sub-chunk is no section header");
        // Zero reads the same in either byte order, so this test works before the order is known.
        // Value depends on the result.
        mSwapped = mTables->header->ChunksLoaded != 0;
        const int number = Value(mTables->header->SectionNumber);
        if (number < 0 || number >= MAX_SCENERY_SECTIONS) return Refuse("section number out of range");
        mNumber = number;
        // Linking a second header would overwrite the first one's entry in the user info.
        if (GetScenerySectionHeader(number) != nullptr) return Refuse("its section is loaded already");
        for (bChunk* sub = mChunk->GetFirstChunk()->GetNext(); sub != mChunk->GetLastChunk(); sub = sub->GetNext())
            if (!TakeTable(sub)) return false;
        // The cross-checks wait until the tables are all collected, since an instance table may
        // precede the types it names. Refuse returns false, so the last alternative both reports
        // and fails. Light maps are paired with instances by index, hence the equal counts; a
        // section without them passes.
        return CheckInstances() && CheckTree() &&
               (mTables->lightTex.records == nullptr || mTables->lightTex.count == mTables->instances.count ||
                Refuse("light maps and instances differ in number"));
    }

private:
    // Gives a field in host order whichever state the chunk is in. Converting a second time would
    // spoil the checks: a 16-bit 5 with its bytes reversed reads as 1280.
    template <typename T>
    T Value(T v) const
    {
        return mSwapped ? v : TrackChunkValue(v);
    }

    bool Refuse(const char* why)
    {
        if (mNumber >= 0)
            OSReport("%s: Scenery section %s: chunk 0x%08x refused: %s\n", bDataFileBeingLoadedName(),
                     GetScenerySectionName(mNumber), mChunk->GetID(),
                     why);
        else
            OSReport("%s: Scenery section: chunk 0x%08x refused: %s\n", bDataFileBeingLoadedName(), mChunk->GetID(), why);
        return false;
    }

    // The count is rounded down to whole records: 200 bytes of 96-byte instances give 2. An empty
    // sub-chunk still sets the pointer, so it counts as present with no records.
    template <typename T>
    bool Take(bChunk* sub, Table<T>* table, bool aligned)
    {
        if (table->records != nullptr) return Refuse("a table appears twice");
        const int size = aligned ? sub->GetAlignedSize(16) : sub->GetSize();
        if (size < 0) return Refuse("a table's alignment runs past its sub-chunk");
        table->records = reinterpret_cast<T*>(aligned ? sub->GetAlignedData(16) : sub->GetData());
        table->count = size / static_cast<int>(sizeof(T));
        return true;
    }

    bool TakeTable(bChunk* sub)
    {
        switch (sub->GetID()) {
        case kHeaderChunk: return Refuse("a second section header");
        case kInfoChunk: return Take(sub, &mTables->infos, false);
        case kInstanceChunk: return Take(sub, &mTables->instances, true);
        case kTreeChunk: return Take(sub, &mTables->tree, true);
        case kBoxChunk: return Take(sub, &mTables->boxes, true);
        case kAssignmentChunk: return Take(sub, &mTables->assignments, false);
        case kPrecullerChunk: return Take(sub, &mTables->precullers, false);
        case kLightTexChunk: return Take(sub, &mTables->lightTex, false);
        default: return true;  // not the section's own (or padding)
        }
    }

    bool CheckInstances()
    {
        for (int i = 0; i < mTables->instances.count; ++i) {
            const SceneryInstance& s = mTables->instances.records[i];
            const int type = Value(s.SceneryInfoNumber);
            // ApplyLightMaps later indexes the scenery types with this number and tests nothing
            // itself.
            if (type < 0 || type >= mTables->infos.count) return Refuse("an instance names a missing scenery type");
            const int preculler = Value(s.PrecullerInfoIndex);
            // Without preculler records the index is not checked.
            if (mTables->precullers.count > 0 && (preculler < 0 || preculler >= mTables->precullers.count))
                return Refuse("an instance names a missing preculler info");
        }
        return true;
    }

    bool CheckTree()
    {
        for (int i = 0; i < mTables->tree.count; ++i) {
            const SceneryTreeNode& node = mTables->tree.records[i];
            const int children = Value(node.NumChildren);
            // Ten is the length of ChildCodes, so the loop below stays inside the node.
            if (children < 0 || children > 10) return Refuse("a tree node has too many children");
            for (int c = 0; c < children; ++c) {
                const int code = Value(node.ChildCodes[c]);
                // With 5 instances and 3 nodes, codes 0 to 4 name instances and -1 and -2 name
                // nodes; 5 and -3 are refused. Code 0 is instance 0, so the root cannot be named
                // as a child.
                if (code >= 0 ? code >= mTables->instances.count : -code >= mTables->tree.count)
                    return Refuse("a tree node names a missing instance or node");
            }
        }
        return true;
    }

    bChunk* mChunk;
    SectionTables* mTables;
    bool mSwapped = false;
    int mNumber = -1;  // once known, the refusal names the section
};

void Swap3(float* v)
{
    for (int i = 0; i < 3; ++i) TrackChunkSwap32(&v[i]);
}

// Must run once per chunk, which ChunksLoaded guards. The header's table pointers and counts are
// left out because the loader fills them in itself. Preculler bits are single bytes and have no
// byte order, and the override assignments are converted in the loader's own loop.
void SwapSection(const SectionTables& t)
{
    ScenerySectionHeader* h = t.header;
    TrackChunkSwap32(&h->SectionNumber);
    TrackChunkSwap32(&h->NumPolygonsInMemory);
    TrackChunkSwap32(&h->NumPolygonsInWorld);
    TrackChunkSwap32(&h->ViewsVisibleThisFrame);
    for (int i = 0; i < t.infos.count; ++i) {
        SceneryInfo& info = t.infos.records[i];
        for (unsigned int& hash : info.NameHash) TrackChunkSwap32(&hash);
        TrackChunkSwap32(&info.Radius);
        TrackChunkSwap32(&info.mHeirarchyNameHash);
        Swap3(info.Center);
    }
    for (int i = 0; i < t.instances.count; ++i) {
        SceneryInstance& s = t.instances.records[i];
        Swap3(s.BBoxMin);
        TrackChunkSwap32(&s.InstanceFlags);
        Swap3(s.BBoxMax);
        TrackChunkSwap16(&s.PrecullerInfoIndex);
        TrackChunkSwap16(&s.LightingContextNumber);
        Swap3(s.Position);
        for (float* row : s.Rotation) Swap3(row);
        TrackChunkSwap32(&s.SceneryGUID);
        TrackChunkSwap16(&s.SceneryInfoNumber);
    }
    for (int i = 0; i < t.tree.count; ++i) {
        SceneryTreeNode& node = t.tree.records[i];
        Swap3(node.BBoxMin);
        TrackChunkSwap16(&node.NumChildren);
        Swap3(node.BBoxMax);
        // All ten codes are converted, used or not, so the loop does not depend on NumChildren.
        for (short& code : node.ChildCodes) TrackChunkSwap16(&code);
    }
    for (int i = 0; i < t.boxes.count; ++i) {
        TrackChunkSwapVector(&t.boxes.records[i].centre);
        TrackChunkSwapVector(&t.boxes.records[i].diag);
    }
    for (int i = 0; i < t.lightTex.count; ++i) TrackChunkSwap32(&t.lightTex.records[i].mLightMapEntry.NameHash);
}

bool IsSkyModel(unsigned int name_hash)
{
    for (unsigned int sky : kSkyModelHashes)
        if (name_hash == sky) return true;
    return false;
}

// Each detail level's model; levels with one name share a model, and levels
// 0 and 2 fall back to level 1's.
void CreateModels(SceneryInfo* info)
{
    for (int level = 0; level < 4; ++level) {
        info->pModel[level] = nullptr;
        const unsigned int hash = info->NameHash[level];
        // The slot stays null here, though the fallback after the loop may still fill level 0 or
        // 2.
        if (hash == 0 || IsSkyModel(hash)) continue;
        // Names A, B, A, 0 make two models: level 2 reuses the model of level 0, and level 3 stays
        // empty.
        for (int lower = 0; lower < level && info->pModel[level] == nullptr; ++lower)
            if (info->NameHash[lower] == hash) info->pModel[level] = info->pModel[lower];
        if (info->pModel[level] != nullptr) continue;
        eModel* model = new (kMemCategory_Render, "eModel(scenery_info->NameHash[detail_level])", 0) eModel(hash, true);
        // A shared model keeps the lowest level that names it.
        model->LodLevel = static_cast<short>(level);
        info->pModel[level] = model;
    }
    // Done after the loop, when level 1 is settled. Names 0, B, 0, 0 leave levels 0, 1 and 2 on
    // one model; level 3 has no fallback.
    if (info->pModel[2] == nullptr && info->pModel[1] != nullptr) info->pModel[2] = info->pModel[1];
    if (info->pModel[0] == nullptr && info->pModel[1] != nullptr) info->pModel[0] = info->pModel[1];
}

void DeleteModels(SceneryInfo* info)
{
    for (int level = 0; level < 4; ++level) {
        eModel* model = info->pModel[level];
        if (model == nullptr) continue;
        // Clears the other slots that hold this model before it is deleted. A model in levels 0, 1
        // and 2 is deleted once, at level 0, and the later rounds find null.
        for (int later = level + 1; later < 4; ++later)
            if (info->pModel[later] == model) info->pModel[later] = nullptr;
        delete model;
        info->pModel[level] = nullptr;
    }
}

// Models belong to the scenery type, so instances of one type share them and the first instance
// that supplies a texture decides the light map. An instance whose texture is null leaves the
// model open for the next one.
void ApplyLightMaps(ScenerySectionHeader* h)
{
    for (int i = 0; i < h->NumSceneryInstances; ++i) {
        SceneryInstance& s = h->pSceneryInstance[i];
        if (s.LightTexCollection == nullptr) continue;
        for (eModel* model : h->pSceneryInfo[s.SceneryInfoNumber].pModel) {
            if (model == nullptr || model->LightMapTextureInfo != nullptr) continue;
            s.LightTexCollection->ApplyLightMap(model);
            if (model->Solid != nullptr && model->GDOptDLLmap != nullptr && model->UseGDOpt)
                Rendering::GDOptInitModelLmap(model);
        }
    }
}

// Needs SectionNumber in host order. From here on GetScenerySectionHeader finds the section, so
// override changes reach its instances and another load of the same number is refused.
void LinkHeader(ScenerySectionHeader* h)
{
    VisibleSectionUserInfo* user_info = TheVisibleSectionManager.AllocateUserInfo(h->SectionNumber);
    user_info->pScenerySectionHeader = h;
    // Section letters count from 1, so Z is 26.
    if (GetScenerySectionLetter(h->SectionNumber) == 'Z' - 'A' + 1)
        ScenerySectionHeaderList.AddHead(h);
    else
        ScenerySectionHeaderList.AddTail(h);
}

// Compares addresses only and reads nothing from h, so it can be asked about the header of a
// refused chunk.
bool IsListed(const ScenerySectionHeader* h)
{
    for (ScenerySectionHeader* s = ScenerySectionHeaderList.GetHead(); s != ScenerySectionHeaderList.EndOfList();
         s = s->GetNext())
        if (s == h) return true;
    return false;
}

}  // namespace

int LoaderScenerySection(bChunk* chunk)
{
    if (chunk->GetID() != kSectionContainer) return 0;
    SectionTables t;
    // A refused container still returns 1, because it was recognised as a section.
    if (!SectionCheck(chunk, &t).Run()) return 1;
    ScenerySectionHeader* h = t.header;
    // Kept in a variable because several later steps must also happen only once per chunk.
    const bool first_load = h->ChunksLoaded == 0;
    if (first_load) SwapSection(t);
    bAssertMsg(h->SectionNumber < MAX_SCENERY_SECTIONS, "section_header->SectionNumber < MAX_SCENERY_SECTIONS");

    // Set on repeat loads too, from tables located afresh in the chunk.
    h->pSceneryInfo = t.infos.records;
    h->NumSceneryInfo = t.infos.count;
    h->pSceneryInstance = t.instances.records;
    h->NumSceneryInstances = t.instances.count;
    h->pNGbbs = t.boxes.records;
    h->SceneryTreeNodeTable = t.tree.records;
    h->NumSceneryTreeNodes = t.tree.count;
    h->PrecullerInfoTable = t.precullers.records;
    h->NumPrecullerInfos = t.precullers.count;
    h->LightTexList = t.lightTex.records;
    LinkHeader(h);

    for (int i = 0; i < t.infos.count; ++i) {
        SceneryInfo& info = t.infos.records[i];
        info.mHeirarchy = nullptr;
        if (info.mHeirarchyNameHash == 0) continue;
        // Only hierarchies loaded before the section are found. A missing one is reported and the
        // type stays in use with a null pointer.
        info.mHeirarchy = FindSceneryHeirarchyByName(info.mHeirarchyNameHash);
        if (info.mHeirarchy == nullptr)
            OSReport("WARNING: scenery %.24s of section %d: hierarchy 0x%08x not loaded\n", info.DebugName,
                     h->SectionNumber, info.mHeirarchyNameHash);
    }
    for (int i = 0; i < t.instances.count; ++i) {
        SceneryInstance& s = t.instances.records[i];
        // A repeat load keeps the pointer from the first load instead of allocating again.
        if (first_load) s.Custom = (s.CustomFlags & 1) ? CustomWorld::Instance()->AllocSceneryCustom(&s) : nullptr;
        s.LightTexCollection = t.lightTex.records != nullptr ? &t.lightTex.records[i] : nullptr;
        // The disc holds only the light map's name: find its texture before the models take it.
        if (s.LightTexCollection != nullptr && s.LightTexCollection->mLightMapEntry.pTextureInfo == nullptr)
            s.LightTexCollection->FixUpTextures();
    }
    for (int i = 0; i < t.assignments.count; ++i) {
        SceneryOverrideAssignment& a = t.assignments.records[i];
        // Converts the record before the skip below, because a repeat load will not convert the
        // ones passed over now.
        if (first_load) {
            TrackChunkSwap16(&a.OverrideIndex);
            TrackChunkSwap16(&a.InstanceNumber);
        }
        // An index past the override table names no record.
        if (a.OverrideIndex >= NumSceneryOverrideInfos) continue;
        // The record has to name this section and this instance as well. Otherwise an index that
        // fits the table but belongs to another place would change the wrong instance.
        SceneryOverrideInfo* info = GetSceneryOverrideInfo(a.OverrideIndex);
        if (info->SectionNumber == h->SectionNumber && info->InstanceNumber == a.InstanceNumber)
            info->AssignOverrides(h);
    }
    // Models have to exist before light maps are given out, and the textures were resolved in the
    // instance loop above.
    for (int i = 0; i < t.infos.count; ++i) CreateModels(&t.infos.records[i]);
    ApplyLightMaps(h);
    h->ChunksLoaded = 1;
    return 1;
}

int UnloaderScenerySection(bChunk* chunk)
{
    if (chunk->GetID() != kSectionContainer) return 0;
    ScenerySectionHeader* h = FindHeader(chunk);
    // The list test also makes it certain that the header is in host order, so SectionNumber can
    // be used directly below.
    if (h == nullptr || !IsListed(h)) return 1;  // refused at load: nothing was taken in
    VisibleSectionUserInfo* user_info = TheVisibleSectionManager.GetUserInfo(h->SectionNumber);
    bAssertMsg(user_info != nullptr && user_info->pScenerySectionHeader == h,
               "user_info->pScenerySectionHeader == section_header");
    // Cleared first, so that a lookup returns null even if the user info outlives the next call.
    user_info->pScenerySectionHeader = nullptr;
    TheVisibleSectionManager.UnallocateUserInfo(h->SectionNumber);
    h->Remove();
    // Runs while the section's chunk is still in memory, as the type records holding the model
    // pointers lie in it.
    for (int i = 0; i < h->NumSceneryInfo; ++i) DeleteModels(&h->pSceneryInfo[i]);
    return 1;
}
