// The player's nitrous heard as it burns, on the second demo circuit
// ("demo03"): its bottle starts empty and only the nitro box lying on the
// far short straight fills it. A driver at the remote, over the input host,
// drives the loop by the car's place on the road (tests/play/DemoLoopPath.h),
// keeping to the box's line down that straight; once the box has filled a
// bar he presses A on the back straight, and while the bar burns the car's
// nitrous object plays its FX_NITROUS loop (a noise about 4.4 kHz,
// data/demo/README.md), which the mix, written to a WAV file as the race
// runs, carries in its band until the bar is empty. A suite of its own: a
// second race start in one process would assert.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "gameplay/GManager.h"
#include "gameplay/GPickUp.h"
#include "host/ax/AXHost.h"
#include "lib/CarOnGroundSeen.h"
#include "lib/PathFollower.h"
#include "main/SkipFEOverride.h"
#include "sim/interfaces/IEngine.h"
#include "sound/carsfx/CARSFX_Nitrous.h"
#include "sound/gen/ControlInterfaces.h"
#include "tests/play/DemoLoopPath.h"
#include "tests/play/QuickRaceDriver.h"
#include "tests/race/HeadlessDemoRace.h"
#include "tests/race/PlayerCarSound.h"

namespace demo_circuit_nitrous {

constexpr long kStartFrames = 3000;
constexpr long kDriveFrames = 7200;  // two minutes: the box is some 1,700 m on
constexpr unsigned kSamplesPerSoundFrame = 96;
// The loop 5 m inside the road's middle but down the box's short straight,
// more than the car has asked for on the straights, 16 m/s through the
// corners, braking down to that over the 320 m before each.
constexpr float kInside = 5.0f, kStraightSpeed = 100.0f, kCornerSpeed = 16.0f, kBrakeRun = 320.0f;
constexpr float kBrakeOver = 3.0f;
// The nitrous: pressed once the car runs at this speed on the back straight.
constexpr float kNitrousSpeed = 30.0f;
constexpr float kBackStraightZ = 250.0f;  // beyond the short straights' ends

struct Drive {
    long frame = 0;  // the frame about to run
    long goFrame = -1, gatheredFrame = -1, pressFrame = -1;
    bool boxOnLine = false;
    std::vector<PathSample> path;
    PathFollower* follower = nullptr;
    // Sound frames at which the bar began and stopped burning, and the
    // frames of the burn in which the nitrous object's loop sounded.
    size_t burnFrom = 0, burnTo = 0;
    long burnFrames = 0, loopFrames = 0;
    float capacityBefore = 0.0f;
    // The car's speed a second before the press, at it and a second after.
    std::vector<float> speeds;
};
Drive gRun;
quick_race::Remote gRemote(&gRun.frame);

size_t SoundSample() { return size_t(AXHostFramesRun()) * kSamplesPerSoundFrame; }

const GPickUp* NitroBox()
{
    if (GManagerBase::mObj == nullptr) return nullptr;
    GPickUpManager& boxes = GManager::Get().mPickUpMan;
    for (int i = 0; i < boxes.GetCount(); ++i)
        if (boxes.Get(i)->mType == ePickUpType_Nitro) return boxes.Get(i);
    return nullptr;
}

CARSFX_Nitrous* PlayerNitrous()
{
    CSTATE_Base* state = PlayerCarState();
    for (int i = 0; state != nullptr && i < 32; ++i) {
        SndBase* object = state->GetSFXObject(i);
        if (object != nullptr && object->GetTypeInfo() == &CARSFX_Nitrous::s_TypeInfo)
            return static_cast<CARSFX_Nitrous*>(object);
    }
    return nullptr;
}

// The short straight at the loop's far end runs down the box's line: the
// path eases over to it in the 40 m after the corner and back in the 40 m
// before the next.
void PutTheBoxOnThePath(const UMath::Vector3& box)
{
    const float from = 1600.0f - kInside, ease = 40.0f;
    for (PathSample& p : gRun.path) {
        if (p.x < from - 0.5f || p.y < 50.0f || p.y > 250.0f) continue;
        const float w = std::clamp(std::min(p.y - 50.0f, 250.0f - p.y) / ease, 0.0f, 1.0f);
        p.x = from + (box.x - from) * w;
    }
    static PathFollower follower(gRun.path);
    follower = PathFollower(gRun.path);
    gRun.follower = &follower;
}

void DriveOn(ISimable& simable)
{
    Drive& r = gRun;
    const GPickUp* box = NitroBox();
    if (!r.boxOnLine && box != nullptr) {
        PutTheBoxOnThePath(box->GetPosition());
        r.boxOnLine = true;
    }
    const CarOnGround car = SeeCarOnGround(simable);
    DriverCommand command = r.follower->Steer(car);
    const PathSample& at = r.path[r.follower->Nearest()];
    std::string more;
    if (car.speed > at.speed + kBrakeOver) {
        command.throttle = false;
        more = "1";
    } else {
        command.throttle = true;
    }
    IEngine* engine = UCOM::QueryInterface<IEngine>(&simable);
    if (engine == nullptr) return;
    if (r.gatheredFrame < 0 && engine->GetNOSCapacity() > 0.0f) r.gatheredFrame = r.frame;
    // Once on the back straight at speed, A for a press.
    if (r.gatheredFrame >= 0 && r.pressFrame < 0 && car.y > kBackStraightZ && at.speed >= kStraightSpeed &&
        car.speed > kNitrousSpeed) {
        r.pressFrame = r.frame;
        r.capacityBefore = engine->GetNOSCapacity();
    }
    if (r.pressFrame >= 0 && r.frame < r.pressFrame + quick_race::Remote::kPressFrames) more = more.empty() ? "A" : more;
    gRemote.Hold(quick_race::RemoteState(command, more));

    r.speeds.push_back(car.speed);
    const bool burning = engine->IsNOSEngaged();
    if (burning && r.burnFrom == 0) r.burnFrom = SoundSample();
    if (!burning && r.burnFrom != 0 && r.burnTo == 0) r.burnTo = SoundSample();
    if (burning) {
        ++r.burnFrames;
        const CARSFX_Nitrous* nitrous = PlayerNitrous();
        if (nitrous != nullptr && Sounding(nitrous->m_NitrousControl)) ++r.loopFrames;
    }
}

void Frame()
{
    Drive& r = gRun;
    if (r.goFrame < 0 && DemoRaceRacing()) r.goFrame = r.frame;
    if (r.goFrame >= 0)
        if (ISimable* car = quick_race::PlayerCar()) DriveOn(*car);
    MainRunFrame();
    ++r.frame;
}

bool BurntOut() { return gRun.burnTo != 0; }

class DemoCircuitNitrous : public HeadlessDemoRaceMixTest {
protected:
    DemoCircuitNitrous() : HeadlessDemoRaceMixTest("demo_circuit_nitrous", "no-throttle.txt") {}
};

TEST_F(DemoCircuitNitrous, TheBoxFillsABarThatBurnsInTheMixWhilePressed)
{
    SkipFERaceID = "demo03";
    gRun = Drive{};
    gRun.path = demo_loop::LoopPath(1, kInside, kStraightSpeed, kCornerSpeed, kBrakeRun);
    static PathFollower loop(gRun.path);
    gRun.follower = &loop;
    HostRunStats stats;
    ASSERT_TRUE(StartDemoRaceUntil(Frame, DemoRaceRacing, kStartFrames, &stats)) << stats.frames << " frames";
    HostRunFrames(Frame, BurntOut, kDriveFrames, &stats);

    ASSERT_TRUE(gRun.boxOnLine) << "no nitro box on the road";
    ASSERT_GE(gRun.gatheredFrame, 0) << "the box filled no bar in " << gRun.frame - gRun.goFrame << " frames";
    ASSERT_GE(gRun.pressFrame, 0) << "never pressed";
    EXPECT_NEAR(gRun.capacityBefore, 0.5f, 0.01f) << "the box fills one bar of two";
    ASSERT_NE(gRun.burnFrom, 0u) << "the press burned nothing";
    ASSERT_NE(gRun.burnTo, 0u) << "the bar never ran out";
    // The burn drives the car on harder than the throttle alone did the second before.
    const long press = gRun.pressFrame - gRun.goFrame;
    ASSERT_GE(press, 60);
    ASSERT_GT(long(gRun.speeds.size()), press + 60);
    const float before = gRun.speeds[size_t(press)] - gRun.speeds[size_t(press - 60)];
    const float burning = gRun.speeds[size_t(press + 60)] - gRun.speeds[size_t(press)];
    EXPECT_GT(burning, before + 0.25f) << "m/s gained in a second: " << before << " before, " << burning << " burning";
    // A full bar lasts its ten seconds.
    EXPECT_NEAR(double(gRun.burnFrames) / 60.0, 10.0, 1.0);
    EXPECT_GE(gRun.loopFrames, gRun.burnFrames - 4) << "FX_NITROUS sounded in " << gRun.loopFrames << " of "
                                                    << gRun.burnFrames << " burning frames";
    HostRunFrames(MainRunFrame, [] { return false; }, 40, &stats);

    // The loop's band, each second of the burn against the second before the
    // press: the quietest tenth of each, since the gear clunks and the top
    // note (3957 Hz, at the band's low edge) of the music's phrases for the
    // player's place come and go in the band, while the loop sounds throughout.
    const WavFile wav = ReadWav(root / "mix.wav");
    ASSERT_TRUE(wav.ok) << wav.error;
    ASSERT_GE(wav.Frames(), gRun.burnTo);
    EXPECT_EQ(wav.ClippedSamples(), 0u) << "the burn on top of the race";
    constexpr size_t kSecond = 32000;
    const double quiet = BandFloor(wav, 4400.0, 0.3, gRun.burnFrom - kSecond, kSecond);
    for (size_t at = gRun.burnFrom; at + kSecond <= gRun.burnTo; at += kSecond)
        EXPECT_GT(BandFloor(wav, 4400.0, 0.3, at, kSecond), quiet + 6.0)
            << "4.2 to 4.6 kHz, the quietest tenth of the second from sample " << at << ", against " << quiet
            << " dBFS the second before the press";
}

}  // namespace demo_circuit_nitrous
