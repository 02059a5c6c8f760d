// The player's driver on the test car: actions from a scripted queue, the
// controller corrections read from a test device, and the assists.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "activities/LocalPlayer.h"
#include "ai/AIVehicleHuman.h"
#include "camera/CameraMover.h"
#include "core/memory/MemoryOperators.h"
#include "devlink/MoskInterface.h"
#include "events/messages/Messages.h"
#include "gameplay/GPickUp.h"
#include "support/PickUpFakes.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "gameplay/RUrTheZone.h"
#include "database/PlayerSettings.h"
#include "frontend/FrontendServices.h"
#include "platform/InputTestDevice.h"
#include "platform/input/ActionQueue.h"
#include "platform/input/IOModule.h"
#include "physics/VehicleBehavior.h"
#include "render/View.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IResetable.h"
#include "sim/Sim.h"
#include "sim/interfaces/ITransmission.h"
#include "support/RaceCar.h"
#include "vehicle/GearboxTypes.h"

namespace {

// A controller whose sticks the test holds up or down, and which notes
// its wheel mode and the rumbles asked of it.
class StickDevice : public InputTestDevice {
public:
    using InputTestDevice::InputTestDevice;
    // The three stick readings share one value, so a test need not know which controller's stick
    // the driver asks for.
    float GetNGCAbsStickY(int) override { return y; }
    float GetNunchuckAbsStickY(int) override { return y; }
    float GetClassicAbsStickY(int) override { return y; }
    bool IsWheelStyleActive() override { return wheelStyle; }
    // The driver's request lands in the flag itself, so a test can preset the opposite mode and
    // see whether a fetch flips it.
    void SetWheelStyleActive(bool on) override { wheelStyle = on; }
    void Rumble(float strength, float duration) override
    {
        // Rumbles are counted, but strength and duration keep only the latest request, so check
        // them before the next rumble overwrites them.
        ++rumbles;
        rumbleStrength = strength;
        rumbleTime = duration;
    }
    float y = 0.0f;
    bool wheelStyle = false;
    int rumbles = 0;
    float rumbleStrength = 0.0f;
    float rumbleTime = 0.0f;
};

// The player's driver with its gesture and scoring state open to the test.
class OpenHuman : public AIVehicleHuman {
public:
    using AIVehicleHuman::AIVehicleHuman;
    using AIVehicleHuman::AddWrongWayStylePoints;
    using AIVehicleHuman::UpdateCheatPickUp;
    using AIVehicleHuman::RequestedAction;
    using AIVehicleHuman::TimeToWaitBeforeAction;
    using AIVehicleHuman::mChangingLanesL;
    using AIVehicleHuman::mChangingLanesR;
    using AIVehicleHuman::mCurrentCheatPickUp;
    using AIVehicleHuman::mNotChangingDirection;
    using AIVehicleHuman::mTimeSinceLaneChange;
    using AIVehicle::mWrongWay;
};
Behavior* MakeOpenHuman(const BehaviorParams& bp) { return new (kMemCategory_AI, "OpenHuman", 0) OpenHuman(bp); }
// Registered at start-up under the name's hash, which is how SetUp can pick this class by name in
// a behaviour override.
Behavior::Prototype gOpenHuman(UCrc32("OpenHumanUnderTest"), MakeOpenHuman);

// Notes the pick-up kinds reported used.
struct PickUpListener {
    // On is const, so it writes through a pointer to the test's vector; that vector must outlive
    // the handler that delivers the messages.
    void On(const MNotifyPickUpUsed& m) const { heard->push_back(static_cast<int>(m.fPickUpType)); }
    std::vector<int>* heard;
};

// The car's reset, counting the resets asked for.
class RecordingReset : public VehicleBehavior, public IResetable {
public:
    // Hosting IResetable on the same object lets an interface query on the car find this
    // behaviour, which the test then casts back to read the count.
    explicit RecordingReset(const BehaviorParams& bp) : VehicleBehavior(bp, 1), IResetable(InterfaceHost(bp, this)) {}
    static Behavior* Construct(const BehaviorParams& bp)
    {
        return new (kMemCategory_Physics, "RecordingReset", 0) RecordingReset(bp);
    }
    void Reset() override {}
    bool HasResetPosition() override { return false; }
    // Returning true tells the caller that the reset took place, while the car itself is left
    // where it is.
    bool ResetVehicle(bool, float) override
    {
        ++mResets;
        return true;
    }
    void SetResetPosition(const UMath::Vector3&, const UMath::Vector3&) override {}
    void ClearResetPosition() override {}
    int mResets = 0;
};
Behavior::Prototype gRecordingReset(UCrc32("RecordingResetUnderTest"), RecordingReset::Construct);

// The fake device's slot, the player's port and the port stamped on pushed actions must agree, so
// they all take this constant.
constexpr int kPort = 0;

// Puts a human-driven test car on the track with a fake controller and front end. Input normally
// travels as in play: an action goes into the driver's queue, FetchInput consumes it, and the test
// reads the resulting pedal, steering or gear from the driver or the car. The front end, the
// device slot and the manual shift switch are global state, so TearDown puts them back for the
// next test.
class HumanDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mCars.Loaded());
        InitASinLut();
        mSavedFE = FEManager::mInstance;
        FEManager::mInstance = &mFE;
        mFE.InitUserProfiles();
        IOModule* io = GetIOModule();
        // The slot and the count are noted before the fake device goes in, because TearDown
        // restores both from these copies.
        mSavedDevice = io->fDevices[kPort];
        mSavedCount = io->fNumDevices;
        io->fDevices[kPort] = &mDevice;
        // The count is raised only if it doesn't yet cover the port: with no devices it goes from
        // 0 to 1, and a larger count stays as it is.
        if (io->fNumDevices <= kPort) io->fNumDevices = kPort + 1;

        mCar = mCars.Make({60, 0.5f, 18}, {1, 0, 0}, DRIVER_HUMAN);
        ASSERT_NE(mCar, nullptr);
        mCar->Activate();
        // The override takes effect at the commit, so the driver pointer must be fetched after it;
        // fetched earlier, it would not be an OpenHuman and the cast below would give null.
        mCar->SetBehaviorOverride(UCrc32(BEHAVIOR_MECHANIC_AI.GetHash32()), UCrc32("OpenHumanUnderTest"));
        mCar->CommitBehaviorOverrides();
        mPlayer = dynamic_cast<LocalPlayer*>(Sim::IEntity::CreateInstance(UCrc32("LocalPlayer"), Sim::Param()));
        ASSERT_NE(mPlayer, nullptr);
        mPlayer->SetSettings(0);
        // The port has to be set before the first FetchInput at the end of SetUp, since that call
        // ties the queue to it.
        mPlayer->SetControllerPort(kPort);
        mCar->AttachEntity(mPlayer);
        mHuman = dynamic_cast<OpenHuman*>(mCar->GetAIVehiclePtr());
        ASSERT_NE(mHuman, nullptr);
        mHuman->Reset();
        ASSERT_NE(Settings(), nullptr);
        // The player drives from behind the car.
        mDriveCamera.emplace(View::PLAYER1, CM_DRIVE_CUBIC);
        Controller(eFE_CC_RIZORIRERA_WIIMOTE);
        // The first fetch binds the queue to the player's port.
        mHuman->FetchInput();
    }
    void TearDown() override
    {
        // Cleared here and not only in the test that sets it, so that a failed assertion halfway
        // through cannot leave manual shifting on for later tests.
        Tweak_ManualShift = false;
        mDriveCamera.reset();
        // Only some tests start a race status, hence the check. The car may also be null, because
        // TearDown runs even when an assertion in SetUp has failed.
        if (GRaceStatus::fObj != nullptr) GRaceStatus::Shutdown();
        if (mCar != nullptr) mCar->DetachEntity();
        RaceCar::DeleteCars();
        IOModule* io = GetIOModule();
        // The fake device and front end are members of the fixture and die with it, so the global
        // pointers must let go of them here.
        io->fDevices[kPort] = mSavedDevice;
        io->fNumDevices = mSavedCount;
        FEManager::mInstance = mSavedFE;
    }

    PlayerSettings* Settings() const { return mPlayer->GetSettings(); }
    // The kind of controller the front end sees on the player's port.
    void Controller(eControllerType kind) { mFE.mControllerConfig[kPort] = kind; }
    // Looked up afresh on each call and null if the car has no transmission, so tests assert it
    // before the first use.
    ITransmission* Gearbox() const { return UCOM::QueryInterface<ITransmission>(mCar->GetSimable()); }
    // Only queues the action; nothing changes in the driver until the next FetchInput. Tests use
    // it alone when they want to alter the car between the two steps.
    void Push(ActionID id, float data) { mHuman->GetActionQueue()->fQueue.enqueue(ActionData(id, data, kPort)); }
    void Fetch(ActionID id, float data)
    {
        Push(id, data);
        mHuman->FetchInput();
    }

    RaceCar mCars;
    FEManager mFE;
    FEManager* mSavedFE = nullptr;
    StickDevice mDevice{kPort};
    InputDevice* mSavedDevice = nullptr;
    int mSavedCount = 0;
    PVehicle* mCar = nullptr;
    LocalPlayer* mPlayer = nullptr;
    OpenHuman* mHuman = nullptr;
    // Optional so that a test can destroy the camera midway and see what the driver refuses
    // without it.
    std::optional<CameraMover> mDriveCamera;
};

