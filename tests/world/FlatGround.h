// Test helper: a flat collision world of "asphalt" at y = 0, 200 m across
// around the origin (a 10 x 10 grid of 20 m cells, every cell listing the
// one instance), loaded for the helper's lifetime. It starts the world
// object when none is there, and shuts the collision world down again
// when it was not running before. Walls given in world coordinates stand
// on it as barriers of "asphalt".
#pragma once

#include <vector>

#include "world/CollisionWorld.h"
#include "world/TrackChunkMemory.h"

class FlatGround {
public:
    static constexpr float kHalfSize = 100.0f;

    // slope tilts the ground about the z axis: its height is slope * x.
    // A test with a loaded vault of its own keeps its surfaces: ownSurfaces false.
    explicit FlatGround(const std::vector<CollisionPackWriter::Barrier>& walls = {}, float slope = 0.0f,
                        bool ownSurfaces = true)
    {
        if (ownSurfaces) SurfaceDatabase::Get();
        mOwnsWorld = WCollisionAssets::sWCollisionAssets == nullptr;
        WWorld::Init();
        CollisionWorld world;
        world.map.SetGrid(-kHalfSize, -kHalfSize, 20.0f, 10, 10);
        world.map.islands = {WGridIsland{CollisionWorld::kIsland, 0, 0, 10, 10}};
        world.island.nodes.clear();
        for (unsigned int row = 0; row < 10; ++row)
            for (unsigned int col = 0; col < 10; ++col)
                world.island.AddNode(row, col, 10).lists[WGrid_kInstance] = {CollisionWorld::kInstance};
        world.pack.articles[0].strips = {CollisionPackWriter::FlatSquare(kHalfSize)};
        for (auto& v : world.pack.articles[0].strips[0].verts) v.pos.y = slope * v.pos.x;
        world.pack.articles[0].barriers = walls;
        UMath::Matrix4 m = UMath::Matrix4::kIdentity;
        world.pack.instances = {CollisionPackWriter::MakeInstance(3, m, {kHalfSize, 1.0f, kHalfSize}, 142.0f)};
        mMemory.Load(world.Write());
    }
    ~FlatGround()
    {
        mMemory.Unload();
        if (mOwnsWorld) WWorld::Close();
    }
    FlatGround(const FlatGround&) = delete;
    FlatGround& operator=(const FlatGround&) = delete;

private:
    TrackChunkMemory mMemory;
    bool mOwnsWorld = false;
};
