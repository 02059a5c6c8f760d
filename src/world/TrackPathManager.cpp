// Track paths: loading the zone and barrier chunks (checked against the
// chunk first), the per-type zone cache, and the barrier switches.
#include "world/TrackPathManager.h"

#include <cstdint>

#include "core/DataError.h"
#include "core/Korb.hpp"
#include "core/chunk/bChunk.h"
#include "core/hash/bStringHash.h"
#include "core/math/bGeometry.h"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "gameplay/GameplayNotify.h"
#include "host/os/OSReport.h"
#include "world/SceneryGroup.h"
#include "world/TrackChunkByteOrder.h"

// Loads track zones and barriers in place and answers which zones of a type contain a point. Zone
// records vary in length and lie back to back, so they are checked while still in file order, then
// swapped, then indexed by type. FindZone works from a small cache of zones around the last
// queried area and walks the records only when that cache can't hold them all. Barriers come in
// their own chunk and are switched on by the hash of their group name.
TrackPathManager TheTrackPathManager;

namespace {

constexpr unsigned int kZoneContainer = 0x80034147u;
constexpr unsigned int kZoneChunk = 0x0003414Au;
constexpr unsigned int kBarrierChunk = 0x0003414Du;

// The constant false lets a check report and fail in one return statement.
bool RefusePaths(const bChunk* chunk, const char* why)
{
    OSReport("%s: Track paths: chunk 0x%08x refused: %s\n", bDataFileBeingLoadedName(), chunk->GetID(), why);
    return false;
}

// Steps by the record's stored size, so it needs a swapped record that has passed CheckZones. For
// the last record the result is the end of the data, which must not be read.
TrackPathZone* NextZone(TrackPathZone* zone)
{
    return reinterpret_cast<TrackPathZone*>(reinterpret_cast<char*>(zone) + zone->MemoryImageSize);
}

bool BoxContains(const bVector2& min, const bVector2& max, const bVector2& p)
{
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
}

// The box test is cheap and spares most points the polygon test. A zone whose box misses the point
// is never entered, whatever its outline says.
bool InZone(const TrackPathZone* zone, const bVector2* point)
{
    return BoxContains(zone->BBoxMin, zone->BBoxMax, *point) && zone->IsPointInside(point);
}

// Every record must lie whole in the chunk with an outline it can hold.
bool CheckZones(bChunk* chunk)
{
    char* p = chunk->GetData();
    char* const end = p + chunk->GetSize();
    while (p < end) {
        // The fixed header has to fit before any of its fields are read.
        if (end - p < TrackPathZone::kHeaderSize || !TrackChunkAligned4(p))
            return RefusePaths(chunk, "zone record cut short or misaligned");
        const auto* z = reinterpret_cast<const TrackPathZone*>(p);
        // The fields are read through swapped copies, so a refused chunk is left exactly as it
        // came.
        const int type = TrackChunkValue(static_cast<int>(z->Type));
        const int points = TrackChunkValue(z->NumPoints);
        const int size = TrackChunkValue(z->MemoryImageSize);
        if (type < 0 || type >= NUM_TRACK_PATH_ZONES) return RefusePaths(chunk, "zone type out of range");
        if (points < 0 || points > TrackPathZone::kMaxPoints)
            return RefusePaths(chunk, "zone point count out of range");
        // A size that is a multiple of 4 also keeps the next record aligned.
        if (size < TrackPathZone::GetRecordSize(points) || (size & 3) != 0)
            return RefusePaths(chunk, "zone record size does not hold its points");
        if (end - p < size) return RefusePaths(chunk, "zone record runs past the chunk");
        p += size;
    }
    return true;
}

void SwapZone(TrackPathZone* z)
{
    TrackChunkSwap32(&z->Type);
    TrackChunkSwapVector(&z->Position);
    TrackChunkSwapVector(&z->Direction);
    TrackChunkSwap32(&z->Elevation);
    TrackChunkSwap16(&z->VisitInfo);
    TrackChunkSwap16(&z->NumPoints);
    TrackChunkSwap16(&z->MemoryImageSize);
    TrackChunkSwapVector(&z->BBoxMin);
    TrackChunkSwapVector(&z->BBoxMax);
    // NumPoints must already be in host order here, as it bounds the loop.
    for (int i = 0; i < z->NumPoints; ++i) TrackChunkSwapVector(&z->Points[i]);
    for (int& d : z->Data) TrackChunkSwap32(&d);
}

// The sub-chunks of a container must tile it.
bool CheckContainer(bChunk* chunk)
{
    // The 8 bytes are a chunk header. With 40 bytes of payload, a first sub-chunk holding 24 takes
    // 32, and the 8 left fit only an empty sub-chunk.
    const char* p = reinterpret_cast<const char*>(chunk) + 8;
    const char* const end = p + chunk->GetSize();
    while (p < end) {
        const auto* sub = reinterpret_cast<const bChunk*>(p);
        if (end - p < 8 || sub->GetSize() < 0 || end - p - 8 < sub->GetSize())
            return RefusePaths(chunk, "sub-chunk runs past the container");
        p += 8 + sub->GetSize();
    }
    return true;
}

}  // namespace

