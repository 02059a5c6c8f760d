// The player's car heard through its gears: in the demo race, the throttle
// held through GO, it shifts up gear after gear, and at each up-shift its
// shift object plays a live FX_SHIFTING_01 module of the in-game bank (a
// short 4.4 kHz clunk) that the mix, written to a WAV file as the race runs,
// carries in its band at that moment (data/demo/README.md). When a racer's
// revs reach the limiter, its engine plays the limiter's FX_REV one-shot (a
// 7 kHz crackle), heard likewise. A suite of its own: a second race start in one
// process would assert.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/ax/AXHost.h"
#include "sound/STATEMGR_Base.h"
#include "sound/ZubSound.h"
#include "sound/Zub_CarState.h"
#include "sound/carsfx/CARSFX_BottomOut.h"
#include "sound/carsfx/CARSFX_Shift.h"
#include "sound/carsfx/CarSfxUtil.h"
#include "sound/carsfx/SFXObj_Engine.h"
#include "sound/gen/ControlInterfaces.h"
#include "support/QumsModulePlayers.h"
#include "support/WavBands.h"
#include "support/WavFile.h"
#include "tests/race/HeadlessDemoRace.h"
#include "tests/race/PlayerCarSound.h"

namespace demo_shift_clunks {

constexpr long kStartFrames = 3000;
constexpr long kRaceFrames = 1400;  // to the finish line and on, where the revs reach the limiter
constexpr unsigned kSamplesPerSoundFrame = 96;
constexpr int kEngineClass = 0;
constexpr int kShiftClass = 1;
constexpr int kLandingClass = 10;

// A moment of the race: the mix sample it came at, and the gear then.
struct Moment {
    size_t at = 0;
    int gear = 0;
};

// Whether the limiter's one-shot of any racer's engine sounds.
bool AnyLimiterSounding()
{
    for (const eMAINMAPSTATES kind : {eMM_PLAYERCAR, eMM_AIRACECAR}) {
        CSTATEMGR_Base* cars = g_pZubSound != nullptr ? g_pZubSound->m_pStateMgr[kind] : nullptr;
        for (CSTATE_Base* s = cars != nullptr ? cars->m_pHeadStateObj : nullptr; s != nullptr; s = s->m_pNextState) {
            auto* engine = s->bIsAttached ? static_cast<zyl::Audio::SFXObj_Engine*>(s->GetSFXObject(kEngineClass)) : nullptr;
            if (engine != nullptr && Sounding(engine->mRevLimFX)) return true;
        }
    }
    return false;
}

class DemoShiftClunks : public HeadlessDemoRaceMixTest {
protected:
    DemoShiftClunks() : HeadlessDemoRaceMixTest("demo_shift_clunks") {}
};

TEST_F(DemoShiftClunks, EachUpShiftClunksAndTheLimiterCracklesInTheirBands)
{
    HostRunStats stats;
    ASSERT_TRUE(StartDemoRaceUntil(MainRunFrame, DemoRaceRacing, kStartFrames, &stats)) << stats.frames << " frames";
    std::vector<Moment> ups, clunks, limits;
    bool clunking = false, limiting = false;
    int gear = -1;
    for (long frame = 0; frame < kRaceFrames; ++frame) {
        HostRunFrames(MainRunFrame, [] { return false; }, 1, &stats);
        auto* shift = PlayerCarObject<CARSFX_Shift>(kShiftClass);
        ASSERT_NE(shift, nullptr);
        const size_t at = size_t(AXHostFramesRun()) * kSamplesPerSoundFrame;
        const Zub_CarState& car = *carsfx::CarOf(*shift);
        const int now = int(car.mDriveline.mGear);
        if (gear >= int(FIRST_GEAR) && now > gear) ups.push_back({at, now});
        gear = now;
        // A new class may take the address of the one released before it: a sound begins as its module does.
        const bool clunk = Sounding(shift->m_ShiftGear);
        if (clunk && !clunking) clunks.push_back({at, now});
        clunking = clunk;
        const bool limit = AnyLimiterSounding();
        if (limit && !limiting) limits.push_back({at, now});
        limiting = limit;
    }
    HostRunFrames(MainRunFrame, [] { return false; }, 40, &stats);
    // The landings' object, beside the shifts', takes its volume from the mix
    // map (the flat demo road lands no car, so its thumps are not heard here).
    const auto* landing = PlayerCarObject<CARSFX_BottomOut>(kLandingClass);
    ASSERT_NE(landing, nullptr);
    EXPECT_GT(landing->GetDMixOutput(1, Morvex::DMixIO::DMX_VOL), 0) << "the mix map gives the landings no volume";

    const WavFile wav = ReadWav(root / "mix.wav");
    ASSERT_TRUE(wav.ok) << wav.error;
    ASSERT_GE(ups.size(), 3u) << "up-shifts in the race";
    // Each up-shift's clunk follows it within the shift pattern's delay, in its band.
    constexpr size_t kClunk = 2560;   // 80 ms
    constexpr size_t kDelay = 16000;  // 0.5 s
    for (const Moment& up : ups) {
        const Moment* clunk = nullptr;
        for (const Moment& c : clunks)
            if (c.at >= up.at && c.at <= up.at + kDelay) clunk = &c;
        ASSERT_NE(clunk, nullptr) << "no FX_SHIFTING_01 module sounds after the shift into gear " << up.gear;
        ASSERT_GE(wav.Frames(), clunk->at + kClunk);
        EXPECT_GT(Rise(wav, 4400.0, clunk->at, kClunk), 6.0) << "into gear " << up.gear << " at sample " << clunk->at;
    }
    // Past the finish line the player's revs reach the limiter.
    ASSERT_FALSE(limits.empty()) << "no FX_REV module sounds at the rev limiter";
    for (const Moment& limit : limits) {
        ASSERT_GE(wav.Frames(), limit.at + kClunk);
        EXPECT_GT(Rise(wav, 7000.0, limit.at, kClunk), 6.0) << "in gear " << limit.gear << " at sample " << limit.at;
    }
}

}  // namespace demo_shift_clunks
