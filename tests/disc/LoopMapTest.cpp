// The demo track's map calibration and the loop's map picture drawn over it:
// the record frames the loop's box with a margin, and the picture shows road
// exactly where the game's world-to-map conversion puts the loop.
#include <gtest/gtest.h>

#include "frontend/FEManager.h"
#include "tools/lib/DemoTrackWriter.h"
#include "tools/lib/LoopMapWriter.h"

namespace {

// Checks that the demo track's map calibration and the picture drawn from it agree with the game's
// own world-to-map conversion. Both tests read the track through this helper. One sends the
// corners of the loop's box through the conversion and wants them well inside the map; the other
// draws the picture, finds the texel of chosen world points and compares its colour with the
// ground's, so a swapped axis or wrong scale shows as road in the wrong place.
DemoTrackWriter::Track DemoTrack()
{
    DemoTrackWriter::Track track;
    EXPECT_TRUE(DemoTrackWriter::Read(std::string(ZYL_DEMO_DATA_DIR) + "/tracks/DEMO.json", track));
    return track;
}

// The texel of a picture of `size` texels that shows the world point (x, z).
int TexelAt(const DemoTrackWriter::Track& t, float x, float z, int size)
{
    // The map plane holds a world point at (z, -x).
    float mx = z, my = -x;
    ConvertWorldSpaceToNormalizedSpace(mx, my, t.mapUpperLeft[0], t.mapUpperLeft[1], t.mapWidthMetres);
    // The casts cut to whole texels and nothing is clamped, so both coordinates must be at least 0
    // and below 1. With size 128, (0.5, 0.25) gives u = 64, v = 32 and index 32 * 128 + 64 = 4160.
    const int u = static_cast<int>(mx * static_cast<float>(size)), v = static_cast<int>(my * static_cast<float>(size));
    return v * size + u;
}

TEST(LoopMap, TheDemoRecordFramesTheLoopWithAMarginOnEverySide)
{
    const DemoTrackWriter::Track t = DemoTrack();
    const std::vector<TrackInfo> infos = DemoTrackWriter::MakeTrackInfos({t});
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].TrackMapCalibrationMapWidthMetres, t.mapWidthMetres);
    EXPECT_EQ(infos[0].TrackMapCalibrationUpperLeft.x, t.mapUpperLeft[0]);
    EXPECT_EQ(infos[0].TrackMapCalibrationUpperLeft.y, t.mapUpperLeft[1]);
    // The box starts at the world origin; each side is a straight plus a corner radius at both
    // ends.
    const float maxX = 2 * t.cornerRadius + t.longStraight, maxZ = 2 * t.cornerRadius + t.shortStraight;
    for (const auto& corner : {std::pair{0.0f, 0.0f}, std::pair{maxX, 0.0f}, std::pair{0.0f, maxZ}, std::pair{maxX, maxZ}}) {
        float mx = corner.second, my = -corner.first;
        ConvertWorldSpaceToNormalizedSpace(mx, my, t.mapUpperLeft[0], t.mapUpperLeft[1], t.mapWidthMetres);
        EXPECT_GT(mx, 0.02f) << corner.first << ", " << corner.second;
        EXPECT_LT(mx, 0.98f);
        EXPECT_GT(my, 0.02f);
        EXPECT_LT(my, 0.98f);
    }
}

TEST(LoopMap, RoadIsDrawnOnTheLoopAndGroundInsideAndOutsideIt)
{
    const DemoTrackWriter::Track t = DemoTrack();
    const LoopMapWriter::Look look;
    constexpr int kSize = 128;
    const std::vector<GXColor> picture = LoopMapWriter::DrawLoopMap(t, kSize, look);
    ASSERT_EQ(picture.size(), static_cast<size_t>(kSize * kSize));
    auto isGround = [&](int texel) {
        const GXColor c = picture[static_cast<size_t>(texel)];
        return c.r == look.Ground.r && c.g == look.Ground.g && c.b == look.Ground.b;
    };
    const float r = t.cornerRadius, l = t.longStraight, s = t.shortStraight;
    // The corner case lies on the arc about (r, r): with r = 100 the point is (29.29, 29.29),
    // 70.71 from the centre on each axis and so 100 away.
    struct {
        float x, z;
        bool road;
        const char* where;
    } cases[] = {
        {r + l / 2, 0.0f, true, "the first long straight"},
        {r + l / 2, 2 * r + s, true, "the second long straight"},
        {2 * r + l, r + s / 2, true, "a short straight"},
        {r * (1 - 0.7071f), r * (1 - 0.7071f), true, "the middle of the first corner"},
        {r + l / 2, r + s / 2, false, "the loop's middle"},
        {-r, -r, false, "outside the first corner"},
        {r + l / 2, -60.0f, false, "beside the start straight"},
    };
    // Any colour other than the ground's counts as road here.
    for (const auto& c : cases) EXPECT_EQ(!isGround(TexelAt(t, c.x, c.z, kSize)), c.road) << c.where;

    DemoTrackWriter::Track noMap = t;
    noMap.mapWidthMetres = 0.0f;
    EXPECT_TRUE(LoopMapWriter::DrawLoopMap(noMap, kSize).empty()) << "a track without calibration has no map";
    EXPECT_TRUE(LoopMapWriter::LoopMapTexture(noMap, "X", kSize, GX_TF_RGB565).Image.empty());
    EXPECT_FALSE(LoopMapWriter::LoopMapTexture(t, "X", kSize, GX_TF_RGB565).Image.empty());
}

}  // namespace
