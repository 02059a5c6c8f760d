// The race controls of the demo disc, played as a person plays them: each
// controller the disc offers, with the inputs its controller page names,
// set through the input host, in the demo race run in this process as zyl
// --skip-fe --virtual-clock runs it. The brake slows the car, the handbrake
// locks the rear wheels, the nitrous burns, look back looks back while held,
// the camera button asks for the next chase camera, the reset puts a car
// stopped off the road back on it, facing the race's way, and the pause button pauses the race and
// opens the pause menu. One race a controller plays every control in turn;
// each test looks at what its control did.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>

#include "camera/Camera.h"
#include "database/DALPauseStates.h"
#include "database/PlayerSettings.h"
#include "frontend/cFEng.h"
#include "host/input/InputHost.h"
#include "host/input/PAD.h"
#include "host/input/WPAD.h"
#include "main/Startup.h"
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
UMath::Vector3 Forward()
{
    UMath::Vector3 f{};
    Player()->GetSimable()->GetRigidBody()->GetForwardVector(f);
    return f;
}

// The race's controls, as a set of bits, and the steering (a full lock 1,
// to the left negative).
enum Control : unsigned {
    kGas = 1, kBrake = 2, kHandbrake = 4, kNitrous = 8, kLookBack = 16, kCamera = 32, kReset = 64, kPause = 128
};
constexpr int kNumControls = 8;

// A controller: the direct start's kind of controller for player 1, and
// the inputs its controller page names for each control, in Control order.
struct ControlSet {
    const char* name;
    int scheme;
    enum Kind { kRemote, kNunchuk, kClassic, kPad } kind;
    u32 buttons[kNumControls];
};

// The remote on its side (in the wheel or without it): 2, 1, B, A, the
// D-pad's up (its left as the remote is held) and down, minus and plus; the
// roll steers. With the nunchuk the remote stands upright: B, Z, C, A, up, 2.
constexpr ControlSet kSets[] = {
    {"RemoteInTheWheel", 1, ControlSet::kRemote,
     {WPAD_BUTTON_2, WPAD_BUTTON_1, WPAD_BUTTON_B, WPAD_BUTTON_A, WPAD_BUTTON_UP, WPAD_BUTTON_DOWN, WPAD_BUTTON_MINUS,
      WPAD_BUTTON_PLUS}},
    {"RemoteAlone", 0, ControlSet::kRemote,
     {WPAD_BUTTON_2, WPAD_BUTTON_1, WPAD_BUTTON_B, WPAD_BUTTON_A, WPAD_BUTTON_UP, WPAD_BUTTON_DOWN, WPAD_BUTTON_MINUS,
      WPAD_BUTTON_PLUS}},
    {"Nunchuk", 2, ControlSet::kNunchuk,
     {WPAD_BUTTON_B, WPAD_BUTTON_Z, WPAD_BUTTON_C, WPAD_BUTTON_A, WPAD_BUTTON_UP, WPAD_BUTTON_2, WPAD_BUTTON_MINUS,
      WPAD_BUTTON_PLUS}},
    {"Classic", 3, ControlSet::kClassic,
     {WPAD_CL_BUTTON_A, WPAD_CL_BUTTON_B, WPAD_CL_BUTTON_Y, WPAD_CL_BUTTON_X, WPAD_CL_BUTTON_DOWN, WPAD_CL_BUTTON_LEFT,
      WPAD_CL_BUTTON_MINUS, WPAD_CL_BUTTON_PLUS}},
    // The pad's throttle and brake are its triggers, pulled all the way.
    {"Pad", 5, ControlSet::kPad,
     {PAD_TRIGGER_R, PAD_TRIGGER_L, PAD_BUTTON_B, PAD_BUTTON_A, PAD_BUTTON_DOWN, PAD_BUTTON_Y, PAD_TRIGGER_Z,
      PAD_BUTTON_START}},
};

