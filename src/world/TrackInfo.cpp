// Track records: kept in the chunk they came in, checked before use.
#include "world/TrackInfo.h"

#include <cstdint>
#include <cstring>

#include "core/DataError.h"
#include "core/chunk/bChunk.h"
#include "host/os/OSReport.h"
#include "world/TrackChunkByteOrder.h"

namespace {

constexpr unsigned int kTrackInfoChunk = 0x00034201u;

void SwapTrackInfo(TrackInfo& t)
{
    TrackChunkSwap32(&t.LocationNumber);
    TrackChunkSwap32(&t.LocationName);
    TrackChunkSwap32(&t.DriftType);
    TrackChunkSwap16(&t.TrackNumber);
    TrackChunkSwap16(&t.SameAsTrackNumber);
    TrackChunkSwap32(&t.SunInfoNameHash);
    TrackChunkSwap32(&t.UsageFlags);
    TrackChunkSwap32(&t.TimeToBeatForwards_ms);
    TrackChunkSwap32(&t.TimeToBeatReverse_ms);
    TrackChunkSwap32(&t.ScoreToBeatForwards_DriftOnly);
    TrackChunkSwap32(&t.ScoreToBeatReverse_DriftOnly);
    TrackChunkSwapVector(&t.TrackMapCalibrationUpperLeft);
    TrackChunkSwap32(&t.TrackMapCalibrationMapWidthMetres);
    TrackChunkSwap16(&t.TrackMapCalibrationRotation);
    TrackChunkSwap16(&t.TrackMapStartLineAngle);
    TrackChunkSwap16(&t.TrackMapFinishLineAngle);
    TrackChunkSwap32(&t.ForwardDifficulty);
    TrackChunkSwap32(&t.ReverseDifficulty);
    TrackChunkSwap16(&t.NumSecondsBeforeShortcutsAllowed);
    TrackChunkSwap16(&t.nDriftSecondsMin);
    TrackChunkSwap16(&t.nDriftSecondsMax);
    for (float& f : t.TrafficMinInitialDistanceFromStartLine) TrackChunkSwap32(&f);
    for (float& f : t.TrafficMinInitialDistanceBetweenCars) TrackChunkSwap32(&f);
}

}  // namespace

TrackInfo::RegionNameText TrackInfo::GetRegionName() const
{
    RegionNameText name{};
    std::memcpy(name.text, RegionName, kRegionNameLength);
    return name;
}

const char* TrackInfo::GetRegionNameFault() const
{
    const RegionNameText name = GetRegionName();
    if (name.text[0] == '\0') return "the region name is empty";
    // A region name names files in the track folder: no folder change.
    if (std::strpbrk(name.text, "/\\:") != nullptr || std::strstr(name.text, "..") != nullptr)
        return "a region name holds a path";
    return nullptr;
}

int TrackInfo::GetLoadedTrackNumber() { return LoadedTrackInfo != nullptr ? LoadedTrackInfo->TrackNumber : 0; }

TrackInfo* TrackInfo::GetTrackInfo(int trackNumber)
{
    for (int i = 0; i < NumTrackInfo; ++i)
        if (TrackInfoTable[i].TrackNumber == trackNumber) return &TrackInfoTable[i];
    return nullptr;
}

int TrackInfo::LoaderTrackInfo(bChunk* chunk)
{
    if (chunk->GetID() != kTrackInfoChunk) return 0;
    // Named even when the table is refused: a race then finds no track and says where it looked.
    TrackInfoFileName = bDataFileBeingLoaded();
    const int size = chunk->GetSize();
    auto* table = reinterpret_cast<TrackInfo*>(chunk->GetData());
    const char* refused = nullptr;
    if (size % static_cast<int>(sizeof(TrackInfo)) != 0)
        refused = "size is not a whole number of records";
    else if ((reinterpret_cast<uintptr_t>(table) & 3u) != 0)
        refused = "records misaligned";
    const int count = refused == nullptr ? size / static_cast<int>(sizeof(TrackInfo)) : 0;
    // Records without a region (the no-track record) are kept; loading
    // their region is refused.
    for (int i = 0; i < count && refused == nullptr; ++i)
        if (table[i].RegionName[0] != '\0') refused = table[i].GetRegionNameFault();
    if (refused != nullptr) {
        OSReport("%s: Track info: chunk 0x%08x refused: %s\n", bDataFileBeingLoadedName(), chunk->GetID(), refused);
        return 1;
    }
    for (int i = 0; i < count; ++i) SwapTrackInfo(table[i]);
    TrackInfoTable = table;
    NumTrackInfo = count;
    return 1;
}

int TrackInfo::UnloaderTrackInfo(bChunk* chunk)
{
    if (chunk->GetID() != kTrackInfoChunk) return 0;
    // A refused chunk was never taken in; unloading it leaves the table alone.
    if (TrackInfoTable != reinterpret_cast<TrackInfo*>(chunk->GetData())) return 1;
    // The raced track's record goes with its table.
    if (LoadedTrackInfo >= TrackInfoTable && LoadedTrackInfo < TrackInfoTable + NumTrackInfo) LoadedTrackInfo = nullptr;
    TrackInfoTable = nullptr;
    NumTrackInfo = 0;
    return 1;
}
