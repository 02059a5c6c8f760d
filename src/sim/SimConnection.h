// Base of every connection: the link a server keeps to the simulated object
// that serves it data, made by name through the connection factory.
#pragma once

#include "core/com/UCOMFactory.h"
#include "core/utl/UListable.h"
#include "sim/SimTypes.h"

namespace Sim {

// At most this many connections live at once.
constexpr unsigned int MaxConnections = 528;

// What the connection factory hands a new connection.
struct ConnectionData {
    IServiceable* client;  // the simulated object that serves data
    Packet* pkt;           // the opening packet
    UCrc32 server;         // the server key the caller gave
};

// Concrete connections register a prototype under their class name
// (Sim::Connection::Prototype) and are made by OpenService. A connection
// decides itself when it is deleted, after it has been closed.
class Connection : public UCOM::Factory<const ConnectionData&, Connection, UCrc32>,
                   public UTL::Collections::Countable<Connection> {
public:
    explicit Connection(const ConnectionData& data) : mClient(data.client), mClosed(false) {}
    virtual ~Connection() {}
    virtual void OnClose() = 0;
    virtual int OnStatusCheck() = 0;

    // Live connections.
    static int Count() { return _mCount; }

    // Closes once: later calls do nothing.
    void Close();
    // -1 once closed, else the connection's own status.
    int DoStatusCheck();
    // Asks the client to fill a fresh service packet; false without a client.
    bool Service(Packet* packet);

    bool IsClosed() const { return mClosed; }
    IServiceable* GetClient() const { return mClient; }

protected:
    IServiceable* mClient;
    bool mClosed;
};

}  // namespace Sim
