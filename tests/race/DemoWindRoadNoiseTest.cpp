// The air and the road heard from the player's car: through the demo race its
// wind object plays a live FX_WIND module of the in-game bank and its road
// noise object one FX_ROADNOISE module a side, their noise loops louder the
// faster the car goes (the wind object weighs its volume by speed, the mix map
// gives the road noise a speed control). The mix, written to a WAV file as
// the race runs, carries that noise in its band between the music's and the
// impacts' (5 to 7 kHz, data/demo/README.md): quiet on the grid before the
// start, loud at top speed. Its weather wind object plays a live
// FX_WIND_Weather module (a quiet noise loop about 9.5 kHz) from the moment
// the car's sounds start, full at a standstill and a quarter as loud at top
// speed. A suite of its own: a second race start in one process would assert.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "audio/qums/QumsInstance.h"
#include "audio/qums/QumsSamplePlayer.h"
#include "host/ax/AXHost.h"
#include "sound/STATEMGR_Base.h"
#include "sound/ZubSound.h"
#include "sound/carsfx/CARSFX_RoadNoise.h"
#include "sound/carsfx/CARSFX_WindNoise.h"
#include "sound/carsfx/CarSfxUtil.h"
#include "sound/gen/ControlInterfaces.h"
#include "support/QumsModulePlayers.h"
#include "support/WavBands.h"
#include "support/WavFile.h"
#include "tests/race/HeadlessDemoRace.h"
#include "tests/race/PlayerCarSound.h"

