// The kerb, the jump and the wall beside the demo loop's back straight,
// heard in a race: the second career circuit ("demo03") started as zyl
// --skip-fe --virtual-clock starts it, its mix written to a WAV file, and a
// driver at the remote through the input host who steers by the car's
// place on the road (closed-loop): round the loop's first corners, then on
// the back straight out over the kerb, along the jump's line and up its
// ramp, back onto the road and into the wall, pressing along it. The road
// noise plays a kerb transition as a wheel crosses the kerb, the landing
// object a landing splice as the car comes down, the collision states the
// wall's scrape while the car slides along it; each sound's band in the
// mix rises at that moment. A suite of its own: a second race start in one
// process would assert.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "audio/splicer/Splice.h"
#include "host/ax/AXHost.h"
#include "lib/CarOnGroundSeen.h"
#include "lib/PathFollower.h"
#include "sound/CollisionEvent.h"
#include "sound/STATEMGR_Base.h"
#include "sound/carsfx/CARSFX_BottomOut.h"
#include "sound/carsfx/CARSFX_RoadNoise.h"
#include "sound/carsfx/SFXObj_Collision.h"
#include "tests/play/DemoLoopPath.h"
#include "tests/play/QuickRaceDriver.h"
#include "tests/race/HeadlessDemoRace.h"
#include "tests/race/PlayerCarSound.h"