// Without a wheel the expected brake is the input divided by 0.35 up to 0.25, and full above that:
// 0.2 / 0.35 = 0.571 and 0.25 / 0.35 = 0.714, then 0.26 jumps to 1. With the wheel the value
// passes through unchanged.
TEST_F(HumanDriverTest, BrakePedalIsScaledUpBelowAQuarterWithoutAWheel)
{
    const struct {
        eControllerType kind;
        float data, brake;
    } cases[] = {
        {eFE_CC_RIZORIRERA_WIIMOTE, 0.2f, 0.5714286f},      {eFE_CC_RIZORIRERA_WIIMOTE, 0.25f, 0.7142857f},
        {eFE_CC_RIZORIRERA_WIIMOTE, 0.26f, 1.0f},           {eFE_CC_RIZORIRERA_NUNCHUCK, 0.9f, 1.0f},
        {eFE_CC_RIZORIRERA_WIIMOTE_WHEEL, 0.2f, 0.2f},      {eFE_CC_RIZORIRERA_WIIMOTE_WHEEL, 0.6f, 0.6f},
    };
    for (const auto& c : cases) {
        Controller(c.kind);
        Fetch(GAMEACTION_BRAKE, c.data);
        EXPECT_NEAR(mHuman->GetBrakeButton(), c.brake, 1e-5f) << c.kind << " " << c.data;
        EXPECT_NEAR(mHuman->GetControlBrake(), c.brake, 1e-5f) << c.kind << " " << c.data;
    }
}

