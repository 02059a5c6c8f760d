// Building the live world grid from the world map and the current island.
#include "world/WGridMaker.h"

#include "core/memory/MemoryOperators.h"
#include "core/tagged/UGroup.h"
#include "host/os/OSReport.h"

namespace {

// A null root and a lookup that ends at the group's end both give null, so FindGridIsland and
// AllocGrid need no test of their own for a missing map.
const UGroup* CDat(const UGroup* root)
{
    if (root == nullptr) return nullptr;
    const UGroup* g = root->GroupLocateTag(kWGridTag_CDat);
    return (g == nullptr || g == root->GroupEnd()) ? nullptr : g;
}

// Island record i of the map's "CDat", or null.
WGridIsland* IslandRecord(const UGroup* cdat, int i)
{
    // The low 16 bits of the tag carry the record number: record 3 is looked up as 0x636C0003.
    // That number is only a place in the map; the section it belongs to is the record's fID.
    const UData* d = cdat->DataLocateTag(kWGridTag_Island | static_cast<unsigned int>(i));
    if (d == nullptr || d == cdat->DataEnd()) return nullptr;
    // The record is used in place, so fIsland and fLargestIsl point into the map's data and hold
    // only while it stays loaded.
    return static_cast<WGridIsland*>(const_cast<void*>(d->GetDataConst()));
}

// The cast comes before the product because two unsigned shorts would multiply as int, which 65535
// x 65535 overflows.
unsigned int Area(const WGridIsland& island) { return static_cast<unsigned int>(island.fWidth) * island.fHeight; }

}  // namespace

void WGridMaker::Init()
{
    if (fgGridMaker == nullptr) fgGridMaker = new (kMemCategory_Physics, "WGridMaker", 0) WGridMaker;
}

void WGridMaker::Shutdown()
{
    delete fgGridMaker;
    fgGridMaker = nullptr;
}

bool WGridMaker::GridInitializedAndPopulated(const UMath::Vector3*)
{
    // The grid alone is not enough: MakeGrid builds one from the map before any island chunk has
    // filled its nodes.
    return fgGridMaker != nullptr && fgGridMaker->fGrid != nullptr && fgGridMaker->fGrid->fNodesPopulated;
}

const WGridIsland* WGridMaker::FindGridIsland(const UGroup* mapRoot, int section)
{
    const UGroup* cdat = CDat(mapRoot);
    if (cdat == nullptr) return nullptr;
    // The count is also the range of record numbers tried, so records must be numbered from 0
    // without gaps for each to be found.
    const int count = cdat->DataCountType(kWGridTag_IslandType);
    for (int i = 0; i < count; ++i) {
        const WGridIsland* island = IslandRecord(cdat, i);
        if (island != nullptr && static_cast<int>(island->fID) == section) return island;
    }
    return nullptr;
}

WGridMaker::WGridMaker() {}

WGridMaker::~WGridMaker()
{
    // The grid goes before the pointer array, because it was built on fNodesMemory and still
    // unpopulates its nodes while it is destroyed.
    DeleteGrid();
    fMapGroup = nullptr;
    fIslandGroup = nullptr;
    delete[] fNodesMemory;
}

void WGridMaker::DeleteGrid()
{
    delete fGrid;  // unpopulates its nodes
    fGrid = nullptr;
}

void WGridMaker::SetMapGroup(const UGroup* root)
{
    fMapGroup = root;
    if (root == nullptr) {
        DeleteGrid();
        return;
    }
    const UGroup* cdat = CDat(root);
    const UData* grd = cdat != nullptr ? cdat->DataLocateTag(kWGridTag_CGrd) : nullptr;
    if (grd != nullptr && grd != cdat->DataEnd()) {
        const WGridLayout* layout = static_cast<const WGridLayout*>(grd->GetDataConst());
        fFullGridMin = layout->fMin;
        fFullGridEdgeSize = layout->fEdgeSize;
        fFullGridNumRows = layout->fNumRows;
        fFullGridNumCols = layout->fNumCols;
        fMaximalIsland.fID = WGridIsland::kMaximalID;
        fMaximalIsland.fOriginRow = 0;
        fMaximalIsland.fOriginCol = 0;
        fMaximalIsland.fWidth = static_cast<unsigned short>(fFullGridNumCols);
        fMaximalIsland.fHeight = static_cast<unsigned short>(fFullGridNumRows);
    }
    // AllocGrid must come first: MakeGrid falls back on fLargestIsl and checks the island's size
    // against fNodesCapacity.
    fLargestIsl = AllocGrid();
    MakeGrid();
    // The island chunk may have been set before the map; its nodes can then be filled now.
    TryStartup();
}

