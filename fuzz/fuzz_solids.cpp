// Fuzz target: solid lists with their platform data, loaded, every solid
// looked up, morphed, smoothed and its alpha masks walked, then unloaded; and
// the input's last top-level chunk taken once more as a streamed solid entry.
#include <vector>

#include "FuzzSupport.h"
#include "core/chunk/bChunk.h"
#include "render/StreamPackLoader.h"
#include "render/eModel.h"
#include "render/eSolid.h"
#include "render/eSolidLoading.h"

namespace {

float sSolidSum = 0.0f;

void ExploreSolids()
{
    for (eSolidListHeader* h = SolidListHeaderList.GetHead(); h != SolidListHeaderList.EndOfList(); h = h->GetNext()) {
        std::vector<eSolid*> solids;
        for (int i = 0; i < h->NumSolids; ++i)
            if (eSolid* s = h->SolidIndexEntryTable[i].Solid) solids.push_back(s);
        for (eSolid* s : solids) {
            eModel model(s->NameHash, false);
            if (model.Solid != nullptr && model.Solid->PlatInfo != nullptr) model.PrecomputeAMask();
            s->InitMorph();
            if (s->mMorphTargetList != nullptr)
                for (int j = 1; j < eSolid::NUM_MORPH_ENTRIES; ++j) s->mMorphTargetList[j].mBlendAmnt = 0.5f;
            s->PoseMorph();
            s->PosePositionMarkers();
            for (ePositionMarker* m = s->GetPostionMarker(static_cast<ePositionMarker*>(nullptr)); m != nullptr;
                 m = s->GetPostionMarker(m))
                sSolidSum += m->Matrix.v3.x;
        }
        if (!solids.empty()) eSmoothNormals(solids.data(), static_cast<int>(solids.size()));
    }
}

// The name of the solid record at the front of a solid chunk, or 0.
unsigned int StreamedSolidName(bChunk* chunk)
{
    if (chunk->GetSize() < 8) return 0;
    bChunk* record = chunk->GetFirstChunk();
    if (record->GetID() != BCHUNK_VELD_ESOLID || record->GetSize() > chunk->GetSize() - 8 ||
        record->GetAlignedSize(16) < static_cast<int>(sizeof(eSolid)))
        return 0;
    return reinterpret_cast<eSolid*>(record->GetAlignedData(16))->NameHash;
}

}  // namespace

// Input: a chunk stream; its solid lists go to the loader.
static void Run(const uint8_t* data, size_t size)
{
    FuzzBuffer block(data, size, 32);
    FuzzLoadTopChunks(
        block.Data(), size, [](bChunk* chunk) { LoaderSolidList(chunk); }, [] { ExploreSolids(); },
        [](bChunk* chunk) { UnloaderSolidList(chunk); });
    // A streamed entry: the first top-level chunk loaded as one solid of a
    // pack whose header is the list header written for the fuzz seeds.
    bChunk* chunks[2];
    if (FuzzTopChunks(block.Data(), size, chunks, 2) < 2) return;
    FuzzBuffer header(chunks[0], 8 + static_cast<size_t>(chunks[0]->GetSize()), 32);
    bChunk* list = reinterpret_cast<bChunk*>(header.Data());
    if (list->GetID() != BCHUNK_VELD_ESOLID_HEADER_CHUNKS || chunks[1]->GetID() != BCHUNK_VELD_ESOLID_CHUNKS) return;
    eStreamingPack pack = {};
    char name[] = "FUZZ.BUN";
    pack.Filename = name;
    eStreamingEntry entry = {};
    entry.UncompressedSize = 8 + chunks[1]->GetSize();
    eStreamingPackHeaderLoadingInfoPhase2 info = {};
    info.Filename = name;
    info.HeaderChunks = header.Data();
    info.HeaderChunksSize = static_cast<int>(header.Size());
    try {
        SolidLoadingStreamingPackPhase2(&info);
        pack.SolidListHeader = info.SolidListHeader;
        pack.HeaderChunks = header.Data();
        SolidLoadedStreamingEntryCallback(chunks[1], &entry, &pack);
        ExploreSolids();
    } catch (const FuzzRejected& rejected) {
        FuzzReport(rejected);
    }
    try {
        if (pack.SolidListHeader != nullptr) {
            entry.NameHash = StreamedSolidName(chunks[1]);
            SolidUnloadedStreamingEntryCallback(chunks[1], &entry, &pack);
        }
    } catch (const FuzzRejected&) {
    }
    // The header, when it was listed (a refusal may come after that).
    try {
        InternalUnloaderSolidHeaderChunks(list);
    } catch (const FuzzRejected&) {
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    return FuzzRun(Run, data, size);
}
