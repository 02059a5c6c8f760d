// The sound camera: its start, the camera director's announcements, each
// player's listener and car, and the camera mix state by action.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "camera/Camera.h"
#include "core/Korb.hpp"
#include "render/View.h"
#include "sound/SndCamera.h"
#include "sound/ZubCarStates.h"
#include "support/TestSound.h"
#include "tests/sound/SoundProbes.h"

namespace {

// Read as the program starts, before any test moves them.
const int kPlayersAtStart = SndCamera::NumPlayers;
// Copied by value while the program's statics are being set up, so the start check still sees the
// first values if other tests have already written to the arrays.
const bVector3 kCarAtStart = SndCamera::m_v3WorldCarPos[3];
const bVector2 kCamDirAtStart = SndCamera::m_NormCamDir[2];

// Looks only at the copies taken at start-up, never at the live statics, so the result doesn't
// depend on which tests ran before it.
TEST(SndCameraStart, BeforeTheFirstUpdateThereIsOnePlayerAndEveryVectorIsZero)
{
    EXPECT_EQ(kPlayersAtStart, 1);
    EXPECT_EQ(kCarAtStart.x + kCarAtStart.y + kCarAtStart.z, 0.0f);
    EXPECT_EQ(kCamDirAtStart.x + kCamDirAtStart.y, 0.0f);
}

// An announcement only stores a pending key. The entry is the view's distance from EVIEW_PLAYER1,
// so a view outside the player range must leave all four entries as they were.
TEST(SndCameraActions, OnlyThePlayerViewsAnnounceActions)
{
    const Attrib::StringKey saved[4] = {SndCamera::m_NewCamAction[0], SndCamera::m_NewCamAction[1],
                                        SndCamera::m_NewCamAction[2], SndCamera::m_NewCamAction[3]};
    for (EVIEW_ID view : {EVIEW_FLAILER, EVIEW_CAR_SHADOW_MAP_P1, EVIEW_CAR_PREVIEW, EVIEW_NONE})
        SetNewSndCamAction("CDActionIce", view);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(SndCamera::m_NewCamAction[i], saved[i]) << i;
    // The second player's view writes entry 1 and must leave its neighbour, entry 0, alone.
    SetNewSndCamAction("CDActionIce", EVIEW_PLAYER2);
    EXPECT_EQ(SndCamera::m_NewCamAction[1], Attrib::StringKey("CDActionIce"));
    EXPECT_EQ(SndCamera::m_NewCamAction[0], saved[0]);
    for (EVIEW_ID view : {EVIEW_PLAYER1, EVIEW_PLAYER4}) {
        SetNewSndCamAction("CDActionTrackCar", view);
        EXPECT_EQ(SndCamera::m_NewCamAction[view - EVIEW_PLAYER1], Attrib::StringKey("CDActionTrackCar")) << view;
    }
    // The array is static and shared with the other tests. The checks above are non-fatal, so this
    // runs even after one of them fails.
    for (int i = 0; i < 4; ++i) SndCamera::m_NewCamAction[i] = saved[i];
}

// Builds two player car states in a private manager, lends that manager to the sound system and
// swaps the first player view's camera for a local one. No car is attached yet, so a test can also
// check an update without one.
struct SndCameraTest : soundprobe::RegistryScope {
    void SetUp() override
    {
        RegistryScope::SetUp();
        // The base SetUp has emptied the class lists. Without this registration CreateState would
        // find no class and give null, which the Setup call below would dereference.
        CSTATEMGR_Base::RegisterSTATE(&ZubTunerCar::s_StateInfo);
        mPlayers.Initialize(eMM_PLAYERCAR);
        for (int i = 0; i < 2; ++i) mPlayers.CreateState(0, 0)->Setup(0);
        mSound->m_pStateMgr[eMM_PLAYERCAR] = &mPlayers;
        mView = View::Get(EVIEW_PLAYER1);
        mSavedCamera = mView->pCamera;
        mView->pCamera = &mCamera;
        mCamera.CurrentKey.Position = bVector3(1.0f, 2.0f, 3.0f);
        // The three-part direction has length 5, but on the ground plane only (0, 3) remains,
        // which normalises to (0, 1). Normalising before dropping z would give 0.6 instead.
        mCamera.CurrentKey.Direction = bVector3(0.0f, 3.0f, 4.0f);
        mCamera.CurrentKey.Target = bVector3(1.0f, 5.0f, 7.0f);
        mCamera.VelocityKey.Position = bVector3(0.5f, 0.0f, 0.0f);
        mCar.mMatrix.v0 = bVector4(0.0f, -2.0f, 0.0f, 0.0f);
        mCar.mMatrix.v3 = bVector4(4.0f, 6.0f, 1.0f, 1.0f);
        mCar.mVel0 = bVector3(3.0f, 4.0f, 0.0f);
        // With current and pending actions equal, the first update sees no change of action and
        // the mix state stays at its default. These statics would otherwise carry over from an
        // earlier test.
        for (int i = 0; i < 4; ++i) {
            SndCamera::m_CamAction[i] = SndCamera::m_NewCamAction[i] = Attrib::StringKey("CDActionDrive");
            SndCamera::m_CurCamState[i] = Morvex::DMIX_DEFAULT_CAM;
        }
    }
    void TearDown() override
    {
        mPlayers.ExitWorld();
        // The manager is a member declared after the sound system and is destroyed before it, so
        // the borrowed pointer has to go first.
        mSound->m_pStateMgr[eMM_PLAYERCAR] = nullptr;
        mView->pCamera = mSavedCamera;
        // These statics point at states and a camera that die with the fixture.
        for (ZubTunerCar*& p : SndCamera::m_PLayerCars) p = nullptr;
        for (Camera*& c : SndCamera::m_pCams) c = nullptr;
        SndCamera::NumPlayers = 1;
        RegistryScope::TearDown();
    }
    // The cast holds because ZubTunerCar is the only state class registered while the fixture
    // runs.
    ZubTunerCar* Player(int i) { return static_cast<ZubTunerCar*>(mPlayers.GetStateObj(i)); }
    // Announces the action, updates, and gives the camera mix state.
    int StateAfter(const char* action)
    {
        // The pending key must be set before the update, which compares it with the current one
        // and then chooses the state.
        SetNewSndCamAction(action, EVIEW_PLAYER1);
        SndCamera::UpdateCameras();
        return SndCamera::m_CurCamState[0];
    }

