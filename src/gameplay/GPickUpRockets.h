// The pick-ups that fire a projectile: the rocket homes in on the closest
// opponent ahead that it has locked on to; the long-range rocket follows the
// road to the race leader and hurts every car near where it explodes.
#pragma once

#include "gameplay/GPickUp.h"

class Projectile;
class RoadNavProjectile;

class GPickUpRocket : public GTargettingPickUp {
public:
    // Seconds a locked target may stay hidden behind the world.
    static constexpr float kLoseSightTime = 2.0f;

    GPickUpRocket(GPickUpManager& manager, GPickUpSpawner& spawner);
    ~GPickUpRocket() override;

    bool OnTask(HSIMTASK task, float dt) override;
    bool OnTriggerPress() override { return false; }
    bool OnTriggerRelease() override;
    void Render(eView* view) override;

    float getTimeSinceLostSightOfTarget() const override { return mTimeSinceLostSightOfTarget; }
    IVehicle* getTargetVehicle() const override { return mTargetVehicle; }
    void LoseTarget() override;
    void UpdateTargeting(float dt) override;
    bool SomethingInTheWay(const UMath::Vector3& from, const UMath::Vector3& to) override;
    virtual Projectile* GetProjectile() const { return mProjectile; }
    virtual void OnImpactAudio();

    Projectile* mProjectile = nullptr;
    bool mProjectileHitSomeone = false;
    ISimable* mTargetSimable = nullptr;
    IVehicle* mTargetVehicle = nullptr;
    float mTimeSinceLostSightOfTarget = 0.0f;
    // The projectile's model, made and deleted by the manager.
    static inline eModel* mRocketModel = nullptr;

private:
    void HitVictim(ISimable* victim);
};

class GPickUpLongRangeRocket : public GPickUp {
public:
    GPickUpLongRangeRocket(GPickUpManager& manager, GPickUpSpawner& spawner);
    ~GPickUpLongRangeRocket() override;

    bool OnTask(HSIMTASK task, float dt) override;
    bool OnTriggerPress() override { return false; }
    bool OnTriggerRelease() override;
    void Render(eView* view) override;

    virtual RoadNavProjectile* GetProjectile() const { return mProjectile; }
    // Collects the cars the explosion at impact hurts; false when none.
    virtual bool CalculateSimsInAOE(const UMath::Vector3& impact);
    // Squared radius of the blast.
    float GetAOESquareDistance() const { return mPickupsAttrib.AOESquareDistance(); }

    RoadNavProjectile* mProjectile = nullptr;
    ISimable** mSimsInAOE = nullptr;
    int mNumSimsInAOE = 0;
    bool mProjectileHitSomeone = false;
    ISimable* mTargetSimable = nullptr;
    static inline eModel* mRocketModel = nullptr;

private:
    void ReleaseSimsInAOE();
    static bool Shielded(ISimable* car);
};
