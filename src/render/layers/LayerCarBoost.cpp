// The boost marks and tyre boost trails, and the customisation screens'
// picking pass with its depth read under the cursor.
#include "cars/TireBoost.h"
#include "core/hash/bStringHash.h"
#include "host/gx/MTX.h"
#include "render/DisplayFrame.h"
#include "render/PixelShaders.h"
#include "render/RenderEngine.h"
#include "render/RenderState.h"
#include "render/RenderTexture.h"
#include "render/TexturePack.h"
#include "render/TexturePlatform.h"
#include "render/VideoOutput.h"
#include "render/View.h"
#include "render/VtxAttrMan.h"
#include "render/ModelSubmission.h"
#include "render/eMath.h"
#include "render/layers/CarLayerHelpers.h"
#include "render/layers/CarLayers.h"
#include "render/layers/LayerStages.h"

namespace Rendering {

namespace {

// Turns boost and picking packets into GX state and draw calls. In both layers enterLayer loads
// the common state, renderPacket adjusts it for one packet and calls the packet's own render, and
// leaveLayer closes the section. A boost packet takes one of two paths, chosen by whether
// tireBoost is set, and the layer and the packet test the same pointer. Picking draws parts with
// depth writes on, then leaves the depth under the cursor in PaintMouseDepth and the image in the
// eRT_CarPicking texture.
constexpr u16 kPosColourTexFormat = 0xA00;

// The boost colour of a tyre's nitrous look, packed 0xRRGGBBAA at its fixed
// place in the look's layout.
GXColor BoostColour(const TireBoost& boost) { return Engine::colorFromTellux(boost.mNosFX.BoostColour()); }

}  // namespace

// ---- boost

void LayerCarBoost::enterTrack()
{
    mTextureMark = CarTexture("BOOST_MARK", 1);
    mTextureMarkElectric = CarTexture("BOOST_MARK_ELECTRIC", 1);
    mTextureSide = CarTexture("BOOST_SIDE", 1);
    mTextureSideElectric = CarTexture("BOOST_SIDE_ELECTRIC", 1);
}

void LayerCarBoost::enterLayer()
{
    GXSetZCompLoc(GX_TRUE);
    // Depth is tested but not written, so overlapping marks add up instead of hiding one another.
    GXSetZMode(GX_TRUE, GX_LEQUAL, GX_FALSE);
    eSetBlendModeSrcAlphaOne();
    eSetAlphaTest(0);
    GXSetNumChans(1);
    GXSetChanCtrl(GX_COLOR0A0, GX_FALSE, GX_SRC_VTX, GX_SRC_VTX, GX_LIGHT_NULL, GX_DF_NONE, GX_AF_NONE);
    GXSetNumTevStages(1);
    TevStage(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
    GXSetNumTexGens(1);
    GXSetTexCoordGen2(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY, GX_FALSE, GX_PTIDENTITY);
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_C0, GX_CC_TEXC, GX_CC_RASA, GX_CC_ZERO);
    GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_RASA, GX_CA_TEXA, GX_CA_ZERO);
    GXSetTevSwapModeTable(GX_TEV_SWAP1, GX_CH_ALPHA, GX_CH_ALPHA, GX_CH_ALPHA, GX_CH_ALPHA);
}

void LayerCarBoost::renderPacket(const PacketCarBoost& packet)
{
    if (packet.tireBoost != nullptr) {
        GXSetTevColor(GX_TEVREG0, BoostColour(*packet.tireBoost));
        // Both inputs are set again because an earlier quad packet leaves its own. Colour runs
        // from the boost colour at vertex alpha 0 to the texture at full vertex alpha.
        GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_C0, GX_CC_TEXC, GX_CC_RASA, GX_CC_ZERO);
        GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_RASA, GX_CA_TEXA, GX_CA_ZERO);
        CarBind(packet.isElectric ? mTextureMarkElectric : mTextureMark, 0);
        CarBind(packet.isElectric ? mTextureSideElectric : mTextureSide, 2);
    } else {
        // The vertex colour replaces register 0, and the texture's alpha alone is output, so
        // vertex alpha just blends between the two colours.
        GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_RASC, GX_CC_TEXC, GX_CC_RASA, GX_CC_ZERO);
        GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA);
    }
    if (packet.texture != nullptr) CarBind(packet.texture, 3);
    packet.render();
}

