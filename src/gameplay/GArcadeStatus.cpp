// The per-car arcade state (interim; see GArcadeStatus.h).
#include "gameplay/GArcadeStatus.h"

GArcadeStatus::GArcadeStatus(ISimable* owner, const Attrib::Gen::pvehicle&) : mOwner(owner) {}

void GArcadeStatus::Update(float dt) { mTime += dt; }

void GArcadeStatus::Reset()
{
    mVehicleDamage.Reset();
    mIsDoingSpinOut = false;
    mTime = 0.0f;
}
