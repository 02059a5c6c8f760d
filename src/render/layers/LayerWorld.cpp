// The three plain scenery layers: opaque, alpha and reflective.
#include <cmath>

#include "core/hash/bStringHash.h"
#include "render/Profiler.h"
#include "render/RenderEngine.h"
#include "render/TexturePack.h"
#include "render/TexturePlatform.h"
#include "render/View.h"
#include "render/VisualLook.h"
#include "render/eMath.h"
#include "render/layers/LayerStages.h"
#include "render/layers/WorldLayers.h"

namespace Rendering {

namespace {

// Sets GX state for three scenery layers built on PacketWorld::shaderLightmap. The plain and alpha
// layers share this setup of two texture coordinates, three TEV stages and no colour channel; the
// alpha layer then sends coordinate 0 through texture matrix 0. The reflective layer makes its own
// setup, with a lit channel, a third coordinate and two more stages. Its state arrives at three
// rates: enterLayer loads what all packets share, enterView loads a light turned into that view's
// space, and renderPacket loads the packet's own projection matrix just before drawing.
void LightmapLayerSetUp()
{
    GXSetNumChans(0);
    GXSetNumTexGens(2);
    GXSetNumTevStages(3);
    PacketWorld::shaderLightmap();
}

}  // namespace

void LayerWorld::enterLayer() { LightmapLayerSetUp(); }
void LayerWorld::leaveLayer() { LayerSection("World", Profiler::eCategory_World); }
void LayerWorld::renderPacket(const PacketWorld& packet) { packet.render(true, true, false); }

void LayerWorldAlpha::enterLayer()
{
    LightmapLayerSetUp();
    // Scrolling textures move through texture matrix 0.
    GXSetTexCoordGen2(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_TEXMTX0, GX_FALSE, GX_PTIDENTITY);
}
void LayerWorldAlpha::leaveLayer() { LayerSection("WorldAlpha", Profiler::eCategory_World); }
void LayerWorldAlpha::renderPacket(const PacketWorldAlpha& packet) { packet.render(true, false, true); }

void LayerWorldReflection::enterLayer()
{
    const char* name = eVisualLookText(envVisLook.WorldReflectionTexture());
    if (TextureInfo* reflection = GetTextureInfo(bStringHash(name), 1, 0)) eSetTexture(reflection, 3);
    // Stage 2 scales this alpha down per pixel, so it is the upper limit of the reflection
    // strength for the whole layer.
    GXSetTevColor(GX_TEVREG2, GXColor{0, 0, 0, envVisLook.ReflectionAlpha()});
    shaderReflection();
}

void LayerWorldReflection::leaveLayer() { LayerSection("WorldReflection", Profiler::eCategory_World); }

void LayerWorldReflection::enterView(unsigned int view)
{
    SelectPlayerView(view);
    // The highlight comes from the sun's side, in view space.
    bVector3 direction(envVisLook.Sun0(), envVisLook.Sun1(), envVisLook.Sun2());
    const bMatrix4& worldView = View::Get(int(view) + 1)->GetPlatInfo()->WorldViewMatrix;
    bVector4 d(direction.x, direction.y, direction.z, 0.0f);
    // With w at 0 the matrix only turns the direction; its translation drops out.
    eMulVector(&d, &worldView, &d);
    float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // A zero direction would divide by zero below; a length of 1 leaves it zero.
    if (length <= 0.0f) length = 1.0f;
    GXLightObj light;
    GXInitLightColor(&light, Engine::colorFromTellux(envVisLook.WorldSpecularColour()));
    GXInitLightPos(&light, 0.0f, 0.0f, 0.0f);
    // Negated because GX wants the way the light travels, not the way to the sun. This call also
    // writes the light's position, so it has to follow GXInitLightPos.
    GXInitSpecularDir(&light, -d.x / length, -d.y / length, -d.z / length);
    const float k = envVisLook.SunSpecScale();
    // The highlight is c*c / (k/2 + (1 - k/2) * c*c), c being the cosine between normal and half
    // angle. It is 1 at c = 1 for whatever k; with k = 32, c = 0.9 gives 0.81 / 3.85, about 0.21.
    GXInitLightAttn(&light, 0.0f, 0.0f, 1.0f, k / 2.0f, 0.0f, 1.0f - k / 2.0f);
    GXLoadLightObjImm(&light, GX_LIGHT0);
}

void LayerWorldReflection::renderPacket(const PacketWorldReflection& packet)
{
    // Coordinate 2 is generated from the vertex position through this matrix, so it must be loaded
    // before the packet draws.
    GXLoadTexMtxImm(packet.tgMtx, GX_TEXMTX0, GX_MTX3x4);
    packet.render(false, true, false);
}

void LayerWorldReflection::shaderReflection()
{
    GXSetNumChans(1);
    GXSetChanCtrl(GX_COLOR0, GX_TRUE, GX_SRC_REG, GX_SRC_REG, GX_LIGHT0, GX_DF_NONE, GX_AF_SPEC);
    GXSetChanCtrl(GX_ALPHA0, GX_FALSE, GX_SRC_REG, GX_SRC_REG, 0, GX_DF_NONE, GX_AF_NONE);
    GXSetChanAmbColor(GX_COLOR0A0, GXColor{0, 0, 0, 0});
    GXSetChanMatColor(GX_COLOR0A0, GXColor{255, 255, 255, 255});
    GXSetNumTexGens(3);
    GXSetNumTevStages(5);
    // Comes before the lines below, which replace stage 2's alpha and build stages 3 and 4 on the
    // colour it leaves.
    PacketWorld::shaderLightmap();
    // Reflection strength: register 2's alpha where the diffuse alpha leaves room.
    GXSetTevAlphaIn(GX_TEVSTAGE2, GX_CA_A2, GX_CA_ZERO, GX_CA_TEXA, GX_CA_ZERO);
    // A register alpha of 128 and a texel alpha of 64 give 128 * (1 - 64/255), about 96. The
    // result goes to register 1 because stages 3 and 4 both weigh by it while they overwrite the
    // previous register.
    GXSetTevAlphaOp(GX_TEVSTAGE2, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVREG1);
    GXSetTexCoordGen2(GX_TEXCOORD2, GX_TG_MTX3x4, GX_TG_POS, GX_TEXMTX0, GX_FALSE, GX_PTIDENTITY);
    // Stage 3: towards the reflection texel by the strength.
    GXSetTevOrder(GX_TEVSTAGE3, GX_TEXCOORD2, GX_TEXMAP3, GX_COLOR_NULL);
    GXSetTevSwapMode(GX_TEVSTAGE3, GX_TEV_SWAP0, GX_TEV_SWAP0);
    GXSetTevColorIn(GX_TEVSTAGE3, GX_CC_CPREV, GX_CC_TEXC, GX_CC_A1, GX_CC_ZERO);
    GXSetTevAlphaIn(GX_TEVSTAGE3, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO);
    GXSetTevColorOp(GX_TEVSTAGE3, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
    GXSetTevAlphaOp(GX_TEVSTAGE3, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
    // Stage 4: plus the specular highlight by the strength.
    GXSetTevOrder(GX_TEVSTAGE4, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
    GXSetTevSwapMode(GX_TEVSTAGE4, GX_TEV_SWAP0, GX_TEV_SWAP0);
    GXSetTevColorIn(GX_TEVSTAGE4, GX_CC_ZERO, GX_CC_RASC, GX_CC_A1, GX_CC_CPREV);
    GXSetTevAlphaIn(GX_TEVSTAGE4, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO);
    GXSetTevColorOp(GX_TEVSTAGE4, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
    GXSetTevAlphaOp(GX_TEVSTAGE4, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
}

}  // namespace Rendering
