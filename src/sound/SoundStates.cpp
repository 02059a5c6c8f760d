// The simple sound states: what each keeps of the thing it is bound to.
#include "sound/SoundStates.h"

#include "sound/CollisionEvent.h"
#include "sound/PickupEvent.h"

namespace {
// A state descriptor's id: allocator index, manager slot, sub-type 0.
constexpr int StateId(int allocatorIndex, eMAINMAPSTATES slot)
{
    // Shifts bind tighter than the bitwise or, so no brackets are needed. With allocator index 0
    // the id is just the shifted slot.
    return allocatorIndex << kSndAllocatorShift | slot << kSndSlotShift;
}
}  // namespace

// In order: id, name, base class descriptor, create function. Only the address of the base
// descriptor is taken, so it need not be initialised yet.
CSTATE_Base::StateInfo CSTATE_Main::s_StateInfo = {StateId(0, eMM_MAIN), "CSTATE_Main", &CSTATE_Base::s_StateInfo,
                                                   CreateSndState<CSTATE_Main>};
CSTATE_Base::StateInfo CSTATE_Collision::s_StateInfo = {StateId(0, eMM_COLLISION), "CSTATE_Collision",
                                                        &CSTATE_Base::s_StateInfo, CreateSndState<CSTATE_Collision>};
CSTATE_Base::StateInfo zyl::Audio::CSTATE_Pickup::s_StateInfo = {
    StateId(0, eMM_PICKUP), "CSTATE_Pickup", &CSTATE_Base::s_StateInfo, CreateSndState<zyl::Audio::CSTATE_Pickup>};
CSTATE_Base::StateInfo CSTATE_DriveBy::s_StateInfo = {StateId(0, eMM_DRIVEBY), "CSTATE_DriveBy",
                                                      &CSTATE_Base::s_StateInfo, CreateSndState<CSTATE_DriveBy>};
CSTATE_Base::StateInfo CSTATE_WorldObject::s_StateInfo = {StateId(0, eMM_ENVIRONMENT), "CSTATE_WorldObject",
                                                          &CSTATE_Base::s_StateInfo, CreateSndState<CSTATE_WorldObject>};

void CSTATE_Collision::Attach(void* thing)
{
    // The cast from void* is unchecked: the caller must pass a Sound::CollisionEvent. It is stored
    // first, so it is already set while the base Attach runs.
    m_pCollisionEvent = static_cast<Sound::CollisionEvent*>(thing);
    CSTATE_Base::Attach(thing);
}

bool CSTATE_Collision::Detach()
{
    CSTATE_Base::Detach();
    if (m_pCollisionEvent != nullptr) {
        // The owner is cleared while the reference is still held, because the event may be gone
        // after Release. The null pointer then makes a second Detach skip this block.
        m_pCollisionEvent->SetOwner(nullptr);
        m_pCollisionEvent->Release();
        m_pCollisionEvent = nullptr;
    }
    return true;
}

namespace zyl { namespace Audio {

void CSTATE_Pickup::Attach(void* thing)
{
    mpEvent = static_cast<PickupEvent*>(thing);
    CSTATE_Base::Attach(thing);
}

bool CSTATE_Pickup::Detach()
{
    CSTATE_Base::Detach();
    ReleaseEvent();
    return true;
}

// Clearing the pointer ensures that the reference is given back once, however often this is
// called.
void CSTATE_Pickup::ReleaseEvent()
{
    if (mpEvent == nullptr) return;
    mpEvent->ReleaseRef();
    mpEvent = nullptr;
}

}}  // namespace zyl::Audio

void CSTATE_DriveBy::Attach(void* thing)
{
    // Copies the record, so m_DriveByInfo does not depend on the caller's. A null thing leaves the
    // earlier copy in place.
    if (thing != nullptr) m_DriveByInfo = *static_cast<const stDriveByInfo*>(thing);
    CSTATE_Base::Attach(thing);
}

void CSTATE_WorldObject::Attach(void* thing)
{
    // Keeps only the address: the vector belongs to the caller and must outlive the attachment.
    mSndAttachment = static_cast<bVector3*>(thing);
    CSTATE_Base::Attach(thing);
}

bool CSTATE_WorldObject::Detach()
{
    // Nothing is owned, so there is nothing to release, and the base class's result is passed on.
    mSndAttachment = nullptr;
    return CSTATE_Base::Detach();
}
