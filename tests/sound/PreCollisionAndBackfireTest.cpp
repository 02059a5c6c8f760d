// The pre-collision whoosh (which warnings start it, when it fades, the
// pause after a fade, its intensity and splice) and the exhaust's backfire
// crackle (only the player's car in neutral or first).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "../audio/SplicerTestSupport.h"
#include "../audio/TrelTestSupport.h"
#include "events/messages/Messages.h"
#include "lib/SpliceBankWriter.h"
#include "sound/ZubCarStates.h"
#include "sound/Zub_CarState.h"
#include "sound/carsfx/CARSFX_PreColWoosh.h"
#include "sound/carsfx/CARSFX_SparkChatter.h"
#include "sound/gen/ControlInterfaces.h"
#include "support/EventQueues.h"
#include "support/TestSound.h"
#include "tests/sound/CarSoundFixture.h"
#include "tests/sound/SpliceBankFixture.h"

namespace {

using zyl::Audio::Splicer::Splice;

// The number the bank is loaded under in SetUp and looked up by in SpliceIndex; the two have to
// agree or no splice is ever matched.
constexpr int kWooshBank = 1;
constexpr float kStep = 0.125f;  // exact in binary: the frame sums land on the limits

// Drives one whoosh object by hand: SetUp wires it to a car, a mix block and a splice bank, Warn
// and Hit send the barrier messages, and Frame runs one update. Tests then read the object's
// public flags, its current splice and the mix inputs it wrote.
struct PreColWooshTest : ::testing::Test {
    void SetUp() override
    {
        // One hundred splices with equal values, the same count that SpliceIndex searches. The
        // fixture keeps the bytes in mBank because the manager is given a pointer into them.
        mBank = std::make_unique<splicertest::AlignedBank>(
            WriteSpliceBank(splicertest::BankOfPriorities(std::vector<uint8_t>(100, 5))));
        ASSERT_TRUE(mSplices.mManager.LoadSpliceBank(mBank->p, kWooshBank, mBank->size));
        mSound->mpSpliceManager = &mSplices.mManager;
        std::memset(inputs, 0, sizeof inputs);
        std::memset(outputs, 0, sizeof outputs);
        io.SetDMixInputPtr(inputs);
        io.SetDMixOutputPtr(outputs);
        state.m_pCar = &car;
        state.m_InstNum = 0;
        woosh.SetupSFX(&state);
        woosh.m_pDMixIO = &io;
        woosh.InitSFX();
        // The counter is static and survives from test to test. Starting it at 0 makes the
        // rotation of variations begin at splice 63 whichever test ran before.
        CARSFX_PreColWoosh::sWooshCounter = 0;
        car.mVel0 = bVector3(40.0f, 0.0f, 0.0f);
    }
    void TearDown() override
    {
        // A test may end with a whoosh still playing, as the one for a hit does. It goes while the
        // splice manager is still installed, and the pointer is cleared so that nothing later
        // finds the deleted splice.
        delete woosh.m_pWoosh;
        woosh.m_pWoosh = nullptr;
        mSound->mpSpliceManager = nullptr;
    }
    static void Warn(int player) { MAudioReflection(player, 5.0f, false).Send(EventSys::Hash32("FRONT_BARRIER")); }
    // Unlike Warn, which names a player and is matched with the state's instance 0, a hit names a
    // world ID, here the 10 that the car was constructed with.
    static void Hit(int worldID) { MAudioReflection(worldID, 0.0f, false).Send(EventSys::Hash32("FRONT_BARRIER_HIT")); }
    // One frame: the warning (when given) arrives before the sound update.
    void Frame(bool warned, float dt = kStep)
    {
        if (warned) Warn(0);
        woosh.UpdateParams(dt);
        woosh.ProcessUpdate();
    }
    // Recognises a splice by its data pointer, comparing it with each entry of the bank. Gives -1
    // for no splice as well as for one that is not in the bank.
    int SpliceIndex(const Splice* s)
    {
        for (int i = 0; s != nullptr && i < 100; ++i)
            if (s->mpData == mSplices.mManager.FindSplice(kWooshBank, i)) return i;
        return -1;
    }
    // A whoosh at a speed, faded and gone; the splice it started.
    int WooshAt(float speed)
    {
        car.mVel0 = bVector3(speed, 0.0f, 0.0f);
        // The fade of an earlier whoosh leaves a wait behind that would swallow this warning, so
        // it is cleared by hand.
        woosh.mResetTime = 0.0f;
        Frame(true);
        // Read before the quiet frames, since the splice is gone after them.
        const int index = SpliceIndex(woosh.m_pWoosh);
        // Five frames make 0.625 s, well past the 130 ms fade.
        for (int i = 0; i < 5; ++i) Frame(false);
        EXPECT_EQ(woosh.m_pWoosh, nullptr);
        return index;
    }

