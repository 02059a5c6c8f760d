// The live world grid: cells of positions, box and segment gatherings, node
// population from an island chunk, and the nodes' dynamic entries.
#include "world/WGrid.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/ConsoleArith.h"
#include "core/memory/MemoryOperators.h"
#include "core/tagged/UGroup.h"
#include "world/WCollisionPack.h"

namespace {

// Appends unless the list is full; false when it is.
bool Append(WGridNodeList& out, unsigned int index)
{
    // Callers treat a false result differently: the box gathering stops there, while the segment
    // walk carries on without storing.
    if (out.size() >= out.GetMaxCapacity()) return false;
    out.push_back(index);
    return true;
}

// A gathering list with room for a whole box query (21 x 21 cells).
typedef UTL::FixedVector<unsigned int, (WGrid::kMaxBoxSpan + 1) * (WGrid::kMaxBoxSpan + 1), 16> WGridAllNodes;

}  // namespace

// ---- nodes -----------------------------------------------------------------------

unsigned int WGridNode::TotalSize() const
{
    // Counts the static indices of all types, four bytes each, and leaves out the dynamic ones,
    // which live in a separate list. PopulateNodes steps from node to node by this size, so the
    // counts must match the data.
    unsigned int n = 0;
    for (unsigned char c : fElemCounts) n += c;
    return kHeaderSize + 4 * n;
}

bool WGridNode::HasStatic(unsigned int ind, WGridNode_ElemType type) const
{
    const unsigned int* p = GetElemTypePtr(type);
    for (unsigned int i = 0; i < fElemCounts[type]; ++i)
        if (p[i] == ind) return true;
    return false;
}

void WGridNode::AddDynamic(unsigned int ind, WGridNode_ElemType type)
{
    // The list is made on first use and then kept, even when emptied, until ShutDown. Duplicates
    // are not checked for: adding the same element twice stores two entries.
    if (fDynElems == nullptr) fDynElems = new (kMemCategory_Physics, "WGridNodeElemList", 0) WGridNodeElemList;
    fDynElems->push_back(WGridNodeElem{ind, type});
}

void WGridNode::RemoveDynamic(unsigned int ind, WGridNode_ElemType type)
{
    if (fDynElems == nullptr) return;
    for (auto it = fDynElems->begin(); it != fDynElems->end(); ++it) {
        // One list holds every type, so the number alone does not identify an element. Only the
        // first match goes, and returning at once avoids using the erased iterator.
        if (it->fInd == ind && it->fType == type) {
            fDynElems->erase(it);
            return;
        }
    }
}

void WGridNode::ShutDown()
{
    // The node itself lies in the chunk's data and is not freed; only its list was allocated.
    delete fDynElems;
    fDynElems = nullptr;
}

WGridNode::iterator::iterator(const WGridNode* node, WGridNode_ElemType type)
    : fType(type), fNode(node), fStaticLeft(node->fElemCounts[type]), fStaticNext(nullptr), fLive(false),
      fDynamicBegun(false)
{
    if (fStaticLeft != 0) {
        fLive = true;
        fStaticNext = node->GetElemTypePtr(type);
    }
    // fDynamicPos is set only when a list exists, and it points into that list. Nothing may be
    // added to or removed from the node's dynamic elements while an iterator is in use.
    if (node->fDynElems != nullptr) {
        fDynamicPos = node->fDynElems->begin();
        fLive = true;
    }
}

const unsigned int* WGridNode::iterator::GetIndPtr()
{
    if (!fLive) return nullptr;
    // Static indices come first, straight from the node's array, then the dynamic entries of the
    // wanted type. Null ends the walk, and clearing fLive makes further calls return null too.
    if (!fDynamicBegun && fStaticLeft != 0) {
        --fStaticLeft;
        return fStaticNext++;
    }
    fDynamicBegun = true;
    const WGridNodeElemList* list = fNode->fDynElems;
    if (list != nullptr) {
        while (fDynamicPos != list->end() && fDynamicPos->fType != fType) ++fDynamicPos;
        if (fDynamicPos != list->end()) return &(fDynamicPos++)->fInd;
    }
    fLive = false;
    return nullptr;
}

// ---- the grid --------------------------------------------------------------------

WGrid::WGrid(const UMath::Vector4& min, unsigned int rows, unsigned int cols, float edge, WGridNode** nodes)
    : fMin(min), fEdgeSize(edge), fInvEdgeSize(1.0f / edge), fNumRows(rows), fNumCols(cols), fNodes(nodes),
      fAllocatedNodesLocally(false), fNodesPopulated(false)
{
    if (fNodes == nullptr) {
        fNodes = new (kMemCategory_System, "WGrid", 0) WGridNode*[rows * cols];
        fAllocatedNodesLocally = true;
    }
    // A caller's array is cleared as well, so it must have rows * cols slots. It stays the
    // caller's to free.
    for (unsigned int i = 0; i < rows * cols; ++i) fNodes[i] = nullptr;
}