// The expected amount is 0.5 + speed / 200, held at 1 from 100 m/s on: 50 m/s gives 0.5 + 0.25 =
// 0.75, and 150 m/s still gives 1.
TEST_F(HumanDriverTest, OversteerGrowsFromHalfAtRestToFullAtAHundredMetresASecond)
{
    // Pushed once for all four speeds. The first fetch consumes the action, so the later amounts
    // show that the driver remembers the held button and works the amount out again from the
    // current speed on each fetch.
    Push(GAMEACTION_OVERSTEER, 1.0f);
    for (const auto& [speed, amount] : {std::pair{0.0f, 0.5f}, {50.0f, 0.75f}, {100.0f, 1.0f}, {150.0f, 1.0f}}) {
        mCar->SetSpeed(speed);
        mHuman->FetchInput();
        EXPECT_NEAR(mHuman->GetOverSteerAmount(), amount, 1e-3f) << speed;
    }
    // Releasing the button must give exactly zero, not the half that applies at rest.
    Fetch(GAMEACTION_OVERSTEER, 0.0f);
    EXPECT_EQ(mHuman->GetOverSteerAmount(), 0.0f);
}

TEST_F(HumanDriverTest, StickPushedUpOrPulledDownSteersByItsAngleOrLength)
{
    // In the first row the stick points 60 degrees up, so the steer is (90 - 60) / 45 = 0.667, and
    // the second row mirrors it. Pulled down, the length counts: sqrt(0.25 + 0.64) = 0.943. The
    // same holds for the last row: sqrt(0.09 + 0.04) = 0.3606.
    const struct {
        float x, y, want;
    } cases[] = {
        {0.5f, 0.866f, 0.667f},   // 60 degrees up: a third of the way from 45 to 90 degrees gone
        {-0.5f, 0.866f, -0.667f},
        {0.5f, -0.8f, 0.943f},    // pulled down: the stick's length
        {0.05f, 0.9f, 0.05f},     // inside the centre band: unchanged
        {0.8f, 0.5f, 1.0f},       // near the rim below 45 degrees: full
        {0.3f, 0.2f, 0.3606f},    // well inside below 45 degrees: the length
    };
    for (const auto& c : cases)
        EXPECT_NEAR(AIVehicleHuman::CompensateAnalogUpDown(c.x, c.y), c.want, 2e-3f) << c.x << " " << c.y;

    // Through the queue: the nunchuk's stick held up, then the steering's dead zone.
    Controller(eFE_CC_RIZORIRERA_NUNCHUCK);
    // The two axes arrive by different routes: the height is read from the device, while the
    // sideways 0.5 comes with the action. The driver has to combine them to reach the 60 degree
    // case above.
    mDevice.y = 0.866f;
    Fetch(GAMEACTION_STEERRIGHT, 0.5f);
    // The dead zone takes off 0.1 and stretches the rest back over the full range: (0.667 - 0.1) /
    // 0.9 = 0.63.
    EXPECT_NEAR(mHuman->GetControlSteering(), (0.667f - 0.1f) / 0.9f, 3e-3f);
    // The remote alone takes the value as it comes.
    Controller(eFE_CC_RIZORIRERA_WIIMOTE);
    Fetch(GAMEACTION_STEERRIGHT, 0.5f);
    // The device still reports a height of 0.866, so this result of 0.444 also shows that the
    // height is ignored for the remote.
    EXPECT_NEAR(mHuman->GetControlSteering(), (0.5f - 0.1f) / 0.9f, 1e-4f);
}

