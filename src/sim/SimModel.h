// Base of every simulation model: the parent and children, the simulated
// body that moves it, the render service through which it is drawn, its
// event sequencer and the effects it plays. Released models are deleted late
// by the model collector.
#pragma once

#include <vector>

#include "core/containers/QxSTLAllocator.h"
#include "core/list/bList.hpp"
#include "events/EventSequencerContext.h"
#include "sim/IAttachable.h"
#include "sim/SimEffect.h"
#include "sim/SimObject.h"
#include "sim/interfaces/IModel.h"

namespace Sim {

class Attachments;

class Model : public Object,
              public IAttachable,
              public IModel,
              public EventSequencer::IContext,
              public UTL::Collections::GarbageNode<Model, MaxModels> {
public:
    typedef std::vector<IModel*, xcore::qxstl_std_allocator<IModel*, _kCategoryIndex_Gameplay, 0>> Children;

    // An effect the model plays under a name.
    class Effect : public Sim::Effect {
    public:
        Effect(unsigned int owner, const Attrib::Collection* participant, UCrc32 id)
            : Sim::Effect(owner, participant), Identifire(id)
        {
        }
        UCrc32 Identifire;
    };

    // A model under `parent` (null for a root), with its collision node and
    // part name; `interfaces` is the number of interfaces a derived class adds.
    Model(IModel* parent, const CollisionGeometry::Bounds* geometry, UCrc32 nodeName, unsigned int interfaces);
    // Detaches everything, closes the render service, releases the sequencer
    // and deletes the effects.
    ~Model() override;

    // IAttachable
    bool Attach(UCOM::IUnknown* object) override;
    bool Detach(UCOM::IUnknown* object) override;
    bool IsAttached(const UCOM::IUnknown* object) const override;
    void OnAttached(IAttachable* other) override;
    void OnDetached(IAttachable* other) override;
    const Attachments* GetAttachments() const override { return mAttachments; }

    // IModel (OnProcessFrame, GetTransform and GetAttributes come from the concrete model)
    UCrc32 GetPartName() const override { return mNodeName; }
    unsigned int GetWorldID() const override;
    void SetCausality(HCAUSE cause, float time) override;
    HCAUSE GetCausality() const override { return mCausality; }
    float GetCausalityTime() const override { return mCauseTime; }
    EventSequencer::IEngine* GetEventSequencer() override { return mSequencer; }
    ISimable* GetSimable() const override { return mSimable; }
    bool IsHidden() const override { return mService == nullptr; }
    void HideModel() override;
    bool InView() const override { return mInView; }
    float DistanceToView() const override { return mDistanceToView; }
    void GetLinearVelocity(UMath::Vector3& velocity) const override;
    void GetAngularVelocity(UMath::Vector3& velocity) const override;
    const CollisionGeometry::Bounds* GetCollisionGeometry() const override { return mGeometry; }
    void EnumerateChildren(Enumerator* enumerator) const override;
    IModel* GetChildModel(UCrc32 name) const override;
    IModel* GetRootModel() const override;
    bool IsRootModel() const override { return mIsRoot; }
    IModel* GetParentModel() const override { return mParent; }
    IModel* SpawnModel(UCrc32, UCrc32, UCrc32) override { return nullptr; }
    void ReleaseModel() override;
    void ReleaseChildModels() override;
    void HidePart(const UCrc32&) override {}
    void ShowPart(const UCrc32&) override {}
    bool IsPartVisible(const UCrc32&) const override { return false; }
    Sim::Effect* PlayEffect(UCrc32 id, const Attrib::Collection* effect, const UMath::Vector3& position,
                            const UMath::Vector3& magnitude, bool tracking) override;
    void StopEffect(UCrc32 id) override;
    void StopEffects() override;

    // EventSequencer::IContext
    UCOM::IUnknown* GetContextOwner() override { return static_cast<IModel*>(this); }
    bool GetDynamicData(const EventSequencer::System* system, EventSys::DynamicData* data) override;
    const char* GetContextDebugName(char*, unsigned long) override { return nullptr; }

    // The render connection asks for its per-frame packet here.
    bool OnService(HSIMSERVICE service, Packet* packet) override;

    // Set by the renderer each frame.
    void UpdateVisibility(bool inView, float distance);
    // Opens the render service (once) and begins drawing.
    void BeginDraw(UCrc32 server, Packet* packet);
    // Closes the render service, if open; the model is then out of view.
    void EndDraw();
    // Detaches the simulated body, if any.
    void EndSimulation();
    void StartSequencer(UCrc32 name);
    void ReleaseSequencer();

    // Whether ReleaseModel has marked the model for deletion.
    bool IsReleased() const { return _mDirty; }

protected:
    virtual void OnBeginSimulation() {}
    virtual void OnEndSimulation() {}
    virtual void OnBeginDraw() {}
    virtual bool OnDraw(Packet* packet) = 0;
    virtual void OnEndDraw() {}

private:
    IModel* mParent;
    IModel* mRoot;  // topmost ancestor; null for a root
    UCrc32 mNodeName;
    const CollisionGeometry::Bounds* mGeometry;
    ISimable* mSimable;
    Attachments* mAttachments;  // made on the first Attach
    float mDistanceToView;
    bool mInView;
    bool mIsRoot;
    EventSequencer::IEngine* mSequencer;
    Children mChildren;
    HSIMSERVICE mService;  // the render service; null while hidden
    HCAUSE mCausality;
    float mCauseTime;
    bTList<Sim::Effect> mEffects;  // each a Model::Effect

    Effect* FindEffect(UCrc32 id);
};

}  // namespace Sim
