// Light flares: fading with distance, directional flares seen from behind,
// the sun types that skip the view test, flare packs on load, the lens
// flare's missing texture and a garage streak finishing up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "ParticleVault.h"
#include "TexturePackTestSupport.h"
#include "core/hash/bStringHash.h"
#include "core/spline/QuickSpline.h"
#include "host/os/OSReport.h"
#include "lib/LightFlareWriter.h"
#include "render/LightFlare.h"
#include "render/LightStreak.h"
#include "world/VisibleSectionManager.h"
#include "render/RenderFrameServices.h"
#include "render/layers/LayerManager.h"
#include "render/layers/WorldLayers.h"
#include "support/LayerScope.h"

namespace {

using ParticleTest::ParticleVault;

// Builds the scene shared by the flare and streak tests: a particle vault with one streak
// collection, a camera at the origin, the layers, and the textures a test asks for. A test makes a
// flare with Flare(), passes it to Draw() and reads the quads from Packets().
class LightFlareTest : public ParticleVault {
protected:
    void SetUp() override
    {
        ParticleVault::SetUp();
        mDb.AddClass("lightstreak");
        VaultWriter::CollectionBuilder* streak = mDb.AddCollection("lightstreak", "sweep");
        // The last test counts on these values: 2 units a second, a tail half the spline's length
        // behind the head, and no fade.
        streak->SetFloat("Speed", 2.0f);
        streak->SetFloat("Length", 0.5f);
        streak->SetFloat("FadeTime", 0.0f);
        // Comes after AddCollection(), so that the streak is part of the vault that gets loaded.
        Load();
        View* v = View::Get(1);
        v->H = 500.0f;
        // A plane with no normal and a distance of 1 gives 1 for every point, so everything counts
        // as inside the view.
        for (bVector4& plane : v->GetPlatInfo()->ClippingPlanes) plane = bVector4(0.0f, 0.0f, 0.0f, 1.0f);
        // Right along y, up along z.
        v->pCamera->CurrentKey.Matrix.v0 = bVector4(0.0f, 0.0f, 1.0f, 0.0f);
        // World x becomes the depth in view space. A flare's PositionX is therefore its distance
        // straight ahead of the camera.
        v->pCamera->CurrentKey.Matrix.v1 = bVector4(1.0f, 0.0f, 0.0f, 0.0f);
        v->pCamera->CurrentKey.Matrix.v2 = bVector4(0.0f, 1.0f, 0.0f, 0.0f);
        v->pCamera->CurrentKey.Matrix.v3 = bVector4(0.0f, 0.0f, 0.0f, 1.0f);
        // Held in an optional so the layers are made only once the vault is loaded, and can be
        // dropped before it.
        mLayers.emplace();
        LightFlareParametersNeedUpdating = false;
    }
    void TearDown() override
    {
        // The reverse of the set-up order: textures, then layers, then the vault beneath them.
        mTextures.reset();
        mLayers.reset();
        ParticleVault::TearDown();
    }
    void LoadTextures(const std::vector<std::string>& names)
    {
        std::vector<TextureSource> sources;
        for (const std::string& n : names) sources.push_back(SmallTexture(n));
        // The pack stays loaded until TearDown() resets it; a second call in one test would
        // replace the first pack.
        mTextures.emplace(PackStream("FLARETEX", sources));
    }
    // Returns the layer's own list for view 0 by reference, so its count is up to date each time
    // it is read.
    static Rendering::LayerLightFlare::PacketList& Packets()
    {
        return static_cast<Rendering::LayerLightFlare*>(Rendering::LayerManager::get(Rendering::LAYER_LIGHT_FLARE))
            ->mPackets[0];
    }
    static bool Draw(eLightFlare& flare)
    {
        // With an identity matrix the flare's own position is its position in the world. The
        // result tells whether the flare was drawn.
        bMatrix4 identity = At(0.0f, 0.0f, 0.0f);
        return eRenderLightFlare(View::Get(1), &flare, &identity, 1.0f, LIGHT_REFLEXION_NONE, FLARE_NORM, 0, 0, 0, 1.0f);
    }
    // The default direction points back along x, at the camera. It matters to flares with the
    // directional flag, 0x4.
    static eLightFlare Flare(s8 type, float x, s8 flags = 0, float dx = -1.0f)
    {
        eLightFlare f;
        f.Type = type;
        f.PositionX = x;
        f.Flags = flags;
        f.DirectionX = dx;
        f.DirectionZ = 0.0f;
        return f;
    }