TEST_F(HumanDriverTest, CoastingSlowlyBrakesTheCarToAStop)
{
    ASSERT_NE(Gearbox(), nullptr);
    // Passes as well when Shift returns false because the car is already in first.
    ASSERT_TRUE(Gearbox()->Shift(G_FIRST) || Gearbox()->GetGear() == G_FIRST);
    const struct {
        float speed, gas, brake;
        bool auto_;
        float want;
    } cases[] = {
        {2.5f, 0, 0, true, 0.625f}, {0.0f, 0, 0, true, 1.0f},     {4.99f, 0, 0, true, 0.2515f},
        {5.0f, 0, 0, false, 0.0f},  {20.0f, 0, 0, false, 0.0f},   {2.5f, 0.5f, 0, false, 0.0f},
    };
    for (const auto& c : cases) {
        mCar->SetSpeed(c.speed);
        // Clears the brake left by the previous row; otherwise a row that expects 0 would read the
        // old value.
        mHuman->SetControlBrake(0.0f);
        mHuman->DoAutoBraking(c.gas, c.brake);
        EXPECT_EQ(mHuman->GetControlAutoBrake(), c.auto_) << c.speed;
        EXPECT_NEAR(mHuman->GetControlBrake(), c.want, 1e-3f) << c.speed;
    }
}

TEST_F(HumanDriverTest, ShiftingDownFromFirstSelectsReverseAndTheBrakeReversesASlowCar)
{
    ASSERT_NE(Gearbox(), nullptr);
    // Manual shifting must be on for the first half, since the +1 shift out of reverse is ignored
    // under automatic shifting, as the end of this test shows.
    Tweak_ManualShift = true;
    ASSERT_FALSE(mHuman->IsAutomaticShift());
    Gearbox()->Shift(G_FIRST);
    ASSERT_EQ(Gearbox()->GetGear(), G_FIRST);
    mHuman->DoShifting(-1);
    EXPECT_EQ(Gearbox()->GetGear(), G_REVERSE) << "neutral is skipped";
    mHuman->DoShifting(+1);
    EXPECT_EQ(Gearbox()->GetGear(), G_FIRST) << "neutral is skipped on the way up too";

    // Only the brake, slowly, in a forward gear: reverse, and the brake pedal drives.
    mCar->SetSpeed(3.0f);
    // The arguments are gas, then brake. Once reverse is in, the pedals trade places, so the 0.8
    // on the brake comes out as gas and the brake itself reads 0.
    mHuman->DoAutoReverse(0.0f, 0.8f);
    EXPECT_EQ(Gearbox()->GetGear(), G_REVERSE);
    EXPECT_EQ(mHuman->GetControlGas(), 0.8f);
    EXPECT_EQ(mHuman->GetControlBrake(), 0.0f);
    // Gas while reversing slowly: back to first.
    mCar->SetSpeed(-1.0f);
    mHuman->DoAutoReverse(0.5f, 0.0f);
    EXPECT_EQ(Gearbox()->GetGear(), G_FIRST);
    // Too fast for reversing: the brake only brakes.
    mCar->SetSpeed(8.0f);
    // Same pedals as in the 3 m/s case, so the speed alone makes the difference: at 8 m/s the gear
    // must stay in first.
    mHuman->DoAutoReverse(0.0f, 0.8f);
    EXPECT_EQ(Gearbox()->GetGear(), G_FIRST);

    // Automatic shifting reverses too: reverse is no sport shift.
    Tweak_ManualShift = false;
    mCar->SetSpeed(0.0f);
    ASSERT_TRUE(mHuman->IsAutomaticShift());
    mHuman->DoShifting(-1);
    EXPECT_EQ(Gearbox()->GetGear(), G_REVERSE);
    mHuman->DoShifting(+1);
    EXPECT_EQ(Gearbox()->GetGear(), G_REVERSE) << "automatic shifting leaves reverse by itself";
    // Back to first, so that the reverse gear checked next can only come from the queued action
    // and not from the shift before it.
    Gearbox()->Shift(G_FIRST);
    ASSERT_EQ(Gearbox()->GetGear(), G_FIRST);
    Fetch(GAMEACTION_SHIFTREVERSE, 1.0f);
    EXPECT_EQ(Gearbox()->GetGear(), G_REVERSE);
}

