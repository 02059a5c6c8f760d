// The tyres of the demo race heard: the player's car, its throttle held
// through GO, spins its rear wheels as it misses its launch, and, handed to
// the AI at the finish, slides as the driver brakes hard to steer back onto
// the road from beside it; each time its skid object
// plays a live instance of the in-game bank's FX_SKID_NG module (the mix map
// gives the object its layer volumes), whose looped 6 kHz squeal the mix,
// written to a WAV file as the race runs, carries in a band it shares only
// with the player's quieter wind and road noise (data/demo/README.md).
// Rolling straight on with grip, no car's module sounds and the band holds
// the noise alone. A suite of its own: a second race start in one process
// would assert.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "audio/qums/QumsInstance.h"
#include "audio/qums/QumsSamplePlayer.h"
#include "host/ax/AXHost.h"
#include "sound/STATEMGR_Base.h"
#include "sound/STATE_Base.h"
#include "sound/ZubSound.h"
#include "sound/carsfx/CARSFX_Skids.h"
#include "sound/gen/ControlInterfaces.h"
#include "support/WavBands.h"
#include "support/WavFile.h"
#include "tests/race/HeadlessDemoRace.h"

namespace demo_skid_squeal {

constexpr long kStartFrames = 3000;
constexpr unsigned kSamplesPerSoundFrame = 96;
constexpr int kSkidClass = 5;  // CARSFX_Skids's object class

// Race frames from GO: the missed launch's wheelspin, the straight to the
// finish line (frame 1119), the rivals fallen behind, and the hard braking
// past the finish that the car slides through.
struct Span {
    const char* name;
    long from, to;
};
constexpr Span kLaunch = {"the launch", 15, 225};
constexpr Span kStraight = {"the straight", 900, 1115};
constexpr Span kStop = {"the stop past the finish", 1125, 1175};
constexpr long kRaceFrames = 1180;

bool Racing()
{
    const char* state = RaceActivityState();
    return state != nullptr && std::string(state) == "racing";
}

// The player of the module instance that plays the class `c`, or null.
Snd9::QumsDef::PLAYERSTATE* PlayerOf(Trel::Class* c)
{
    using namespace Snd9::QumsDef;
    if (c == nullptr || c->mDestroyClients.phead == nullptr) return nullptr;
    for (ModuleBank* b = Snd9::sndqums.modulebank; b != nullptr; b = b->ln.pnext) {
        auto* m = At<Module>(b, b->moduleoffset);
        for (uint32_t i = 0; i < b->nummodules; ++i) {
            if (m->classHandle.mpPrivate == c->mpClassDesc && m->numPlayers > 0) {
                // The instance's class-destructor binding is its first state.
                auto* instance = reinterpret_cast<uint8_t*>(c->mDestroyClients.phead) - kFirstStateOffset;
                return At<PLAYERSTATE>(instance, m->StateOffsets()[0]);
            }
            m = reinterpret_cast<Module*>(reinterpret_cast<uint8_t*>(m) + m->RecordSize());
        }
    }
    return nullptr;
}

int PlayerVolume(Snd9::QumsDef::PLAYERSTATE* player)
{
    if (player == nullptr || player->pSamplePlayer == nullptr) return 0;
    for (uint32_t i = 0; i < player->numinputs; ++i)
        if (player->Inputs()[i].type == Snd9::IQumsSamplePlayer::PLAYER_INPUT_VOL) return player->Inputs()[i].value;
    return 0;
}

// What one race frame saw of the cars' skids.
struct Frame {
    size_t soundFrames = 0;        // sound frames mixed by its end
    float playerSlip = 0.0f;       // the player's larger rear slip sum, m/s
    float worstSlip = 0.0f;        // the largest of every car's
    int playerVolume = 0;          // the player's squeal volume
    int aiVolume = 0;              // the loudest AI racer's
    bool mixed = true;             // every attached car's skid object has its mixer block
    int unslipped = 0;             // cars whose module sounds a second after their slips stopped
};
std::vector<Frame> gFrames;

// Frames each car has gripped for (both slips under 1 m/s), by its state.
constexpr float kGripSlip = 1.0f;
constexpr long kReleaseFrames = 60;
std::map<const CSTATE_Base*, long> gGripFrames;

void RaceFrame()
{
    MainRunFrame();
    Frame f;
    f.soundFrames = size_t(AXHostFramesRun());
    for (int slot : {eMM_PLAYERCAR, eMM_AIRACECAR}) {
        CSTATEMGR_Base* cars = g_pZubSound != nullptr ? g_pZubSound->m_pStateMgr[slot] : nullptr;
        for (CSTATE_Base* s = cars != nullptr ? cars->m_pHeadStateObj : nullptr; s != nullptr; s = s->m_pNextState) {
            auto* skid = static_cast<CARSFX_Skids*>(s->GetSFXObject(kSkidClass));
            if (!s->bIsAttached || skid == nullptr) continue;
            f.mixed = f.mixed && skid->m_pDMixIO != nullptr;
            const float slip = std::max(std::fabs(skid->mRawLatSlipValue), std::fabs(skid->mRawLongSlipValue));
            f.worstSlip = std::max(f.worstSlip, slip);
            const int volume =
                PlayerVolume(skid->m_pSkidControlNG != nullptr ? PlayerOf(skid->m_pSkidControlNG->mpClass) : nullptr);
            long& grip = gGripFrames[s];
            grip = slip < kGripSlip ? grip + 1 : 0;
            if (grip > kReleaseFrames && volume > 0) ++f.unslipped;
            if (slot == eMM_PLAYERCAR) {
                f.playerSlip = slip;
                f.playerVolume = volume;
            } else {
                f.aiVolume = std::max(f.aiVolume, volume);
            }
        }
    }
    gFrames.push_back(f);
}

class DemoSkidSqueal : public HeadlessDemoRaceMixTest {
protected:
    DemoSkidSqueal() : HeadlessDemoRaceMixTest("demo_skid_squeal") {}
};

TEST_F(DemoSkidSqueal, TheTyresSquealInTheMixWhenTheCarSlidesAndNotWhileItGrips)
{
    HostRunStats stats;
    ASSERT_TRUE(StartDemoRaceUntil(MainRunFrame, Racing, kStartFrames, &stats)) << stats.frames << " frames";
    gFrames.clear();
    gGripFrames.clear();
    HostRunFrames(RaceFrame, [] { return false; }, kRaceFrames, &stats);
    ASSERT_EQ(long(gFrames.size()), kRaceFrames);

    // What each span's frames saw: the least and the largest slip, volumes.
    struct Seen {
        float leastPlayerSlip = 1e9f, worstSlip = 0.0f;
        int quietestPlayer = 1 << 30, loudestPlayer = 0, loudestAi = 0;
        bool mixed = true;
    };
    const auto seen = [](const Span& span) {
        Seen s;
        for (long i = span.from; i < span.to; ++i) {
            const Frame& f = gFrames[size_t(i)];
            s.leastPlayerSlip = std::min(s.leastPlayerSlip, f.playerSlip);
            s.worstSlip = std::max(s.worstSlip, f.worstSlip);
            s.quietestPlayer = std::min(s.quietestPlayer, f.playerVolume);
            s.loudestPlayer = std::max(s.loudestPlayer, f.playerVolume);
            s.loudestAi = std::max(s.loudestAi, f.aiVolume);
            s.mixed = s.mixed && f.mixed;
        }
        return s;
    };
    const Seen launch = seen(kLaunch), straight = seen(kStraight), stop = seen(kStop);
    for (const auto& [span, s] : {std::pair{kLaunch, launch}, {kStraight, straight}, {kStop, stop}})
        EXPECT_TRUE(s.mixed) << span.name << ": the mix map sends a car's skid object nothing";
    // The race as the spans assume it: sliding (1.5 m/s of rear slip or
    // more), then every car rolling with grip.
    EXPECT_GT(launch.leastPlayerSlip, 1.5f) << "the wheels spin through the launch";
    EXPECT_GT(stop.leastPlayerSlip, 1.5f) << "the car slides as it brakes";
    EXPECT_LT(straight.worstSlip, 1.0f) << "every car grips on the straight";
    // The module sounds while the car slides, wheelspin (the forward layer)
    // and sideways (the side layer) alike, and an AI racer's with its own
    // wheelspin; nothing sounds while the cars grip.
    EXPECT_GT(launch.quietestPlayer, 0) << "the wheelspin's squeal stops";
    EXPECT_GT(launch.loudestPlayer, 16000);
    EXPECT_GT(stop.quietestPlayer, 0) << "the slide's squeal stops";
    EXPECT_GT(stop.loudestPlayer, 16000);
    EXPECT_GT(launch.loudestAi, 8000) << "no AI racer's wheelspin heard";
    EXPECT_EQ(straight.loudestPlayer, 0);
    EXPECT_EQ(straight.loudestAi, 0);
    // Over the whole race, no car's squeal sounds once its wheels have
    // gripped for a second: not through the side layer's fold at a slip
    // just to one side of none, nor a release left hanging.
    long unslipped = 0, first = -1;
    for (long i = 0; i < kRaceFrames; ++i) {
        if (gFrames[size_t(i)].unslipped == 0) continue;
        ++unslipped;
        if (first < 0) first = i;
    }
    EXPECT_EQ(unslipped, 0) << "race frames with a gripping car's squeal, the first " << first;

    // The mix: the squeal's band over each span, the straight's against the
    // slides'. Measured: the launch 18 dB and the stop 20 dB over the
    // straight, where the player's wind and road noise at speed share the
    // band.
    const WavFile wav = ReadWav(root / "mix.wav");
    ASSERT_TRUE(wav.ok) << wav.error;
    const size_t end = gFrames.back().soundFrames * kSamplesPerSoundFrame;
    ASSERT_GE(wav.Frames(), end);
    std::vector<float> mono(end);
    for (size_t i = 0; i < end; ++i) mono[i] = wav.Mono(i);
    const std::vector<float> band = BandPass(mono, 6000.0, 0.5, 3);
    const auto level = [&](const Span& span) {
        const size_t from = gFrames[size_t(span.from)].soundFrames * kSamplesPerSoundFrame;
        const size_t to = gFrames[size_t(span.to)].soundFrames * kSamplesPerSoundFrame;
        return Levels(band, from, to, to - from).at(0);
    };
    const double launchLevel = level(kLaunch), straightLevel = level(kStraight), stopLevel = level(kStop);
    EXPECT_GT(launchLevel, straightLevel + 12.0)
        << "5.3 to 6.7 kHz: " << launchLevel << " dBFS at the launch, " << straightLevel << " on the straight";
    EXPECT_GT(stopLevel, straightLevel + 12.0)
        << "5.3 to 6.7 kHz: " << stopLevel << " dBFS in the stop, " << straightLevel << " on the straight";
}

}  // namespace demo_skid_squeal
