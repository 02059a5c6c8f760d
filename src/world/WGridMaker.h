// The world grid maker: builds the live grid from the world map's layout and
// the current island chunk, and tells waiting parties when it is ready.
#pragma once

#include "core/containers/XVector.h"
#include "core/umath/UMathTypes.h"
#include "world/WGrid.h"

class WGridMaker {
public:
    typedef void (*CallBack)();

    static inline WGridMaker* fgGridMaker = nullptr;  // null when none

    // Creates the grid maker when there is none.
    static void Init();
    static void Shutdown();
    // True when the grid maker has a grid with nodes from an island; the
    // position is not looked at.
    static bool GridInitializedAndPopulated(const UMath::Vector3* position);
    // The island record of the section in the map, or null.
    static const WGridIsland* FindGridIsland(const UGroup* mapRoot, int section);

    WGridMaker();
    ~WGridMaker();
    WGridMaker(const WGridMaker&) = delete;
    WGridMaker& operator=(const WGridMaker&) = delete;

    void SetMapGroup(const UGroup* root);
    void SetIslandGroup(const UGroup* island, int section);
    // Loading does not depend on where the cars start.
    void SetStartPos(const UMath::Vector3&) {}

    void TryStartup();
    void RunCallBacks();
    // The largest island of the map; allocates the node storage for it once.
    WGridIsland* AllocGrid();
    void MakeGrid();

    WGrid* fGrid = nullptr;
    const UGroup* fMapGroup = nullptr;
    const UGroup* fIslandGroup = nullptr;
    int fIslandSectionNumber = -1;
    const WGridIsland* fIsland = nullptr;
    WGridIsland* fLargestIsl = nullptr;
    bool fStartPosSet = false;
    UMath::Vector3 fStartPos = {0.0f, 0.0f, 0.0f};
    UMath::Vector4 fFullGridMin = {0.0f, 0.0f, 0.0f, 0.0f};
    unsigned int fFullGridNumRows = 0;
    unsigned int fFullGridNumCols = 0;
    float fFullGridEdgeSize = 0.0f;
    WGridIsland fMaximalIsland = WGridIsland(WGridIsland::kMaximalID);
    WGridNode** fNodesMemory = nullptr;
    unsigned int fNodesCapacity = 0;  // node pointers in fNodesMemory
    xcore::xvector<CallBack, _kCategoryIndex_Physics, 0> fWaitingOnInitCallBacks;

private:
    void DeleteGrid();
};
