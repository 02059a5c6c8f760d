// Loading and unloading the light-flare packs of scenery sections. A pack
// is checked against its chunk first; one that does not hold what it claims
// is refused whole with a message naming it, one of another version is
// ignored.
#include "core/DataError.h"
#include "core/chunk/bChunk.h"
#include "core/chunk/bChunkLoader.h"
#include "core/Korb.hpp"
#include "host/os/OSReport.h"
#include "render/LightFlare.h"
#include "world/TrackChunkByteOrder.h"
#include "world/TrackChunkWalk.h"
#include "world/VisibleSectionManager.h"

// Takes a flare pack straight out of its chunk's memory: the header and flare array are located,
// put into native byte order once, checked, and then linked by pointer. The flares go on the
// pack's own list, the pack goes on LightFlarePackList and into its section's user info. Nothing
// is copied, so the chunk must stay in memory until UnloaderLightFlares has undone those links.
// The unloader finds the pack by the same walk and acts only if the section still points at it.
bChunkRecordList<eLightFlarePackHeader> LightFlarePackList;

namespace {

// Returns 1, the same as a successful load, so a refused pack still counts as a handled chunk.
int RefuseFlarePack(const char* why)
{
    OSReport("%s: light flare pack refused: %s\n", bDataFileBeingLoadedName(), why);
    return 1;
}

// The colour's four bytes in the platform's order.
u32 FlarePlatConvertColor(u32 c) { return (c >> 24) | ((c >> 8) & 0xFF00u) | ((c << 8) & 0xFF0000u) | (c << 24); }

void SwapFlarePackHeader(eLightFlarePackHeader* h)
{
    TrackChunkSwap32(&h->Version);
    TrackChunkSwap32(&h->NameHash);
    // The two boxes are walked as eight floats in a row, so BBoxMin and BBoxMax must stay
    // adjacent.
    for (float* w = &h->BBoxMin.x; w < &h->BBoxMin.x + 8; ++w) TrackChunkSwap32(w);
    TrackChunkSwap16(&h->NumLightFlares);
    TrackChunkSwap32(&h->ScenerySectionNumber);
}

void SwapOneFlare(eLightFlare* f)
{
    TrackChunkSwap32(&f->NameHash);
    TrackChunkSwap32(&f->ColourTint);
    // Covers the seven floats from PositionX to DirectionZ, ReflectPosZ included; a member added
    // between them would be swapped too.
    for (float* w = &f->PositionX; w <= &f->DirectionZ; ++w) TrackChunkSwap32(w);
    TrackChunkSwap16(&f->ScenerySectionNumber);
}

// Both pointers point into the chunk and own nothing. flaresHeld is what the bytes have room for,
// not what the header claims.
struct FlarePackParts {
    eLightFlarePackHeader* header = nullptr;
    eLightFlare* flares = nullptr;
    int flaresHeld = 0;
};

// The header and flare array of the container; the reason when they do not fit.
const char* FindFlarePackParts(bChunk* chunk, FlarePackParts& parts)
{
    if (!TrackSubChunksFit(chunk, "Light flare pack")) return "its sub-chunks overrun the container";
    for (bChunk* sub = chunk->GetFirstChunk(); sub != chunk->GetLastChunk(); sub = sub->GetNext()) {
        if (sub->GetID() == kLightFlarePackHeaderChunk) {
            if (parts.header != nullptr) return "a second pack header";
            // The cast to int keeps the comparison signed, so a negative size counts as too short
            // instead of turning into a huge unsigned value.
            if (sub->GetAlignedSize(16) < int(sizeof(eLightFlarePackHeader))) return "pack header cut short";
            parts.header = reinterpret_cast<eLightFlarePackHeader*>(sub->GetAlignedData(16));
        } else if (sub->GetID() == kLightFlaresChunk) {
            const int bytes = sub->GetAlignedSize(16);
            if (bytes < 0) return "flares cut short";
            parts.flares = reinterpret_cast<eLightFlare*>(sub->GetAlignedData(16));
            // Rounds down: 100 bytes hold two flares of 48. Without a flares sub-chunk this stays
            // 0, and only a pack claiming no flares passes.
            parts.flaresHeld = bytes / int(sizeof(eLightFlare));
        }
    }
    if (parts.header == nullptr) return "no pack header";
    return nullptr;
}

bool FlareSectionInRange(u32 section) { return section < u32(VisibleSectionManager::kMaxSectionNumbers); }

}  // namespace

