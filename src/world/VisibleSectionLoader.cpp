// Loading and unloading the visible-section chunks. Every count and size a
// chunk gives is checked against the chunk first: a chunk that does not hold
// what it claims is refused whole, with a message, and nothing of it is used.
#include <cstdint>

#include "core/Korb.hpp"
#include "core/DataError.h"
#include "host/os/OSReport.h"
#include "world/ScenerySectionNumbers.h"
#include "world/TrackChunkByteOrder.h"
#include "world/TrackStreamer.h"
#include "world/VisibleSectionManager.h"
#include "world/VisibleZones.h"
#include "world/WorldChunkLoaders.h"

namespace {

// Reports a refused chunk; returns false for the caller to pass on.
bool Refuse(const bChunk* chunk, const char* why)
{
    OSReport("%s: Visible sections: chunk 0x%08x refused: %s\n", bDataFileBeingLoadedName(), chunk->GetID(), why);
    return false;
}

// The check functions only read: the chunk is still in file byte order, so wider counts go through
// TrackChunkValue, and the in-place swap waits until the whole container has passed.
bool CheckInfo(bChunk* sub)
{
    if (sub->GetSize() < static_cast<int>(sizeof(VisibleSectionManagerInfo)) || !TrackChunkAligned4(sub->GetData()))
        return Refuse(sub, "info record cut short or misaligned");
    const auto* info = reinterpret_cast<const VisibleSectionManagerInfo*>(sub->GetData());
    const int n = TrackChunkValue(info->NumSections);
    // LoadContainer uses this count as its loop bound over Sections, so a larger one would make it
    // swap memory beyond the table.
    if (n < 0 || n > VisibleSectionManagerInfo::kMaxSections) return Refuse(sub, "info section count out of range");
    return true;
}

// Walks the variable-length records just as LoadContainer will, so that the later walk can step by
// NumPoints without testing it again. An empty chunk passes.
bool CheckBoundaries(bChunk* sub)
{
    char* p = sub->GetData();
    char* const end = p + sub->GetSize();
    while (p < end) {
        // The fixed header must fit before NumPoints can be read from it.
        if (end - p < VisibleSectionBoundary::kHeaderSize || !TrackChunkAligned4(p))
            return Refuse(sub, "boundary record cut short or misaligned");
        const auto* b = reinterpret_cast<const VisibleSectionBoundary*>(p);
        if (b->NumPoints < 0 || b->NumPoints > VisibleSectionBoundary::kMaxPoints)
            return Refuse(sub, "boundary point count out of range");
        const int size = VisibleSectionBoundary::GetRecordSize(b->NumPoints);
        if (end - p < size) return Refuse(sub, "boundary points run past the chunk");
        // The step comes from the record's own point count, so one wrong count would misplace
        // every record after it; that is why a single bad record refuses the sub-chunk.
        p += size;
    }
    return true;
}

bool CheckDrivables(bChunk* sub)
{
    char* p = sub->GetData();
    char* const end = p + sub->GetSize();
    while (p < end) {
        if (end - p < DrivableScenerySection::GetRecordSize(0) || !TrackChunkAligned4(p))
            return Refuse(sub, "drivable section record cut short or misaligned");
        const auto* s = reinterpret_cast<const DrivableScenerySection*>(p);
        // MaxVisibleSections sets the record's length, while NumVisibleSections counts the entries
        // in use. With a maximum of 8 and 3 in use, the record still spans 8 entries, and the 5
        // spare ones are room for AddVisibleSection.
        const int max = s->MaxVisibleSections;
        const int num = TrackChunkValue(s->NumVisibleSections);
        if (max > DrivableScenerySection::kMaxVisibleSections || num < 0 || num > max)
            return Refuse(sub, "drivable section visible count out of range");
        const int size = DrivableScenerySection::GetRecordSize(max);
        if (end - p < size) return Refuse(sub, "drivable section list runs past the chunk");
        p += size;
    }
    return true;
}

bool CheckLoadingSections(bChunk* sub)
{
    if (!TrackChunkAligned4(sub->GetData())) return Refuse(sub, "loading sections misaligned");
    const auto* l = reinterpret_cast<const LoadingSection*>(sub->GetData());
    // These records have a fixed size, so the division gives their number, and trailing bytes too
    // few for a whole record are ignored here and in LoadContainer alike.
    for (int i = 0, n = sub->GetSize() / static_cast<int>(sizeof(LoadingSection)); i < n; ++i) {
        const int drivables = TrackChunkValue(l[i].NumDrivableSections);
        const int extras = TrackChunkValue(l[i].NumExtraSections);
        if (drivables < 0 || drivables > LoadingSection::kMaxDrivableSections || extras < 0 ||
            extras > LoadingSection::kMaxExtraSections)
            return Refuse(sub, "loading section count out of range");
    }
    return true;
}

bool CheckElevPolys(bChunk* sub)
{
    // The table is taken from the 16-byte aligned data, so the aligned size is what counts. Zero
    // is accepted and gives an empty table.
    if (sub->GetAlignedSize(16) < 0) return Refuse(sub, "elevation polygons cut short");
    return true;
}

// The sub-chunks tile the container and each holds what it claims.
bool CheckVisibleContainer(bChunk* chunk)
{
    char* const end = reinterpret_cast<char*>(chunk->GetNext());
    for (bChunk* sub = chunk->GetFirstChunk(); reinterpret_cast<char*>(sub) < end; sub = sub->GetNext()) {
        const intptr_t room = end - reinterpret_cast<char*>(sub);
        // The 8 header bytes must lie inside the container before the size field may be read. With
        // 20 bytes of room, a sub-chunk may then claim at most 12 bytes of data.
        if (room < 8 || !TrackChunkAligned4(sub)) return Refuse(chunk, "sub-chunk header past the end or misaligned");
        // A negative size is refused too, as GetNext could otherwise step backwards and the walk
        // might not end.
        if (sub->GetSize() < 0 || sub->GetSize() > room - 8) return Refuse(chunk, "sub-chunk runs past the container");
        bool ok = true;
        switch (sub->GetID()) {
        case BCHUNK_VISIBLE_SECTION_INFO: ok = CheckInfo(sub); break;
        case BCHUNK_VISIBLE_SECTION_BOUNDARIES: ok = CheckBoundaries(sub); break;
        case BCHUNK_VISIBLE_SECTION_DRIVABLES: ok = CheckDrivables(sub); break;
        case BCHUNK_VISIBLE_SECTION_LOADING: ok = CheckLoadingSections(sub); break;
        case BCHUNK_VISIBLE_SECTION_ELEV_POLYS: ok = CheckElevPolys(sub); break;
        // Sub-chunks with other IDs pass unchecked beyond their size, and LoadContainer skips them
        // as well.
        default: break;
        }
        if (!ok) return Refuse(chunk, "a sub-chunk was refused");
    }
    return true;
}

bool CheckOverlay(bChunk* chunk)
{
    // NumEntries lies in the header, so the header must fit before the count is read; the full
    // record size can be tested only after the count is known to be in range.
    if (chunk->GetSize() < VisibleSectionOverlay::kHeaderSize || !TrackChunkAligned4(chunk->GetData()))
        return Refuse(chunk, "overlay cut short or misaligned");
    const auto* overlay = reinterpret_cast<const VisibleSectionOverlay*>(chunk->GetData());
    const int n = TrackChunkValue(overlay->NumEntries);
    if (n < 0 || n > VisibleSectionOverlay::kMaxEntries) return Refuse(chunk, "overlay entry count out of range");
    if (chunk->GetSize() < VisibleSectionOverlay::GetRecordSize(n)) return Refuse(chunk, "overlay entries run past the chunk");
    return true;
}

// The swap functions work in place, so each record must go through them exactly once after its
// checks. NumPoints is not swapped and can be read before or after.
void SwapBoundary(VisibleSectionBoundary* b)
{
    TrackChunkSwap16(&b->SectionNumber);
    TrackChunkSwap16(&b->DepthSectionNumbers[0]);
    TrackChunkSwap16(&b->DepthSectionNumbers[1]);
    TrackChunkSwap32(&b->DepthNames[0]);
    TrackChunkSwap32(&b->DepthNames[1]);
    TrackChunkSwapVector(&b->BBoxMin);
    TrackChunkSwapVector(&b->BBoxMax);
    TrackChunkSwapVector(&b->Centre);
    for (int i = 0; i < b->NumPoints; ++i) TrackChunkSwapVector(&b->Points[i]);
}

void SwapDrivable(DrivableScenerySection* s)
{
    TrackChunkSwap16(&s->SectionNumber);
    // The count is swapped before it bounds the loop below. Only the entries in use are swapped,
    // not the spare room up to MaxVisibleSections.
    TrackChunkSwap16(&s->NumVisibleSections);
    for (int i = 0; i < s->NumVisibleSections; ++i) TrackChunkSwap16(&s->VisibleSections[i]);
}

void SwapLoadingSection(LoadingSection* l)
{
    // Each count has to be swapped before the loop that relies on it.
    TrackChunkSwap16(&l->NumDrivableSections);
    for (int i = 0; i < l->NumDrivableSections; ++i) TrackChunkSwap16(&l->DrivableSections[i]);
    TrackChunkSwap16(&l->NumExtraSections);
    for (int i = 0; i < l->NumExtraSections; ++i) TrackChunkSwap16(&l->ExtraSections[i]);
}

}  // namespace