void PrintTo(const ControlSet& set, std::ostream* os) { *os << set.name; }

const ControlSet* sSet = &kSets[0];

// The controller as the player holds it: the controls held and the steering.
void Hold(unsigned controls, float steer = 0.0f)
{
    u32 held = 0;
    for (int i = 0; i < kNumControls; ++i)
        if ((controls & (1u << i)) != 0) held |= sSet->buttons[i];
    if (sSet->kind == ControlSet::kPad) {
        PADStatus pad = {};
        pad.button = static_cast<u16>(held);
        pad.stickX = static_cast<s8>(std::lround(steer * 72.0f));
        pad.triggerRight = (held & PAD_TRIGGER_R) != 0 ? 255 : 0;
        pad.triggerLeft = (held & PAD_TRIGGER_L) != 0 ? 255 : 0;
        InputHostSetPad(0, &pad);
        return;
    }
    KPADStatus remote;
    const u8 ext = sSet->kind == ControlSet::kNunchuk ? WPAD_DEV_FREESTYLE
                   : sSet->kind == ControlSet::kClassic ? WPAD_DEV_CLASSIC
                                                        : WPAD_DEV_CORE;
    InputHostNeutralRemote(&remote, ext);
    if (sSet->kind == ControlSet::kRemote) {
        // Rolled: a quarter turn a full lock.
        remote.hold = held;
        const float a = steer * 1.5707963f;
        remote.acc = {-std::sin(a), -std::cos(a), 0.0f};
    } else if (sSet->kind == ControlSet::kNunchuk) {
        remote.hold = held;
        remote.ex_status.fs.stick = {steer, 0.0f};
    } else {
        remote.ex_status.cl.hold = held;
        remote.ex_status.cl.lstick = {steer, 0.0f};
    }
    InputHostSetRemote(0, &remote);
}
void Press(unsigned controls)
{
    Hold(controls);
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
    UMath::Vector3 headingOnRoad{}, headingAfterReset{};
    float stoppedSpeed = 0;
    bool pausedBefore = true, pausedAfter = false;
    bool pauseMenuUp = false;  // the pause menu's screen, in control
    // Drawing nothing, player 1's view still sees from its camera: a point
    // ahead of it in view, one behind not, and its pixel scale set (what
    // the cop arrows, pick-ups and pursuit speech ask of it).
    bool aheadSeen = false, behindSeen = true;
    float pixelScale = 0;
};