// Ten miles an hour is about 4.4704 m/s, so 4.5 lies just above the limit and 4.47 just below. The
// expected counts are running totals, not resets per row: 0, then 1, then 2.
TEST_F(HumanDriverTest, ResetButtonWorksOnlyBelowTenMilesAnHour)
{
    mCar->SetBehaviorOverride(UCrc32(BEHAVIOR_MECHANIC_RESET.GetHash32()), UCrc32("RecordingResetUnderTest"));
    mCar->CommitBehaviorOverrides();
    // The cast doubles as a check that the override took hold; with any other reset behaviour on
    // the car it would give null.
    auto* reset = dynamic_cast<RecordingReset*>(UCOM::QueryInterface<IResetable>(mCar->GetSimable()));
    ASSERT_NE(reset, nullptr);
    for (const auto& [speed, resets] : {std::pair{4.5f, 0}, {4.47f, 1}, {0.0f, 2}}) {
        mCar->SetSpeed(speed);
        Fetch(GAMEACTION_RESET, 1.0f);
        EXPECT_EQ(reset->mResets, resets) << speed;
    }
    // The car is still at rest from the last row, a speed at which the reset has just worked, so
    // only staging can be what refuses it.
    mCar->SetStaging(1);
    Fetch(GAMEACTION_RESET, 1.0f);
    EXPECT_EQ(reset->mResets, 2) << "not while staging";
    // Staging is ended before the camera goes, so that the second refusal has a single possible
    // cause.
    mCar->SetStaging(0);
    mDriveCamera.reset();
    Fetch(GAMEACTION_RESET, 1.0f);
    EXPECT_EQ(reset->mResets, 2) << "not away from the driving camera";
}

TEST_F(HumanDriverTest, BlockedInputIsDroppedAndCameraButtonsAreRead)
{
    Fetch(CAMERAACTION_LOOKBACK, 1.0f);
    EXPECT_TRUE(mHuman->IsLookBackButtonPressed());
    Fetch(CAMERAACTION_LOOKBACK, 0.0f);
    EXPECT_FALSE(mHuman->IsLookBackButtonPressed());
    // The button was released just before, so a true result here comes from the forced look back
    // alone.
    mHuman->SetForcedLookBack(true);
    EXPECT_TRUE(mHuman->IsLookBackButtonPressed());
    Fetch(CAMERAACTION_PULLBACK, 1.0f);
    EXPECT_TRUE(mHuman->IsPullBackButtonPressed());
    Fetch(CAMERAACTION_PULLBACK, 1.0f);
    EXPECT_FALSE(mHuman->IsPullBackButtonPressed()) << "the pull-back button toggles";

    Fetch(GAMEACTION_GAS, 1.0f);
    EXPECT_EQ(mHuman->GetGasButton(), 1.0f);
    // Blocking also lets go of a pedal already held: the gas goes from 1 to 0 without a release
    // action.
    mHuman->BlockInput(true);
    EXPECT_TRUE(mHuman->IsBlocked());
    EXPECT_EQ(mHuman->GetGasButton(), 0.0f);
    Fetch(GAMEACTION_GAS, 1.0f);
    EXPECT_EQ(mHuman->GetGasButton(), 0.0f) << "a blocked driver drops its actions";
    // The action was consumed and thrown away, not kept back, so a press made while blocked cannot
    // take effect once the block ends.
    EXPECT_TRUE(mHuman->GetActionQueue()->IsEmpty());
    mHuman->BlockInput(false);
    mHuman->FetchInput();  // the queue follows the simulation's input switch
    // A value other than the earlier 1 proves that this reading is the new press and not the old
    // one coming back.
    Fetch(GAMEACTION_GAS, 0.6f);
    EXPECT_EQ(mHuman->GetGasButton(), 0.6f);
}

