// The pick-up effects acting on a car: spin-outs, golden tyres, the EMP hit,
// the virus and smoke vision, and the step that runs their timers down.
#include "gameplay/GArcadeStatus.h"

#include "gameplay/GPickUpEMP.h"

void GArcadeStatus::InitiateSpinout(SpinOutSettings settings)
{
    if (mIsDoingSpinOut) return;
    mIsDoingSpinOut = true;
    mSpinoutSettings = settings;
}

float GArcadeStatus::HasGoldenTires() const
{
    const float left = GoldenTiresTimer;
    // The timer may end a little below 0; the level reads 0 there.
    if (!(left > 0.0f)) return 0.0f;
    const float elapsed = Tweak_GoldenTiresTime - left;
    if (elapsed < left) return elapsed < 1.0f ? elapsed : 1.0f;
    return left < 1.0f ? left : 1.0f;
}

void GArcadeStatus::GainGoldenTires()
{
    // A running set restarts from the level it has now, so the grip does not jump.
    GoldenTiresTimer = GoldenTiresTimer == 0.0f ? Tweak_GoldenTiresTime : Tweak_GoldenTiresTime - HasGoldenTires();
}

void GArcadeStatus::SetHitByEMP() { EMPHitTimer = GPickUpEMP::GetEMPRumbleDuration(); }

void GArcadeStatus::BecomeVirusVictim(float time)
{
    VirusVictimTimer = time;
    bIsVirusContaminated = true;
}

void GArcadeStatus::SetSmokeVisionTimer(float time)
{
    mSmokeVisionTimer = time;
    mSmokeVisionHitTime = time;
}

void GArcadeStatus::UpdateTimers(float dt)
{
    // Each ends where the last step leaves it, a little below 0 at most.
    float* const timers[] = {&GoldenTiresTimer, &VirusVictimTimer,     &mWarpSpeedTimer,
                             &mSmokeVisionTimer, &ProtectiveShellTimer, &EMPHitTimer};
    for (float* timer : timers) {
        if (*timer > 0.0f) *timer -= dt;
    }
}