void PlayEveryControl(Seen& s)
{
    s.racing = StartDemoRaceUntil(MainRunFrame, DemoRaceRacing, kStartFrames, &sStats);
    if (!s.racing) return;
    Hold(kGas);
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
    Hold(kBrake);
    RunFrames(kBrakeFrames);
    s.afterBrake = Speed();
    s.brakeControl = Car<IInput>()->GetControlBrake();

    Hold(kGas);
    RunFrames(kThrottleFrames / 4);
    Hold(kGas | kHandbrake);
    RunFrames(kHandbrakeFrames);
    ISuspension* wheels = Car<ISuspension>();
    s.handbrakeControl = Car<IInput>()->GetControlHandBrake();
    s.handbrakeSpeed = Speed();
    s.frontSurface = wheels->GetWheelAngularVelocity(0) * wheels->GetWheelRadius(0);
    s.rearSurface = wheels->GetWheelAngularVelocity(2) * wheels->GetWheelRadius(2);

    // The bottle is empty at the start; filled here as a powerslide fills it.
    Hold(kGas);
    RunFrames(kThrottleFrames / 4);
    IEngine* engine = Car<IEngine>();
    engine->ChargePowerslideNOS(1.0f);
    RunFrames(kPressFrames);
    s.nitrousBeforeA = engine->IsPowerslideNOSEngaged();
    s.bottleBefore = engine->GetPowerslideNOSCapacity();
    s.speedBeforeNitrous = Speed();
    Hold(kGas | kNitrous);
    for (int i = 0; i < kNitrousFrames; ++i) {
        RunFrames(1);
        s.nitrousEngaged = s.nitrousEngaged || engine->IsPowerslideNOSEngaged();
    }
    s.speedWithNitrous = Speed();
    s.bottleAfter = engine->GetPowerslideNOSCapacity();
    // A shot burns on by itself; two full bars would carry the car to the
    // straight's end, so what is left is emptied and the release fades out.
    Hold(kGas);
    engine->EmptyPowerslideNOS();
    for (int i = 0; i < kStartFrames && engine->IsPowerslideNOSEngaged(); ++i) RunFrames(1);

    Hold(kGas | kLookBack);
    RunFrames(kPressFrames);
    s.lookingBack = Car<IInput>()->IsLookBackButtonPressed();
    Hold(kGas);
    RunFrames(kPressFrames);
    s.lookingBackAfterRelease = Car<IInput>()->IsLookBackButtonPressed();

    gCameraChangedAfterDefaultCameraOverride = false;
    Hold(kGas | kCamera);
    RunFrames(kPressFrames);
    Hold(kGas);
    RunFrames(kPressFrames);
    s.cameraChanged = gCameraChangedAfterDefaultCameraOverride;
    s.cameraAfter = Player()->GetSettings()->CurCam;

    // Off the road to the left, the wheel straightened (the brake in a turn
    // at speed starts a drift), braked to a stop (the brake held on would
    // reverse), then the reset.
    s.onRoad = Position();
    s.headingOnRoad = Forward();
    Hold(kGas, -0.6f);
    RunFrames(kOffRoadFrames);
    Hold(0);
    RunFrames(kStraightenFrames);
    Hold(kBrake);
    for (int i = 0; i < kStartFrames && std::fabs(Speed()) > 0.3f; ++i) RunFrames(1);
    Hold(0);
    RunFrames(kSettleFrames);
    s.stopped = Position();
    s.stoppedSpeed = Speed();
    Press(kReset);
    RunFrames(kSettleFrames);
    s.afterReset = Position();
    s.headingAfterReset = Forward();

    s.pausedBefore = DALPauseStates::IsPaused();
    Press(kPause);
    RunFrames(kSettleFrames);
    s.pausedAfter = DALPauseStates::IsPaused();
    s.pauseMenuUp = FePauseMain::sInstance != nullptr && cFEng::Get()->IsPackageInControl("FePauseMain.fng");
}

class DemoRaceControls : public testing::TestWithParam<ControlSet> {
protected:
    static void TearDownTestSuite()
    {
        sSeen.clear();
        std::filesystem::remove_all(sRoot);
    }
    // The first test of a controller plays its race.
    void SetUp() override
    {
        const ControlSet& set = GetParam();
        auto [played, fresh] = sSeen.try_emplace(set.name);
        if (fresh) {
            sSet = &set;
            const int savedScheme = ControlScheme;
            ControlScheme = set.scheme;
            MakeWayForGameStartUp();  // start-up makes the game's own
            sRoot = PrepareHeadlessDemoRace("demo_race_controls", false, "no-throttle.txt");
            // The controller alone, at rest, from the start-up on.
            InputHostReset();
            Hold(0);
            OSHostUseVirtualClock(true);
            PlayEveryControl(played->second);
            MainShutdown();
            InputHostReset();
            SkipFE = 0;
            ControlScheme = savedScheme;
        }
        seen = &played->second;
        ASSERT_TRUE(seen->racing) << "the race never started: " << sStats.frames << " frames";
    }

    static std::filesystem::path sRoot;
    static std::map<std::string, Seen> sSeen;
    const Seen* seen = nullptr;
};
std::filesystem::path DemoRaceControls::sRoot;
std::map<std::string, Seen> DemoRaceControls::sSeen;