WGrid::~WGrid()
{
    UnPopulateNodes();
    if (fAllocatedNodesLocally) delete[] fNodes;
}

void WGrid::PopulateNodes(const UGroup* islandGroup, const WGridIsland* island, int fullCols)
{
    const UGroup* arti = islandGroup->GroupLocateTag(kWCollisionTag_Arti);
    if (arti == nullptr || arti == islandGroup->GroupEnd()) return;
    const UData* cgcn = arti->DataLocateTag(kWGridTag_CGcn);
    if (cgcn == nullptr || cgcn == arti->DataEnd()) return;
    char* p = static_cast<char*>(const_cast<void*>(cgcn->GetDataConst()));
    for (unsigned int i = 0; i < cgcn->fCount; ++i) {
        WGridNode* node = reinterpret_cast<WGridNode*>(p);
        // Nodes vary in size and lie back to back, so the step comes before the filters; otherwise
        // a skipped node would stall the walk.
        p += node->TotalSize();
        if (island->fID != node->fIsland && island->fID != WGridIsland::kMaximalID) continue;
        // fNodeInd counts cells over the full grid, fullCols wide. With fullCols 100 and an island
        // origin at row 10, column 30, index 1234 is row 12, column 34, and lands in local row 2,
        // column 4.
        const int q = node->fNodeInd / fullCols;
        const int row = q - island->fOriginRow;
        const int col = node->fNodeInd - q * fullCols - island->fOriginCol;
        if (row < 0 || row >= island->fHeight || col < 0 || col >= island->fWidth) continue;
        // The checks above use the island's size, not the grid's, so this grid must be at least as
        // large. The slot points into the chunk, which must stay loaded until UnPopulateNodes has
        // run.
        fNodes[row * fNumCols + col] = node;
        fNodesPopulated = true;
    }
}

void WGrid::UnPopulateNodes()
{
    if (!fNodesPopulated) return;
    for (unsigned int i = 0; i < fNumRows * fNumCols; ++i) {
        if (fNodes[i] == nullptr) continue;
        fNodes[i]->ShutDown();
        fNodes[i] = nullptr;
    }
    fNodesPopulated = false;
}

void WGrid::RangeCheckROWCOL(unsigned int& row, unsigned int& col) const
{
    // A negative cell number arrives as a huge unsigned value and goes to 0, while one past the
    // far edge goes to the last cell. With 20 columns, -1 gives 0 and 25 gives 19.
    if (col >= fNumCols) col = col >= 0x7FFFFFFFu ? 0 : fNumCols - 1;
    if (row >= fNumRows) row = row >= 0x7FFFFFFFu ? 0 : fNumRows - 1;
}

void WGrid::GetRowCol(const UMath::Vector3& pos, unsigned int& row, unsigned int& col) const
{
    col = static_cast<unsigned int>(FloatToInt32Sat((pos.x - fMin.x) * fInvEdgeSize));
    row = static_cast<unsigned int>(FloatToInt32Sat((pos.z - fMin.z) * fInvEdgeSize));
    // A position off the grid therefore gets the nearest edge cell with no sign of it; Contains
    // tells whether it was inside.
    RangeCheckROWCOL(row, col);
}

void WGrid::GetRowCol(unsigned int index, unsigned int& row, unsigned int& col) const
{
    row = index / fNumCols;
    col = index - row * fNumCols;
    RangeCheckROWCOL(row, col);
}

WGridNode* WGrid::GetNode(unsigned int row, unsigned int col) const
{
    RangeCheckROWCOL(row, col);
    // Null for a cell that received no node.
    return fNodes[row * fNumCols + col];
}

void WGrid::FindNodes(const UMath::Vector3& centre, float radius, WGridNodeList& out) const
{
    const UMath::Vector4 corners[2] = {{centre.x - radius, 0.0f, centre.z - radius, 0.0f},
                                       {centre.x + radius, 0.0f, centre.z + radius, 0.0f}};
    FindNodesBox(corners, out);
}

