// Loading and unloading the light packs of scenery sections. A pack comes
// from a file: its counts, records, tree and section number are checked
// against its chunk first, and a pack that does not hold what it claims is
// refused whole, with a message naming it, and never used.
#include "render/LightPack.h"

#include "core/volume/vAABB.h"
#include "host/os/OSReport.h"
#include "core/DataError.h"
#include "world/TrackChunkByteOrder.h"
#include "world/TrackChunkWalk.h"
#include "world/VisibleSectionManager.h"

// Checks light packs inside their loaded chunks, puts them in the host's byte order and hangs each
// on its scenery section. LoadLightPack has ReadPack validate the container, then links the pack
// into LightPackList and records it in the section's user info. UnloadLightPack finds the header
// again and undoes both steps, but only if the section still points at that very pack. Pack, tree
// and lights are used through pointers taken from the chunk, so the chunk must stay in memory
// until the unloader has run. Dynamic packs are merely linked and unlinked here.
bList LightPackList;
bList DynamicLightPackList;

bool eAddDynamicLightPack(eDynamicLightPack* pack)
{
    if (pack == nullptr) return false;
    // The list node is part of the pack itself, so a pack must not be added again while it is
    // still linked.
    DynamicLightPackList.AddTail(pack);
    return true;
}

bool eRemoveDynamicLightPack(eDynamicLightPack* pack)
{
    if (pack == nullptr) return false;
    // Only unlinks; the pack and its lights stay with their maker. The pack must be on a list at
    // this point.
    pack->Remove();
    return true;
}

void SetSelectCarLighting(int, float, int) {}
void elBeginFrame() {}

namespace {

// The result is discarded by callers, which write "return Refuse(...), nullptr" to report and bail
// out in one statement.
bool Refuse(const char* why)
{
    OSReport("%s: light pack refused: %s\n", bDataFileBeingLoadedName(), why);
    return false;
}

// EndianSwapped is a single byte, readable in either order, which lets the loader test it before
// swapping. The two pointers are left alone because ReadPack sets them.
void SwapPack(eLightPack* pack)
{
    TrackChunkSwap16(&pack->Version);
    TrackChunkSwap32(&pack->ScenerySectionNumber);
    TrackChunkSwap32(&pack->NumTreeNodes);
    TrackChunkSwap32(&pack->NumLights);
}

void SwapLight(eLight* light)
{
    TrackChunkSwap32(&light->NameHash);
    // Covers the 13 consecutive 32-bit fields from ExcludeNameHash (offset 8) to Falloff (offset
    // 56). The four single-byte fields before them and the Name text have no byte order, and the
    // 16-bit section number at offset 60 is swapped on its own.
    for (u32* w = &light->ExcludeNameHash; w <= reinterpret_cast<u32*>(&light->Falloff); ++w) TrackChunkSwap32(w);
    TrackChunkSwap16(&light->ScenerySectionNumber);
}

bool SectionInRange(int section) { return section >= 0 && section < VisibleSectionManager::kMaxSectionNumbers; }

// The pack header of the container, or null.
eLightPack* FindHeader(bChunk* chunk)
{
    // Repeated here because the unloader may be handed a container that the loader refused.
    if (!TrackSubChunksFit(chunk, "Light pack")) return nullptr;
    for (bChunk* sub = chunk->GetFirstChunk(); sub != chunk->GetLastChunk(); sub = sub->GetNext())
        if (sub->GetID() == kLightPackHeaderChunk)
            return sub->GetAlignedSize(16) < static_cast<int>(sizeof(eLightPack))
                       ? nullptr
                       : reinterpret_cast<eLightPack*>(sub->GetAlignedData(16));
    return nullptr;
}

// The pack of the container once every part was checked, else null.
eLightPack* ReadPack(bChunk* chunk)
{
    if (!TrackSubChunksFit(chunk, "Light pack")) return Refuse("its sub-chunks overrun the container"), nullptr;
    eLightPack* pack = nullptr;
    // Stays the same for the whole container once the header is read, so tree and lights follow
    // the header's state.
    bool swap = false;
    int lights_held = 0;
    for (bChunk* sub = chunk->GetFirstChunk(); sub != chunk->GetLastChunk(); sub = sub->GetNext()) {
        const unsigned int id = sub->GetID();
        if (id == kLightPackHeaderChunk) {
            if (pack != nullptr) return Refuse("a second pack header"), nullptr;
            if (sub->GetAlignedSize(16) < static_cast<int>(sizeof(eLightPack)))
                return Refuse("pack header cut short"), nullptr;
            pack = reinterpret_cast<eLightPack*>(sub->GetAlignedData(16));
            // A pack reloaded in place is already in the host's order.
            swap = pack->EndianSwapped == 0;
            // Has to precede the version and section checks, which need both fields in the host's
            // order.
            if (swap) SwapPack(pack);
            pack->EndianSwapped = 1;
            if (pack->Version != eLightPack::kVersion) {
                OSReport("%s: light pack refused: version %d where %d is built\n", bDataFileBeingLoadedName(),
                         pack->Version, static_cast<int>(eLightPack::kVersion));
                return nullptr;
            }
            if (!SectionInRange(pack->ScenerySectionNumber)) return Refuse("section number out of range"), nullptr;
            // Whatever the file or an earlier load left in these fields is no usable pointer; they
            // stay null unless a later sub-chunk supplies the data.
            pack->LightTree = nullptr;
            pack->LightArray = nullptr;
        } else if (id == kLightTreeChunk && pack != nullptr) {
            const int bytes = sub->GetAlignedSize(16);
            char why[160];
            // Check runs before Load with the same data, size and swap choice, so a bad tree is
            // refused with its reason in why.
            if (!vAABBTree::Check(sub->GetAlignedData(16), bytes, swap && kTrackChunksNeedSwap, "light pack", why,
                                  sizeof(why)))
                return Refuse(why), nullptr;
            pack->LightTree =
                vAABBTree::Load(sub->GetAlignedData(16), bytes, swap && kTrackChunksNeedSwap, "light pack");
        } else if (id == kLightsChunk && pack != nullptr) {
            const int bytes = sub->GetAlignedSize(16);
            if (bytes < 0) return Refuse("lights cut short"), nullptr;
            pack->LightArray = reinterpret_cast<eLight*>(sub->GetAlignedData(16));
            // Only whole records count: 200 bytes hold two 96-byte lights. All held lights are
            // swapped, as NumLights is not compared with them until the loop ends.
            lights_held = bytes / static_cast<int>(sizeof(eLight));
            if (swap)
                for (int i = 0; i < lights_held; ++i) SwapLight(&pack->LightArray[i]);
        }
    }
    if (pack == nullptr) return Refuse("no pack header"), nullptr;
    // The cross-checks wait until every sub-chunk has been seen. Holding more lights than
    // NumLights is accepted, fewer is not.
    if (pack->NumLights < 0 || pack->NumLights > lights_held)
        return Refuse("light count runs past the lights"), nullptr;
    if (pack->LightTree != nullptr && pack->NumTreeNodes != pack->LightTree->TotalNodes)
        return Refuse("tree node count differs from the tree"), nullptr;
    if (pack->LightTree == nullptr && pack->NumTreeNodes != 0) return Refuse("tree nodes without a tree"), nullptr;
    if (pack->NumLights > 0 && pack->LightArray == nullptr) return Refuse("lights counted but none held"), nullptr;
    // Leaves index LightArray, so each index must lie below NumLights.
    if (pack->LightTree != nullptr && !pack->LightTree->LeavesNameItemsBelow(pack->NumLights))
        return Refuse("a tree leaf names a light out of range"), nullptr;
    return pack;
}

}  // namespace

