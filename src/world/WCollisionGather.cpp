// Gathering the static world around a point or along a segment: instances,
// world object boxes, triangles and barriers.
#include <new>

#include "core/Korb.hpp"
#include "world/SceneryGroup.h"
#include "world/WCollisionAssets.h"
#include "world/WCollisionMgr.h"
#include "world/WInstanceSpace.h"
#include "world/WGrid.h"
#include "world/WGridMaker.h"
#include "world/WWorldMath.h"

namespace {
// Collects static collision data near a point or segment in stages: the grid yields node indices,
// the nodes yield instance and object handles, and the instances found feed the triangle and
// barrier searches. Both instance searches pass their handles through Admit, which relies on a
// stamp count shared by every manager, so one gathering has to finish before another starts.
// Objects take a separate path without stamps. Results are added to whatever the caller's list
// already holds, and without a grid the grid searches add nothing.
const WGrid* Grid() { return WGridMaker::fgGridMaker != nullptr ? WGridMaker::fgGridMaker->fGrid : nullptr; }

const WGridNode* Node(const WGrid& grid, unsigned int index)
{
    // The nodes lie in one array of rows times columns: with 4 rows of 5, index 19 is the last one
    // accepted. Callers test for null, which also covers an empty slot.
    return index < grid.fNumRows * grid.fNumCols ? grid.fNodes[index] : nullptr;
}

UMath::Vector3 XYZ(const UMath::Vector4& v) { return {v.x, v.y, v.z}; }

// Calls f(instance handle) for every instance index of the listed nodes, static then dynamic.
template <typename F>
void ForEachInstanceHandle(const WGrid& grid, const WCollisionMgr::NodeIndList& nodes, F f)
{
    for (unsigned int n = 0; n < nodes.size(); ++n) {
        const WGridNode* node = Node(grid, nodes[n]);
        if (node == nullptr) continue;
        WGridNode::iterator it(node, WGrid_kInstance);
        while (const unsigned int* ind = it.GetIndPtr()) f(*ind);
    }
}

// pt outside the edge a -> b of a face of orientation w by r or more.
bool BeyondEdge(const UMath::Vector3& a, const UMath::Vector3& b, const UMath::Vector3& pt, float w, float r)
{
    // w carries the sign of the face's own winding, so the product is positive on the inner side
    // whichever way the face is wound: -2 against w = -6 gives 12. Only a point on or outside the
    // edge line goes on to the distance test.
    if (PtDir(a, b, pt) * w > 0.0f) return false;
    UMath::Vector3 nearest;
    WWorldMath::NearestPointLine2D3(pt, a, b, nearest);
    return XZDistSq(pt, nearest) >= r * r;
}
}  // namespace

// Walks back from the end past farther entries: a new 4 put into 1, 4, 4, 9 passes the 9 and lands
// just before it. This relies on the list being in order already.
void WCollisionBarrierList::InsertByDistance(const WCollisionBarrierListEntry& e)
{
    iterator at = end();
    while (at != begin() && (at - 1)->fDistanceToSq > e.fDistanceToSq) --at;
    insert(at, e);
}

void WCollisionTriList::add_tri(const WCollisionTri& tri)
{
    // The 22nd triangle opens a second block. Each block reserved its full room when it was built,
    // so filling it never reallocates, and growth of the outer list moves only block pointers.
    if (mCurrBlock == nullptr || mCurrBlock->size() >= WCollisionTriBlock::kTris) {
        mCurrBlock = new (kMemCategory_Render, "WCollisionTriBlock", 0) WCollisionTriBlock;
        push_back(mCurrBlock);
    }
    mCurrBlock->push_back(tri);
}

void WCollisionTriList::clear_all()
{
    // The list owns its blocks, so triangle pointers taken from it end here.
    for (WCollisionTriBlock* block : *this) delete block;
    clear();
    // Left set, this would make the next add_tri write into a deleted block.
    mCurrBlock = nullptr;
}

unsigned int WCollisionTriList::NumTris() const
{
    unsigned int n = 0;
    for (const WCollisionTriBlock* block : *this) n += block->size();
    return n;
}

const WCollisionInstance* WCollisionMgr::Admit(unsigned int handle) const
{
    const WCollisionAssets* assets = WCollisionAssets::sWCollisionAssets;
    if (assets == nullptr) return nullptr;
    // The cast is needed because the stamp is written into the shared instance record itself.
    WCollisionInstance* inst = const_cast<WCollisionInstance*>(assets->Instance(handle));
    if (inst == nullptr) return nullptr;
    // Group 0 means no group and passes. The range test has to come first, as the number then
    // indexes the table.
    if (inst->fGroupNumber != 0 &&
        (inst->fGroupNumber >= kMaxSceneryGroups || SceneryGroupEnabledTable[inst->fGroupNumber] == 0))
        return nullptr;
    if (inst->fCollisionArticle == nullptr || (inst->fFlags & fSurfaceExclusionMask) != 0) return nullptr;
    // An instance listed by several grid nodes is met several times; the stamp lets it through
    // once per gathering.
    if (inst->fIterStamp == fIterCount) return nullptr;
    inst->fIterStamp = fIterCount;  // before the reach test: a rejected instance is not tried again
    return inst;
}

