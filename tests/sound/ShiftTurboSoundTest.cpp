// Gear-shift, turbo and nitrous sounds: the RPM thresholds and curves of the
// shift sounds, flags that stop the whine and brake stab, pause, a displaced
// sweetener kept until it ends, the turbo's torque threshold, blow-off choice
// and cut, the low-RPM spool cap, and nitrous for the player alone.
#include <gtest/gtest.h>

#include "sound/SoundPause.h"
#include "sound/carsfx/CARSFX_Nitrous.h"
#include "sound/carsfx/CARSFX_Shift.h"
#include "sound/carsfx/CARSFX_Turbo.h"
#include "sound/carsfx/CarSfxUtil.h"
#include "sound/sfxctl/SFXCTL_Engine_CG.h"
#include "sound/sfxctl/SFXCTL_Shifting.h"
#include "tests/sim/InterfaceStubs.h"
#include "tests/sound/CarEffectFixture.h"

namespace {

using careffects::CarEffectFixture;

// The shift sounds take their orders from the attached SFXCTL_Shifting, so a test writes that
// controller's fields, runs one or more updates and then inspects the sound instances, mixer
// inputs and volumes. Sixteen mixer outputs start at 32767, so a volume drops only where a test
// lowers an output, the RPM or pauses the sound.
struct ShiftSoundTest : CarEffectFixture {
    void SetUp() override
    {
        CarEffectFixture::SetUp();
        Bind(shift);
        shift.AttachController(&shifting);
        shift.InitSFX();
        for (int i = 0; i < 16; ++i) Output(i, 32767);
    }
    void TearDown() override
    {
        shift.Destroy();
        CarEffectFixture::TearDown();
    }
    // Writes seven request flags at once, so a call also clears each one it passes as false;
    // nothing carries over from an earlier call.
    void Flags(bool gear, bool disengage, bool engage, bool accel, bool decel, bool whine, bool brake)
    {
        shifting.m_bNeed_ShiftGearSnd = gear;
        shifting.m_bNeed_DisengageSnd = disengage;
        shifting.m_bNeed_EngageSnd = engage;
        shifting.m_bNeed_AccelSnd = accel;
        shifting.m_bNeed_DeccelSnd = decel;
        shifting.m_bShouldBeWhining = whine;
        shifting.m_bBrakePedalMashed = brake;
    }
    // Runs the three update steps in a fixed order. Tests that only look at what UpdateParams
    // creates or releases call it directly instead.
    void Frame()
    {
        shift.UpdateParams(0.016f);
        shift.UpdateMixerOutputs();
        shift.ProcessUpdate();
    }