namespace demo_wind_road_noise {

constexpr long kStartFrames = 3000;
constexpr long kToTopSpeedFrames = 1500;
constexpr float kTopSpeed = 45.0f;  // m/s: the wind is full from 40
constexpr unsigned kSamplesPerSoundFrame = 96;
constexpr size_t kWindow = 64000;  // 2 s of the mix
constexpr int kRoadNoiseClass = 7, kWindNoiseClass = 8, kWeatherWindClass = 9;

bool Racing()
{
    const char* state = RaceActivityState();
    return state != nullptr && std::string(state) == "racing";
}

int PlayerInput(Snd9::QumsDef::PLAYERSTATE* player, uint8_t type)
{
    int value = -1;
    FindPlayerInput(player, type, &value);
    return value;
}

// The loudest volume that a class instance's module players sound at; -1
// without a sounding player.
template <typename Fx>
int SoundingVolume(const Fx* fx)
{
    if (fx == nullptr || fx->mpClass == nullptr) return -1;
    int loudest = -1;
    for (Snd9::QumsDef::PLAYERSTATE* p : ModulePlayers(fx->mpClass->mpClassDesc))
        if (p->pSamplePlayer != nullptr) loudest = std::max(loudest, PlayerInput(p, Snd9::IQumsSamplePlayer::PLAYER_INPUT_VOL));
    return loudest;
}

// What the player's car sounds at one moment.
struct Heard {
    bool windMixed = false, roadMixed = false;  // the objects' mixer blocks
    int windPlayers = 0;                        // the wind module's players
    int wind = -1, road = -1, weather = -1;     // their loudest volumes
    int windPitch = -1;
    float speed = 0.0f;
};

Heard Listen()
{
    Heard h;
    auto* wind = PlayerCarObject<CARSFX_WindNoise>(kWindNoiseClass);
    auto* road = PlayerCarObject<CARSFX_RoadNoise>(kRoadNoiseClass);
    if (wind == nullptr || road == nullptr) return h;
    h.speed = carsfx::CarSpeed(carsfx::CarOf(*wind));
    h.windMixed = wind->m_pDMixIO != nullptr;
    h.roadMixed = road->m_pDMixIO != nullptr;
    h.wind = SoundingVolume(wind->m_pTrelWind);
    if (wind->m_pTrelWind != nullptr && wind->m_pTrelWind->mpClass != nullptr) {
        const auto players = ModulePlayers(wind->m_pTrelWind->mpClass->mpClassDesc);
        h.windPlayers = int(players.size());
        if (!players.empty()) h.windPitch = PlayerInput(players[0], Snd9::IQumsSamplePlayer::PLAYER_INPUT_PITCHMULT);
    }
    for (const Trel::FX_ROADNOISE* side : road->m_pRoadNoiseControl) h.road = std::max(h.road, SoundingVolume(side));
    if (auto* weather = PlayerCarObject<CARSFX_WindWeather>(kWeatherWindClass)) h.weather = SoundingVolume(weather->m_ptrelWind);
    return h;
}

// The mix sample at which the weather wind first sounded with a volume.
size_t sWeatherFrom = 0;

bool RacingNotingTheWeather()
{
    if (sWeatherFrom == 0 && Listen().weather > 0) sWeatherFrom = size_t(AXHostFramesRun()) * kSamplesPerSoundFrame;
    return Racing();
}

class DemoWindRoadNoise : public HeadlessDemoRaceMixTest {
protected:
    DemoWindRoadNoise() : HeadlessDemoRaceMixTest("demo_wind_road_noise") {}
};

TEST_F(DemoWindRoadNoise, TheWindAndTheRoadGrowWithTheCarsSpeedInTheMix)
{
    HostRunStats stats;
    ASSERT_TRUE(StartDemoRaceUntil(MainRunFrame, RacingNotingTheWeather, kStartFrames, &stats)) << stats.frames << " frames";
    const size_t go = size_t(AXHostFramesRun()) * kSamplesPerSoundFrame;
    const Heard rest = Listen();
    HostRunFrames(MainRunFrame, [] { return Listen().speed >= kTopSpeed; }, kToTopSpeedFrames, &stats);
    const Heard top = Listen();
    ASSERT_GE(top.speed, kTopSpeed) << stats.frames << " frames into the race";
    const size_t topFrom = size_t(AXHostFramesRun()) * kSamplesPerSoundFrame;
    HostRunFrames(MainRunFrame, [] { return false; }, long(kWindow / kSamplesPerSoundFrame) + 1, &stats);

    // On the grid, at 2 m/s by the wind's reckoning (a twentieth of its
    // full volume), the road silent under its speed control.
    EXPECT_TRUE(rest.windMixed) << "the mix map sends the wind object nothing";
    EXPECT_TRUE(rest.roadMixed) << "the mix map sends the road noise object nothing";
    EXPECT_EQ(rest.windPlayers, 2) << "no FX_WIND module, or not its left and right players";
    EXPECT_NEAR(rest.wind, 1634, 40);
    EXPECT_EQ(rest.windPitch, 4096) << "the mix map's unit pitch";
    EXPECT_EQ(rest.road, 0) << "no FX_ROADNOISE module plays, or plays at rest";
    // At top speed: the wind full, the road noise at the speed over 140 mph.
    EXPECT_GT(top.wind, 32000);
    EXPECT_NEAR(top.road, 32767 * top.speed * kMphPerMetrePerSecond / 140.0f, 1200);
    // The weather wind: the effects volume at rest, a quarter of it from 70 mph.
    EXPECT_GT(rest.weather, 16000) << "no FX_WIND_Weather module, or the mix map gives it no volume";
    EXPECT_NEAR(top.weather, rest.weather / 4, 400);

    // The mix's 5.9 to 7.2 kHz, the 2 s before the start against 2 s at top
    // speed. Measured: 12 dB up; without the two modules under 1 dB.
    const WavFile wav = ReadWav(root / "mix.wav");
    ASSERT_TRUE(wav.ok) << wav.error;
    ASSERT_GE(go, kWindow);
    ASSERT_GE(wav.Frames(), topFrom + kWindow);
    const auto band = [&](size_t from) { return BandLevel(wav, 6500.0, 0.3, from, kWindow); };
    const double before = band(go - kWindow), atSpeed = band(topFrom);
    EXPECT_GT(atSpeed, before + 6.0) << "5.9 to 7.2 kHz: " << before << " dBFS on the grid, " << atSpeed
                                      << " dBFS at " << top.speed << " m/s";
    ASSERT_GT(sWeatherFrom, kWindow / 8) << "the weather wind never sounded";
    EXPECT_GT(Rise(wav, 9500.0, sWeatherFrom, kWindow / 8), 6.0) << "the weather wind at 9.5 kHz from sample " << sWeatherFrom;
}

}  // namespace demo_wind_road_noise
