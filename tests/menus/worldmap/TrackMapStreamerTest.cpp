// The track-map streamer on the demo track's own pack: the pan's limits, the
// square texture window, the loading order of pack, map and contour, and
// what destruction leaves when the pack has not arrived.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/CallLog.h"
#include "frontend/FEObjectHelpers.h"
#include "frontend/feng/FEGroup.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEImage.h"
#include "frontend/feng/FEScript.h"
#include "menus/worldmap/UITrackMapStreamer.h"
#include "menus/worldmap/WorldMapFixture.h"
#include "render/TexturePackLoader.h"
#include "support/CallLogSupport.h"

namespace {

// Fixture for a streamer that is driven directly, with no screen around it. It pushes the demo
// package, looks up the picture and the contour group a streamer is given, and empties the call
// log so that a test sees only calls made after the set-up.
struct TrackMapStreamerTest : menutest::PackageFixture {
    TrackMapStreamerTest()
    {
        // The demo map package under another name, so that no screen is made for it.
        fng::Package package = ingametest::DemoPackage("WorldMapMain");
        package.name = "StreamerTest";
        ScopedFEng::AddPackage(fng::WritePackage(package));
        // The push is only queued here, so a frame has to run before the two objects can be looked
        // up.
        feng->QueuePackagePush("StreamerTest.fng", 0);
        feng.Frame();
        map = static_cast<FEImage*>(FE::Object::FindObject("StreamerTest.fng", FEHashUpper("TRACK_MAP")));
        contour = static_cast<FEGroup*>(FE::Object::FindObject("StreamerTest.fng", FEHashUpper("CONTOUR_MASTER")));
        CallLog::Clear();
    }
    // Gives the zoom a value and ends its easing on both axes, so that the next UpdateMap works
    // with exactly x and y instead of a value on the way there.
    static void SnapZoom(UITrackMapStreamer& s, float x, float y)
    {
        const bVector2 z(x, y);
        s.ZoomCubic.SetValDesired(&z);
        s.ZoomCubic.x.Snap();
        s.ZoomCubic.y.Snap();
    }
    // The image's data holds the texture corners that UpdateMap writes. This is a reference into
    // the live object, so it shows the values of the latest update.
    const FEImageData& Window() const { return *reinterpret_cast<const FEImageData*>(map->pData); }
    static void CountCallback(void* count) { ++*static_cast<int*>(count); }

