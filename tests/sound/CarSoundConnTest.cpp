// A car's sound connection and snapshot: the fresh packet, the car state made
// from the car's attributes, the frame's service (engine fraction smoothing,
// wheels, gear, steering, a silent car, a step of no time), the race position
// with its hysteresis, when cars are serviced, and closing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "gameplay/GRaceStatus.h"
#include "sim/interfaces/ISimable.h"
#include "sound/CarAttachmentLogic.h"
#include "sound/CarSoundConn.h"
#include "sound/LodInfoState.h"
#include "sound/SoundConn.h"
#include "sound/Zub_CarState.h"
#include "support/EventQueues.h"
#include "tests/sim/InterfaceStubs.h"
#include "support/TestSound.h"
#include "tests/sound/CarSoundFixture.h"
#include "world/WorldConn.h"

namespace {

using SoundConn::Pkt_Car_Open;
using SoundConn::Pkt_Car_Service;

// The car end of the connection: answers with its packet, or not at all.
struct FakeCar : Sim::IServiceable {
    // Records what audio reports before deciding whether to answer, so a silent car's services are
    // logged too. The reply assigns only the CarServiceData part, which leaves the rest of the
    // packet as the connection built it.
    bool OnService(HSIMSERVICE, Sim::Packet* packet) override
    {
        auto* svc = Sim::Packet::Cast<Pkt_Car_Service>(packet);
        heard.push_back(svc->mAudibleRPMPct);
        if (!answers) return false;
        static_cast<SoundConn::CarServiceData&>(*svc) = fill;
        return true;
    }
    bool answers = true;
    SoundConn::CarServiceData fill;
    std::vector<float> heard;  // what audio told the car it hears
};

// Names both the world body and the opened car, so the connection picks up the velocity and matrix
// set on that body.
constexpr unsigned int kCarId = 41;

struct CarSoundConnTest : ::testing::Test {
    void SetUp() override
    {
        // The services have to exist before a body can be locked.
        WorldConn::InitServices();
        mBody = WorldConn::_Server->LockID(kCarId);
        // A 3-4-5 triangle, so the expected speed is exactly 5 while the x component is 3.
        mBody->velocity = bVector3(3.0f, 4.0f, 0.0f);
    }
    void TearDown() override
    {
        // The connection goes first, while the body and the world services it was opened with
        // still exist.
        mConn.reset();
        WorldConn::_Server->UnlockID(kCarId);
        WorldConn::RestoreServices();
    }
    // A committed, loaded connection of the test car.
    CarSoundConn& Open(Sound::Context context = Sound::CONTEXT_AIRACER, const char* vehicle = "car")
    {
        // Opened as spooled, so no commit comes through the event queue; the two flags below stand
        // in for the commit and the loaded banks. A repeated call replaces the connection and so
        // starts with fresh histories.
        Pkt_Car_Open open(carsound::Vehicle(vehicle), kCarId, context, true, false, nullptr);
        mConn = std::make_unique<CarSoundConn>(Sim::ConnectionData{&mCar, &open, UCrc32("CarSoundConn")});
        mConn->mConnected = true;
        mConn->mState->mAssetsLoaded = true;
        return *mConn;
    }
    Zub_CarState& Car() { return *mConn->mState; }
    void Serve(float dt = 1.0f / 60.0f) { mConn->UpdateState(dt); }