WGridIsland* WGridMaker::AllocGrid()
{
    const UGroup* cdat = CDat(fMapGroup);
    if (cdat == nullptr) return nullptr;
    WGridIsland* largest = nullptr;
    const int count = cdat->DataCountType(kWGridTag_IslandType);
    for (int i = 0; i < count; ++i) {
        WGridIsland* island = IslandRecord(cdat, i);
        if (island == nullptr) continue;
        // Only a strictly larger island replaces the best so far: the first of equals wins.
        if (largest == nullptr || Area(*island) > Area(*largest)) largest = island;
    }
    if (fNodesMemory == nullptr && largest != nullptr) {
        fNodesCapacity = Area(*largest);
        fNodesMemory = new (kMemCategory_Physics, "WGrid", 0) WGridNode*[fNodesCapacity];
    }
    return largest;
}

void WGridMaker::MakeGrid()
{
    if (fGrid != nullptr) return;
    // With no island set the section number is -1, which no 16-bit fID equals, so the grid is laid
    // out for the largest island.
    const WGridIsland* island = FindGridIsland(fMapGroup, fIslandSectionNumber);
    if (island == nullptr) island = fLargestIsl;
    if (island == nullptr) return;
    // The node storage is sized once, for the first map's largest island.
    if (Area(*island) > fNodesCapacity) {
        OSReport("WGridMaker: island %d of %d x %d cells does not fit the grid's %u cells\n", island->fID,
                 island->fWidth, island->fHeight, fNodesCapacity);
        return;
    }
    // Columns run along x and rows along z. With cells of 50 m, an island at column 4 and row 2
    // starts 200 m along x and 100 m along z from the full grid's corner.
    UMath::Vector4 min = fFullGridMin;
    min.x += static_cast<float>(island->fOriginCol) * fFullGridEdgeSize;
    min.z += static_cast<float>(island->fOriginRow) * fFullGridEdgeSize;
    fGrid = new (kMemCategory_Physics, "WGrid", 0) WGrid(min, island->fHeight, island->fWidth, fFullGridEdgeSize,
                                                        fNodesMemory);
    fIsland = island;
}

void WGridMaker::SetIslandGroup(const UGroup* island, int section)
{
    if (island == fIslandGroup) return;
    // Another island than the current one was unloaded.
    if (island == nullptr && section != fIslandSectionNumber) return;
    // A grid covers the cells of one island, so a change needs a new one. The section number must
    // be stored before TryStartup, since MakeGrid finds the island by it.
    DeleteGrid();
    fIslandGroup = island;
    fIslandSectionNumber = section;
    TryStartup();
}

void WGridMaker::TryStartup()
{
    // A running grid returns here, so the callbacks run once per population and not at each call.
    if (GridInitializedAndPopulated(nullptr)) return;
    if (fMapGroup != nullptr && fGrid == nullptr) MakeGrid();
    if (fIslandGroup != nullptr && fIsland != nullptr && fGrid != nullptr)
        fGrid->PopulateNodes(fIslandGroup, fIsland, static_cast<int>(fFullGridNumCols));
    if (GridInitializedAndPopulated(nullptr)) RunCallBacks();
}

void WGridMaker::RunCallBacks()
{
    // Every start-up runs every callback again; the list is never emptied.
    for (unsigned int i = 0; i < fWaitingOnInitCallBacks.size(); ++i) fWaitingOnInitCallBacks[i]();
}