int LoaderVisibleSections(bChunk* chunk) { return TheVisibleSectionManager.Loader(chunk); }
int UnloaderVisibleSections(bChunk* chunk) { return TheVisibleSectionManager.Unloader(chunk); }

// Returns 0 only for a chunk ID that does not belong here. A refused chunk still returns 1, as it
// was recognised, but nothing of it is linked or changed.
int VisibleSectionManager::Loader(bChunk* chunk)
{
    if (chunk->GetID() == BCHUNK_VISIBLE_SECTIONS) return LoadContainer(chunk);
    if (chunk->GetID() != BCHUNK_VISIBLE_SECTION_OVERLAY) return 0;
    if (!CheckOverlay(chunk)) return 1;
    auto* overlay = reinterpret_cast<VisibleSectionOverlay*>(chunk->GetData());
    // The entry count must be in native order before the loop below uses it.
    TrackChunkSwap32(&overlay->NumEntries);
    for (int i = 0; i < overlay->NumEntries; ++i) {
        TrackChunkSwap16(&overlay->EntryTable[i].DrivableSectionNumber);
        TrackChunkSwap16(&overlay->EntryTable[i].SectionNumber);
    }
    // The list links the chunk's own memory, not a copy, so the chunk has to stay in place until
    // Unloader removes the overlay.
    OverlayList.AddTail(overlay);
    return 1;
}