    // Members are built in the order of declaration, so this one has to stay above woosh. The
    // comma expression makes the call and then yields true.
    bool events = (EnsureEventQueues(), true);  // the object subscribes at construction
    splicebank::LoadedSplices mSplices{1};
    std::unique_ptr<splicertest::AlignedBank> mBank;
    TestSound mSound;
    int inputs[16];
    int outputs[16];
    Morvex::DMixIO io;
    Zub_CarState car{nullptr, Sound::CONTEXT_PLAYER, 10, false, nullptr};
    ZubTunerCar state;
    CARSFX_PreColWoosh woosh;
};

TEST_F(PreColWooshTest, AnotherPlayersWarningIsIgnored)
{
    Warn(1);
    woosh.UpdateParams(kStep);
    EXPECT_FALSE(woosh.bBarrierDetected);
    EXPECT_FALSE(woosh.bGoingToCollide);
    EXPECT_EQ(woosh.m_pWoosh, nullptr);
    EXPECT_EQ(inputs[2], 0);
    Hit(11);  // another car's hit
    EXPECT_FALSE(woosh.bBailOnAll);
}

TEST_F(PreColWooshTest, AWarningThatStopsFadesTheWhooshOutOver130MsOnTheNextFrame)
{
    Frame(true);
    ASSERT_NE(woosh.m_pWoosh, nullptr);
    EXPECT_EQ(inputs[2], 32767);
    EXPECT_FALSE(woosh.bBailOnAll);
    EXPECT_FALSE(woosh.bBarrierDetected) << "a warning counts for its frame only";

    // A frame of no length starts the fade without advancing it, so the next 65 ms are exactly
    // half of 130 ms and the 70 ms after them bring the total to 135 ms.
    Frame(false, 0.0f);
    EXPECT_TRUE(woosh.bBailOnAll);
    EXPECT_FALSE(woosh.bGoingToCollide);
    EXPECT_EQ(woosh.mResetTime, CARSFX_PreColWoosh::kResetTime);
    Frame(false, 0.065f);
    EXPECT_NEAR(woosh.WooshFadeOut.CurValue, 0.5f, 1e-3f) << "half way down at 65 ms";
    ASSERT_NE(woosh.m_pWoosh, nullptr);
    Frame(false, 0.07f);
    EXPECT_EQ(woosh.m_pWoosh, nullptr) << "gone once faded";
    EXPECT_FALSE(woosh.bBailOnAll);
}

TEST_F(PreColWooshTest, AHitFadesTheWhooshAtOnce)
{
    Frame(true);
    ASSERT_NE(woosh.m_pWoosh, nullptr);
    // No frame follows: the flags change while the message is being sent, whereas a warning that
    // stops is noticed only by the next update.
    Hit(10);
    EXPECT_TRUE(woosh.bBailOnAll);
    EXPECT_FALSE(woosh.bGoingToCollide);
}

TEST_F(PreColWooshTest, AWarningLongerThanItsLimitFadesAndNewOnesWaitOutTheReset)
{
    for (int i = 0; i < 3; ++i) Frame(true);  // 0.375 s
    EXPECT_TRUE(woosh.bGoingToCollide);
    EXPECT_FALSE(woosh.bBailOnAll);
    Frame(true);  // 0.5 s
    EXPECT_TRUE(woosh.bBailOnAll) << "warned for longer than 0.4 s";

    // Warnings go on; none starts a whoosh within 0.4 s of the fade's start.
    for (int i = 0; i < 4; ++i) {
        // After three of these frames 0.375 s have passed since the fade began. The fourth crosses
        // 0.4 s but still starts nothing; the fifth is the first that does.
        Frame(true);
        EXPECT_FALSE(woosh.bGoingToCollide) << "frame " << i;
    }
    EXPECT_EQ(woosh.m_pWoosh, nullptr);
    Frame(true);
    EXPECT_TRUE(woosh.bGoingToCollide);
    EXPECT_NE(woosh.m_pWoosh, nullptr);
}

TEST_F(PreColWooshTest, TheSpeedGivesTheIntensityAndTheIntensityTheSplice)
{
    // 31.5 lies midway between 18 and 45 and gives 63.5, half of 127. The top is held at 125.73,
    // which is 0.99 of 127, so higher speeds add nothing.
    const struct {
        float speed, intensity;
    } levels[] = {{0.0f, 0.0f}, {18.0f, 0.0f}, {31.5f, 63.5f}, {45.0f, 125.73f}, {80.0f, 125.73f}};
    for (const auto& l : levels)
        EXPECT_NEAR(CARSFX_PreColWoosh::WooshIntensity(l.speed), l.intensity, 1e-3f) << l.speed;
    // Below 64 the three variations of the first level in turn; from 64 the block's last.
    EXPECT_EQ(WooshAt(10.0f), 63);
    EXPECT_EQ(WooshAt(18.0f), 64);
    EXPECT_EQ(WooshAt(31.5f), 65);
    // The fourth low whoosh wraps round to the first variation. 31.5 still counted as low, because
    // 63.5 is below 64.
    EXPECT_EQ(WooshAt(25.0f), 63);
    // On the line through 18 and 31.5, a speed of 32 gives about 65.9, just over the threshold. It
    // comes last to show that the choice depends on the speed and not on the turn.
    for (float speed : {35.0f, 45.0f, 60.0f, 32.0f}) EXPECT_EQ(WooshAt(speed), 65) << speed;
}

// ---- backfire

const char* const kSputterVault = R"({"vaults": [{"name": "db", "database": true,
  "classes": ["pvehicle", "engine", "transmission", "engineaudio"],
  "collections": [
    {"class": "engine", "name": "e1", "fields": {"TORQUE": [200.0, 300.0], "IDLE": 1000.0, "MAX_RPM": 7000.0}},
    {"class": "transmission", "name": "t1", "fields": {"GEAR_RATIO": [-3.0, 0.0, 3.0]}},
    {"class": "engineaudio", "name": "default"},
    {"class": "engineaudio", "name": "sputter", "fields": {"TrannyCarClass": 7, "SparkVolume": 16384}},
    {"class": "pvehicle", "name": "car", "fields": {"VehicleName": "car", "engine": [["engine", "e1"]],
                                                    "transmission": [["transmission", "t1"]], "PlayerEngineAudio": ["engineaudio", "sputter"],
                                                    "AIEngineAudio": ["engineaudio", "sputter"]}}
  ]}]})";

