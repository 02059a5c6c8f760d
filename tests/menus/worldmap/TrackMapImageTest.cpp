// The demo track's map as its writer draws it: the loop's roads where the
// map conversion puts the loop, ground elsewhere, inside the calibration.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "frontend/FEManager.h"
#include "lib/DemoTrackWriter.h"
#include "lib/TrackMapWriter.h"

namespace {

TEST(TrackMapImage, TheLoopsRoadsLieWhereTheMapConversionPutsTheLoop)
{
    DemoTrackWriter::Track demo;
    ASSERT_TRUE(DemoTrackWriter::Read(std::string(ZYL_DEMO_DATA_DIR) + "/tracks/DEMO.json", demo));
    ASSERT_TRUE(demo.hasMapCalibration);
    const TrackMapWriter::MapBox box = TrackMapWriter::BoxOf(demo);
    constexpr int kSide = 128;
    const GXColor road{255, 255, 255, 255}, ground{0, 0, 0, 255};
    const std::vector<GXColor> image = TrackMapWriter::DrawLoopRoads(demo, kSide, kSide, box, road, ground);
    ASSERT_EQ(image.size(), static_cast<size_t>(kSide * kSide));
    // A simulation point (x, z) through the game's conversion: the map plane is (z, -x).
    auto pixel = [&](float x, float z) {
        float u = z, v = -x;
        ConvertWorldSpaceToNormalizedSpace(u, v, box.upperLeftZ, box.upperLeftX, box.widthMetres);
        const int pu = static_cast<int>(u * kSide), pv = static_cast<int>(v * kSide);
        EXPECT_TRUE(pu >= 0 && pu < kSide && pv >= 0 && pv < kSide) << x << " " << z;
        return image[static_cast<size_t>(pv) * kSide + static_cast<size_t>(pu)];
    };
    const float r = demo.cornerRadius, l = demo.longStraight, s = demo.shortStraight;
    const struct {
        float x, z;
        bool road;
    } cases[] = {
        {r + 0.5f * l, 0.0f, true},                                         // the start straight
        {r + 0.5f * l, 2 * r + s, true},                                    // the back straight
        {r - r * std::sqrt(0.5f), r - r * std::sqrt(0.5f), true},          // half way round the first corner
        {r + 0.5f * l, r + 0.5f * s, false},                                // inside the loop
        {r + 0.5f * l, 2 * r + s + 30.0f, false},                           // beyond it
    };
    for (const auto& c : cases) EXPECT_EQ(pixel(c.x, c.z).r == 255, c.road) << c.x << " " << c.z;
}

TEST(TrackMapImage, WithoutACalibrationTheBoxIsTheLoopsSquaredWithItsMargin)
{
    DemoTrackWriter::Track t;
    t.cornerRadius = 50.0f;
    t.longStraight = 1500.0f;
    t.shortStraight = 200.0f;
    t.gridMargin = 40.0f;
    const TrackMapWriter::MapBox box = TrackMapWriter::BoxOf(t);
    EXPECT_FLOAT_EQ(box.widthMetres, 1680.0f);
    EXPECT_FLOAT_EQ(box.upperLeftX, -40.0f);
    EXPECT_FLOAT_EQ(box.upperLeftZ, 150.0f - 840.0f);
}

}  // namespace