namespace demo_roadside_sounds {

constexpr long kStartFrames = 3000;
constexpr long kDriveFrames = 150 * 60;
constexpr unsigned kSamplesPerSoundFrame = 96;
constexpr int kRoadNoiseClass = 7, kLandingClass = 10;

// The driver's road: the loop 2 m inside its middle to the back straight,
// braking to 16 m/s for the corners; then the back straight (heading -x,
// the road's middle at z 300, its outer edge at z 304) as data/demo's
// track source lays out its roadside: the kerb along the outer edge from x
// 1000 to 820, the jump's ramp from x 770 to 758 on the line z 308, the wall
// on z 307.5 from x 600 to 420.
constexpr float kInside = 2.0f, kFast = 100.0f, kCornerSpeed = 16.0f, kBrakeRun = 320.0f, kBrakeOver = 3.0f;
constexpr float kBackZ = 300.0f, kJumpZ = 308.0f, kPastWallZ = 309.5f;
constexpr float kJumpSpeed = 28.0f, kWallSpeed = 18.0f;
constexpr float kDoneX = 380.0f;  // past the wall's end: the driver's job is done

// The back straight's line and speed at x.
PathSample BackStraight(float x)
{
    const auto ramp = [x](float x0, float z0, float x1, float z1) {
        return z0 + (z1 - z0) * std::clamp((x0 - x) / (x0 - x1), 0.0f, 1.0f);
    };
    float z = kBackZ - kInside, speed = kFast;
    if (x <= 1150.0f) speed = kJumpSpeed;
    if (x <= 960.0f) z = ramp(960.0f, kBackZ - kInside, 880.0f, kJumpZ);  // out across the kerb
    if (x <= 700.0f) z = ramp(700.0f, kJumpZ, 640.0f, kBackZ + 2.0f), speed = kWallSpeed;
    if (x <= 600.0f) z = ramp(600.0f, kBackZ + 2.0f, 570.0f, kPastWallZ);  // into the wall
    if (x <= 410.0f) z = kBackZ - kInside, speed = kFast;
    return {x, z, speed};
}

std::vector<PathSample> RoadsidePath()
{
    std::vector<PathSample> path;
    // The loop's first long straight, corner, short straight and corner.
    for (const PathSample& s : demo_loop::LoopPath(1, kInside, kFast, kCornerSpeed, kBrakeRun)) {
        if (s.y >= kBackZ - kInside - 0.01f && s.x <= 1550.0f) break;
        path.push_back(s);
    }
    for (float x = 1550.0f; x >= 100.0f; x -= 1.0f) path.push_back(BackStraight(x));
    return path;
}

// Where in the mix each sound started, and how the car went.
struct Heard {
    size_t kerb = 0, landing = 0, scrape = 0;
    float x = 0.0f, z = 0.0f;
    float topSpeed = 0.0f;
    bool done = false;
};
Heard gHeard;
HostRunStats gStats;
long gFrame = 0;
quick_race::Remote gRemote(&gFrame);
PathFollower* gFollower = nullptr;
const std::vector<PathSample>* gPath = nullptr;
const Trel::FX_ROADNOISE_TRANS* gTransitions[CARSFX_RoadNoise::kSides] = {};

size_t SampleNow() { return size_t(AXHostFramesRun()) * kSamplesPerSoundFrame; }

// A collision state plays a scrape along a wall.
bool ScrapingAWall()
{
    CSTATEMGR_Base* states = g_pZubSound != nullptr ? g_pZubSound->m_pStateMgr[eMM_COLLISION] : nullptr;
    for (int i = 0; states != nullptr && states->GetStateObj(i) != nullptr; ++i) {
        CSTATE_Base* state = states->GetStateObj(i);
        const auto* object = static_cast<const SFXObj_Collision*>(state->GetSFXObject(0));
        if (state->bIsAttached && object != nullptr && object->m_ptrelScrape != nullptr &&
            object->m_pCollisionEvent != nullptr &&
            (object->m_pCollisionEvent->Description & Sound::CollisionEvent::kWall) != 0)
            return true;
    }
    return false;
}

bool Landing()
{
    const auto* landing = PlayerCarObject<CARSFX_BottomOut>(kLandingClass);
    if (landing == nullptr) return false;
    for (const auto* splice : landing->m_pStichLandJump)
        if (splice != nullptr && splice->IsPlaying()) return true;
    return false;
}

// A transition the road noise made since the frame before.
bool NewTransition()
{
    const auto* noise = PlayerCarObject<CARSFX_RoadNoise>(kRoadNoiseClass);
    bool fresh = false;
    for (int side = 0; noise != nullptr && side < CARSFX_RoadNoise::kSides; ++side) {
        if (noise->m_pTransition[side] != nullptr && noise->m_pTransition[side] != gTransitions[side]) fresh = true;
        gTransitions[side] = noise->m_pTransition[side];
    }
    return fresh;
}

// Each sound noted where the car meets its thing on the back straight's outer side.
void Note()
{
    Heard& h = gHeard;
    const size_t now = SampleNow();
    const bool outside = h.z > kBackZ + 2.0f;
    const auto between = [&h](float from, float to) { return h.x <= from && h.x >= to; };
    if (NewTransition() && h.kerb == 0 && outside && between(1010.0f, 810.0f)) h.kerb = now;
    if (h.landing == 0 && outside && between(760.0f, 650.0f) && Landing()) h.landing = now;
    if (h.scrape == 0 && outside && between(610.0f, 400.0f) && ScrapingAWall()) h.scrape = now;
}

void Drive(const ISimable& simable)
{
    const CarOnGround car = SeeCarOnGround(simable);
    gHeard.x = car.x, gHeard.z = car.y;
    gHeard.topSpeed = std::max(gHeard.topSpeed, car.speed);
    DriverCommand command = gFollower->Steer(car);
    const PathSample& at = (*gPath)[gFollower->Nearest()];
    const bool brake = car.speed > at.speed + kBrakeOver;
    command.throttle = !brake && car.speed < at.speed;
    gRemote.Hold(quick_race::RemoteState(command, brake ? "1" : ""));
    // Done once past the wall on the back straight.
    if (car.y > 250.0f && car.x < kDoneX) gHeard.done = true;
}

void Frame()
{
    gFrame = gStats.frames;
    if (ISimable* car = quick_race::PlayerCar(); car != nullptr && !gHeard.done) Drive(*car);
    MainRunFrame();
    Note();
}

bool Done() { return gHeard.done; }

class DemoRoadsideSounds : public HeadlessDemoRaceMixTest {
protected:
    DemoRoadsideSounds() : HeadlessDemoRaceMixTest("demo_roadside_sounds", "no-throttle.txt") {}
    void SetUp() override
    {
        HeadlessDemoRaceMixTest::SetUp();
        SkipFERaceID = "demo03";
    }
};

TEST_F(DemoRoadsideSounds, TheKerbTheLandingAndTheWallsScrapeAreHeardWhereTheCarMeetsThem)
{
    const std::vector<PathSample> path = RoadsidePath();
    PathFollower follower(path);
    gFollower = &follower;
    gPath = &path;
    SkipFE = 1;
    MainStartup(0, nullptr);
    HostRunFrames(MainRunFrame, DemoRaceRacing, kStartFrames, &gStats);
    ASSERT_TRUE(DemoRaceRacing()) << gStats.frames << " frames";
    HostRunFrames(Frame, Done, kDriveFrames, &gStats);
    ASSERT_TRUE(gHeard.done) << "the car stopped at (" << gHeard.x << ", " << gHeard.z << "), top speed "
                             << gHeard.topSpeed << " m/s";
    gRemote.Hold("remote0");
    HostRunFrames(MainRunFrame, [] { return false; }, 60, &gStats);

    const WavFile wav = ReadWav(root / "mix.wav");
    ASSERT_TRUE(wav.ok) << wav.error;
    // Each band a little before its sound started, against the band while it
    // sounds: from its start (the lag of a frame or two before it) for the
    // kerb's thump and the landing, from half a second on for the scrape, once
    // the wall's first hit has died away. Bands clear of the engine's
    // harmonics and the chasing police car's siren.
    constexpr size_t kSecond = 32000, kWindow = kSecond / 4;
    const struct {
        const char* sound;
        size_t from;
        double hz;
        long after;  // samples from the start to the window heard
        size_t window;
    } heard[] = {{"the kerb's thump", gHeard.kerb, 600.0, -long(kSecond / 20), kWindow},
                 {"the landing", gHeard.landing, 150.0, -long(kSecond / 20), kWindow},
                 {"the wall's scrape", gHeard.scrape, 8000.0, long(kSecond / 2), 2 * kWindow}};
    for (const auto& h : heard) {
        SCOPED_TRACE(h.sound);
        ASSERT_GT(h.from, 2 * kSecond) << "its module never started where the car met it";
        ASSERT_GE(wav.Frames(), h.from + h.after + h.window);
        const double before = BandLevel(wav, h.hz, 0.3, h.from - kSecond / 2, kWindow);
        const double during = BandLevel(wav, h.hz, 0.3, size_t(long(h.from) + h.after), h.window);
        EXPECT_GT(during - before, 6.0) << "the band about " << h.hz << " Hz at sample " << h.from << ": " << before
                                        << " dB before, " << during << " dB";
    }
}

}  // namespace demo_roadside_sounds
