// The per-car arcade state (interim; see GArcadeStatus.h).
#include "gameplay/GArcadeStatus.h"

float Tweak_GoldenTiresTime = 10.0f;

GArcadeStatus::GArcadeStatus(ISimable* owner, const Attrib::Gen::pvehicle& attributes)
    : mOwner(owner), mVehicleDamage(owner, attributes)
{
    mVehicleDamage.Init();
}

void GArcadeStatus::Update(float dt)
{
    mTime += dt;
    mVehicleDamage.Update(dt);
    // The timer may end a little below 0; the level reads 0 there.
    if (GoldenTiresTimer > 0.0f) GoldenTiresTimer -= dt;
}

float GArcadeStatus::HasGoldenTires() const
{
    const float left = GoldenTiresTimer;
    if (!(left > 0.0f)) return 0.0f;
    const float elapsed = Tweak_GoldenTiresTime - left;
    if (elapsed < left) return elapsed < 1.0f ? elapsed : 1.0f;
    return left < 1.0f ? left : 1.0f;
}

void GArcadeStatus::GainGoldenTires()
{
    GoldenTiresTimer = GoldenTiresTimer == 0.0f ? Tweak_GoldenTiresTime : Tweak_GoldenTiresTime - HasGoldenTires();
}

void GArcadeStatus::Reset()
{
    mVehicleDamage.Reset();
    GoldenTiresTimer = 0.0f;
    SpinoutComplete();
    mTime = 0.0f;
    mSmokeVisionTimer = 0.0f;
    SetIsBusted(false, nullptr);
    mGatheringPickup = false;
}