    // Declared before the sound that is attached to it, so it is built first and destroyed last.
    SFXCTL_Shifting shifting;
    CARSFX_Shift shift;
};

TEST_F(ShiftSoundTest, SweetenersNeedSevenThousandRpm)
{
    // The limit is inclusive: 6999 RPM creates nothing, 7000 creates both sounds. Both RPM fields
    // get the same value, so this test does not tell which one is compared.
    const struct {
        float rpm;
        bool plays;
    } cases[] = {{6999.0f, false}, {7000.0f, true}, {9000.0f, true}};
    for (const auto& c : cases) {
        state.PhysRPM = c.rpm;
        shifting.RPM_AtShift = c.rpm;
        Flags(false, true, true, false, false, false, false);
        shift.UpdateParams(0.016f);
        EXPECT_EQ(shift.m_Disengage != nullptr, c.plays) << c.rpm;
        EXPECT_EQ(shift.m_Engage != nullptr, c.plays) << c.rpm;
        if (c.plays) {
            EXPECT_EQ(shift.m_Disengage->mData.id, 0);
            EXPECT_EQ(shift.m_Engage->mData.id, 1);
            EXPECT_EQ(shift.m_Disengage->mData.car_class, 3);
            // Two full-scale factors in 15-bit fixed point cost one step each: 32767 * 32767 /
            // 32768 gives 32766, and a second such factor gives 32765.
            EXPECT_EQ(shift.m_Disengage->mData.vOL, 32765) << "the top of the attack slope, full sweetener and mixer";
        }
        // Clears the instances between cases, so that a pointer left by the 7000 case cannot
        // satisfy the 9000 one. TearDown calls Destroy again, so it has to stand repeated calls.
        shift.Destroy();
    }
}

TEST_F(ShiftSoundTest, TheClunkIsLouderAtHighRpmAndPicksItsIdByDirection)
{
    // The entry indexes a falling cosine table, so a lower entry is louder. It holds at 460 up to
    // 1500 RPM and at 0 from 8000; 4750 lies halfway between them and gives 230, half of 460.
    const struct {
        float rpm;
        int entry;
    } cases[] = {{1000.0f, 460}, {1500.0f, 460}, {4750.0f, 230}, {8000.0f, 0}, {9000.0f, 0}};
    for (const auto& c : cases) {
        state.PhysRPM = c.rpm;
        shifting.eShiftState = SHFT_UP_DISENGAGE;
        shift.PlayShiftSnd();
        ASSERT_NE(shift.m_ShiftGear, nullptr);
        // Base volume, then table factor, then mixer output. The order is kept as in the expected
        // formula, because integer results can differ by a step if the factors are regrouped.
        const int expected = carsfx::Mul15(carsfx::Mul15(32767, carsfx::g_nArrayCosTable[c.entry]), 32767);
        EXPECT_EQ(shift.m_ShiftGear->mData.volume, expected) << c.rpm;
        EXPECT_EQ(shift.m_ShiftGear->mData.id, 1) << "up";
    }
    // The table is a quarter cosine spread over 511 steps: entry 256 is 256 / 511 * 90 = 45.09
    // degrees, and 32767 * 0.70602 is 23134. The entry after the last step is 0 too.
    EXPECT_EQ(carsfx::g_nArrayCosTable[0], 32767);
    EXPECT_EQ(carsfx::g_nArrayCosTable[256], 23134);
    EXPECT_EQ(carsfx::g_nArrayCosTable[511], 0);
    EXPECT_EQ(carsfx::g_nArrayCosTable[512], 0);
    // A down-shift: its own volume and mixer output.
    shifting.eShiftState = SHFT_DOWN_DISENGAGE;
    // 8000 RPM selects entry 0, so the table factor is 32767 and the result, close to 8000, shows
    // the base of 16000 halved by output 2.
    state.PhysRPM = 8000.0f;
    Output(2, 16384);
    shift.PlayShiftSnd();
    EXPECT_EQ(shift.m_ShiftGear->mData.id, 0);
    EXPECT_EQ(shift.m_ShiftGear->mData.volume, carsfx::Mul15(carsfx::Mul15(16000, 32767), 16384));
}

TEST_F(ShiftSoundTest, WhineAndBrakeStabStopTheFrameTheirFlagDropsAndPauseSilencesEverything)
{
    state.PhysRPM = 7500.0f;
    shifting.RPM_AtShift = 7500.0f;
    // Halves the output that scales the whine, which makes 20000 * 16384 / 32768 = 10000 below.
    Output(8, 16384);
    Flags(true, false, false, false, false, true, true);
    shifting.eShiftState = SHFT_UP_DISENGAGE;
    Frame();
    ASSERT_NE(shift.m_Whine, nullptr);
    ASSERT_NE(shift.m_BrakePedal, nullptr);
    EXPECT_EQ(shift.m_Whine->mData.vOL, 20000 * 16384 / 32768);
    EXPECT_EQ(shift.m_Whine->mData.rPM, 7500);
    EXPECT_EQ(shift.m_BrakePedal->mData.id, 2);
    EXPECT_EQ(inputs[7], 32767) << "an up-shift letting go";

    // Paused: silent, nothing destroyed.
    zyl::Audio::SoundPause::Instance().Pause(eSNDPAUSE_PAUSEMENU, "test");
    // The flags are still raised in the paused frame, so the sounds must stay alive at volume 0
    // rather than be stopped.
    Frame();
    // Resumed before the assertions: a failing ASSERT leaves the test at once, and the pause lives
    // in a singleton that later tests share.
    zyl::Audio::SoundPause::Instance().Resume(eSNDPAUSE_PAUSEMENU, "test");
    ASSERT_NE(shift.m_Whine, nullptr);
    ASSERT_NE(shift.m_ShiftGear, nullptr);
    EXPECT_EQ(shift.m_Whine->mData.vOL, 0);
    EXPECT_EQ(shift.m_ShiftGear->mData.volume, 0);
    EXPECT_EQ(shift.m_BrakePedal->mData.volume, 0);

    // Drops the brake flag but keeps the whine flag, to show that each sound follows its own.
    // Leaving the up-shift state also returns mixer input 7 to 0.
    Flags(false, false, false, false, false, true, false);
    shifting.eShiftState = SHFT_NONE;
    Frame();
    EXPECT_NE(shift.m_Whine, nullptr);
    EXPECT_EQ(shift.m_BrakePedal, nullptr) << "the stab stops with its flag";
    EXPECT_EQ(inputs[7], 0);
    Flags(false, false, false, false, false, false, false);
    Frame();
    EXPECT_EQ(shift.m_Whine, nullptr) << "the whine stops with its flag";
}

TEST_F(ShiftSoundTest, ADisplacedSweetenerPlaysOutAndIsThenReleased)
{
    const int before = heap.live;
    // 5000 RPM is below the 7000 at which the engage and disengage sweeteners begin, yet the
    // acceleration sweetener still plays.
    shifting.RPM_AtShift = 5000.0f;
    Flags(false, false, false, true, false, false, false);
    shift.UpdateParams(0.016f);
    Trel::CAR_SWTN* first = shift.m_AccelSnd;
    // Marks the first instance as sounding; the next request can then displace it but must not
    // release it.
    Sounding(first, true);
    shift.UpdateParams(0.016f);  // another, while the first still sounds
    Trel::CAR_SWTN* second = shift.m_AccelSnd;
    ASSERT_NE(second, first);
    Sounding(second, true);
    EXPECT_EQ(shift.m_FadingSweeteners[0], first) << "kept aside, not dropped";

    // With no request left, further updates create nothing, so a change in the two pointers can
    // only come from a sound ending.
    Flags(false, false, false, false, false, false, false);
    shift.UpdateParams(0.016f);
    EXPECT_EQ(shift.m_FadingSweeteners[0], first) << "still sounding";
    Sounding(first, false);
    shift.UpdateParams(0.016f);
    EXPECT_EQ(shift.m_FadingSweeteners[0], nullptr) << "released once its sound ended";
    EXPECT_EQ(shift.m_AccelSnd, second);
    // The current sweetener is released by the same rule as the displaced one: when its sound has
    // ended, not when its flag drops.
    Sounding(second, false);
    shift.UpdateParams(0.016f);
    EXPECT_EQ(shift.m_AccelSnd, nullptr);
    EXPECT_EQ(heap.live, before) << "no registry instance left behind";
}

// The turbo reads torque from the engine controller and the shift state from the shifting
// controller, so both are attached before InitSFX. The RPM starts at 5000, well above the range
// where the spool is capped.
struct TurboSoundTest : CarEffectFixture {
    void SetUp() override
    {
        CarEffectFixture::SetUp();
        Bind(turbo);
        turbo.AttachController(&engine);
        turbo.AttachController(&shifting);
        turbo.InitSFX();
        for (int i = 0; i < 16; ++i) Output(i, 32767);
        state.PhysRPM = 5000.0f;
    }
    void TearDown() override
    {
        turbo.Destroy();
        CarEffectFixture::TearDown();
    }
    // Torque is set before UpdateParams, so it counts in the same frame. The charge grows by
    // torque / 100 a frame at the default step: 100 adds 1.0 and 21 adds 0.21.
    void Frame(float torque, float dt = 0.016f)
    {
        engine.m_fEng_Trq = torque;
        turbo.UpdateParams(dt);
        turbo.ProcessUpdate();
    }

