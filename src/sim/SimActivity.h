// Base of every activity: a simulation object with an attachment list that is
// made by name and deleted by the activity collector after its release.
#pragma once

#include "core/utl/UCollections.h"
#include "sim/IAttachable.h"
#include "sim/SimObject.h"
#include "sim/interfaces/IActivity.h"

namespace Sim {

class Activity : public Object,
                 public UTL::Collections::GarbageNode<Activity, 40>,
                 public IActivity,
                 public IAttachable {
public:
    // The deferred-deletion collector of activities; the kernel collects it at
    // the start of every step and shuts it down with the simulation.
    typedef UTL::Collections::GarbageNode<Activity, 40> Garbage;

    // `interfaces`: the number of interfaces the derived class adds.
    explicit Activity(unsigned int interfaces);
    ~Activity() override;

    void Release() override;
    bool Attach(UCOM::IUnknown* object) override;
    bool Detach(UCOM::IUnknown* object) override;
    bool IsAttached(const UCOM::IUnknown* object) const override;
    void OnAttached(IAttachable* other) override;
    void OnDetached(IAttachable* other) override;
    const Attachments* GetAttachments() const override;

    // Detaches every partner and drops the list; later attaches fail.
    void DetachAll();

private:
    Attachments* mAttachments;
};

}  // namespace Sim