TEST_P(DemoRaceControls, TheBrakeSlowsTheCar)
{
    EXPECT_GT(seen->beforeCoast, 10.0f) << "up to speed first";
    EXPECT_FLOAT_EQ(seen->brakeControl, 1.0f);
    // Coasting hardly slows the car; a quarter of a second of brake takes off metres a second.
    EXPECT_LT(seen->afterBrake, seen->afterCoast - 2.0f) << seen->beforeCoast << " " << seen->afterCoast;
    EXPECT_GT(seen->afterCoast, seen->beforeCoast - 1.0f);
}

TEST_P(DemoRaceControls, TheHandbrakeLocksTheRearWheels)
{
    EXPECT_FLOAT_EQ(seen->handbrakeControl, 1.0f);
    EXPECT_GT(seen->handbrakeSpeed, 10.0f);
    // The front wheels roll with the car; the rear ones are held back to well below it.
    EXPECT_NEAR(seen->frontSurface, seen->handbrakeSpeed, 0.1f * seen->handbrakeSpeed);
    EXPECT_LT(seen->rearSurface, 0.6f * seen->handbrakeSpeed) << "front " << seen->frontSurface;
}

TEST_P(DemoRaceControls, TheNitrousBurnsWhileHeld)
{
    EXPECT_FALSE(seen->nitrousBeforeA) << "a full bottle alone does not burn";
    EXPECT_TRUE(seen->nitrousEngaged);
    EXPECT_LT(seen->bottleAfter, seen->bottleBefore - 0.01f);
    EXPECT_GT(seen->speedWithNitrous, seen->speedBeforeNitrous);
}

TEST_P(DemoRaceControls, LookBackLooksBackWhileHeld)
{
    EXPECT_TRUE(seen->lookingBack);
    EXPECT_FALSE(seen->lookingBackAfterRelease);
}

TEST_P(DemoRaceControls, TheCameraButtonChangesTheCamera)
{
    EXPECT_TRUE(seen->cameraChanged) << "the press reached the camera";
    EXPECT_EQ(seen->cameraAfter, PSC_CLOSE) << "the one chase view is the next as well";
}

TEST_P(DemoRaceControls, TheResetPutsACarStoppedOffTheRoadBackOnIt)
{
    const float offRoad = std::fabs(seen->stopped.z - seen->onRoad.z);
    EXPECT_GT(offRoad, 10.0f) << "left the road";
    EXPECT_LT(std::fabs(seen->stoppedSpeed), 1.0f);
    // Back on the straight it left, in a lane of the race's way (the road
    // has one each way, 3.5 m apart).
    EXPECT_LT(std::fabs(seen->afterReset.z - seen->onRoad.z), 4.0f)
        << "stopped at z " << seen->stopped.z << ", reset to z " << seen->afterReset.z;
    // Facing on along the road the race's way, however the car spun off it.
    const UMath::Vector3& a = seen->headingOnRoad;
    const UMath::Vector3& b = seen->headingAfterReset;
    EXPECT_GT(a.x * b.x + a.z * b.z, 0.9f)
        << "on the road (" << a.x << ", " << a.z << "), reset (" << b.x << ", " << b.z << ")";
}

TEST_P(DemoRaceControls, DrawingNothingTheViewStillSeesFromItsCamera)
{
    EXPECT_TRUE(seen->aheadSeen);
    EXPECT_FALSE(seen->behindSeen);
    EXPECT_GT(seen->pixelScale, 100.0f);
}

TEST_P(DemoRaceControls, ThePauseButtonPausesTheRaceAndOpensThePauseMenu)
{
    EXPECT_FALSE(seen->pausedBefore);
    EXPECT_TRUE(seen->pausedAfter);
    EXPECT_TRUE(seen->pauseMenuUp);
}

INSTANTIATE_TEST_SUITE_P(EachController, DemoRaceControls, testing::ValuesIn(kSets),
                         [](const testing::TestParamInfo<ControlSet>& info) { return std::string(info.param.name); });

}  // namespace demo_race_controls