    carsound::SoundVault mVault;
    TestSound mSound;
    FakeCar mCar;
    WorldConn::Server::Body* mBody = nullptr;
    std::unique_ptr<CarSoundConn> mConn;
};

TEST(CarSoundPacket, AFreshPacketHoldsFirstGearFullTractionNoSirenFullHealthAndNoWheelOnTheGround)
{
    const Pkt_Car_Service svc;
    EXPECT_EQ(svc.mGear, 1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(svc.mTractionPct[i], 1.0f);
        EXPECT_FALSE(svc.mWheelOnGround[i]);
    }
    EXPECT_EQ(svc.mSirenState, SIREN_OFF);
    EXPECT_EQ(svc.mHealth, 1.0f);
    EXPECT_EQ(svc.mContext, Sound::CONTEXT_AIRACER);
    // Pins the packet's size, so a field added or resized shows up here.
    EXPECT_EQ(svc.Size(), 256u);
    EXPECT_EQ(svc.Type(), UCrc32("Pkt_Car_Service"));
    EXPECT_EQ(svc.ConnectionClass(), UCrc32("CarSoundConn"));
    // The vehicle's setters: slip keeps the second component negated.
    Pkt_Car_Service set;
    set.SetWheelSlip(2, 0.5f, 0.25f);
    EXPECT_EQ(set.mWheelSlip[2].x, 0.5f);
    EXPECT_EQ(set.mWheelSlip[2].y, -0.25f);
}

TEST_F(CarSoundConnTest, TheCarStateTakesTheEngineAndTheEngineAudioOfItsContext)
{
    Pkt_Car_Open open(carsound::Vehicle("car"), 7, Sound::CONTEXT_PLAYER, true, true, nullptr);
    // Read before any car is made: the player's car takes this value and each later car the next
    // one.
    const int serial = Zub_CarState::mDebugUniqueIdCounter;
    CarSoundConn player(Sim::ConnectionData{&mCar, &open, UCrc32("CarSoundConn")});
    const Zub_CarState& car = *player.mState;
    EXPECT_FLOAT_EQ(car.mMaxTorque, 300.0f);
    EXPECT_FLOAT_EQ(car.mMaxRPM, 7000.0f);
    EXPECT_FLOAT_EQ(car.mMinRPM, 1000.0f);
    EXPECT_FLOAT_EQ(car.mRedline, 6500.0f);
    EXPECT_EQ(car.mTopGear, 5);
    EXPECT_EQ(car.mEngineInfo.GetCollection(), Attrib::StringHash32("player_engine"));
    EXPECT_TRUE(car.mLowRez);
    EXPECT_FALSE(car.mAssetsLoaded) << "a racer waits for its banks";
    EXPECT_EQ(car.mDebugUniqueId, serial);
    EXPECT_EQ(car.mMatrix.v0.x, 1.0f) << "identity at start";
    EXPECT_EQ(car.mControlSource, CONTROL_AI);
    EXPECT_EQ(car.mRanking, -1);
    EXPECT_EQ(Zub_CarState::Find(7), &car);
    EXPECT_EQ(Zub_CarState::Find(8), nullptr);

    const struct {
        Sound::Context context;
        const char* engine;
        bool loaded;
    } cases[] = {{Sound::CONTEXT_AIRACER, "ai_engine", false}, {Sound::CONTEXT_COP, "ai_engine", false},
                 {Sound::CONTEXT_TRAFFIC, "ai_engine", true},   {Sound::CONTEXT_TRACTOR, "ai_engine", true},
                 {Sound::CONTEXT_TRAILER, "ai_engine", true}};
    for (const auto& c : cases) {
        // Built directly, without a connection, because the engine choice and the loaded flag are
        // settled in the constructor. Only racers and cops start unloaded; traffic, tractors and
        // trailers have no banks to wait for.
        const Zub_CarState other(carsound::Vehicle("car"), c.context, 9, false, nullptr);
        EXPECT_EQ(other.mEngineInfo.GetCollection(), Attrib::StringHash32(c.engine)) << c.context;
        EXPECT_EQ(other.mAssetsLoaded, c.loaded) << c.context;
        // The index in the table gives the offset: the first case expects serial + 1 and the fifth
        // serial + 5.
        EXPECT_EQ(other.mDebugUniqueId, serial + 1 + (&c - cases));
    }
    // A car without engine audio of its own plays the class default.
    const Zub_CarState bare(nullptr, Sound::CONTEXT_PLAYER, 10, false, nullptr);
    // Null attributes are allowed and lead to the "default" collection, even for a player.
    EXPECT_EQ(bare.mEngineInfo.GetCollection(), Attrib::StringHash32("default"));
}

TEST_F(CarSoundConnTest, TheEngineFractionContinuesATrendThatReversesOrFlattensForOneService)
{
    // With a step of 0.1 s, a change of 0.1 in the fraction is a slope of 1 per second, which
    // keeps the expected values easy to follow.
    const float dt = 0.1f;
    const struct {
        const char* what;
        std::vector<float> readings;
        float expected;  // the fraction after the last reading
    } cases[] = {
        {"a steady fraction", {0.5f, 0.5f, 0.5f}, 0.5f},
        {"the first service from zero histories", {0.3f}, 0.3f},
        {"a rise after a rise", {0.2f, 0.5f}, 0.5f},
        {"up, then down by less", {0.2f, 0.5f, 0.4f}, 0.5f + 0.1f},  // p1 + m dt, m = (3 - 1) / 2 / dt
        {"down, then up by less", {0.8f, 0.5f, 0.6f}, 0.5f - 0.1f},
        {"a rise that flattens sharply", {0.2f, 0.6f, 0.65f}, 0.6f + 0.225f},
        {"a rise that slows to less than half", {0.2f, 0.6f, 0.78f}, 0.6f + 0.29f},
        {"a rise that slows to more than half", {0.2f, 0.6f, 0.82f}, 0.82f},
        {"up, then down by more", {0.2f, 0.5f, 0.1f}, 0.5f - 0.05f},
        {"down, then up by more", {0.8f, 0.5f, 0.9f}, 0.9f},
    };
    // Where smoothing applies, the result is the previous reading plus the mean of the last two
    // slopes times dt. For 0.2, 0.6, 0.65 the slopes are 4 and 0.5, the mean 2.25, so 0.6 + 0.225.
    // At 0.82 the second slope is 2.2, more than half of 4, and the reading stands. The rule is
    // not symmetric: a fall followed by a larger rise takes the new reading as it is.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a new connection, since the histories start at zero and would otherwise
        // carry over from the case before.
        Open();
        for (float r : c.readings) {
            mCar.fill.mRPMPercent = r;
            Serve(dt);
        }
        EXPECT_NEAR(Car().mEngine.mRPMPct, c.expected, 1e-5f);
        // The history keeps the raw reading, not the smoothed fraction, so an extrapolated value
        // never feeds the next service.
        EXPECT_FLOAT_EQ(mConn->mRPMPct_1, c.readings.back());
    }
}