// Runs in two passes: the whole container is checked first, then swapped and linked. A refusal
// therefore cannot leave half a region in the lists. The records stay in the chunk's memory, and
// the lists and table pointers refer to them there.
int VisibleSectionManager::LoadContainer(bChunk* chunk)
{
    if (!CheckVisibleContainer(chunk)) return 1;
    char* const end = reinterpret_cast<char*>(chunk->GetNext());
    for (bChunk* sub = chunk->GetFirstChunk(); reinterpret_cast<char*>(sub) < end; sub = sub->GetNext()) {
        char* p = sub->GetData();
        char* const sub_end = p + sub->GetSize();
        switch (sub->GetID()) {
        case BCHUNK_VISIBLE_SECTION_INFO: {
            pInfo = reinterpret_cast<VisibleSectionManagerInfo*>(p);
            TrackChunkSwap32(&pInfo->LODOffset);
            TrackChunkSwap32(&pInfo->NumSections);
            for (int i = 0; i < pInfo->NumSections; ++i) TrackChunkSwap16(&pInfo->Sections[i]);
            ScenerySectionLODOffset = pInfo->LODOffset;
            break;
        }
        case BCHUNK_VISIBLE_SECTION_BOUNDARIES:
            while (p < sub_end) {
                auto* b = reinterpret_cast<VisibleSectionBoundary*>(p);
                // p moves on before the swap, using the point count that CheckBoundaries has
                // already accepted.
                p += VisibleSectionBoundary::GetRecordSize(b->NumPoints);
                SwapBoundary(b);
                // SectionNumber must already be swapped here, because it decides which list the
                // outline joins; FindClosestBoundary searches only the drivable one.
                if (IsScenerySectionDrivable(b->SectionNumber)) {
                    DrivableBoundaryList.AddTail(b);
                } else {
                    NonDrivableBoundaryList.AddTail(b);
                }
            }
            break;
        case BCHUNK_VISIBLE_SECTION_DRIVABLES:
            while (p < sub_end) {
                auto* s = reinterpret_cast<DrivableScenerySection*>(p);
                // The step uses MaxVisibleSections, the record's full capacity, not the number of
                // entries in use.
                p += DrivableScenerySection::GetRecordSize(s->MaxVisibleSections);
                SwapDrivable(s);
                // FindBoundary sees only outlines linked so far, so the boundaries sub-chunk has
                // to come before this one; otherwise pBoundary is null.
                s->pBoundary = FindBoundary(s->SectionNumber);
                DrivableSectionList.AddTail(s);
            }
            break;
        case BCHUNK_VISIBLE_SECTION_LOADING: {
            auto* l = reinterpret_cast<LoadingSection*>(p);
            for (int i = 0, n = sub->GetSize() / static_cast<int>(sizeof(LoadingSection)); i < n; ++i) {
                SwapLoadingSection(&l[i]);
                LoadingSectionList.AddTail(&l[i]);
            }
            break;
        }
        case BCHUNK_VISIBLE_SECTION_ELEV_POLYS:
            ElevPolyTable = reinterpret_cast<ElevPoly*>(sub->GetAlignedData(16));
            // The division drops an incomplete last polygon, so the swap loop and GetDepthName
            // touch whole records only.
            NumElevPolys = sub->GetAlignedSize(16) / static_cast<int>(sizeof(ElevPoly));
            for (int i = 0; i < NumElevPolys; ++i) {
                TrackChunkSwap32(&ElevPolyTable[i].DepthName);
                for (bVector3& v : ElevPolyTable[i].Vertex) TrackChunkSwapVector(&v);
            }
            break;
        default:
            break;
        }
    }
    // UnloadContainer compares against this pointer, so it is set only on the path where the
    // records were linked.
    mLoadedContainer = chunk;
    bSafeStrCpy(mContainerFile, bDataFileBeingLoadedName(), sizeof(mContainerFile));
    InitVisibleZones();
    RefreshTrackStreamer();
    return 1;
}