TEST_F(HumanDriverTest, ControllerKindOfThePortSetsTheConfigurationAndWheelMode)
{
    const struct {
        eControllerType kind;
        unsigned long config;
        bool wheel;
    } cases[] = {
        {eFE_CC_RIZORIRERA_WIIMOTE, CC_CONFIG_WIIMOTE_1, false},
        {eFE_CC_RIZORIRERA_WIIMOTE_WHEEL, CC_CONFIG_WIIMOTE_WHEEL, true},
        {eFE_CC_RIZORIRERA_NUNCHUCK, CC_CONFIG_NUNCHUCK, false},
        {eFE_CC_RIZORIRERA_CLASSIC, CC_CONFIG_CLASSIC, false},
        {eFE_CC_GAMECUBE, CC_CONFIG_GAMECUBE, false},
        {eFE_CC_RIZORIRERA_WHEEL, CC_CONFIG_WIIMOTE_1, false},  // no kind of its own
    };
    for (const auto& c : cases) {
        Controller(c.kind);
        // Starts from the opposite of the expected mode, so a fetch that leaves the device alone
        // fails in every row.
        mDevice.wheelStyle = !c.wheel;
        // No action is queued: the fetch itself must notice that the controller kind has changed.
        mHuman->FetchInput();
        EXPECT_EQ(Settings()->Config, c.config) << c.kind;
        EXPECT_EQ(mDevice.wheelStyle, c.wheel) << c.kind;
    }
}

// The angle is taken as a share of 90 degrees, so 36 degrees gives 0.4. The sign of the result
// follows the direction, and its size stays between 0.35 and 1 whatever the stick adds: in the
// last row -0.3 pushes the same way as the slide, yet the result stops at -1.
TEST_F(HumanDriverTest, MotionPlusPowerslideSteersAtLeastAThirdFirmly)
{
    const struct {
        float dir, angle, mod, want;
    } cases[] = {
        {1.0f, 0.0f, 0.0f, 0.35f},     // held level: the least firm steer
        {-1.0f, 0.0f, 0.0f, -0.35f},
        {1.0f, 36.0f, 0.0f, 0.65f},    // a = 0.4, halfway up the ramp
        {1.0f, 90.0f, 0.0f, 1.0f},
        {1.0f, 0.0f, -0.3f, 0.35f},    // the stick against the slide still leaves the floor
        {-1.0f, 90.0f, -0.3f, -1.0f},  // clamped
    };
    for (const auto& c : cases)
        EXPECT_NEAR(AIVehicleHuman::MPLSPowerslideSteer(c.dir, c.angle, c.mod), c.want, 1e-4f)
            << c.dir << " " << c.angle << " " << c.mod;
}

TEST_F(HumanDriverTest, TwistingTheRemoteInADragRaceChangesLaneOncePerGesture)
{
    // The lane gestures are tested under drag steering, which the assertion below confirms the
    // driver has taken from this style.
    mCar->SetDriverStyle(STYLE_DRAG);
    mCar->SetSpeed(10.0f);
    ASSERT_TRUE(mHuman->IsDragSteering());
    // The remote alone needs a twist held for four steps, in the wheel for two.
    const struct {
        eControllerType kind;
        float twist;
        int steps;
    } cases[] = {{eFE_CC_RIZORIRERA_WIIMOTE, 0.6f, 4}, {eFE_CC_RIZORIRERA_WIIMOTE_WHEEL, 0.65f, 2}};
    for (const auto& c : cases) {
        Controller(c.kind);
        mDevice.rumbles = 0;
        for (ActionID id : {GAMEACTION_TURNLEFT, GAMEACTION_TURNRIGHT}) {
            const bool left = id == GAMEACTION_TURNLEFT;
            const int before = mDevice.rumbles;
            // Makes the last lane change look a full second old, so that the one from the previous
            // round cannot hold this one back.
            mHuman->mTimeSinceLaneChange = 1.0f;
            Fetch(id, c.twist);
            // For the remote this loop makes three updates that must stay silent, and the single
            // update after it is the fourth, which fires. For the wheel it is one silent update,
            // then the second fires.
            for (int i = 1; i < c.steps; ++i) mHuman->UpdateDragLaneGestures();
            EXPECT_EQ(mDevice.rumbles, before) << c.kind << " too short a twist";
            mHuman->UpdateDragLaneGestures();
            EXPECT_EQ(mDevice.rumbles, before + 1) << c.kind;
            EXPECT_EQ(left ? mHuman->mChangingLanesL : mHuman->mChangingLanesR, true) << c.kind;
            // Held on: one gesture, one lane.
            mHuman->mTimeSinceLaneChange = 1.0f;
            // The time since the last change was set back to a second again, so it is the held
            // twist, not a waiting period, that must prevent a second lane change over these 12 or
            // 6 further updates.
            for (int i = 0; i < 3 * c.steps; ++i) mHuman->UpdateDragLaneGestures();
            EXPECT_EQ(mDevice.rumbles, before + 1) << c.kind;
            // Letting go ends the gesture and clears both lane flags, which leaves the driver
            // ready for the twist the other way.
            Fetch(id, 0.0f);
            mHuman->UpdateDragLaneGestures();
            EXPECT_FALSE(mHuman->mChangingLanesL || mHuman->mChangingLanesR) << c.kind;
        }
        EXPECT_FLOAT_EQ(mDevice.rumbleStrength, 1.0f) << "the car's rumble, clamped";
        EXPECT_FLOAT_EQ(mDevice.rumbleTime, 0.25f);
    }

    // A shift the remote asked for waits while it twists and runs once it is still.
    ASSERT_NE(Gearbox(), nullptr);
    Gearbox()->Shift(G_FIRST);
    mHuman->mNotChangingDirection = 0.0f;
    mHuman->RequestedAction = eDragAction_ShiftUp;
    // The wait before the action already counts as served, so only the stillness counter, just set
    // to 0, holds the shift back. Two still updates are too few and the third is enough; the shift
    // itself happens in the fetch that follows.
    mHuman->TimeToWaitBeforeAction = MinTimeBeforeAction;
    for (int i = 0; i < 2; ++i) mHuman->UpdateDragLaneGestures();
    mHuman->FetchInput();
    EXPECT_EQ(Gearbox()->GetGear(), G_FIRST);
    mHuman->UpdateDragLaneGestures();
    mHuman->FetchInput();
    EXPECT_EQ(Gearbox()->GetGear(), G_SECOND);
    EXPECT_EQ(mHuman->RequestedAction, eDragAction_None);
}

