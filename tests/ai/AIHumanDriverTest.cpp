// The player's driver on the test car: actions from a scripted queue, the
// controller corrections read from a test device, and the assists.
#include <gtest/gtest.h>

#include "activities/LocalPlayer.h"
#include "ai/AIVehicleHuman.h"
#include "database/PlayerSettings.h"
#include "frontend/FrontendServices.h"
#include "platform/InputTestDevice.h"
#include "platform/input/ActionQueue.h"
#include "platform/input/IOModule.h"
#include "physics/VehicleBehavior.h"
#include "sim/interfaces/IResetable.h"
#include "sim/Sim.h"
#include "sim/interfaces/ITransmission.h"
#include "support/RaceCar.h"
#include "vehicle/GearboxTypes.h"

namespace {

// A controller whose sticks the test holds up or down.
class StickDevice : public InputTestDevice {
public:
    using InputTestDevice::InputTestDevice;
    float GetNGCAbsStickY(int) override { return y; }
    float GetNunchuckAbsStickY(int) override { return y; }
    float GetClassicAbsStickY(int) override { return y; }
    float y = 0.0f;
};

// The car's reset, counting the resets asked for.
class RecordingReset : public VehicleBehavior, public IResetable {
public:
    explicit RecordingReset(const BehaviorParams& bp) : VehicleBehavior(bp, 1), IResetable(InterfaceHost(bp, this)) {}
    static Behavior* Construct(const BehaviorParams& bp)
    {
        return new (kMemCategory_Physics, "RecordingReset", 0) RecordingReset(bp);
    }
    void Reset() override {}
    bool HasResetPosition() override { return false; }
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

constexpr int kPort = 0;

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
        mSavedDevice = io->fDevices[kPort];
        mSavedCount = io->fNumDevices;
        io->fDevices[kPort] = &mDevice;
        if (io->fNumDevices <= kPort) io->fNumDevices = kPort + 1;

        mCar = mCars.Make({60, 0.5f, 18}, {1, 0, 0}, DRIVER_HUMAN);
        ASSERT_NE(mCar, nullptr);
        mCar->Activate();
        mPlayer = dynamic_cast<LocalPlayer*>(Sim::IEntity::CreateInstance(UCrc32("LocalPlayer"), Sim::Param()));
        ASSERT_NE(mPlayer, nullptr);
        mPlayer->SetSettings(0);
        mPlayer->SetControllerPort(kPort);
        mCar->AttachEntity(mPlayer);
        mHuman = dynamic_cast<AIVehicleHuman*>(mCar->GetAIVehiclePtr());
        ASSERT_NE(mHuman, nullptr);
        ASSERT_NE(Settings(), nullptr);
        Settings()->Config = CC_CONFIG_WIIMOTE_1;
        // The first fetch binds the queue to the player's port.
        mHuman->FetchInput();
    }
    void TearDown() override
    {
        Tweak_ManualShift = false;
        if (mCar != nullptr) mCar->DetachEntity();
        RaceCar::DeleteCars();
        IOModule* io = GetIOModule();
        io->fDevices[kPort] = mSavedDevice;
        io->fNumDevices = mSavedCount;
        FEManager::mInstance = mSavedFE;
    }

    PlayerSettings* Settings() const { return mPlayer->GetSettings(); }
    ITransmission* Gearbox() const { return UCOM::QueryInterface<ITransmission>(mCar->GetSimable()); }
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
    AIVehicleHuman* mHuman = nullptr;
};

TEST_F(HumanDriverTest, BrakePedalIsScaledUpBelowAQuarterWithoutAWheel)
{
    const struct {
        unsigned long config;
        float data, brake;
    } cases[] = {
        {CC_CONFIG_WIIMOTE_1, 0.2f, 0.5714286f}, {CC_CONFIG_WIIMOTE_1, 0.25f, 0.7142857f},
        {CC_CONFIG_WIIMOTE_1, 0.26f, 1.0f},      {CC_CONFIG_NUNCHUCK, 0.9f, 1.0f},
        {CC_CONFIG_WIIMOTE_WHEEL, 0.2f, 0.2f},   {CC_CONFIG_WIIMOTE_WHEEL, 0.6f, 0.6f},
    };
    for (const auto& c : cases) {
        Settings()->Config = c.config;
        Fetch(GAMEACTION_BRAKE, c.data);
        EXPECT_NEAR(mHuman->GetBrakeButton(), c.brake, 1e-5f) << c.config << " " << c.data;
        EXPECT_NEAR(mHuman->GetControlBrake(), c.brake, 1e-5f) << c.config << " " << c.data;
    }
}

