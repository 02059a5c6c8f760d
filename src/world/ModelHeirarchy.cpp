// Model hierarchies: checked against their container, swapped once, given
// their node models and entered in the map by name.
#include "world/ModelHeirarchy.h"

#include "core/DataError.h"
#include "core/Korb.hpp"
#include "core/chunk/bChunk.h"
#include "core/memory/MemoryOperators.h"
#include "core/containers/XMap.h"
#include "host/os/OSReport.h"
#include "render/eModel.h"
#include "world/TrackChunkByteOrder.h"
#include "world/TrackChunkWalk.h"

namespace {

constexpr unsigned int kHeirarchyContainer = 0x8003410Bu;
constexpr unsigned int kHeirarchyChunk = 0x0003410Cu;

// Keys are name hashes in host order. The values point into chunk memory, which the map does not
// own, so an entry has to be erased before its chunk goes away.
xcore::xmap<unsigned int, ModelHeirarchy*, _kCategoryIndex_Render, MEM_PERM> HeirarchyMap;

ModelHeirarchy* GetHeirarchy(bChunk* sub) { return reinterpret_cast<ModelHeirarchy*>(sub->GetData()); }

// The name as the host reads it, swapped or not.
unsigned int GetName(const ModelHeirarchy* h)
{
    // The flags are a single byte and can be read before swapping. The loader needs this because
    // it compares names before it changes anything.
    return (h->mFlags & ModelHeirarchy::kSwapped) ? h->mNameHash : TrackChunkValue(h->mNameHash);
}

// Every sub-chunk a hierarchy whose nodes lie inside it; `report` names a
// refused chunk.
bool CheckHeirarchies(bChunk* chunk, bool report)
{
    if (!TrackSubChunksFit(chunk, report ? "Scenery hierarchies" : nullptr)) return false;
    const char* why = nullptr;
    for (bChunk* sub = chunk->GetFirstChunk(); sub != chunk->GetLastChunk() && why == nullptr; sub = sub->GetNext()) {
        // The fixed part is measured first, so mNumNodes is read only when it lies inside the
        // sub-chunk. Three nodes need 8 + 3 * 16 = 56 bytes; a larger sub-chunk also passes.
        if (sub->GetID() != kHeirarchyChunk)
            why = "a sub-chunk is no hierarchy";
        else if (sub->GetSize() < static_cast<int>(sizeof(ModelHeirarchy)) ||
                 sub->GetSize() < static_cast<int>(sizeof(ModelHeirarchy) +
                                                   GetHeirarchy(sub)->mNumNodes * sizeof(ModelHeirarchy::Node)))
            why = "nodes run past their sub-chunk";
    }
    if (why == nullptr) return true;
    if (report) OSReport("%s: Scenery hierarchies: chunk 0x%08x refused: %s\n", bDataFileBeingLoadedName(),
                         chunk->GetID(), why);
    return false;
}

void Swap(ModelHeirarchy* h)
{
    // Without this test a second call would turn the hashes back to file order. The node count and
    // the other byte-wide fields need no swap, and mModel is filled in by the loader.
    if (h->mFlags & ModelHeirarchy::kSwapped) return;
    TrackChunkSwap32(&h->mNameHash);
    for (int i = 0; i < h->mNumNodes; ++i) {
        TrackChunkSwap32(&h->GetNodes()[i].mNodeName);
        TrackChunkSwap32(&h->GetNodes()[i].mModelHash);
    }
    h->mFlags |= ModelHeirarchy::kSwapped;
}

// A container whose first hierarchy is not the one the map holds under its
// name was refused at load and holds nothing to take out.
bool IsTakenIn(bChunk* chunk)
{
    // Looking at the first hierarchy is enough because the loader takes a container whole or not
    // at all. The swapped flag is tested before the name is used, and the address comparison rules
    // out a hierarchy of the same name from another container.
    bChunk* first = chunk->GetFirstChunk();
    if (first == chunk->GetLastChunk()) return false;
    ModelHeirarchy* h = GetHeirarchy(first);
    return (h->mFlags & ModelHeirarchy::kSwapped) && FindSceneryHeirarchyByName(h->mNameHash) == h;
}

}  // namespace

// Works in two passes: the first only reads and may refuse, the second swaps, enters names and
// creates models. A refusal therefore leaves the map and the hierarchies as they were.
int LoaderSceneryHeirarchies(bChunk* chunk)
{
    if (chunk->GetID() != kHeirarchyContainer) return 0;
    if (!CheckHeirarchies(chunk, true)) return 1;
    // A name loaded already, or twice in the container, would leave one of
    // the two behind at unload.
    for (bChunk* sub = chunk->GetFirstChunk(); sub != chunk->GetLastChunk(); sub = sub->GetNext()) {
        const unsigned int name = GetName(GetHeirarchy(sub));
        bool twice = FindSceneryHeirarchyByName(name) != nullptr;
        // Each name is compared with those before it. For names A, B, A the third meets the first,
        // and the container is refused before any of them is entered.
        for (bChunk* earlier = chunk->GetFirstChunk(); earlier != sub && !twice; earlier = earlier->GetNext())
            twice = GetName(GetHeirarchy(earlier)) == name;
        if (twice) {
            OSReport("%s: Scenery hierarchies: chunk 0x%08x refused: hierarchy 0x%08x is loaded twice\n",
                     bDataFileBeingLoadedName(), chunk->GetID(),
                     name);
            return 1;
        }
    }
    for (bChunk* sub = chunk->GetFirstChunk(); sub != chunk->GetLastChunk(); sub = sub->GetNext()) {
        ModelHeirarchy* h = GetHeirarchy(sub);
        Swap(h);
        // The pass above made sure the name is new, so this adds an entry and never replaces one.
        HeirarchyMap[h->mNameHash] = h;
        for (int i = 0; i < h->mNumNodes; ++i) {
            ModelHeirarchy::Node& node = h->GetNodes()[i];
            // The stored pointer is meaningless when it comes from the file. Nodes whose hash is 0
            // keep this null, which the unloader can delete without effect.
            node.mModel = nullptr;
            if (node.mModelHash != 0)
                node.mModel = new (kMemCategory_Render, "eModel", 0) eModel(node.mModelHash, false);
        }
    }
    return 1;
}

int UnloaderSceneryHeirarchies(bChunk* chunk)
{
    if (chunk->GetID() != kHeirarchyContainer) return 0;
    // A container refused at load comes through here too, so its layout is checked again before
    // its hierarchies are read.
    if (!CheckHeirarchies(chunk, false) || !IsTakenIn(chunk)) return 1;
    for (bChunk* sub = chunk->GetFirstChunk(); sub != chunk->GetLastChunk(); sub = sub->GetNext()) {
        ModelHeirarchy* h = GetHeirarchy(sub);
        for (int i = 0; i < h->mNumNodes; ++i) {
            delete h->GetNodes()[i].mModel;
            h->GetNodes()[i].mModel = nullptr;
        }
        // IsTakenIn looked only at the first hierarchy; the assertion covers the others before the
        // iterator is erased.
        auto it = HeirarchyMap.find(h->mNameHash);
        bAssertMsg(it != HeirarchyMap.end(), "hierarchy 0x%08x is not loaded", h->mNameHash);
        HeirarchyMap.erase(it);
    }
    return 1;
}

ModelHeirarchy* FindSceneryHeirarchyByName(unsigned int name_hash)
{
    // Uses find because operator[] would insert a null entry for an unknown name, and the loader
    // asks for names it expects to be absent.
    auto it = HeirarchyMap.find(name_hash);
    return it != HeirarchyMap.end() ? it->second : nullptr;
}
