// The race controls of the demo disc, played as a person plays them: remote
// 0 in the wheel (the keyboard's remote), its buttons and roll set through
// the input host, in the demo race run in this process as zyl --skip-fe
// --virtual-clock runs it. The brake slows the car, the handbrake locks the
// rear wheels, the nitrous burns, the D-pad's up looks back, its down asks
// for the next chase camera, the reset puts a
// car stopped off the road back on it, and the pause button pauses the race
// and opens the pause menu. One race plays every control in turn; each test
// looks at what its control did.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "camera/Camera.h"
#include "database/DALPauseStates.h"
#include "database/PlayerSettings.h"
#include "frontend/cFEng.h"
#include "host/input/InputHost.h"
#include "host/input/WPAD.h"
#include "menus/ingame/FePauseMain.h"
#include "render/View.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/IVehicle.h"
#include "tests/race/HeadlessDemoRace.h"

namespace demo_race_controls {

constexpr long kStartFrames = 3000;
// Up to speed on the start straight from GO, and the frames each control is held.
constexpr int kThrottleFrames = 240;
constexpr int kBrakeFrames = 15;
constexpr int kHandbrakeFrames = 20;
constexpr int kNitrousFrames = 30;
constexpr int kPressFrames = 3;
constexpr int kOffRoadFrames = 60, kStraightenFrames = 20;
constexpr int kSettleFrames = 60;

HostRunStats sStats;
void RunFrames(long frames) { HostRunFrames(MainRunFrame, [] { return false; }, frames, &sStats); }

IPlayer* Player() { return IPlayer::First(PLAYER_LOCAL); }
template <typename I>
I* Car()
{
    IPlayer* player = Player();
    return player != nullptr && player->GetSimable() != nullptr ? UCOM::QueryInterface<I>(player->GetSimable()) : nullptr;
}
float Speed() { return Car<IVehicle>()->GetSpeed(); }
UMath::Vector3 Position() { return Player()->GetSimable()->GetRigidBody()->GetPosition(); }

// Remote 0 held sideways in the wheel: the buttons held and its roll, a
// quarter turn 1 (to the left negative), as the host's keyboard sets them.
void Hold(u32 buttons, float roll = 0.0f)
{
    KPADStatus remote;
    InputHostNeutralRemote(&remote, WPAD_DEV_CORE);
    remote.hold = buttons;
    const float a = roll * 1.5707963f;
    remote.acc = {-std::sin(a), -std::cos(a), 0.0f};
    InputHostSetRemote(0, &remote);
}
void Press(u32 buttons)
{
    Hold(buttons);
    RunFrames(kPressFrames);
    Hold(0);
}

struct Seen {
    bool racing = false;
    // The brake: speeds before and after coasting, and after braking.
    float beforeCoast = 0, afterCoast = 0, afterBrake = 0, brakeControl = 0;
    // The handbrake, held at speed with the throttle: the car's speed and
    // the surface speeds of the front and rear wheels.
    float handbrakeControl = 0, handbrakeSpeed = 0, frontSurface = 0, rearSurface = 0;
    // The nitrous from a full bottle: engaged while A is held, the bottle after.
    bool nitrousBeforeA = true, nitrousEngaged = false;
    float bottleBefore = 0, bottleAfter = 0, speedBeforeNitrous = 0, speedWithNitrous = 0;
    bool lookingBack = false, lookingBackAfterRelease = true;
    // A press of the D-pad's down: the camera changed, and the view it leaves
    // the player in (the game has one chase view, so it stays).
    bool cameraChanged = false;
    int cameraAfter = -1;
    // The reset: where the car was on the road, where it stopped off it and
    // where the reset put it.
    UMath::Vector3 onRoad{}, stopped{}, afterReset{};
    float stoppedSpeed = 0;
    bool pausedBefore = true, pausedAfter = false;
    bool pauseMenuUp = false;  // the pause menu's screen, in control
    // Drawing nothing, player 1's view still sees from its camera: a point
    // ahead of it in view, one behind not, and its pixel scale set (what
    // the cop arrows, pick-ups and pursuit speech ask of it).
    bool aheadSeen = false, behindSeen = true;
    float pixelScale = 0;
};
Seen sSeen;

void PlayEveryControl(Seen& s)
{
    s.racing = StartDemoRaceUntil(MainRunFrame, DemoRaceRacing, kStartFrames, &sStats);
    if (!s.racing) return;
    Hold(WPAD_BUTTON_2);
    RunFrames(kThrottleFrames);
    const View* view = View::Get(EVIEW_PLAYER1);
    const CameraParams& key = view->GetCamera()->CurrentKey;
    const auto along = [&](float metres) {
        return bVector3(key.Position.x + key.Direction.x * metres, key.Position.y + key.Direction.y * metres,
                        key.Position.z + key.Direction.z * metres);
    };
    const bVector3 ahead = along(20.0f), behind = along(-20.0f);
    s.aheadSeen = view->GetVisibleStateSB(&ahead, nullptr) == EVISIBLESTATE_FULL;
    s.behindSeen = view->GetVisibleStateSB(&behind, nullptr) != EVISIBLESTATE_NOT;
    s.pixelScale = view->H;

    s.beforeCoast = Speed();
    Hold(0);
    RunFrames(kBrakeFrames);
    s.afterCoast = Speed();
    Hold(WPAD_BUTTON_1);
    RunFrames(kBrakeFrames);
    s.afterBrake = Speed();
    s.brakeControl = Car<IInput>()->GetControlBrake();

    Hold(WPAD_BUTTON_2);
    RunFrames(kThrottleFrames / 4);
    Hold(WPAD_BUTTON_2 | WPAD_BUTTON_B);
    RunFrames(kHandbrakeFrames);
    ISuspension* wheels = Car<ISuspension>();
    s.handbrakeControl = Car<IInput>()->GetControlHandBrake();
    s.handbrakeSpeed = Speed();
    s.frontSurface = wheels->GetWheelAngularVelocity(0) * wheels->GetWheelRadius(0);
    s.rearSurface = wheels->GetWheelAngularVelocity(2) * wheels->GetWheelRadius(2);

    // The bottle is empty at the start; filled here as a powerslide fills it.
    Hold(WPAD_BUTTON_2);
    RunFrames(kThrottleFrames / 4);
    IEngine* engine = Car<IEngine>();
    engine->ChargePowerslideNOS(1.0f);
    RunFrames(kPressFrames);
    s.nitrousBeforeA = engine->IsPowerslideNOSEngaged();
    s.bottleBefore = engine->GetPowerslideNOSCapacity();
    s.speedBeforeNitrous = Speed();
    Hold(WPAD_BUTTON_2 | WPAD_BUTTON_A);
    for (int i = 0; i < kNitrousFrames; ++i) {
        RunFrames(1);
        s.nitrousEngaged = s.nitrousEngaged || engine->IsPowerslideNOSEngaged();
    }
    s.speedWithNitrous = Speed();
    s.bottleAfter = engine->GetPowerslideNOSCapacity();
    // A shot burns on by itself: the bottle is left to run out.
    Hold(WPAD_BUTTON_2);
    for (int i = 0; i < kStartFrames && engine->IsPowerslideNOSEngaged(); ++i) RunFrames(1);

    Hold(WPAD_BUTTON_2 | WPAD_BUTTON_UP);
    RunFrames(kPressFrames);
    s.lookingBack = Car<IInput>()->IsLookBackButtonPressed();
    Hold(WPAD_BUTTON_2);
    RunFrames(kPressFrames);
    s.lookingBackAfterRelease = Car<IInput>()->IsLookBackButtonPressed();

    gCameraChangedAfterDefaultCameraOverride = false;
    Hold(WPAD_BUTTON_2 | WPAD_BUTTON_DOWN);
    RunFrames(kPressFrames);
    Hold(WPAD_BUTTON_2);
    RunFrames(kPressFrames);
    s.cameraChanged = gCameraChangedAfterDefaultCameraOverride;
    s.cameraAfter = Player()->GetSettings()->CurCam;

    // Off the road to the left, the wheel straightened (the brake in a turn
    // at speed starts a drift), braked to a stop (the brake held on would
    // reverse), then the reset.
    s.onRoad = Position();
    Hold(WPAD_BUTTON_2, -0.6f);
    RunFrames(kOffRoadFrames);
    Hold(0);
    RunFrames(kStraightenFrames);
    Hold(WPAD_BUTTON_1);
    for (int i = 0; i < kStartFrames && std::fabs(Speed()) > 0.3f; ++i) RunFrames(1);
    Hold(0);
    RunFrames(kSettleFrames);
    s.stopped = Position();
    s.stoppedSpeed = Speed();
    Press(WPAD_BUTTON_MINUS);
    RunFrames(kSettleFrames);
    s.afterReset = Position();

    s.pausedBefore = DALPauseStates::IsPaused();
    Press(WPAD_BUTTON_PLUS);
    RunFrames(kSettleFrames);
    s.pausedAfter = DALPauseStates::IsPaused();
    s.pauseMenuUp = FePauseMain::sInstance != nullptr && cFEng::Get()->IsPackageInControl("FePauseMain.fng");
}

class DemoRaceControls : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        MakeWayForGameStartUp();  // start-up makes the game's own
        sRoot = PrepareHeadlessDemoRace("demo_race_controls", false, "no-throttle.txt");
        OSHostUseVirtualClock(true);
        PlayEveryControl(sSeen);
        MainShutdown();
        SkipFE = 0;
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(sRoot); }
    void SetUp() override { ASSERT_TRUE(sSeen.racing) << "the race never started: " << sStats.frames << " frames"; }

    static std::filesystem::path sRoot;
};
std::filesystem::path DemoRaceControls::sRoot;

