// The cinematic camera mover and the helpers it calls: time scale, event
// tags, focus, bungee car space, travel direction, recorded shake, lens,
// fade and letterbox, overlays and the scene and ground queries.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "support/ScopedFEng.h"
#include "camera/CameraAI.h"
#include "camera/CameraAnchor.h"
#include "camera/KIVCameraMover.h"
#include "camera/KIVHelpers.h"
#include "frontend/FrontendServices.h"
#include "main/GameFlowManager.h"
#include "render/View.h"
#include "KIVTestSupport.h"
#include "support/ScriptTestSupport.h"

using namespace KIVTestSupport;

namespace {

// Plays hand-built camera takes through the cinematic mover on view 1 and checks what reaches the
// view's camera. A test describes a take with KIVTakeWriter; Play stores its bytes, points the
// fixture's take at them and builds the mover on that take and the anchor. The test then runs a
// whole Update or a single step such as UpdateFocus, and reads the camera key or the mover's
// fields. Takes are read in place, so the stored bytes have to live as long as the take uses them.
// A Cinematic object stands for a running cut scene and records the event tags it is sent.
struct Stored {
    explicit Stored(const std::vector<unsigned char>& bytes) : chunk(bytes) {}
    KIVTakeData* Data() { return reinterpret_cast<KIVTakeData*>(chunk.words.data()); }
    LoadedChunk chunk;
};

class KIVCameraMoverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ScriptTest::StartEventSys();
        CameraAI::Init();
        InitKIVDescriptions();
        KIV::gOverlay = 0;
    }
    void TearDown() override
    {
        // The mover goes while CameraAI is still up, since its destructor writes to the view's
        // camera.
        mover.reset();
        CameraAI::Shutdown();
        // The overlay number and the front-end pointer are globals and would otherwise reach the
        // next test.
        KIV::gOverlay = 0;
        cFEng::mInstance = nullptr;
    }
    // A mover on view 1 playing `writer`'s take at time t.
    void Play(const KIVTakeWriter& writer, float t, KIVGroup* shakeGroups = nullptr)
    {
        // Replacing the bytes leaves the take pointing at freed memory until SetData on the next
        // line. On a second call the new mover is built before the assignment destroys the old
        // one, so the old destructor runs last.
        stored = std::make_unique<Stored>(writer.Build());
        take.SetData(stored->Data(), t);
        mover = std::make_unique<KIVCameraMover>(View::PLAYER1, &anchor, &take, shakeGroups);
    }
    Camera& ViewCamera() { return *View::Get(View::PLAYER1)->pCamera; }

    // Members are destroyed from the bottom up, so the mover goes before the bytes, the take and
    // the anchor that it was built on.
    CameraAnchor anchor;
    KIVTake take;
    std::unique_ptr<Stored> stored;
    std::unique_ptr<KIVCameraMover> mover;
};