struct BackfireTest : trel_test::TrelFixture {
    void SetUp() override
    {
        TrelFixture::SetUp();
        // The handle is global, so whatever an earlier test left in it is dropped before this
        // test's image is subscribed.
        Trel::gCAR_SputterHandle.mpPrivate = nullptr;
        Subscribe(TrelImageWriter::FromProject("ENGINES_QUMS2").Write());
        std::memset(outputs, 0, sizeof outputs);
        io.SetDMixOutputPtr(outputs);
        state.m_eStateType = eMM_PLAYERCAR;
        state.m_pCar = &car;
        sputter.SetupSFX(&state);
        sputter.m_pDMixIO = &io;
        sputter.InitSFX();
    }
    void TearDown() override
    {
        // The sputter lets go of its control while the base fixture's audio system is still up.
        sputter.Destroy();
        TrelFixture::TearDown();
    }
    // Whether a backfire asked for in the gear fires the trigger.
    bool Backfires(Gear gear)
    {
        state.CurGear = gear;
        state.PlayBackFire = true;
        sputter.UpdateParams(0.016f);
        // The trigger has to be read between the two calls: UpdateParams raises it and
        // ProcessUpdate lowers it again. A refused request stays pending in PlayBackFire, which is
        // why it is cleared by hand below.
        const bool fired = sputter.m_pSparkChatterControl->mData.force_Trigger == 1;
        EXPECT_EQ(state.PlayBackFire, !fired) << "a backfire heard is used up";
        sputter.ProcessUpdate();
        EXPECT_EQ(sputter.m_pSparkChatterControl->mData.force_Trigger, 0) << "a one-frame pulse";
        state.PlayBackFire = false;
        return fired;
    }

