// The demo straight's tunnel heard: the track's "Reverb" map reads the
// tunnel's layer over 80 m of the long straight after the sprint's finish
// (data/demo/tracks/DEMO.json), so the player's car, raced on through it,
// enters the tunnel and leaves it once; inside, the tunnel controller takes
// the "tunnel" reverb tag's figures and fades the tunnel's reverb in; the
// entrance's and the exit's whooshes sound in the mix, written to a WAV
// file as the race runs, at those moments. A suite of its own: a second race start in one
// process would assert.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "host/ax/AXHost.h"
#include "sound/STATEMGR_Base.h"
#include "sound/ZubSound.h"
#include "sound/carsfx/SFXObj_Reverb.h"
#include "sound/sfxctl/SFXCTL_Tunnel.h"
#include "support/WavBands.h"
#include "support/WavFile.h"
#include "tests/race/HeadlessDemoRace.h"

namespace demo_tunnel_reverb {

constexpr long kStartFrames = 3000;
constexpr long kRaceFrames = 2400;  // past the finish line and through the tunnel
constexpr unsigned kSamplesPerSoundFrame = 96;
constexpr int kReverbClass = 13;  // SFXObj_Reverb's object class

SFXCTL_Tunnel* PlayerTunnel()
{
    CSTATEMGR_Base* cars = g_pZubSound != nullptr ? g_pZubSound->m_pStateMgr[eMM_PLAYERCAR] : nullptr;
    for (CSTATE_Base* s = cars != nullptr ? cars->m_pHeadStateObj : nullptr; s != nullptr; s = s->m_pNextState) {
        if (!s->bIsAttached) continue;
        auto* reverb = static_cast<SFXObj_Reverb*>(s->GetSFXObject(kReverbClass));
        return reverb != nullptr ? reverb->m_pTunnelCtl : nullptr;
    }
    return nullptr;
}

// The impact band's loudest 20 ms in the half second from `at`, over its
// loudest in the second before `before`.
double WooshRise(const WavFile& wav, size_t at, size_t before)
{
    constexpr size_t kWindow = 640, kHalf = 16000;
    std::vector<float> mono(2 * kHalf);
    for (size_t i = 0; i < mono.size(); ++i) mono[i] = wav.Mono(before - 2 * kHalf + i);
    std::vector<float> heard(kHalf);
    for (size_t i = 0; i < heard.size(); ++i) heard[i] = wav.Mono(at + i);
    const std::vector<double> quiet = Levels(ImpactBand(mono), 0, mono.size(), kWindow);
    const std::vector<double> loud = Levels(ImpactBand(heard), 0, heard.size(), kWindow);
    return *std::max_element(loud.begin(), loud.end()) - *std::max_element(quiet.begin(), quiet.end());
}

class DemoTunnelReverb : public HeadlessDemoRaceMixTest {
protected:
    DemoTunnelReverb() : HeadlessDemoRaceMixTest("demo_tunnel_reverb") {}
};

TEST_F(DemoTunnelReverb, ThePlayersCarGoesThroughTheTunnelHeardInItsReverbAndWhooshes)
{
    HostRunStats stats;
    ASSERT_TRUE(StartDemoRaceUntil(MainRunFrame, DemoRaceRacing, kStartFrames, &stats)) << stats.frames << " frames";
    std::vector<size_t> entered, left;
    bool inside = false;
    float delay = 0.0f, space = 0.0f;
    bool tunnelVerb = false;
    int wetBefore = 0, wetInside = 0, dryBefore = 0, dryInside = 1 << 30;
    for (long frame = 0; frame < kRaceFrames; ++frame) {
        HostRunFrames(MainRunFrame, [] { return false; }, 1, &stats);
        const SFXCTL_Tunnel* tunnel = PlayerTunnel();
        ASSERT_NE(tunnel, nullptr);
        const size_t at = size_t(AXHostFramesRun()) * kSamplesPerSoundFrame;
        if (tunnel->m_bIsInTunnel && !inside) entered.push_back(at);
        if (!tunnel->m_bIsInTunnel && inside) left.push_back(at);
        inside = tunnel->m_bIsInTunnel;
        if (inside) {
            tunnelVerb |= tunnel->m_ReverbType == RVRB_TUNNEL;
            wetInside = std::max(wetInside, tunnel->m_SlickoWetVol);
            dryInside = std::min(dryInside, tunnel->m_SlickoDryVol);
            delay = tunnel->m_ReverbDelay;
            space = tunnel->m_ReverbSpaceSize;
        } else if (entered.empty()) {
            wetBefore = std::max(wetBefore, tunnel->m_SlickoWetVol);
            dryBefore = std::max(dryBefore, tunnel->m_SlickoDryVol);
        }
    }
    HostRunFrames(MainRunFrame, [] { return false; }, 40, &stats);

    ASSERT_EQ(entered.size(), 1u) << "the tunnel entered";
    ASSERT_EQ(left.size(), 1u) << "the tunnel left";
    // 80 m at racing speed.
    const double seconds = double(left[0] - entered[0]) / kWavBandRate;
    EXPECT_GT(seconds, 1.5);
    EXPECT_LT(seconds, 4.0);
    // The "tunnel" tag's figures and the tunnel's reverb: the engine voices
    // sent 2 dB more to it than in the open air, their dry sound 3 dB down.
    EXPECT_FLOAT_EQ(delay, 1.6f);
    EXPECT_FLOAT_EQ(space, 40.0f);
    EXPECT_TRUE(tunnelVerb) << "the tunnel's reverb never faded in";
    EXPECT_GT(wetInside, wetBefore * 6 / 5) << "the engines' wet send";
    EXPECT_LT(dryInside, dryBefore * 3 / 4) << "the engines' dry level";

    // The whooshes in the mix: over the impact band's loudest of the second
    // before the tunnel (measured: 27 dB up at the entrance, 29 at the exit).
    const WavFile wav = ReadWav(root / "mix.wav");
    ASSERT_TRUE(wav.ok) << wav.error;
    ASSERT_GE(wav.Frames(), left[0] + 16000);
    EXPECT_GT(WooshRise(wav, entered[0], entered[0]), 10.0) << "the entrance's whoosh";
    EXPECT_GT(WooshRise(wav, left[0], entered[0]), 10.0) << "the exit's whoosh";
}

}  // namespace demo_tunnel_reverb
