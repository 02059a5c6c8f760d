// Scenery groups: loading (checked against the chunk first) and switching.
#include "world/SceneryGroup.h"

#include <cstdint>
#include <cstring>

#include "core/DataError.h"
#include "core/Korb.hpp"
#include "core/chunk/bChunk.h"
#include "host/os/OSReport.h"
#include "world/Props.h"
#include "world/SceneryOverrides.h"
#include "world/TrackChunkByteOrder.h"

// Loads a chunk of scenery groups in place, then shows, hides or mirrors a group by changing the
// exclude flags of the override records it lists. The loader checks the chunk from start to end
// before it converts or links a record, so a refused chunk stays unchanged. Switching goes from a
// name hash to the group, through SetGroupExcludeFlags to the override table, and then to the
// group's entry in SceneryGroupEnabledTable. The override table has to be loaded first, because
// override numbers outside it are skipped.
int ForceAllSceneryDetailLevels = -1;
// The initialiser sets entry 0 and leaves the rest at 0, the same state ResetEnabledTable
// restores.
unsigned char SceneryGroupEnabledTable[kMaxSceneryGroups] = {1};
bTBorrowedList<SceneryGroup> SceneryGroupList;

namespace {

constexpr unsigned int kGroupChunk = 0x00034109u;

bool Refuse(const bChunk* chunk, const char* why)
{
    OSReport("%s: Scenery groups: chunk 0x%08x refused: %s\n", bDataFileBeingLoadedName(), chunk->GetID(), why);
    return false;
}

// Reads through TrackChunkValue and writes nothing back, because a chunk refused halfway must not
// be left partly converted.
bool CheckGroups(bChunk* chunk)
{
    char* p = chunk->GetData();
    char* const end = p + chunk->GetSize();
    while (p < end) {
        // The header has to fit before GroupNumber and NumObjects can be read.
        if (end - p < SceneryGroup::kHeaderSize || (reinterpret_cast<uintptr_t>(p) & 3u) != 0)
            return Refuse(chunk, "group record cut short or misaligned");
        const auto* g = reinterpret_cast<const SceneryGroup*>(p);
        const int number = TrackChunkValue(g->GroupNumber);
        const int objects = TrackChunkValue(g->NumObjects);
        if (number < 0 || number >= kMaxSceneryGroups) return Refuse(chunk, "group number out of range");
        // A record with 3 objects takes (6 + 25) & ~3 = 28 bytes, one with 4 takes 32. A negative
        // count is caught first, as it could make the step zero or backwards.
        if (objects < 0 || end - p < SceneryGroup::GetRecordSize(objects))
            return Refuse(chunk, "group objects run past the chunk");
        p += SceneryGroup::GetRecordSize(objects);
    }
    return true;
}

void Swap(SceneryGroup* g)
{
    TrackChunkSwap32(&g->NameHash);
    TrackChunkSwap16(&g->GroupNumber);
    TrackChunkSwap16(&g->NumObjects);
    for (int i = 0; i < g->NumObjects; ++i) TrackChunkSwap16(&g->OverrideInfoNumbers[i]);
}

void ResetEnabledTable()
{
    std::memset(SceneryGroupEnabledTable, 0, sizeof(SceneryGroupEnabledTable));
    SceneryGroupEnabledTable[0] = 1;
}

// Applies the flag change to every override of the group the table holds.
void SetGroupExcludeFlags(const SceneryGroup* g, unsigned short keep_mask, unsigned short set_bits)
{
    for (int i = 0; i < g->NumObjects; ++i) {
        const int n = g->OverrideInfoNumbers[i];
        // With no override table loaded the count is 0, so the loop changes nothing.
        if (n < NumSceneryOverrideInfos) GetSceneryOverrideInfo(n)->SetExcludeFlags(keep_mask, set_bits);
    }
    Props::SyncSceneryGroupOverrides();
}

}  // namespace