bool TrackPathZone::IsPointInside(const bVector2* point) const { return bIsPointInPoly(point, Points, NumPoints); }

int LoaderTrackPath(bChunk* chunk) { return TheTrackPathManager.Loader(chunk); }
int UnloaderTrackPath(bChunk* chunk) { return TheTrackPathManager.Unloader(chunk); }

int TrackPathManager::Loader(bChunk* chunk)
{
    if (chunk->GetID() == kZoneContainer) {
        // A refused container still returns 1, since the chunk is of this loader's type even
        // though nothing is taken from it.
        if (!CheckContainer(chunk)) return 1;
        for (bChunk* sub = chunk->GetFirstChunk(); sub < chunk->GetLastChunk(); sub = sub->GetNext())
            if (sub->GetID() == kZoneChunk) LoadZones(sub);
        return 1;
    }
    if (chunk->GetID() == kBarrierChunk) {
        LoadBarriers(chunk);
        return 1;
    }
    return 0;
}

int TrackPathManager::Unloader(bChunk* chunk)
{
    if (chunk->GetID() == kZoneContainer) {
        Clear();
        NotifyGameZonesChanged();
        return 1;
    }
    if (chunk->GetID() == kBarrierChunk) {
        UnloadBarriers();
        return 1;
    }
    return 0;
}

bool TrackPathManager::LoadZones(bChunk* chunk)
{
    // Every record is checked before the first is swapped, because swapping is done in place and
    // can't be abandoned halfway.
    if (!CheckZones(chunk)) return false;
    char* p = chunk->GetData();
    char* const end = p + chunk->GetSize();
    int count = 0;
    for (; p < end; ++count) {
        auto* z = reinterpret_cast<TrackPathZone*>(p);
        SwapZone(z);
        p += z->MemoryImageSize;
    }
    pZones = reinterpret_cast<TrackPathZone*>(chunk->GetData());
    SizeofZones = chunk->GetSize();
    NumZones = count;
    BuildZoneInfoTable();
    return true;
}

void TrackPathManager::LoadBarriers(bChunk* chunk)
{
    const int size = chunk->GetSize();
    auto* barriers = reinterpret_cast<TrackPathBarrier*>(chunk->GetData());
    if (size % static_cast<int>(sizeof(TrackPathBarrier)) != 0 || !TrackChunkAligned4(barriers)) {
        RefusePaths(chunk, "size is not a whole number of barriers, or misaligned");
        return;
    }
    const int count = size / static_cast<int>(sizeof(TrackPathBarrier));
    for (int i = 0; i < count; ++i) {
        TrackChunkSwapVector(&barriers[i].Points[0]);
        TrackChunkSwapVector(&barriers[i].Points[1]);
        TrackChunkSwap32(&barriers[i].GroupHash);
    }
    // The former barriers are dropped only once the new chunk has passed its checks, so a refused
    // chunk leaves them in force.
    UnloadBarriers();
    pBarriers = barriers;
    NumBarriers = count;
    if (count > 0) pBarrierNames = new (kMemCategory_Gameplay, "TBarrierName", 0) TBarrierName[count]();
    // This second pointer owns the array. Clear nulls pBarrierNames alone, and the block can still
    // be freed through this one.
    mBarrierNamesBlock = pBarrierNames;
}