    TextureLookupScope mLookup;
    std::optional<LayerScope> mLayers;
    std::optional<LoadedChunkStream> mTextures;
};

TEST_F(LightFlareTest, WorldFlaresFadeFromOneHundredSeventyThreeMetresAndStopAtTwoHundred)
{
    LoadTextures({"LAMPPOSTFLARE"});
    eLightFlare far = Flare(15, 210.0f), near = Flare(15, 180.0f);
    EXPECT_FALSE(Draw(far));
    EXPECT_EQ(Packets().mCount, 0u);
    ASSERT_TRUE(Draw(near));
    ASSERT_EQ(Packets().mCount, 1u);
    const u32 alpha = Packets().mItems[0]->poly.Colours[0] & 0xFF;
    // The fade follows the squared distance: (200² - 180²) / 10000 = 7600 / 10000 = 0.76. It
    // begins where the square is 30000, at about 173 m.
    EXPECT_EQ(alpha, u32(0.76f * QueryLightFlareParams(eSingleLightFlares(15)).MaxColour[3]));
}

TEST_F(LightFlareTest, ADirectionalFlareSeenFromBehindTakesItsLeastSize)
{
    LoadTextures({"LAMPPOSTFLARE"});
    const eLightFlareParams& set = QueryLightFlareParams(eSingleLightFlares(15));
    eLightFlare behind = Flare(15, 100.0f, 0x4, 1.0f);  // facing away from the camera
    ASSERT_TRUE(Draw(behind));
    const ePoly& quad = Packets().mItems[0]->poly;
    // The size grows with distance over the view height, here 100 / 500 = 0.2, kept between the
    // set's smallest and largest scale.
    const float scale = std::fmin(std::fmax(100.0f / 500.0f, set.MinScale), set.MaxScale);
    // One edge of the quad, however far the sweep turned it.
    const float width = bDistBetween(&quad.Vertices[1], &quad.Vertices[0]);
    // MinSize is measured from the centre, so a full edge is twice as long. A length does not
    // change when the quad turns, so the angle needn't be known.
    EXPECT_NEAR(width, 2.0f * set.MinSize * scale, 1e-3f);
    EXPECT_EQ(quad.Colours[0], 0u) << "no light at all";
}

TEST_F(LightFlareTest, SunFlaresSkipTheViewTest)
{
    LoadTextures({"LAMPPOSTFLARE", "HEADLIGHT_INNER"});
    // With -1 the plane's test is negative for every point, so whatever takes the view test fails
    // it.
    View::Get(1)->GetPlatInfo()->ClippingPlanes[0] = bVector4(0.0f, 0.0f, 0.0f, -1.0f);  // nothing inside
    const struct {
        s8 type;
        bool drawn;
    } cases[] = {{15, false}, {21, true}, {22, true}};
    for (const auto& c : cases) {
        // 5000 is also far past the 200 m where type 15 stops, so the two sun types being drawn
        // shows that this limit does not hold them either.
        eLightFlare f = Flare(c.type, 5000.0f);
        EXPECT_EQ(Draw(f), c.drawn) << int(c.type);
    }
}

// A car's lamps glow in their own colours: the flare type the car gives
// each lamp picks its parameter set, whose colour tints the white glow.
TEST_F(LightFlareTest, EachCarLampTypeGlowsInItsOwnColour)
{
    LoadTextures({"HEADLIGHT_GLOW"});
    enum Channel { kRed, kGreen, kBlue, kWhite };
    const struct {
        s8 type;
        const char* lamp;
        Channel colour;
    } cases[] = {{1, "brake light", kRed},   {2, "traffic brake light", kRed}, {3, "reverse light", kWhite},
                 {5, "cop red", kRed},       {6, "cop blue", kBlue},           {7, "cop white", kWhite},
                 {10, "second cop red", kRed}, {11, "second cop blue", kBlue}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lamp);
        // Empties the list before each lamp, so that the count of 1 and item 0 belong to the
        // current case.
        Rendering::LayerManager::get(Rendering::LAYER_LIGHT_FLARE)->purge();
        eLightFlare f = Flare(c.type, 20.0f);
        ASSERT_TRUE(Draw(f));
        ASSERT_EQ(Packets().mCount, 1u);
        EXPECT_EQ(Packets().mItems[0]->texture->NameHash, bStringHash("HEADLIGHT_GLOW"));
        const u32 rgba = Packets().mItems[0]->poly.Colours[0];
        // Red is in the top byte and alpha in the lowest.
        const int r = int(rgba >> 24), g = int((rgba >> 16) & 0xFF), b = int((rgba >> 8) & 0xFF);
        EXPECT_GT(int(rgba & 0xFF), 0);
        switch (c.colour) {
        // Red and blue must be more than twice the stronger of the other two channels; white
        // allows a spread of less than 32 between channels.
        case kRed: EXPECT_GT(r, 2 * std::max(g, b)) << std::hex << rgba; break;
        case kBlue: EXPECT_GT(b, 2 * std::max(r, g)) << std::hex << rgba; break;
        case kWhite: EXPECT_LT(std::max({r, g, b}) - std::min({r, g, b}), 32) << std::hex << rgba; break;
        default: break;
        }
    }
}