// The mask clears 0x18, the bits DisableRendering sets, and the mirrored bit 0x800. Flags 0x0818
// become 0 when shown plain and 0x0800 when shown mirrored.
void SceneryGroup::EnableRendering(bool mirrored) { SetGroupExcludeFlags(this, 0xF7E7, mirrored ? 0x800 : 0); }

// The mirrored bit is kept: 0x0800 becomes 0x0818.
void SceneryGroup::DisableRendering() { SetGroupExcludeFlags(this, 0xFFE7, 0x18); }

bool SceneryGroup::ContainsOverrideInfoNumber(int n) const
{
    for (int i = 0; i < NumObjects; ++i)
        if (OverrideInfoNumbers[i] == n) return true;
    return false;
}

// Returns 1 for a refused chunk too: the result says whose chunk it is, not whether it was taken
// in.
int LoaderSceneryGroup(bChunk* chunk)
{
    if (chunk->GetID() != kGroupChunk) return 0;
    // A region has one group chunk; a second would mix its groups into the first's.
    if (!SceneryGroupList.IsEmpty()) {
        Refuse(chunk, "groups are loaded already");
        return 1;
    }
    if (!CheckGroups(chunk)) return 1;
    char* p = chunk->GetData();
    char* const end = p + chunk->GetSize();
    while (p < end) {
        auto* g = reinterpret_cast<SceneryGroup*>(p);
        // Has to come before the step below, which needs NumObjects in host order.
        Swap(g);
        SceneryGroupList.AddTail(g);
        p += SceneryGroup::GetRecordSize(g->NumObjects);
    }
    for (SceneryGroup* g = SceneryGroupList.GetHead(); g != SceneryGroupList.EndOfList(); g = g->GetNext()) {
        if (!g->StartDisabledFlag) continue;
        g->DisableRendering();
        SceneryGroupEnabledTable[g->GroupNumber] = 0;
    }
    return 1;
}

int UnloaderSceneryGroup(bChunk* chunk)
{
    if (chunk->GetID() != kGroupChunk) return 0;
    // Only the chunk that holds the listed groups takes them out: a refused one never joined.
    const char* head = reinterpret_cast<const char*>(SceneryGroupList.GetHead());
    // The listed groups come from one chunk, so the address of the head is enough to recognise it.
    if (SceneryGroupList.IsEmpty() || head < chunk->GetData() || head >= chunk->GetData() + chunk->GetSize()) return 1;
    ResetEnabledTable();
    while (!SceneryGroupList.IsEmpty()) {
        SceneryGroup* g = SceneryGroupList.GetHead();
        g->Remove();
        Swap(g);
    }
    return 1;
}

SceneryGroup* FindSceneryGroup(unsigned int name_hash)
{
    for (SceneryGroup* g = SceneryGroupList.GetHead(); g != SceneryGroupList.EndOfList(); g = g->GetNext())
        if (g->NameHash == name_hash) return g;
    return nullptr;
}

void EnableSceneryGroup(unsigned int name_hash, bool mirrored)
{
    SceneryGroup* g = FindSceneryGroup(name_hash);
    if (g == nullptr) return;
    g->EnableRendering(mirrored);
    // A mirrored drive-through barrier gives 1 + 2 + 4 = 7, a plain one 5.
    SceneryGroupEnabledTable[g->GroupNumber] =
        static_cast<unsigned char>(1 + (mirrored ? 2 : 0) + (g->DriveThroughBarrierFlag ? 4 : 0));
}

void DisableSceneryGroup(unsigned int name_hash)
{
    SceneryGroup* g = FindSceneryGroup(name_hash);
    if (g == nullptr) return;
    g->DisableRendering();
    SceneryGroupEnabledTable[g->GroupNumber] = 0;
}

void DisableAllSceneryGroups()
{
    for (SceneryGroup* g = SceneryGroupList.GetHead(); g != SceneryGroupList.EndOfList(); g = g->GetNext()) {
        if (SceneryGroupEnabledTable[g->GroupNumber] == 0) continue;
        g->DisableRendering();
        SceneryGroupEnabledTable[g->GroupNumber] = 0;
    }
}
