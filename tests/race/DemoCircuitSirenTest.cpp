// The police car of the second demo circuit heard: as it chases the player
// down the start straight its engine and skids are mixed as the other cars'
// are, and with its siren on, its siren object plays a live instance of the
// in-game bank's SIREN module (the mix map gives the object its volume),
// whose looped tone sweeps between 750 and 1500 Hz; the mix,
// written to a WAV file as the race runs, carries the sweep in a band where
// the race before the police car had little (the engines keep below it, the
// music above, data/demo/README.md). A suite of its own: a second race
// start in one process would assert.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "audio/qums/QumsInstance.h"
#include "audio/qums/QumsSamplePlayer.h"
#include "host/ax/AXHost.h"
#include "main/SkipFEOverride.h"
#include "sim/interfaces/IVehicle.h"
#include "sound/STATEMGR_Base.h"
#include "sound/ZubSound.h"
#include "sound/carsfx/CARSFX_Siren.h"
#include "sound/carsfx/CARSFX_Skids.h"
#include "sound/carsfx/SFXObj_Engine.h"
#include "sound/gen/ControlInterfaces.h"
#include "support/QumsModulePlayers.h"
#include "support/WavBands.h"
#include "support/WavFile.h"
#include "tests/race/HeadlessDemoRace.h"

