// The drawing side of a vehicle: the car as a model that gameplay, world and
// camera code treat like any other (transform, velocities, attributes,
// children, effects, causality), the parts that break off it and fly as
// fragments of their own, and the named effects played on it. Whether the
// car is in view and which of its parts are hidden its car drawing answers.
#pragma once

#include "attrib/gen/AttribGen.h"
#include "core/list/bList.hpp"
#include "physics/VehicleBehavior.h"
#include "sim/IAttachable.h"
#include "sim/SimModel.h"
#include "sim/interfaces/IModel.h"
#include "sim/interfaces/IRenderable.h"
#include "sim/interfaces/ITriggerableModel.h"

class SmackableTrigger;
namespace Sim { class Attachments; }

// Parts broken off vehicles that are alive now.
extern int Vehicle_Part_Count;

class DrawVehicle : public VehicleBehavior, public IRenderable, public IModel, public IAttachable {
public:
    // An effect played on the car under a name.
    using Effect = Sim::Model::Effect;
    class Part;

    static constexpr int kMaxLiveParts = 96;
    static constexpr unsigned int kRenderService = 0x804c146eu;  // the key models open their drawing under

    DrawVehicle(const BehaviorParams& bp, unsigned int num_interfaces);
    ~DrawVehicle() override;
    DrawVehicle(const DrawVehicle&) = delete;
    DrawVehicle& operator=(const DrawVehicle&) = delete;

    // IRenderable
    HMODEL GetModelHandle() const override { return IModel::GetInstanceHandle(); }
    const IModel* GetModel() const override { return this; }
    IModel* GetModel() override { return this; }

    // IModel
    void OnProcessFrame(float) override {}
    UCrc32 GetPartName() const override { return UCrc32::kNull; }
    unsigned int GetWorldID() const override;
    void SetCausality(HCAUSE cause, float time) override
    {
        mCausality = cause;
        mCausalityTime = time;
    }
    HCAUSE GetCausality() const override { return mCausality; }
    float GetCausalityTime() const override { return mCausalityTime; }
    EventSequencer::IEngine* GetEventSequencer() override;
    ISimable* GetSimable() const override { return GetIOwner(); }
    bool IsHidden() const override;
    void HideModel() override;
    void GetLinearVelocity(UMath::Vector3& velocity) const override;
    void GetAngularVelocity(UMath::Vector3& velocity) const override;
    void GetTransform(UMath::Matrix4& transform) const override;
    const CollisionGeometry::Bounds* GetCollisionGeometry() const override { return mGeometry; }
    const Attrib::Instance& GetAttributes() const override;
    void EnumerateChildren(Enumerator* enumerator) const override;
    IModel* GetChildModel(UCrc32 name) const override;
    IModel* GetRootModel() const override { return const_cast<DrawVehicle*>(this); }
    bool IsRootModel() const override { return true; }
    IModel* GetParentModel() const override { return nullptr; }
    // A part broken off the car under `name` from the collision node
    // `collisionnode`, tuned by the "smackable" collection `attributes` (the
    // node's own when kNull); null when it cannot be made.
    IModel* SpawnModel(UCrc32 name, UCrc32 collisionnode, UCrc32 attributes) override;
    void ReleaseModel() override { ReleaseChildModels(); }
    // Drops every attached child.
    void ReleaseChildModels() override;
    Sim::Effect* PlayEffect(UCrc32 identifire, const Attrib::Collection* effect, const UMath::Vector3& position,
                            const UMath::Vector3& magnitude, bool tracking) override;
    void StopEffect(UCrc32 identifire) override;
    void StopEffects() override;

    // IAttachable
    bool Attach(UCOM::IUnknown* object) override;
    bool Detach(UCOM::IUnknown* object) override;
    bool IsAttached(const UCOM::IUnknown* object) const override;
    void OnAttached(IAttachable*) override {}
    void OnDetached(IAttachable*) override {}
    const Sim::Attachments* GetAttachments() const override { return mAttachments; }

    // The vehicle's model-name key.
    virtual UCrc32 GetName() const;

    // The effects in the order first played.
    const bTList<Sim::Effect>& GetEffects() const { return mEffects; }

protected:
    const CollisionGeometry::Bounds* mGeometry;  // the owner's, borrowed
    Sim::Attachments* mAttachments;
    bTList<Sim::Effect> mEffects;  // each an Effect
    HCAUSE mCausality;
    float mCausalityTime;

private:
    Effect* FindEffect(UCrc32 identifire);
};

// A part broken off a vehicle: it rests on the car with a trigger box until
// it comes loose, then flies as a fragment drawn by its own render
// connection and is released once it has been out of view for its time-out.
class DrawVehicle::Part : public Sim::Model, public ITriggerableModel {
public:
    enum State { STATE_ATTACHED = 0, STATE_DETACHED = 1 };

    Part(IModel* parent, unsigned int vehicleID, const CollisionGeometry::Bounds* geometry,
         const Attrib::Collection* tuning, UCrc32 name);
    ~Part() override;

    void OnProcessFrame(float dt) override;
    void GetTransform(UMath::Matrix4& transform) const override;
    const Attrib::Instance& GetAttributes() const override { return mAttributes; }

    // ITriggerableModel
    void PlaceTrigger(const UMath::Matrix4& matrix, bool enable) override;

    SmackableTrigger* GetTrigger() const { return mTrigger; }
    bool IsOffScreenTaskRunning() const { return mOffScreenTask; }
    float GetOffScreenTime() const { return mOffScreenTime; }
    unsigned int GetVehicleID() const { return mVehicleID; }

protected:
    void OnBeginSimulation() override;
    void OnBeginDraw() override {}
    bool OnDraw(Sim::Packet* packet) override;
    void OnEndDraw() override;

private:
    void CreateTrigger(const UMath::Matrix4& matrix);
    void RemoveTrigger();
    void StopOffScreenTask();

    State mState;
    SmackableTrigger* mTrigger;
    Attrib::Gen::smackable mAttributes;
    bool mOffScreenTask;
    float mOffScreenTime;
    unsigned int mVehicleID;
};