int LoaderLightFlares(bChunk* chunk)
{
    if (chunk->GetID() != kLightFlarePackChunk) return 0;
    FlarePackParts parts;
    if (const char* why = FindFlarePackParts(chunk, parts)) return RefuseFlarePack(why);
    eLightFlarePackHeader* pack = parts.header;
    // Remembered in a local because the flag is set just below, while the flares are swapped only
    // after their count has been checked.
    const bool swapped = pack->EndianSwapped == 0;
    if (swapped) {
        SwapFlarePackHeader(pack);
        pack->EndianSwapped = 1;
    }
    // Has to follow the swap, since a version still in file order would not match.
    if (pack->Version != eLightFlarePackHeader::kVersion) return 1;  // another version: ignored
    if (!FlareSectionInRange(pack->ScenerySectionNumber)) return RefuseFlarePack("section number out of range");
    // Must come before the loop below, which writes to each claimed flare.
    if (pack->NumLightFlares > parts.flaresHeld) return RefuseFlarePack("flare count runs past the flares");
    const VisibleSectionUserInfo* held = TheVisibleSectionManager.GetUserInfo(int(pack->ScenerySectionNumber));
    if (held != nullptr && held->pLightFlarePack != nullptr) return RefuseFlarePack("its section already has a pack");
    // Every flare is checked before anything is linked, so a refusal here leaves the global list
    // and the section untouched.
    for (int i = 0; i < pack->NumLightFlares; ++i) {
        eLightFlare* flare = &parts.flares[i];
        if (swapped) {
            SwapOneFlare(flare);
            // Reverses the four bytes of the swapped word: 0x11223344 becomes 0x44332211.
            flare->ColourTint = FlarePlatConvertColor(flare->ColourTint);
        }
        if (flare->Type < 0 || flare->Type >= kNumFlareTypes) return RefuseFlarePack("a flare of an unknown type");
    }
    // The list head came from the file with the header, so it is reset before the first AddTail.
    pack->LightFlareList.InitList();
    for (int i = 0; i < pack->NumLightFlares; ++i) pack->LightFlareList.AddTail(&parts.flares[i]);
    LightFlarePackList.AddTail(pack);
    TheVisibleSectionManager.AllocateUserInfo(int(pack->ScenerySectionNumber))->pLightFlarePack = pack;
    return 1;
}

int UnloaderLightFlares(bChunk* chunk)
{
    if (chunk->GetID() != kLightFlarePackChunk) return 0;
    FlarePackParts parts;
    if (FindFlarePackParts(chunk, parts) != nullptr) return 1;
    eLightFlarePackHeader* pack = parts.header;
    // The loader swapped these fields in place, so they are read here without another swap.
    if (pack->Version != eLightFlarePackHeader::kVersion || !FlareSectionInRange(pack->ScenerySectionNumber)) return 1;
    VisibleSectionUserInfo* user_info = TheVisibleSectionManager.GetUserInfo(int(pack->ScenerySectionNumber));
    // Only a pack the loader took hangs on its section.
    if (user_info == nullptr || user_info->pLightFlarePack != pack) return 1;
    LightFlarePackList.Remove(pack);
    bAssertMsg(user_info->pLightFlarePack == pack, "user_info->pLightFlarePack == pack_header");
    user_info->pLightFlarePack = nullptr;
    // Balances the loader's AllocateUserInfo. The flares need no unlinking of their own, as their
    // list head lies in the same chunk.
    TheVisibleSectionManager.UnallocateUserInfo(int(pack->ScenerySectionNumber));
    return 1;
}

namespace {
bChunkLoader sLightFlareLoader(kLightFlarePackChunk, LoaderLightFlares, UnloaderLightFlares);
}  // namespace