void PacketCarBoost::render() const
{
    VtxAttrMan::instance()->setCurrent(kPosColourTexFormat);
    const bMatrix4& worldView = view->GetPlatInfo()->WorldViewMatrix;
    Mtx m;
    if (tireBoost != nullptr) {
        eToGXMtx(worldView, m);
        GXLoadPosMtxImm(m, GX_PNMTX0);
        tireBoost->render();
        return;
    }
    bMatrix4 modelView;
    eMulMatrix(&modelView, &localToWorld, &worldView);
    eToGXMtx(modelView, m);
    GXLoadPosMtxImm(m, GX_PNMTX0);
    // The quad's texture sits in map 3, clear of the tyre textures in 0 and 2, so the stage is
    // pointed there before drawing.
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP3, GX_COLOR0A0);
    GXBegin(GX_QUADS, GX_VTXFMT0, 4);
    for (int i = 0; i < 4; ++i) {
        const bVector3& p = poly.Vertices[i];
        GXPosition3f32(p.x, p.y, p.z);
        GXColor1u32(poly.Colours[i]);
        GXTexCoord2f32(poly.UVs[i][0], poly.UVs[i][1]);
    }
    GXEnd();
}

void LayerCarBoost::leaveLayer() { LayerSection("CarBoost", Profiler::eCategory_FX); }

// ---- picking

void LayerCarPicking::enterLayer()
{
    GXSetTevSwapModeTable(GX_TEV_SWAP0, GX_CH_RED, GX_CH_GREEN, GX_CH_BLUE, GX_CH_ALPHA);
    // Through table 1 a stage asking for texture alpha gets green, so TEXA below writes the alpha
    // map's green as grey: 200 gives 200 in red, green and blue.
    GXSetTevSwapModeTable(GX_TEV_SWAP1, GX_CH_RED, GX_CH_GREEN, GX_CH_BLUE, GX_CH_GREEN);
    eResetIndirectTextureSetup();
    ps_NoLighting(0, 0);
    eSetBlendModeNone();
    eSetAlphaTest(0);
    GXSetZMode(GX_TRUE, GX_LEQUAL, GX_TRUE);
    GXSetNumChans(0);
    GXSetNumTexGens(1);
    GXSetTexCoordGen2(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY, GX_FALSE, GX_PTIDENTITY);
    GXSetNumTevStages(1);
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP1, GX_COLOR_NULL);
    GXSetTevSwapMode(GX_TEVSTAGE0, GX_TEV_SWAP0, GX_TEV_SWAP1);
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXA);
    GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO);
    GXSetTevColorOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
    GXSetTevAlphaOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
}

void LayerCarPicking::renderPacket(const PacketCarPart& packet)
{
    CarBind(packet.diffuseMap, 0);
    CarBind(packet.alphaMap, 1);
    eSetCulling(packet.cullMode);
    packet.render();
}

void LayerCarPicking::leaveLayer()
{
    // The GPU draws asynchronously; a peek before it has finished could read an incomplete depth
    // buffer.
    GXDrawDone();
    // The largest 24-bit depth, which stays when the cursor is outside the frame buffer and no
    // peek is made.
    PaintMouseDepth = 0xFFFFFF;
    if (PaintMouseXPos < VideoOutput::efbSizeX() && PaintMouseYPos < VideoOutput::efbSizeY()) {
        u32 z = 0xFFFFFF;
        GXPeekZ(PaintMouseXPos, PaintMouseYPos, &z);
        PaintMouseDepth = z;
    }
    GXSetTevSwapMode(GX_TEVSTAGE0, GX_TEV_SWAP0, GX_TEV_SWAP0);
    eSetBlendModeNone();
    eSetCulling(GX_CULL_NONE);
    Engine::renderTexture(eRT_CarPicking).copyEFB();
    LayerSection("CarPicking", Profiler::eCategory_FE);
}

}  // namespace Rendering
