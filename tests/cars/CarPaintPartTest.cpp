// Custom paint: the swatch's blend of two group materials, towards the base
// by saturation and towards the variant by variance.
#include "RideFixture.h"

using namespace CarFixture;

namespace {
class CarPaintTest : public RideTest {
protected:
    // The red of a paint of the red swatch, or -1 when it cannot be made.
    float Red(float saturation, float variance, const char* swatch = "SWATCH_RED")
    {
        CarPaintPart paint;
        if (!paint.SetUpCarPartColor(Find(CARSLOTID_BODY_PAINT_GROUP, "GROUP_GLOSS"), Find(CARSLOTID_BODY_PAINT_SWATCH, swatch),
                                     saturation, variance))
            return -1.0f;
        return paint.GetLightMaterial()->feData.EnvmapMinR;
    }
};
}  // namespace

TEST_F(CarPaintTest, BlendsSwatchTowardsBaseAndVariant)
{
    // A 0.6, B 1.0, blend 0.5: the swatch is 0.8; base 0.1; variant 0.2.
    struct Case {
        float saturation, variance, red;
    };
    const Case cases[] = {
        {1.0f, 1.0f, 0.8f}, {0.0f, 1.0f, 0.1f}, {0.5f, 1.0f, 0.45f}, {0.5f, 0.5f, 0.325f},
        {1.7f, 1.0f, 0.8f},  // saturation above 1 acts as 1
        {0.3f, -0.2f, 0.2f},  // variance below 0 gives the variant
    };
    for (const Case& c : cases) EXPECT_NEAR(Red(c.saturation, c.variance), c.red, 1e-6f) << c.saturation << "/" << c.variance;
}

TEST_F(CarPaintTest, MissingPartsOrMaterialsGiveNoPaint)
{
    CarPaintPart paint;
    DBCarPart* group = Find(CARSLOTID_BODY_PAINT_GROUP, "GROUP_GLOSS");
    DBCarPart* swatch = Find(CARSLOTID_BODY_PAINT_SWATCH, "SWATCH_RED");
    EXPECT_FALSE(paint.SetUpCarPartColor(nullptr, swatch, 1.0f, 1.0f));
    EXPECT_FALSE(paint.SetUpCarPartColor(group, nullptr, 1.0f, 1.0f));
    EXPECT_FALSE(paint.IsValid());
    EXPECT_EQ(Red(1.0f, 1.0f, "SWATCH_MISSING"), -1.0f);
    ASSERT_TRUE(paint.SetUpCarPartColor(group, swatch, 0.25f, 0.5f));
    DBCarPart* g;
    DBCarPart* h;
    float s, v;
    paint.GetCarPartColor(&g, &h, &s, &v);
    EXPECT_EQ(g, group);
    EXPECT_EQ(h, swatch);
    EXPECT_EQ(s, 0.25f);
    EXPECT_EQ(v, 0.5f);
}
