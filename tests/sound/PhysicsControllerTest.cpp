// The physics controller: throttle and accelerating flag, the physics RPM
// scale, its own mixer inputs, and the replay of cinematic rev tracks with
// the rev manager that loads them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "events/EventSys.h"
#include "events/messages/Messages.h"

#include "lib/RevTrackWriter.h"
#include "sound/NIS_RevManager.h"
#include "sound/SndCamera.h"
#include "sound/ZubSound.h"
#include "sound/sfxctl/SFXCTL_Physics.h"
#include "support/DiscFolder.h"
#include "support/ScratchFolder.h"
#include "support/ThrowingAsserts.h"
#include "tests/sound/ControllerFixture.h"

namespace {

// Sets a car's engine, driveline and speed, runs the controller for a frame and reads what it
// wrote to the car state and to the mixer inputs. RevReplayTest adds a rev manager to the same
// fixture: the manager loads a track file into a numbered slot, and the controller replays the
// slot that the car's mNISCarID names, in place of the physics values. Frame lengths matter
// throughout, since the AI throttle hold and the replay clock both add up the time passed to
// UpdateParams.
struct PhysicsControllerTest : carsound::ControllerFixture {
    void SetUp() override
    {
        Wire(mPhysics, Sound::CONTEXT_PLAYER);
        mPhysics.InitSFX();
    }
    // Runs one frame of 1/30 s with throttle and RPM given as fractions from 0 to 1; the state
    // holds the throttle in percent, so 0.35 becomes 35.
    void Step(float throttle, float pct)
    {
        mCar.mEngine.mThrottle = throttle;
        mCar.mEngine.mRPMPct = pct;
        mPhysics.UpdateParams(1.0f / 30.0f);
    }
    SFXCTL_Physics mPhysics;
};

TEST_F(PhysicsControllerTest, AThrottleAbove30PercentAcceleratesAndTheRPMSpansItsScale)
{
    EXPECT_EQ(mState.m_pPhysicsCTL, &mPhysics) << "the state knows its physics controller";
    Step(0.20f, 0.0f);
    EXPECT_FALSE(mState.bIsAccelerating);
    Step(0.35f, 0.0f);
    EXPECT_TRUE(mState.bIsAccelerating);
    EXPECT_FLOAT_EQ(mState.fTrottle, 35.0f);
    // 0.3f is a hair above 30 % in single precision; the float below it is 30 % as the packet carries it.
    Step(0.29999998f, 0.0f);
    EXPECT_FALSE(mState.bIsAccelerating) << "30 % is not above the threshold";

    // RPM is 1000 + 9000 x pct with pct held to 0..1: 0.5 gives 5500, while -0.2 and 1.3 give the
    // ends of the scale.
    const struct {
        float pct, rpm;
    } cases[] = {{0.0f, 1000.0f}, {0.5f, 5500.0f}, {1.0f, 10000.0f}, {-0.2f, 1000.0f}, {1.3f, 10000.0f}};
    for (const auto& c : cases) {
        Step(0.0f, c.pct);
        EXPECT_FLOAT_EQ(mState.PhysRPM, c.rpm) << c.pct;
    }
    mCar.mEngine.mLoad = 0.75f;
    mCar.mDriveline.mGear = THIRD_GEAR;
    Step(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(mState.PhysTRQ, 0.75f);
    EXPECT_EQ(mState.CurGear, THIRD_GEAR);
    // The gear held before the change to third.
    EXPECT_EQ(mPhysics.m_LastGear, NEUTRAL);
}

TEST_F(PhysicsControllerTest, AnAICarsThrottleFollowsItsDesiredSpeedAndHoldsOffAfterSlowing)
{
    mCar.mControlSource = CONTROL_AI;
    // Each frame with a rising desired speed adds 50; the third would reach 150 but stops at 100.
    for (int i = 0; i < 3; ++i) {
        mCar.mDesiredSpeed += 1.0f;
        Step(0.0f, 0.0f);
    }
    EXPECT_FLOAT_EQ(mPhysics.m_fThrottle, 100.0f) << "50 a frame";
    mCar.mDesiredSpeed -= 5.0f;
    Step(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(mPhysics.m_fThrottle, 50.0f);
    // Steady again, but the hold of 0.5 s keeps the throttle off.
    for (int i = 0; i < 10; ++i) Step(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(mPhysics.m_fThrottle, 0.0f);
    // With the ten frames above this makes 30 frames, or 1 s. The 0.5 s hold ends after about 15
    // of them, and two more at 50 each bring the throttle back to full.
    for (int i = 0; i < 20; ++i) Step(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(mPhysics.m_fThrottle, 100.0f) << "the hold ran out";
}

TEST_F(PhysicsControllerTest, ItsMixerInputsScaleSpeedAndRPM)
{
    // Speeds are written in miles per hour and divided by 2.23699 to get metres per second. Input
    // 0 is full at 30 mph, so 15 mph gives 16383; input 3 is full at 140 mph, so 100 mph gives 100
    // / 140 x 32767 = 23405. Input 4 falls as RPM rises, and input 10 is the accelerating flag.
    const struct {
        float mps;  // forward speed
        float pct;
        bool accelerating;
        int in0, in3, in4, in10;
    } cases[] = {
        {0.0f, 0.0f, false, 0, 0, 32767, 0},
        {15.0f / 2.23699f, 0.5f, true, 16383, 3510, 16383, 32767},
        {100.0f / 2.23699f, 1.0f, false, 32767, 23405, 0, 0},
    };
    for (const auto& c : cases) {
        mCar.mVel0 = bVector3(c.mps, 0.0f, 0.0f);
        Step(c.accelerating ? 1.0f : 0.0f, c.pct);
        mPhysics.UpdateMixerOutputs();
        EXPECT_NEAR(mInputs[0], c.in0, 1) << c.mps;
        EXPECT_NEAR(mInputs[3], c.in3, 1) << c.mps;
        EXPECT_NEAR(mInputs[4], c.in4, 1) << c.pct;
        EXPECT_EQ(mInputs[10], c.in10);
        EXPECT_EQ(mInputs[5], 4 * 32767) << "four wheels down, not clamped";
    }
    // This input grows from frame to frame, and 3 x 16383 = 49149 is cut to 32767.
    EXPECT_EQ(mInputs[6], 32767) << "16383 a frame, three frames";
}

// ---- Rev replay -----------------------------------------------------------------------

sNISRevvingPoint Point(float time, float rpm, float gear)
{
    // Derives the remaining fields from the RPM: 4000 gives 40 for both hundredths and sets the
    // flag, while exactly 3000 leaves it clear.
    return sNISRevvingPoint{time, rpm, rpm / 100.0f, rpm > 3000.0f, gear, rpm / 100.0f};
}

// The rev folder of the disc: two-point, one-point and three-point tracks.
const ScratchFolder& RevDisc()
{
    static ScratchFolder sFolder;
    // The lambda runs on the first call only, so every test shares one folder, one set of files
    // and one mount. Tracks are later loaded by bare name: "two" stands for
    // sound/NISRevData/two.bin.
    static bool sMounted = [] {
        std::filesystem::create_directories(sFolder.File("sound/NISRevData"));
        const auto write = [](const char* name, const std::vector<sNISRevvingPoint>& points) {
            const std::vector<unsigned char> bytes = RevTrackWriter::Write(points);
            std::ofstream(sFolder.File(name), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        };
        write("sound/NISRevData/two.bin", {Point(0.1f, 2000.0f, 2.0f), Point(0.2f, 4000.0f, 3.0f)});
        write("sound/NISRevData/one.bin", {Point(0.0f, 2000.0f, 2.0f)});
        write("sound/NISRevData/three.bin",
              {Point(0.1f, 2000.0f, 2.0f), Point(0.2f, 3000.0f, 3.0f), Point(0.3f, 6000.0f, 4.0f)});
        return MountDiscFolder(sFolder.File("").c_str());
    }();
    EXPECT_TRUE(sMounted);
    return sFolder;
}

// Puts the car in the situation in which the controller replays tracks: an AI racer, the game flow
// entry set, and track slot 0 assigned. The game flow entry is global, so TearDown clears it for
// the tests that follow.
struct RevReplayTest : PhysicsControllerTest {
    void SetUp() override
    {
        RevDisc();
        PhysicsControllerTest::SetUp();
        mCar.mContext = Sound::CONTEXT_AIRACER;  // the staging revs replay AI racers
        GameFlowSndState[3] = 1;
        mCar.mNISCarID = 0;
        mCar.mEngine.mRPMPct = 0.0f;
    }
    void TearDown() override { GameFlowSndState[3] = 0; }
    // Adds 0.04 s to the replay clock, so point times of 0.1, 0.2 and 0.3 s fall between frames.
    void Frame() { mPhysics.UpdateParams(0.04f); }

    NIS_RevManager mRevs;
};

TEST_F(RevReplayTest, ATwoPointTrackReplaysAndWritesItsLastPointOnceMorePastTheEnd)
{
    mRevs.LoadRevvingFile("two", 0);
    ASSERT_TRUE(mRevs.IsInitialized);
    EXPECT_EQ(mRevs.mEngineDataSet[0].NumPoints, 2) << "48 bytes";
    // The physics would give 10000 RPM here, so the 2000 read below can only come from the track.
    mCar.mEngine.mRPMPct = 1.0f;
    Frame();
    Frame();  // the clock at 0.04 s, then 0.08 s: before the first point
    EXPECT_EQ(mPhysics.eCurNisRevingState, NIS_PATTERN_ON);
    EXPECT_FLOAT_EQ(mState.PhysRPM, 2000.0f) << "the track, not the physics";
    // Gears in a track count from reverse, so the point's 2 is first gear and 3 is second.
    EXPECT_EQ(mState.CurGear, FIRST_GEAR);
    EXPECT_FALSE(mState.bIsAccelerating);
    Frame();  // 0.12 s: the first point not earlier is the last, and the replay sits one ahead of it
    EXPECT_EQ(mPhysics.eCurNisRevingState, NIS_OFF);
    EXPECT_EQ(mPhysics.mTmpCtn, 2);
    EXPECT_FLOAT_EQ(mState.PhysRPM, 2000.0f) << "the last RPM read";
    EXPECT_EQ(mState.CurGear, SECOND_GEAR) << "the last point's gear";
    EXPECT_FLOAT_EQ(mState.fTrottle, 40.0f);
    EXPECT_TRUE(mState.bIsAccelerating);
}

TEST_F(RevReplayTest, NoReplayFromAOnePointTrackAnUnmappedCarOrARefusedName)
{
    // "one" loads but has too few points to replay, and a car id of -1 names no slot. Names with a
    // path separator or a colon are refused before they could lead out of the rev folder.
    const struct {
        const char* file;
        int carId;
        bool loads;
    } cases[] = {{"one", 0, true}, {"two", -1, true}, {"../two", 0, false}, {"sub\\two", 0, false},
                 {"c:two", 0, false}, {"missing", 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        mRevs.CloseNIS();
        mPhysics.eCurNisRevingState = NIS_OFF;
        mRevs.LoadRevvingFile(c.file, 0);
        EXPECT_EQ(mRevs.IsInitialized, c.loads);
        mCar.mNISCarID = c.carId;
        mCar.mEngine.mRPMPct = 0.5f;
        Frame();
        EXPECT_EQ(mPhysics.eCurNisRevingState, NIS_OFF);
        // The physics doesn't fill in the RPM either: at 0.5 it would have written 5500.
        EXPECT_FLOAT_EQ(mState.PhysRPM, 0.0f) << "nothing written while no track plays";
    }
    mRevs.LoadRevvingFile("two", 8);
    EXPECT_FALSE(mRevs.IsInitialized) << "no ninth slot";
}

TEST_F(RevReplayTest, ACloseDuringAReplayStopsItWithItsLastValues)
{
    mRevs.LoadRevvingFile("three", 0);
    Frame();
    ASSERT_EQ(mPhysics.eCurNisRevingState, NIS_PATTERN_ON);
    const float rpm = mState.PhysRPM;
    mRevs.CloseNIS();
    // Would show as 10000 RPM if the physics took over in the frame after the close.
    mCar.mEngine.mRPMPct = 1.0f;
    Frame();
    EXPECT_EQ(mPhysics.eCurNisRevingState, NIS_OFF);
    EXPECT_EQ(mPhysics.pRevData, nullptr) << "the freed track is not read";
    EXPECT_FLOAT_EQ(mState.PhysRPM, rpm);

    // A track flagged after the close starts afresh.
    mRevs.LoadRevvingFile("two", 0);
    Frame();
    EXPECT_EQ(mPhysics.eCurNisRevingState, NIS_PATTERN_ON);
}

// Globals, because the message handlers are plain functions with no object to write to.
std::vector<std::pair<unsigned int, Zub_CarState*>> gRevs;
int gRevOffs = 0;
void OnRev(const MAIEngineRev& m) { gRevs.emplace_back(m.fCarID, m.fCarState); }
// A message that names a car adds 100, so a total of 1 proves both that a single message came and
// that it was meant for all cars.
void OnRevOff(const MAIEngineRev& m) { gRevOffs += m.fCarState == nullptr ? 1 : 100; }

TEST_F(RevReplayTest, ACinematicsStartAsksEveryCarToRevAndItsCloseStopsThemAll)
{
    // Joins the list of car states by being constructed, which makes it the second car asked to
    // rev.
    Zub_CarState other(carsound::Vehicle("car"), Sound::CONTEXT_AIRACER, 2, false, nullptr);
    Dudaza::HHANDLER rev = Dudaza::Handler::Create(&OnRev, EventSys::Hash32("QRev"), 0);
    Dudaza::HHANDLER off = Dudaza::Handler::Create(&OnRevOff, EventSys::Hash32("RevOFF"), 0);
    gRevs.clear();
    gRevOffs = 0;
    mRevs.StartNISReving();
    ASSERT_EQ(gRevs.size(), 2u);
    EXPECT_EQ(gRevs[0], std::make_pair(0u, &mCar)) << "in the order of the car states";
    EXPECT_EQ(gRevs[1], std::make_pair(1u, &other));
    mRevs.LoadRevvingFile("two", 3);
    EXPECT_TRUE(mRevs.mIsNewRevData[3]);
    mRevs.Start321Reving();
    EXPECT_EQ(gRevOffs, 1);
    EXPECT_FALSE(mRevs.IsInitialized);
    EXPECT_EQ(mRevs.mEngineDataSet[3].DataPoints, nullptr) << "the tracks are freed";
    // The handlers are destroyed here so that later tests' messages don't reach them.
    Dudaza::Handler::Destroy(rev);
    Dudaza::Handler::Destroy(off);
}

TEST_F(RevReplayTest, TheManagerHoldsEightCars)
{
    ThrowingAsserts asserts;
    // Null vehicles are enough, since only the count is tested; the ninth trips the assertion,
    // which ThrowingAsserts turns into an exception.
    for (int i = 0; i < NIS_MAX_REVVING_CARS; ++i) mRevs.AddVehicle(nullptr);
    EXPECT_THROW(mRevs.AddVehicle(nullptr), AssertionThrown);
    mRevs.CloseNIS();
    EXPECT_EQ(mRevs.mNbVehicles, 0);
}

}  // namespace
