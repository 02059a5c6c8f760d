// The demo cars' part shapes and their skin's layout, as the car writers
// make them: each face of a part lies in its own rectangle of its slot's
// area, the areas share no texel, a cabin is more than a box, a sculpted
// part keeps its layout when the garage poses it, and every part is wound
// to show its outer faces.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <tuple>
#include <nlohmann/json.hpp>

#include "host/gx/GXStream.h"
#include "tools/lib/DemoCarFilesWriter.h"
#include "tools/lib/DemoCarShapes.h"

namespace {

using DemoCarShapes::PartShape;
using DemoCarShapes::SkinRect;

float Overlap(const SkinRect& a, const SkinRect& b)
{
    const float w = std::min(a[2], b[2]) - std::max(a[0], b[0]), h = std::min(a[3], b[3]) - std::max(a[1], b[1]);
    return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}

bool Inside(float u, float v, const SkinRect& r)
{
    constexpr float e = 1.0f / 2048.0f;
    return u >= r[0] - e && u <= r[2] + e && v >= r[1] - e && v <= r[3] + e;
}

PartShape Shape(float x, float y, float z, int sides, SkinRect skin)
{
    PartShape s;
    s.half[0] = x, s.half[1] = y, s.half[2] = z;
    s.taper[0] = 0.3f, s.taper[1] = 0.2f, s.taper[2] = 0.1f;
    s.shift[0] = -0.05f;
    s.sides = sides;
    s.skin = skin;
    return s;
}

// A tapered box and a round prism: every vertex in the part's rectangle, the
// faces in rectangles of their own that cover a good share of it, and the
// sculpt targets' posed vertices carrying the same texture coordinates.
TEST(DemoCarSkinLayout, EachFaceOfAPartHasARectangleOfItsOwnInThePartsArea)
{
    for (const PartShape& shape : {Shape(1.0f, 0.75f, 0.22f, 0, {0.0f, 0.5f, 0.5f, 0.72f}),
                                   Shape(0.33f, 0.12f, 0.33f, 14, {0.0f, 0.88f, 0.25f, 1.0f})}) {
        SCOPED_TRACE(shape.sides);
        const SolidSource solid = DemoCarShapes::MakePartSolid("PART", shape, 0.0f, "SKIN");
        ASSERT_EQ(solid.Plat.UVs.size() * 3, solid.Plat.Positions.size() * 2);
        ASSERT_EQ(solid.Plat.MorphVertices.size() * 3, solid.Plat.Positions.size());
        for (size_t i = 0; i < solid.Plat.MorphVertices.size(); ++i) {
            const float u = solid.Plat.UVs[2 * i] / 2048.0f, v = solid.Plat.UVs[2 * i + 1] / 2048.0f;
            EXPECT_TRUE(Inside(u, v, shape.skin)) << "vertex " << i << " at " << u << ", " << v;
            EXPECT_EQ(solid.Plat.MorphVertices[i].uv[0], solid.Plat.UVs[2 * i]) << "vertex " << i;
            EXPECT_EQ(solid.Plat.MorphVertices[i].uv[1], solid.Plat.UVs[2 * i + 1]) << "vertex " << i;
            EXPECT_EQ(solid.Plat.MorphVertices[i].normal[0], solid.Plat.Normals[3 * i]) << "vertex " << i;
        }
        const std::vector<SkinRect> faces = DemoCarShapes::FaceRects(shape);
        ASSERT_EQ(faces.size(), shape.sides > 0 ? 3u : 6u);
        float covered = 0.0f;
        for (size_t a = 0; a < faces.size(); ++a) {
            EXPECT_GT(faces[a][2] - faces[a][0], 0.0f) << "face " << a;
            EXPECT_GT(faces[a][3] - faces[a][1], 0.0f) << "face " << a;
            covered += Overlap(faces[a], shape.skin);
            for (size_t b = a + 1; b < faces.size(); ++b) EXPECT_FLOAT_EQ(Overlap(faces[a], faces[b]), 0.0f) << a << ", " << b;
        }
        const float area = (shape.skin[2] - shape.skin[0]) * (shape.skin[3] - shape.skin[1]);
        EXPECT_GT(covered, 0.5f * area);
    }
}

// The top of a tapered part is drawn in and moved, the bottom keeps the
// part's full size, and a lift raises the top alone.
TEST(DemoCarSkinLayout, ATaperedPartNarrowsToItsTopAndALiftRaisesTheTopAlone)
{
    const PartShape roof = Shape(1.0f, 0.75f, 0.22f, 0, {0.0f, 0.0f, 1.0f, 1.0f});
    const SolidSource base = DemoCarShapes::MakePartSolid("ROOF", roof, 0.0f, "SKIN");
    const SolidSource raised = DemoCarShapes::MakePartSolid("ROOF_T0", roof, 0.5f, "SKIN");
    ASSERT_EQ(base.Plat.Positions.size(), raised.Plat.Positions.size());
    float topMin[2] = {9, 9}, topMax[2] = {-9, -9};
    for (size_t i = 0; i + 2 < base.Plat.Positions.size(); i += 3) {
        const float z = base.Plat.Positions[i + 2] / 256.0f, lifted = raised.Plat.Positions[i + 2] / 256.0f;
        if (z > 0.0f) {
            for (int a = 0; a < 2; ++a) {
                topMin[a] = std::min(topMin[a], base.Plat.Positions[i + a] / 256.0f);
                topMax[a] = std::max(topMax[a], base.Plat.Positions[i + a] / 256.0f);
            }
            EXPECT_NEAR(lifted, z + 0.5f, 0.01f);
        } else {
            EXPECT_NEAR(lifted, z, 0.01f);
        }
    }
    EXPECT_NEAR(topMax[0], 1.0f - 0.3f - 0.05f, 0.01f);
    EXPECT_NEAR(topMin[0], -1.0f + 0.2f - 0.05f, 0.01f);
    EXPECT_NEAR(topMax[1], 0.75f - 0.1f, 0.01f);
    EXPECT_NEAR(base.AABBMax[0], 1.0f, 0.01f);
    EXPECT_NEAR(base.AABBMin[1], -0.75f, 0.01f);
}

// Every drawn triangle of every demo car's parts winds anticlockwise about
// its vertices' outward normal, as the car's culling keeps it: wound the
// other way the cars are drawn inside out, each part's far faces seen
// through its near ones (the stripes on the tail then show only from the
// front, and the body's deck is hidden by the chassis inside it).
TEST(DemoCarSkinLayout, EveryPartOfTheDemoCarsShowsItsOuterFaces)
{
    for (const char* car : {"mkestrel8", "mhornet5", "copmidsize"}) {
        std::vector<SolidSource> solids, shared;
        ASSERT_TRUE(DemoCarFiles::CarSolids(ZYL_DEMO_DATA_DIR, car, solids, shared)) << car;
        for (const std::vector<SolidSource>* list : {&solids, &shared})
            for (const SolidSource& solid : *list) {
                SCOPED_TRACE(solid.Name);
                const auto at = [&](u16 i, int a) { return solid.Plat.Positions[size_t(i) * 3 + a] / 256.0f; };
                int drawn = 0, outwards = 0;
                for (const SolidStripSource& strip : solid.Plat.Strips) {
                    // The primitive's opcode, its vertex count, then each
                    // vertex's position, normal and texture indices.
                    const std::vector<u8>& list = strip.DisplayList;
                    ASSERT_GE(list.size(), 3u);
                    const u16 count = GXHostRead<u16>(&list[1]);
                    ASSERT_GE(list.size(), 3u + size_t(count) * 6);
                    std::vector<u16> order;
                    for (u16 k = 0; k < count; ++k) order.push_back(GXHostRead<u16>(&list[3 + size_t(k) * 6]));
                    for (size_t k = 0; k + 2 < order.size(); ++k) {
                        // Odd triangles of a strip are taken turned over, keeping the first's winding.
                        const u16 a = order[k % 2 ? k + 1 : k], b = order[k % 2 ? k : k + 1], c = order[k + 2];
                        float e1[3], e2[3], n[3];
                        for (int i = 0; i < 3; ++i) e1[i] = at(b, i) - at(a, i), e2[i] = at(c, i) - at(a, i);
                        n[0] = e1[1] * e2[2] - e1[2] * e2[1];
                        n[1] = e1[2] * e2[0] - e1[0] * e2[2];
                        n[2] = e1[0] * e2[1] - e1[1] * e2[0];
                        if (std::abs(n[0]) + std::abs(n[1]) + std::abs(n[2]) < 1e-6f) continue;  // a join
                        float along = 0.0f;
                        for (int i = 0; i < 3; ++i) along += n[i] * float(solid.Plat.Normals[size_t(c) * 3 + i]);
                        ++drawn;
                        outwards += along > 0.0f;
                    }
                }
                EXPECT_GT(drawn, 0);
                EXPECT_EQ(outwards, drawn) << "triangles turned inwards";
            }
    }
}

// The demo disc's layout gives each slot an area of its own, and each car
// part's faces sample only its slot's area, over more than a point.
TEST(DemoCarSkinLayout, TheDemoCarsPartsSampleTheirOwnAreasOfTheSkin)
{
    std::ifstream in(std::string(ZYL_DEMO_DATA_DIR) + "/cars/FILES.json");
    const nlohmann::json files = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(files.is_discarded());
    std::map<std::string, SkinRect> areas;
    for (const auto& [slot, r] : files.at("skin").at("areas").items())
        areas[slot] = {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
    for (auto a = areas.begin(); a != areas.end(); ++a)
        for (auto b = std::next(a); b != areas.end(); ++b)
            EXPECT_FLOAT_EQ(Overlap(a->second, b->second), 0.0f) << a->first << " and " << b->first;

    std::vector<SolidSource> kestrel, shared;
    ASSERT_TRUE(DemoCarFiles::CarSolids(ZYL_DEMO_DATA_DIR, "mkestrel8", kestrel, shared));
    // The painted slots' faces take the car's paint, the car-skin material
    // the paint shop paints; glass does not.
    const std::tuple<const char*, const char*, bool> parts[] = {{"mkestrel8_KESTREL_BODY_KIT00_B", "BODY", true},
                                                                {"mkestrel8_KESTREL_ROOF_B", "ROOF", true},
                                                                {"mkestrel8_KESTREL_HOOD_B", "HOOD", true},
                                                                {"mkestrel8_KESTREL_FRONT_WINDOW_B", "FRONT_WINDOW", false}};
    for (const auto& [name, slot, painted] : parts) {
        const SolidSource* solid = nullptr;
        for (const SolidSource& s : kestrel)
            if (s.Name == name) solid = &s;
        ASSERT_NE(solid, nullptr) << name;
        EXPECT_EQ(solid->LightMaterials, painted ? std::vector<std::string>{"CARSKIN"} : std::vector<std::string>{})
            << name;
        for (const SolidStripSource& strip : solid->Plat.Strips)
            EXPECT_EQ(strip.LightMaterialIndex, painted ? 0 : -1) << name;
        const SkinRect& area = areas.at(slot);
        float lo[2] = {1, 1}, hi[2] = {0, 0};
        for (size_t i = 0; i + 1 < solid->Plat.UVs.size(); i += 2) {
            const float u = solid->Plat.UVs[i] / 2048.0f, v = solid->Plat.UVs[i + 1] / 2048.0f;
            EXPECT_TRUE(Inside(u, v, area)) << name << " at " << u << ", " << v;
            lo[0] = std::min(lo[0], u), lo[1] = std::min(lo[1], v), hi[0] = std::max(hi[0], u), hi[1] = std::max(hi[1], v);
        }
        EXPECT_GT(hi[0] - lo[0], 0.9f * (area[2] - area[0])) << name;
        EXPECT_GT(hi[1] - lo[1], 0.9f * (area[3] - area[1])) << name;
    }
}

}  // namespace

namespace {

// A vinyl's marks land on the face of the slot they name, in that face's own
// coordinates; the rest of the skin stays white, so the paint shows through.
TEST(DemoCarSkinLayout, AVinylsMarksLandOnTheirFaceAndLeaveTheRestWhite)
{
    constexpr int kSize = 128;
    DemoCarShapes::SkinArea hood;
    hood.slot = "HOOD";
    hood.shape = Shape(0.7f, 0.8f, 0.04f, 0, {0.5f, 0.5f, 0.75f, 0.62f});
    const std::vector<SkinRect> faces = DemoCarShapes::FaceRects(hood.shape);
    const GXColor navy = {20, 28, 90, 0xFF}, white = {0xFF, 0xFF, 0xFF, 0xFF};
    // The texel at (u, v) of a face.
    const auto at = [&](const std::vector<GXColor>& image, int face, float u, float v) {
        const SkinRect& r = faces[size_t(face)];
        const int x = int((r[0] + (r[2] - r[0]) * u) * kSize), y = int((r[1] + (r[3] - r[1]) * v) * kSize);
        return image[size_t(y) * kSize + size_t(x)];
    };
    const auto same = [](GXColor a, GXColor b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
    struct Case {
        const char* what;
        DemoCarShapes::VinylMark mark;
        int face;
        float u, v;
        bool marked;
    };
    const auto band = [&](int face) { return DemoCarShapes::VinylMark{"HOOD", face, false, {0.0f, 0.4f, 1.0f, 0.6f}, navy}; };
    const auto disc = DemoCarShapes::VinylMark{"HOOD", 0, true, {0.5f, 0.5f, 0.3f, 0.0f}, navy};
    const Case cases[] = {
        {"a band across the top", band(0), 0, 0.5f, 0.5f, true},
        {"beside the band", band(0), 0, 0.5f, 0.2f, false},
        {"the band is on the top alone", band(0), 3, 0.5f, 0.5f, false},
        {"a band on the front", band(3), 3, 0.5f, 0.5f, true},
        {"the middle of a disc", disc, 0, 0.5f, 0.5f, true},
        {"a corner outside the disc", disc, 0, 0.05f, 0.05f, false},
        {"above the disc's middle", disc, 0, 0.5f, 0.03f, false},
        // The top's 1.4 m along take over twice the texels a metre its 1.6 m
        // across do: a disc round in texels would end short of this.
        {"the disc round on the car, a quarter along", disc, 0, 0.77f, 0.5f, true},
        {"another slot's mark", DemoCarShapes::VinylMark{"ROOF", 0, false, {0, 0, 1, 1}, navy}, 0, 0.5f, 0.5f, false},
        {"a face the part lacks", DemoCarShapes::VinylMark{"HOOD", 9, false, {0, 0, 1, 1}, navy}, 0, 0.5f, 0.5f, false},
    };
    for (const Case& c : cases) {
        const std::vector<GXColor> image = DemoCarShapes::VinylImage({hood}, kSize, {c.mark});
        ASSERT_EQ(image.size(), size_t(kSize) * kSize);
        EXPECT_TRUE(same(at(image, c.face, c.u, c.v), c.marked ? navy : white)) << c.what;
        EXPECT_TRUE(same(image[0], white)) << c.what << ": outside every face";
    }
}

}  // namespace
