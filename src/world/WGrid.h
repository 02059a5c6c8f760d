// The world grid: a uniform square grid over the x-z plane of one island of
// the track. Each cell (node) lists, by element type, the collision
// instances, triggers, collision objects and road segments touching it:
// static indices in place in the island chunk, dynamic ones in a per-node
// list.
#pragma once

#include "core/CoreTypes.h"
#include "core/containers/UTLVector.h"
#include "core/containers/XMap.h"
#include "core/umath/UMathTypes.h"

class UGroup;

enum WGridNode_ElemType : unsigned int {
    WGrid_kInstance = 0,     // collision instance handle
    WGrid_kTrigger = 1,      // address of a WTrigger
    WGrid_kObject = 2,       // collision object handle
    WGrid_kRoadSegment = 3,  // road segment number
    WGrid_kElemTypeCount = 4,
};

// Tags of the grid in the world map and in island chunks.
constexpr unsigned int kWGridTag_CDat = 0x43446174;        // "CDat"
constexpr unsigned int kWGridTag_CGrd = 0x43477264;        // "CGrd"
constexpr unsigned int kWGridTag_IslandType = 0x636C2020;  // "cl  "
constexpr unsigned int kWGridTag_Island = 0x636C0000;      // "cl" | island number
constexpr unsigned int kWGridTag_CGcn = 0x4347636E;        // "CGcn"
constexpr unsigned int kWGridChunk_Map = 0x0003B800;
constexpr unsigned int kWGridChunk_Island = 0x0003B802;

// The full grid's layout ("CGrd").
struct WGridLayout {
    UMath::Vector4 fMin;  // minimum corner (x and z used)
    float fEdgeSize;      // metres
    unsigned int fPad;
    unsigned int fNumRows;
    unsigned int fNumCols;
};
static_assert(sizeof(WGridLayout) == 32);

// A rectangle of cells with its own chunk of nodes.
struct WGridIsland {
    static constexpr unsigned short kMaximalID = 0xFFFF;  // the whole grid

    unsigned short fID;  // section number of the island's chunk
    unsigned short fOriginRow;
    unsigned short fOriginCol;
    unsigned short fWidth;   // columns
    unsigned short fHeight;  // rows

    WGridIsland() = default;
    explicit WGridIsland(unsigned short id) : fID(id), fOriginRow(0xFFFF), fOriginCol(0xFFFF), fWidth(0), fHeight(0) {}
    WGridIsland(unsigned short id, unsigned short row, unsigned short col, unsigned short width, unsigned short height)
        : fID(id), fOriginRow(row), fOriginCol(col), fWidth(width), fHeight(height)
    {
    }
};
static_assert(sizeof(WGridIsland) == 10);

struct WGridNodeElem {
    unsigned int fInd;
    WGridNode_ElemType fType;
};

class WGridNodeElemList : public xcore::xlist<WGridNodeElem, _kCategoryIndex_Physics, 0> {};

// One cell's record in the island chunk, followed by its index lists.
struct WGridNode {
    static constexpr unsigned int kHeaderSize = 20;

    WGridNodeElemList* fDynElems;  // 0 in the file
    unsigned short fNodeInd;       // index in the full grid
    unsigned short fIsland;
    unsigned char fElemCounts[WGrid_kElemTypeCount];
    unsigned short fElemOffsets[WGrid_kElemTypeCount];  // from byte 20 of the node

    unsigned int TotalSize() const;
    const unsigned int* GetElemTypePtr(WGridNode_ElemType type) const
    {
        return reinterpret_cast<const unsigned int*>(reinterpret_cast<const char*>(this) + kHeaderSize +
                                                     fElemOffsets[type]);
    }
    // True when the static list of the type holds ind.
    bool HasStatic(unsigned int ind, WGridNode_ElemType type) const;
    void AddDynamic(unsigned int ind, WGridNode_ElemType type);
    void RemoveDynamic(unsigned int ind, WGridNode_ElemType type);
    // Deletes the dynamic list.
    void ShutDown();

    // The indices of one type: the static ones in stored order, then the
    // dynamic ones in order of addition.
    class iterator {
    public:
        iterator(const WGridNode* node, WGridNode_ElemType type);
        // The next index, or null when done.
        const unsigned int* GetIndPtr();

    private:
        WGridNode_ElemType fType;
        const WGridNode* fNode;
        unsigned int fStaticLeft;
        const unsigned int* fStaticNext;
        bool fLive;
        bool fDynamicBegun;
        WGridNodeElemList::const_iterator fDynamicPos;
    };
};
static_assert(sizeof(WGridNode) == 20);

// Node index lists of the queries. Gatherings stop when a list is full.
typedef UTL::Vector<unsigned int, 16> WGridNodeList;

class WGrid {
public:
    static constexpr int iMaxNumNodes = 100;  // cells of one segment walk
    static constexpr unsigned int kMaxBoxSpan = 20;

    WGrid(const UMath::Vector4& min, unsigned int rows, unsigned int cols, float edge, WGridNode** nodes);
    ~WGrid();
    WGrid(const WGrid&) = delete;
    WGrid& operator=(const WGrid&) = delete;

    void PopulateNodes(const UGroup* islandGroup, const WGridIsland* island, int fullCols);
    void UnPopulateNodes();

    void GetRowCol(const UMath::Vector3& pos, unsigned int& row, unsigned int& col) const;
    void GetRowCol(unsigned int index, unsigned int& row, unsigned int& col) const;
    // Values beyond a count clamp to its last cell, negative ones to 0.
    void RangeCheckROWCOL(unsigned int& row, unsigned int& col) const;
    WGridNode* GetNode(unsigned int row, unsigned int col) const;
    // Whether a point lies over the grid (x and z within its cells), at a
    // height no farther from 0 than the grid's longer side; false for any
    // coordinate that is not a finite number.
    bool Contains(const UMath::Vector3& pos) const;

    // Append node indices of this grid to out (not emptied first).
    void FindNodes(const UMath::Vector3& centre, float radius, WGridNodeList& out) const;
    void FindNodesBox(const UMath::Vector4* corners, WGridNodeList& out) const;
    void FindNodes(const UMath::Vector4* segment, WGridNodeList& out) const;

    // Takes ind out of the nodes around old and enters it in those around new (either may be null).
    void AddOrMoveDynamicElem(const UMath::Vector4* oldPosRad, const UMath::Vector4* newPosRad,
                              WGridNode_ElemType type, unsigned int ind);

    UMath::Vector4 fMin;
    float fEdgeSize;
    float fInvEdgeSize;
    unsigned int fNumRows;
    unsigned int fNumCols;
    WGridNode** fNodes;
    bool fAllocatedNodesLocally;
    bool fNodesPopulated;

private:
    int CellX(float x) const;
    int CellZ(float z) const;
    bool Outside(int col, int row) const;
};
