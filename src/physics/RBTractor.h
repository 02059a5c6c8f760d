// The rigid body of a truck that pulls a trailer: the hitch joint between
// the two fifth-wheel points, the trailer's brakes following the truck's,
// unhitching when either tips or leaves the ground too long, and the trailer
// kept alive while the truck has it.
#pragma once

#include "physics/RBVehicle.h"
#include "sim/SimTypes.h"
#include "sim/interfaces/IArticulatedVehicle.h"
#include "sim/interfaces/IVehicleCache.h"

class IInput;

class RBTractor : public RBVehicle, public IArticulatedVehicle, public IVehicleCache {
public:
    // Past these the hitch lets go.
    static constexpr float kMinUpY = 0.75f;       // either body's up vector
    static constexpr float kMinUpDot = 0.8f;      // the two up vectors against each other
    static constexpr float kMaxDetachTime = 2.0f;  // seconds with either off its wheels

    static Behavior* Construct(const BehaviorParams& bp);
    RBTractor(const BehaviorParams& bp, const RBComplexParams& params, unsigned char slot);
    ~RBTractor() override;

    // IArticulatedVehicle
    IVehicle* GetTrailer() const override { return mTrailer; }
    void SetHitch(bool hitched) override;
    void Pose() override;
    bool IsHitched() const override { return mHitched; }

    // IVehicleCache
    const char* GetCacheName() const override { return "RBTractor"; }
    eVehicleCacheResult OnQueryVehicleCache(const IVehicle* vehicle, const IVehicleCache* requester) const override;
    void OnRemovedVehicleCache(IVehicle* vehicle) override;

    // RBVehicle
    void PlaceObject(const UMath::Matrix4& orientation, const UMath::Vector3& position) override;
    bool CanCollideWith(const RigidBody& other) const override;
    void ModifyCollision(const RigidBody& other, const Dynamics::Collision::Plane& plane,
                         Dynamics::Collision::Moment& moment) override;
    using RBVehicle::ModifyCollision;
    void SetInvulnerability(eInvulnerablitiy state, float time) override;
    void OnBehaviorChange(const UCrc32& mechanic) override;
    void OnOwnerDetached(IAttachable* attachable) override;
    bool OnTask(HSIMTASK task, float dt) override;

    // Brakes the trailer with the truck, and unhitches a trailer that tips or
    // flies.
    void UpdateTrailer(float dt);
    const UMath::Vector3& Get5thWheel() const { return m5thWheel; }
    const UMath::Vector3& GetTrailer5thWheel() const { return mTrailer5thWheel; }
    float GetDetachTimer() const { return mDetachTimer; }

protected:
    // Makes the trailer the truck's tuning names, attached to the truck and
    // hitched when both bodies have a fifth wheel.
    void SpawnTrailer();
    // The trailer's full rigid body; null without one.
    RigidBody* TrailerBody() const;
    void ForgetTrailer();
    void RemoveTrailerTask();

    IVehicle* mTrailer;
    IInput* mIInput;
    HSIMTASK mTrailerTask;
    bool mHitched;
    UMath::Vector3 m5thWheel;
    UMath::Vector3 mTrailer5thWheel;
    float mDetachTimer;
};
