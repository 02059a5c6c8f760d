// Tests of the local player: the slow-motion ability, encounter messages,
// controller devices, the HUD and the player task.
#include "support/LanguageStrings.h"
#include "activities/LocalPlayer.h"

#include <cstring>

#include "core/hash/bStringHash.h"
#include "menus/hud/FEngHud.h"
#include "menus/hud/GenericMessage.h"
#include "platform/InputTestDevice.h"
#include "platform/input/IFeedback.h"
#include "platform/input/IOModule.h"
#include "sim/SimInternal.h"
#include "sim/SimSystem.h"
#include "sim/SimTask.h"
#include "tests/activities/RaceFixture.h"

using namespace RaceTest;

namespace {

// Car speeds are set in metres per second, so a figure in miles per hour is multiplied by this: 30
// becomes about 13.4.
constexpr float kMps = 1.0f / 2.23699f;  // one mile per hour

// A controller with force feedback that counts its resets.
class FeedbackDevice : public InputTestDevice, public Stubs::StubFeedback {
public:
    // InputTestDevice is the first base, so it is already constructed when this is passed to the
    // feedback base.
    explicit FeedbackDevice(int index) : InputTestDevice(index), Stubs::StubFeedback(this) {}
    void ResetEffects() override { ++resets; }
    int resets = 0;
};

// The using-declarations republish members of LocalPlayer, which lets a test call UpdateHud
// without going through the whole player task.
class ExposedLocalPlayer : public LocalPlayer {
public:
    ExposedLocalPlayer() : LocalPlayer(Sim::Param()) {}
    using LocalPlayer::DoChronovel;
    using LocalPlayer::UpdateHud;
};

// Runs a single-user simulation with one human-driven car attached to the player. The tests set
// mCar->speed directly and then call Task, because the ability's charge and its ending are worked
// out in the player task.
class LocalPlayerTest : public RaceFixture {
protected:
    void SetUp() override
    {
        RaceFixture::SetUp();
        StartSim(Sim::USER_SINGLE);
        mPlayer = new (kMemCategory_Gameplay, "LocalPlayer", 0) ExposedLocalPlayer();
        // The parameters hold references: the vectors must outlive them.
        const UMath::Vector3 direction{0, 0, 1}, position{0, 0, 0};
        VehicleParams params(nullptr, DRIVER_HUMAN, 0u, direction, position);
        mCar = new Car(params);
        Cars().push_back(mCar);
        mPlayer->AttachPhysics(mCar);
    }
    // Runs the player task for dt simulated seconds at the game speed.
    void Task(float dt, float speed = 1.0f)
    {
        // The step is simulated time, so the real time it stands for is dt / speed: 0.05 at speed
        // 0.5 is 0.1 real seconds.
        Sim::Internal::mSystem->mSpeed = speed;
        mPlayer->OnTask(mPlayer->GetHudTask(), dt);
    }
    ExposedLocalPlayer* mPlayer = nullptr;
    Car* mCar = nullptr;
};

TEST_F(LocalPlayerTest, SlowMotionNeedsThirtyMilesPerHourAndEndsBelowIt)
{
    // 29 and 31 mph bracket the limit: the first toggle is refused outright and leaves nothing
    // pending, and the second takes effect at once.
    mCar->speed = 29.0f * kMps;
    mPlayer->ToggleChronovel();
    EXPECT_FALSE(mPlayer->InChronovel());
    mCar->speed = 31.0f * kMps;
    mPlayer->ToggleChronovel();
    EXPECT_TRUE(mPlayer->InChronovel());
    EXPECT_FALSE(mPlayer->CanRechargeNOS());
    mCar->speed = 20.0f * kMps;
    EXPECT_TRUE(mPlayer->InChronovel()) << "until the next player task";
    Task(0.016f);
    EXPECT_FALSE(mPlayer->InChronovel());
}

// The charge drains in real time: at half speed the simulated steps are half as long.
TEST_F(LocalPlayerTest, AFullChargeLastsTenRealSecondsAtAnySpeed)
{
    mCar->speed = 50.0f * kMps;
    mPlayer->ToggleChronovel();
    // Each step is 0.05 / 0.5 = 0.1 real seconds, so 99 of them use 9.9 of the ten seconds and
    // leave about 0.01 of the charge.
    for (int i = 0; i < 99; ++i) Task(0.05f, 0.5f);  // 9.9 real seconds
    EXPECT_TRUE(mPlayer->InChronovel());
    EXPECT_NEAR(mPlayer->GetChronovelCharge(), 0.01f, 1e-4f);
    // One step reaches ten seconds only to within float rounding, so a second one makes sure the
    // charge runs out. It must then stop at zero and not go negative.
    Task(0.05f, 0.5f);
    Task(0.05f, 0.5f);
    EXPECT_FALSE(mPlayer->InChronovel());
    EXPECT_FLOAT_EQ(mPlayer->GetChronovelCharge(), 0.0f);
}

TEST_F(LocalPlayerTest, ARechargeFromEmptyTakesTwentyFiveSecondsAboveEightyMilesPerHour)
{
    struct Case {
        float modifier;
        float seconds;
    };
    // The modifier scales the recharge rate: 1 fills the charge in 25 seconds, or 0.04 a second,
    // and 0 still fills it at half that rate, 0.02 a second.
    for (const Case c : {Case{1.0f, 25.0f}, Case{0.0f, 50.0f}}) {
        SCOPED_TRACE(c.modifier);
        // Passing false leaves the charge empty, which the second spent at 79 mph then confirms.
        mPlayer->ResetChronovel(false);
        mPlayer->SetChronovelModifier(c.modifier);
        mCar->speed = 79.0f * kMps;
        Task(1.0f);
        EXPECT_FLOAT_EQ(mPlayer->GetChronovelCharge(), 0.0f) << "no recharge below 80 mph";
        mCar->speed = 81.0f * kMps;
        // Stops one second short of full: 24 steps of 0.04 give 0.96, and 49 steps of 0.02 give
        // 0.98. The last Task(1.0f) then completes the charge.
        const int steps = static_cast<int>(c.seconds) - 1;
        for (int i = 0; i < steps; ++i) Task(1.0f);
        EXPECT_LT(mPlayer->GetChronovelCharge(), 1.0f);
        Task(1.0f);
        EXPECT_NEAR(mPlayer->GetChronovelCharge(), 1.0f, 1e-5f);
    }
}

TEST_F(LocalPlayerTest, EncounterMessageOneShowsThePursuitWinWithItsReward)
{
    // The message is put together from these two strings, joined by a line break and followed by
    // the cash amount.
    AddLanguageString(bStringHash("HUD_PURSUIT_TAG_WIN"), "You got away");
    AddLanguageString(bStringHash("MENU_POSTRACE_CASH_REWARD"), "Reward:");
    // The settings index has to come first, because SetHud creates no HUD without one.
    mPlayer->SetSettings(0);
    mPlayer->SetHud(PHT_STANDARD);
    FEngHud* hud = dynamic_cast<FEngHud*>(mPlayer->GetHud());
    ASSERT_NE(hud, nullptr);
    // This only records the request; the next UpdateHud puts the message on the board and clears
    // the request.
    mPlayer->SetEncounterMessage(1);
    mPlayer->UpdateHud(0.016f);
    // Without a package to show it on, the message stays queued on the board.
    const GenericMessageData* slots = hud->pGenericMessage->mPrimaryMessages;
    EXPECT_EQ(slots[0].mState, MESSAGE_STATE_PENDING);
    EXPECT_STREQ(slots[0].mString, "You got away\nReward: $1000");
    EXPECT_EQ(slots[0].mScript, 0x8AB83EDBu);
    EXPECT_EQ(slots[0].mPlacement, MESSAGE_PLACEMENT_PRIMARY);
    // If the request were still set, this second update would fill the next slot as well.
    mPlayer->UpdateHud(0.016f);
    EXPECT_EQ(slots[1].mState, MESSAGE_STATE_NONE) << "asked for once";
}

TEST_F(LocalPlayerTest, ControllerPortTakesTheDevicesFeedbackAndDropsItForNone)
{
    IOModule* io = IOModule::GetIOModule();
    // The input module is shared and outlives this test, so its device count is saved here and put
    // back at the end.
    const int savedCount = io->fNumDevices;
    io->fNumDevices = 12;
    FeedbackDevice device(2);
    io->fDevices[2] = &device;
    mPlayer->SetControllerPort(2);
    EXPECT_EQ(mPlayer->GetFFB(), &device);
    // The device's effects are reset once when the player takes it and once more when the player
    // lets it go, which makes two by the end.
    EXPECT_EQ(device.resets, 1);
    mPlayer->SetControllerPort(2);
    EXPECT_EQ(device.resets, 1) << "the same port changes nothing";
    mPlayer->SetControllerPort(-1);
    EXPECT_EQ(mPlayer->GetFFB(), nullptr);
    EXPECT_EQ(mPlayer->GetSteeringDevice(), nullptr);
    EXPECT_EQ(device.resets, 2);
    // The device is a local object, so the module's pointer to it must be cleared before the test
    // returns. By now the player has dropped it too, through port -1.
    io->fDevices[2] = nullptr;
    io->fNumDevices = savedCount;
}

TEST_F(LocalPlayerTest, HudNeedsSettingsAndAPackageAndTheTaskRunsEveryFrame)
{
    mPlayer->SetHud(PHT_STANDARD);
    EXPECT_EQ(mPlayer->GetHud(), nullptr) << "no settings index";
    mPlayer->SetSettings(1);
    mPlayer->SetHud(PHT_SPLIT2);
    ASSERT_NE(mPlayer->GetHud(), nullptr);
    // Every layout outside the split and quad ones uses the single-race package.
    mPlayer->SetHud(static_cast<ePlayerHudType>(PHT_DRAG_SPLIT2 + 1));
    EXPECT_NE(mPlayer->GetHud(), nullptr);
    mPlayer->SetHud(PHT_NONE);
    EXPECT_EQ(mPlayer->GetHud(), nullptr) << "no layout: the old HUD goes and none comes";
    // The player's task is looked up by its handle, which shows that it stays registered even with
    // no HUD present.
    const SimTask* task = SimTask::Find(mPlayer->GetHudTask());
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->mSchedule, 14);
    EXPECT_EQ(task->GetMode(), Sim::TASK_FRAME_VARIABLE);
    // A handle that is not the player's own task is turned down with false.
    EXPECT_FALSE(mPlayer->OnTask(nullptr, 0.016f));
}

}  // namespace