// Mirrors Loader: 1 for the two chunk kinds handled here, even when nothing was linked, and 0 for
// any other ID.
int VisibleSectionManager::Unloader(bChunk* chunk)
{
    if (chunk->GetID() == BCHUNK_VISIBLE_SECTIONS) {
        UnloadContainer(chunk);
        return 1;
    }
    if (chunk->GetID() != BCHUNK_VISIBLE_SECTION_OVERLAY) return 0;
    auto* overlay = reinterpret_cast<VisibleSectionOverlay*>(chunk->GetData());
    // A refused overlay was never linked.
    if (!IsOverlayLoaded(overlay)) return 1;
    // The active overlay's edits are undone before its records go.
    if (overlay == pActiveOverlay) UnactivateOverlay();
    // The overlay has to leave the list while its memory is still valid, since the list's links
    // run through the record.
    OverlayList.Remove(overlay);
    return 1;
}

void VisibleSectionManager::UnloadContainer(bChunk* chunk)
{
    // A refused container left nothing to take back.
    if (chunk != mLoadedContainer) return;
    // The lists and pointers refer to the chunk's memory, so all of them are cleared together.
    DrivableBoundaryList.InitList();
    NonDrivableBoundaryList.InitList();
    LoadingSectionList.InitList();
    DrivableSectionList.InitList();
    pInfo = nullptr;
    ElevPolyTable = nullptr;
    // With a count of 0, GetDepthName does not touch the null table and returns 0.
    NumElevPolys = 0;
    mLoadedContainer = nullptr;
}

// Compares addresses only and does not read the overlay passed in, so it can be asked about a
// refused chunk whose contents were never swapped.
bool VisibleSectionManager::IsOverlayLoaded(const VisibleSectionOverlay* overlay)
{
    for (VisibleSectionOverlay* o = OverlayList.GetHead(); o != OverlayList.EndOfList(); o = o->GetNext()) {
        if (o == overlay) return true;
    }
    return false;
}