TEST_F(DemoRaceControls, TheBrakeSlowsTheCar)
{
    EXPECT_GT(sSeen.beforeCoast, 10.0f) << "up to speed first";
    EXPECT_FLOAT_EQ(sSeen.brakeControl, 1.0f);
    // Coasting hardly slows the car; a quarter of a second of brake takes off metres a second.
    EXPECT_LT(sSeen.afterBrake, sSeen.afterCoast - 2.0f) << sSeen.beforeCoast << " " << sSeen.afterCoast;
    EXPECT_GT(sSeen.afterCoast, sSeen.beforeCoast - 1.0f);
}

TEST_F(DemoRaceControls, TheHandbrakeLocksTheRearWheels)
{
    EXPECT_FLOAT_EQ(sSeen.handbrakeControl, 1.0f);
    EXPECT_GT(sSeen.handbrakeSpeed, 10.0f);
    // The front wheels roll with the car; the rear ones are held back to well below it.
    EXPECT_NEAR(sSeen.frontSurface, sSeen.handbrakeSpeed, 0.1f * sSeen.handbrakeSpeed);
    EXPECT_LT(sSeen.rearSurface, 0.6f * sSeen.handbrakeSpeed) << "front " << sSeen.frontSurface;
}

TEST_F(DemoRaceControls, TheNitrousBurnsWhileAIsHeld)
{
    EXPECT_FALSE(sSeen.nitrousBeforeA) << "a full bottle alone does not burn";
    EXPECT_TRUE(sSeen.nitrousEngaged);
    EXPECT_LT(sSeen.bottleAfter, sSeen.bottleBefore - 0.01f);
    EXPECT_GT(sSeen.speedWithNitrous, sSeen.speedBeforeNitrous);
}

