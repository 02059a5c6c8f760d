// Collision dispatch: listeners registered per simulated object receive the
// collision records that concern that object.
#pragma once

#include "core/utl/UListable.h"
#include "sim/SimCollisionInfo.h"

namespace UCOM { class IUnknown; }

namespace Sim {
namespace Collision {

// Receives the collision records of the objects it was registered for.
class IListener {
public:
    virtual void OnCollision(const Info& info) = 0;

protected:
    ~IListener() = default;
};

// Each asserts that the dispatcher exists, unless said otherwise.
void AddListener(IListener* listener, HSIMABLE participant, const char* name);
// The participant must offer ISimable; its handle is registered.
void AddListener(IListener* listener, UCOM::IUnknown* participant, const char* name);
// Removes every registration of the listener for that participant.
void RemoveListener(IListener* listener, UCOM::IUnknown* participant);
// Removes every registration of the listener, whatever the participant.
void RemoveListener(IListener* listener);
// Records nothing: participants exist only through their listeners.
void AddParticipant(HSIMABLE participant);
// Removes every registration for the participant.
void RemoveParticipant(HSIMABLE participant);
// Delivers the record to A's listeners, then, for a body-to-body record
// with a B, to B's. Does nothing when no dispatcher exists.
void Respond(const Info& info);

}  // namespace Collision

namespace Internal {

// The one collision dispatcher: registrations kept sorted by participant
// handle, so a delivery is one bisection and a walk over that participant's
// listeners.
class CDispatcher : public UTL::Collections::Singleton<CDispatcher> {
public:
    static constexpr unsigned int kMaxNodes = 256;

    // Who registered a listener, for profiling.
    struct Timing {
        const char* ID;
        float HWM;
    };

    struct Node {
        HSIMABLE Participant;
        Collision::IListener* Listener;  // not owned
        Timing mTiming;
    };

    // Matches a node when each of its non-null parts is equal.
    struct Finder {
        Collision::IListener* Listener;
        HSIMABLE Participant;
        bool operator()(const Node& node) const
        {
            return (Listener == nullptr || Listener == node.Listener) &&
                   (Participant == nullptr || Participant == node.Participant);
        }
    };

    typedef UTL::Collections::_Storage<Node, kMaxNodes> List;

    CDispatcher();
    CDispatcher(const CDispatcher&) = delete;
    CDispatcher& operator=(const CDispatcher&) = delete;

    static CDispatcher* Get() { return mInstance; }
    static bool Exists() { return mInstance != nullptr; }

    void AddListener(Collision::IListener* listener, HSIMABLE participant, const char* name);
    // Removes every node the finder matches; the rest keep their order.
    void Remove(const Finder& finder);
    void Respond(HSIMABLE participant, const Collision::Info& info);

    const List& GetList() const { return mList; }

private:
    // Index of the first node whose participant is not below / is above `participant`.
    unsigned int LowerBound(HSIMABLE participant) const;
    unsigned int UpperBound(HSIMABLE participant) const;

    List mList;
};

// The kernel's start and end: Sim::Init makes the dispatcher, Sim::Shutdown
// destroys it. Creating one when it exists, or destroying none, does nothing.
void CreateCollisionDispatcher();
void DestroyCollisionDispatcher();

}  // namespace Internal
}  // namespace Sim
