// Traffic on the quick race's time attack, heard as a player meets it: from
// power-on through the menus as fe-to-race.txt presses them, down the track
// screen's list to the time attack, A; at GO a driver holds the throttle and
// steers along the harbour straight by the car's place on the road until the
// car is home, then A on each results page, back to the main menu. The event
// names a traffic pattern, so traffic cars come out on its road ahead of the
// player, who overtakes them; each one's engine loop (FX_TRAFFIC, a noise
// about 3.2 kHz at the traffic's speed) is heard while it is near the player,
// and its horn (ENV_STATIC played by the car's horn id, a two-tone chord)
// while it honks at the player's car as it closes on it. The mix is written
// to a WAV file as the race runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/ax/AXHost.h"
#include "sim/interfaces/IVehicle.h"
#include "sound/STATEMGR_Base.h"
#include "sound/ZubSound.h"
#include "sound/carsfx/CARSFX_TrafficEngine.h"
#include "sound/carsfx/CARSFX_TrafficHorn.h"
#include "sound/gen/ControlInterfaces.h"
#include "tests/play/QuickRaceDriver.h"
#include "tests/race/PlayerCarSound.h"

namespace fs = std::filesystem;
using namespace demo_game;

namespace quick_race_traffic_sound {

// The time attack is two below the first event of the track screen's list.
constexpr int kTimeAttackDowns = 2;
constexpr float kGridX = 150.0f, kPastFinishX = 1000.0f, kDriveZ = 5.0f, kAskedSpeed = 100.0f;
constexpr long kMaxFrames = 2280 + 60 * 60 + 1200;
constexpr size_t kWindow = 16000;  // half a second of the mix
constexpr long kMomentStep = 3200;  // a tenth of a second of the mix
// The traffic engine's class and the horn's in the traffic car's state.
constexpr int kEngineClass = 0, kHornClass = 2;
constexpr float kNear = 30.0f;
// A drive-by's whoosh fills the whole band as the cars pass: a sound is
// listened for where the band about 8 kHz, which neither of the traffic's
// sounds reaches, is quietest.
constexpr double kWhooshHz = 8000.0, kWhooshFree = 1.5;
// The demo traffic car's horn: two tones a major third apart, 400 and 504 Hz,
// with their harmonics; a narrow band about each partial, and bands between
// them where a chord leaves the spectrum low.
constexpr double kHornPartials[] = {400.0, 504.0, 800.0, 1008.0, 1200.0, 1512.0};
constexpr double kBetweenPartials[] = {452.0, 652.0};
constexpr double kPartialOctaves = 0.04;

struct RaceSeen : quick_race::DrivenRace {
    unsigned long long soundBase = 0;  // the sound frame the WAV starts at
    int mostTraffic = 0;               // traffic cars at once
    // The WAV's sample where a traffic engine was first heard, and those
    // where one was heard within kNear of the player, with its distance.
    long engineFirst = -1;
    std::vector<long> engineNear;
    std::vector<float> engineDistance;
    // The horn: its first sample heard and the last of that honk.
    long hornFrom = -1, hornTo = -1;
    bool hornOver = false;
    std::string reports;
};
RaceSeen gRun;
quick_race::Remote gRemote(&gRun.frame);
PathFollower gFollower{quick_race::StraightPath(kGridX, kPastFinishX, kDriveZ, kAskedSpeed)};

long SoundSample() { return quick_race::MixSample(gRun.soundBase); }

std::string WavPath() { return (fs::path(testing::TempDir()) / ("traffic_" + std::to_string(getpid()) + ".wav")).string(); }

// The player's distance to the nearest traffic car, and how many there are.
float NearestTraffic(int* count)
{
    *count = 0;
    ISimable* player = quick_race::PlayerCar();
    float best = 1e9f;
    for (IVehicle* car : IVehicle::GetList(VEHICLE_AITRAFFIC)) {
        if (!car->IsActive()) continue;
        ++*count;
        const ISimable* simable = car->GetSimable();
        if (player == nullptr || simable == nullptr) continue;
        const UMath::Vector3& a = player->GetPosition();
        const UMath::Vector3& b = simable->GetPosition();
        best = std::min(best, std::hypot(a.x - b.x, a.y - b.y, a.z - b.z));
    }
    return best;
}

// Whether any traffic car's object of `classNumber` has its module sounding.
template <typename Object, typename Fx>
bool TrafficSounding(int classNumber, Fx* Object::*fx)
{
    CSTATEMGR_Base* traffic = g_pZubSound != nullptr ? g_pZubSound->m_pStateMgr[eMM_TRAFFIC] : nullptr;
    for (CSTATE_Base* s = traffic != nullptr ? traffic->m_pHeadStateObj : nullptr; s != nullptr; s = s->m_pNextState) {
        auto* object = s->bIsAttached ? static_cast<Object*>(s->GetSFXObject(classNumber)) : nullptr;
        if (object != nullptr && Sounding(object->*fx)) return true;
    }
    return false;
}

void NoteSound()
{
    RaceSeen& r = gRun;
    if (r.goFrame < 0 || r.end.results >= 0) return;
    int count = 0;
    const float distance = NearestTraffic(&count);
    r.mostTraffic = std::max(r.mostTraffic, count);
    const long at = SoundSample();
    if (TrafficSounding(kEngineClass, &CARSFX_TrafficEngine::m_ptrelTranfficEng)) {
        if (r.engineFirst < 0) r.engineFirst = at;
        if (distance < kNear && (r.engineNear.empty() || at - r.engineNear.back() >= kMomentStep))
            r.engineNear.push_back(at), r.engineDistance.push_back(distance);
    }
    if (r.hornOver) return;
    if (TrafficSounding(kHornClass, &CARSFX_TrafficHorn::m_HornSound)) {
        if (r.hornFrom < 0) r.hornFrom = at;
        r.hornTo = at;
    } else if (r.hornFrom >= 0) {
        r.hornOver = true;
    }
}

void Frame()
{
    RaceSeen& r = gRun;
    if (r.frame == 0) quick_race::RecordMix(WavPath(), &r.soundBase);
    static const quick_race::RaceHooks hooks{[](ISimable& car) { quick_race::Follow(gRemote, gFollower, car); },
                                             nullptr, NoteSound};
    quick_race::DriveRaceFrame(r, gRemote, hooks);
}

bool Done() { return quick_race::RaceSettled(gRun); }

TEST(QuickRaceTrafficSound, TheTrafficsEngineAndHornAreHeardAsThePlayerMeetsIt)
{
    gRun = RaceSeen();
    gRemote = quick_race::Remote(&gRun.frame);
    gFollower = PathFollower(quick_race::StraightPath(kGridX, kPastFinishX, kDriveZ, kAskedSpeed));
    const fs::path root = fs::path(testing::TempDir()) / ("quick_race_traffic_" + std::to_string(getpid()));
    const fs::path menus = root.string() + "_menus.txt";
    std::ofstream(menus) << quick_race::MenusToEvent(kTimeAttackDowns);
    const bool played =
        quick_race::PlayInThisProcess(root, menus.string(), Frame, Done, kMaxFrames, &gRun.frame, &gRun.reports);
    fs::remove(menus);
    AXHostCloseSink();
    const std::vector<RoadEvent> road = ReadRoad(gRun.reports);
    MainShutdown();
    fs::remove_all(root);
    ASSERT_TRUE(played) << "the disc or the host could not be set up";

    ASSERT_GE(gRun.goFrame, 0) << "no GO";
    EXPECT_TRUE(gRun.home) << "the traffic kept the player from the line";
    quick_race::ExpectRaceAndBackToTheMainMenu(road, gRun.frame);
    EXPECT_EQ(gRun.reports.find("Assertion"), std::string::npos);
    EXPECT_GT(gRun.mostTraffic, 0) << "no traffic car on the road";

    const WavFile wav = ReadWav(WavPath());
    fs::remove(WavPath());
    ASSERT_TRUE(wav.ok) << wav.error;
    EXPECT_EQ(wav.ClippedSamples(), 0u);
    const auto band = [&](double hz, long at) { return BandLevel(wav, hz, 0.3, size_t(std::max(at, 0L)), kWindow); };

    // The window about each of `moments`, and its whoosh.
    const auto windows = [&](const std::vector<long>& moments) {
        std::vector<std::pair<long, double>> out;
        for (const long moment : moments) {
            const long at = moment - long(kWindow / 2);
            if (at >= 0 && size_t(at) + kWindow <= wav.Frames()) out.push_back({at, band(kWhooshHz, at)});
        }
        return out;
    };
    const auto leastWhoosh = [&](const std::vector<long>& moments) {
        long best = -1;
        double quietest = 0.0;
        for (const auto& [at, whoosh] : windows(moments))
            if (best < 0 || whoosh < quietest) best = at, quietest = whoosh;
        return best;
    };

    // The engine: louder about 3.2 kHz with a traffic car near than in the
    // half second before any traffic car was heard, at the nearest moment
    // that no whoosh fills (its 8 kHz within kWhooshFree of the quietest).
    ASSERT_GE(gRun.engineFirst, long(2 * kWindow)) << "no traffic engine heard";
    const long quietestAt = leastWhoosh(gRun.engineNear);
    ASSERT_GE(quietestAt, 0) << "no traffic car heard within " << kNear << " m";
    const double floor = band(kWhooshHz, quietestAt);
    long nearAt = -1;
    float nearest = kNear;
    for (size_t i = 0; i < gRun.engineNear.size(); ++i) {
        const std::vector<std::pair<long, double>> w = windows({gRun.engineNear[i]});
        if (w.empty() || w[0].second > floor + kWhooshFree || gRun.engineDistance[i] > nearest) continue;
        nearAt = w[0].first, nearest = gRun.engineDistance[i];
    }
    ASSERT_GE(nearAt, 0);
    const double quiet = band(3200.0, gRun.engineFirst - long(2 * kWindow)), near = band(3200.0, nearAt);
    EXPECT_GT(near, quiet + 6.0) << "3.2 kHz: " << quiet << " dBFS before the traffic, " << near << " dBFS "
                                 << nearest << " m from it";

    // The horn: through its honk against the half second before it.
    ASSERT_GE(gRun.hornFrom, long(kWindow)) << "no traffic car honked";
    ASSERT_GE(gRun.hornTo - gRun.hornFrom, long(kWindow / 2)) << "a honk shorter than a quarter second";
    std::vector<long> honking;
    for (long at = gRun.hornFrom + long(kWindow / 2); at + long(kWindow / 2) <= gRun.hornTo; at += kMomentStep)
        honking.push_back(at);
    // A honk shorter than the window: the window about its middle.
    if (honking.empty()) honking.push_back((gRun.hornFrom + gRun.hornTo) / 2);
    const long honkAt = leastWhoosh(honking);
    ASSERT_GE(honkAt, 0) << "the honk from " << gRun.hornFrom << " to " << gRun.hornTo;
    // Each partial of the horn's two tones rises through the honk, and stands
    // above the spectrum between them: a chord, not a noise.
    const auto partial = [&](double hz, long at) { return BandLevel(wav, hz, kPartialOctaves, size_t(at), kWindow); };
    const long beforeAt = gRun.hornFrom - long(kWindow);
    for (const double hz : kHornPartials) {
        const double before = partial(hz, beforeAt), honk = partial(hz, honkAt);
        EXPECT_GT(honk, before + 10.0) << hz << " Hz: " << before << " dBFS before the honk, " << honk << " dBFS in it";
    }
    for (const double hz : kBetweenPartials) {
        const double between = partial(hz, honkAt);
        for (const double tone : {kHornPartials[0], kHornPartials[1]})
            EXPECT_GT(partial(tone, honkAt), between + 10.0)
                << "the honk at " << tone << " Hz against " << hz << " Hz between its partials: " << between << " dBFS";
    }
}

}  // namespace quick_race_traffic_sound