    TestSound mSound;
    CSTATEMGR_Base mPlayers;
    Camera mCamera;
    View* mView = nullptr;
    Camera* mSavedCamera = nullptr;
    Zub_CarState mCar{nullptr, Sound::CONTEXT_PLAYER, 5, false, nullptr};
};

// Goes through three updates: with no car, with a car, and with the view's camera taken away.
TEST_F(SndCameraTest, APlayerWithACarListensFromItsCameraAndKnowsItsCar)
{
    SndCamera::UpdateCameras();
    EXPECT_EQ(SndCamera::NumPlayers, 0) << "no state has a car";
    EXPECT_EQ(SndCamera::m_PLayerCars[1], Player(1)) << "the states are known all the same";
    Player(0)->Attach(&mCar);
    SndCamera::UpdateCameras();
    EXPECT_EQ(SndCamera::NumPlayers, 1);
    EXPECT_EQ(SndCamera::GetCam(0), &mCamera);
    EXPECT_EQ(SndCamera::GetCam(3), &mCamera) << "player 0's in place of one without";
    EXPECT_EQ(SndCamera::m_CurCamPos[0].y, 2.0f);
    EXPECT_EQ(SndCamera::m_CurCamTarget[0].z, 7.0f);
    EXPECT_EQ(SndCamera::m_v3WorldCamVel[0].x, 0.5f);
    EXPECT_FLOAT_EQ(SndCamera::m_NormCamDir[0].y, 1.0f) << "the ground plane's direction, normalised";
    EXPECT_FLOAT_EQ(SndCamera::m_AvergeCamDir[0].y, 1.0f);
    EXPECT_EQ(SndCamera::m_WorldCamPos[0].x, 1.0f);
    EXPECT_EQ(SndCamera::m_AveragedCamPos[0].y, 2.0f);
    EXPECT_EQ(SndCamera::m_v3WorldCarPos[0].z, 1.0f);
    EXPECT_EQ(SndCamera::m_WorldCarPos[0].x, 4.0f);
    // The car's position less the camera's on the ground plane: 4 - 1 = 3 and 6 - 2 = 4.
    EXPECT_EQ(SndCamera::m_CenteredCarPos[0].x, 3.0f);
    EXPECT_EQ(SndCamera::m_CenteredCarPos[0].y, 4.0f);
    EXPECT_FLOAT_EQ(SndCamera::m_NormCarDir[0].y, -1.0f);
    EXPECT_EQ(SndCamera::m_v3WorldCarVel[0].y, 4.0f);
    // The speed as one number, the length of (3, 4, 0): the root of 9 + 16 is 5.
    EXPECT_FLOAT_EQ(SndCamera::m_WorldCarVel[0], 5.0f);

    // A player view without a camera is reported and skipped.
    static std::string reported;
    const bAssertFailFunctionType saved = bAssertFailFunction;
    // Only a lambda without captures converts to a plain function pointer, so the text is gathered
    // in a static string.
    bAssertFailFunction = [](const char* text) { reported += text; };
    mView->pCamera = nullptr;
    // Moving the car makes the skip visible: an update of the entry would read 40, not the old 4.
    mCar.mMatrix.v3.x = 40.0f;
    SndCamera::UpdateCameras();
    bAssertFailFunction = saved;
    EXPECT_NE(reported.find("[0] in SndCamera"), std::string::npos) << reported;
    EXPECT_EQ(SndCamera::NumPlayers, 1) << "the player is still counted";
    EXPECT_EQ(SndCamera::m_v3WorldCarPos[0].x, 4.0f) << "the entries keep their last values";
}

// The order of the steps matters, since each result depends on the action and state left by the
// step before.
TEST_F(SndCameraTest, TheMixStateFollowsTheActionAndOnlyWhenTheActionChanges)
{
    Player(0)->Attach(&mCar);
    EXPECT_EQ(StateAfter("CDActionIce"), Morvex::DMIX_ZYL_NIS_CAM);
    EXPECT_EQ(StateAfter("CDActionDrive"), Morvex::DMIX_DEFAULT_CAM);
    EXPECT_EQ(StateAfter("CDActionTrackCar"), Morvex::DMIX_ZYL_JUMP_CAM) << "an intact car";
    // Health alone must not move the state; it is looked at when the action changes to the
    // tracking one.
    mCar.mHealth = 0.0f;
    EXPECT_EQ(StateAfter("CDActionTrackCar"), Morvex::DMIX_ZYL_JUMP_CAM) << "the same action again changes nothing";
    EXPECT_EQ(SndCamera::m_PrevCamState[0], Morvex::DMIX_ZYL_JUMP_CAM);
    EXPECT_EQ(StateAfter("CDActionOther"), Morvex::DMIX_ZYL_JUMP_CAM) << "another action keeps the state";
    EXPECT_EQ(StateAfter("CDActionTrackCar"), Morvex::DMIX_ZYL_COLLISION_CAM) << "a wrecked car, health exactly 0";
    // The smallest step off zero counts as intact again. The drive action in between is needed so
    // that the next tracking action is a change.
    mCar.mHealth = 0.01f;
    EXPECT_EQ(StateAfter("CDActionDrive"), Morvex::DMIX_DEFAULT_CAM);
    EXPECT_EQ(StateAfter("CDActionTrackCar"), Morvex::DMIX_ZYL_JUMP_CAM);
}

}  // namespace
