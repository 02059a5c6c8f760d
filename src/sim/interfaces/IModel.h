// The visible, hierarchical side of a simulated thing: its part name, world
// id, parent and children, view state, effects and hit causality. Every
// model has a handle (HMODEL) and is listed in the model table that the
// kernel walks each frame.
#pragma once

#include "core/com/UCOM.h"
#include "core/hash/UCrc32.h"
#include "core/umath/UMathTypes.h"
#include "core/utl/UCollections.h"
#include "core/utl/UListable.h"
#include "events/EventHandles.h"

class ISimable;
namespace Attrib {
class Collection;
class Instance;
}  // namespace Attrib
namespace CollisionGeometry { struct Bounds; }
namespace EventSequencer { class IEngine; }
namespace Sim { class Effect; }

// At most this many models exist at once.
namespace Sim {
constexpr unsigned int MaxModels = 476;
}

class IModel : public UCOM::IUnknown,
               public UTL::Collections::Instanceable<HMODEL, IModel, Sim::MaxModels>,
               public UTL::Collections::Listable<IModel, Sim::MaxModels> {
public:
    static const char* _IName() { return "IModel"; }

    // Visits child models; answers false to stop the walk.
    class Enumerator {
    public:
        virtual bool OnModel(IModel* model) = 0;
        virtual ~Enumerator() {}
    };

    explicit IModel(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~IModel() override {}

    virtual void OnProcessFrame(float dt) = 0;
    virtual UCrc32 GetPartName() const = 0;
    virtual unsigned int GetWorldID() const = 0;
    virtual void SetCausality(HCAUSE cause, float time) = 0;
    virtual HCAUSE GetCausality() const = 0;
    virtual float GetCausalityTime() const = 0;
    virtual EventSequencer::IEngine* GetEventSequencer() = 0;
    virtual ISimable* GetSimable() const = 0;
    virtual bool IsHidden() const = 0;
    virtual void HideModel() = 0;
    virtual bool InView() const = 0;
    virtual float DistanceToView() const = 0;
    virtual void GetLinearVelocity(UMath::Vector3& velocity) const = 0;
    virtual void GetAngularVelocity(UMath::Vector3& velocity) const = 0;
    virtual void GetTransform(UMath::Matrix4& transform) const = 0;
    virtual const CollisionGeometry::Bounds* GetCollisionGeometry() const = 0;
    virtual const Attrib::Instance& GetAttributes() const = 0;
    virtual void EnumerateChildren(Enumerator* enumerator) const = 0;
    virtual IModel* GetChildModel(UCrc32 name) const = 0;
    virtual IModel* GetRootModel() const = 0;
    virtual bool IsRootModel() const = 0;
    virtual IModel* GetParentModel() const = 0;
    virtual IModel* SpawnModel(UCrc32 name, UCrc32 part, UCrc32 type) = 0;
    virtual void ReleaseModel() = 0;
    virtual void ReleaseChildModels() = 0;
    virtual void HidePart(const UCrc32& part) = 0;
    virtual void ShowPart(const UCrc32& part) = 0;
    virtual bool IsPartVisible(const UCrc32& part) const = 0;
    virtual Sim::Effect* PlayEffect(UCrc32 id, const Attrib::Collection* effect, const UMath::Vector3& position,
                                    const UMath::Vector3& magnitude, bool tracking) = 0;
    virtual void StopEffect(UCrc32 id) = 0;
    virtual void StopEffects() = 0;
};