    // Declared ahead of the car, whose constructor looks up its vehicle in this vault.
    carsound::SoundVault vault{kSputterVault};
    int outputs[16];
    Morvex::DMixIO io;
    Zub_CarState car{carsound::Vehicle("car"), Sound::CONTEXT_PLAYER, 10, false, nullptr};
    ZubTunerCar state;
    CARSFX_SparkChatter sputter;
};

TEST_F(BackfireTest, OnlyThePlayersCarInNeutralOrFirstBackfires)
{
    ASSERT_NE(sputter.m_pSparkChatterControl, nullptr);
    EXPECT_EQ(sputter.GetController(0), 2);
    EXPECT_EQ(sputter.GetController(1), 7);
    EXPECT_EQ(sputter.GetController(2), -1);
    const struct {
        Gear gear;
        bool fires;
    } cases[] = {{NEUTRAL, true}, {FIRST_GEAR, true}, {REVERSE, false}, {SECOND_GEAR, false}, {SIXTH_GEAR, false}};
    for (const auto& c : cases) EXPECT_EQ(Backfires(c.gear), c.fires) << c.gear;
    // Neutral has just fired for the same car, so the context alone accounts for the refusal.
    car.mContext = Sound::CONTEXT_AIRACER;
    EXPECT_FALSE(Backfires(NEUTRAL)) << "not the player's car";
}

TEST_F(BackfireTest, TheSputterFollowsTheEngine)
{
    // Output 1, the high half of word 0: the volume.
    reinterpret_cast<uint32_t&>(outputs[0]) = 20000u << 16;
    state.PhysRPM = 4500.0f;
    state.PhysTRQ = 50.0f;
    state.bIsAccelerating = false;
    sputter.ProcessUpdate();
    // A reference, so the checks after the second ProcessUpdate see the new values.
    const Trel::CAR_SputterStruct& d = sputter.m_pSparkChatterControl->mData;
    EXPECT_EQ(d.rPM, 4500);
    EXPECT_EQ(d.tORQUE, 512);
    EXPECT_EQ(d.accel_true, 0);
    // The mix output is scaled by the vault's SparkVolume, where 32768 would be unity: 20000 *
    // 16384 >> 15 is 10000.
    EXPECT_EQ(d.vOL, 20000 * 16384 >> 15);
    EXPECT_EQ(d.car_class, 7);
    state.bIsAccelerating = true;
    sputter.ProcessUpdate();
    // PhysTRQ is still 50; only the accelerating flag has changed, and it alone moves the torque
    // from 512 to 1024.
    EXPECT_EQ(d.tORQUE, 1024);
    EXPECT_EQ(d.accel_true, 1);
    EXPECT_EQ(d.shifting_true, 0) << "no shifting controller";
}

}  // namespace
