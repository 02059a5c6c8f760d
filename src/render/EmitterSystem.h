// The particle system: its budget, live effects and the emitters handed to it.
// Interim: emitters are listed and deleted on KillEverything (their deletion
// subscribers told); nothing is simulated or drawn, so a one-shot effect
// stays listed until then, and creation finds no room once the list is full.
// Init, Shutdown and KillEverything enter the call log.
#pragma once

#include "core/math/bVector.h"

namespace Attrib { class Collection; class StringKey; }

class AcidEffect {
public:
    AcidEffect() = default;
    ~AcidEffect();
    void Enable() { mEnabled = true; }
    void Disable() { mEnabled = false; }
    // The effect keeps a copy of its placement.
    void SetLocalWorld(const bMatrix4* m) { mLocalWorld = *m; }
    void MoveTo(const bMatrix4* m) { mLocalWorld = *m; }
    void SetInheritVelocity(const bVector3* v) { mInheritVelocity = *v; }
    void MakeOneShot(bool oneShot) { mOneShot = oneShot; }
    void Update(float dt) { mUpdatedFor += dt; }
    // The callback runs when the particle system deletes the emitter.
    void SubscribeToDeletion(void* owner, void (*callback)(void*, AcidEffect*))
    {
        mDeletionOwner = owner;
        mDeletionCallback = callback;
    }
    // The deletion subscriber is no longer told.
    void UnSubscribe()
    {
        mDeletionOwner = nullptr;
        mDeletionCallback = nullptr;
    }

    bool mEnabled = false;
    bool mOneShot = false;
    bMatrix4 mLocalWorld{};
    bVector3 mInheritVelocity{0.0f, 0.0f, 0.0f};
    float mIntensity = 1.0f;
    unsigned int mFlags = 0;
    const Attrib::Collection* mGroup = nullptr;  // the emitter group it was made from
    unsigned int mCreationFlags = 0;
    float mUpdatedFor = 0.0f;  // seconds of updates received
    void* mDeletionOwner = nullptr;
    void (*mDeletionCallback)(void*, AcidEffect*) = nullptr;
};

enum EmitterPostProcessingEffect {
    EmitterPostProcessingEffect_NONE = 0,
    EmitterPostProcessingEffect_SMOKE = 1,
    EmitterPostProcessingEffect_ALL = 2,
};

class eView;

class EmitterSystem {
public:
    static constexpr int kMaxEffects = 64;
    // Creates the particle system with a budget by the number of local racers.
    void Init();
    void Shutdown();
    // Deletes every live effect.
    void KillEverything();
    void RefreshWorldEffects() {}
    // Draws the particle clouds of the view of one post-processing kind.
    // Interim: nothing is drawn until the particle clouds are built.
    void Render(eView* view, int effect) { (void)view; (void)effect; }
    // Hands an emitter to the particle system, which deletes it later; one
    // it holds already stays listed once.
    void AddAcidEffect(AcidEffect* effect);
    // A live effect of the emitter group, owned by the particle system; none
    // without a group or when there is no room.
    AcidEffect* CreateAcidEffect(const Attrib::Collection* groupSpec, unsigned int creationFlags);
    // The same for the emitter group of that name; none when no such group is loaded.
    AcidEffect* CreateAcidEffect(const Attrib::StringKey& groupName, unsigned int creationFlags);

    AcidEffect* mEffects[kMaxEffects] = {};
    int mNumEffects = 0;
    int mBudget = 0;
};
extern EmitterSystem gEmitterSystem;

void EmitterSystem_OnStartNIS();
void EmitterSystem_OnEndNis();
void CleanParticlesOnRaceRestart();