TEST_F(HumanDriverTest, UseButtonFiresTheCarriedPickUpAndWarpSpeedBoosts)
{
    GRaceStatus::Init();
    GRacerInfo* racer = GRaceStatus::Get().AddSimablePlayer(mCar);
    ASSERT_NE(racer, nullptr);
    GFixedPickUpSpawner spawner;
    PickUpFakes::Counting<GPickUpPlain> warp(GManager::Get().mPickUpMan, spawner, ePickUpType_WarpSpeed);
    warp.mCarrier = mCar->GetSimable();
    IEngine* engine = UCOM::QueryInterface<IEngine>(mCar->GetSimable());
    ASSERT_NE(engine, nullptr);
    // Charged beforehand so that the boost has something to draw on when the pick-up is used.
    engine->ChargeWarpSpeedNOS(1.0f);

    Fetch(GAMEACTION_PRESSPICKUP, 1.0f);
    // The pick-up arrives between press and release. The release must then do nothing, because the
    // press that belongs to it found no pick-up to use.
    racer->mPickUp = &warp;
    Fetch(GAMEACTION_RELEASEPICKUP, 0.0f);
    EXPECT_EQ(warp.mReleases, 0) << "a press without a pick-up allows no release";

    Fetch(GAMEACTION_PRESSPICKUP, 1.0f);
    EXPECT_EQ(warp.mPresses, 1);
    EXPECT_TRUE(mHuman->GetControlWarpSpeedNOS());
    // No gas action was ever queued in this test, so the full throttle can only come from the warp
    // speed.
    EXPECT_EQ(mHuman->GetControlGas(), 1.0f) << "warp speed drives flat out";
    Fetch(GAMEACTION_RELEASEPICKUP, 0.0f);
    EXPECT_EQ(warp.mReleases, 1);
    // The pick-up is a local of this test, while the racer lives until TearDown shuts the race
    // status down, so the pointer must not be left behind.
    racer->mPickUp = nullptr;
}

TEST_F(HumanDriverTest, DrivingAgainstTheRoadCostsStylePoints)
{
    GRaceStatus::Init();
    ASSERT_NE(GRaceStatus::Get().AddSimablePlayer(mCar), nullptr);
    RUrTheZone::Init();
    RUrTheZone* zone = RUrTheZone::Get(GRaceStatus::Get().GetRacerIndex(mCar->GetSimable()));
    ASSERT_NE(zone, nullptr);
    zone->mStyleAttribs = Attrib::Gen::stylepoints(Attrib::StringToKey(RaceCar::kName), 0);
    // The rows below are worked out with this rate, so a change in the car's data should stop the
    // test here and not look like a scoring error.
    ASSERT_FLOAT_EQ(zone->mStyleAttribs.WrongWay(), 2.0f);
    RUrTheZone::Enable(true);
    zone->mStylePoints = 100;  // room for the penalties: totals never go below zero
    // Points are lost when the car actually moves against the road: facing the wrong way and
    // driving forwards, or facing the right way and backing up. Where both are reversed they
    // cancel out and nothing is lost.
    const struct {
        bool wrongWay;
        float speed, points;
    } cases[] = {
        {true, 10.0f, -2.0f},   // 0.1 s x 2.0 x 10 m/s
        {false, -10.0f, -2.0f}, // backing up the right way round
        {false, 10.0f, 0.0f},
        {true, -10.0f, 0.0f},   // backing up the road's way
    };
    for (const auto& c : cases) {
        mHuman->mWrongWay = c.wrongWay;
        mCar->SetSpeed(c.speed);
        // The total carries over between rows, 100 to 98 to 96, so each row is judged by its own
        // difference.
        const int before = zone->GetStylePoints();
        mHuman->AddWrongWayStylePoints(0.1f);
        EXPECT_EQ(zone->GetStylePoints() - before, static_cast<int>(c.points)) << c.wrongWay << " " << c.speed;
    }
    mHuman->mWrongWay = false;
    // Shut down inside the test, since TearDown only takes care of the race status.
    RUrTheZone::Shutdown();
}

