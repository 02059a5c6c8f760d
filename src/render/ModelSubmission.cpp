// Model submission: culling, then routing a solid to the world-type layers
// (one packet per solid) or the car-type layers (one packet per polygon group).
#include "render/ModelSubmission.h"

#include <cstring>

#include "camera/Camera.h"
#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "core/math/bCoordSys.h"
#include "core/math/bGeometry.h"
#include "ai/AICopManager.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "host/gx/MTX.h"
#include "host/os/OSReport.h"
#include "main/GameFlowManager.h"
#include "menus/customize/CarCustomizeManager.h"
#include "render/DisplayFrame.h"
#include "render/CarShadowMap.h"
#include "render/LightMaterial.h"
#include "render/PaintTextures.h"
#include "render/PixelShaders.h"
#include "render/TextureInfo.h"
#include "render/TexturePack.h"
#include "render/Vantor.h"
#include "render/View.h"
#include "render/eMath.h"
#include "render/eModel.h"
#include "render/eSolid.h"
#include "render/eSolidPlat.h"
#include "render/layers/CarLayers.h"
#include "render/layers/LayerManager.h"
#include "render/layers/Packets.h"
#include "world/CustomWorld.h"
#include "world/SceneryCulling.h"

bool bOnlyRenderTestSolid = false;
// A hash of 0 makes the test-solid filter fall back to searching solid names for sSolidTestName.
unsigned int SolidTestHash = 0;
const char* sSolidTestName = "TREE";
bool bOnlyRenderSolidNumber = false;
int iSceneryCount = 0;
int iSceneryTest = -1;
bool bOnlyStuffScenery = false;
bool epRenderStrips_ps_NoLighting = false;
bool epRenderStrips_psReset = false;

using namespace Rendering;

