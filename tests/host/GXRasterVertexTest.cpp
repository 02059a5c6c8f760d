// The rasteriser's vertex pipeline: lighting and texture-coordinate
// generation, checked on the transformed vertex.
#include <cmath>

#include "host/gx/GXRasterInternal.h"
#include "tests/host/GXRasterSupport.h"

namespace {

GXRasterVertex Transform(const GXHostVertex& v) {
    GXDrawDone();
    GXRasterVertex out;
    GXRasterTransform(GXHostProcessor(), v, &out);
    return out;
}

TEST_F(GXRasterTest, DiffuseLightingBySignAndClamp) {
    // A light straight ahead of a normal along +z, at 0, 90 and 180 degrees.
    GXLightObj light;
    GXInitLightColor(&light, {128, 128, 128, 255});
    GXInitLightPos(&light, 0, 0, 1000);
    GXInitLightAttn(&light, 1, 0, 0, 1, 0, 0);
    GXLoadLightObjImm(&light, GX_LIGHT0);
    GXSetChanAmbColor(GX_COLOR0A0, {128, 128, 128, 128});
    GXSetChanMatColor(GX_COLOR0A0, {255, 255, 255, 255});
    struct Case {
        GXDiffuseFn fn;
        f32 degrees;
        f32 expected;
    } cases[] = {{GX_DF_SIGN, 0, 255}, {GX_DF_SIGN, 90, 128}, {GX_DF_SIGN, 180, 0},
                 {GX_DF_CLAMP, 180, 128}, {GX_DF_NONE, 180, 255}};
    for (const Case& c : cases) {
        GXSetChanCtrl(GX_COLOR0A0, GX_TRUE, GX_SRC_REG, GX_SRC_REG, GX_LIGHT0, c.fn, GX_AF_NONE);
        GXHostVertex v;
        const f32 a = c.degrees * 3.14159265f / 180;
        v.normal[0][0] = std::sin(a), v.normal[0][2] = std::cos(a);
        EXPECT_NEAR(Transform(v).colour[0][0], c.expected, 0.6f) << c.fn << " " << c.degrees;
    }
    // Clamped diffuse with no ambient is the facing ratio n . v for a light at the eye.
    GXInitLightPos(&light, 0, 0, 0);
    GXInitLightColor(&light, {255, 255, 255, 255});
    GXLoadLightObjImm(&light, GX_LIGHT0);
    GXSetChanAmbColor(GX_COLOR0A0, {0, 0, 0, 0});
    GXSetChanCtrl(GX_COLOR0A0, GX_TRUE, GX_SRC_REG, GX_SRC_REG, GX_LIGHT0, GX_DF_CLAMP, GX_AF_NONE);
    GXHostVertex v;
    v.pos[2] = -10;
    v.normal[0][0] = 0.6f, v.normal[0][2] = 0.8f;
    EXPECT_NEAR(Transform(v).colour[0][0], 0.8f * 255, 0.01f);
}

TEST_F(GXRasterTest, TexGenPostMatrixAndProjectiveMatrix) {
    // The normal (1, 0, 0) through a post matrix of scale 0.5 and offset 0.5.
    Mtx post = {{0.5f, 0, 0, 0.5f}, {0, 0.5f, 0, 0.5f}, {0, 0, 0, 1}};
    GXLoadTexMtxImm(post, GX_PTTEXMTX0, GX_MTX3x4);
    GXSetNumTexGens(2);
    GXSetTexCoordGen2(GX_TEXCOORD0, GX_TG_MTX3x4, GX_TG_NRM, GX_IDENTITY, GX_TRUE, GX_PTTEXMTX0);
    // The reflection's projective matrix (45 degrees, scale -0.5, offset
    // 0.5): a point on the view axis lands on (0.5, 0.5).
    Mtx light;
    C_MTXLightPerspective(light, 45, 1, -0.5f, -0.5f, 0.5f, 0.5f);
    GXLoadTexMtxImm(light, GX_TEXMTX0, GX_MTX3x4);
    GXSetTexCoordGen(GX_TEXCOORD1, GX_TG_MTX3x4, GX_TG_POS, GX_TEXMTX0);
    GXHostVertex v;
    v.normal[0][0] = 2;  // normalised on the way
    v.pos[2] = -7;
    const GXRasterVertex out = Transform(v);
    EXPECT_FLOAT_EQ(out.tex[0][0] / out.tex[0][2], 1.0f);
    EXPECT_FLOAT_EQ(out.tex[0][1] / out.tex[0][2], 0.5f);
    EXPECT_NEAR(out.tex[1][0] / out.tex[1][2], 0.5f, 1e-6f);
    EXPECT_NEAR(out.tex[1][1] / out.tex[1][2], 0.5f, 1e-6f);
    // A matrix index in the vertex picks the matrix in place of the generator's.
    Mtx shift = {{1, 0, 0, 3}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    GXLoadTexMtxImm(shift, GX_TEXMTX1, GX_MTX2x4);
    GXSetNumTexGens(1);
    GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
    GXSetVtxDesc(GX_VA_TEX0MTXIDX, GX_DIRECT);
    v.texMtxIndex[0] = GX_TEXMTX1;
    v.tex[0][0] = 0.25f;
    EXPECT_FLOAT_EQ(Transform(v).tex[0][0], 3.25f);
}

}  // namespace
