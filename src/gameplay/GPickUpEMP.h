// The EMP: a pulse that runs forward along the road from its user and hits
// every racer that was ahead when it was fired, each as the pulse's race
// distance passes its own.
#pragma once

#include "gameplay/GPickUp.h"
#include "world/WRoadNav.h"

class GRacerInfo;

class GPickUpEMP : public GPickUp {
public:
    static constexpr int kMaxVictims = 8;
    // The smallest victim distance when every victim has been reached.
    static constexpr float kNoVictimDistance = 99999.0f;

    GPickUpEMP(GPickUpManager& manager, GPickUpSpawner& spawner);
    ~GPickUpEMP() override;

    bool OnTask(HSIMTASK task, float dt) override;
    bool OnTriggerPress() override;
    bool OnTriggerRelease() override { return false; }
    void Render(eView* view) override;
    void OnPickedUp(ISimable* simable) override;
    virtual float GetDistanceTravelled() const { return mDistanceTravelled; }
    // The pulse's place on the road.
    virtual UMath::Vector3 GetPosition() const { return mRoadNav.fPosition; }
    void CreateEffect();
    static void NotifyAcidEffectDelete(void* owner, AcidEffect* effect);

    // The EMP whose pulse is travelling; null when none is.
    static GPickUpEMP* GetMostRecentActiveEMP() { return mMostRecentEMP; }
    static void SetMostRecentActiveEMP(GPickUpEMP* emp) { mMostRecentEMP = emp; }
    // Seconds an EMP shakes its victim and keeps it hit.
    static float GetEMPRumbleDuration();

    WRoadNav mRoadNav;
    int mNumVictims = 0;
    int mNumHit = 0;
    GRacerInfo* mVictims[kMaxVictims] = {};
    bool mIsVictimHit[kMaxVictims] = {};
    float mSpeed = 0.0f;
    float mDistanceTravelled = 0.0f;
    float mStartLapDistance = 0.0f;
    bool mEnable = false;
    AcidEffect* mOnUseEffectEmitter = nullptr;
    bMatrix4* mOnUseEffectEmitterMatrix = nullptr;
    AcidEffect* mOnImpactEffectEmitter[kMaxVictims] = {};
    ISimable* mEMPTriggerer = nullptr;

    static inline GPickUpEMP* mMostRecentEMP = nullptr;

private:
    void SetUpRoadNav();
    void ReachVictim(int i);
    // Shows the effect at the car, when both exist.
    static void PlaceAt(AcidEffect* effect, const ISimable* car);
};
