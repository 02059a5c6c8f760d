// Collision dispatch: the listener registry and the delivery of collision records.
#include "sim/SimCollision.h"

#include <cstddef>
#include <cstdint>

#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "sim/interfaces/ISimable.h"

namespace Sim {
namespace Internal {

namespace {

// Handles are ordered as unsigned numbers.
inline uintptr_t Key(HSIMABLE handle) { return reinterpret_cast<uintptr_t>(handle); }

}  // namespace

// Reserves the full capacity up front; AddListener asserts that there is room before it adds a
// node.
CDispatcher::CDispatcher()
{
    mList.reserve(kMaxNodes);
}

// Bisects the sorted list: nodes before lo are below the participant, and those from lo + count on
// are not. For keys 10, 20, 20, 30 and participant 20 the result is 1. If no node matches, it is
// the index where one would belong.
unsigned int CDispatcher::LowerBound(HSIMABLE participant) const
{
    unsigned int lo = 0;
    unsigned int count = mList.size();
    while (count > 0) {
        const unsigned int half = count / 2;
        if (Key(mList[lo + half].Participant) < Key(participant)) {
            lo += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    return lo;
}

// Differs from LowerBound in also stepping past equal keys: for 10, 20, 20, 30 and participant 20
// it gives 3. For an absent 25 both give 3, an empty range.
unsigned int CDispatcher::UpperBound(HSIMABLE participant) const
{
    unsigned int lo = 0;
    unsigned int count = mList.size();
    while (count > 0) {
        const unsigned int half = count / 2;
        if (!(Key(participant) < Key(mList[lo + half].Participant))) {
            lo += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    return lo;
}

void CDispatcher::AddListener(Collision::IListener* listener, HSIMABLE participant, const char* name)
{
    bAssert(participant!=NULL);
    bAssert(listener!=NULL);
    bAssertMsg(ISimable::FindInstance(participant) != nullptr,
               "Error attempting to add a collision listener to a dead object");

    const unsigned int first = LowerBound(participant);
    const unsigned int last = UpperBound(participant);
    for (unsigned int i = first; i < last; ++i) {
        if (mList[i].Listener == listener) return;  // already registered
    }
    bAssert(mList.size()<mList.capacity());

    // After every node of the same participant, so its listeners are called
    // in order of registration.
    mList.push_back(Node{participant, listener, Timing{name, 0.0f}});
    // Swaps the new node down to index last, which keeps the list sorted for the bisections.
    // Adding another 20 to 10, 20, 20, 30 appends it at index 4, and one swap with 30 puts it at
    // 3.
    for (unsigned int i = mList.size() - 1; i > last; --i) {
        const Node moved = mList[i - 1];
        mList[i - 1] = mList[i];
        mList[i] = moved;
    }
}

// The nodes that stay must keep their order, since both bisections depend on it. A finder with two
// null parts would match every node, so the callers fill in at least one.
void CDispatcher::Remove(const Finder& finder)
{
    UTL::Collections::_RemoveIf(mList, finder);
}

void CDispatcher::Respond(HSIMABLE participant, const Collision::Info& info)
{
    // The participant's nodes are looked up again before each call, so a
    // listener that adds or removes other participants' nodes while it runs
    // shifts nothing under this walk.
    for (unsigned int k = 0;; ++k) {
        // k counts the calls already made for this participant. One without listeners ends the
        // walk at k = 0.
        const unsigned int i = LowerBound(participant) + k;
        if (i >= mList.size() || mList[i].Participant != participant) return;
        mList[i].Listener->OnCollision(info);
    }
}

void CreateCollisionDispatcher()
{
    if (CDispatcher::Exists()) return;
    // The pointer is not kept here; other code reaches the object through CDispatcher::Get.
    new (kMemCategory_Singleton, "CDispatcher", 0) CDispatcher();
}

void DestroyCollisionDispatcher()
{
    delete CDispatcher::Get();
}

}  // namespace Internal

namespace Collision {

using Internal::CDispatcher;

void AddListener(IListener* listener, HSIMABLE participant, const char* name)
{
    bAssert(Internal::CDispatcher::Exists());
    bAssert(listener);
    bAssert(participant);
    CDispatcher::Get()->AddListener(listener, participant, name);
}

void AddListener(IListener* listener, UCOM::IUnknown* participant, const char* name)
{
    bAssert(Internal::CDispatcher::Exists());
    bAssert(listener);
    bAssert(participant);
    ISimable* simable = UCOM::QueryInterface<ISimable>(participant);
    bAssert(simable);
    // Registers under the object's handle, the same key the other overload uses, so a pair added
    // through both is stored once.
    CDispatcher::Get()->AddListener(listener, simable->GetInstanceHandle(), name);
}

void RemoveListener(IListener* listener, UCOM::IUnknown* participant)
{
    bAssert(Internal::CDispatcher::Exists());
    bAssert(listener);
    bAssert(participant);
    // An object that is no simable has no registrations; a null handle
    // would match every participant.
    ISimable* simable = UCOM::QueryInterface<ISimable>(participant);
    if (simable == nullptr) return;
    CDispatcher::Get()->Remove(CDispatcher::Finder{listener, simable->GetInstanceHandle()});
}

void RemoveListener(IListener* listener)
{
    bAssert(Internal::CDispatcher::Exists());
    bAssert(listener);
    // The null participant acts as a wildcard.
    CDispatcher::Get()->Remove(CDispatcher::Finder{listener, nullptr});
}

void AddParticipant(HSIMABLE participant)
{
    bAssert(Internal::CDispatcher::Exists());
    bAssert(participant!=NULL);
}

void RemoveParticipant(HSIMABLE participant)
{
    bAssert(Internal::CDispatcher::Exists());
    bAssert(participant!=NULL);
    // Here the listener is the wildcard, so every listener of this participant goes.
    CDispatcher::Get()->Remove(CDispatcher::Finder{nullptr, participant});
}

void Respond(const Info& info)
{
    CDispatcher* dispatcher = CDispatcher::Get();
    // Records may arrive while no simulation exists, so this returns quietly where the
    // registration calls assert.
    if (dispatcher == nullptr) return;
    dispatcher->Respond(info.objA, info);
    // A's listeners have all run before B's start. A listener registered for both objects receives
    // the same record twice.
    if (info.type == Info::OBJECT && info.objB != nullptr) dispatcher->Respond(info.objB, info);
}

}  // namespace Collision
}  // namespace Sim
