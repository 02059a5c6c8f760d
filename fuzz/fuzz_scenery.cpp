// Fuzz target: the region's scenery chunks (override infos, groups, model
// hierarchies, sections and lighting), loaded, switched, unloaded, and
// loaded again over memory already swapped.
#include "FuzzSupport.h"
#include "core/chunk/bChunk.h"
#include "main/ChunkLoaders.h"
#include "world/ModelHeirarchy.h"
#include "world/SceneryGroup.h"
#include "world/ScenerySection.h"
#include "world/TrackChunkLoaders.h"

namespace {

int Load(bChunk* chunk) { return LoaderScenery(chunk) || LoaderSceneryGroup(chunk); }
int Unload(bChunk* chunk) { return UnloaderScenery(chunk) || UnloaderSceneryGroup(chunk); }

// Every top-level chunk that lies inside the input, as the resource loader
// makes sure, in order (or in reverse).
template <typename F>
void ForEachChunk(char* start, char* end, bool reverse, F f)
{
    bChunk* chunks[256];
    int n = 0;
    for (char* at = start; end - at >= 8 && n < 256;) {
        bChunk* chunk = reinterpret_cast<bChunk*>(at);
        if (chunk->Size < 0 || chunk->Size > end - at - 8) break;
        if (ChunksFit(at, 8 + chunk->Size)) chunks[n++] = chunk;
        at = reinterpret_cast<char*>(chunk->GetNext());
    }
    for (int i = 0; i < n; ++i) f(chunks[reverse ? n - 1 - i : i]);
}

// Reads what a loaded section offers and switches every group both ways.
void Explore()
{
    float sum = 0.0f;
    for (ScenerySectionHeader* h = ScenerySectionHeaderList.GetHead(); h != ScenerySectionHeaderList.EndOfList();
         h = h->GetNext()) {
        for (int i = 0; i < h->NumSceneryInstances; ++i) {
            const SceneryInstance& s = h->pSceneryInstance[i];
            const SceneryInfo& info = h->pSceneryInfo[s.SceneryInfoNumber];
            sum += info.Radius + s.Position[0];
            if (h->NumPrecullerInfos > 0) sum += h->PrecullerInfoTable[s.PrecullerInfoIndex].VisibilityBits[0];
        }
        for (int i = 0; i < h->NumSceneryTreeNodes; ++i) sum += h->SceneryTreeNodeTable[i].BBoxMin[0];
    }
    for (SceneryGroup* g = SceneryGroupList.GetHead(); g != SceneryGroupList.EndOfList(); g = g->GetNext()) {
        EnableSceneryGroup(g->NameHash, true);
        EnableSceneryGroup(g->NameHash, false);
        DisableSceneryGroup(g->NameHash);
    }
    (void)sum;
}

}  // namespace

static void Run(const uint8_t* data, size_t size)
{
    FuzzBuffer block(data, size, 16);
    char* const start = reinterpret_cast<char*>(block.Data());
    char* const end = start + size;
    for (int pass = 0; pass < 2; ++pass) {
        try {
            ForEachChunk(start, end, false, [](bChunk* c) { Load(c); });
            Explore();
        } catch (const FuzzRejected& rejected) {
            FuzzReport(rejected);
        }
        ForEachChunk(start, end, true, [](bChunk* c) { Unload(c); });
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    return FuzzRun(Run, data, size);
}
