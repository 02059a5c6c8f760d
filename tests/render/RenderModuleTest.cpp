// Tests of the rendering module's frame: the chunks it registers and with
// which loaders, its start-up and the order of the renderer's, its two
// streaming loaders, the corner copy of immediate polygons, the widescreen
// setting and the front end's line-mesh renderer.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "anim/qxgl4/MemoryPoolManager.h"
#include "core/CallLog.h"
#include "core/chunk/bChunkLoader.h"
#include "host/gx/GXHostLog.h"
#include "host/gx/GXHostState.h"
#include "host/sc/SC.h"
#include "render/FatLineMesh.h"
#include "render/FrameSync.h"
#include "render/LightFlare.h"
#include "render/PixelShaders.h"
#include "render/RenderEngine.h"
#include "render/RenderModule.h"
#include "render/TextureMemory.h"
#include "render/VideoOutput.h"
#include "render/View.h"
#include "render/VtxAttrMan.h"
#include "render/eSolid.h"
#include "render/StreamPackLoader.h"
#include "render/TextureAnim.h"
#include "render/TextureAux.h"
#include "render/TexturePackLoader.h"
#include "render/Vantor.h"
#include "render/ePoly.h"
#include "render/TextureInfo.h"
#include "render/TexturePlatform.h"
#include "support/LayerScope.h"

namespace {

// Compares function addresses, so a chunk id registered with a loader of the wrong kind fails even
// if both have the same signature. Several texture pack ids share one loader pair.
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
    // The address is only rounded, never read. 0x1001 is one byte past a boundary of both sizes,
    // so it must go up to 0x1020 for 32 bytes and 0x1080 for 128; rounding down would give 0x1000.
    unsigned char* p = reinterpret_cast<unsigned char*>(uintptr_t{0x1001});
    EXPECT_EQ(StreamingSolidPackLoader.GetAlignedChunkDataPtr(p), reinterpret_cast<unsigned char*>(uintptr_t{0x1020}));
    EXPECT_EQ(StreamingTexturePackLoader.GetAlignedChunkDataPtr(p),
              reinterpret_cast<unsigned char*>(uintptr_t{0x1080}));
}

