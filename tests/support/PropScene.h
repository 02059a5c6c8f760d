// Props for the tests and benchmarks of knocked props, explosions and the
// world-object events: a scenery model with attributes, collision bounds, a
// transform and a recording event sequencer, and the clean-up of everything
// they leave behind.
#pragma once

#include <memory>
#include <vector>

#include "RigidBodyScene.h"
#include "events/EventSequencerEngine.h"
#include "physics/Smackable.h"
#include "sim/SimModel.h"
#include "sim/interfaces/IPlaceableScenery.h"

namespace PropScene {

// An event sequencer that records the stimuli it is given; it has every
// system whose name is in `systems`.
class RecordingSequencer : public EventSequencer::IEngine {
public:
    struct Stimulus {
        unsigned int system;  // 0: the whole engine
        unsigned int stimulus;
    };
    std::vector<unsigned int> systems;
    std::vector<Stimulus> stimuli;

    // How many stimuli the system received.
    int CountFor(const char* system) const
    {
        int n = 0;
        for (const Stimulus& s : stimuli) n += s.system == EventSys::Hash32(system).Value;
        return n;
    }
    // Whether the whole engine received the stimulus.
    bool Received(const char* stimulus) const
    {
        for (const Stimulus& s : stimuli)
            if (s.system == 0 && s.stimulus == EventSys::Hash32(stimulus).Value) return true;
        return false;
    }

    unsigned int GetHandle() const override { return 1; }
    void Release() override {}
    const char* Name() const override { return "props"; }
    void Unload() override {}
    bool IsLoaded() const override { return true; }
    EventSequencer::IContext* GetContext() const override { return nullptr; }
    void SetContext(EventSequencer::IContext*) override {}
    unsigned int NumSystems() const override { return static_cast<unsigned int>(systems.size()); }
    EventSys::Hash32 GetSystemID(unsigned int index) const override { return EventSys::Hash32(systems[index]); }
    EventSequencer::System* GetSystemByIndex(unsigned int) override { return nullptr; }
    EventSequencer::System* FindSystem(EventSys::Hash32 id) override
    {
        // Only compared with null by the callers.
        for (unsigned int s : systems)
            if (s == id.Value) return reinterpret_cast<EventSequencer::System*>(this);
        return nullptr;
    }
    bool AnySystemInAction() const override { return false; }
    bool ProcessStimulus(EventSys::Hash32 system, EventSys::Hash32 stimulus, float, EventSequencer::IContext*,
                         EventSequencer::QueueMode) override
    {
        stimuli.push_back({system.Value, stimulus.Value});
        return true;
    }
    bool ProcessStimulus(EventSys::Hash32 stimulus, float, EventSequencer::IContext*,
                         EventSequencer::QueueMode) override
    {
        stimuli.push_back({0u, stimulus.Value});
        return true;
    }
    bool Trigger(float, EventSequencer::IContext*, EventSequencer::QueueMode) override { return false; }
    bool FireEventTag(EventSys::Hash32, EventSequencer::IContext*) override { return false; }
    void Flush() override {}
    void Stop(float, bool, EventSequencer::IContext*) override {}
    void Complete(float, bool, EventSequencer::IContext*) override {}
    void Pause(float, EventSequencer::IContext*) override {}
    void Resume(float, EventSequencer::IContext*) override {}
    void Reset(float) override {}
    void SetVerbose(bool) override {}
    bool IsVerbose() const override { return false; }
};

// A scenery model: the attributes of a smackable collection, collision
// bounds and a transform; its sequencer records. Spawned children are
// models of the same kind.
class PropModel : public Sim::Model {
public:
    PropModel(IModel* parent, const char* collection, const CollisionGeometry::Bounds* geometry,
              const UMath::Vector3& position, UCrc32 name = UCrc32("prop"), unsigned int interfaces = 0)
        : Sim::Model(parent, geometry, name, interfaces),
          mAttributes(Attrib::FindCollection(Attrib::StringHash32("smackable"), Attrib::StringHash32(collection)),
                      0),
          mTransform(UMath::Matrix4::kIdentity),
          mCollection(collection)
    {
        mTransform.v3 = UMath::Vector4{position.x, position.y, position.z, 1.0f};
    }
    void OnProcessFrame(float) override {}
    void GetTransform(UMath::Matrix4& transform) const override { transform = mTransform; }
    const Attrib::Instance& GetAttributes() const override { return mAttributes; }
    EventSequencer::IEngine* GetEventSequencer() override { return &mSequencer; }
    // Shown until hidden: the tests draw nothing.
    bool IsHidden() const override { return mHidden; }
    void HideModel() override
    {
        mHidden = true;
        Sim::Model::HideModel();
    }
    bool IsPartVisible(const UCrc32& part) const override
    {
        for (const UCrc32& hidden : mHiddenParts)
            if (hidden == part) return false;
        return true;
    }
    void HidePart(const UCrc32& part) override { mHiddenParts.push_back(part); }
    IModel* SpawnModel(UCrc32 name, UCrc32, UCrc32) override
    {
        ++mSpawns;
        return new PropModel(this, mCollection, GetCollisionGeometry(), {0.0f, 0.0f, 0.0f}, name);
    }
    Sim::Effect* PlayEffect(UCrc32 id, const Attrib::Collection* effect, const UMath::Vector3& position,
                            const UMath::Vector3& magnitude, bool tracking) override
    {
        mPlayedMagnitude = magnitude;
        ++mPlayed;
        return Sim::Model::PlayEffect(id, effect, position, magnitude, tracking);
    }

