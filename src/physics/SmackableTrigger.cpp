// The world trigger around a standing prop.
#include "physics/SmackableTrigger.h"

#include "core/memory/MemoryOperators.h"
#include "core/umath/VU0.h"
#include "events/generated/EventClasses.h"
#include "sim/interfaces/IModel.h"
#include "world/WCollisionAssets.h"
#include "world/WTrigger.h"

namespace {

// Flags every prop trigger carries besides its own: enabled, one-shot and
// owned by the prop (which deletes it), with the two marks of a prop trigger.
constexpr unsigned int kTriggerFlags = 0x40143;

}  // namespace

// The event record is filled in first because the trigger keeps working with its address. That
// address is inside this object, which is why copying is deleted.
SmackableTrigger::SmackableTrigger(IModel* model, const UMath::Matrix4& matrix, const UMath::Vector3& dimensions,
                                   unsigned int flags)
    : mTrigger(nullptr), mEventData{}
{
    mEventData.fEventID = ESpawnSmackable::kEventID;
    mEventData.fModel = model != nullptr ? model->GetInstanceHandle() : nullptr;
    mTrigger = new (kMemCategory_Physics, "WTrigger", 0) WTrigger(matrix, dimensions, &mEventData, flags | kTriggerFlags);
    if (WCollisionAssets::sWCollisionAssets != nullptr) WCollisionAssets::sWCollisionAssets->AddTrigger(mTrigger);
    // Besides setting the box, this writes the position and orientation into the event record,
    // which have held only zeros so far.
    Move(matrix, dimensions);
    Enable();
}

// The event pointer is cleared first, since it refers to a member of this object and not to memory
// the trigger may free. The trigger then leaves the collision assets before it is deleted, so they
// keep no dangling pointer.
SmackableTrigger::~SmackableTrigger()
{
    mTrigger->fEvent = nullptr;
    if (WCollisionAssets::sWCollisionAssets != nullptr) WCollisionAssets::sWCollisionAssets->RemoveTrigger(mTrigger);
    delete mTrigger;
}

void SmackableTrigger::Fire() { mTrigger->FireEvents(nullptr); }

void SmackableTrigger::Enable() { mTrigger->fFlags |= WTrigger::kEnabled; }

void SmackableTrigger::Disable() { mTrigger->fFlags &= ~WTrigger::kEnabled; }

// Box and event record change together, so the event reports the place where the trigger stands.
void SmackableTrigger::Move(const UMath::Matrix4& matrix, const UMath::Vector3& dimensions)
{
    mTrigger->UpdateBox(matrix, dimensions);
    VU0_m4toquat(matrix, mEventData.fOrientation);
    mEventData.fPosition = UMath::Vector3{matrix.v3.x, matrix.v3.y, matrix.v3.z};
}

// Only rotation and position are stored, so the box dimensions cannot be recovered from this
// matrix.
void SmackableTrigger::GetObjectMatrix(UMath::Matrix4& out) const
{
    VU0_quattom4(mEventData.fOrientation, out);
    out.v3 = UMath::Vector4{mEventData.fPosition.x, mEventData.fPosition.y, mEventData.fPosition.z, 1.0f};
}