TEST_F(HumanDriverTest, OversteerGrowsFromHalfAtRestToFullAtAHundredMetresASecond)
{
    Push(GAMEACTION_OVERSTEER, 1.0f);
    for (const auto& [speed, amount] : {std::pair{0.0f, 0.5f}, {50.0f, 0.75f}, {100.0f, 1.0f}, {150.0f, 1.0f}}) {
        mCar->SetSpeed(speed);
        mHuman->FetchInput();
        EXPECT_NEAR(mHuman->GetOverSteerAmount(), amount, 1e-3f) << speed;
    }
    Fetch(GAMEACTION_OVERSTEER, 0.0f);
    EXPECT_EQ(mHuman->GetOverSteerAmount(), 0.0f);
}

TEST_F(HumanDriverTest, StickPushedUpOrPulledDownSteersByItsAngleOrLength)
{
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
    Settings()->Config = CC_CONFIG_NUNCHUCK;
    mDevice.y = 0.866f;
    Fetch(GAMEACTION_STEERRIGHT, 0.5f);
    EXPECT_NEAR(mHuman->GetControlSteering(), (0.667f - 0.1f) / 0.9f, 3e-3f);
    // The remote alone takes the value as it comes.
    Settings()->Config = CC_CONFIG_WIIMOTE_1;
    Fetch(GAMEACTION_STEERRIGHT, 0.5f);
    EXPECT_NEAR(mHuman->GetControlSteering(), (0.5f - 0.1f) / 0.9f, 1e-4f);
}

TEST_F(HumanDriverTest, CoastingSlowlyBrakesTheCarToAStop)
{
    ASSERT_NE(Gearbox(), nullptr);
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
        mHuman->SetControlBrake(0.0f);
        mHuman->DoAutoBraking(c.gas, c.brake);
        EXPECT_EQ(mHuman->GetControlAutoBrake(), c.auto_) << c.speed;
        EXPECT_NEAR(mHuman->GetControlBrake(), c.want, 1e-3f) << c.speed;
    }
}

TEST_F(HumanDriverTest, ShiftingDownFromFirstSelectsReverseAndTheBrakeReversesASlowCar)
{
    ASSERT_NE(Gearbox(), nullptr);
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
    mHuman->DoAutoReverse(0.0f, 0.8f);
    EXPECT_EQ(Gearbox()->GetGear(), G_FIRST);
}

TEST_F(HumanDriverTest, ResetButtonWorksOnlyBelowTenMilesAnHour)
{
    mCar->SetBehaviorOverride(UCrc32(BEHAVIOR_MECHANIC_RESET.GetHash32()), UCrc32("RecordingResetUnderTest"));
    mCar->CommitBehaviorOverrides();
    auto* reset = dynamic_cast<RecordingReset*>(UCOM::QueryInterface<IResetable>(mCar->GetSimable()));
    ASSERT_NE(reset, nullptr);
    for (const auto& [speed, resets] : {std::pair{4.5f, 0}, {4.47f, 1}, {0.0f, 2}}) {
        mCar->SetSpeed(speed);
        Fetch(GAMEACTION_RESET, 1.0f);
        EXPECT_EQ(reset->mResets, resets) << speed;
    }
    mCar->SetStaging(1);
    Fetch(GAMEACTION_RESET, 1.0f);
    EXPECT_EQ(reset->mResets, 2) << "not while staging";
}

TEST_F(HumanDriverTest, BlockedInputIsDroppedAndCameraButtonsAreRead)
{
    Fetch(CAMERAACTION_LOOKBACK, 1.0f);
    EXPECT_TRUE(mHuman->IsLookBackButtonPressed());
    Fetch(CAMERAACTION_LOOKBACK, 0.0f);
    EXPECT_FALSE(mHuman->IsLookBackButtonPressed());
    mHuman->SetForcedLookBack(true);
    EXPECT_TRUE(mHuman->IsLookBackButtonPressed());
    Fetch(CAMERAACTION_PULLBACK, 1.0f);
    EXPECT_TRUE(mHuman->IsPullBackButtonPressed());
    Fetch(CAMERAACTION_PULLBACK, 1.0f);
    EXPECT_FALSE(mHuman->IsPullBackButtonPressed()) << "the pull-back button toggles";

    Fetch(GAMEACTION_GAS, 1.0f);
    EXPECT_EQ(mHuman->GetGasButton(), 1.0f);
    mHuman->BlockInput(true);
    EXPECT_TRUE(mHuman->IsBlocked());
    EXPECT_EQ(mHuman->GetGasButton(), 0.0f);
    Fetch(GAMEACTION_GAS, 1.0f);
    EXPECT_EQ(mHuman->GetGasButton(), 0.0f) << "a blocked driver drops its actions";
    EXPECT_TRUE(mHuman->GetActionQueue()->IsEmpty());
    mHuman->BlockInput(false);
    mHuman->FetchInput();  // the queue follows the simulation's input switch
    Fetch(GAMEACTION_GAS, 0.6f);
    EXPECT_EQ(mHuman->GetGasButton(), 0.6f);
}

}  // namespace