    Attrib::Instance mAttributes;
    UMath::Matrix4 mTransform;
    RecordingSequencer mSequencer;
    const char* mCollection;
    std::vector<UCrc32> mHiddenParts;
    bool mHidden = false;
    int mSpawns = 0;
    int mPlayed = 0;
    UMath::Vector3 mPlayedMagnitude{};

protected:
    bool OnDraw(Sim::Packet*) override { return true; }
};

// A model of scenery placed at run time: its prop keeps a plain full body.
class PlaceableModel : public PropModel, public IPlaceableScenery {
public:
    PlaceableModel(const char* collection, const CollisionGeometry::Bounds* geometry, const UMath::Vector3& position)
        : PropModel(nullptr, collection, geometry, position, UCrc32("placed"), 1), IPlaceableScenery(this)
    {
    }
    void PickUp() override {}
    bool Place(const UMath::Matrix4&, bool) override { return true; }
    void Destroy() override {}
};

// Bounds of one box of half extents `half`, with a child "SPOUT" at `spout`.
inline RigidBodyScene::Bounds BoxBounds(const UMath::Vector3& half, const UMath::Vector3& spout = {0.0f, 1.0f, 0.0f})
{
    BoundsPackWriter w;
    w.BeginCollection(UCrc32("prop"));
    const int root = w.AddNode(-1, RigidBodyScene::Node("root", 0, {0.0f, 0.0f, 0.0f}, half));
    w.AddNode(root, RigidBodyScene::Node("SPOUT", 0, spout, {0.1f, 0.1f, 0.1f}));
    return RigidBodyScene::Bounds(w);
}

// Makes a prop of the model through the simable factory; null when refused.
inline Smackable* Spawn(IModel* model, bool virgin = false, bool simple = false)
{
    UMath::Matrix4 m;
    model->GetTransform(m);
    const SmackableParams params(m, virgin, model, simple);
    ISimable* s = UCOM::Factory<Sim::Param, ISimable, UCrc32>::CreateInstance(UCrc32("Smackable"),
                                                                              Sim::Param::Of(params));
    return s != nullptr ? dynamic_cast<Smackable*>(s) : nullptr;
}

// Kills every physics object and releases every model and activity, then
// deletes them, as the kernel's collectors would.
inline void Clear()
{
    const auto& table = UTL::Collections::Listable<Smackable, 160>::_mTable;
    const std::vector<Smackable*> props(table.begin(), table.end());
    for (Smackable* s : props) s->Kill();
    PhysicsObject::Garbage::_mCollector.Collect();
    for (IModel* m : IModel::_mTable) m->ReleaseModel();
    Sim::Model::GarbageNode::_mCollector.Collect();
    if (Smackable::Manager::mInstance != nullptr) Smackable::Manager::mInstance->Release();
    Sim::Activity::Garbage::_mCollector.Collect();
}

}  // namespace PropScene