TEST_F(LightFlareTest, PacksOfAnotherVersionAreIgnoredAndColoursReversedOnLoad)
{
    for (u32 version : {2u, 3u}) {
        LightFlareWriter pack;
        pack.version = version;
        pack.section = 7;
        pack.Add(15, 1.0f, 2.0f, 3.0f, 0.0f, 0.0f, -1.0f, 0, 0x11223344u);
        ChunkWriter writer;
        pack.WriteContainer(writer);
        // The pack is loaded for as long as the stream lives, so each pass of the loop ends by
        // unloading it, also when it leaves through continue.
        LoadedChunkStream stream(writer.GetBuffer());
        if (version != 3) {
            EXPECT_TRUE(LightFlarePackList.IsEmpty());
            continue;
        }
        ASSERT_FALSE(LightFlarePackList.IsEmpty());
        eLightFlarePackHeader* header = LightFlarePackList.GetHead();
        EXPECT_EQ(TheVisibleSectionManager.GetUserInfo(7)->pLightFlarePack, header);
        // The tint written as 0x11223344 comes back with its four bytes in reverse order.
        EXPECT_EQ(header->LightFlareList.GetHead()->ColourTint, 0x44332211u);
    }
    EXPECT_TRUE(LightFlarePackList.IsEmpty()) << "unloaded with its chunk";
}

TEST_F(LightFlareTest, APackWhoseCountRunsPastItsFlaresIsRefused)
{
    LightFlareWriter pack;
    pack.section = 7;
    pack.Add(15, 1.0f, 2.0f, 3.0f);
    ChunkWriter writer;
    pack.WriteContainer(writer);
    std::vector<unsigned char> bytes = writer.GetBuffer();
    // The header's flare count, in the header sub-chunk's aligned payload.
    const size_t countAt = 16 + 80;
    // The pack holds a single flare, but its header now claims far more than the data behind it.
    bytes[countAt] = 40;
    std::string report;
    // The hook's lambda can't capture the local string, so it reaches it through a static pointer,
    // set again on every run.
    static std::string* sink = nullptr;
    sink = &report;
    const OSHostReportHook old = OSHostSetReportHook([](const char* text) { *sink += text; });
    {
        LoadedChunkStream stream(bytes);
        EXPECT_TRUE(LightFlarePackList.IsEmpty());
    }
    // Goes back before the string is destroyed; a later report would otherwise be written through
    // a dangling pointer.
    OSHostSetReportHook(old);
    EXPECT_NE(report.find("light flare pack refused: flare count"), std::string::npos) << report;
}

TEST_F(LightFlareTest, TheLensFlareReportsAMissingTexture)
{
    LoadTextures({"HEADLIGHT_INNER", "HEADLIGHT_OUTER", "HEADLIGHT_GLOW", "CATSEYE", "LAMPPOSTFLARE"});
    IVisualTreatmentPlat::Init();
    // Other tests' renderer tuning is not overwritten by these looks.
    IVisualTreatment::Get()->NeedRefreshTelluxValues = false;
    // A global value, so it is set back to 0 right after the draw for the tests that follow.
    Rendering::SunVisibility[0] = 1.0f;
    std::string report;
    static std::string* sink = nullptr;
    sink = &report;
    const OSHostReportHook old = OSHostSetReportHook([](const char* text) { *sink += text; });
    eRenderLensFlare(View::Get(1));
    OSHostSetReportHook(old);
    Rendering::SunVisibility[0] = 0.0f;
    EXPECT_NE(report.find("Light flare tex 5 not found\n"), std::string::npos) << report;
    const auto& suns =
        static_cast<Rendering::LayerSun*>(Rendering::LayerManager::get(Rendering::LAYER_SUN))->mPackets[0];
    // The element whose texture is missing is reported and left out, while the other five are
    // still drawn.
    EXPECT_EQ(suns.mCount, 5u) << "the elements with a texture";
}

TEST_F(LightFlareTest, AStreakWithoutFadeTimeFinishesAsItsTailReachesTheEnd)
{
    QuickSpline spline{};
    // The parameter range equals the length, so positions on the spline read directly as
    // distances.
    spline.MinParam = 0.0f;
    spline.MaxParam = 10.0f;
    spline.Length = 10.0f;
    LightStreak sweep(Collection("lightstreak", "sweep"), &spline, nullptr);
    LightStreak* streak = &sweep;
    const bVector3 origin(0.0f, 0.0f, 0.0f);
    // Ten steps of 0.25 s at 2 units a second take the head to 5. The tail follows at half of the
    // spline's 10 units, so it is still at 0.
    for (int i = 0; i < 10; ++i) streak->Update(0.25f, origin);  // head at 5, tail at 0
    ASSERT_NEAR(streak->m_PosOnSplineHead, 5.0f, 1e-4f);
    streak->FinishUp();
    // The tail has 10 units to go at 2 a second, which takes 5 s, so the alpha falls by 1 / 5 =
    // 0.2 a second.
    EXPECT_NEAR(streak->m_AlphaDecrement, 0.2f, 1e-5f) << "the tail needs 5 s to reach the end";
    float time = 0.0f;
    // The time limit ends the loop, and fails the check below, if the streak never dies.
    while (streak->m_State != LightStreak::State_DEAD && time < 10.0f) {
        streak->Update(0.25f, origin);
        time += 0.25f;
    }
    // The 5 s are 20 steps. The tolerance is just over one step, so an end at 5.0, 5.25 or 5.5 s
    // passes.
    EXPECT_NEAR(time, 5.25f, 0.26f);
}

}  // namespace
