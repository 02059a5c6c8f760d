// The minimap's chop streaming: see ChoppedMiniMapManager.h.
#include "menus/hud/ChoppedMiniMapManager.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "render/TexturePackLoader.h"

ChoppedMiniMapManager* gChoppedMiniMapManager = nullptr;

namespace {
// Cuts the text to 63 characters plus the terminator, and turns null into an empty string.
void CopyCut(char (&out)[64], const char* text)
{
    std::snprintf(out, sizeof(out), "%s", text != nullptr ? text : "");
}
}  // namespace

void ChoppedMiniMapManager::Init()
{
    if (gChoppedMiniMapManager == nullptr)
        gChoppedMiniMapManager = new (kMemCategory_FE, "ChoppedMiniMapManager", 0) ChoppedMiniMapManager();
}

// With the prefix "MAP", chop 0 gives the hash of "MAP_CHOP0". Loading and unloading both come
// here, so the prefix must not change while a chop is loaded.
unsigned int ChoppedMiniMapManager::ChopTextureHash(int chop) const
{
    char name[100];
    std::snprintf(name, sizeof(name), "%s_CHOP%d", TexturePrefix, chop);
    return bStringHash(name);
}

void ChoppedMiniMapManager::SetMinimapName(const char* filename, const char* prefix)
{
    if (filename == nullptr || strcasecmp(filename, Filename) == 0) return;
    // Must come before the copies below: it waits for and unloads the old pack by the stored
    // Filename, and hashes the old chops with the stored prefix.
    UnloadEverything();
    CopyCut(Filename, filename);
    CopyCut(TexturePrefix, prefix);
    // Raised before the request, so that a callback arriving during the call is not undone
    // afterwards.
    LoadingTexturePack = true;
    eLoadStreamingTexturePack(Filename, &TexturePackLoadedCallback, this, _kCategoryIndex_FE, 1);
}

void ChoppedMiniMapManager::TexturePackLoadedCallback(void* manager)
{
    ChoppedMiniMapManager* self = static_cast<ChoppedMiniMapManager*>(manager);
    // Has to drop before HandleLoading, which asserts that nothing is loading.
    self->LoadingTexturePack = false;
    self->HandleLoading();
}

void ChoppedMiniMapManager::LoadMaps(short* chops, int count)
{
    if (count < 0) count = 0;
    if (count > kMaxChopsNeeded) count = kMaxChopsNeeded;
    bool same = count == NumChopsNeeded;
    // The comparison includes the order, so the same chops in another order count as a new list.
    // With a count of 0 the array is never read and may be null.
    for (int i = 0; same && i < count; ++i) same = chops[i] == ChopsNeeded[i];
    if (same) return;
    NumChopsNeeded = count;
    for (int i = 0; i < count; ++i) ChopsNeeded[i] = chops[i];
    UnloadNotNeededMaps();
    // If a load is under way, its callback calls HandleLoading and picks up the new list then.
    if (!IsLoading()) HandleLoading();
}

bool ChoppedMiniMapManager::IsNeeded(int chop) const
{
    for (int i = 0; i < NumChopsNeeded; ++i)
        if (ChopsNeeded[i] == chop) return true;
    return false;
}

void ChoppedMiniMapManager::UnloadNotNeededMaps()
{
    // A chop still in flight is not marked as loaded and is passed over here; ChopLoadedCallback
    // calls this again once it has arrived.
    if (!ChopsLoaded[0] || IsNeeded(0)) return;
    unsigned int hash = ChopTextureHash(0);
    eUnloadStreamingTexture(&hash, 1);
    ChopsLoaded[0] = false;
}

void ChoppedMiniMapManager::HandleLoading()
{
    bAssert(!IsLoading());
    for (int i = 0; i < NumChopsNeeded; ++i) {
        const int chop = ChopsNeeded[i];
        // The table has room for chop 0 alone; another number is never loaded.
        if (chop < 0 || chop >= kNumChops || ChopsLoaded[chop]) continue;
        ChopNumLoading = chop;
        unsigned int hash = ChopTextureHash(chop);
        eLoadStreamingTexture(&hash, 1, &ChopLoadedCallback, this, _kCategoryIndex_FE, 1);
        // One request at a time: the callback comes back here for the next one.
        return;
    }
}

void ChoppedMiniMapManager::ChopLoadedCallback(void* manager)
{
    ChoppedMiniMapManager* self = static_cast<ChoppedMiniMapManager*>(manager);
    bAssert(self->ChopNumLoading != -1);
    // The number is used before it is reset, and the reset comes before HandleLoading so that its
    // assertion holds.
    self->ChopsLoaded[self->ChopNumLoading] = true;
    self->ChopNumLoading = -1;
    self->UnloadNotNeededMaps();
    self->HandleLoading();
}

void ChoppedMiniMapManager::UnloadEverything()
{
    if (Filename[0] != '\0') eWaitForStreamingTexturePackLoading(Filename);
    // An empty list makes every loaded chop unneeded, so the textures go before the pack that
    // holds them.
    LoadMaps(nullptr, 0);
    if (Filename[0] == '\0') return;
    eUnloadStreamingTexturePack(Filename);
    Filename[0] = '\0';
}
