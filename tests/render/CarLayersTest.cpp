// The car layers: the program chosen for a part and its sort key, the
// program cache, fades and effects, the paint mask and body-shop wheel
// highlight, and the shadow, contact shadow, reflection, boost and picking
// layers' own figures.
#include "render/layers/CarLayers.h"

#include <gtest/gtest.h>

#include <vector>

#include "GXCallLog.h"
#include "cars/TireBoost.h"
#include "host/gx/GXHostState.h"
#include "main/GameFlowManager.h"
#include "menus/customize/CarCustomizeManager.h"
#include "attrib/VaultTestSupport.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "render/DisplayFrame.h"
#include "render/VisualLook.h"
#include "render/PixelShaders.h"
#include "render/VideoOutput.h"
#include "render/View.h"
#include "render/eMath.h"
#include "render/layers/LayerManager.h"
#include "support/FakeSolid.h"
#include "support/LayerScope.h"
#include "tests/cars/NosLookFixture.h"

namespace {

using namespace Rendering;

// The tests build render packets over a fake solid, hand them straight to a layer's renderPacket
// and judge the result by the GX calls and primitives the host records. The fixture enters the car
// layer and view first and swaps in a fake texture, so no texture pack is needed. Draw clears the
// log before each packet, which lets a test tell state sent for this part from state kept from the
// last one. This material stands for those without a program of their own, so the shading level
// decides.
constexpr u32 kOtherMaterial = 0x12345678u;

class CarLayersTest : public ::testing::Test {
protected:
    // The view's platform info is shared beyond one test, so it is copied here and put back in
    // TearDown. The log is cleared at the end so that calls made while entering the layer don't
    // count in a test.
    void SetUp() override
    {
        LayerManager::init();
        mView = View::Get(EVIEW_PLAYER1);
        mSavedPlatInfo = *mView->PlatInfo;
        eIdentity(&mView->PlatInfo->WorldViewMatrix);
        mCar = LayerManager::get<LayerCar>(LAYER_CAR);
        mCar->enterLayer();
        // No texture pack is loaded: every texture the layer binds is the fake one.
        for (TextureInfo** t : {&mCar->mTextureSpecular, &mCar->mTextureFresnel, &mCar->mTextureShadow,
                                &mCar->mTextureChrome, &mCar->mTextureWhite})
            *t = &mSolid.mTexture;
        EnterView();
        GXHostClearLog();
    }
    // The reflection texture is set after enterView and not with the others, so the fake one stays
    // in place whatever enterView chose.
    void EnterView()
    {
        mCar->enterView(0);
        mCar->mTextureReflection = &mSolid.mTexture;
    }
    void TearDown() override
    {
        *mView->PlatInfo = mSavedPlatInfo;
        // The body-shop flag is global. Clearing it here keeps a test that sets it from changing
        // how later tests draw wheels.
        BodyShopActive = false;
        LayerManager::purgeAll();
    }
    // Builds a packet with one strip, an identity placement and a zeroed model-view matrix. The
    // sort key is computed last, once the material, shading level and world id it depends on are
    // set.
    PacketCarPart Part(u32 material, float lod, u32 worldid = 1)
    {
        PacketCarPart p;
        p.view = mView;
        p.solid = &mSolid.solid;
        eIdentity(&p.localToWorld);
        p.stripEntry = mSolid.mStrips.data();
        p.diffuseMap = &mSolid.mTexture;
        p.stripCount = 1;
        p.lightMaterialNameHash = material;
        p.shader_lod = lod;
        p.carRenderParams.worldid = worldid;
        for (auto& row : p.modelViewMtx)
            for (float& v : row) v = 0.0f;
        p.computeSortKey();
        return p;
    }
    void Draw(const PacketCarPart& p)
    {
        GXHostClearLog();
        mCar->renderPacket(p);
    }
    // The arguments of every call of that name since the log was cleared.
    static std::vector<std::vector<double>> All(const char* name)
    {
        // The arguments are copied out, so the result stays valid after the log is cleared.
        std::vector<std::vector<double>> out;
        for (const GXHostCall& call : GXHostCalls())
            if (call.name == name) out.push_back(call.args);
        return out;
    }
    // The colour the last GXSetTevKColor gave constant `k`.
    static std::vector<double> KColour(int k)
    {
        // Later matches replace earlier ones, and the result is empty if the constant was not set,
        // which callers check before indexing. Entry 0 is the constant's number and entries 1 to 4
        // are its red, green, blue and alpha.
        std::vector<double> found;
        for (const auto& args : All("GXSetTevKColor"))
            if (int(args[0]) == k) found = args;
        return found;
    }
    // The inputs the last GXSetTevColorIn / AlphaIn gave stage `s`.
    static std::vector<double> StageIn(const char* name, int s)
    {
        // Entry 0 is the stage and entries 1 to 4 are the inputs a, b, c and d, hence the tests
        // for a size of 5.
        std::vector<double> found;
        for (const auto& args : All(name))
            if (int(args[0]) == s) found = args;
        return found;
    }