void WGrid::FindNodesBox(const UMath::Vector4* corners, WGridNodeList& out) const
{
    unsigned int row0, col0, row1, col1;
    GetRowCol(UMath::Vector3{corners[0].x, corners[0].y, corners[0].z}, row0, col0);
    GetRowCol(UMath::Vector3{corners[1].x, corners[1].y, corners[1].z}, row1, col1);
    if (row0 > row1) std::swap(row0, row1);
    if (col0 > col1) std::swap(col0, col1);
    // A box wider than 21 cells in one axis keeps only its first row or column there.
    if (row1 - row0 > kMaxBoxSpan) row1 = row0;
    if (col1 - col0 > kMaxBoxSpan) col1 = col0;
    RangeCheckROWCOL(row0, col0);
    RangeCheckROWCOL(row1, col1);
    // Both bounds are inclusive, so a box within one cell gives that cell. Cells are appended to
    // what the list already holds, without a check for duplicates.
    for (unsigned int col = col0; col <= col1; ++col)
        for (unsigned int row = row0; row <= row1; ++row)
            if (!Append(out, row * fNumCols + col)) return;
}

// Converts to an integer twice, where GetRowCol does so once, and does not clamp, so that Outside
// can still recognise a cell beyond the grid.
int WGrid::CellX(float x) const { return FloatToInt32Sat(fInvEdgeSize * static_cast<float>(FloatToInt32Sat(x - fMin.x))); }

int WGrid::CellZ(float z) const { return FloatToInt32Sat(fInvEdgeSize * static_cast<float>(FloatToInt32Sat(z - fMin.z))); }

bool WGrid::Contains(const UMath::Vector3& pos) const
{
    const float width = fEdgeSize * static_cast<float>(fNumCols), depth = fEdgeSize * static_cast<float>(fNumRows);
    const float x = pos.x - fMin.x, z = pos.z - fMin.z;
    // Written so that a NaN fails every comparison.
    return x >= 0.0f && x <= width && z >= 0.0f && z <= depth && std::fabs(pos.y) <= std::max(width, depth);
}

bool WGrid::Outside(int col, int row) const
{
    // The counts are cast to int because a negative cell compared with an unsigned count would
    // turn into a large positive number.
    return col < 0 || col >= static_cast<int>(fNumCols) || row < 0 || row >= static_cast<int>(fNumRows);
}