TEST_F(CarSoundConnTest, AServiceOfNoTimeKeepsTheLastAccelerationAndEngineFraction)
{
    Open();
    mCar.fill.mRPMPercent = 0.4f;
    Serve(0.5f);
    EXPECT_FLOAT_EQ(Car().mAccel.x, 6.0f) << "from rest to 3 m/s in 0.5 s";
    mBody->velocity = bVector3(5.0f, 4.0f, 0.0f);
    mCar.fill.mRPMPercent = 0.9f;
    // With dt at 0 a slope or an acceleration would divide by zero, so both keep their last
    // values.
    Serve(0.0f);
    EXPECT_FLOAT_EQ(Car().mAccel.x, 6.0f);
    EXPECT_TRUE(std::isfinite(Car().mEngine.mRPMPct));
    EXPECT_FLOAT_EQ(Car().mEngine.mRPMPct, 0.4f);
    EXPECT_FLOAT_EQ(mConn->mRPMPct_1, 0.4f) << "the histories wait for a step with time";
    EXPECT_FLOAT_EQ(Car().mVel0.x, 5.0f) << "the rest of the service goes on";
    // A negative step is treated like a step of no time.
    Serve(-1.0f);
    EXPECT_FLOAT_EQ(Car().mAccel.x, 6.0f);
    // The velocity was already taken over as 5 in the step of no time, so the change is 0 and so
    // is the acceleration. The fraction rises from 0.4 to 0.9 after a rise from 0 to 0.4, so the
    // reading stands.
    Serve(0.5f);
    EXPECT_FLOAT_EQ(Car().mAccel.x, 0.0f);
    EXPECT_FLOAT_EQ(Car().mEngine.mRPMPct, 0.9f);
}

