// The scenery override table: loading, the section index and the flag changes.
#include "world/SceneryOverrides.h"

#include <cstdint>

#include "core/DataError.h"
#include "core/Korb.hpp"
#include "core/chunk/bChunk.h"
#include "core/math/bMatrix.h"
#include "host/os/OSReport.h"
#include "world/ScenerySection.h"
#include "world/TrackChunkByteOrder.h"

// Keeps the override records in their chunk, converted in place, and carries flag changes from a
// record to the scenery instance it names. Loading checks the order of the records, converts them,
// publishes the table and only then builds the index over it. A flag change is stored in the
// record first and then applied if the section is loaded. A section that arrives later gets the
// stored flags through its own assignment records.
SceneryOverrideInfo* SceneryOverrideInfoTable = nullptr;
int NumSceneryOverrideInfos = 0;
unsigned short SceneryOverrideHashTable[257];

namespace {

constexpr unsigned int kOverrideChunk = 0x00034108u;

void SwapOverrides(SceneryOverrideInfo* table, int count)
{
    for (int i = 0; i < count; ++i) {
        TrackChunkSwap16(&table[i].SectionNumber);
        TrackChunkSwap16(&table[i].InstanceNumber);
        TrackChunkSwap16(&table[i].ExcludeFlags);
    }
}

}  // namespace

int LoaderSceneryOverrideInfos(bChunk* chunk)
{
    if (chunk->GetID() != kOverrideChunk) return 0;
    auto* table = reinterpret_cast<SceneryOverrideInfo*>(chunk->GetData());
    // Bytes after the last whole 6-byte record are ignored.
    const int count = chunk->GetSize() / static_cast<int>(sizeof(SceneryOverrideInfo));
    // The section index holds counts up to 65535.
    const char* refused = nullptr;
    if ((reinterpret_cast<uintptr_t>(table) & 1u) != 0 || count > 0xFFFF)
        refused = "misaligned or too many records";
    // Only low bytes are compared: sections 5 and 261 (0x105) share low byte 5 and may stand in
    // either order, while 258 (0x102) after 5 is refused.
    for (int i = 1; i < count && refused == nullptr; ++i)
        if ((TrackChunkValue(table[i].SectionNumber) & 0xFF) < (TrackChunkValue(table[i - 1].SectionNumber) & 0xFF))
            refused = "records not sorted by section";
    if (refused != nullptr) {
        OSReport("%s: Scenery overrides: chunk 0x%08x refused: %s\n", bDataFileBeingLoadedName(), chunk->GetID(), refused);
        return 1;
    }
    SwapOverrides(table, count);
    SceneryOverrideInfoTable = table;
    NumSceneryOverrideInfos = count;
    BuildSceneryOverrideHashTable();
    return 1;
}

int UnloaderSceneryOverrideInfos(bChunk* chunk)
{
    if (chunk->GetID() != kOverrideChunk) return 0;
    auto* table = reinterpret_cast<SceneryOverrideInfo*>(chunk->GetData());
    if (table != SceneryOverrideInfoTable) return 1;  // a refused chunk was never taken in
    // Uses the stored count, so it has to run before the count is cleared.
    SwapOverrides(table, NumSceneryOverrideInfos);
    SceneryOverrideInfoTable = nullptr;
    NumSceneryOverrideInfos = 0;
    // With a count of 0 this zeroes the index without touching the null table pointer.
    BuildSceneryOverrideHashTable();
    return 1;
}

void BuildSceneryOverrideHashTable()
{
    // Records are sorted by the low byte of their section number; a record out
    // of order is not counted and trips the check below.
    int current_offset = 0;
    for (int b = 0; b < 256; ++b) {
        // The records for low byte b run from entry b up to entry b + 1. Low bytes 0, 0, 2 give
        // entry 0 = 0, entries 1 and 2 = 2, and 3 from there on, so byte 1 has an empty range.
        SceneryOverrideHashTable[b] = static_cast<unsigned short>(current_offset);
        while (current_offset < NumSceneryOverrideInfos &&
               (SceneryOverrideInfoTable[current_offset].SectionNumber & 0xFF) == b)
            ++current_offset;
    }
    SceneryOverrideHashTable[256] = static_cast<unsigned short>(NumSceneryOverrideInfos);
    bAssertMsg(current_offset == NumSceneryOverrideInfos, "current_offset == NumSceneryOverrideInfos");
}

// Callers compare the index with NumSceneryOverrideInfos first. The pointer leads into the
// override chunk and must not be kept past its unload.
SceneryOverrideInfo* GetSceneryOverrideInfo(int index) { return &SceneryOverrideInfoTable[index]; }

void SceneryOverrideInfo::AssignOverrides()
{
    if (ScenerySectionHeader* header = GetScenerySectionHeader(SectionNumber)) AssignOverrides(header);
}

void SceneryOverrideInfo::AssignOverrides(ScenerySectionHeader* header)
{
    bAssertMsg(header->SectionNumber == SectionNumber, "section_header->SectionNumber == SectionNumber");
    // The region's table and the streamed section come from different chunks.
    if (InstanceNumber >= header->NumSceneryInstances) {
        OSReport("Scenery overrides: section %d has no instance %d\n", header->SectionNumber, InstanceNumber);
        return;
    }
    SceneryInstance* instance = &header->pSceneryInstance[InstanceNumber];
    // Tested against the instance's old flags, so it has to precede the store at the end. Flags
    // 0x00020000 with ExcludeFlags 0x0800 differ in the mirrored bit and flip the instance; the
    // stored result 0x00020800 no longer differs, so applying the record again does not flip it
    // back.
    if ((instance->InstanceFlags & kSceneryInstanceCanMirror) &&
        ((instance->InstanceFlags ^ ExcludeFlags) & kSceneryInstanceMirrored)) {
        // Flip the instance's own x axis; its position stays.
        bMatrix4 matrix;
        instance->GetRotation(&matrix);
        // GetRotation leaves row 3 unset, and SetMatrix takes the position from it.
        matrix.v3 = bVector4(instance->Position[0], instance->Position[1], instance->Position[2], 1.0f);
        bMatrix4 mirror;
        mirror.v0 = bVector4(-1.0f, 0.0f, 0.0f, 0.0f);
        mirror.v1 = bVector4(0.0f, 1.0f, 0.0f, 0.0f);
        mirror.v2 = bVector4(0.0f, 0.0f, 1.0f, 0.0f);
        mirror.v3 = bVector4(0.0f, 0.0f, 0.0f, 1.0f);
        bMatrix4 mirrored;
        // The mirror matrix is its own inverse, so the same product also undoes a mirroring.
        bMulMatrix(&mirrored, &matrix, &mirror);
        instance->SetMatrix(&mirrored);
    }
    // The upper half belongs to the instance and holds the can-mirror bit.
    instance->InstanceFlags = (instance->InstanceFlags & 0xFFFF0000u) | ExcludeFlags;
}

void SceneryOverrideInfo::SetExcludeFlags(unsigned short keep_mask, unsigned short set_bits)
{
    ExcludeFlags = static_cast<unsigned short>((ExcludeFlags & keep_mask) | set_bits);
    AssignOverrides();
}
