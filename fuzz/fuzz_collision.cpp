// Fuzz target: the collision world's chunks (world maps, collision packs and
// grid islands) loaded, their grid walked and queried, every instance's
// article unpacked face by face, the map's road network loaded and queried,
// then unloaded.
#include "FuzzSupport.h"
#include "core/chunk/bChunk.h"
#include "main/ChunkLoaders.h"
#include "world/WCollisionAssets.h"
#include "world/WCollisionPack.h"
#include "world/WGridMaker.h"
#include "world/WRoadNetwork.h"
#include "world/WRoadSpline.h"
#include "world/WWorld.h"

namespace {

bool IsWorldChunk(unsigned int id) { return id == kWGridChunk_Map || id == kWCollisionChunk_Pack || id == kWGridChunk_Island; }

float sSum = 0.0f;

void ExploreArticle(const WCollisionArticle* a)
{
    for (unsigned int s = 0; s < a->fNumStrips; ++s) {
        const WCollisionStripSphere& sphere = *a->GetStripSphere(s);
        const WCollisionStrip* strip = a->GetStrip(sphere);
        WCollisionTri tri;
        UMath::Vector3 n;
        for (unsigned int f = 0; f < strip->NumFaces(); ++f) {
            if (f == 0)
                strip->MakeFace(0, sphere.fPos, tri);
            else
                strip->MakeNextFace(f, sphere.fPos, tri);
            tri.GetNormal(&n);
            sSum += n.y + tri.MinY() + static_cast<float>(a->GetSurface(tri.fSurface.fSurface) != nullptr);
        }
    }
    for (unsigned int b = 0; b < a->fNumEdges; ++b) {
        const WCollisionBarrier* w = a->GetBarrier(b);
        sSum += w->DistSq({1, 2, 3}) + w->GetWidth() + static_cast<float>(a->GetSurface(w->fSurface.fSurface) != nullptr);
    }
}

void ExploreGrid()
{
    const WCollisionAssets* assets = WCollisionAssets::sWCollisionAssets;
    const WGrid* grid = WGridMaker::fgGridMaker != nullptr ? WGridMaker::fgGridMaker->fGrid : nullptr;
    if (assets == nullptr || grid == nullptr) return;
    for (unsigned int i = 0; i < grid->fNumRows * grid->fNumCols; ++i) {
        const WGridNode* node = grid->fNodes[i];
        if (node == nullptr) continue;
        for (unsigned int t = 0; t < WGrid_kElemTypeCount; ++t) {
            WGridNode::iterator it(node, static_cast<WGridNode_ElemType>(t));
            while (const unsigned int* h = it.GetIndPtr()) {
                if (t == WGrid_kInstance) {
                    if (const WCollisionInstance* inst = assets->Instance(*h)) {
                        UMath::Vector3 p;
                        inst->CalcPosition(p);
                        sSum += p.x + inst->CalcSphericalRadius();
                        if (inst->fCollisionArticle != nullptr) ExploreArticle(inst->fCollisionArticle);
                    }
                } else if (t == WGrid_kObject) {
                    if (const WCollisionObject* o = assets->Object(*h)) sSum += o->fPosRadius.w;
                }
            }
        }
    }
    UTL::FixedVector<unsigned int, 64, 16> nodes;
    const UMath::Vector4 seg[2] = {{grid->fMin.x - 5, 0, grid->fMin.z + 3, 0}, {grid->fMin.x + 500, 0, grid->fMin.z + 77, 0}};
    grid->FindNodes(seg, nodes);
    grid->FindNodes(UMath::Vector3{grid->fMin.x + 15, 0, grid->fMin.z + 15}, 30.0f, nodes);
    for (unsigned int index : nodes) {
        unsigned int row, col;
        grid->GetRowCol(index, row, col);
        sSum += static_cast<float>(grid->GetNode(row, col) != nullptr);
    }
}

// Every segment's points, spline and neighbours, and every node's junction queries.
void ExploreRoads()
{
    WRoadNetwork::Init();
    for (unsigned int i = 0; WRoadNetwork::fValid && i < WRoadNetwork::fNumSegments; ++i) {
        const WRoadSegment& s = WRoadNetwork::GetSegment(static_cast<int>(i));
        UMath::Vector3 p, v;
        WRoadNetwork::GetPointAndVecOnSegment(s, 0.5f, p, v);
        sSum += WRoadNetwork::fSplines[i].getClostestPointAndVecOnSpline({1, 2, 3}, p, v);
        sSum += WRoadNetwork::GetPointNearSegmentDist({4, 5, 6}, static_cast<int>(i));
        sSum += static_cast<float>(WRoadNetwork::GetNextRaceRouteSegment(s) != nullptr);
        sSum += static_cast<float>(WRoadNetwork::GetSegmentNumTrafficLanes(s));
        sSum += static_cast<float>(WRoadNetwork::GetSegmentTrafficLaneInd(s, 1));
        const WRoadNode& node = WRoadNetwork::GetNode(s.fNodeIndex[1]);
        const WRoadSegment* next[kRoadNodeMaxSegments];
        sSum += static_cast<float>(WRoadNetwork::GetNextSegments(node, static_cast<int>(i), next));
        sSum += static_cast<float>(WRoadNetwork::GetRightMostTrafficEntrance(s.fNodeIndex[1], static_cast<int>(i)));
    }
    WRoadNetwork::Shutdown();
}

}  // namespace

// Input: a chunk stream; its world chunks that lie inside it go to their loaders.
static void Run(const uint8_t* data, size_t size)
{
    if (WWorld::fgWorld == nullptr) WWorld::fgWorld = new (kMemCategory_Gameplay, "WWorld", 0) WWorld;
    FuzzBuffer block(data, size, 16);
    char* const start = reinterpret_cast<char*>(block.Data());
    char* const end = start + size;
    char* loaded = start;  // chunks before this one were loaded
    try {
        for (char* at = start; end - at >= 8;) {
            bChunk* chunk = reinterpret_cast<bChunk*>(at);
            if (chunk->Size < 0 || chunk->Size > end - at - 8 || !IsWorldChunk(chunk->GetID())) break;
            // Disc data is never marked prepared: a prepared tree holds the
            // pointers of a memory image only the game itself makes.
            if (chunk->GetID() != kWGridChunk_Map)
                if (bChunkCarpHeader* h = WCarpChunkHeader(chunk)) h->mFlags &= ~1;
            CallChunkLoader(chunk);
            at = loaded = reinterpret_cast<char*>(chunk->GetNext());
        }
        ExploreGrid();
        ExploreRoads();
        for (char* at = start; at < loaded; at = reinterpret_cast<char*>(reinterpret_cast<bChunk*>(at)->GetNext()))
            CallChunkUnloader(reinterpret_cast<bChunk*>(at));
    } catch (const FuzzRejected& rejected) {
        FuzzReport(rejected);
    }
    // Whatever was loaded points into the block, which goes now; a rejected
    // input skipped the unloaders, so the world forgets its map here too.
    WWorld::Close();
    WWorld::fgWorld->fRootWorldGroup = nullptr;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    return FuzzRun(Run, data, size);
}