TEST_F(CarSoundConnTest, AServiceCopiesTheCarWithWheelsInTheAirSilentAndOneShiftFlagPerChange)
{
    Open();
    // Set before the first service, which reports this value to the car.
    Car().mVisualRPM = 0.25f;
    mBody->matrix.v3 = bVector4(1.0f, 2.0f, 3.0f, 1.0f);
    SoundConn::CarServiceData& f = mCar.fill;
    f.mSteering = 0.5f;
    f.mSlipAngle = 0.2f;
    f.mThrottlePercent = 0.7f;
    f.mNOSFlag = true;
    f.mNOSCapacity = 0.3f;
    f.mTrailer = 12;
    f.mContext = Sound::CONTEXT_COP;
    f.mWheelOnGround[0] = true;
    f.mWheelSlip[0] = bVector2(0.4f, -0.1f);
    f.mWheelSlip[1] = bVector2(0.9f, 0.9f);  // in the air
    f.mTractionPct[0] = 0.75f;
    f.mBlownTires[3] = 2;
    f.mGear = 3;
    Serve();
    const Zub_CarState& car = Car();
    EXPECT_EQ(mCar.heard, std::vector<float>{0.25f}) << "the car hears the fraction last played";
    EXPECT_EQ(car.mMatrix.v3.y, 2.0f);
    // An angle in 16 bits, with 65536 steps to a turn: 0.5 × 65536 / 2π is 5215.2, cut to 5215.
    EXPECT_EQ(car.mSteering, 5215);
    // The sign is flipped between packet and car state.
    EXPECT_FLOAT_EQ(car.mSlipAngle, -0.2f);
    EXPECT_FLOAT_EQ(car.mEngine.mThrottle, 0.7f);
    EXPECT_EQ(car.mEngine.mNOSFlag, 1);
    EXPECT_FLOAT_EQ(car.mEngine.mNOS, 0.3f);
    // The length of the body's velocity (3, 4, 0), not something the packet supplies.
    EXPECT_FLOAT_EQ(car.mFWSpeed, 5.0f);
    EXPECT_EQ(car.mTrailerID, 12u);
    EXPECT_EQ(car.mContext, Sound::CONTEXT_COP);
    EXPECT_TRUE(car.mSimUpdating);
    EXPECT_EQ(car.mWheel[0].mWheelSlip.x, 0.4f);
    // The packet gave this wheel a slip of 0.9, which is dropped because the wheel is not on the
    // ground.
    EXPECT_EQ(car.mWheel[1].mWheelSlip.x, 0.0f);
    EXPECT_EQ(car.mWheel[1].mWheelSlip.y, 0.0f);
    EXPECT_EQ(car.GetWheelsOnGround(), 1);
    // What is left of full traction: 1 - 0.75.
    EXPECT_FLOAT_EQ(car.mWheel[0].mPercentFsFkTransfer, 0.25f);
    EXPECT_TRUE(car.DidTireJustBlow(3));
    EXPECT_FALSE(car.DidTireJustPucture(3));
    EXPECT_EQ(car.mDriveline.mGear, SECOND_GEAR) << "the packet's gear 3";
    EXPECT_EQ(car.mDriveline.mGearShiftFlag, 1);
    // The same packet again, so whatever reports a change has to fall back.
    Serve();
    EXPECT_EQ(car.mDriveline.mGearShiftFlag, 0) << "once per change";
    EXPECT_FALSE(car.DidTireJustBlow(3)) << "it blew on the service before";
    f.mGear = 4;
    Serve();
    EXPECT_EQ(car.mDriveline.mGearShiftFlag, 1);
    f.mSteering = -0.5f;
    Serve();
    // The field is unsigned, so a left and a right turn differ by wrapping: -5215 is held as
    // 60321.
    EXPECT_EQ(car.mSteering, static_cast<unsigned short>(-5215));

    // A car that does not answer is heard at rest.
    mCar.answers = false;
    // The body still moves at 5 m/s, so the zeros below come from the missing answer. A car at
    // rest stands on all four wheels, unlike a fresh packet, which has none on the ground.
    Serve();
    EXPECT_FALSE(car.mSimUpdating);
    EXPECT_EQ(car.mFWSpeed, 0.0f);
    EXPECT_EQ(car.mVel0.x, 0.0f);
    EXPECT_EQ(car.mEngine.mRPMPct, 0.0f);
    EXPECT_EQ(car.mEngine.mNOSFlag, 0);
    EXPECT_EQ(car.GetWheelsOnGround(), 4);
    EXPECT_EQ(car.mWheel[3].mBlownState, 0);
}

TEST_F(CarSoundConnTest, TrafficIsServicedOnceCommittedAndRacersOnlyOnceTheirBanksHaveLoaded)
{
    // Cars that are not spooled post their commit as an event, so the queues have to exist before
    // the first one opens.
    EnsureEventQueues();
    for (Sound::Context context : {Sound::CONTEXT_TRAFFIC, Sound::CONTEXT_AIRACER}) {
        SCOPED_TRACE(context);
        mCar.heard.clear();
        Pkt_Car_Open open(carsound::Vehicle("car"), kCarId, context, false, false, nullptr);
        CarSoundConn conn(Sim::ConnectionData{&mCar, &open, UCrc32("CarSoundConn")});
        conn.UpdateState(0.1f);
        EXPECT_TRUE(mCar.heard.empty()) << "not committed";
        EXPECT_EQ(conn.OnStatusCheck(), 0);
        EventSys::Flush(0);  // the open's commit
        EXPECT_TRUE(conn.mConnected);
        conn.UpdateState(0.1f);
        const bool racer = context == Sound::CONTEXT_AIRACER;
        // The commit is enough for traffic, which now has its first service; the racer is
        // connected but still waits.
        EXPECT_EQ(mCar.heard.size(), racer ? 0u : 1u);
        EXPECT_EQ(conn.OnStatusCheck(), racer ? 0 : 1);
        CarSoundConn::SetAssetsLoaded(&conn);
        conn.UpdateState(0.1f);
        // The racer catches up with its first service, while traffic, for which the loaded flag
        // changes nothing, has its second.
        EXPECT_EQ(mCar.heard.size(), racer ? 1u : 2u);
        EXPECT_EQ(conn.OnStatusCheck(), 1);
    }
    // A spooled car commits later, when its data has streamed in.
    Pkt_Car_Open spooled(carsound::Vehicle("car"), kCarId, Sound::CONTEXT_TRAFFIC, true, false, nullptr);
    CarSoundConn conn(Sim::ConnectionData{&mCar, &spooled, UCrc32("CarSoundConn")});
    // The same flush that committed the cars above leaves the spooled one unconnected.
    EventSys::Flush(0);
    EXPECT_FALSE(conn.mConnected);
}

