// The particle system (interim; see EmitterSystem.h).
#include "render/EmitterSystem.h"

#include "database/DALManager.h"

EmitterSystem gEmitterSystem;

AcidEffect::~AcidEffect() {}

void EmitterSystem::Init()
{
    int racers = 1;
    gTheDALManager.GetInt(DALManager::kNumLocalRacers, racers);
    mBudget = racers > 1 ? 2 : 1;
}

void EmitterSystem::Shutdown()
{
    KillEverything();
    mBudget = 0;
}

void EmitterSystem::KillEverything()
{
    for (int i = 0; i < mNumEffects; ++i) {
        AcidEffect* effect = mEffects[i];
        if (effect->mDeletionCallback != nullptr) effect->mDeletionCallback(effect->mDeletionOwner, effect);
        delete effect;
    }
    mNumEffects = 0;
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