void TrackPathManager::UnloadBarriers()
{
    delete[] mBarrierNamesBlock;
    mBarrierNamesBlock = nullptr;
    pBarrierNames = nullptr;
    pBarriers = nullptr;
    NumBarriers = 0;
}

void TrackPathManager::Clear()
{
    NumZones = 0;
    SizeofZones = 0;
    pZones = nullptr;
    for (ZoneInfo& info : ZoneInfoTable) info = ZoneInfo{};
    MostCachedZones = 0;
    // The barrier names stay allocated until the barrier chunk's own unload.
    NumBarriers = 0;
    pBarriers = nullptr;
    pBarrierNames = nullptr;
}

void TrackPathManager::BuildZoneInfoTable()
{
    // First and last bracket a type's records, but other types may lie between them. With types 3,
    // 5, 3, type 3 gets the first record as its start, the end of the third as its limit and a
    // count of 2. Walks over the range therefore test the type again.
    for (int type = 0; type < NUM_TRACK_PATH_ZONES; ++type) {
        ZoneInfo& info = ZoneInfoTable[type];
        info = ZoneInfo{};
        // An empty box: the first query of a type builds its cache.
        info.CachedBBoxMin = bVector2(1.0f, 1.0f);
        info.CachedBBoxMax = bVector2(-1.0f, -1.0f);
        char* p = reinterpret_cast<char*>(pZones);
        char* const end = p + SizeofZones;
        for (; p < end; p += reinterpret_cast<TrackPathZone*>(p)->MemoryImageSize) {
            auto* z = reinterpret_cast<TrackPathZone*>(p);
            if (z->Type != type) continue;
            if (info.pFirstZone == nullptr) info.pFirstZone = z;
            info.pLastZone = NextZone(z);
            ++info.NumZones;
        }
    }
    NotifyGameZonesChanged();
}

// Gathers the zones whose boxes overlap a square centred on the point. Counting goes on past the
// cache's capacity, and that larger count tells FindZone the cache is incomplete.
void TrackPathManager::RebuildCache(ZoneInfo& info, eTrackPathZoneType type, const bVector2& point)
{
    info.CachedBBoxMin = bVector2(point.x - kCacheHalfSize, point.y - kCacheHalfSize);
    info.CachedBBoxMax = bVector2(point.x + kCacheHalfSize, point.y + kCacheHalfSize);
    int count = 0;
    for (TrackPathZone* z = info.pFirstZone; z != nullptr && z < info.pLastZone; z = NextZone(z)) {
        if (z->Type != type) continue;
        if (z->BBoxMax.x < info.CachedBBoxMin.x || z->BBoxMin.x > info.CachedBBoxMax.x ||
            z->BBoxMax.y < info.CachedBBoxMin.y || z->BBoxMin.y > info.CachedBBoxMax.y)
            continue;
        if (count < kMaxCachedZones) {
            info.CachedZones[count] = z;
            // The slot is stored in the zone so that a later search can resume after it.
            z->CachedIndex = static_cast<signed char>(count);
        }
        ++count;
    }
    info.NumCachedZones = count;
    ++info.NumCacheRebuilds;
    if (count > MostCachedZones) MostCachedZones = count;
}