    LayerScope mLayers;
    View* mView = nullptr;
    eViewPlatInfo mSavedPlatInfo;
    LayerCar* mCar = nullptr;
    FakeSolid mSolid;
};

TEST_F(CarLayersTest, MaterialAndShadingLevelChooseTheProgramAndTheSortKey)
{
    // For a material without its own program the whole part of the level decides: 1.99 is still
    // full, 2.0 is fast and 3.0 super fast. A named material outranks the level, so chrome at 3.5
    // stays chrome and rubber at 1.0 is already super fast.
    const struct {
        u32 material;
        float lod;
        bool paint;
        int program;
        u32 category;
    } cases[] = {
        {kOtherMaterial, 1.99f, false, kCarShaderFull, 0}, {kOtherMaterial, 2.0f, false, kCarShaderFast, 2},
        {kOtherMaterial, 3.0f, false, kCarShaderSuperFast, 3}, {ELMID_DEFAULT, 1.0f, false, kCarShaderFull, 0},
        {ELMID_DEFAULT, 1.0f, true, kCarShaderPaint, 0}, {ELMID_CHROME, 3.5f, false, kCarShaderChrome, 4},
        {ELMID_DAMAGE, 1.0f, false, kCarShaderDamage, 5}, {ELMID_DECAL, 1.0f, false, kCarShaderDecal, 6},
        {ELMID_PLAINNOTHING, 1.0f, false, kCarShaderPlain, 7}, {ELMID_BRAKELIGHT, 1.0f, false, kCarShaderBrakeLight, 8},
        {ELMID_MAGSILVER, 1.0f, false, kCarShaderFast, 2}, {ELMID_RUBBER, 1.0f, false, kCarShaderSuperFast, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CarShaderFor(c.material, c.lod, c.paint), c.program) << std::hex << c.material << " " << c.lod;
        PacketCarPart p = Part(c.material, c.lod, 0xABCD1234u);
        // The low 16 bits of the world id go to the upper half and the program's category to the
        // lower. Id 0xABCD1234 with chrome gives 0x12340004, so parts group by car first and by
        // program second.
        EXPECT_EQ(p.sortKey(), 0x12340000u | c.category) << std::hex << c.material << " " << c.lod;
    }
}

TEST_F(CarLayersTest, TheShadingLevelsFractionFadesTheSpecularConstant)
{
    // The constant is the level's fraction times 255, cut to a whole number: 0.99 gives 252.45,
    // sent as 252, and 2.0 gives 0. A k0 of -1 means the constant isn't checked.
    const struct {
        float lod;
        double k0;
        double stages;
    } cases[] = {{1.99f, 252, 7}, {2.0f, 0, 5}, {3.0f, -1, 3}};
    for (const auto& c : cases) {
        EnterView();
        Draw(Part(kOtherMaterial, c.lod));
        EXPECT_EQ(LastGXArgs("GXSetNumTevStages").at(0), c.stages) << c.lod;
        if (c.k0 >= 0) {
            ASSERT_FALSE(KColour(GX_KCOLOR0).empty()) << c.lod;
            EXPECT_EQ(KColour(GX_KCOLOR0)[1], c.k0) << c.lod;
        }
    }
}

TEST_F(CarLayersTest, OneCarsPartsOfOneProgramShareTheLoadedState)
{
    Draw(Part(kOtherMaterial, 1.0f, 1));
    EXPECT_GT(GXHostCount("GXSetTevColorIn"), 0u);
    EXPECT_EQ(GXHostCount("GXLoadLightObjImm"), 1u);
    // Same car and same program: neither the stages nor the light are sent again.
    Draw(Part(kOtherMaterial, 1.0f, 1));
    EXPECT_EQ(GXHostCount("GXSetTevColorIn"), 0u);
    EXPECT_EQ(GXHostCount("GXSetNumTevStages"), 0u);
    EXPECT_EQ(GXHostCount("GXLoadLightObjImm"), 0u);
    // A new world id alone is enough to load both again, although the program is the same.
    Draw(Part(kOtherMaterial, 1.0f, 2));
    EXPECT_GT(GXHostCount("GXSetTevColorIn"), 0u);
    EXPECT_EQ(GXHostCount("GXLoadLightObjImm"), 1u);
    // The paint program is set up again for every part.
    PacketCarPart paint = Part(ELMID_DEFAULT, 1.0f, 2);
    // The paint map moves this material from the full program with 7 stages to the paint program
    // with 8.
    paint.paintMap = &mSolid.mTexture;
    Draw(paint);
    EXPECT_EQ(LastGXArgs("GXSetNumTevStages").at(0), 8.0);
    // Draw has cleared the log, so finding the stage count again proves that the second part set
    // it itself.
    Draw(paint);
    EXPECT_EQ(LastGXArgs("GXSetNumTevStages").at(0), 8.0);
}

TEST_F(CarLayersTest, AFadeEffectBlendsAtItsProgressAndRebuildsTheProgram)
{
    PacketCarPart p = Part(kOtherMaterial, 1.0f);
    p.carRenderParams.fxIndex = 2;
    p.carRenderParams.fxProgress = 0.5f;
    Draw(p);
    // The second draw is the one examined. Without an effect, the same car and program would send
    // no stage inputs here.
    Draw(p);
    EXPECT_GT(GXHostCount("GXSetTevColorIn"), 0u);
    ASSERT_FALSE(KColour(GX_KCOLOR3).empty());
    // Half of 255 is 127.5, cut to 127. Entry 4 is the alpha, which the blend below uses to mix
    // the part with what is behind it.
    EXPECT_EQ(KColour(GX_KCOLOR3)[4], 127.0);
    const std::vector<double>& blend = LastGXArgs("GXSetBlendMode");
    ASSERT_FALSE(blend.empty());
    EXPECT_EQ(blend[0], double(GX_BM_BLEND));
    EXPECT_EQ(blend[1], double(GX_BL_SRCALPHA));
    EXPECT_EQ(blend[2], double(GX_BL_INVSRCALPHA));
}

TEST_F(CarLayersTest, AnEffectWithoutProgressAddsNoStages)
{
    const struct {
        float progress;
        double stages;
    } cases[] = {{0.0f, 7}, {-0.25f, 7}, {0.5f, 8}};
    // The cases draw the same car in the same view, and each has to find a stage count in a
    // cleared log. A part with an effect index therefore rebuilds its state even when its progress
    // adds no stage.
    for (const auto& c : cases) {
        PacketCarPart p = Part(kOtherMaterial, 1.0f);
        p.carRenderParams.fxIndex = 1;  // glow: one stage
        p.carRenderParams.fxProgress = c.progress;
        Draw(p);
        EXPECT_EQ(LastGXArgs("GXSetNumTevStages").at(0), c.stages) << c.progress;
    }
}

// Evaluates one stage's alpha from its recorded inputs, as the stage does:
// d + a (1 - c) + b c, clamped.
double StageAlpha(const std::vector<double>& in, double prevA, double a0, double texA, double konst)
{
    // Maps a GX alpha input to the value the caller supplies for it. Inputs not listed count as 0,
    // so a stage that reads another source needs a new case here.
    auto value = [&](double arg) {
        switch (int(arg)) {
        case GX_CA_APREV: return prevA;
        case GX_CA_A0: return a0;
        case GX_CA_TEXA: return texA;
        case GX_CA_KONST: return konst;
        default: return 0.0;
        }
    };
    // Index 0 is the stage number, so a, b, c and d are in[1] to in[4].
    const double r = value(in[4]) + value(in[1]) * (1.0 - value(in[3])) + value(in[2]) * value(in[3]);
    return r < 0 ? 0 : r > 1 ? 1 : r;
}

TEST_F(CarLayersTest, ThePaintMaskKeepsOrDarkensTheColour)
{
    PacketCarPart p = Part(ELMID_DEFAULT, 1.0f);
    p.paintMap = &mSolid.mTexture;
    Draw(p);
    // Stage 6 alpha is the mask's red plus 3/4 of the fill alpha (255); stage
    // 7 scales the colour by it.
    const std::vector<double> in = StageIn("GXSetTevAlphaIn", 6);
    ASSERT_EQ(in.size(), 5u);
    // White is 1 + 0.75 = 1.75, clamped to 1, so the colour is kept. The clamp is what lets one
    // formula serve both ends of the mask.
    EXPECT_EQ(StageAlpha(in, 0, 1.0, 1.0, 0.75), 1.0);   // white mask: unchanged
    EXPECT_EQ(StageAlpha(in, 0, 1.0, 0.0, 0.75), 0.75);  // red 0: three quarters
    const std::vector<double> colour7 = StageIn("GXSetTevColorIn", 7);
    ASSERT_EQ(colour7.size(), 5u);
    // The previous colour is input b, the previous alpha is c and d is zero, so the colour is
    // multiplied by the mask factor from stage 6 with nothing added.
    EXPECT_EQ(colour7[2], double(GX_CC_CPREV));
    EXPECT_EQ(colour7[3], double(GX_CC_APREV));
    EXPECT_EQ(colour7[4], double(GX_CC_ZERO));
}

TEST_F(CarLayersTest, AWheelInTheBodyShopIsHighlightedWhateverItsMaterial)
{
    BodyShopActive = true;
    // The highlighted part is a global choice, so it is saved here and put back after the loop.
    const CAR_MASK_ID saved = gCarCustomizeManager.mHighlightMaskId;
    gCarCustomizeManager.mHighlightMaskId = CARMASKID_WHEEL;
    // Outside the body shop these three would take the chrome, super fast and full programs. Here
    // each comes out with the same two stages.
    for (u32 material : std::initializer_list<u32>{ELMID_CHROME, ELMID_RUBBER, kOtherMaterial}) {
        PacketCarPart p = Part(material, 1.0f);
        p.carRenderParams.isWheel = true;
        Draw(p);
        EXPECT_EQ(LastGXArgs("GXSetNumTevStages").at(0), 2.0) << std::hex << material;
        const std::vector<double> colour = StageIn("GXSetTevColorIn", 1);
        ASSERT_EQ(colour.size(), 5u);
        // Input d is added after the mix, and the selector makes the constant 1/4, so every colour
        // channel is raised by 0.25.
        EXPECT_EQ(colour[4], double(GX_CC_KONST));  // + a quarter
        EXPECT_EQ(StageIn("GXSetTevKColorSel", 1).at(1), double(GX_TEV_KCSEL_1_4));
    }
    gCarCustomizeManager.mHighlightMaskId = saved;
}

// The shadow maps hold 255 minus each colour channel of the look's car
// shadow colour, its alpha as it is.
TEST_F(CarLayersTest, TheShadowColourIsTheLooksCarShadowColourTurned)
{
    const std::string json = R"({"vaults": [{"name": "db", "database": true, "classes": ["visuallook"],
        "collections": [{"class": "visuallook", "name": "environment",
                         "fields": {"CarShadowColour": "0x20406080"}}]}]})";
    std::vector<unsigned char> pack;
    std::string error;
    ASSERT_TRUE(VaultWriter::BuildVaultPackFromJson(json, pack, error)) << error;
    Attrib::Vault* db =
        LoadAttributeVaultFromPack("LOOKS.BIN", "db", pack.data(), static_cast<unsigned int>(pack.size()));
    ASSERT_NE(db, nullptr);
    // The look is fetched after the vault is loaded and before enterLayer, which takes the shadow
    // colour from it.
    envVisLook = Attrib::Gen::visuallook(Attrib::StringToKey("environment"), 0);
    auto* layer = LayerManager::get<LayerCarShadow>(LAYER_CAR_SHADOW);
    layer->enterLayer();
    const GXColor c = layer->mCarShadowColor;
    // The packed colour is 0xRRGGBBAA: red 0x20 is 32 and is held as 223, while alpha 0x80 is not
    // turned.
    EXPECT_EQ(c.r, 255 - 0x20);
    EXPECT_EQ(c.g, 255 - 0x40);
    EXPECT_EQ(c.b, 255 - 0x60);
    EXPECT_EQ(c.a, 0x80);
    // The global look is set back to an empty one before its vault is unloaded, so it doesn't go
    // on referring to data from it.
    envVisLook = Attrib::Gen::visuallook();
    VaultTest::UnloadVault("db", db, true);
}