    SFXCTL_Engine_CG engine;
    SFXCTL_Shifting shifting;
    CARSFX_Turbo turbo;
};

TEST_F(TurboSoundTest, ACarWithTheDefaultTurboHasNone)
{
    EXPECT_TRUE(turbo.m_bIsEnabled);
    EXPECT_NE(turbo.m_pTurboSplControl, nullptr) << "the spool starts silent";
    // A second object is set up from scratch, because the turbo in the fixture was already enabled
    // with the earlier turbo data. It gets no controllers, so InitSFX has to manage without them.
    CARSFX_Turbo none;
    state.mTurboInfo = Attrib::Gen::turbosfx(careffects::Coll(Attrib::Gen::turbosfx::ClassKey(), "default"), 0);
    Bind(none);
    none.InitSFX();
    EXPECT_FALSE(none.m_bIsEnabled);
    EXPECT_EQ(none.m_pTurboSplControl, nullptr);
}

TEST_F(TurboSoundTest, TorqueOfExactlyTwentyNeitherSpoolsNorBlowsOff)
{
    // Both comparisons are strict. Spooling starts above 20 and blow-off below 20, so exactly 20
    // leaves the state as it was, whichever state that is.
    Frame(20.0f);
    EXPECT_EQ(turbo.eTurboState, SFXTURBO_NONE);
    EXPECT_EQ(turbo.SpoolCharge, 0.0f);
    Frame(21.0f);
    EXPECT_EQ(turbo.eTurboState, SFXTURBO_SPOOLING);
    EXPECT_FLOAT_EQ(turbo.SpoolCharge, 0.21f);
    Frame(20.0f);
    EXPECT_EQ(turbo.eTurboState, SFXTURBO_SPOOLING) << "20 is not below 20";
    EXPECT_EQ(turbo.m_pTurboBlowoffControl, nullptr);
    Frame(19.0f);
    EXPECT_EQ(turbo.eTurboState, SFXTURBO_BLOWOFF);
}

TEST_F(TurboSoundTest, AFullSpoolBlowsOffLargeAndAPartOneSmall)
{
    // Ten frames charge 10.0, which falls to 9.8, or 98 %, when the load drops: 30000 * 0.98 =
    // 29400. Five frames leave 4.8, or 48 %, and the small sound scales from 10000: 4800.
    const struct {
        int frames;  // at torque 100: one unit of the 10 a frame
        int volume;
        bool large;
    } cases[] = {{10, 29400, true}, {5, 4800, false}};  // the charge falls 0.2 on the frame the load drops
    for (const auto& c : cases) {
        for (int i = 0; i < c.frames; ++i) Frame(100.0f);
        Frame(0.0f);
        EXPECT_EQ(turbo.eTurboState, SFXTURBO_BLOWOFF);
        EXPECT_NEAR(turbo.BlowoffVol, c.volume, 1) << c.frames;
        if (c.large) {
            // Either of the two large sounds is accepted; the small one has a single id.
            EXPECT_TRUE(turbo.BlowoffID == 2 || turbo.BlowoffID == 3) << turbo.BlowoffID;
        } else {
            EXPECT_EQ(turbo.BlowoffID, 1);
        }
        EXPECT_EQ(turbo.SpoolCharge, 0.0f) << "the spool starts again from nothing";
        // Puts the turbo back to rest by hand, so that the next case does not begin inside this
        // blow-off.
        turbo.StopBlowOff();
        turbo.eTurboState = SFXTURBO_NONE;
    }
}

TEST_F(TurboSoundTest, BackOnTheThrottleCutsTheBlowOffOver150MsExceptDuringAShift)
{
    for (const bool shiftingNow : {false, true}) {
        for (int i = 0; i < 10; ++i) Frame(100.0f);
        Frame(0.0f);
        ASSERT_NE(turbo.m_pTurboBlowoffControl, nullptr);
        // Without this the blow-off would count as ended and be released, and the cut could not be
        // observed.
        Sounding(turbo.m_pTurboBlowoffControl, true);
        shifting.eShiftState = shiftingNow ? SHFT_UP_ENGAGING : SHFT_NONE;
        // The torque stays at 0, so the throttle alone has to bring on the cut.
        state.fTrottle = 50.0f;
        Frame(0.0f, 0.075f);  // the cut starts
        // The first frame only starts the ramp; this one moves it by 0.075 of 0.15 s, from 1.0 to
        // 0.5.
        Frame(0.0f, 0.075f);
        if (shiftingNow) {
            EXPECT_EQ(turbo.m_BlowoffRampDown.CurValue, 1.0f);
            EXPECT_NE(turbo.m_pTurboBlowoffControl, nullptr);
            // During a shift the blow-off is not cut, so it goes only when its own sound ends.
            Sounding(turbo.m_pTurboBlowoffControl, false);
            Frame(0.0f);
        } else {
            ASSERT_NE(turbo.m_pTurboBlowoffControl, nullptr);
            EXPECT_NEAR(turbo.m_BlowoffRampDown.CurValue, 0.5f, 1e-4);
            EXPECT_EQ(turbo.m_pTurboBlowoffControl->mData.volume, static_cast<int>(turbo.BlowoffVol * 32767 >> 15) / 2);
            // 0.075 + 0.08 = 0.155 s, just past the end of the ramp.
            Frame(0.0f, 0.08f);
            EXPECT_EQ(turbo.m_pTurboBlowoffControl, nullptr) << "faded out and stopped";
        }
        EXPECT_EQ(turbo.m_pTurboBlowoffControl, nullptr);
        // Throttle and shift state go back to rest, and one frame without load returns the turbo
        // to SFXTURBO_NONE for the second pass.
        state.fTrottle = 0.0f;
        shifting.eShiftState = SHFT_NONE;
        Frame(0.0f);
        EXPECT_EQ(turbo.eTurboState, SFXTURBO_NONE);
    }
}

TEST_F(TurboSoundTest, AtIdleTheSpoolIsCappedAtFortyPercentAndItsDuckStaysFlat)
{
    state.PhysRPM = 1000.0f;
    // Thirty frames at torque 100 would add 30 units; the cap holds the charge at 4.0, 40 % of the
    // full 10. Since the peak is never reached, the volume must not start to duck.
    for (int i = 0; i < 30; ++i) {
        Frame(100.0f);
        EXPECT_LE(turbo.SpoolCharge, 4.0f);
        EXPECT_GE(turbo.vol_Spool, 30000 - 1) << "the duck's first stage: " << i;
    }
    EXPECT_FLOAT_EQ(turbo.SpoolPercent, 0.4f);
    state.PhysRPM = 1100.0f;
    // From 4.0 the charge needs six more frames to reach 10.0; the other four show that it stops
    // there.
    for (int i = 0; i < 10; ++i) Frame(100.0f);
    EXPECT_FLOAT_EQ(turbo.SpoolCharge, 10.0f) << "the whole charge from 1100 RPM";
    EXPECT_TRUE(turbo.bReachedPeak);
    // 200 * 0.016 = 3.2 s, long enough for the duck to finish. Entry 307 is a factor of about
    // 0.587, so 30000 ends near 17600.
    for (int i = 0; i < 200; ++i) Frame(100.0f, 0.016f);
    EXPECT_EQ(turbo.vol_Spool, carsfx::Mul15(30000, carsfx::g_nArrayCosTable[307])) << "about 59 % at the duck's end";
    EXPECT_EQ(turbo.m_pTurboSplControl->mData.pSI, 1024);
}

// Nitrous needs no controller here: its sound follows the car's NOS flags, the kind of car in the
// state and any running cinematic.
struct NitrousSoundTest : CarEffectFixture {
    void SetUp() override
    {
        CarEffectFixture::SetUp();
        Bind(nitrous);
        nitrous.InitSFX();
    }
    void TearDown() override
    {
        nitrous.Destroy();
        CarEffectFixture::TearDown();
    }
    CARSFX_Nitrous nitrous;
};

TEST_F(NitrousSoundTest, OnlyThePlayersCarIsHeardAndACinematicKeepsItsInputsAtZero)
{
    // The flag is raised for the AI car first, so the missing sound is due to the kind of car and
    // not to a missing request.
    car.mEngine.mNOSFlag = 1;
    state.m_eStateType = eMM_AIRACECAR;
    nitrous.UpdateParams(0.016f);
    EXPECT_EQ(nitrous.m_NitrousControl, nullptr);
    EXPECT_EQ(nitrous.eNitrousState, SFX_NITROUS_NONE);

    state.m_eStateType = eMM_PLAYERCAR;
    nitrous.UpdateParams(0.016f);
    ASSERT_NE(nitrous.m_NitrousControl, nullptr);
    EXPECT_EQ(inputs[1], 32767);
    Sounding(nitrous.m_NitrousControl, true);
    // Dropping the flag only asks the sound to stop: the instance stays, with nIT_STOP set, until
    // it has ended and ProcessUpdate releases it.
    car.mEngine.mNOSFlag = 0;
    nitrous.UpdateParams(0.016f);
    EXPECT_EQ(nitrous.m_NitrousControl->mData.nIT_STOP, 1);
    EXPECT_EQ(inputs[1], 0);
    Sounding(nitrous.m_NitrousControl, false);
    nitrous.ProcessUpdate();
    EXPECT_EQ(nitrous.m_NitrousControl, nullptr) << "released once its sound ended";

    {
        UCOM::Object owner(1);
        // The stub's lifetime is the cinematic: it counts as running only inside this block.
        Stubs::StubNIS cinematic(&owner);
        car.mEngine.mNOSFlag = 1;
        car.mNosEmptyFlag = true;
        nitrous.UpdateParams(0.016f);
        EXPECT_NE(nitrous.m_NitrousPurge, nullptr);
        // The empty flag is consumed and the purge sound is made during a cinematic as well; only
        // the mixer inputs are held at 0.
        EXPECT_FALSE(car.mNosEmptyFlag);
        EXPECT_EQ(inputs[1], 0);
        EXPECT_EQ(inputs[2], 0);
        // ProcessUpdate must not raise the input again after UpdateParams has held it down.
        nitrous.ProcessUpdate();
        EXPECT_EQ(inputs[1], 0);
    }
}

}  // namespace
