// The world object and the loaders of the world map and grid island chunks.
#include "world/WWorld.h"

#include "core/CallLog.h"
#include "core/DataError.h"
#include "core/chunk/bChunkLoader.h"
#include "core/memory/MemoryOperators.h"
#include "core/tagged/CarpResolver.h"
#include "core/tagged/UGroup.h"
#include "host/os/OSReport.h"
#include "sim/SimSurface.h"
#include "world/WCollisionAssets.h"
#include "world/WCollisionChecks.h"
#include "world/WCollisionPack.h"
#include "world/WGrid.h"
#include "world/WGridMaker.h"

// Registers one loader and one unloader for both world chunk ids and passes their calls to the
// single world object, so Init has to run before a chunk can be taken in. A map chunk is measured,
// deserialized, has its tag references resolved and is checked before the collision assets and
// Open receive it. An island chunk is prepared and checked, then handed over under its section
// number. Unloading goes through the same setters with null.
static_assert(Attrib::Gen::world::ClassKey() == 0x6d90da55u);

bChunkLoader bChunkLoaderWGrid(kWGridChunk_Map, LoaderCarpWGrid, UnloaderCarpWGrid);
bChunkLoader bChunkLoaderWGridIsland(kWGridChunk_Island, LoaderCarpWGrid, UnloaderCarpWGrid);

int LoaderCarpWGrid(bChunk* chunk) { return WWorld::fgWorld != nullptr ? WWorld::fgWorld->Loader(chunk) : 0; }

int UnloaderCarpWGrid(bChunk* chunk) { return WWorld::fgWorld != nullptr ? WWorld::fgWorld->Unloader(chunk) : 0; }

WWorld::WWorld() : fAttributes(0xeec2271au, 0) {}  // the "default" world

void WWorld::Init()
{
    CallLog::Record("WWorld::Init");
    // A repeated call is still recorded but changes nothing, so the surface systems start once per
    // world object.
    if (fgWorld != nullptr) return;
    fgWorld = new (kMemCategory_Gameplay, "WWorld", 0) WWorld;
    SimSurface::InitSystem();
    WSurface::InitSystem();
}

void WWorld::Shutdown()
{
    WWorld* world = fgWorld;
    // The global is cleared before the delete, so a chunk function called during destruction finds
    // no world and returns 0. A second Shutdown deletes null and skips the surface shutdown.
    fgWorld = nullptr;
    delete world;
    if (world != nullptr) SimSurface::ShutdownSystem();
}

void WWorld::Close()
{
    CallLog::Record("WWorld::Close");
    WCollisionAssets::Shutdown();
}

bool WWorld::Open(const UGroup* root)
{
    WCollisionAssets::Init(root, nullptr);
    fRootWorldGroup = root;
    return root != nullptr;
}

namespace {

// The island tree of a chunk once it was prepared and checked, else null.
UGroup* IslandGroup(bChunk* chunk)
{
    // The flag is read before GetUGroupFromChunk prepares the chunk, so the check is told the
    // state in which the chunk arrived.
    bool fresh = (WCarpChunkHeader(chunk) != nullptr) && (WCarpChunkHeader(chunk)->mFlags & 1) == 0;
    UGroup* group = WCollisionAssets::GetUGroupFromChunk(chunk);
    if (group == nullptr) return nullptr;
    if (const char* why = WCheckIslandGroup(group, fresh)) {
        OSReport("%s: Grid island %d refused: %s\n", bDataFileBeingLoadedName(), WCarpChunkHeader(chunk)->mSectionNumber,
                 why);
        WRefuseCarpTree(chunk);
        return nullptr;
    }
    return group;
}

}  // namespace

int WWorld::Loader(bChunk* chunk)
{
    if (chunk->GetID() == kWGridChunk_Map) {
        void* p = chunk->GetAlignedData(16);
        // A negative size becomes -1 without going through the alignment. The comparison below
        // casts sizeof to int because against an unsigned size -1 would turn into a huge number
        // and pass.
        const int size = chunk->GetSize() < 0 ? -1 : chunk->GetAlignedSize(16);
        if (size < static_cast<int>(sizeof(UGroup))) {
            OSReport("%s: World map refused: chunk of %d bytes holds no tree\n", bDataFileBeingLoadedName(),
                     chunk->GetSize());
            // The result says that the chunk id belongs to this loader, not that the load worked,
            // so a refused chunk also returns 1.
            return 1;
        }
        const u32 bytes = static_cast<u32>(size);
        UGroup* root = UGroup::Deserialize(1, &bytes, &p, 0);
        CARP::ResolveTagReferences(root, 0);
        if (const char* why = WCheckMapGroup(root)) {
            OSReport("%s: World map refused: %s\n", bDataFileBeingLoadedName(), why);
            return 1;
        }
        WCollisionAssets::SetMapData(root);
        Open(root);
        fRootWorldFileName = bDataFileBeingLoaded();
        return 1;
    }
    if (chunk->GetID() == kWGridChunk_Island) {
        if (UGroup* group = IslandGroup(chunk)) WCollisionAssets::SetIslandData(group, WCarpChunkHeader(chunk)->mSectionNumber);
        return 1;
    }
    return 0;
}

int WWorld::Unloader(bChunk* chunk)
{
    if (chunk->GetID() == kWGridChunk_Map) {
        // The assets may already be gone when the map chunk unloads. The world's own pointers are
        // cleared in either case.
        if (WCollisionAssets::sWCollisionAssets != nullptr) WCollisionAssets::SetMapData(nullptr);
        // The tree goes with its chunk.
        fRootWorldGroup = nullptr;
        fRootWorldFileName = nullptr;
        return 1;
    }
    if (chunk->GetID() == kWGridChunk_Island) {
        // An island loads into the grid maker even before the assets exist,
        // so the grid maker, not the assets, decides whether it must let go.
        const bChunkCarpHeader* h = WCarpChunkHeader(chunk);
        if (WGridMaker::fgGridMaker != nullptr && h != nullptr)
            WCollisionAssets::SetIslandData(nullptr, h->mSectionNumber);
        return 1;
    }
    return 0;
}