void WGrid::FindNodes(const UMath::Vector4* segment, WGridNodeList& out) const
{
    float px = segment[0].x, pz = segment[0].z;
    float qx = segment[1].x, qz = segment[1].z;
    float dx = qx - px, dz = qz - pz;
    int sc = CellX(px), sr = CellZ(pz);
    int ec = CellX(qx), er = CellZ(qz);
    // Keeps the divisions by dx and dz below finite for a segment running along one axis, or for
    // one of no length.
    if (std::fabs(dx) < 0.05f) dx = 0.05f;
    if (std::fabs(dz) < 0.05f) dz = 0.05f;
    const bool startOut = Outside(sc, sr), endOut = Outside(ec, er);
    // With both ends off the grid nothing is gathered, whatever lies between them.
    if (startOut && endOut) return;
    const float minX = fMin.x + 0.1f, maxX = fMin.x + static_cast<float>(fNumCols) * fEdgeSize - 0.1f;
    const float minZ = fMin.z + 0.1f, maxZ = fMin.z + static_cast<float>(fNumRows) * fEdgeSize - 0.1f;
    if (startOut) {
        // Walk back from the end onto the grid, 0.1 m inside its boundary.
        const float bx = -dx > 0.0f ? maxX : minX, bz = -dz > 0.0f ? maxZ : minZ;
        // Fractions of the segment at which each boundary is met; the smaller is met first. On a
        // grid from 0 to 100, going back from (50, 50) to (-50, 50), tx is 49.9 / 100 = 0.499 and
        // tz 998, so the start moves to x 0.1.
        const float tx = (bx - qx) / -dx, tz = (bz - qz) / -dz;
        if (tx < tz) {
            px = bx;
            pz = qz + tx * -dz;
        } else {
            px = qx + tz * -dx;
            pz = bz;
        }
        sc = CellX(px);
        sr = CellZ(pz);
    } else if (endOut) {
        const float bx = dx > 0.0f ? maxX : minX, bz = dz > 0.0f ? maxZ : minZ;
        const float tx = (bx - px) / dx, tz = (bz - pz) / dz;
        if (tx < tz) {
            qx = bx;
            qz = pz + tx * dz;
        } else {
            qx = px + tz * dx;
            qz = bz;
        }
        ec = CellX(qx);
        er = CellZ(qz);
    }

    // Remembers where this segment's cells begin, so that the fallback drops only those.
    const unsigned int first = out.size();
    const unsigned int cols = fNumCols;
    const unsigned int startCell = static_cast<unsigned int>(sr) * cols + static_cast<unsigned int>(sc);
    if (!Append(out, startCell)) return;
    int count = 1;
    const float len = std::sqrt(dx * dx + dz * dz);
    // Within one row or column, a segment no longer than a cell edge touches at most two cells,
    // its start and its end, so no walk is needed.
    if (len <= fEdgeSize && (sc == ec || sr == er)) {
        const unsigned int endCell = static_cast<unsigned int>(er) * cols + static_cast<unsigned int>(ec);
        if (endCell != startCell) Append(out, endCell);
        return;
    }

    // Too long a walk gives the cells around the segment's own first point
    // instead (what the list held before the walk stays). A full list stops
    // taking cells, not the walk.
    auto add = [&](int row, int col) {
        // Counts cells visited rather than stored, since Append may drop some. False tells the
        // walk to return, as the fallback has already filled the list.
        if (++count > iMaxNumNodes) {
            out.resize(first);
            FindNodes(UMath::Vector3{segment[0].x, segment[0].y, segment[0].z}, 1.0f, out);
            return false;
        }
        Append(out, static_cast<unsigned int>(row) * cols + static_cast<unsigned int>(col));
        return true;
    };

    const float ux = dx / len, uz = dz / len;
    // Reciprocals turn a gap to a grid line into metres along the segment. Nearly parallel to an
    // axis, the value is held at 10000, so that axis's next line seems far off.
    const float invX = std::fabs(ux) >= 0.0001f ? 1.0f / ux : 10000.0f;
    const float invZ = std::fabs(uz) >= 0.0001f ? 1.0f / uz : 10000.0f;
    const bool posX = ux >= 0.0f, posZ = uz >= 0.0f;
    // Grid lines at whole multiples of the edge in world coordinates.
    float nx = fEdgeSize * (posX ? std::ceil(px * fInvEdgeSize) : std::floor(px * fInvEdgeSize));
    // The next line ahead: with an edge of 50, z 130 gives 150 going up and 100 going down. These
    // lines match the cell borders only when fMin is a multiple of the edge as well.
    float nz = fEdgeSize * (posZ ? std::ceil(pz * fInvEdgeSize) : std::floor(pz * fInvEdgeSize));
    int col = sc, row = sr;
    // Each turn crosses the nearer line into a neighbouring cell, one axis at a time and never
    // diagonally. With tX 12 and tZ 30 the column changes; a tie changes the row. The loop ends
    // once either the column or the row is the end's.
    while (col != ec && row != er) {
        const float tX = invX * (nx - px), tZ = invZ * (nz - pz);
        if (tX < tZ) {
            px = nx;
            pz += tX * uz;
            col += posX ? 1 : -1;
            nx += posX ? fEdgeSize : -fEdgeSize;
        } else {
            pz = nz;
            px += tZ * ux;
            row += posZ ? 1 : -1;
            nz += posZ ? fEdgeSize : -fEdgeSize;
        }
        if (!add(row, col)) return;
    }
    // The rest in a straight line, stopping once past the end.
    if (col == ec) {
        // Compares by direction instead of testing for inequality, so an end row lying behind the
        // walk adds nothing rather than running on without reaching it.
        while (posZ ? row < er : row > er) {
            row += posZ ? 1 : -1;
            if (!add(row, col)) return;
        }
    } else {
        while (posX ? col < ec : col > ec) {
            col += posX ? 1 : -1;
            if (!add(row, col)) return;
        }
    }
}

void WGrid::AddOrMoveDynamicElem(const UMath::Vector4* oldPosRad, const UMath::Vector4* newPosRad,
                                 WGridNode_ElemType type, unsigned int ind)
{
    // Every existing node within the sphere (xyz centre, w radius).
    auto forEachNode = [this](const UMath::Vector4& s, auto&& f) {
        // Uses the roomy list, because a dropped cell would leave an element missing from a node,
        // or a stale entry behind in one.
        WGridAllNodes nodes;
        FindNodes(UMath::Vector3{s.x, s.y, s.z}, s.w, nodes);
        for (unsigned int index : nodes) {
            unsigned int row, col;
            GetRowCol(index, row, col);
            if (WGridNode* node = GetNode(row, col)) f(node);
        }
    };
    // The old sphere must be the one the element was last added with, since only the nodes it
    // covers are searched. A null old sphere only adds, and a null new one only removes.
    if (oldPosRad != nullptr) forEachNode(*oldPosRad, [&](WGridNode* node) { node->RemoveDynamic(ind, type); });
    if (newPosRad != nullptr) {
        forEachNode(*newPosRad, [&](WGridNode* node) {
            // An element the node already lists as static is skipped, or the iterator would return
            // it twice.
            if (!node->HasStatic(ind, type)) node->AddDynamic(ind, type);
        });
    }
}
