// The rasteriser's geometry: coverage and the fill rule, depth, culling,
// clipping, viewport offsets and the worker count.
#include <cmath>
#include <limits>
#include <cstring>
#include <vector>

#include "tests/host/GXRasterSupport.h"

namespace {

TEST_F(GXRasterTest, QuadFillsExactlyItsPixelsAndSharedEdgesSplitThem) {
    Quad(0, 0, 64, 64, 0, kRed);
    EXPECT_EQ(Count(kRed), 64u * 64u);
    EXPECT_EQ(Count(kRed, 0, 0, 64, 64), 64u * 64u);

    // Two triangles sharing the diagonal (and one sharing a slanted edge
    // at sub-pixel positions) cover disjoint pixels whose union is the quad.
    const f32 cases[][4][2] = {{{0, 0}, {64, 0}, {64, 64}, {0, 64}}, {{3.3f, 1.7f}, {60.1f, 5.2f}, {50.6f, 61.9f}, {1.2f, 40.4f}}};
    for (const auto& q : cases) {
        std::vector<u8> first(64 * 64), second(64 * 64);
        const f32 a[3][3] = {{q[0][0], q[0][1], 0}, {q[1][0], q[1][1], 0}, {q[2][0], q[2][1], 0}};
        const f32 b[3][3] = {{q[0][0], q[0][1], 0}, {q[2][0], q[2][1], 0}, {q[3][0], q[3][1], 0}};
        for (auto [tri, out] : {std::pair{&a, &first}, std::pair{&b, &second}}) {
            GXHostEfbFill(kClear, 0xFFFFFF);
            Triangle(*tri, kGreen);
            GXDrawDone();
            for (u32 i = 0; i < 64 * 64; ++i) (*out)[i] = Same(GXHostEfbColour(i % 64, i / 64), kGreen);
        }
        GXHostEfbFill(kClear, 0xFFFFFF);
        Quad(0, 0, 0, 0, 0, kRed);  // nothing: zero area
        GXBegin(GX_QUADS, GX_VTXFMT0, 4);
        for (u32 i = 0; i < 4; ++i) Vertex(q[i][0], q[i][1], 0, kGreen);
        GXEnd();
        GXDrawDone();
        u32 overlap = 0, mismatch = 0;
        for (u32 i = 0; i < 64 * 64; ++i) {
            overlap += first[i] && second[i];
            mismatch += (first[i] || second[i]) != Same(GXHostEfbColour(i % 64, i / 64), kGreen);
        }
        EXPECT_EQ(overlap, 0u);
        EXPECT_EQ(mismatch, 0u);
    }
}

TEST_F(GXRasterTest, NearerQuadWinsEitherWayAndDepthStaysWithoutWrites) {
    for (bool nearFirst : {true, false}) {
        GXHostEfbFill(kClear, 0xFFFFFF);
        const f32 nearZ = -0.25f, farZ = -0.75f;
        Quad(10, 10, 30, 30, nearFirst ? nearZ : farZ, nearFirst ? kRed : kBlue);
        Quad(10, 10, 30, 30, nearFirst ? farZ : nearZ, nearFirst ? kBlue : kRed);
        EXPECT_EQ(Count(kRed), 400u) << nearFirst;
        EXPECT_EQ(GXHostEfbDepth(20, 20), u32(std::lround(0.25 * 0xFFFFFF))) << nearFirst;
    }
    GXHostEfbFill(kClear, 0xFFFFFF);
    GXSetZMode(GX_TRUE, GX_LEQUAL, GX_FALSE);
    Quad(10, 10, 30, 30, -0.25f, kRed);
    EXPECT_EQ(Count(kRed), 400u);
    EXPECT_EQ(GXHostEfbDepth(20, 20), 0xFFFFFFu);
}

TEST_F(GXRasterTest, CullingFollowsTheScreenWinding) {
    struct Case {
        GXCullMode mode;
        bool clockwiseShown, anticlockwiseShown;
    } cases[] = {{GX_CULL_NONE, true, true}, {GX_CULL_FRONT, false, true}, {GX_CULL_BACK, true, false},
                 {GX_CULL_ALL, false, false}};
    const f32 cw[3][3] = {{0, 0, 0}, {16, 0, 0}, {0, 16, 0}}, acw[3][3] = {{32, 0, 0}, {32, 16, 0}, {48, 0, 0}};
    for (const Case& c : cases) {
        GXHostEfbFill(kClear, 0xFFFFFF);
        GXSetCullMode(c.mode);
        Triangle(cw, kRed);
        Triangle(acw, kBlue);
        EXPECT_EQ(Count(kRed) > 0, c.clockwiseShown) << c.mode;
        EXPECT_EQ(Count(kBlue) > 0, c.anticlockwiseShown) << c.mode;
    }
    // A strip keeps its first triangle's winding (here anticlockwise): all
    // four culled together.
    GXHostEfbFill(kClear, 0xFFFFFF);
    GXSetCullMode(GX_CULL_BACK);
    GXBegin(GX_TRIANGLESTRIP, GX_VTXFMT0, 6);
    for (u32 i = 0; i < 6; ++i) Vertex(f32(i / 2) * 20, f32(i % 2) * 20, 0, kRed);
    GXEnd();
    EXPECT_EQ(Count(kRed), 0u);
    GXSetCullMode(GX_CULL_FRONT);
    GXBegin(GX_TRIANGLESTRIP, GX_VTXFMT0, 6);
    for (u32 i = 0; i < 6; ++i) Vertex(f32(i / 2) * 20, f32(i % 2) * 20, 0, kRed);
    GXEnd();
    EXPECT_EQ(Count(kRed), 40u * 20u);
}

// A cube of strips whose outward faces run anticlockwise seen from outside,
// as the world's one-sided strips are written; drawn with GX_CULL_FRONT and
// no depth test only the faces seen from outside remain.
TEST_F(GXRasterTest, CulledCubeShowsOnlyItsOutside) {
    Mtx44 p;
    C_MTXPerspective(p, 60, 640.0f / 480, 1, 100);
    GXSetProjection(p, GX_PERSPECTIVE);
    GXSetZMode(GX_FALSE, GX_ALWAYS, GX_FALSE);
    GXSetCullMode(GX_CULL_FRONT);
    // Outward normal n and axes u, v with u x v = n.
    const f32 faces[6][3][3] = {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
                                {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
    const GXColor colours[6] = {kRed, kBlue, kGreen, {255, 255, 0, 255}, {0, 255, 255, 255}, {255, 0, 255, 255}};
    auto cube = [&](f32 cz, f32 half) {
        for (u32 f = 0; f < 6; ++f) {
            const auto& [n, u, v] = faces[f];
            GXBegin(GX_TRIANGLESTRIP, GX_VTXFMT0, 4);
            for (u32 k = 0; k < 4; ++k) {
                const f32 a = k % 2 ? 1.0f : -1.0f, b = k / 2 ? 1.0f : -1.0f;
                f32 q[3];
                for (u32 i = 0; i < 3; ++i) q[i] = (n[i] + a * u[i] + b * v[i]) * half;
                Vertex(q[0], q[1], q[2] + cz, colours[f]);
            }
            GXEnd();
        }
    };
    cube(-5, 1);  // ahead of the eye: only the near face
    GXDrawDone();
    EXPECT_TRUE(Same(GXHostEfbColour(320, 240), kRed));
    for (u32 f = 1; f < 6; ++f) EXPECT_EQ(Count(colours[f]), 0u) << f;
    EXPECT_GT(Count(kRed), 1000u);
    GXHostEfbFill(kClear, 0xFFFFFF);
    cube(0, 3);  // around the eye: nothing
    EXPECT_EQ(Count(kClear), GX_EFB_WIDTH * GX_EFB_HEIGHT);
}

TEST_F(GXRasterTest, ClippedTrianglesStayInsideViewportAndScissor) {
    // A shadow-map view: 256 x 256 in perspective, scissor 4, 4, 248, 248.
    Mtx44 p;
    C_MTXPerspective(p, 60, 1, 1, 1000);
    GXSetProjection(p, GX_PERSPECTIVE);
    GXSetViewport(0, 0, 256, 256, 0, 1);
    GXSetScissor(4, 4, 248, 248);
    GXHostEfbFill(kBlack, 0xFFFFFF);
    // Crossing the near plane (one vertex behind the eye), and one far past the guard band.
    const f32 nearCross[3][3] = {{-1, -1, -5}, {1, -1, -5}, {0, 1, 3}};
    const f32 huge[3][3] = {{-1e6f, -1e6f, -10}, {1e6f, -1e6f, -10}, {0, 1e6f, -10}};
    Triangle(nearCross, kRed);
    Triangle(huge, kBlue);
    // Everything outside the scissor stays; the huge one covers the rest
    // that the nearer one leaves.
    EXPECT_EQ(Count(kBlack), GX_EFB_WIDTH * GX_EFB_HEIGHT - 248u * 248u);
    EXPECT_EQ(Count(kBlack, 4, 4, 252, 252), 0u);
    EXPECT_GT(Count(kBlue, 4, 4, 252, 252), 0u);
    GXHostEfbFill(kBlack, 0xFFFFFF);
    Triangle(nearCross, kRed);
    EXPECT_GT(Count(kRed, 4, 4, 252, 252), 0u);
    EXPECT_EQ(Count(kRed), Count(kRed, 4, 4, 252, 252));
}

TEST_F(GXRasterTest, ViewportOriginMovesEdgesBySubPixels) {
    // A quad's left edge at x = 10 through the viewport's origin: an edge
    // through a pixel's centre takes that pixel on its left and top sides.
    struct Case {
        f32 origin;
        u32 firstColumn;
    } cases[] = {{0, 10}, {0.5f, 10}, {0.6f, 11}, {-0.5f, 9}, {1.0f / 3, 10}, {-1.0f / 3, 10}};
    for (const Case& c : cases) {
        GXHostEfbFill(kClear, 0xFFFFFF);
        GXSetViewport(c.origin, 0, 640, 480, 0, 1);
        Quad(10, 0, 20, 4, 0, kRed);
        GXDrawDone();
        u32 first = 0;
        while (first < 40 && !Same(GXHostEfbColour(first, 1), kRed)) ++first;
        EXPECT_EQ(first, c.firstColumn) << c.origin;
        EXPECT_EQ(Count(kRed, 0, 1, 40, 2), 10u) << c.origin;
    }
}

TEST_F(GXRasterTest, BadNumbersDrawNothingAndWriteNothingOutside) {
    const f32 nan = std::numeric_limits<f32>::quiet_NaN(), inf = std::numeric_limits<f32>::infinity();
    const f32 bad[][3][3] = {{{nan, 0, 0}, {10, 0, 0}, {0, 10, 0}},
                             {{inf, 0, 0}, {10, 0, 0}, {0, 10, 0}},
                             {{-inf, -inf, 0}, {inf, -inf, 0}, {0, inf, 0}},
                             {{0, 0, nan}, {10, 0, nan}, {0, 10, nan}}};
    for (const auto& tri : bad) Triangle(tri, kRed);
    EXPECT_EQ(Count(kRed), 0u);
    // A matrix of NaNs, and a perspective divide by zero.
    Mtx m;
    for (auto& row : m)
        for (f32& v : row) v = nan;
    GXLoadPosMtxImm(m, GX_PNMTX1);
    GXSetCurrentMtx(GX_PNMTX1);
    Quad(0, 0, 64, 64, 0, kRed);
    GXSetCurrentMtx(GX_PNMTX0);
    Mtx44 p;
    C_MTXPerspective(p, 60, 1, 1, 1000);
    GXSetProjection(p, GX_PERSPECTIVE);
    Quad(-1, -1, 1, 1, 0, kRed);  // w = 0 at every vertex
    EXPECT_EQ(Count(kRed), 0u);
}

TEST_F(GXRasterTest, AnyWorkerCountGivesTheSameBytes) {
    auto scene = [] {
        GXHostEfbFill(kClear, 0xFFFFFF);
        Mtx44 p;
        C_MTXPerspective(p, 70, 640.0f / 480, 1, 500);
        GXSetProjection(p, GX_PERSPECTIVE);
        for (u32 i = 0; i < 40; ++i) {
            const f32 a = f32(i) * 0.37f, z = -8 - f32(i % 7);
            const f32 tri[3][3] = {{std::cos(a) * 6, std::sin(a) * 4, z},
                                   {std::cos(a + 2.1f) * 5, std::sin(a + 2.1f) * 5, z - 2},
                                   {std::cos(a + 4.2f) * 4, std::sin(a + 4.2f) * 6, z + 1.5f}};
            Triangle(tri, GXColor{u8(i * 40), u8(255 - i * 3), u8(i * 11), 255});
        }
        GXDrawDone();
        std::vector<GXColor> colour(GX_EFB_WIDTH * GX_EFB_HEIGHT);
        std::vector<u32> bytes(GX_EFB_WIDTH * GX_EFB_HEIGHT * 2);
        GXHostEfbRead(colour.data(), bytes.data() + GX_EFB_WIDTH * GX_EFB_HEIGHT);
        for (u32 i = 0; i < GX_EFB_WIDTH * GX_EFB_HEIGHT; ++i)
            bytes[i] = u32(colour[i].r) << 24 | u32(colour[i].g) << 16 | u32(colour[i].b) << 8 | colour[i].a;
        return bytes;
    };
    GXHostSetRasterWorkers(1);
    const std::vector<u32> one = scene();
    for (u32 workers : {8u, 3u, 2u}) {
        GXHostSetRasterWorkers(workers);
        EXPECT_EQ(GXHostRasterWorkers(), workers);
        EXPECT_TRUE(scene() == one) << workers;
    }
    u32 drawn = 0;
    for (u32 i = 0; i < GX_EFB_WIDTH * GX_EFB_HEIGHT; ++i) drawn += one[i] != 0;
    EXPECT_GT(drawn, 5000u);
}

// Small passes (a batch of fewer tiles than workers) are drawn in bands of
// rows, alone; batches before and after them keep their order: blended
// quads over a few tiles, between batches over the whole screen, end the
// same for any worker count.
TEST_F(GXRasterTest, SmallPassesInBandsKeepEachPixelsOrder) {
    auto scene = [] {
        GXHostEfbFill(kClear, 0xFFFFFF);
        GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_COPY);
        GXSetZMode(GX_FALSE, GX_ALWAYS, GX_FALSE);
        u32 pixel = 0;
        GXPeekARGB(0, 0, &pixel);  // the fill drawn: the pass starts a batch
        for (u32 round = 0; round < 3; ++round) {
            // A pass within 96 x 96 at (20, 30), four tiles: one batch of
            // 1024 triangles.
            // (Each quad covers most of it, so that its bands take long
            // enough for the next batch to come while they are drawn.)
            for (u32 i = 0; i < 512; ++i)
                Quad(f32(20 + i % 9), f32(30 + i % 5), f32(116 - i % 7), f32(126 - i % 3), 0,
                     GXColor{u8(i * 40 + round), u8(255 - i * 3), u8(i * 11), u8(60 + i * 4)});
            // Then the whole screen, in several batches.
            for (u32 i = 0; i < 1500; ++i) {
                const f32 x = f32(i * 37 % 630), y = f32(i * 53 % 470);
                Quad(x, y, x + 9, y + 9, 0, GXColor{u8(i), u8(i >> 3), u8(round * 80), 128});
            }
        }
        GXDrawDone();
        std::vector<GXColor> colour(GX_EFB_WIDTH * GX_EFB_HEIGHT);
        GXHostEfbRead(colour.data(), nullptr);
        std::vector<u32> bytes(colour.size());
        std::memcpy(bytes.data(), colour.data(), bytes.size() * 4);
        return bytes;
    };
    GXHostSetRasterWorkers(1);
    const std::vector<u32> one = scene();
    for (u32 workers : {8u, 16u, 3u}) {
        GXHostSetRasterWorkers(workers);
        EXPECT_TRUE(scene() == one) << workers;
    }
}

// Enough overlapping quads that the workers hold many batches at once: each
// pixel still ends with the last quad drawn over it, whatever the count.
TEST_F(GXRasterTest, LongScenesKeepEachPixelsOrderForAnyWorkerCount) {
    constexpr u32 kQuads = 5000, kSide = 8;
    auto corner = [](u32 i) { return std::pair{i * 37 % (640 - kSide), i * 53 % (480 - kSide)}; };
    auto colour = [](u32 i) { return GXColor{u8(i), u8(i >> 8), u8(i * 7), 255}; };
    std::vector<GXColor> expected(GX_EFB_WIDTH * GX_EFB_HEIGHT, kClear);
    for (u32 i = 0; i < kQuads; ++i) {
        const auto [x0, y0] = corner(i);
        for (u32 y = y0; y < y0 + kSide; ++y)
            for (u32 x = x0; x < x0 + kSide; ++x) expected[y * GX_EFB_WIDTH + x] = colour(i);
    }
    GXSetZMode(GX_FALSE, GX_ALWAYS, GX_FALSE);
    std::vector<GXColor> efb(GX_EFB_WIDTH * GX_EFB_HEIGHT);
    for (u32 workers : {1u, 8u, 3u, 2u}) {
        GXHostSetRasterWorkers(workers);
        GXHostEfbFill(kClear, 0xFFFFFF);
        for (u32 i = 0; i < kQuads; ++i) {
            const auto [x0, y0] = corner(i);
            Quad(f32(x0), f32(y0), f32(x0 + kSide), f32(y0 + kSide), 0, colour(i));
        }
        GXDrawDone();
        GXHostEfbRead(efb.data(), nullptr);
        u32 wrong = 0;
        for (u32 i = 0; i < GX_EFB_WIDTH * GX_EFB_HEIGHT; ++i) wrong += !Same(efb[i], expected[i]);
        EXPECT_EQ(wrong, 0u) << workers;
    }
}

}  // namespace