void WCollisionMgr::GetInstanceList(WCollisionInstanceCacheList& list, const UMath::Vector3& pt, float radius, bool)
{
    const WGrid* grid = Grid();
    if (grid == nullptr) return;
    // The index list is a member reused between calls, and is emptied again once the search is
    // done.
    grid->FindNodes(pt, radius, nodeInds1);
    GetInstanceListGuts(list, nodeInds1, pt, radius);
    nodeInds1.clear();
}

void WCollisionMgr::GetInstanceListGuts(WCollisionInstanceCacheList& list, const NodeIndList& nodes,
                                        const UMath::Vector3& pt, float radius)
{
    const WGrid* grid = Grid();
    if (grid == nullptr) return;
    // A new count makes the stamps of the previous gathering stale. Without this step Admit would
    // refuse everything that gathering had examined.
    ++fIterCount;
    ForEachInstanceHandle(*grid, nodes, [&](unsigned int handle) {
        const WCollisionInstance* inst = Admit(handle);
        if (inst == nullptr) return;
        UMath::Vector3 p;
        inst->CalcPosition(p);
        // A tilted instance can lean out past its upright radius, so its spherical one is used
        // instead.
        const float reach = inst->IsFullyRotated() ? inst->CalcSphericalRadius() : inst->fInvPosRadius.w;
        const float r = radius + reach;
        // With radius 5 and reach 3, an instance 8 away horizontally is left out, since 64 is not
        // below 64. Once the list is full, further instances are dropped without notice.
        if (XZDistSq(p, pt) < r * r && list.size() < list.GetMaxCapacity()) list.push_back(inst);
    });
}

void WCollisionMgr::GetInstanceList(WCollisionInstanceCacheList& list, const UMath::Vector4* segment)
{
    const WGrid* grid = Grid();
    if (grid == nullptr) return;
    grid->FindNodes(segment, nodeInds2);
    GetInstanceListGuts(list, nodeInds2, segment);
    nodeInds2.clear();
}

void WCollisionMgr::GetInstanceListGuts(WCollisionInstanceCacheList& list, const NodeIndList& nodes,
                                        const UMath::Vector4* segment)
{
    const WGrid* grid = Grid();
    if (grid == nullptr) return;
    ++fIterCount;
    const UMath::Vector3 a = XYZ(segment[0]), b = XYZ(segment[1]);
    const float yMin = a.y < b.y ? a.y : b.y, yMax = a.y < b.y ? b.y : a.y;
    float invLenSq = 0.0f;
    UMath::Vector3 d;
    // Depends on the segment alone, so it is worked out once and used for each instance.
    NearPtLinePerSegXZ(a, b, invLenSq, d);
    ForEachInstanceHandle(*grid, nodes, [&](unsigned int handle) {
        const WCollisionInstance* inst = Admit(handle);
        if (inst == nullptr) return;
        UMath::Vector3 w;
        inst->CalcPosition(w);
        UMath::Vector3 q{0.0f, 0.0f, 0.0f};
        NearPtLineXZ(w, a, invLenSq, d, q);
        const float reach = inst->fInvPosRadius.w;
        // The negated form also refuses a distance that is not a number.
        if (!(XZDistSq(w, q) < reach * reach)) return;
        // At height 10 with fHeight 3 the slab runs from 7 to 13, and a segment spanning 13 to 20
        // only touches it and is refused. Fully rotated instances skip this test, as the slab
        // assumes an upright one.
        if (!inst->IsFullyRotated() && !(yMin < w.y + inst->fHeight && yMax > w.y - inst->fHeight)) return;
        if (list.size() < list.GetMaxCapacity()) list.push_back(inst);
    });
}

void WCollisionMgr::GetObjectList(WCollisionObjectList& list, const UMath::Vector3& pt, float radius)
{
    const WGrid* grid = Grid();
    if (grid == nullptr) return;
    grid->FindNodes(pt, radius, nodeInds4);
    list.reserve(list.size() + 16);
    GetObjectListGuts(list, nodeInds4, pt, radius);
    nodeInds4.clear();
}

void WCollisionMgr::GetObjectListGuts(WCollisionObjectList& list, const NodeIndList& nodes, const UMath::Vector3& pt,
                                      float radius)
{
    const WGrid* grid = Grid();
    const WCollisionAssets* assets = WCollisionAssets::sWCollisionAssets;
    // Tested once here, because the loop below uses the assets for each handle.
    if (grid == nullptr || assets == nullptr) return;
    for (unsigned int n = 0; n < nodes.size(); ++n) {
        const WGridNode* node = Node(*grid, nodes[n]);
        if (node == nullptr) continue;
        WGridNode::iterator it(node, WGrid_kObject);
        while (const unsigned int* handle = it.GetIndPtr()) {
            const WCollisionObject* o = assets->Object(*handle);
            // A prop of a disabled collision scene carries 0x20 and no longer collides.
            if (o == nullptr || (o->fFlags & 0x20) != 0) continue;
            const float r = radius + o->fPosRadius.w;
            // The distance is horizontal only, so a box far above or below the point is listed as
            // well.
            if (XZDistSq(XYZ(o->fPosRadius), pt) < r * r && o->fType == 0) list.push_back(o);
        }
    }
}

