// The particle system (interim; see EmitterSystem.h).
#include "render/EmitterSystem.h"

#include "attrib/AttribHash.h"
#include "attrib/AttribSupport.h"
#include "core/CallLog.h"
#include "core/memory/MemoryOperators.h"
#include "database/DALManager.h"

EmitterSystem gEmitterSystem;

namespace {

// Deletes the live effects, telling their deletion subscribers.
void DeleteEffects(EmitterSystem& system)
{
    // Each deleted effect leaves the list itself.
    while (system.mNumEffects > 0) {
        AcidEffect* effect = system.mEffects[system.mNumEffects - 1];
        if (effect->mDeletionCallback != nullptr) effect->mDeletionCallback(effect->mDeletionOwner, effect);
        delete effect;
    }
}

}  // namespace

// An effect its owner deletes leaves the particle system's list.
AcidEffect::~AcidEffect()
{
    EmitterSystem& system = gEmitterSystem;
    for (int i = 0; i < system.mNumEffects; ++i) {
        if (system.mEffects[i] != this) continue;
        for (int j = i + 1; j < system.mNumEffects; ++j) system.mEffects[j - 1] = system.mEffects[j];
        --system.mNumEffects;
        return;
    }
}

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
    // A created effect is listed already; listing it twice would delete it twice.
    for (int i = 0; i < mNumEffects; ++i)
        if (mEffects[i] == effect) return;
    if (mNumEffects == kMaxEffects) {
        if (effect->mDeletionCallback != nullptr) effect->mDeletionCallback(effect->mDeletionOwner, effect);
        delete effect;
        return;
    }
    mEffects[mNumEffects++] = effect;
}

AcidEffect* EmitterSystem::CreateAcidEffect(const Attrib::Collection* groupSpec, unsigned int creationFlags)
{
    if (groupSpec == nullptr || mNumEffects == kMaxEffects) return nullptr;
    AcidEffect* effect = new (kMemCategory_ParticleSystem, "AcidEffect", 0) AcidEffect;
    effect->mGroup = groupSpec;
    effect->mCreationFlags = creationFlags;
    mEffects[mNumEffects++] = effect;
    return effect;
}

AcidEffect* EmitterSystem::CreateAcidEffect(const Attrib::StringKey& groupName, unsigned int creationFlags)
{
    return CreateAcidEffect(Attrib::FindCollection(Attrib::StringHash32("emittergroup"), groupName.GetHash32()),
                            creationFlags);
}

void EmitterSystem_OnStartNIS() {}
void EmitterSystem_OnEndNis() {}
void CleanParticlesOnRaceRestart() { gEmitterSystem.KillEverything(); }
