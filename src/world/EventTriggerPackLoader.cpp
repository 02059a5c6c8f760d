// Loading and unloading the event trigger packs of the scenery sections. The
// pack comes from a file: every size, count and index is checked against its
// chunk first, and a pack that does not hold what it claims is refused whole,
// with a message, and never used.
#include <cstdint>

#include "core/Korb.hpp"
#include "core/DataError.h"
#include "host/os/OSReport.h"
#include "world/EventManager.h"
#include "world/TrackChunkByteOrder.h"
#include "world/TrackChunkWalk.h"
#include "world/VisibleSectionManager.h"
#include "world/WorldChunkLoaders.h"

namespace {

// The false result lets a caller that returns a pointer write `return Refuse(why), nullptr;`,
// where the comma operator reports first and then yields the null.
bool Refuse(const char* why)
{
    OSReport("%s: Event trigger pack refused: %s\n", bDataFileBeingLoadedName(), why);
    return false;
}

void SwapPack(EventTriggerPack* pack)
{
    TrackChunkSwap32(&pack->Version);
    TrackChunkSwap32(&pack->ScenerySectionNumber);
    TrackChunkSwap32(&pack->NumEventTriggers);
}

// Works on one record in place. A second swap would restore the file's order, so ReadPack calls
// this only while its swap flag is set.
void SwapTrigger(EventTrigger* t)
{
    TrackChunkSwap32(&t->NameHash);
    TrackChunkSwap32(&t->EventID);
    TrackChunkSwap32(&t->Parameter);
    TrackChunkSwap32(&t->TrackDirectionMask);
    TrackChunkSwap32(&t->PositionX);
    TrackChunkSwap32(&t->PositionY);
    TrackChunkSwap32(&t->PositionZ);
    TrackChunkSwap32(&t->Radius);
}

// The pack of the container once every part was checked, else null.
EventTriggerPack* ReadPack(bChunk* chunk)
{
    // This comes before the walk because the loop stops only when it meets GetLastChunk() exactly;
    // a size that stepped over that point would carry it on.
    if (!TrackSubChunksFit(chunk, "Event trigger pack")) return nullptr;
    EventTriggerPack* pack = nullptr;
    bool swap = false;
    int num_triggers = 0;
    // The header has to come before the tree and the triggers: it settles whether they need
    // swapping, and either chunk is skipped while `pack` is still null.
    for (bChunk* sub = chunk->GetFirstChunk(); sub != chunk->GetLastChunk(); sub = sub->GetNext()) {
        const unsigned int id = sub->GetID();
        if (id == kEventTriggerPackHeaderChunk) {
            if (pack != nullptr) return Refuse("a second pack header"), nullptr;
            if (sub->GetAlignedSize(16) < static_cast<int>(sizeof(EventTriggerPack)))
                return Refuse("pack header cut short"), nullptr;
            pack = reinterpret_cast<EventTriggerPack*>(sub->GetAlignedData(16));
            // Zero reads the same in both byte orders, so the flag can be tested before anything
            // is swapped. Setting it to 1 in the chunk's own memory keeps a later read from
            // swapping the header back.
            swap = pack->EndianSwapped == 0;
            if (swap) SwapPack(pack);
            pack->EndianSwapped = 1;
            if (pack->Version != EventTriggerPack::kVersion) {
                OSReport("\"ERROR: EVENT_TRIGGER_PACK chunk is out of date!  Please rebuild this track!\n\"");
                return nullptr;
            }
            // The number later picks the section's user info in both the loader and the unloader,
            // so it has to lie in 0 to kMaxSectionNumbers - 1.
            if (pack->ScenerySectionNumber < 0 ||
                pack->ScenerySectionNumber >= VisibleSectionManager::kMaxSectionNumbers)
                return Refuse("section number out of range"), nullptr;
            // Pointer values stored in a file mean nothing here. Once cleared, null stands for a
            // chunk that was not met.
            pack->EventTree = nullptr;
            pack->EventTriggerArray = nullptr;
        } else if (id == kEventTriggerTreeChunk && pack != nullptr) {
            const int bytes = sub->GetAlignedSize(16);
            char why[160];
            // Load runs only on a tree that Check has passed with the same bytes, size and swap
            // flag. Check supplies the text in `why` that Refuse prints.
            if (!vAABBTree::Check(sub->GetAlignedData(16), bytes, swap && kTrackChunksNeedSwap, "event trigger pack",
                                  why, sizeof(why)))
                return Refuse(why), nullptr;
            pack->EventTree = vAABBTree::Load(sub->GetAlignedData(16), bytes, swap && kTrackChunksNeedSwap,
                                              "event trigger pack");
        } else if (id == kEventTriggersChunk && pack != nullptr) {
            const int bytes = sub->GetAlignedSize(16);
            if (bytes < 0) return Refuse("triggers cut short"), nullptr;
            pack->EventTriggerArray = reinterpret_cast<EventTrigger*>(sub->GetAlignedData(16));
            // The division drops a partial record at the end: bytes for ten and a half triggers
            // count as 10.
            num_triggers = bytes / static_cast<int>(sizeof(EventTrigger));
            if (swap)
                for (int i = 0; i < num_triggers; ++i) SwapTrigger(&pack->EventTriggerArray[i]);
        }
    }
    if (pack == nullptr) return Refuse("no pack header"), nullptr;
    // The header's count must fit the triggers the chunk holds.
    if (pack->NumEventTriggers < 0 || pack->NumEventTriggers > num_triggers)
        return Refuse("trigger count runs past the triggers"), nullptr;
    // This waits until the walk is over because the tree may come before or after the triggers.
    // Leaves are held to the header's count, not the chunk's: with a count of 5 and 8 triggers
    // present, a leaf naming trigger 6 is refused.
    if (pack->EventTree != nullptr && pack->EventTriggerArray != nullptr && !pack->EventTree->LeavesNameItemsBelow(pack->NumEventTriggers))
        return Refuse("a tree leaf names a trigger out of range"), nullptr;
    return pack;
}

// Finds the header again without swapping or changing it, so its fields read correctly only after
// ReadPack has put them in host order. A short header gives null, as a missing one does.
EventTriggerPack* FindHeader(bChunk* chunk)
{
    if (!TrackSubChunksFit(chunk, "Event trigger pack")) return nullptr;
    for (bChunk* sub = chunk->GetFirstChunk(); sub != chunk->GetLastChunk(); sub = sub->GetNext())
        if (sub->GetID() == kEventTriggerPackHeaderChunk)
            return sub->GetAlignedSize(16) < static_cast<int>(sizeof(EventTriggerPack))
                       ? nullptr
                       : reinterpret_cast<EventTriggerPack*>(sub->GetAlignedData(16));
    return nullptr;
}

}  // namespace

