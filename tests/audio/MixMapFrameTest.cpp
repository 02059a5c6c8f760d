// A built map's frame: master channel sums and presets, 3D roll-off and
// Doppler, and the envelopes of event controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "audio/MixerTestSupport.h"
#include "audio/mixer/ZYLMixMapState.h"
#include "audio/mixer/ZYLMixShape.h"

using Morvex::DMixIO;
using namespace Morvex;

namespace {

const unsigned kLevel = MixObj(eMM_MAIN, 1, 0);   // a game value read as a level
const unsigned kSound = MixObj(eMM_MAIN, 2, 0);   // the destination object

// Feeds one game value to five master channels that write slots 0 to 4 of the same object, then
// compares the packed words after a frame. The table pushes the value past the presets' limits:
// pitch stops at -4800 and 2400 cents, frequency tops out at 25000, azimuth stays within 0 to
// 25000, and the two gains reach no higher than 32767.
TEST(MixMapFrame, MasterChannelsSumAndTheirPresetsWriteLimitedValues)
{
    MixerHarness h;
    h.mixer.mCopies[eMM_MAIN] = 1;
    MixMapWriter w;
    MixMapWriter::State main;
    main.index = eMM_MAIN;
    main.masterChannels.push_back(MixMaster(kSound, {kLevel}, DMixIO::DMX_VOL, 0, 500));
    main.masterChannels.push_back(MixMaster(kSound, {kLevel}, DMixIO::DMX_PITCH, 1));
    main.masterChannels.push_back(MixMaster(kSound, {kLevel}, DMixIO::DMX_FREQ, 2));
    main.masterChannels.push_back(MixMaster(kSound, {kLevel}, DMixIO::DMX_AZIM, 3));
    main.masterChannels.push_back(MixMaster(kSound, {kLevel}, DMixIO::DMX_DEPTH, 4, 0, -600));
    w.states.push_back(main);
    ASSERT_TRUE(h.Build(w));
    DMixIO& in = h.IO(kLevel);
    DMixIO& out = h.IO(kSound);
    // Two outputs share a word, the even slot in the low 16 bits and the odd one in the high 16,
    // so slots 0 to 4 are read from words 0 to 2.
    const int* words = out.GetDMixOutputPtr();
    ASSERT_NE(words, nullptr);
    const stMasterMixChUniqueData& volume = *h.mixer.Map()->GetStateCopy(eMM_MAIN, 0)->GetMasterMixChProc(0, 0)->pMixChData_U;
    struct Case {
        int level;
        int volume, pitchWord, freq, azim, depth;
    };
    // At level -1200 the volume channel adds its base of 500 and gives -700, and the depth channel
    // adds -600 and gives -1800. The pitch word is -1200 in 16 bits, 0xFB50, and an octave down
    // halves 25000 to 12500. 0xED40 is likewise -4800, the lower pitch limit.
    const Case cases[] = {
        // A silent input silences the channel whatever its base level.
        {-10000, 0, 0xED40, int(25000 * ZYLMixShape::GetPitchMultFromCents(-10000)), 0, 0},
        {-6000, ZYLMixShape::GetQ15FromHundredthsdB(-5500), 0xED40, int(25000 * ZYLMixShape::GetPitchMultFromCents(-6000)), 0,
         ZYLMixShape::GetQ15FromHundredthsdB(-6600)},
        {-1200, ZYLMixShape::GetQ15FromHundredthsdB(-700), 0xFB50, 12500, 0, ZYLMixShape::GetQ15FromHundredthsdB(-1800)},
        {0, 32767, 0, 25000, 0, ZYLMixShape::GetQ15FromHundredthsdB(-600)},
        {3000, 32767, 2400, 25000, 3000, 32767},
        {30000, 32767, 2400, 25000, 25000, 32767},
    };
    for (const Case& c : cases) {
        in.SetDMixInput(0, c.level);
        h.Frame();
        EXPECT_EQ(words[0] & 0xFFFF, c.volume) << c.level;
        // The cast to unsigned makes the shift fill with zeros. A negative pitch sets the word's
        // top bit, and a signed shift would spread it and never equal 0xFB50.
        EXPECT_EQ(static_cast<unsigned>(words[0]) >> 16, static_cast<unsigned>(c.pitchWord)) << c.level;
        EXPECT_EQ(words[1] & 0xFFFF, c.freq) << c.level;
        EXPECT_EQ(static_cast<unsigned>(words[1]) >> 16, static_cast<unsigned>(c.azim)) << c.level;
        EXPECT_EQ(words[2] & 0xFFFF, c.depth) << c.level;
        EXPECT_EQ(words[15], 1);
        // Output holds the sum before the preset limits it: level 30000 leaves 30500 here although
        // the written volume is 32767. Silence is not summed, so -10000 stays -10000 and does not
        // become -9500.
        EXPECT_EQ(volume.Output, c.level == -10000 ? -10000 : 500 + c.level) << "base level 500";
    }
}

// The sum is clamped once, after adding: 150 + 150 is 300 and comes out as 200, and -2500 twice is
// -5000 and comes out as -3000. Reading it through a pitch channel works because both limits lie
// inside the pitch preset's own -4800 to 2400, so that preset changes nothing.
TEST(MixMapFrame, SubChannelsSumTheirInputsWithinTheirLimits)
{
    MixerHarness h;
    h.mixer.mCopies[eMM_MAIN] = 1;
    MixMapWriter w;
    MixMapWriter::State main;
    main.index = eMM_MAIN;
    MixMapWriter::SubChannel sub;
    sub.upper = 200;
    sub.lower = -3000;
    sub.inputs = {MixObj(eMM_MAIN, 1, 0), MixObj(eMM_MAIN, 1, 1)};
    main.subChannels.push_back(sub);
    main.masterChannels.push_back(MixMaster(kSound, {MixElem(DMIXID_MIXCH, eMM_MAIN, 0) | (1u << 28)}, DMixIO::DMX_PITCH, 0));
    w.states.push_back(main);
    ASSERT_TRUE(h.Build(w));
    const struct {
        int a, b, sum;
    } cases[] = {{-100, -250, -350}, {150, 150, 200}, {-2500, -2500, -3000}, {0, 0, 0}};
    for (const auto& c : cases) {
        h.IO(kLevel).SetDMixInput(0, c.a);
        h.IO(kLevel).SetDMixInput(1, c.b);
        h.Frame();
        // The cast to short restores the sign of the 16-bit value; without it -350 would read as
        // 65186.
        EXPECT_EQ(static_cast<short>(h.IO(kSound).GetDMixOutputPtr()[0] & 0xFFFF), c.sum) << c.a << " + " << c.b;
    }
}

// One 3D control of the player car over a controller: boundary 0 from 10
// to 110 units, boundary 1 from 0 to 1000, both falling linearly.
MixMapWriter ThreeDMap(int dopplerVelocity, int distanceSource)
{
    MixMapWriter w;
    MixMapWriter::State car;
    car.index = eMM_PLAYERCAR;
    MixMapWriter::Control3D c;
    c.controller = MixCtl(eMM_PLAYERCAR, 0, 0);
    MixMapWriter::CameraEntry e;
    e.distanceSource = distanceSource;
    e.dopplerVelocity = dopplerVelocity;
    // Boundaries 2 and 3 test the edges: 2 starts and ends at 50, so it has no range to divide by,
    // and 3 runs from 50 to 60. These are whole units, while the distance inputs are in
    // hundredths, so an input of 6000 is 60 units.
    const int mins[4] = {10, 0, 50, 50}, maxs[4] = {110, 1000, 50, 60};
    for (int k = 0; k < 4; ++k) {
        e.curves[k] = SHAPE_DWN_LINEAR;
        e.minDistance[k] = mins[k];
        e.maxDistance[k] = maxs[k];
    }
    c.cameras.push_back(e);
    // Copied after the curves are filled in, so the bumper entry differs from the default one in
    // its camera and in the end of boundary 0 alone.
    MixMapWriter::CameraEntry bumper = e;
    bumper.camera = DMIX_ZYL_BUMPER_CAM;
    bumper.maxDistance[0] = 20;
    c.cameras.push_back(bumper);
    car.controls3D.push_back(c);
    const unsigned threeD = MixElem(DMIXID_3DMIXCTL, eMM_PLAYERCAR, 0);
    car.masterChannels.push_back(MixMaster(MixObj(eMM_PLAYERCAR, 1, 0), {threeD}, DMixIO::DMX_VOL, 0, 0, 0, 0));
    // The control's own azimuth passed through to slot 1.
    car.masterChannels.push_back(MixMaster(MixObj(eMM_PLAYERCAR, 1, 0), {threeD}, DMixIO::DMX_AZIM, 1, 0, 0, 0));
    // back() is the azimuth channel just added, so this has to come before another push_back. Both
    // channels take the same 3D control as input, and this flag makes the second one pass on its
    // azimuth instead of its roll-off.
    car.masterChannels.back().presets[0].azimuth = true;
    w.states.push_back(car);
    return w;
}

// Boundaries sit a quarter turn (0x4000) apart, and an azimuth between two of them blends their
// roll-offs. Each case sets the on flag in slot 15, the distance in slot 1 and the azimuth in slot
// 3 before running the frame.
TEST(MixMapFrame, ThreeDRolloffByDistanceAzimuthAndCamera)
{
    MixerHarness h;
    h.mixer.mCopies[eMM_PLAYERCAR] = 1;
    ASSERT_TRUE(h.Build(ThreeDMap(0, 0)));
    DMixIO& ctl = h.IO(MixCtl(eMM_PLAYERCAR, 0, 0));
    const st3DMixCtlUniqueData& u = *h.mixer.Map()->m_3DUnique.pData;
    // Places a distance within a boundary's range as 0 to 32767, clamped at both ends. For 60
    // units, 10 to 110 gives 16383 and 0 to 1000 gives 1966.
    auto x = [](int d, int lo, int hi) { return int(32767.0f * (float(std::min(std::max(d, lo), hi) - lo) / float(hi - lo))); };
    const int a60 = ZYLMixShape::GetCurveOutput(SHAPE_DWN_LINEAR, x(60, 10, 110));
    const int b60 = ZYLMixShape::GetCurveOutput(SHAPE_DWN_LINEAR, x(60, 0, 1000));
    struct Case {
        const char* what;
        int on, distance, azimuth;
        int q15;
    };
    // Azimuth 0x2000 is half of the first quarter turn, so boundary 1 weighs 0x4000 and boundary 0
    // the rest of 32767. Each product is shifted down on its own before the two are added, and the
    // expected value must round the same way.
    const Case cases[] = {
        {"position data off, in range", 0, 6000, 0, 0},
        {"beyond both maxima", 1, 200000, 0, 0},
        {"below both minima", 1, 0, 0, 32767},
        {"on boundary 0 alone", 1, 6000, 0, a60},
        {"half way to boundary 1", 1, 6000, 0x2000, (a60 * (32767 - 0x4000) >> 15) + (b60 * 0x4000 >> 15)},
        // Boundary 2 has no range: full at or below it, off beyond.
        {"a boundary without range, at it", 1, 5000, 0x8000, 32767},
        {"a boundary without range, beyond", 1, 5500, 0x8000, 0},
    };
    for (const Case& c : cases) {
        ctl.SetDMixInput(15, c.on);
        ctl.SetDMixInput(1, c.distance);
        ctl.SetDMixInput(3, c.azimuth);
        h.Frame();
        EXPECT_EQ(u.q15Rolloff, c.q15) << c.what;
        EXPECT_EQ(u.dBRolloff, ZYLMixShape::GetdBFromQ15(c.q15)) << c.what;
        EXPECT_EQ(h.IO(MixObj(eMM_PLAYERCAR, 1, 0)).GetDMixOutput(1, DMixIO::DMX_AZIM), c.on ? c.azimuth : 0) << c.what;
    }
    // The volume preset adds the roll-off to the channel's level.
    ctl.SetDMixInput(15, 1);
    ctl.SetDMixInput(1, 6000);
    ctl.SetDMixInput(3, 0);
    h.Frame();
    // The roll-off reaches the volume as hundredths of a dB, so the expected value makes the same
    // trip from Q15 to dB and back; comparing with a60 directly could miss by the tables'
    // rounding.
    EXPECT_EQ(h.IO(MixObj(eMM_PLAYERCAR, 1, 0)).GetDMixOutput(0, DMixIO::DMX_VOL),
              ZYLMixShape::GetQ15FromHundredthsdB(ZYLMixShape::GetdBFromQ15(a60)));
    // The bumper camera's entry has boundary 0 end at 20 units.
    h.mixer.SetCameraState(DMIX_ZYL_BUMPER_CAM);
    h.Frame();
    // At 60 units the distance is past the bumper entry's end of 20, so the curve is read at its
    // last point.
    EXPECT_EQ(u.q15Rolloff, ZYLMixShape::GetCurveOutput(SHAPE_DWN_LINEAR, 32767));
    h.mixer.SetCameraState(DMIX_ZYL_NIS_CAM);  // no entry: the default camera's
    h.Frame();
    EXPECT_EQ(u.q15Rolloff, a60);
}

TEST(MixMapFrame, AThreeDControllerIdWithSlotBitsStillReadsItsWholeBlock)
{
    MixerHarness h;
    h.mixer.mCopies[eMM_PLAYERCAR] = 1;
    MixMapWriter w = ThreeDMap(0, 0);
    // Puts a slot number into the controller id before the map is built. If the inputs were taken
    // from that slot on, the distance, azimuth and on flag would all be read five slots too far
    // along.
    w.states[0].controls3D[0].controller |= 5;
    ASSERT_TRUE(h.Build(w));
    DMixIO& ctl = h.IO(MixCtl(eMM_PLAYERCAR, 0, 0));
    ctl.SetDMixInput(15, 1);
    ctl.SetDMixInput(1, 500);  // below both minima
    h.Frame();
    EXPECT_EQ(h.mixer.Map()->m_3DUnique.pData->pInputs, ctl.GetDMixInputPtr());
    EXPECT_EQ(h.mixer.Map()->m_3DUnique.pData->q15Rolloff, 32767);
}

// Doppler eases towards its target by a truncated fifth of the remaining distance per frame. The
// target is 340 / (340 - 34), about 182 cents, so the first steps are 36, 29 and 23, reaching 88.
TEST(MixMapFrame, DopplerMovesAFifthOfTheWayAndAPassByResetsIt)
{
    MixerHarness h;
    h.mixer.mCopies[eMM_PLAYERCAR] = 1;
    ASSERT_TRUE(h.Build(ThreeDMap(340, 1)));
    DMixIO& ctl = h.IO(MixCtl(eMM_PLAYERCAR, 0, 0));
    const st3DMixCtlUniqueData& u = *h.mixer.Map()->m_3DUnique.pData;
    ctl.SetDMixInput(0, 5000);    // distance from slot 0
    ctl.SetDMixInput(13, -3400);  // closing at 34 units a second
    ctl.SetDMixInput(15, 0);
    h.Frame();
    EXPECT_EQ(u.DopplerCents, 0) << "no Doppler while the position data are off";
    ctl.SetDMixInput(15, 1);
    const int target = ZYLMixShape::GetCentsFromPitchMult(340.0f / 306.0f);
    ASSERT_GT(target, 100);
    int want = 0;
    for (int frame = 0; frame < 3; ++frame) {
        h.Frame();
        // Truncates at each step, as the mixer's whole cents do; a running float would drift from
        // the expected values.
        want += int(0.2f * float(target - want));
        EXPECT_EQ(u.DopplerCents, want) << "frame " << frame;
    }
    // The top bit is the pass-by flag and the low bit keeps the position data on. For this frame
    // the target becomes 0 although the closing speed is unchanged, so the value eases from 88 to
    // 71 rather than jumping.
    ctl.SetDMixInput(15, static_cast<int>(0x80000001u));
    h.Frame();
    want += int(0.2f * float(0 - want));
    EXPECT_EQ(u.DopplerCents, want);
    EXPECT_EQ(ctl.GetDMixInput(15), 1) << "the pass-by flag is cleared";
}

// Event controls on one trigger, read as levels.
struct EnvelopeRun {
    // Takes the event by value and overwrites its trigger and level mode, so a test sets the
    // envelope's shape and leaves the wiring to this constructor.
    explicit EnvelopeRun(MixMapWriter::Event e, bool levelMode = true)
    {
        h.mixer.mCopies[eMM_MAIN] = 1;
        MixMapWriter w;
        MixMapWriter::State main;
        main.index = eMM_MAIN;
        e.trigger = kLevel;
        e.levelMode = levelMode;
        main.events.push_back(e);
        main.masterChannels.push_back(MixMaster(kSound, {kLevel}, 0, 0));  // names the trigger's object
        w.states.push_back(main);
        // Kept as a member because gtest's fatal assertions cannot be used in a constructor; the
        // tests assert it before their first Step.
        built = h.Build(w);
        u = h.mixer.Map()->m_EvtUnique.pData;
    }
    // Runs exactly one frame with the given trigger and returns the envelope's level from 0 to
    // 32767, so the number of calls is the elapsed time in frames.
    int Step(int trigger)
    {
        h.IO(kLevel).SetDMixInput(0, trigger);
        h.Frame();
        return u->qoutput;
    }
    MixerHarness h;
    bool built = false;
    stEvtMixCtlUniqueData* u = nullptr;
};

// Times are in sixtieths of a second, about one frame each: a sustain of 10 lasts about 167 ms.
// The decay time is not set here, so an ADSR test has to fill it in.
MixMapWriter::Event Envelope(int type, int attack, int sustain, int release, bool gated, bool retrigger = false)
{
    MixMapWriter::Event e;
    e.envelope = type;
    e.attack = attack;
    e.sustain = sustain;
    e.release = release;
    e.gated = gated;
    e.retrigger = retrigger;
    // Rising curves, as the attack and the ASR and ADSR releases are written for.
    e.attackCurve = e.decayCurve = e.releaseCurve = SHAPE_UP_LINEAR;
    return e;
}

TEST(MixMapFrame, GatedEnvelopesHoldWhileTriggeredAndReleaseOverTheirReleaseTime)
{
    EnvelopeRun r(Envelope(DMENV_ASR, 2, 0, 6, true));
    ASSERT_TRUE(r.built);
    EXPECT_EQ(r.Step(0), 0);
    EXPECT_EQ(r.u->output, -10000) << "a level-mode envelope at rest is silent";
    EXPECT_LT(r.Step(1), 32767) << "the attack starts in the trigger's frame";
    // Far longer than the two-frame attack, to show that the level holds for as long as the
    // trigger does. The sustain time of 0 plays no part when gated.
    for (int i = 0; i < 100; ++i) r.Step(1);
    EXPECT_EQ(r.u->qoutput, 32767);
    EXPECT_EQ(r.u->eCurrentStage, eEnvelopeStage_Sustain);
    EXPECT_EQ(r.u->msStageElapsed, 0.0f) << "a gated sustain keeps no time";
    int previous = 32767, frames = 0;
    // The cap of 20 frames turns an envelope that never ends into a failed count instead of an
    // endless loop.
    while (r.u->eCurrentStage != eEnvelopeStage_Off && frames < 20) {
        const int level = r.Step(0);
        EXPECT_LE(level, previous);
        previous = level;
        ++frames;
    }
    EXPECT_NEAR(frames, 7, 1) << "six frames of release after the one it starts in";
    EXPECT_EQ(r.u->qoutput, 0);
}

TEST(MixMapFrame, ANonGatedSustainEndsOnTimeAndARetriggerRestartsFromThePresentLevel)
{
    EnvelopeRun plain(Envelope(DMENV_ASR, 1, 10, 30, false, false));
    ASSERT_TRUE(plain.built);
    int full = 0;
    // One frame of attack and about ten of sustain leave a few of these 15 for the release, which
    // at 30 frames is still running when the stage is checked.
    for (int i = 0; i < 15; ++i)
        if (plain.Step(1) == 32767) ++full;
    EXPECT_GE(full, 9) << "about 167 ms at full level";
    EXPECT_LE(full, 12);
    EXPECT_EQ(plain.u->eCurrentStage, eEnvelopeStage_Release) << "releases although triggered";
    plain.Step(1);
    EXPECT_EQ(plain.u->eCurrentStage, eEnvelopeStage_Release) << "without bit 10 a trigger changes nothing";

    EnvelopeRun r(Envelope(DMENV_ASR, 1, 10, 30, false, true));
    ASSERT_TRUE(r.built);
    r.Step(1);
    // The trigger is dropped after one frame, yet the envelope runs on through its sustain into
    // the release, since it is not gated. The next Step(1) is therefore a fresh trigger.
    for (int i = 0; i < 14; ++i) r.Step(0);
    ASSERT_EQ(r.u->eCurrentStage, eEnvelopeStage_Release);
    const int released = r.u->qoutput;
    ASSERT_LT(released, 32767);
    r.Step(1);
    EXPECT_EQ(r.u->eCurrentStage, eEnvelopeStage_Attack);
    // The new attack starts from the level the release had reached, so the sound does not drop to
    // zero first.
    EXPECT_EQ(r.u->qStart, released);
    EXPECT_GE(r.u->qoutput, released);
}

TEST(MixMapFrame, AnAREnvelopeStillTriggeredStartsAgainTheFrameAfterItEnds)
{
    MixMapWriter::Event e = Envelope(DMENV_AR, 2, 0, 3, false);
    e.releaseCurve = SHAPE_DWN_LINEAR;  // an AR release is written for falling curves
    EnvelopeRun r(e);
    ASSERT_TRUE(r.built);
    int peak = 0, frames = 0;
    bool released = false;
    // Steps before testing, because the stage is also Off before the first trigger and a plain
    // while loop would never start.
    do {
        peak = std::max(peak, r.Step(1));
        released |= r.u->eCurrentStage == eEnvelopeStage_Release;
        ++frames;
    } while (r.u->eCurrentStage != eEnvelopeStage_Off && frames < 20);
    EXPECT_EQ(peak, 32767);
    EXPECT_TRUE(released) << "releases at once, triggered or not";
    ASSERT_EQ(r.u->eCurrentStage, eEnvelopeStage_Off);
    r.Step(1);
    EXPECT_EQ(r.u->eCurrentStage, eEnvelopeStage_Attack);
}

// The output is the swing times the level over 32768, so 600 at 32767 is 599.98 and reads as 599.
// A scale of 16384 halves the swing, taking -1200 to -600.
TEST(MixMapFrame, EventOutputsMoveBetweenZeroAndTheirSwingAndTakeTheirScales)
{
    // A gated ASR held at full level moves its output by its whole swing.
    const struct {
        int swing;
        bool scaled;
        int full;
    } cases[] = {{-1200, false, -1200}, {600, false, 599}, {-1200, true, -600}};
    for (const auto& c : cases) {
        MixMapWriter::Event e = Envelope(DMENV_ASR, 1, 0, 1, true);
        e.swing = c.swing;
        if (c.scaled) e.scales = {MixObj(eMM_MAIN, 3, 0)};  // a game value at one half
        EnvelopeRun r(e, false);
        ASSERT_TRUE(r.built);
        r.h.IO(MixObj(eMM_MAIN, 3, 0)).SetDMixInput(0, 16384);
        for (int i = 0; i < 5; ++i) r.Step(1);
        ASSERT_EQ(r.u->qoutput, 32767);
        EXPECT_NEAR(r.u->output, c.full, 3) << c.swing << (c.scaled ? " scaled" : "");
    }
}

TEST(MixMapFrame, AGatedADSRLosingItsTriggerInADecayOfNoLengthEndsCleanly)
{
    MixMapWriter::Event e = Envelope(DMENV_ADSR, 1, 0, 4, true);
    e.decay = 0;
    e.sustainLevel = 16384;
    EnvelopeRun r(e);
    ASSERT_TRUE(r.built);
    // Stops on the frame that enters the decay, so that the next step takes the trigger away
    // inside it. The assertion below catches the loop running out first.
    for (int i = 0; i < 5 && r.u->eCurrentStage != eEnvelopeStage_Decay; ++i) r.Step(1);
    ASSERT_EQ(r.u->eCurrentStage, eEnvelopeStage_Decay);
    // One untriggered frame goes straight to Off at level 0, without the four frames of release
    // the envelope is given.
    r.Step(0);
    EXPECT_EQ(r.u->eCurrentStage, eEnvelopeStage_Off) << "its release starts at its end";
    EXPECT_EQ(r.u->qoutput, 0);
}

}  // namespace
