// Base of every activity.
#include "sim/SimActivity.h"

#include "core/memory/MemoryOperators.h"
#include "sim/SimAttachments.h"

namespace Sim {

// Gives an activity its own attachment list and leaves its deletion to the collector. Attach,
// Detach and IsAttached forward to the list and answer false once DetachAll has dropped it.
Activity::Activity(unsigned int interfaces)
    : Object(interfaces + 3),
      IActivity(this),
      IAttachable(this),
      mAttachments(new (kMemCategory_Gameplay, "Sim::Attachments", 0) Attachments(this))
{
}

// Virtual calls made from here reach this class's empty OnDetached, not a derived override; a
// derived class that must hear its detaches calls DetachAll earlier.
Activity::~Activity() { DetachAll(); }

void Activity::Release() { ReleaseGC(); }

bool Activity::Attach(UCOM::IUnknown* object) { return mAttachments ? mAttachments->Attach(object) : false; }

bool Activity::Detach(UCOM::IUnknown* object) { return mAttachments ? mAttachments->Detach(object) : false; }

bool Activity::IsAttached(const UCOM::IUnknown* object) const
{
    return mAttachments ? mAttachments->IsAttached(object) : false;
}

void Activity::OnAttached(IAttachable*) {}
void Activity::OnDetached(IAttachable*) {}

const Attachments* Activity::GetAttachments() const { return mAttachments; }

void Activity::DetachAll()
{
    if (!mAttachments) return;
    // Cleared first: partners that ask back during the detaches see no list.
    Attachments* attachments = mAttachments;
    mAttachments = nullptr;
    delete attachments;
}

}  // namespace Sim