    // As a member it is ready before the constructor's body runs and outlives any streamer made in
    // a test body. Its destructor also lets go of packs that a test leaves loaded.
    worldmaptest::MapPackFiles files;
    FEImage* map = nullptr;
    FEGroup* contour = nullptr;
};

TEST_F(TrackMapStreamerTest, APanPastTheMapsMarginsIsClampedAndSnappedWhateverTheEasing)
{
    ASSERT_NE(map, nullptr);
    UITrackMapStreamer streamer(map, contour, 0, false);
    // At zoom 0.5 the limits widen by 0.25 x 0.5 = 0.125, to -0.391082 and 1.36769, so 1.30 is
    // left alone. At zoom 2 they move inwards by 0.25, the lower one to -0.016082, so even -0.1 is
    // clamped.
    const struct {
        float zoom, pan, expected;
        bool snapped;
    } cases[] = {
        {1.0f, -1.0f, -0.266082f, true},
        {1.0f, 2.0f, 1.24269f, true},
        {0.5f, -1.0f, -0.266082f - 0.125f, true},   // f = 0.25 x (1 - z) widens the limits
        {0.5f, 1.30f, 1.30f, false},                // inside the widened limit: still easing
        {2.0f, -0.1f, -0.266082f + 0.25f, true},    // zoomed out past the whole map, the limits narrow
        {1.0f, 0.9f, 0.9f, false},
    };
    for (const auto& c : cases) {
        SnapZoom(streamer, c.zoom, c.zoom);
        // Each case starts from a pan at rest in the centre, so nothing is carried over from the
        // case before.
        streamer.SetPan(bVector2(0.5f, 0.5f));
        const bVector2 target(c.pan, 0.5f);
        streamer.PanCubic.SetValDesired(&target);
        // Only the value is moved; the state still says that the easing is running. An idle state
        // after UpdateMap can therefore come only from the clamp.
        streamer.PanCubic.x.Val = c.pan;  // the easing got there
        streamer.UpdateMap();
        EXPECT_NEAR(streamer.PanCubic.x.Val, c.expected, 1e-5f) << c.zoom << " " << c.pan;
        // The target has to be clamped along with the value, or the easing would carry the pan out
        // past the limit again.
        EXPECT_NEAR(streamer.PanCubic.x.ValDesired, c.expected, 1e-5f) << c.zoom << " " << c.pan;
        EXPECT_EQ(streamer.PanCubic.x.state == tCubic1D::kIdle, c.snapped) << c.zoom << " " << c.pan;
    }
}

TEST_F(TrackMapStreamerTest, TheTextureWindowIsTheSquareOfTheLargerHalfExtentAboutThePan)
{
    UITrackMapStreamer streamer(map, contour, 0, false);
    // In the last row the larger extent is 0.6, so the half is 0.3 on both axes: x runs from 0.4 -
    // 0.3 = 0.1 to 0.7 and y from 0.5 - 0.3 = 0.2 to 0.8. The first row shows that the window may
    // leave the 0 to 1 range, as 0.3 - 0.5 = -0.2.
    const struct {
        float zx, zy, px, py;
        float tlx, tly, brx, bry, half;
    } cases[] = {
        {1.0f, 1.0f, 0.3f, 0.6f, -0.2f, 0.1f, 0.8f, 1.1f, 0.5f},
        {0.5f, 0.25f, 0.5f, 0.5f, 0.25f, 0.25f, 0.75f, 0.75f, 0.25f},
        {0.2f, 0.6f, 0.4f, 0.5f, 0.1f, 0.2f, 0.7f, 0.8f, 0.3f},
    };
    for (const auto& c : cases) {
        SnapZoom(streamer, c.zx, c.zy);
        streamer.SetPan(bVector2(c.px, c.py));
        streamer.UpdateMap();
        EXPECT_NEAR(Window().UpperLeft.x, c.tlx, 1e-5f);
        EXPECT_NEAR(Window().UpperLeft.y, c.tly, 1e-5f);
        EXPECT_NEAR(Window().LowerRight.x, c.brx, 1e-5f);
        EXPECT_NEAR(Window().LowerRight.y, c.bry, 1e-5f);
        EXPECT_NEAR(streamer.mTrackMapSize, c.half, 1e-5f);
        EXPECT_NE(map->Flags & FF_ForceUpdate, 0u);
    }
    // The factor is the inverse of the zoom's extent, 1 / 0.5 = 2. An extent of zero has no
    // inverse, so it needs an answer of its own.
    SnapZoom(streamer, 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(streamer.GetZoomFactor(), 2.0f);
    SnapZoom(streamer, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(streamer.GetZoomFactor(), 1.0f) << "a zero zoom is read as the whole map";
}

TEST_F(TrackMapStreamerTest, ThePackThenTheMapThenTheContourArriveAndAreShown)
{
    int callbacks = 0;
    // Made on the heap so that the test can choose when it is destroyed and look at what is left
    // afterwards.
    UITrackMapStreamer* streamer = new UITrackMapStreamer(map, contour, 0, false);
    // The constructor has already asked for the pack, but delivery waits for the loader's service.
    // The callback therefore has to be set before Service runs, or the arrival would go unheard.
    streamer->mPtrCallback = CountCallback;
    streamer->mCallbackParam = &callbacks;
    EXPECT_STREQ(streamer->mStreampackFilename, worldmaptest::kDemoMapPack);
    EXPECT_EQ(UITrackMapStreamer::pInstance, streamer);
    EXPECT_NE(map->Flags & FF_Hidden, 0u) << "hidden until its texture is in";
    EXPECT_EQ(callbacks, 0) << "nothing arrives before the loader's service";

    // One call is enough for the whole chain: the pack's arrival leads to the requests for the map
    // and the contour, and the remaining services deliver those.
    worldmaptest::MapPackFiles::Service();
    const unsigned int mapHash = FE::String::HashString("TRACK_MAP_UNLOCK_1");
    const unsigned int contourHash = FE::String::HashString("CONTOUR_TRACKMAP_1024");
    EXPECT_TRUE(streamer->bMapPackLoaded);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(streamer->MapHash, mapHash);
    EXPECT_FALSE(streamer->bLoadingMap);
    EXPECT_FALSE(streamer->bLoadingCountour);
    EXPECT_EQ(map->Handle, mapHash);
    EXPECT_EQ(map->Flags & FF_Hidden, 0u);
    EXPECT_EQ(streamer->mCountourMapHash, contourHash);
    // The contour's texture is put on this child of the group; the group itself only runs the
    // script that brings it into view.
    const FEObject* back = contour->FindChild(0x623BA04Du);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Handle, contourHash);
    ASSERT_NE(contour->pCurrentScript, nullptr);
    EXPECT_EQ(contour->pCurrentScript->ID, FEHashUpper("APPEAR"));

    // An answer naming another texture is dropped and the map asked for again.
    streamer->SetMapLoaded(0x1234u);
    EXPECT_EQ(streamer->MapHash, mapHash);
    // The picture is hidden again while the repeated request is under way, and the next round of
    // services shows it.
    EXPECT_NE(map->Flags & FF_Hidden, 0u);
    worldmaptest::MapPackFiles::Service();
    EXPECT_EQ(map->Flags & FF_Hidden, 0u);

    delete streamer;
    EXPECT_EQ(UITrackMapStreamer::pInstance, nullptr);
    EXPECT_FALSE(eIsStreamingTexturePackLoaded(worldmaptest::kDemoMapPack)) << "a loaded pack is let go";
}

TEST_F(TrackMapStreamerTest, DestroyedBeforeItsPackArrivesItWaitsAndLeavesThePackAlone)
{
    int callbacks = 0;
    UITrackMapStreamer* streamer = new UITrackMapStreamer(map, contour, 0, false);
    streamer->mPtrCallback = CountCallback;
    streamer->mCallbackParam = &callbacks;
    // Emptied after construction, so that the calls examined below are the destructor's alone.
    CallLog::Clear();
    delete streamer;
    // The test runs no service itself, so the load can only have finished inside the destructor.
    EXPECT_FALSE(eIsStreamingTexturePackLoading(worldmaptest::kDemoMapPack)) << "the load was waited for";
    EXPECT_TRUE(eIsStreamingTexturePackLoaded(worldmaptest::kDemoMapPack)) << "an unloaded pack is not let go";
    EXPECT_EQ(callbacks, 0) << "a streamer that has gone hears nothing";
    const std::vector<std::string> calls = LoggedCalls();
    // The pack's arrival normally leads to a request for the map texture. Here it must not,
    // because the streamer that would receive the answer is being destroyed.
    for (const std::string& call : calls) EXPECT_EQ(call.find("eLoadStreamingTexture("), std::string::npos) << call;
    EXPECT_NE(std::find(calls.begin(), calls.end(), std::string("eUnloadAllStreamingTextures(") + worldmaptest::kDemoMapPack + ")"),
              calls.end());
    EXPECT_EQ(UITrackMapStreamer::pInstance, nullptr);
}

}  // namespace
