// Track boxes: loading and look-up.
#include "world/TrackOBB.h"

#include "core/chunk/bChunk.h"
#include "core/hash/bStringHash.h"
#include "world/TrackChunkByteOrder.h"

namespace {

// Points a file-local table at the boxes inside their chunk and hands them out by index. Pointers
// from GetTrackOBB lead into that chunk, so they must not be used after it is unloaded.
TrackOBB* TrackOBBTable = nullptr;
int NumTrackOBBs = 0;

// The mask clears the hash's top bit, so the chunk's ID has to be stored with that bit clear to
// match.
bool IsTrackOBBChunk(const bChunk* chunk) { return chunk->GetID() == (bStringHash("BCHUNK_TRACK_OBB") & 0x7FFFFFFFu); }

}  // namespace

int LoaderTrackOBB(bChunk* chunk)
{
    if (!IsTrackOBBChunk(chunk)) return 0;
    const int size = chunk->GetAlignedSize(16);
    auto* table = reinterpret_cast<TrackOBB*>(chunk->GetAlignedData(16));
    // Bytes after the last whole box are padding.
    const int count = size > 0 ? size / static_cast<int>(sizeof(TrackOBB)) : 0;
    // The padding words aren't swapped.
    for (int i = 0; i < count; ++i) {
        TrackChunkSwap32(&table[i].TypeNameHash);
        TrackChunkSwapVector(&table[i].Matrix);
        TrackChunkSwapVector(&table[i].Dims);
    }
    TrackOBBTable = table;
    NumTrackOBBs = count;
    return 1;
}

int UnloaderTrackOBB(bChunk* chunk)
{
    if (!IsTrackOBBChunk(chunk)) return 0;
    TrackOBBTable = nullptr;
    NumTrackOBBs = 0;
    return 1;
}

int GetNumTrackOBBs() { return NumTrackOBBs; }

TrackOBB* GetTrackOBB(int index) { return &TrackOBBTable[index]; }