namespace demo_circuit_siren {

constexpr long kStartFrames = 3000;
constexpr long kToTheSpawnerFrames = 2400;
constexpr long kChaseFrames = 300;
// The police car chases the player from the moment it is out; its siren
// comes on once the car has joined its pursuit, within this many frames.
constexpr long kSirenWithinFrames = 180;
constexpr unsigned kSamplesPerSoundFrame = 96;
constexpr int kSirenClass = 14;  // CARSFX_CopSiren's object class
constexpr int kEngineClass = 0;
constexpr int kEngineVolumeSlot = 2;  // the engine's first volume output
constexpr int kSkidClass = 5;
constexpr int kSkidSideVolumeSlot = 7;  // the side layer's volume, full under the effects control

bool Racing()
{
    const char* state = RaceActivityState();
    return state != nullptr && std::string(state) == "racing";
}

IVehicle* ActiveCop()
{
    for (IVehicle* cop : IVehicle::GetList(VEHICLE_AICOPS))
        if (cop->IsActive()) return cop;
    return nullptr;
}

// The cop car state attached to a car, or null.
CSTATE_Base* AttachedCopState()
{
    CSTATEMGR_Base* cops = g_pZubSound != nullptr ? g_pZubSound->m_pStateMgr[eMM_COPCAR] : nullptr;
    for (CSTATE_Base* s = cops != nullptr ? cops->m_pHeadStateObj : nullptr; s != nullptr; s = s->m_pNextState)
        if (s->bIsAttached) return s;
    return nullptr;
}

CARSFX_Siren* AttachedSiren()
{
    CSTATE_Base* state = AttachedCopState();
    return state != nullptr ? static_cast<CARSFX_Siren*>(state->GetSFXObject(kSirenClass)) : nullptr;
}

bool SirenOn()
{
    const CARSFX_Siren* siren = AttachedSiren();
    return siren != nullptr && siren->mSiren != nullptr;
}

// The attached cop car's object of that class and type, or null.
const SndBase* AttachedCopObject(int classNumber, const SndBase::TypeInfo& type)
{
    CSTATE_Base* state = AttachedCopState();
    const SndBase* object = state != nullptr ? state->GetSFXObject(classNumber) : nullptr;
    return object != nullptr && object->GetTypeInfo() == &type ? object : nullptr;
}

// The player of the first live instance of the module bound to the class
// entry `desc`, or null.
Snd9::QumsDef::PLAYERSTATE* ModulePlayer(const void* desc)
{
    const std::vector<Snd9::QumsDef::PLAYERSTATE*> players = ModulePlayers(desc);
    return players.empty() ? nullptr : players.front();
}

int PlayerInput(Snd9::QumsDef::PLAYERSTATE* player, uint8_t type)
{
    int value = -1;
    FindPlayerInput(player, type, &value);
    return value;
}

// What the chase frames saw of the siren.
struct Heard {
    int sirenFrames = 0;  // frames with a SIREN instance
    int mixedFrames = 0;  // of them, with the object's mixer block
    int classFrames = 0;  // with the instance's class resolved
    int loudFrames = 0;   // with a volume from the mixer
    int playingFrames = 0;  // with the module's player sounding at a volume
    int lowestPitch = 1 << 30, highestPitch = 0;
    int engineFrames = 0;       // frames with the cop car's engine object
    int engineLoudFrames = 0;   // of them, with a volume from the mixer
    int skidFrames = 0, skidLoudFrames = 0;  // the same of its skids
} gHeard;

void ChaseFrame()
{
    MainRunFrame();
    if (const SndBase* engine = AttachedCopObject(kEngineClass, zyl::Audio::SFXObj_Engine::s_TypeInfo)) {
        ++gHeard.engineFrames;
        gHeard.engineLoudFrames += engine->GetDMixOutput(kEngineVolumeSlot, Morvex::DMixIO::DMX_VOL) > 0;
    }
    if (const SndBase* skids = AttachedCopObject(kSkidClass, CARSFX_Skids::s_TypeInfo)) {
        ++gHeard.skidFrames;
        gHeard.skidLoudFrames += skids->GetDMixOutput(kSkidSideVolumeSlot, Morvex::DMixIO::DMX_VOL) > 0;
    }
    CARSFX_Siren* siren = AttachedSiren();
    if (siren == nullptr || siren->mSiren == nullptr) return;
    ++gHeard.sirenFrames;
    gHeard.mixedFrames += siren->m_pDMixIO != nullptr;
    gHeard.loudFrames += siren->mSiren->mData.vOL > 0;
    if (siren->mSiren->mpClass == nullptr) return;
    ++gHeard.classFrames;
    using P = Snd9::IQumsSamplePlayer;
    Snd9::QumsDef::PLAYERSTATE* player = ModulePlayer(siren->mSiren->mpClass->mpClassDesc);
    if (player == nullptr || player->pSamplePlayer == nullptr || PlayerInput(player, P::PLAYER_INPUT_VOL) <= 0) return;
    ++gHeard.playingFrames;
    const int pitch = PlayerInput(player, P::PLAYER_INPUT_PITCHMULT);
    gHeard.lowestPitch = std::min(gHeard.lowestPitch, pitch);
    gHeard.highestPitch = std::max(gHeard.highestPitch, pitch);
}

class DemoCircuitSiren : public HeadlessDemoRaceMixTest {
protected:
    DemoCircuitSiren() : HeadlessDemoRaceMixTest("demo_circuit_siren") {}
    AIDrivenPlayerCar mAiDriven;  // on the race's lanes, through the spawner
};

TEST_F(DemoCircuitSiren, APursuingPoliceCarsSirenSweepsInTheMix)
{
    SkipFERaceID = "demo03";
    HostRunStats stats;
    ASSERT_TRUE(StartDemoRaceUntil(MainRunFrame, Racing, kStartFrames, &stats)) << stats.frames << " frames";
    HostRunFrames(MainRunFrame, [] { return ActiveCop() != nullptr; }, kToTheSpawnerFrames, &stats);
    ASSERT_NE(ActiveCop(), nullptr) << "no police car " << stats.frames << " frames into the race";
    HostRunFrames(MainRunFrame, SirenOn, kSirenWithinFrames, &stats);
    ASSERT_TRUE(SirenOn()) << "no siren " << kSirenWithinFrames << " frames after the police car came out";
    const size_t chaseFrom = size_t(AXHostFramesRun()) * kSamplesPerSoundFrame;

    gHeard = Heard{};
    HostRunFrames(ChaseFrame, [] { return false; }, kChaseFrames, &stats);
    const size_t chaseTo = size_t(AXHostFramesRun()) * kSamplesPerSoundFrame;
    // Once on, the siren stays on.
    EXPECT_EQ(gHeard.sirenFrames, kChaseFrames);
    EXPECT_EQ(gHeard.mixedFrames, gHeard.sirenFrames) << "the mix map sends the siren object nothing";
    EXPECT_EQ(gHeard.classFrames, gHeard.sirenFrames) << "the SIREN handle is not resolved";
    // The mixer's volume comes a frame after the siren, the module's voice
    // at the sound-module runtime's next update.
    EXPECT_GE(gHeard.loudFrames, gHeard.sirenFrames - 2) << "no volume from the mixer";
    EXPECT_GE(gHeard.playingFrames, gHeard.sirenFrames - 4) << "no module plays the SIREN";
    EXPECT_LT(gHeard.lowestPitch, 3500) << "the sweep's bottom, 4096 the tone's own 1 kHz";
    EXPECT_GT(gHeard.highestPitch, 5700) << "the sweep's top";
    // Its engine and its skids are mixed as the other cars' are: the mix map gives them their volumes.
    EXPECT_GT(gHeard.engineFrames, kChaseFrames - 30) << "no engine object on the police car";
    EXPECT_GE(gHeard.engineLoudFrames, gHeard.engineFrames - 2) << "the mix map gives the police car's engine no volume";
    EXPECT_GT(gHeard.skidFrames, kChaseFrames - 30) << "no skid object on the police car";
    EXPECT_GE(gHeard.skidLoudFrames, gHeard.skidFrames - 2) << "the mix map gives the police car's skids no volume";

    // The mix: the band of the sweep's upper half, the 5 s before the police
    // car against the 5 s of the chase. Measured: 5.6 dB up with the siren;
    // without the module, and with its volume routing dropped, under 1 dB
    // (a muted siren is not heard: see the sound-module bank's notes in
    // data/demo/README.md).
    const WavFile wav = ReadWav(root / "mix.wav");
    ASSERT_TRUE(wav.ok) << wav.error;
    ASSERT_GE(wav.Frames(), chaseTo);
    const size_t n = chaseTo - chaseFrom;
    ASSERT_GE(chaseFrom, n);
    std::vector<float> mono(chaseTo - chaseFrom + n);
    for (size_t i = 0; i < mono.size(); ++i) mono[i] = wav.Mono(chaseFrom - n + i);
    const std::vector<float> band = BandPass(mono, 1300.0, 0.5, 3);
    const double before = Levels(band, 0, n, n).at(0), chase = Levels(band, n, 2 * n, n).at(0);
    EXPECT_GT(chase, before + 3.0) << "1.1 to 1.55 kHz: " << before << " dBFS before the police, " << chase
                                   << " dBFS in the chase";
}

}  // namespace demo_circuit_siren