TEST_F(DemoRaceControls, UpOnTheDPadLooksBackWhileHeld)
{
    EXPECT_TRUE(sSeen.lookingBack);
    EXPECT_FALSE(sSeen.lookingBackAfterRelease);
}

TEST_F(DemoRaceControls, DownOnTheDPadChangesTheCamera)
{
    EXPECT_TRUE(sSeen.cameraChanged) << "the press reached the camera";
    EXPECT_EQ(sSeen.cameraAfter, PSC_CLOSE) << "the one chase view is the next as well";
}

TEST_F(DemoRaceControls, TheResetPutsACarStoppedOffTheRoadBackOnIt)
{
    const float offRoad = std::fabs(sSeen.stopped.z - sSeen.onRoad.z);
    EXPECT_GT(offRoad, 10.0f) << "left the road";
    EXPECT_LT(std::fabs(sSeen.stoppedSpeed), 1.0f);
    EXPECT_LT(std::fabs(sSeen.afterReset.z - sSeen.onRoad.z), 2.0f)
        << "stopped at z " << sSeen.stopped.z << ", reset to z " << sSeen.afterReset.z;
}

TEST_F(DemoRaceControls, DrawingNothingTheViewStillSeesFromItsCamera)
{
    EXPECT_TRUE(sSeen.aheadSeen);
    EXPECT_FALSE(sSeen.behindSeen);
    EXPECT_GT(sSeen.pixelScale, 100.0f);
}

TEST_F(DemoRaceControls, ThePlusButtonPausesTheRaceAndOpensThePauseMenu)
{
    EXPECT_FALSE(sSeen.pausedBefore);
    EXPECT_TRUE(sSeen.pausedAfter);
    EXPECT_TRUE(sSeen.pauseMenuUp);
}

}  // namespace demo_race_controls
