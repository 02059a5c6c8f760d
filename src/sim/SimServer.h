// The kernel's service calls: opening, checking and closing connections, and
// one-shot packets sent to a server without a connection.
#pragma once

#include "sim/SimObject.h"

namespace Sim {

// Sim::OpenService, Sim::CloseService and Sim::CheckService are declared
// with Sim::Object (sim/SimObject.h) and defined in SimServer.cpp.

// Hands the packet to the one-shot server registered under its
// ConnectionClass() and returns that server's answer; 0 when none is
// registered. The server argument is not used.
int SendService(UCrc32 server, Packet* packet);

// The one-shot servers: functions registered under a key by static
// prototypes, newest registration first, each taking a packet and answering
// a signed result.
class OneShot {
public:
    typedef int (*Function)(Packet* packet);

    class Prototype {
    public:
        Prototype(const UCrc32& key, Function function);
        // Leaves the chain (a test's stand-in that goes uncovers the server it hid).
        ~Prototype();
        Prototype(const Prototype&) = delete;
        Prototype& operator=(const Prototype&) = delete;

        static Prototype*& mHead();

        UCrc32 mKey;
        Function mFunction;
        Prototype* mTail;
    };

    // The answer of the newest server under the key; 0 when none is.
    static int Send(UCrc32 key, Packet* packet);
};

}  // namespace Sim
