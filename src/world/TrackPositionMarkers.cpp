// Track position markers: loading, unloading and look-up by name.
#include "world/TrackPositionMarkers.h"

#include <cstdint>

#include "core/DataError.h"
#include "core/Korb.hpp"
#include "core/chunk/bChunk.h"
#include "core/hash/bStringHash.h"
#include "gameplay/GameplayNotify.h"
#include "host/os/OSReport.h"
#include "world/TrackChunkByteOrder.h"
#include "world/TrackInfo.h"

// Threads the marker records of the loaded chunks onto one list without copying them, so a record
// is valid only while its chunk's memory is. The loader converts the byte order in place and
// appends; the unloader finds the chunk's records by address and unlinks them, so it must run
// before that memory is released. Look-ups walk the list from its head, which makes an index
// follow load order. Both chunk functions return 0 for a chunk with another ID and 1 otherwise.
bTBorrowedList<TrackPositionMarker> TrackPositionMarkerList;

namespace {

constexpr unsigned int kMarkerChunk = 0x00034146u;
constexpr int kMarkerSize = static_cast<int>(sizeof(TrackPositionMarker));

}  // namespace

int LoaderTrackPositionMarkers(bChunk* chunk)
{
    if (chunk->GetID() != kMarkerChunk) return 0;
    const int size = chunk->GetAlignedSize(16);
    auto* markers = reinterpret_cast<TrackPositionMarker*>(chunk->GetAlignedData(16));
    // 96 bytes make two markers; 100 leave 4 over, and the chunk is refused before anything is
    // swapped or linked. The result is still 1, because the chunk was of this kind.
    if (size < 0 || size % kMarkerSize != 0) {
        OSReport("%s: Track markers: chunk 0x%08x refused: size is not a whole number of markers\n",
                 bDataFileBeingLoadedName(), chunk->GetID());
        return 1;
    }
    for (int i = 0, n = size / kMarkerSize; i < n; ++i) {
        TrackPositionMarker* m = &markers[i];
        bAssertMsg((reinterpret_cast<uintptr_t>(&m->Position) & 15u) == 0, "marker %d misaligned", i);
        TrackChunkSwap32(&m->NameHash);
        TrackChunkSwap32(&m->Param);
        TrackChunkSwapVector(&m->Position);
        TrackChunkSwap16(&m->Angle);
        TrackChunkSwap32(&m->TrackNumber);
        TrackPositionMarkerList.AddTail(m);
    }
    NotifyTrackMarkersChanged();
    return 1;
}

int UnloaderTrackPositionMarkers(bChunk* chunk)
{
    if (chunk->GetID() != kMarkerChunk) return 0;
    // Only markers the list holds leave it: a refused chunk never joined.
    const char* begin = chunk->GetAlignedData(16);
    const char* end = reinterpret_cast<const char*>(chunk->GetNext());
    for (TrackPositionMarker* m = TrackPositionMarkerList.GetHead(); m != TrackPositionMarkerList.EndOfList();) {
        // Fetched before Remove takes m out of the list.
        TrackPositionMarker* next = m->GetNext();
        const char* p = reinterpret_cast<const char*>(m);
        if (p >= begin && p < end) m->Remove();
        m = next;
    }
    NotifyTrackMarkersChanged();
    return 1;
}

// A non-zero track counts exact matches, leaving out markers with TrackNumber 0, which the look-up
// below accepts.
int GetNumTrackPositionMarkers(int track, unsigned int name_hash)
{
    int n = 0;
    for (TrackPositionMarker* m = TrackPositionMarkerList.GetHead(); m != TrackPositionMarkerList.EndOfList();
         m = m->GetNext())
        if (m->NameHash == name_hash && (track == 0 || m->TrackNumber == track)) ++n;
    return n;
}

TrackPositionMarker* GetTrackPositionMarker(int track, unsigned int name_hash, int index)
{
    for (TrackPositionMarker* m = TrackPositionMarkerList.GetHead(); m != TrackPositionMarkerList.EndOfList();
         m = m->GetNext()) {
        if (m->NameHash != name_hash || (m->TrackNumber != 0 && m->TrackNumber != track)) continue;
        // Counts down over the matches: index 2 passes two and returns the third. A negative index
        // finds none.
        if (index-- == 0) return m;
    }
    return nullptr;
}

TrackPositionMarker* GetTrackPositionMarker(const char* name, int index)
{
    return GetTrackPositionMarker(TrackInfo::GetLoadedTrackNumber(), bStringHash(name), index);
}
