// Test helper: a small collision world made by the writers. A 4 x 4 grid of
// 10 m cells from the origin, one island (section 7) covering it, and the
// pack of section 1: article 3 a flat square of "asphalt" 40 m across with
// one instance at the grid's centre, listed by every cell. Tests change the
// writers before Write().
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/os/OSReport.h"
#include "support/SurfaceDatabase.h"
#include "tools/lib/ChunkWriter.h"
#include "tools/lib/CollisionPackWriter.h"
#include "tools/lib/GridIslandWriter.h"
#include "tools/lib/WorldMapWriter.h"
#include "world/WCollisionAssets.h"
#include "world/WGridMaker.h"
#include "world/WWorld.h"

struct CollisionWorld {
    static constexpr int kIsland = 7;
    static constexpr int kSection = 1;
    static constexpr unsigned int kInstance = (kSection << 16) | 0;

    WorldMapWriter map;
    GridIslandWriter island;
    CollisionPackWriter pack;

    CollisionWorld()
    {
        map.SetGrid(0.0f, 0.0f, 10.0f, 4, 4);
        map.islands = {WGridIsland{kIsland, 0, 0, 4, 4}};
        island.section = kIsland;
        for (unsigned int row = 0; row < 4; ++row)
            for (unsigned int col = 0; col < 4; ++col)
                island.AddNode(row, col, 4).lists[WGrid_kInstance] = {kInstance};
        pack.section = kSection;
        CollisionPackWriter::Article flat;
        flat.number = 3;
        flat.strips = {CollisionPackWriter::FlatSquare(20.0f)};
        flat.surfaces = {"asphalt"};
        pack.articles = {flat};
        pack.instances = {Placed(3, 20.0f, 20.0f)};
    }

    // An upright instance of the article at (x, 0, z).
    static WCollisionInstance Placed(unsigned short article, float x, float z, unsigned short group = 0)
    {
        UMath::Matrix4 m = UMath::Matrix4::kIdentity;
        m.v3 = {x, 0.0f, z, 1.0f};
        return CollisionPackWriter::MakeInstance(article, m, {20.0f, 1.0f, 20.0f}, 29.0f, group);
    }

    // Map and pack chunks; the island chunk; all three in that order.
    ChunkWriter WriteMapAndPack() const
    {
        ChunkWriter w;
        map.WriteChunk(w);
        pack.WriteChunk(w);
        return w;
    }
    ChunkWriter WriteIsland() const
    {
        ChunkWriter w;
        island.WriteChunk(w);
        return w;
    }
    ChunkWriter Write() const
    {
        ChunkWriter w = WriteMapAndPack();
        island.WriteChunk(w);
        return w;
    }
};

// A chunk stream copied to 16-byte aligned memory.
class AlignedChunk {
public:
    explicit AlignedChunk(const std::vector<unsigned char>& bytes) : mMemory((bytes.size() + 15) / 16)
    {
        std::memcpy(mMemory.data(), bytes.data(), bytes.size());
    }
    bChunk* Chunk() { return reinterpret_cast<bChunk*>(mMemory.data()); }
    unsigned char* Bytes() { return reinterpret_cast<unsigned char*>(mMemory.data()); }

private:
    struct alignas(16) Block {
        unsigned char bytes[16];
    };
    std::vector<Block> mMemory;
};

// Starts the surfaces and the world object; shuts the collision world down after each test.
class CollisionWorldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SurfaceDatabase::Get();
        WWorld::Init();
        sReports.clear();
        mSavedHook = OSHostSetReportHook([](const char* text) { sReports += text; });
    }
    void TearDown() override
    {
        OSHostSetReportHook(mSavedHook);
        WWorld::Close();
    }
    // The surfaces' database goes with the suite: a later suite loads its own.
    static void TearDownTestSuite() { SurfaceDatabase::Release(); }
    static WCollisionAssets& Assets() { return *WCollisionAssets::sWCollisionAssets; }
    static WGrid* Grid() { return WGridMaker::fgGridMaker != nullptr ? WGridMaker::fgGridMaker->fGrid : nullptr; }

    static inline std::string sReports;
    OSHostReportHook mSavedHook = nullptr;
};