TEST_F(HumanDriverTest, UnusedCheatPickUpIsReportedOnceItsTimeRunsOut)
{
    // Drops messages left by earlier tests, which the listener would otherwise hear on the first
    // flush.
    EventSys::ClearQueues(-1);
    std::vector<int> heard;
    const PickUpListener listener{&heard};
    const Dudaza::HHANDLER handler =
        Dudaza::Handler::Create(&listener, &PickUpListener::On, EventSys::Hash32("Gameplay"), 0);
    // Of the 0.5 s, the first update of 0.3 s leaves 0.2 s and the second runs it out.
    mHuman->SetCheatPickUp(ePickUpType_WarpSpeed, 0.5f);
    mHuman->UpdateCheatPickUp(0.3f);
    // Reports are queued and reach the listener only on a flush; without this one the empty list
    // would prove nothing.
    EventSys::Flush(0);
    EXPECT_TRUE(heard.empty());
    mHuman->UpdateCheatPickUp(0.3f);
    EventSys::Flush(0);
    EXPECT_EQ(heard, std::vector<int>{ePickUpType_WarpSpeed});
    EXPECT_EQ(mHuman->mCurrentCheatPickUp, -1);
    // With no cheat pick-up left (-1), a further update must not send the report again.
    mHuman->UpdateCheatPickUp(0.3f);
    EventSys::Flush(0);
    EXPECT_EQ(heard.size(), 1u);
    // The handler refers to the listener and its vector, both locals, so it is removed before they
    // go out of scope.
    Dudaza::Handler::Destroy(handler);
    EventSys::ClearQueues(-1);
}

TEST_F(HumanDriverTest, PlayerStartsTheRaceWithEmptyBottlesAndNoHeadStartYet)
{
    IEngine* engine = UCOM::QueryInterface<IEngine>(mCar->GetSimable());
    ASSERT_NE(engine, nullptr);
    // The bottle is filled and the gas held first, so that the zeros below show StartRace clearing
    // them and not merely a fresh car.
    engine->ChargePowerslideNOS(1.0f);
    Fetch(GAMEACTION_GAS, 1.0f);
    mHuman->StartRace(STYLE_RACING);
    EXPECT_EQ(engine->GetPowerslideNOSCapacity(), 0.0f);
    EXPECT_EQ(mHuman->GetGasButton(), 0.0f);
    // Waiting more than ten seconds before the first pedal gives the others a head start.
    for (int i = 0; i < 11; ++i) mHuman->Update(1.0f);
    // The gas pressed before StartRace does not count as the first pedal; this brake, after 11
    // updates of one second, does.
    Fetch(GAMEACTION_BRAKE, 0.5f);
    EXPECT_TRUE(mHuman->GaveHeadStart());
}

TEST_F(HumanDriverTest, HandingTheCarToTheAIIsReportedToTheDeveloperLink)
{
    Mosk::TelemetryPlugin link;
    link.mEnabled = true;
    // The global pointer now refers to a local object, so it is set back to null at the end of the
    // test, before the link is destroyed.
    Mosk::MoskInterface::mHostTelemetry = &link;
    mHuman->SetAiControl(true);
    EXPECT_TRUE(mHuman->GetAiControl());
    EXPECT_STREQ(link.mLastName, "AutoPilot");
    EXPECT_STREQ(link.mLastValue, "True");
    // The manual shift switch is off here, as in most tests, so the driver is on automatic
    // shifting at this point.
    EXPECT_TRUE(mHuman->IsAutomaticShift()) << "the AI shifts for itself";
    mHuman->SetAiControl(true);
    // Asking for the state already in force sends nothing, so the count stays at the one report
    // from the first call.
    EXPECT_EQ(link.mSent, 1) << "no change, no report";
    mHuman->SetAiControl(false);
    EXPECT_STREQ(link.mLastValue, "False");
    Mosk::MoskInterface::mHostTelemetry = nullptr;
}

}  // namespace
