// The virus: its user carries it first, every racer that comes close to an
// infected car catches it, and when it runs out every car that caught it
// spins out.
#pragma once

#include "gameplay/GPickUp.h"

class GPickUpVirus : public GPickUp {
public:
    // Racer indices of a race run from 0 to 7.
    static constexpr int MAX_RACING_CARS = 8;
    // Seconds left at the countdown shakes; the last one is the final shake.
    static constexpr int kNumCameraShakes = 4;
    static constexpr float kShakeFrequency = 30.0f;
    // The smoke rises this high above the car.
    static constexpr float kSmokeHeight = 0.5f;

    GPickUpVirus(GPickUpManager& manager, GPickUpSpawner& spawner);
    ~GPickUpVirus() override;

    bool OnTask(HSIMTASK task, float dt) override;
    bool OnTriggerPress() override;
    bool OnTriggerRelease() override { return false; }
    // The box is never drawn; only the smoke of the infected cars shows.
    void Render(eView*) override {}
    void OnPickedUp(ISimable* simable) override;
    void EnableEmitterForRacer(int racerIndex);
    void UpdateEmitter(int racerIndex, UMath::Vector3 position, float dt);
    static void NotifyAcidEffectDelete(void* owner, AcidEffect* effect);

    float mTimer;  // seconds the virus still runs
    bool mIsContaminated = false;
    ISimable* mISimable = nullptr;
    float mCameraShake[kNumCameraShakes] = {3.0f, 2.0f, 1.0f, 0.1f};
    int mCurrentCameraShake = 0;
    AcidEffect* mSmokeEmitter[MAX_RACING_CARS] = {};

private:
    // Infects the car for that long and lights its smoke.
    void Infect(IVehicle& car, float time);
    void RunOut();
    void ReleaseSmoke();
};
