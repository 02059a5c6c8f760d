// The kernel's service calls: connections made by the connection factory for
// the class the opening packet names, and one-shot packets.
#include "sim/SimServer.h"

#include "sim/SimConnection.h"
#include "sim/SimPacket.h"

namespace Sim {

// Routes packets by the key the packet itself names. OpenService has the connection factory build
// a connection for that key, while SendService looks the key up in the chain of one-shot
// prototypes and calls the matching function directly. Prototypes link themselves in when
// constructed and out when destroyed, so the chain owns none of them.
HSIMSERVICE OpenService(UCrc32 server, Packet* packet, IServiceable* client)
{
    bAssert((unsigned)Sim::Connection::Count() < Sim::MaxConnections);
    ConnectionData data{client, packet, server};
    return Connection::CreateInstance(packet->ConnectionClass(), data);
}

void CloseService(HSIMSERVICE service)
{
    if (service) service->Close();
}

int CheckService(HSIMSERVICE service) { return service ? service->DoStatusCheck() : -1; }

int SendService(UCrc32, Packet* packet) { return OneShot::Send(packet->ConnectionClass(), packet); }

OneShot::Prototype::Prototype(const UCrc32& key, Function function) : mKey(key), mFunction(function), mTail(mHead())
{
    mHead() = this;
}

OneShot::Prototype::~Prototype()
{
    // Walks the links rather than the records, so taking out the head and taking out a middle
    // record are the same store.
    for (Prototype** p = &mHead(); *p != nullptr; p = &(*p)->mTail)
        if (*p == this) {
            *p = mTail;
            return;
        }
}

OneShot::Prototype*& OneShot::Prototype::mHead()
{
    // A function-local static is ready before the first prototype uses it, whichever source file's
    // static prototypes are constructed first.
    static Prototype* head = nullptr;
    return head;
}

int OneShot::Send(UCrc32 key, Packet* packet)
{
    for (Prototype* p = Prototype::mHead(); p; p = p->mTail) {
        if (p->mKey == key) return p->mFunction(packet);
    }
    return 0;
}

}  // namespace Sim
