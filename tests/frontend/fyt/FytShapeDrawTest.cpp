// Shapes of a movie screen drawn through the render bridge: which elements
// draw, their bounds, colours, texture names and mapping, the effects that
// change nothing, and the front-end camera.
#include <cfloat>

#include "FytDrawFixture.h"
#include "camera/Camera.h"
#include "render/View.h"
#include "frontend/fyt/FytCamera.h"

namespace {

using Qx::fytaux::runtime::BoundsRect;

// One shape holds a line, a polygon and a textured rectangle, which become rendering elements 0, 1
// and 2. All three count for the bounds, but just the last two produce packets.
TEST_F(FytDrawFixture, ALineBoundsTheShapeButOnlyThePolygonAndTheTextureDraw)
{
    // The 12 in both names is the number given to the rectangle's element below. The colour
    // texture and its alpha partner end up in the same packet, as texture and alphaMask.
    TextureInfo* colour = Texture("main_12_color", 64, 32);
    TextureInfo* alpha = Texture("main_12_alpha", 64, 32);
    FytGeoSourceElement quad = FytDrawElement(eFytRenderType_TextureClapped, FytGeoRectTriangles(0, 0, 32, 16), 12);
    // An identity matrix makes shape units equal texels, so the corner (32, 16) lies at texel (32,
    // 16) of the 64 by 32 texture and gives u = v = 0.5.
    quad.matrix = {1, 0, 0, 1, 0, 0};
    FytShape* shape = Shape({{4,
                              {FytDrawElement(eFytRenderType_Line, {-10, 5, 300, 5}),
                               FytDrawElement(eFytRenderType_Solid, {0, 0, 100, 0, 100, 50}), quad}}},
                            4);
    ASSERT_NE(shape, nullptr);
    FytGeometry geometry = Geometry(shape);
    EXPECT_TRUE(geometry.IsTextured());
    BoundsRect bounds;
    geometry.GetBounds(bounds);
    // Left -10 and right 300 come from the line; bottom 50 comes from the polygon, since the
    // rectangle ends at 16 and the line lies at y = 5.
    EXPECT_EQ(bounds.mfLeft, -10.0f) << "the line widens the bounds";
    EXPECT_EQ(bounds.mfRight, 300.0f);
    EXPECT_EQ(bounds.mfTop, 0.0f);
    EXPECT_EQ(bounds.mfBottom, 50.0f);

    transform.Pos44.m[12] = 5.0f;  // moved by (5, 7)
    transform.Pos44.m[13] = 7.0f;
    // Counted before drawing, so the packet indices below are relative and don't depend on what
    // the layer already holds.
    const unsigned int before = Packets();
    geometry.Render(Params());
    ASSERT_EQ(Packets(), before + 2) << "one strip each for the polygon and the texture, none for the line";
    EXPECT_EQ(Layer()->packet(0, before)->texture, GetTextureInfo(bStringHash("SOLIDGREY"), 1, 0));
    const Rendering::PacketFyt* textured = Layer()->packet(0, before + 1);
    EXPECT_EQ(textured->texture, colour) << "the screen's main_12_color";
    EXPECT_EQ(textured->alphaMask, alpha);

    // The elements' vertices are read after Render because they hold transformed positions: point
    // 1 is 100 + 5 = 105 across and point 2 is 50 + 7 = 57 down.
    const auto* polygon = static_cast<FytPolygonElement*>(shape->GetRenderingElement(1));
    EXPECT_EQ(polygon->mPolyVertices[1].x, 105.0f);
    EXPECT_EQ(polygon->mPolyVertices[2].y, 57.0f);
    const auto* texture = static_cast<FytTextureElement*>(shape->GetRenderingElement(2));
    EXPECT_EQ(texture->mPolyVertices[2].u, 32.0f / 64.0f) << "texels over the texture's width";
    EXPECT_EQ(texture->mPolyVertices[2].v, 16.0f / 32.0f);
    // An index past the last element or below zero gives null, so callers can probe without
    // knowing the count.
    EXPECT_EQ(shape->GetRenderingElement(3), nullptr);
    EXPECT_EQ(shape->GetRenderingElement(-1), nullptr);
}

TEST_F(FytDrawFixture, BoundsOfAShapeAtNegativePlacesAndOfOneWithoutElements)
{
    // All coordinates are below zero on purpose: a maximum that started at 0 would report 0 for
    // right and bottom instead of -10 and -5.
    FytGeometry negative = Geometry(Shape({{1, {FytDrawElement(eFytRenderType_Solid, {-30, -20, -10, -20, -10, -5})}}}, 1));
    BoundsRect b;
    negative.GetBounds(b);
    EXPECT_EQ(b.mfRight, -10.0f);
    EXPECT_EQ(b.mfBottom, -5.0f);
    EXPECT_EQ(b.mfLeft, -30.0f);

    FytGeometry none = Geometry(Shape({{2, {}}}, 2));
    none.GetBounds(b);
    // With nothing to widen them the bounds stay inside out, left greater than right. Code that
    // computes a width from them must check for this first.
    EXPECT_EQ(b.mfLeft, FLT_MAX);
    EXPECT_EQ(b.mfTop, FLT_MAX);
    EXPECT_EQ(b.mfRight, -FLT_MAX);
    EXPECT_EQ(b.mfBottom, -FLT_MAX);
    EXPECT_FALSE(none.IsTextured());
    const unsigned int before = Packets();
    none.Render(Params());
    EXPECT_EQ(Packets(), before);

    // An empty asset (no shape of the id) draws nothing either.
    FytGeometry empty(new FytAsset(0, nullptr, 9, nullptr));
    EXPECT_EQ(empty.GetAssetID(), 9);
    empty.Render(Params());
    EXPECT_EQ(Packets(), before);
}

TEST_F(FytDrawFixture, AnElementColourBecomesBytesBeforeTheColourTransform)
{
    FytGeoSourceElement orange = FytDrawElement(eFytRenderType_Solid, {0, 0, 1, 0, 1, 1});
    const float rgba[4] = {1.0f, 0.5f, 0.0f, 1.0f};
    std::memcpy(orange.color, rgba, sizeof(rgba));
    FytShape* shape = Shape({{1, {orange}}}, 1);
    FytGeometry geometry = Geometry(shape);
    // The element belongs to the shape and each Render rewrites its vertices, so one pointer
    // serves both checks.
    const auto* polygon = static_cast<FytPolygonElement*>(shape->GetRenderingElement(0));
    geometry.Render(Params());
    // Vertex colours are packed red, green, blue, alpha from the top byte down. Half of 255 is
    // 127.5 and is cut to 127, hence 7F and not 80.
    EXPECT_EQ(polygon->mPolyVertices[0].colour, 0xFF7F00FFu) << "255, 127, 0, 255";
    // The multiplier has alpha in its top byte, unlike the vertex colour, where alpha is the
    // lowest. Here 80 scales the alpha FF to 80 and the FF bytes leave red, green and blue alone.
    transform.vColorMul4.mnVal = 0x80FFFFFFu;  // alpha at half
    geometry.Render(Params());
    EXPECT_EQ(polygon->mPolyVertices[0].colour, 0xFF7F0080u);
}

TEST_F(FytDrawFixture, EffectsHandEachItemToItsOwnDrawing)
{
    FytEffectFactory factory;
    FytEffectData data{};
    data.mnBlendMode = FytEffectBlendMode_Multiply;
    Qx::fytaux::runtime::IEffect* effect = factory.CreateEffect(data, nullptr);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(static_cast<FytEffect*>(effect)->mBlendMode, FytEffectBlendMode_Multiply);
    // The same pointer comes back, so the single delete at the end is enough.
    EXPECT_EQ(factory.CreateEffect(data, effect), effect) << "an existing effect is kept";
    FytGeometry geometry = Geometry(Shape({{1, {FytDrawElement(eFytRenderType_Solid, {0, 0, 1, 0, 1, 1})}}}, 1));
    auto params = Params();
    const unsigned int before = Packets();
    // The blend mode does not stop or double the drawing: the geometry adds its one packet as it
    // would without an effect.
    EXPECT_TRUE(effect->RenderGeometry(params, &geometry, nullptr));
    EXPECT_EQ(Packets(), before + 1);
    delete effect;
}

TEST_F(FytDrawFixture, TheCameraWritesItsLensIntoViewZero)
{
    // FytCamera is not given a camera; it writes into the one this view owns, so the results are
    // read from here.
    Camera* camera = View::Get(EVIEW_FLAILER)->GetCamera();
    ASSERT_NE(camera, nullptr);
    FytCamera fyt;
    // Angles are 16-bit with 65536 to a full turn: 90 degrees is 16384, and 60 degrees is
    // 10922.67, cut to 10922.
    const struct {
        float fov;
        unsigned short angle;
    } lenses[] = {{90.0f, 16384}, {45.0f, 8192}, {60.0f, 10922}};
    for (const auto& l : lenses) {
        fyt.SetPerspective(l.fov, 0.0f, 1000.0f);
        EXPECT_EQ(camera->CurrentKey.FieldOfView, l.angle) << l.fov;
    }
    EXPECT_FLOAT_EQ(camera->CurrentKey.FarZ, 1000.0f);
    // A global switch, cleared again straight after the call so that it can't affect later tests.
    // The angle stays at the 10922 of the last lens, where 45 degrees would have given 8192.
    Camera::StopUpdating = true;
    fyt.SetPerspective(45.0f, 2.0f, 50.0f);
    Camera::StopUpdating = false;
    EXPECT_EQ(camera->CurrentKey.FieldOfView, 10922) << "held while the cameras stand still";
    EXPECT_FLOAT_EQ(camera->CurrentKey.NearZ, 2.0f) << "the clip distances are always written";
    EXPECT_FLOAT_EQ(camera->CurrentKey.FarZ, 50.0f);
}

}  // namespace