int LoadLightPack(bChunk* chunk)
{
    eLightPack* pack = ReadPack(chunk);
    if (pack == nullptr) return 1;  // claimed, refused, and not used
    // A section holds one pack: a second would stay listed after its unloader.
    const VisibleSectionUserInfo* held = TheVisibleSectionManager.GetUserInfo(pack->ScenerySectionNumber);
    // Tested before anything is linked or allocated, so a refused pack leaves nothing to undo.
    if (held != nullptr && held->pLightPack != nullptr) return Refuse("its section already has a pack"), 1;
    LightPackList.AddTail(pack);
    // Balanced by UnallocateUserInfo in the unloader.
    TheVisibleSectionManager.AllocateUserInfo(pack->ScenerySectionNumber)->pLightPack = pack;
    return 1;
}

int UnloadLightPack(bChunk* chunk)
{
    eLightPack* pack = FindHeader(chunk);
    // Only a pack the loader took is linked and hung on its section.
    if (pack == nullptr || pack->Version != eLightPack::kVersion || !SectionInRange(pack->ScenerySectionNumber))
        return 1;
    VisibleSectionUserInfo* user_info = TheVisibleSectionManager.GetUserInfo(pack->ScenerySectionNumber);
    // A refused pack was never linked, so Remove must not run on it. This also protects the pack
    // that already held the section when a second one was refused.
    if (user_info == nullptr || user_info->pLightPack != pack) return 1;
    pack->Remove();
    // Cleared before the user info is given back, while the pointer to it is still good.
    user_info->pLightPack = nullptr;
    TheVisibleSectionManager.UnallocateUserInfo(pack->ScenerySectionNumber);
    return 1;
}