TEST_F(CarLayersTest, TheShadowColourFadesWithTheCar)
{
    auto* layer = LayerManager::get<LayerCarShadow>(LAYER_CAR_SHADOW);
    layer->enterLayer();
    // Set after enterLayer, which writes this colour itself.
    layer->mCarShadowColor = GXColor{200, 200, 200, 255};  // a shadow colour of (55, 55, 55)
    PacketCarPart p = Part(kOtherMaterial, 1.0f);
    p.carRenderParams.alphaFade = 128;
    GXHostClearLog();
    layer->renderPacket(p);
    const std::vector<double>& colour = LastGXArgs("GXSetTevColor");
    ASSERT_EQ(colour.size(), 5u);
    // The fade scales the turned colour: 200 * 128 / 255 is 100.4, sent as 100.
    EXPECT_EQ(colour[1], 100.0);
    EXPECT_EQ(colour[2], 100.0);
    EXPECT_EQ(colour[3], 100.0);
}

TEST_F(CarLayersTest, AContactShadowBandWithTooManyBadPointsIsLeftOut)
{
    auto* layer = LayerManager::get<LayerCarContactShadow>(LAYER_CAR_CONTACT_SHADOW);
    layer->enterLayer();
    layer->mIntensity = 1.5f;
    PacketCarContactShadow p;
    p.texture = &mSolid.mTexture;
    p.alpha = 200;
    // Nine points form a 3x3 grid, with x as the column, z as the row and texture coordinates of
    // 0, 0.5 and 1.
    for (int i = 0; i < 9; ++i) {
        p.pos[i] = bVector3(float(i % 3), 0.0f, float(i / 3));
        p.uvs[i] = bVector2(float(i % 3) / 2.0f, float(i / 3) / 2.0f);
    }
    // A band joins two neighbouring rows. The first has counts of 1 and 1 and is drawn; the second
    // has 1 and 2 and is left out, so one primitive remains.
    p.badPoints[0] = 1;
    p.badPoints[1] = 1;
    p.badPoints[2] = 2;
    GXHostClearLog();
    layer->renderPacket(p);
    GXDrawDone();
    // Alpha 200 times intensity 1.5 is 300, more than a colour channel holds.
    EXPECT_EQ(LastGXArgs("GXSetTevColor").at(4), 255.0);  // 300 clamped
    ASSERT_EQ(GXHostPrimitives().size(), 1u);
    const GXHostPrimitive& band = GXHostPrimitives()[0];
    ASSERT_EQ(band.vertices.size(), 6u);
    // Row 1 then row 0 at each column: the first band.
    EXPECT_EQ(band.vertices[0].pos[2], 1.0f);
    EXPECT_EQ(band.vertices[1].pos[2], 0.0f);
    EXPECT_EQ(band.vertices[5].pos[0], 2.0f);
}