void WCollisionMgr::GetTriList(const WCollisionInstanceCacheList& instances, const UMath::Vector3& pt, float radius,
                               WCollisionTriList& tris)
{
    const AABB box(pt, radius);
    for (unsigned int i = 0; i < instances.size(); ++i) {
        const WCollisionInstance& inst = *instances[i];
        const WCollisionArticle* article = inst.fCollisionArticle;
        if (article == nullptr) continue;
        UMath::Matrix4 m;
        inst.MakeMatrix(m, true);
        const UMath::Vector3 local = WInstanceToLocal(m, pt);
        for (unsigned int s = 0; s < article->fNumStrips; ++s) {
            const WCollisionStripSphere& sphere = *article->GetStripSphere(s);
            // The sphere radius is stored in sixteenths: 40 stands for 2.5, and with a query
            // radius of 2 the reach is 4.5.
            const float reach = sphere.fRadius / 16.0f + radius;
            if (!(XZDistSq(sphere.fPos, local) < reach * reach)) continue;
            const WCollisionStrip& strip = *article->GetStrip(sphere);
            // The faces come out in article space around the sphere's centre;
            // each point goes through the whole instance transform so that
            // turned instances carry their triangles where they stand.
            WCollisionTri face;
            for (unsigned int f = 0; f < strip.NumFaces(); ++f) {
                // Each later face is built on from the one before, so the faces must be made in
                // order and face must stay in article space between rounds.
                if (f == 0)
                    strip.MakeFace(0, sphere.fPos, face);
                else
                    strip.MakeNextFace(f, sphere.fPos, face);
                // The transform goes into a copy; changing face itself would spoil the next
                // MakeNextFace.
                WCollisionTri world = face;
                world.fPt0 = WInstanceToWorld(m, face.fPt0);
                world.fPt1 = WInstanceToWorld(m, face.fPt1);
                world.fPt2 = WInstanceToWorld(m, face.fPt2);
                // This brings height into the choice, which the sphere and edge distances, being
                // horizontal, leave out.
                if (!AABB(world.fPt0, world.fPt1, world.fPt2).Overlap(box)) continue;
                const float w = PtDir(world.fPt0, world.fPt1, world.fPt2);
                // One edge with the point outside it by the radius or more is enough to drop the
                // face.
                if (BeyondEdge(world.fPt0, world.fPt1, pt, w, radius) ||
                    BeyondEdge(world.fPt1, world.fPt2, pt, w, radius) ||
                    BeyondEdge(world.fPt2, world.fPt0, pt, w, radius))
                    continue;
                world.fSurfaceRef = article->GetSurface(world.fSurface.fSurface);
                tris.add_tri(world);
            }
        }
    }
}

void WCollisionMgr::GetBarrierList(WCollisionBarrierList& list, const WCollisionInstanceCacheList& instances,
                                   const UMath::Vector3& pt, float radius)
{
    list.reserve(list.size() + 21);
    for (unsigned int i = 0; i < instances.size(); ++i) {
        const WCollisionInstance& inst = *instances[i];
        const WCollisionArticle* article = inst.fCollisionArticle;
        // Tested again although Admit does so, since the instances may come from a manager with
        // another exclusion mask.
        if ((inst.fFlags & fSurfaceExclusionMask) != 0 || article == nullptr || article->fNumEdges == 0) continue;
        UMath::Matrix4 m;
        inst.MakeMatrix(m, true);
        const UMath::Vector3 local = WInstanceToLocal(m, pt);
        for (unsigned int k = 0; k < article->fNumEdges; ++k) {
            const WCollisionBarrier& b = *article->GetBarrier(k);
            if ((b.fSurface.fFlags & fSurfaceExclusionMask) != 0) continue;
            const float d2 = b.DistSq(local);
            // With the point at height 2 and radius 1, a wall must start below 3 and reach up to
            // at least 1.
            if (!(d2 < radius * radius && b.YBot() < local.y + radius && local.y - radius <= b.YTop())) continue;
            WCollisionBarrierListEntry e;
            // A copy, so moving the end points to world space leaves the article's shared barrier
            // as it was.
            e.fB = b;
            e.fB.fPt0 = WInstanceToWorld(m, b.fPt0);
            e.fB.fPt1 = WInstanceToWorld(m, b.fPt1);
            e.fSurfaceRef = article->GetSurface(b.fSurface.fSurface);
            // The distance was measured in article space and serves as the sort key.
            e.fDistanceToSq = d2;
            list.InsertByDistance(e);
        }
    }
}
