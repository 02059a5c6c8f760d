// A behaviour: one mechanic of a physics object (its rigid body, engine,
// suspension, AI, drawing ...), made by name through the behaviour factory
// and run by its owner in the order of the tuning's "BEHAVIOR_ORDER".
#pragma once

#include "core/com/UCOMFactory.h"
#include "physics/BehaviorMechanics.h"
#include "physics/BehaviorParams.h"
#include "sim/SimObject.h"

class IAttachable;
class ISimable;

class Behavior : public Sim::Object, public UCOM::Factory<const BehaviorParams&, Behavior, UCrc32> {
public:
    // Reserves room for num_interfaces of the subclass's own, plus one.
    Behavior(const BehaviorParams& bp, unsigned int num_interfaces);
    ~Behavior() override;

    virtual void Reset() = 0;
    virtual int GetPriority() const { return mPriority; }
    virtual void OnOwnerAttached(IAttachable*) {}
    virtual void OnOwnerDetached(IAttachable*) {}
    virtual void OnTaskSimulate(float) {}
    virtual void OnBehaviorChange(const UCrc32&) {}
    virtual void OnPause() {}
    virtual void OnUnPause() {}

    // Runs one physics step unless paused.
    void DoSimulate(float dt)
    {
        if (!mPaused) OnTaskSimulate(dt);
    }
    // Tells the behaviour only when the state changes.
    void Pause(bool pause);
    bool IsPaused() const { return mPaused; }

    PhysicsObject* GetOwner() const { return mOwner; }
    ISimable* GetIOwner() const { return mIOwner; }
    const UCrc32& GetMechanic() const { return mMechanic; }
    const UCrc32& GetSignature() const { return mSignature; }

    // The owner's interface T when the mechanic is the one that serves T
    // (a one-word test first); false, leaving out alone, for other mechanics.
    template <typename T>
    bool QueryBehavior(const UCrc32& mechanic, T** out) const;

    // Deletes a non-null behaviour through its virtual destructor.
    static void Destroy(Behavior* behavior);

protected:
    // The object a behaviour's interfaces answer for: its owner, so that the
    // owner and its other behaviours find them; itself when it has no owner.
    static UCOM::Object* InterfaceHost(const BehaviorParams& bp, UCOM::Object* self);

private:
    bool mPaused;
    PhysicsObject* mOwner;
    ISimable* mIOwner;
    UCrc32 mMechanic;
    UCrc32 mSignature;
    int mPriority;  // place in the owner's run order
    HSIMPROFILE mProfile;
};

#include "physics/PhysicsObject.h"

template <typename T>
bool Behavior::QueryBehavior(const UCrc32& mechanic, T** out) const
{
    return mOwner != nullptr && mOwner->QueryBehavior(mechanic, out);
}