TEST(RenderModule, StartUpFreesEveryStreamingLoadTableAndSucceeds)
{
    eStreamingPackLoadTable* table = StreamingTexturePackLoader.GetStreamPackLoadingTable();
    ASSERT_NE(table, nullptr);
    // Makes one table look busy, so the loop below shows that start-up really clears it and does
    // not merely find it empty.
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
    // Gives each corner its own values, so a copy from the wrong corner shows in every field.
    // Corner 2, the source, holds (3, 30, 300) and colour 0x33333333.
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
    // The source comes first and the destination second: corner 2 is copied over corner 0.
    poly.CopyVertex(2, 0);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Corner 0 must now match the old corner 2, while corners 1 to 3 must still match
        // themselves. That also catches a copy that swaps the two.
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

// Starts the renderer afresh and leaves with 0 when its steps ran in order:
// views, then the engine (its graphics set-up inside its step), then the
// flare pool, then the animation engine.
[[noreturn]] void StartRendererAndCheckOrder()
{
    // Whatever earlier tests left running is taken down before the logs are cleared, so the calls
    // made by these shutdowns cannot be mistaken for steps of the start-up.
    VtxAttrMan::shutdown();
    Rendering::TextureMemory::shutdown();
    Rendering::Engine::shutdown();  // an earlier test may have started it
    FrameSync::shutdown();
    VideoOutput::shutdown();
    GXHostReset();
    GXHostClearLog();
    CallLog::Clear();
    Render::Init();
    // Named engine steps and graphics calls are looked up in the same log, which is how
    // GXSetDispCopySrc can be placed between eInitEngine and the flare pool.
    const char* const order[] = {"Render::Init", "View::AllocateViews", "eInitEngine", "GXSetDispCopySrc",
                                 "eInitLightFlarePool", "InitZYLAnimEngine"};
    int last = -1;
    bool ordered = true;
    for (const char* name : order) {
        const int at = GXHostFind(name);
        // A name that is missing gives -1, which is never greater than last, so it fails the order
        // just as a late step does. Once ordered is false it stays false.
        ordered = ordered && at > last;
        last = at;
    }
    const bool flares = PoolLightFlareList != nullptr;
    const bool ok = ordered && flares && View::Get(EVIEW_CAR_PREVIEW) != nullptr && QxGL4Anim::gMemoryManager != nullptr;
    // The exit code is all that the parent process sees of this run, so every check is folded into
    // it.
    std::exit(ok ? 0 : 1);
}

// The renderer starts once a program, so it starts in a child.
TEST(RenderModule, StartUpRunsViewsEngineFlaresThenAnimation)
{
    // The program-wide objects made by the start-up vanish with the child, and the tests that
    // follow in this process don't see them.
    EXPECT_EXIT(StartRendererAndCheckOrder(), ::testing::ExitedWithCode(0), "");
}

// The setting is read once, after the console's settings stop being busy,
// and kept until forgotten.
TEST(RenderModule, WidescreenIsTheConsoleAspectReadOnce)
{
    for (const bool wide : {true, false}) {
        SCOPED_TRACE(wide);
        SCHostSetAspectRatio(wide ? SC_ASPECT_RATIO_16x9 : SC_ASPECT_RATIO_4x3);
        // The console reports busy for three polls. If the setting were read without waiting,
        // polls would be left over and the status check below would not yet be ready.
        SCHostSetBusyPolls(3);
        eForgetWidescreen();
        EXPECT_EQ(eIsWidescreen(), wide);
        EXPECT_EQ(SCCheckStatus(), SC_STATUS_READY) << "waited the busy polls out";
        // The console now says the opposite, and the kept answer must not follow it until
        // eForgetWidescreen is called.
        SCHostSetAspectRatio(wide ? SC_ASPECT_RATIO_4x3 : SC_ASPECT_RATIO_16x9);
        EXPECT_EQ(eIsWidescreen(), wide) << "kept";
    }
    // Leaves the default shape and nothing remembered, so the next test reads the setting afresh.
    SCHostSetAspectRatio(SC_ASPECT_RATIO_4x3);
    eForgetWidescreen();
}

// A view that draws the polygons the line-mesh renderer hands it; the quads
// are read back from the graphics call log.
class LineMeshViewTest : public ::testing::Test {
protected:
    // One array slot per corner. Only the first texture coordinate and the first mask coordinate
    // are kept, which is enough to tell the vertices apart.
    struct Quad {
        float x[4], y[4], z[4], u[4], mu[4];
        unsigned int colour[4];
    };
    // Each quad drawn: position, colour, texture and mask coordinates a corner.
    static std::vector<Quad> Quads()
    {
        std::vector<Quad> quads;
        const std::vector<GXHostCall>& calls = GXHostCalls();
        for (size_t i = 0; i < calls.size(); ++i) {
            if (calls[i].name != "GXBegin") continue;
            Quad q{};
            size_t at = i + 1;
            // Relies on the exact order of the calls after GXBegin: position, colour, texture
            // coordinate and mask coordinate for each corner, 16 calls a quad. A change to the
            // vertex layout sent by the view would make this read the wrong arguments.
            for (int corner = 0; corner < 4; ++corner) {
                const std::vector<double>& pos = calls[at++].args;
                q.x[corner] = float(pos[0]), q.y[corner] = float(pos[1]), q.z[corner] = float(pos[2]);
                q.colour[corner] = unsigned(calls[at++].args[0]);
                q.u[corner] = float(calls[at++].args[0]);
                q.mu[corner] = float(calls[at++].args[0]);
            }
            quads.push_back(q);
        }
        return quads;
    }

    void SetUp() override
    {
        mTexture.PlatInfo = &mPlat;
        mMask.PlatInfo = &mPlat;
        // The renderer holds a plain pointer to the view, and both are members of the fixture, so
        // the view lasts as long as the tests use it.
        mRenderer.mView = &mView;
        GXHostClearLog();
    }
    void TearDown() override
    {
        // Both of these are global and outlive the fixture, whereas the textures drawn with are
        // members of it. Without this a later test could start with the forced states or with
        // remembered texture state.
        ForceFERenderStates = false;
        eClearCachedTextureState();
    }

    // Declared first, so it is constructed before the view and the renderer and destroyed after
    // them.
    LayerScope mScope;
    TextureInfoPlatInfo mPlat;
    TextureInfo mTexture{};
    TextureInfo mMask{};
    eView mView;
    FLM::FERenderer mRenderer;
};

TEST_F(LineMeshViewTest, FansBecomeQuadsThatKeepTheCentreAndShareAnEdge)
{
    // Vertex i at (i, 10 i), texture u = i / 10, mask u = i / 100, colour i.
    FatLineMesh::Vertex fan[7];
    for (int i = 0; i < 7; ++i)
        fan[i] = {{float(i), 10.0f * float(i)}, {0.1f * float(i), 0.0f}, {0.01f * float(i), 0.0f}, unsigned(i), 0};
    // Placed by the transform: a shift of (100, 200) and depth 1 plus its z.
    mRenderer.mTransform.v3 = bVector4(100.0f, 200.0f, 5.0f, 1.0f);

    struct Case {
        int count;
        std::vector<std::vector<int>> quads;
    };
    // A fan of n vertices has n - 2 triangles and each quad takes two, so the quads start at
    // vertex 1 and step by 2. When one triangle is left over, the last vertex is repeated: seven
    // vertices give five triangles and end with 0, 5, 6, 6. Two vertices make no triangle and draw
    // nothing.
    const Case cases[] = {
        {2, {}},
        {3, {{0, 1, 2, 2}}},
        {4, {{0, 1, 2, 3}}},
        {6, {{0, 1, 2, 3}, {0, 3, 4, 5}}},
        {7, {{0, 1, 2, 3}, {0, 3, 4, 5}, {0, 5, 6, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // Cleared for each case, since Quads() reads the whole log and would count the quads of
        // the previous fan.
        GXHostClearLog();
        mRenderer.DrawFan(fan, c.count, &mTexture, &mMask);
        const std::vector<Quad> quads = Quads();
        ASSERT_EQ(quads.size(), c.quads.size());
        for (size_t q = 0; q < c.quads.size(); ++q) {
            for (int corner = 0; corner < 4; ++corner) {
                const int v = c.quads[q][size_t(corner)];
                EXPECT_FLOAT_EQ(quads[q].x[corner], 100.0f + float(v)) << q << " " << corner;
                EXPECT_FLOAT_EQ(quads[q].y[corner], 200.0f + 10.0f * float(v)) << q << " " << corner;
                EXPECT_FLOAT_EQ(quads[q].z[corner], 6.0f);
                EXPECT_FLOAT_EQ(quads[q].u[corner], 0.1f * float(v));
                EXPECT_FLOAT_EQ(quads[q].mu[corner], 0.01f * float(v));
                EXPECT_EQ(quads[q].colour[corner], unsigned(v));
            }
        }
        // With two vertices nothing is drawn, so the polygon's settings would say nothing about
        // this case.
        if (!c.quads.empty()) {
            EXPECT_EQ(mRenderer.mPoly.flags, 13);
            EXPECT_EQ(mRenderer.mPoly.Flailer, 1);
        }
    }
}

TEST_F(LineMeshViewTest, BatchesForceTheFrontEndStatesAndMasksDrawNothing)
{
    mRenderer.BeginBatch(3);
    // The flag is raised only between the two calls. Left up, it would force the front end's
    // states on whatever is drawn next.
    EXPECT_TRUE(ForceFERenderStates);
    mRenderer.EndBatch();
    EXPECT_FALSE(ForceFERenderStates);

    bBoundBox2D bounds{{1.0f, 2.0f}, {3.0f, 4.0f}};
    // The null pointers and the empty range must be accepted. SetUp cleared the log, so the count
    // of zero covers the batch above as well as the mask and compiled calls.
    mRenderer.BeginSharedMask(nullptr, nullptr, bounds);
    mRenderer.EndSharedMask(nullptr);
    mRenderer.DrawCompiled(nullptr, 0, 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(GXHostCount("GXBegin"), 0u);
}

}  // namespace
