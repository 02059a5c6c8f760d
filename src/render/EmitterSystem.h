// The particle system: its budget, live effects and the emitters handed to it.
// Interim: emitters are listed and deleted on KillEverything (their deletion
// subscribers told); nothing is simulated or drawn. Init, Shutdown and
// KillEverything enter the call log.
#pragma once

#include "core/math/bVector.h"

class AcidEffect {
public:
    AcidEffect() = default;
    ~AcidEffect();
    void Enable() { mEnabled = true; }
    void Disable() { mEnabled = false; }
    void SetLocalWorld(const bMatrix4* m) { mLocalWorld = m; }
    void MoveTo(const bMatrix4* m) { mLocalWorld = m; }
    // The callback runs when the particle system deletes the emitter.
    void SubscribeToDeletion(void* owner, void (*callback)(void*, AcidEffect*))
    {
        mDeletionOwner = owner;
        mDeletionCallback = callback;
    }

    bool mEnabled = false;
    const bMatrix4* mLocalWorld = nullptr;
    void* mDeletionOwner = nullptr;
    void (*mDeletionCallback)(void*, AcidEffect*) = nullptr;
};

class EmitterSystem {
public:
    static constexpr int kMaxEffects = 64;
    // Creates the particle system with a budget by the number of local racers.
    void Init();
    void Shutdown();
    // Deletes every live effect.
    void KillEverything();
    void RefreshWorldEffects() {}
    // Hands an emitter to the particle system, which deletes it later.
    void AddAcidEffect(AcidEffect* effect);

    AcidEffect* mEffects[kMaxEffects] = {};
    int mNumEffects = 0;
    int mBudget = 0;
};
extern EmitterSystem gEmitterSystem;

void EmitterSystem_OnStartNIS();
void EmitterSystem_OnEndNis();
void CleanParticlesOnRaceRestart();