// Returns one zone at a time: pass null as previous for the first, then the last result for the
// next, until null comes back. A null point matches every zone of the type and bypasses the cache.
TrackPathZone* TrackPathManager::FindZone(const bVector2* point, eTrackPathZoneType type, TrackPathZone* previous)
{
    if (type < 0 || type >= NUM_TRACK_PATH_ZONES) return nullptr;
    ZoneInfo& info = ZoneInfoTable[type];
    if (point != nullptr) {
        if (!BoxContains(info.CachedBBoxMin, info.CachedBBoxMax, *point)) RebuildCache(info, type, *point);
        if (info.NumCachedZones <= kMaxCachedZones) {
            ++info.NumCacheHits;
            int slot = 0;
            if (previous != nullptr) {
                // The previous zone must still be in the current cache. If the point leaves the
                // cached square between two calls, the cache is rebuilt and the old zone may have
                // no slot in it.
                bAssertMsg(previous->CachedIndex >= 0 && previous->CachedIndex < info.NumCachedZones &&
                               info.CachedZones[previous->CachedIndex] == previous,
                           "zone_info->CachedZones[prev_zone->CachedIndex] == prev_zone");
                slot = previous->CachedIndex + 1;
            }
            for (; slot < info.NumCachedZones; ++slot)
                if (InZone(info.CachedZones[slot], point)) return info.CachedZones[slot];
            // No walk is needed: a zone holding the point would overlap the cached square and so
            // be in the complete cache.
            return nullptr;
        }
    }
    // Reached with a null point or with more zones nearby than the cache holds. The counter counts
    // these walks; nothing is rebuilt here.
    ++info.NumFullRebuilds;
    TrackPathZone* z = previous != nullptr ? NextZone(previous) : info.pFirstZone;
    for (; z != nullptr && z < info.pLastZone; z = NextZone(z)) {
        if (z->Type != type) continue;
        if (point == nullptr || InZone(z, point)) return z;
    }
    return nullptr;
}

void TrackPathManager::ResetZoneVisitInfos()
{
    char* p = reinterpret_cast<char*>(pZones);
    char* const end = p + SizeofZones;
    for (; p < end; p += reinterpret_cast<TrackPathZone*>(p)->MemoryImageSize)
        reinterpret_cast<TrackPathZone*>(p)->VisitInfo = 0;
}

void TrackPathManager::DisableAllBarriers()
{
    for (int i = 0; i < NumBarriers; ++i) pBarriers[i].Enabled = 0;
}

// Barriers of other groups keep their state, so enabling several groups adds up until
// DisableAllBarriers. A barrier whose scenery group isn't found is enabled with PlayerBarrier at
// 0.
void TrackPathManager::EnableBarriers(const char* name, int number)
{
    const unsigned int hash = bStringHash(name);
    for (int i = 0; i < NumBarriers; ++i) {
        TrackPathBarrier& b = pBarriers[i];
        if (b.GroupHash != hash) continue;
        const SceneryGroup* group = FindSceneryGroup(hash);
        b.Enabled = 1;
        b.PlayerBarrier = group != nullptr && group->DriveThroughBarrierFlag != 0 ? 1 : 0;
        if (pBarrierNames != nullptr) pBarrierNames[i].iNum = static_cast<unsigned short>(number);
    }
}

// Solves for the fraction along each segment at which the two lines cross. For (0,0)-(4,0) and
// (1,-1)-(1,1), den is 8, t is 0.25 and u is 0.5, so they meet at (1,0). Touching at an endpoint
// counts.
bool DoLinesIntersect(const bVector2& a1, const bVector2& a2, const bVector2& b1, const bVector2& b2)
{
    const float dax = a2.x - a1.x, day = a2.y - a1.y;
    const float dbx = b2.x - b1.x, dby = b2.y - b1.y;
    const float dx = a1.x - b1.x, dy = a1.y - b1.y;
    const float den = dax * dby - day * dbx;
    // Parallel segments, and any of zero length, stop here before the division; overlapping ones
    // on the same line also give false.
    if (den == 0.0f) return false;
    const float t = (dy * dbx - dx * dby) / den;
    const float u = (dy * dax - dx * day) / den;
    return t >= 0.0f && t <= 1.0f && u >= 0.0f && u <= 1.0f;
}

void TrackPathInitRemoteMurvaneConnection() {}