TEST_F(CarLayersTest, TheReflectionSamplesThePlayersPartOfTheBlurredScreen)
{
    // The expected coordinates are fractions of this frame-buffer size, so the test first makes
    // sure of it.
    ASSERT_EQ(VideoOutput::efbSizeX(), 640);
    ASSERT_EQ(VideoOutput::efbSizeY(), 480);
    Viewport& vp = Engine::viewport(eViewport_Player1);
    // vp refers to the engine's own viewport. The copy is put back right after drawing, before any
    // assertion can leave the test early.
    const Viewport saved = vp;
    vp.x = 0.0f;
    vp.y = 240.0f;
    vp.w = 640.0f;
    vp.h = 240.0f;
    auto* layer = LayerManager::get<LayerCarReflection>(LAYER_CAR_REFLECTION);
    layer->enterLayer();
    PacketCarReflection p;
    p.playerId = 0;
    GXHostClearLog();
    layer->renderPacket(p);
    GXDrawDone();
    vp = saved;
    ASSERT_EQ(GXHostPrimitives().size(), 1u);
    const auto& quad = GXHostPrimitives()[0].vertices;
    ASSERT_EQ(quad.size(), 4u);
    // The lower half starts at 240 / 480 = 0.5 and ends at 480 / 480 = 1, while the full width
    // runs from 0 to 1.
    EXPECT_EQ(quad[0].tex[0][1], 0.5f);
    EXPECT_EQ(quad[1].tex[0][1], 1.0f);
    EXPECT_EQ(quad[2].tex[0][0], 1.0f);
    EXPECT_EQ(quad[0].tex[0][0], 0.0f);
}

