// Tests of the rendering module's frame: the chunks it registers and with
// which loaders, its start-up, its two streaming loaders, and the corner
// copy of immediate polygons.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/chunk/bChunkLoader.h"
#include "render/eSolid.h"
#include "render/StreamPackLoader.h"
#include "render/TextureAnim.h"
#include "render/TextureAux.h"
#include "render/TexturePackLoader.h"
#include "render/Vantor.h"
#include "render/ePoly.h"

namespace {

TEST(RenderModule, RegistersEachChunkWithItsLoaderAndUnloader)
{
    struct Case {
        unsigned int id;
        bChunkLoaderFunction loader;
        bChunkLoaderFunction unloader;
    };
    const Case cases[] = {
        {0x80134000u, LoaderSolidList, UnloaderSolidList},
        {0x0003BD00u, TexturePageLoader, TexturePageUnloader},
        {0xB3300000u, LoaderTexturePack, UnloaderTexturePack},
        {0xB3320000u, LoaderTexturePack, UnloaderTexturePack},
        {0xB0300100u, LoaderTexturePack, UnloaderTexturePack},
        {0x30300300u, LoaderPcaWeights, UnloaderPcaWeights},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.id);
        const bChunkLoader* registered = bChunkLoader::FindLoader(c.id);
        ASSERT_NE(registered, nullptr);
        EXPECT_EQ(registered->LoaderFunction, c.loader);
        EXPECT_EQ(registered->UnloaderFunction, c.unloader);
    }
    // The page ranges and the weights take their own chunk and no other.
    bChunk pages = {0x0003BD00u, 0};
    bChunk weights = {0x30300300u, 0};
    EXPECT_EQ(TexturePageLoader(&pages), 1);
    EXPECT_EQ(TexturePageUnloader(&pages), 1);
    EXPECT_EQ(UnloaderPcaWeights(&weights), 1);
    EXPECT_EQ(TexturePageLoader(&weights), 0);
    EXPECT_EQ(LoaderPcaWeights(&pages), 0);
}

TEST(RenderModule, SolidsStreamOn32ByteBoundariesAndTexturesOn128)
{
    unsigned char* p = reinterpret_cast<unsigned char*>(uintptr_t{0x1001});
    EXPECT_EQ(StreamingSolidPackLoader.GetAlignedChunkDataPtr(p), reinterpret_cast<unsigned char*>(uintptr_t{0x1020}));
    EXPECT_EQ(StreamingTexturePackLoader.GetAlignedChunkDataPtr(p),
              reinterpret_cast<unsigned char*>(uintptr_t{0x1080}));
}

TEST(RenderModule, StartUpFreesEveryStreamingLoadTableAndSucceeds)
{
    eStreamingPackLoadTable* table = StreamingTexturePackLoader.GetStreamPackLoadingTable();
    ASSERT_NE(table, nullptr);
    table->NumLoadsPending = 3;
    EXPECT_EQ(eInitEngine(), 1);
    for (const eStreamingPackLoadTable& t : QueuedLoadingTables) {
        EXPECT_EQ(t.Locked, 0);
        EXPECT_EQ(t.NumLoadsPending, 0);
        EXPECT_EQ(t.StreamPackLoader, nullptr);
    }
}

TEST(ImmediatePolygons, CopyVertexCopiesEveryFieldOfOneCorner)
{
    ePoly poly = {};
    for (int i = 0; i < 4; ++i) {
        const float f = static_cast<float>(i + 1);
        poly.Vertices[i] = bVector3(f, 10.0f * f, 100.0f * f);
        poly.UVs[i][0] = 0.1f * f;
        poly.UVs[i][1] = 0.2f * f;
        poly.UVsMask[i][0] = 0.3f * f;
        poly.UVsMask[i][1] = 0.4f * f;
        poly.Colours[i] = 0x11111111u * static_cast<unsigned int>(i + 1);
    }
    const ePoly before = poly;
    poly.CopyVertex(2, 0);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const int from = i == 0 ? 2 : i;
        EXPECT_EQ(poly.Vertices[i].x, before.Vertices[from].x);
        EXPECT_EQ(poly.Vertices[i].y, before.Vertices[from].y);
        EXPECT_EQ(poly.Vertices[i].z, before.Vertices[from].z);
        EXPECT_EQ(poly.UVs[i][0], before.UVs[from][0]);
        EXPECT_EQ(poly.UVs[i][1], before.UVs[from][1]);
        EXPECT_EQ(poly.UVsMask[i][0], before.UVsMask[from][0]);
        EXPECT_EQ(poly.UVsMask[i][1], before.UVsMask[from][1]);
        EXPECT_EQ(poly.Colours[i], before.Colours[from]);
    }
}

}  // namespace
