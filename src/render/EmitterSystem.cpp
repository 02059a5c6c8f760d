// The particle system (interim; see EmitterSystem.h).
#include "render/EmitterSystem.h"

#include "core/CallLog.h"
#include "database/DALManager.h"

EmitterSystem gEmitterSystem;

namespace {

// Deletes the live effects, telling their deletion subscribers.
void DeleteEffects(EmitterSystem& system)
{
    for (int i = 0; i < system.mNumEffects; ++i) {
        AcidEffect* effect = system.mEffects[i];
        if (effect->mDeletionCallback != nullptr) effect->mDeletionCallback(effect->mDeletionOwner, effect);
        delete effect;
    }
    system.mNumEffects = 0;
}

}  // namespace

AcidEffect::~AcidEffect() {}

void EmitterSystem::Init()
{
    CallLog::Record("EmitterSystem::Init");
    int racers = 1;
    gTheDALManager.GetInt(DALManager::kNumLocalRacers, racers);
    mBudget = racers > 1 ? 2 : 1;
}

void EmitterSystem::Shutdown()
{
    CallLog::Record("EmitterSystem::Shutdown");
    DeleteEffects(*this);
    mBudget = 0;
}

void EmitterSystem::KillEverything()
{
    CallLog::Record("EmitterSystem::KillEverything");
    DeleteEffects(*this);
}

void EmitterSystem::AddAcidEffect(AcidEffect* effect)
{
    if (effect == nullptr) return;
    if (mNumEffects == kMaxEffects) {
        if (effect->mDeletionCallback != nullptr) effect->mDeletionCallback(effect->mDeletionOwner, effect);
        delete effect;
        return;
    }
    mEffects[mNumEffects++] = effect;
}

void EmitterSystem_OnStartNIS() {}
void EmitterSystem_OnEndNis() {}
void CleanParticlesOnRaceRestart() { gEmitterSystem.KillEverything(); }