TEST_F(CarLayersTest, BoostMarksWithoutATextureSortFirst)
{
    PacketCarBoost plain, textured;
    textured.texture = &mSolid.mTexture;
    EXPECT_EQ(plain.sortKey(), 0u);
    EXPECT_EQ(textured.sortKey(), 1u);
}

// Two tyres' trails drawn one after the other: each takes the boost colour of
// its nitrous look (packed 0xRRGGBBAA) into colour register 0, and each
// trail's ground mark reads the first map, its side ribbons the third.
TEST_F(CarLayersTest, BoostTrailsTakeTheLooksColourAndTheirMaps)
{
    // The fixture provides the nitrous look and stays alive until both trails have been drawn.
    CarFixture::NosLookVault look;
    TireBoost first, second;
    for (TireBoost* trail : {&first, &second})
        for (int i = 0; i < 3; ++i) trail->addSegment(bVector3(float(i), 0, 0), bVector3(float(i), 1, 0), 1.0f, 0.1f);
    auto* layer = LayerManager::get<LayerCarBoost>(LAYER_CAR_BOOST);
    layer->enterLayer();
    GXHostClearLog();
    for (TireBoost* trail : {&first, &second}) {
        PacketCarBoost packet;
        packet.view = mView;
        packet.tireBoost = trail;
        layer->renderPacket(packet);
    }
    const auto colours = All("GXSetTevColor");
    // One colour per trail: the second sets its own and doesn't count on what the first left in
    // the register.
    ASSERT_EQ(colours.size(), 2u);
    for (const auto& c : colours) EXPECT_EQ(c, (std::vector<double>{double(GX_TEVREG0), 0x55, 0x66, 0x77, 0x88}));
    std::vector<int> maps;  // the stage's map at each strip begun
    // The map is remembered between strips, so a strip begun without a new GXSetTevOrder is
    // credited with the one still in force.
    int map = -1;
    for (const GXHostCall& call : GXHostCalls()) {
        if (call.name == "GXSetTevOrder" && int(call.args[0]) == 0) map = int(call.args[2]);
        if (call.name == "GXBegin") maps.push_back(map);
    }
    // Each trail draws its mark and then two ribbons. The fourth entry shows that the second trail
    // goes back to the first map after the ribbons used the third.
    EXPECT_EQ(maps, (std::vector<int>{GX_TEXMAP0, GX_TEXMAP2, GX_TEXMAP2, GX_TEXMAP0, GX_TEXMAP2, GX_TEXMAP2}));
}