TEST_F(KIVCameraMoverTest, ATimeScaleOfZeroRunsAtAHundredth)
{
    KIVTakeWriter w(2.0f);
    w.SetChannel(eKIV_CHANNEL_TIME, 2, {});
    w.SetAll(eKIV_TIME_SCALE, 0.0f);
    Play(w, 0.5f);
    mover->Update(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(mover->mSimTime, 0.01f);
    EXPECT_FLOAT_EQ(ViewCamera().CurrentKey.SimTimeMultiplier, 0.01f);
    // Destroying the mover is what puts the multiplier back, so it has to go for the slow motion
    // to end.
    mover.reset();
    EXPECT_EQ(ViewCamera().CurrentKey.SimTimeMultiplier, 1.0f) << "the game runs at full speed again";
}

TEST_F(KIVCameraMoverTest, AnEventTagFiresOnceUntilAZeroTagRearmsIt)
{
    // Becomes the current cut scene by being constructed. Without it the tags would have nowhere
    // to go and would be dropped.
    Cinematic nis;
    KIVTakeWriter w(5.0f);
    w.SetChannel(eKIV_CHANNEL_TAG, 6, {0.2f, 0.4f, 0.6f, 0.8f}, {1, 2, 3});
    // One tag for each fifth of the take. The second 0xa is held back as a repeat, the zero allows
    // the tag again, so the fourth fires, and 0xb fires because it differs.
    const unsigned int tags[5] = {0xa, 0xa, 0, 0xa, 0xb};
    for (int i = 0; i < 5; ++i) w.SetInt(eKIV_EVENT_TAG, i, tags[i]);
    Play(w, 0.1f);
    for (float t : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
        take.SetParameter(t, false, false);
        mover->UpdateEventTag();
    }
    EXPECT_EQ(nis.mTags, (std::vector<unsigned int>{0xa, 0xa, 0xb}));
    // A jump over several intervals fires what it passes, the same way.
    nis.mTags.clear();
    // Both calls below add to the same cleared list, so the way back to 0 must not fire the
    // intervals it crosses.
    take.SetParameter(0.0f, false, false);
    mover->UpdateEventTag();
    take.SetParameter(0.95f, false, false);
    mover->UpdateEventTag();
    EXPECT_EQ(nis.mTags, (std::vector<unsigned int>{0xa, 0xa, 0xb}));
}

TEST_F(KIVCameraMoverTest, TheDefaultApertureLeavesDepthOfFieldOff)
{
    KIVTakeWriter none(2.0f);
    Play(none, 0.5f);
    // Starts from values other than zero, so that the zeros below must have been written by
    // UpdateFocus.
    ViewCamera().CurrentKey.DepthOfField = 5.0f;
    ViewCamera().CurrentKey.DOFMaxIntensity = 5.0f;
    mover->UpdateFocus();
    EXPECT_EQ(ViewCamera().CurrentKey.DepthOfField, 0.0f);
    EXPECT_EQ(ViewCamera().CurrentKey.DOFMaxIntensity, 0.0f);
    EXPECT_EQ(ViewCamera().CurrentKey.FocalDistance, 0.0f);

    // Aperture 12 (f/4) focused at 2 m through the 24 mm default lens.
    KIVTakeWriter w(2.0f);
    w.SetChannel(eKIV_CHANNEL_FOCUS, 2, {});
    w.SetAll(eKIV_APERTURE, 12.0f);
    w.SetAll(eKIV_FOCAL_DISTANCE, 2.0f);
    Play(w, 0.5f);
    mover->UpdateFocus();
    // In millimetres. The distance is read back from the take, so any rounding in its stored form
    // enters the expected value too.
    const float s = 1000.0f * take.GetValueFloat(eKIV_FOCAL_DISTANCE), f = 24.0f, n = 4.0f;
    // The hyperfocal distance with a blur circle of 0.03 mm: 576 / 0.12 + 24 = 4824 mm.
    const float h = f * f / (n * 0.03f) + f;
    // Sharp from about 1417 mm to 3399 mm, which gives a centre of 2.41 m and a depth of 1.98 m.
    // The far limit is finite because the 2 m focus lies nearer than h.
    const float nearLimit = s * (h - f) / (h + s - 2 * f), farLimit = s * (h - f) / (h - s);
    EXPECT_FLOAT_EQ(KIVApertureFNumber(12.0f), 4.0f);
    EXPECT_NEAR(ViewCamera().CurrentKey.FocalDistance, (nearLimit + farLimit) / 2000.0f, 1e-3f);
    EXPECT_NEAR(ViewCamera().CurrentKey.DepthOfField, (farLimit - nearLimit) / 1000.0f, 1e-3f);
    EXPECT_EQ(ViewCamera().CurrentKey.DOFMaxIntensity, 3.0f);
}

TEST_F(KIVCameraMoverTest, AHardCutSnapsTheBungeeAndASoftChangeKeepsEasing)
{
    // Intervals [0,1] and [1,2] share a key; [3,4] starts with a cut.
    KIVTakeWriter w(3.0f);
    w.SetChannel(eKIV_CHANNEL_MAIN, 5, {0.3f, 0.6f}, {1});
    w.SetAll(eKIV_CAR_SPACE_BUNGEE, 1.0f);
    anchor.mGeomPos = bVector3(0.0f, 0.0f, 0.0f);
    Play(w, 0.0f);
    const struct {
        float carX, t, bungeeX;
    } frames[] = {
        {100.0f, 0.1f, 100.0f},                       // the first interval starts with a cut
        // Soft: eased by k = 0.9 t + 0.1, once for the eye and once for the look point.
        {200.0f, 0.4f, 200.0f - 100.0f * (1.0f - 0.46f) * (1.0f - 0.46f)},
        {300.0f, 0.7f, 300.0f},                       // a cut
    };
    // At t = 0.4, k is 0.46, so 0.54 of the 100 m gap is left after one easing and 0.2916 after
    // two: the bungee stands at 170.84. At 0.7 the cut drops that lag and it lands on the car.
    for (const auto& frame : frames) {
        anchor.mGeomPos = bVector3(frame.carX, 0.0f, 0.0f);
        take.SetParameter(frame.t, false, false);
        mover->Update(1.0f / 60.0f);
        EXPECT_NEAR(mover->mBungeeCarPos.x, frame.bungeeX, 1e-2f) << frame.t;
    }
}

TEST_F(KIVCameraMoverTest, AReversingCarStillLooksAhead)
{
    KIVTakeWriter w(2.0f);
    Play(w, 0.5f);
    anchor.mVelocity = bVector3(-20.0f, 0.0f, 0.0f);
    anchor.mVelMag = 20.0f;
    mover->UpdateForwardVector(1.0f / 60.0f);
    // Reads the value being eased towards, so the direction shows after one call.
    EXPECT_FLOAT_EQ(mover->mForward->x.mValDesired, 1.0f);
    EXPECT_FLOAT_EQ(mover->mForward->y.mValDesired, 0.0f);
}

TEST_F(KIVCameraMoverTest, RecordedShakeTurnsByAUnitQuaternion)
{
    KIVTakeWriter shakeData(1.0f);
    shakeData.SetChannel(eKIV_CHANNEL_SHAKE_DATA, 2, {});
    shakeData.SetAll(eKIV_SHAKE_QUAT_X, 0.6f);
    Stored recorded(shakeData.Build());
    KIVGroup groups[KIVCameraMover::kNumShakeTakes];
    // Place 1 in the array matches the shake type 1 set on the playing take below.
    groups[1].TakeList.AddTail(recorded.Data());

    KIVTakeWriter w(2.0f);
    w.SetChannel(eKIV_CHANNEL_SHAKE, 2, {});
    w.SetInt(eKIV_SHAKE_TYPE, 0, 1);
    w.SetAll(eKIV_SHAKE_AMPLITUDE, 1.0f);
    Play(w, 0.5f, groups);
    // From the identity, the matrix after UpdateShake is the recorded turn and nothing else.
    eIdentity(&mover->mWorldToCamera);
    mover->UpdateShake();
    const bMatrix4& m = mover->mWorldToCamera;
    const float x = mover->mShakeTakes[1].GetValueFloat(eKIV_SHAKE_QUAT_X, 0);
    // Recorded x is about 0.6, so w has to be about 0.8 for unit length, and 2 * w * x puts about
    // 0.96 in v1.z. Rows of length 1 show that the turn does not scale the view.
    const float wq = std::sqrt(1.0f - x * x);
    EXPECT_NEAR(m.v1.z, 2.0f * wq * x, 1e-4f);
    for (const bVector4* row : {&m.v0, &m.v1, &m.v2})
        EXPECT_NEAR(row->x * row->x + row->y * row->y + row->z * row->z, 1.0f, 1e-4f);
    // The mover was given the groups and goes first. The list is then emptied because its node
    // lies inside the bytes of `recorded`.
    mover.reset();
    groups[1].FlushTakes();
}

TEST_F(KIVCameraMoverTest, LensFadeAndLetterbox)
{
    KIVTakeWriter w(2.0f);
    w.SetChannel(eKIV_CHANNEL_FADE, 2, {});
    w.SetAll(eKIV_FADE, 50.0f);
    w.SetInt(eKIV_FADE_TO_COLOR, 0, 2);
    w.SetChannel(eKIV_CHANNEL_LETTERBOX, 2, {});
    w.SetAll(eKIV_LETTERBOX, 100.0f);
    Play(w, 0.5f);
    mover->Update(1.0f / 60.0f);
    const CameraParams& key = ViewCamera().CurrentKey;
    // Half of 31.92 mm over the 24 mm default lens: about 67 degrees in all, stored as a 16-bit
    // angle with 65536 to the turn.
    EXPECT_EQ(key.FieldOfView, static_cast<unsigned short>(2.0f * std::atan2(15.96f, 24.0f) * 65536.0f / 6.28318530718f));
    EXPECT_FLOAT_EQ(key.NearZ, 0.5f);
    EXPECT_FLOAT_EQ(key.LB_height, 0.125f);
    EXPECT_FLOAT_EQ(key.FadeColor.x, 1.0f);
    EXPECT_FLOAT_EQ(key.FadeColor.y, 0.0f);
    EXPECT_FLOAT_EQ(key.FadeColor.w, 0.5f);
    mover.reset();
    // `key` refers to the view's camera, not to the mover, so it can still be read here and shows
    // that the destructor took the bars away.
    EXPECT_EQ(key.LB_height, 0.0f);
}

TEST_F(KIVCameraMoverTest, AnOverlayStaysUntilHiddenOrItsPackageIsGone)
{
    ScopedFEng fe{"<NONE>"};
    KIV::ShowOverlay(3);
    EXPECT_EQ(KIV::gOverlay, 3);
    EXPECT_TRUE(fe->IsPackagePushed("<NONE>"));
    KIV::ShowOverlay(5);
    EXPECT_EQ(KIV::gOverlay, 3) << "the shown overlay stays";
    KIV::HideOverlay();
    EXPECT_EQ(KIV::gOverlay, 0);
    EXPECT_FALSE(fe->IsPackagePushed("<NONE>"));
    KIV::ShowOverlay(5);
    EXPECT_EQ(KIV::gOverlay, 5);
    // Its package popped elsewhere: hiding only marks it, and the next overlay may show.
    fe->PopNoControlPackage("<NONE>");
    KIV::HideOverlay();
    // The number 5 with bit 0x80 added. So marked, it no longer blocks the next ShowOverlay, as a
    // plainly shown overlay does.
    EXPECT_EQ(KIV::gOverlay, 0x85);
    KIV::ShowOverlay(3);
    EXPECT_EQ(KIV::gOverlay, 3);
    // Zero is not a way to hide: the shown overlay keeps its place.
    KIV::ShowOverlay(0);
    EXPECT_EQ(KIV::gOverlay, 3);
}

TEST_F(KIVCameraMoverTest, WithoutACinematicThereIsNoSceneAndTagsAreDropped)
{
    ASSERT_EQ(INIS::mInstance, nullptr);
    EXPECT_EQ(KIV::FindAnimScene(), nullptr);
    EXPECT_TRUE(KIV::HasNISSkipped());
    // With no cut scene these two calls must simply return. The list checked at the end holds one
    // tag, so the one sent here is not kept for later either.
    KIV::FireEventTag(0x1234);
    KIV::ResetAnimEvents(1.0f);
    const bMatrix4* avatar = KIV::GetAvatarTransformationMatrix(1, false);
    EXPECT_EQ(avatar->v0.x, 1.0f);
    EXPECT_EQ(avatar->v3.x, 0.0f);
    Cinematic nis;
    EXPECT_FALSE(KIV::HasNISSkipped());
    KIV::FireEventTag(0x1234);
    EXPECT_EQ(nis.mTags, std::vector<unsigned int>{0x1234});
}

TEST_F(KIVCameraMoverTest, OutsideARaceSceneCamerasGetNoElevationFixup)
{
    ASSERT_NE(TheGameFlowManager.GetState(), GAMEFLOW_STATE_RACING);
    Scene scene;
    scene.mFixElevation = true;
    scene.mTransform.v3 = bVector4(10.0f, 20.0f, 30.0f, 1.0f);
    Cinematic nis;
    nis.mScene = &scene;
    // A leftover value together with a scene that asks for the fix: the zero below can then come
    // only from the check for a race.
    KIV::mAnimElevation = 7.0f;
    KIV::SetupAnimElevation();
    EXPECT_EQ(KIV::mAnimElevation, 0.0f) << "the stored elevation, reset to 0 outside a race";
    const KIV::Vector3 p{1.0f, 2.0f, 3.0f};
    EXPECT_EQ(KIV::GetGroundElevation(&p), 0.0f);
    EXPECT_EQ(KIV::GetAnimElevationFixup(&p), 0.0f);
    KIV::Vector3 v{1.0f, 2.0f, 3.0f};
    KIV::FixAnimElevation(&v);
    EXPECT_EQ(v.z, 3.0f);
}

}  // namespace