TEST_F(CarSoundConnTest, ClosingDetachesTheCarsStateAndTakesTheCarOutOfTheTable)
{
    zyl::Audio::CarAttachmentLogic logic;
    // Points the sound at a local object, so it has to be cleared again before the test returns.
    mSound->mpCarAttachmentLogic = &logic;
    Open();
    zyl::Audio::LodInfoState state;
    state.m_pCar = &Car();
    // The state is attached by hand, without a manager, so only the closing of the connection can
    // clear the flag.
    state.bIsAttached = true;
    state.AttachCar(&Car());
    // Copied now, because Car() reads through mConn, which the next line empties.
    const unsigned int id = Car().mWorldID;
    mConn.reset();
    EXPECT_FALSE(state.bIsAttached);
    EXPECT_EQ(Zub_CarState::Find(id), nullptr);
    mSound->mpCarAttachmentLogic = nullptr;
}

// ---- the race position

// A racer whose handle finds it while it lives.
struct LiveRacer : UCOM::Object, Stubs::StubSimable {
    // The UCOM::Object base comes first, so it is constructed before StubSimable receives this.
    LiveRacer() : UCOM::Object(1), Stubs::StubSimable(this) {}
};

TEST_F(CarSoundConnTest, LastPlaceAndALoneRacerCountTheirPlaceAndALeadUnderTheGapCountsOneBack)
{
    GRaceStatus race;
    // The race is a local reached through a static pointer, which is cleared at the end so that
    // later tests do not find it.
    GRaceStatus::fObj = &race;
    LiveRacer racers[3];
    Zub_CarState car(carsound::Vehicle("car"), Sound::CONTEXT_AIRACER, 3, false, racers[0].GetInstanceHandle());
    car.UpdateRanking();
    EXPECT_EQ(car.mRanking, -1) << "not a racer yet";
    const struct {
        int count, ranking;
        float mine, next;  // distances done by this car and by the car ranked one behind it
        int smoothed;
    } cases[] = {
        {3, 3, 100.0f, 0.0f, 3},    // last place
        {1, 1, 100.0f, 0.0f, 1},    // alone
        {3, 1, 100.0f, 97.0f, 2},   // only 3 m ahead of the next: counted one place back
        {3, 1, 100.0f, 95.0f, 2},   // the gap not larger than 5 m
        {3, 2, 100.0f, 90.0f, 2},   // clear of it
        {3, 2, 100.0f, 104.0f, 3},  // behind it by distance: still within the gap
    };
    // The place counts one back unless the lead over the next car is larger than 5 m: 100 - 97 is
    // 3 and gives 2 for the leader, 100 - 90 is 10 and leaves second place at 2. With nobody
    // ranked behind, the place stands, so third of three never becomes 4.
    for (const auto& c : cases) {
        race.mRacerCount = c.count;
        for (int i = 0; i < 3; ++i) race.mRacerInfo[i].mIsimable = &racers[i];
        race.mRacerInfo[0].mRanking = c.ranking;
        race.mRacerInfo[0].mRaceDistanceCompleted = c.mine;
        race.mRacerInfo[1].mRanking = c.ranking + 1;
        race.mRacerInfo[1].mRaceDistanceCompleted = c.next;
        // Gives the third racer a place the other two do not hold: 3 when this car leads,
        // otherwise 1.
        race.mRacerInfo[2].mRanking = c.ranking == 1 ? 3 : 1;
        car.UpdateRanking();
        // The raw ranking follows the race unchanged; only the smoothed one applies the gap.
        EXPECT_EQ(car.mRanking, c.ranking) << (&c - cases);
        EXPECT_EQ(car.mSmoothedRanking, c.smoothed) << (&c - cases);
    }
    GRaceStatus::fObj = nullptr;
}

}  // namespace