TEST_F(CarLayersTest, ACursorOffTheScreenLeavesTheFarPlaneDepth)
{
    auto* layer = LayerManager::get<LayerCarPicking>(LAYER_CAR_PICKING);
    // The textures have to exist before leaveLayer, which makes the picking copy, and are released
    // at the end of the test.
    Engine::get()->initFrontEndRenderTextures();  // the picking copy's texture
    const u16 savedX = PaintMouseXPos, savedY = PaintMouseYPos;
    const struct {
        int x, y;
        bool read;
    } cases[] = {{VideoOutput::efbSizeX(), 10, false}, {10, VideoOutput::efbSizeY(), false}, {10, 10, true}};
    // Positions count from 0, so x equal to the width, or y equal to the height, is the first one
    // outside. The third case is inside and reads the depth once.
    for (const auto& c : cases) {
        PaintMouseXPos = u16(c.x);
        PaintMouseYPos = u16(c.y);
        // Starting from 0 shows that leaveLayer itself wrote the far value, 0xFFFFFF, the largest
        // 24-bit depth.
        PaintMouseDepth = 0;
        GXHostClearLog();
        layer->leaveLayer();
        EXPECT_EQ(GXHostCount("GXPeekZ"), c.read ? 1u : 0u) << c.x << "," << c.y;
        if (!c.read) {
            EXPECT_EQ(PaintMouseDepth, 0xFFFFFFu) << c.x << "," << c.y;
        }
    }
    PaintMouseXPos = savedX;
    PaintMouseYPos = savedY;
    Engine::get()->deinitFrontEndRenderTextures();
}

}  // namespace