namespace {

constexpr unsigned int kStripRoad = 0x10;
constexpr unsigned int kStripRoadSpecular = 0x40;  // ESTRIP_ROAD_SPECULAR
constexpr unsigned int kStripWater = 0x200;
// This mask and the next are tested on the Flags of the solid's first strip entry, while the three
// above go against the solid-wide StripFlags.
constexpr unsigned int kFirstStripReflective = 0x100;
constexpr unsigned int kFirstStripAlpha = 0x8;
constexpr unsigned int kCarSkinHash = 0xD6D6080Au;  // CARSKIN
constexpr float kShadowMargin = 8.0f;

constexpr unsigned int kFlagNoCull = 0x4;
constexpr unsigned int kFlagCarSkinOnly = 0x20;
constexpr unsigned int kFlagPicking = 0x40;
constexpr unsigned int kFlagCullBack = 0x40000;
constexpr unsigned int kFlagNoResolve = 0x80000000u;

TextureInfo* Named(const char* name) { return GetTextureInfo(bStringHash(name), 0, 0); }

// The cast is unchecked, so P must be the packet class that this layer type creates, or the fields
// written afterwards land in the wrong places. `view` is the zero-based slot within the layer, not
// view->ID.
template <typename P>
P* NewPacket(LayerType type, int view)
{
    return static_cast<P*>(LayerManager::get(type)->createPacket(unsigned(view)));
}

bool PassesDebugFilters(const eSolid* solid)
{
    // Solids with SKYDOME in their name skip this test, so the sky stays visible around the one
    // solid under test.
    if (bOnlyRenderTestSolid && std::strstr(solid->Name, "SKYDOME") == nullptr) {
        const bool match = SolidTestHash != 0 ? solid->NameHash == SolidTestHash
                                              : std::strstr(solid->Name, sSolidTestName) != nullptr;
        if (!match) return false;
    }
    // The count goes up before the comparison, so the first solid to get here is number 1. Solids
    // turned away by the name test above are not counted.
    if (bOnlyRenderSolidNumber && ++iSceneryCount != iSceneryTest) return false;
    if (bOnlyStuffScenery && !bInStuffScenery) return false;
    return true;
}

// The player's car position in render axes; the origin without a race or a car.
bVector3 PlayerCarPosition(int player)
{
    bVector3 position(0.0f, 0.0f, 0.0f);
    // Exists is asked before Get, and both a missing racer and a racer without a simable leave the
    // position at the origin.
    GRacerInfo* info = GRaceStatus::Exists() ? GRaceStatus::Get().GetRacerInfo(player) : nullptr;
    if (info == nullptr || info->GetSimable() == nullptr) return position;
    UMath::Vector3 sim;
    info->GetPosition(sim);
    // The simulation uses other axes than the renderer. Without this conversion the position could
    // not be compared with the world boxes built from render matrices.
    CoordSys::SimToRender(position, bVector3(sim.x, sim.y, sim.z));
    return position;
}

// The solid's box in world space. A rotated placement can swap the corners'
// components, so each axis is put back in order.
void WorldBox(const eSolid* solid, const bMatrix4* local_world, bVector3* min, bVector3* max)
{
    // Only the two extreme corners are transformed. A half turn about z takes (1, 2, 0) and (3, 4,
    // 5) to (-1, -2, 0) and (-3, -4, 5), and sorting each axis gives the box (-3, -4, 0) to (-1,
    // -2, 5).
    bVector3 a(solid->AABBMin[0], solid->AABBMin[1], solid->AABBMin[2]);
    bVector3 b(solid->AABBMax[0], solid->AABBMax[1], solid->AABBMax[2]);
    eMulVector(&a, local_world, &a);
    eMulVector(&b, local_world, &b);
    *min = bVector3(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
    *max = bVector3(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
}

// Projective texture matrix of a reflective solid: a horizontal look from the
// camera at the solid's centre.
void ReflectionTexGen(const eView* view, const eSolid* solid, const bMatrix4* local_world, float out[3][4])
{
    const bVector3 eye = view->pCamera != nullptr ? view->pCamera->CurrentKey.Position : bVector3(0, 0, 0);
    bVector3 centre(solid->AABBCenter[0], solid->AABBCenter[1], solid->AABBCenter[2]);
    eMulVector(&centre, local_world, &centre);
    // The target takes the eye's height, which keeps the look level and at right angles to the z
    // up vector. An eye at (0, 0, 10) and a centre at (50, 20, 3) give a look towards (50, 20,
    // 10).
    const bVector3 target(centre.x, centre.y, eye.z);
    bMatrix4 look;
    eCreateLookAtMatrix(&look, eye, target, bVector3(0.0f, 0.0f, 1.0f));
    bMatrix4 objectToEye;
    eMulMatrix(&objectToEye, local_world, &look);
    Mtx projection, placement;
    // A scale of -0.5 with an offset of 0.5 takes the projected range -1 to 1 onto texture
    // coordinates 1 to 0, so both axes are turned over.
    C_MTXLightPerspective(projection, 45.0f, 1.0f, -0.5f, -0.5f, 0.5f, 0.5f);
    eToGXMtx(objectToEye, placement);
    // The placement is applied first and the projection second, so the result takes object-space
    // positions straight to texture space.
    PSMTXConcat(projection, placement, out);
}

// Fills the fields that all world packets share, whichever layer RouteWorld chose. RouteWorld
// itself writes only what is particular to a layer.
void FillWorld(PacketWorld* packet, eView* view, eModel* model, eSolid* solid, const bMatrix4* local_world,
               TextureInfo* lightmap)
{
    packet->model = model;
    packet->solid = solid;
    packet->textureLightmap = lightmap;
    bMatrix4 modelView;
    eMulMatrix(&modelView, local_world, &view->GetPlatInfo()->WorldViewMatrix);
    eToGXMtx(modelView, packet->modelViewMtx);
}

// One packet in the first matching world layer; null when a takeover
// context without progress drops the solid.
PacketWorld* RouteWorld(eView* view, eSolid* solid, bMatrix4* local_world, CustomWorldContext* context)
{
    // View IDs 1 to 5 become slots 0 to 4. The same number serves as the player index for the car
    // position in the road case.
    const int v = view->ID - 1;
    bAssertMsg(v >= 0 && v <= 4, "v >= 0 && v <= 4");
    const eSolidPlatInfo* plat = solid->PlatInfo;
    // The order of the tests is the routing priority. The sky, pick-up, smackable and indicator
    // flags describe the current pass and win over anything the solid's own strips say, so a water
    // strip in the sky pass still goes to the sky layer.
    if (bInStuffSky) return NewPacket<PacketSky>(LAYER_SKY, v);
    if (bInStuffPickUps) {
        auto* p = NewPacket<PacketPickUp>(LAYER_PICKUP, v);
        p->view = view;
        p->l2w = *local_world;
        return p;
    }
    if (bInStuffSmackable) {
        auto* p = NewPacket<PacketSmackable>(LAYER_SMACKABLE, v);
        p->view = view;
        p->l2w = *local_world;
        return p;
    }
    if (bInStuffIndicator) {
        auto* p = NewPacket<PacketIndicator>(LAYER_INDICATOR, v);
        p->color = {gIndicatorColor[0], gIndicatorColor[1], gIndicatorColor[2], gIndicatorColor[3]};
        return p;
    }
    // Road is tested before the takeover context, so a road solid goes to the road layer even when
    // a context is passed.
    if ((plat->StripFlags & kStripRoad) != 0) {
        bAssertMsg((plat->StripFlags & kStripRoadSpecular) != 0,
                   "solid->GetPlatInfo()->StripFlags & ESTRIP_ROAD_SPECULAR");
        auto* p = NewPacket<PacketRoad>(LAYER_ROAD, v);
        bVector3 min, max;
        WorldBox(solid, local_world, &min, &max);
        const bVector3 car = PlayerCarPosition(v);
        p->isInShadow = bBoundingBoxIsInside(&min, &max, &car, kShadowMargin);
        // The shadow matrix is written only when isInShadow is set, so readers of the packet must
        // check that flag first.
        if (p->isInShadow) CarShadowMap::createTexGenMtx(p->shadowMapTexGenMatrix, v, local_world);
        return p;
    }
    if (context != nullptr) {
        // A context without data, or with an animEffect of 0, takes the plain colortake packet
        // with both decals. Any other effect uses the poster packet, which takes just the current
        // decal and the start progress.
        if (context->ctkData == nullptr || context->ctkData->animEffect == 0) {
            auto* p = NewPacket<PacketColortake>(LAYER_COLORTAKE, v);
            p->progStart = context->progStart;
            p->progEnd = context->progEnd;
            p->texInfoMask = context->texInfoMask;
            p->currDecal = context->currDecal;
            p->prevDecal = context->prevDecal;
            p->currDecalOffset = context->currDecalOffset;
            p->prevDecalOffset = context->prevDecalOffset;
            return p;
        }
        // Null makes epRenderStrips return 0 before FillWorld could touch the packet. The test
        // comes before NewPacket, so no unfilled packet is left in the layer.
        if (context->progStart == 0.0f) return nullptr;
        auto* p = NewPacket<PacketColortakePoster>(LAYER_COLORTAKE_POSTER, v);
        p->texPoster = context->currDecal;
        p->progression = context->progStart;
        return p;
    }
    // Entry 0 can be read because epRenderStrips has already dropped solids with NumStrips 0.
    // Another caller would have to keep that rule.
    const unsigned int firstFlags = plat->StripEntryTable[0].Flags;
    // Reflection comes before water, and water before alpha. First-strip flags of 0x108 hold both
    // the reflective and the alpha bit, and the solid goes to the reflection layer.
    if ((firstFlags & kFirstStripReflective) != 0) {
        auto* p = NewPacket<PacketWorldReflection>(LAYER_WORLD_REFLECTION, v);
        ReflectionTexGen(view, solid, local_world, p->tgMtx);
        return p;
    }
    if ((plat->StripFlags & kStripWater) != 0) {
        auto* p = NewPacket<PacketWorldWater>(LAYER_WORLD_WATER, v);
        p->view = view;
        return p;
    }
    if ((firstFlags & kFirstStripAlpha) != 0) return NewPacket<PacketWorldAlpha>(LAYER_WORLD_ALPHA, v);
    return NewPacket<PacketWorld>(LAYER_WORLD, v);
}

bool InFrontEnd() { return TheGameFlowManager.GetState() == GAMEFLOW_STATE_IN_FRONTEND; }

TextureInfo* OrWhite(TextureInfo* texture) { return texture != nullptr ? texture : Named("WHITE"); }

void FillModelView(float out[3][4], const bMatrix4& localToWorld, const eView* view)
{
    bMatrix4 modelView;
    eMulMatrix(&modelView, &localToWorld, &view->GetPlatInfo()->WorldViewMatrix);
    eToGXMtx(modelView, out);
}

// The model's z axis and the translation's z turned over: the car in the mirror.
bMatrix4 Mirrored(const bMatrix4& m)
{
    bMatrix4 out = m;
    // Negating z in all four rows equals a scale of (1, 1, -1) after the placement, so a point at
    // height 2 lands at -2. Turning over one axis also reverses the triangle winding, which is why
    // EmitCarPart gives mirror parts GX_CULL_NONE.
    out.v0.z = -m.v0.z;
    out.v1.z = -m.v1.z;
    out.v2.z = -m.v2.z;
    out.v3 = bVector4(m.v3.x, m.v3.y, -m.v3.z, m.v3.w);
    return out;
}

// One polygon group as RouteCar resolved it for EmitCarPart. `strip` points at the group's first
// entry in the solid's own strip table, and the struct owns nothing it points to.
struct CarGroup {
    eStripEntry* strip;
    u16 count;
    int index;
    TextureInfo* diffuse;
    TextureInfo* alpha;
    eLightMaterial* material;
    unsigned int textureHash;
};

// The first layer flag found set in the chain decides the packet. Car, mirror and preview only
// choose a slot, matrix and cull mode in their branch and share the filling at the end, while
// picking, stamping and shadow fill their packet themselves and return early. A field added to the
// shared part therefore does not reach those three.
void EmitCarPart(eView* view, const CarGroup& g, eSolid* solid, const bMatrix4* local_world, unsigned int flags,
                 void* pCustomWorldContext, int model_lod, float shader_lod, const CarRenderParams* pCarParams)
{
    // Null car parameters count as not being a wheel, so such a part is culled by the caller's
    // flag.
    const bool isWheel = pCarParams != nullptr && pCarParams->isWheel;
    const GXCullMode normalCull = (flags & kFlagCullBack) != 0 ? GX_CULL_BACK : GX_CULL_FRONT;
    const bool isDefault = g.material->NameHash == kDefaultLightMaterialHash;
    PacketCarPart* part = nullptr;
    if (bInLayerCar || bInLayerCarMirror) {
        const int v = view->ID - 1;
        bAssertMsg(v >= 0 && v <= 4, "v >= 0 && v <= 4");
        part = NewPacket<PacketCarPart>(bInLayerCar ? LAYER_CAR : LAYER_CAR_MIRROR, v);
        part->localToWorld = bInLayerCar ? *local_world : Mirrored(*local_world);
        part->cullMode = bInLayerCarMirror ? GX_CULL_NONE : isWheel ? GX_CULL_NONE : normalCull;
    } else if (bInLayerCarPreview) {
        // The preview has a single slot, so only view ID 10 is valid here.
        const int v = view->ID - 10;
        bAssertMsg(v == 0, "v == 0");
        part = NewPacket<PacketCarPart>(LAYER_CAR_PREVIEW, v);
        part->localToWorld = *local_world;
        part->cullMode = isWheel ? GX_CULL_NONE : normalCull;
    } else if (bInLayerCarPicking) {
        // Groups are refused before a packet is created, so a skipped group leaves no half-filled
        // packet in the layer. The stamping branch keeps the same order.
        if ((flags & kFlagPicking) == 0 || PaintTexture == nullptr) return;
        part = NewPacket<PacketCarPart>(LAYER_CAR_PICKING, 0);
        part->view = view;
        part->solid = solid;
        part->localToWorld = *local_world;
        part->lod = model_lod;
        part->shader_lod = shader_lod;
        part->diffuseMap = PaintTexture;
        part->paintMap = PaintTexture;
        // Wheels share one picking mask, and groups with the default material look one up from
        // their own texture's hash. Any other material keeps null, which OrWhite turns into the
        // WHITE texture, as it does for a failed look-up.
        TextureInfo* alpha = nullptr;
        if (isWheel)
            alpha = Named("CAR_PICKING_WHEEL");
        else if (isDefault)
            alpha = GetTextureInfo(bStringHash("_PICKING", g.textureHash), 0, 0);
        part->alphaMap = OrWhite(alpha);
        part->stripEntry = g.strip;
        part->stripCount = g.count;
        part->lightMaterialNameHash = g.material->NameHash;
        part->cullMode = normalCull;
        FillModelView(part->modelViewMtx, part->localToWorld, view);
        return;
    } else if (bInLayerCarStamping) {
        if ((flags & kFlagCarSkinOnly) == 0 || !isDefault) return;
        auto* s = NewPacket<PacketCarStampingPart>(LAYER_CAR_STAMPING, 0);
        s->view = view;
        s->localToWorld = *local_world;
        s->solid = solid;
        s->stripEntry = g.strip;
        s->stripCount = g.count;
        // In the stamping pass the context argument carries a matrix with rows of four floats, not
        // a CustomWorldContext. The packet keeps the pointer, so the matrix must stay valid until
        // the packet has been used.
        s->projMtx = static_cast<float(*)[4]>(pCustomWorldContext);
        s->brushMap = PaintBrushTexture;
        s->maskMap = OrWhite(PaintMaskingTexture);
        s->bgMap = OrWhite(CarPaintBG);
        // The gradient goes along only with an IA8 brush. Other brush formats, or no brush, get
        // null.
        s->gradientMap = PaintBrushTexture != nullptr && PaintBrushTexture->ImageCompressionType == TEXCOMP_IA8
                             ? PaintGradientMap
                             : nullptr;
        s->patternMap = PaintPatternTexture;
        s->brushColor = PaintBrushColor;
        s->brushSize = PaintBrushSize;
        s->mirroring = PaintMirroring;
        s->mouseDepth = PaintMouseDepth;
        // The picking values and the model-view matrix below come from the player 1 view, although
        // the packet's `view` is the one passed in.
        const bMatrix4& pick = View::Get(EVIEW_PLAYER1)->GetPlatInfo()->ViewScreenMatrix;
        s->pickCot = pick.v1.y, s->pickDepthScale = pick.v2.z, s->pickDepthOffset = pick.v2.w;
        s->mouseXPos = PaintMouseXPos;
        s->mouseYPos = PaintMouseYPos;
        s->mouseRoll = PaintMouseRoll;
        s->cullMode = GX_CULL_NONE;
        FillModelView(s->modelViewMtx, *local_world, View::Get(EVIEW_PLAYER1));
        return;
    } else if (bInLayerCarShadow) {
        // Shadow views have IDs 5 to 9, which become slots 0 to 4. This packet gets geometry,
        // matrices and car parameters but no textures, material or cull mode.
        const int v = view->ID - 5;
        bAssertMsg(v >= 0 && v <= 4, "v >= 0 && v <= 4");
        part = NewPacket<PacketCarPart>(LAYER_CAR_SHADOW, v);
        part->solid = solid;
        part->localToWorld = *local_world;
        part->stripEntry = g.strip;
        part->stripCount = g.count;
        if (pCarParams != nullptr) part->carRenderParams = *pCarParams;
        FillModelView(part->modelViewMtx, part->localToWorld, view);
        return;
    } else {
        // Reached when no car layer flag is set. The group is dropped with a log line, yet
        // epRenderStrips still returns 1 for the solid.
        OSReport("\"Oh No ! eSubmitMesh is dead ... sorry.\"\n");
        return;
    }
    // Car, mirror and preview.
    part->view = view;
    part->solid = solid;
    part->lod = model_lod;
    part->shader_lod = shader_lod;
    part->diffuseMap = g.diffuse;
    part->alphaMap = g.alpha;
    part->paintMap = PaintTexture;
    // The mask is assigned only while customising and outside the preview. In other cases maskMap
    // keeps whatever the new packet came with.
    if (!bInLayerCarPreview && CarCustomizeManager::IsCustomizeManagerActive())
        part->maskMap = OrWhite(PaintMaskingTexture);
    part->stripEntry = g.strip;
    part->stripCount = g.count;
    part->lightMaterialNameHash = g.material->NameHash;
    if (pCarParams != nullptr) part->carRenderParams = *pCarParams;
    // The packet's own matrix is used, not *local_world, because a mirror packet holds the
    // turned-over one.
    FillModelView(part->modelViewMtx, part->localToWorld, view);
}

// Walks the solid's polygon groups, resolves textures and material for each, and hands the group
// to EmitCarPart. It reads the solid's texture table, so replacement textures must be in place
// before the call.
void RouteCar(eView* view, eModel* model, eSolid* solid, bMatrix4* local_world, unsigned int flags,
              void* pCustomWorldContext, int model_lod, float shader_lod, const CarRenderParams* pCarParams)
{
    eSolidPlatInfo* plat = solid->PlatInfo;
    eLightMaterial* defaultMaterial = elGetDefaultLightMaterial();
    eStripEntry* strip = plat->StripEntryTable;
    const bool frontEnd = InFrontEnd();
    for (int i = 0; i < plat->PolygroupNum; ++i) {
        CarGroup g{};
        g.strip = strip;
        g.count = plat->PolygroupSizeDataList[i];
        g.index = i;
        // Groups lie back to back in the strip table: sizes 3, 2 and 4 start at entries 0, 3 and
        // 5. The step must come before the `continue` below, or a skipped group would shift all
        // later ones.
        strip += g.count;
        // The texture and material indexes of the group's first strip stand for the whole group.
        const int t = g.strip->TextureNumber;
        bAssert(t >= 0 && t < solid->NumTextureTableEntries);
        const eTextureEntry& entry = solid->pTextureTable[t];
        g.diffuse = entry.pTextureInfo;
        bAssert(g.diffuse != nullptr);
        g.textureHash = entry.NameHash;
        // The front end finds the alpha mask through the diffuse texture's hash, while elsewhere
        // the model supplies one per group. Without a model the mask is null.
        g.alpha = frontEnd ? GetTextureInfo(bStringHash("_AMASK", g.diffuse->NameHash), 0, 0)
                           : (model != nullptr ? model->GetAMaskTextureInfo(i) : nullptr);
        g.material = defaultMaterial;
        bool special = false;
        const int m = g.strip->LightMaterialIndex;
        if (solid->LightMaterialTable != nullptr && m >= 0 && m < solid->NumLightMaterials) {
            // A material not resolved at load leaves the default in place.
            if (eLightMaterial* own = solid->LightMaterialTable[m].LightMaterial) g.material = own;
            // The entry's hash is compared, not the resolved material, so a car skin whose
            // material did not resolve still counts as one.
            special = solid->LightMaterialTable[m].NameHash == kCarSkinHash;
        }
        if ((flags & kFlagCarSkinOnly) != 0 && !special) continue;
        EmitCarPart(view, g, solid, local_world, flags, pCustomWorldContext, model_lod, shader_lod, pCarParams);
    }
    // Both debug switches act once per solid, after its groups, even when no group was emitted.
    if (epRenderStrips_ps_NoLighting) ps_NoLighting(0, 0);
    if (epRenderStrips_psReset) psReset(PS_RESET_MODULATE);
}

}  // namespace

// The rows of the row-vector matrix become columns, and the w components are dropped. A
// translation row v3 of (5, 6, 7, 1) ends up as the last column, with out[0][3] = 5, out[1][3] = 6
// and out[2][3] = 7.
void eToGXMtx(const bMatrix4& m, float out[3][4])
{
    const bVector4* rows[4] = {&m.v0, &m.v1, &m.v2, &m.v3};
    for (int c = 0; c < 4; ++c) {
        out[0][c] = rows[c]->x;
        out[1][c] = rows[c]->y;
        out[2][c] = rows[c]->z;
    }
}

int epRenderStrips(eView* view, eModel* model, eSolid* solid, bMatrix4* local_world, unsigned int flags,
                   bMatrix4*, void*, CustomWorldContext* pCustomWorldContext, int model_lod, float shader_lod,
                   TextureInfo* lmap_tex_info, CarRenderParams* pCarParams)
{
    // The debug filters run before the strip check, so a solid without strips still uses up a
    // number in iSceneryCount.
    if (solid == nullptr || !PassesDebugFilters(solid)) return 0;
    if (solid->PlatInfo == nullptr || solid->PlatInfo->NumStrips == 0) return 0;
    // A set world flag wins over the car layer flags, which are looked at only when all five are
    // clear.
    if (bInStuffScenery || bInStuffSky || bInStuffPickUps || bInStuffSmackable || bInStuffIndicator) {
        PacketWorld* packet = RouteWorld(view, solid, local_world, pCustomWorldContext);
        if (packet == nullptr) return 0;
        FillWorld(packet, view, model, solid, local_world, lmap_tex_info);
        return 1;
    }
    RouteCar(view, model, solid, local_world, flags, pCustomWorldContext, model_lod, shader_lod, pCarParams);
    return 1;
}

// Counts the call, culls by the solid's box, and submits the model with its replacement textures
// applied. The counter rises before any check, so it includes culled and empty submissions.
void eViewPlatInterface::Render(eModel* model, bMatrix4* local_to_world, unsigned int flags, bMatrix4*, void*,
                                void*, CustomWorldContext* pCustomWorldContext, int model_lod, float shader_lod,
                                CarRenderParams* pCarParams)
{
    ++mRenders;
    if (model == nullptr || model->Solid == nullptr || local_to_world == nullptr) return;
    eSolid* solid = model->Solid;
    // The downcast holds only while this object is the base part of an eView.
    eView* view = static_cast<eView*>(this);
    if ((flags & kFlagNoCull) == 0) {
        const bVector3 min(solid->AABBMin[0], solid->AABBMin[1], solid->AABBMin[2]);
        const bVector3 max(solid->AABBMax[0], solid->AABBMax[1], solid->AABBMax[2]);
        if (GetVisibleStateSB(&min, &max, local_to_world) == EVISIBLESTATE_NOT) return;
    }
    // Filled by Apply and read back by Restore, so both need the same array, and nothing may
    // return between the two calls. It is sized from MAX_REPLACED_TEXTURES and must grow with that
    // limit.
    TextureInfo** replaced[2 * (eModel::MAX_REPLACED_TEXTURES + 1)];
    const bool replaces = model->NumReplacementTextures > 0;
    if (replaces) model->ApplyReplacementTextureTable(replaced, (flags & kFlagNoResolve) == 0 ? 1 : 0);
    epRenderStrips(view, model, solid, local_to_world, flags, nullptr, nullptr, pCustomWorldContext, model_lod,
                   shader_lod, model->LightMapTextureInfo, pCarParams);
    if (replaces) model->RestoreReplacementTextureTable(replaced);
}
