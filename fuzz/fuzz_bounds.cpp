// Fuzz target: collision bounds packs, loaded twice over the same chunk (the
// second load finds them resolved), queried, turned into body geometry and
// unloaded.
#include "FuzzSupport.h"
#include "core/chunk/bChunk.h"
#include "main/ChunkLoaders.h"
#include "physics/BoundsChunkLoaders.h"
#include "physics/BoundsPack.h"
#include "physics/IBoundable.h"
#include "sim/SimSurface.h"

namespace {

using namespace CollisionGeometry;

// Reads everything it is handed, as a rigid body would.
struct Body : IBoundable {
    const Bounds* GetGeometryNode() const override { return nullptr; }
    bool AddCollisionPrimitive(UCrc32 name, const UMath::Vector3& half, float radius, const UMath::Vector3& offset,
                               const SimSurface&, const UMath::Vector4& q, unsigned int flags) override
    {
        sum += half.x + half.y + half.z + radius + offset.x + q.w + static_cast<float>(flags + name.GetValue());
        return true;
    }
    bool AddCollisionMesh(UCrc32, const UMath::Vector4* v, unsigned int count, const SimSurface&, unsigned int,
                          bool) override
    {
        for (unsigned int i = 0; i < count; ++i) sum += v[i].x + v[i].y + v[i].z;
        return count > 0;
    }
    float sum = 0.0f;
};

void Explore(const Collection* c)
{
    Body body;
    const Bounds* root = c->GetRoot();
    if (!root) return;
    for (int i = 0; i < c->GetNumBounds(); ++i) {
        const Bounds* b = c->GetBounds(root[i].fNameHash);
        if (!b) continue;
        for (unsigned int k = 0; k <= b->fNumChildren; ++k) c->GetChild(b, k);
        c->GetChild(b, UCrc32(0x1234u));
        if (const PCloud* cloud = c->GetPointCloud(b)) {
            for (int v = 0; v < cloud->fNumVerts; ++v) body.sum += cloud->fPList[v].w;
        }
        c->AddTo(&body, b, SimSurface::kNull, true);
        c->AddTo(&body, b, SimSurface::kNull, false);
    }
}

void ExplorePacks()
{
    for (BoundsPack* pack = Collections.GetHead(); pack != Collections.EndOfList(); pack = pack->GetNext()) {
        for (const BoundsPack::Pair& pair : pack->mTable) {
            Explore(pair.Collection);
            Lookup(pair.Name);
        }
    }
}

}  // namespace

// Input: a chunk stream. Every top-level chunk that lies inside it, and whose
// sub-chunks tile it as the resource loader makes sure, goes to the loader.
static void Run(const uint8_t* data, size_t size)
{
    FuzzBuffer block(data, size, 16);
    char* const start = reinterpret_cast<char*>(block.Data());
    char* const end = start + size;
    try {
        for (char* at = start; end - at >= 8;) {
            bChunk* chunk = reinterpret_cast<bChunk*>(at);
            if (chunk->Size < 0 || chunk->Size > end - at - 8) break;
            if (ChunksFit(at, 8 + chunk->Size) && LoaderBounds(chunk)) {
                LoaderBounds(chunk);
                ExplorePacks();
                UnloaderBounds(chunk);
                UnloaderBounds(chunk);
            }
            at = reinterpret_cast<char*>(chunk->GetNext());
        }
    } catch (const FuzzRejected& rejected) {
        FuzzReport(rejected);
    }
    // A refused input may leave packs behind; they point into the freed block.
    while (Collections.GetHead() != Collections.EndOfList()) delete Collections.Remove(Collections.GetHead());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    return FuzzRun(Run, data, size);
}