int LoaderEventManager(bChunk* chunk)
{
    if (chunk->GetID() != kEventTriggerPackChunk) return 0;
    EventTriggerPack* pack = ReadPack(chunk);
    if (pack == nullptr) return 1;  // claimed, refused or out of date, and not used
    // A section holds one pack: a second would stay listed after its
    // unloader, which leaves the section's own pack alone.
    const VisibleSectionUserInfo* held = TheVisibleSectionManager.GetUserInfo(pack->ScenerySectionNumber);
    if (held != nullptr && held->pEventTriggerPack != nullptr) return Refuse("its section already has a pack"), 1;
    // Reached only by an accepted pack, so a refused one takes no user info. The unloader gives
    // this back with UnallocateUserInfo.
    TheVisibleSectionManager.AllocateUserInfo(pack->ScenerySectionNumber)->pEventTriggerPack = pack;
    // Packs in the first list have at least one trigger, a tree and an array. The rest are kept
    // apart but still linked, so the unloader can call Remove() without knowing which list holds
    // the pack.
    if (pack->NumEventTriggers > 0 && pack->EventTree != nullptr && pack->EventTriggerArray != nullptr)
        EventTriggerPackList.AddTail(pack);
    else
        EmptyEventTriggerPackList.AddTail(pack);
    return 1;
}

int UnloaderEventManager(bChunk* chunk)
{
    if (chunk->GetID() != kEventTriggerPackChunk) return 0;
    EventTriggerPack* pack = FindHeader(chunk);
    // Only a pack the loader took is linked and hung on its section.
    if (pack == nullptr || pack->Version != EventTriggerPack::kVersion || pack->ScenerySectionNumber < 0 ||
        pack->ScenerySectionNumber >= VisibleSectionManager::kMaxSectionNumbers)
        return 1;
    VisibleSectionUserInfo* info = TheVisibleSectionManager.GetUserInfo(pack->ScenerySectionNumber);
    // Comparing addresses tells the section's own pack from a refused second one that carries the
    // same section number.
    if (info == nullptr || info->pEventTriggerPack != pack) return 1;
    pack->Remove();
    // The pointer is cleared first, since `info` is not to be touched once its user info has been
    // given back.
    info->pEventTriggerPack = nullptr;
    TheVisibleSectionManager.UnallocateUserInfo(pack->ScenerySectionNumber);
    return 1;
}
