// The world takeover's layer heard as the player takes the lead of the
// quick race's sprint: from power-on through the menus as fe-to-race.txt
// presses them; at GO a driver holds the throttle and steers along the
// harbour straight by the car's place on the road, overtakes the rivals and
// is home first, then A on each results page, back to the main menu. While
// the player's car leads, the takeover object keeps its layer (CAR_impose, a
// 220 Hz loop) going over the car's sound; once the car is home it leads no
// race and the layer goes. The mix is written to a WAV file as the race runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/ax/AXHost.h"
#include "sound/carsfx/SfxObj_Colortake.h"
#include "sound/sfxctl/SFXCTL_Jitter.h"
#include "tests/play/QuickRaceDriver.h"
#include "tests/race/PlayerCarSound.h"

namespace fs = std::filesystem;
using namespace demo_game;
using zyl::Audio::SfxObj_Colortake;

namespace quick_race_takeover_sound {

constexpr float kGridX = 150.0f, kPastFinishX = 1000.0f, kDriveZ = 5.0f, kAskedSpeed = 100.0f;
constexpr long kMaxFrames = 9000;
constexpr int kTakeoverClass = 21;
constexpr size_t kWindow = 16000;  // half a second of the mix
constexpr double kLoopHz = 220.0, kOctaves = 0.1;

struct RaceSeen : quick_race::DrivenRace {
    unsigned long long soundBase = 0;  // the sound frame the WAV starts at
    long goAt = -1;                    // the WAV's sample at GO
    // The WAV's samples where the player's car first led with the layer
    // sounding, where that lead last held, and where the car was home.
    long leadFrom = -1, leadTo = -1, homeAt = -1;
    bool layerWithoutLead = false;  // the layer sounded while the car led no race
    bool leadLost = false;          // the lead was lost before the finish
    std::string reports;
};
RaceSeen gRun;
quick_race::Remote gRemote(&gRun.frame);
PathFollower gFollower{quick_race::StraightPath(kGridX, kPastFinishX, kDriveZ, kAskedSpeed)};

std::string WavPath() { return (fs::path(testing::TempDir()) / ("takeover_" + std::to_string(getpid()) + ".wav")).string(); }

long SoundSample() { return quick_race::MixSample(gRun.soundBase); }

void NoteSound()
{
    RaceSeen& r = gRun;
    if (r.goFrame < 0 || r.end.results >= 0) return;
    const auto* takeover = PlayerCarObject<SfxObj_Colortake>(kTakeoverClass);
    const bool leading = takeover != nullptr && takeover->mpColortakeCtl != nullptr &&
                         takeover->mpColortakeCtl->IsLeading();
    const bool sounding = takeover != nullptr && Sounding(takeover->mpImposeSfx);
    const long at = SoundSample();
    if (sounding && !leading) r.layerWithoutLead = true;
    if (r.homeAt < 0 && quick_race::PlayerHome()) r.homeAt = at;
    if (r.homeAt >= 0) return;
    if (leading && sounding) {
        if (r.leadFrom < 0) r.leadFrom = at;
        if (!r.leadLost) r.leadTo = at;
    } else if (r.leadFrom >= 0) {
        r.leadLost = true;
    }
}

void Frame()
{
    RaceSeen& r = gRun;
    if (r.frame == 0) quick_race::RecordMix(WavPath(), &r.soundBase);
    if (r.goAt < 0 && quick_race::InRaceState("racing")) r.goAt = SoundSample();
    static const quick_race::RaceHooks hooks{[](ISimable& car) { quick_race::Follow(gRemote, gFollower, car); },
                                             nullptr, NoteSound};
    quick_race::DriveRaceFrame(r, gRemote, hooks);
}

bool Done() { return quick_race::RaceSettled(gRun); }

TEST(QuickRaceTakeoverSound, TheTakeoverLayerIsHeardWhileThePlayerLeadsAndGoesAtTheFinish)
{
    gRun = RaceSeen();
    gRemote = quick_race::Remote(&gRun.frame);
    gFollower = PathFollower(quick_race::StraightPath(kGridX, kPastFinishX, kDriveZ, kAskedSpeed));
    const fs::path root = fs::path(testing::TempDir()) / ("quick_race_takeover_" + std::to_string(getpid()));
    const bool played = quick_race::PlayInThisProcess(root, quick_race::MenusScript(), Frame, Done, kMaxFrames,
                                                      &gRun.frame, &gRun.reports);
    AXHostCloseSink();
    const std::vector<RoadEvent> road = ReadRoad(gRun.reports);
    MainShutdown();
    fs::remove_all(root);
    ASSERT_TRUE(played) << "the disc or the host could not be set up";

    ASSERT_GE(gRun.goFrame, 0) << "no GO";
    ASSERT_TRUE(gRun.home) << "the player's car never got home";
    quick_race::ExpectRaceAndBackToTheMainMenu(road, gRun.frame);
    EXPECT_EQ(gRun.reports.find("Assertion"), std::string::npos);
    EXPECT_FALSE(gRun.layerWithoutLead) << "the layer sounded while the player led no race";

    const WavFile wav = ReadWav(WavPath());
    fs::remove(WavPath());
    ASSERT_TRUE(wav.ok) << wav.error;
    EXPECT_EQ(wav.ClippedSamples(), 0u);
    const auto loop = [&](long from) { return BandLevel(wav, kLoopHz, kOctaves, size_t(from), kWindow); };

    // The rivals lead off the grid; the player takes the lead and keeps it
    // to the line.
    ASSERT_GE(gRun.leadFrom, 0) << "the player's car never led with the layer sounding";
    ASSERT_GE(gRun.leadFrom - gRun.goAt, long(kWindow)) << "the player led from GO";
    EXPECT_FALSE(gRun.leadLost) << "the lead was lost before the finish";
    ASSERT_GE(gRun.leadTo - gRun.leadFrom, long(kWindow)) << "a lead shorter than half a second";
    ASSERT_LE(size_t(gRun.homeAt) + 2 * kWindow, wav.Frames());

    // 220 Hz rises as the player takes the lead, against the half second
    // before; and falls again once the car is home.
    const double before = loop(gRun.leadFrom - long(kWindow)), leading = loop(gRun.leadFrom);
    EXPECT_GT(leading, before + 10.0) << kLoopHz << " Hz: " << before << " dBFS before the lead, " << leading
                                      << " dBFS as the player takes it";
    const double atTheLine = loop(gRun.leadTo - long(kWindow)), home = loop(gRun.homeAt + long(kWindow / 2));
    EXPECT_GT(atTheLine, home + 10.0) << kLoopHz << " Hz: " << atTheLine << " dBFS leading to the line, " << home
                                      << " dBFS once home";
}

}  // namespace quick_race_takeover_sound
