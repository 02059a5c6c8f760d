// The world connections: the world end of the simulation's "WORLD" service.
// Bodies open a connection under their world id; every frame it fetches the
// body's matrix and velocity into a shared record of the server, from which
// cameras, effects and sound read them through a Reference. Effects open an
// effect connection (WorldEffectConn.h); one-off packets move a body or fire
// a one-shot effect.
#pragma once

#include "core/containers/XMap.h"
#include "core/list/bList.hpp"
#include "core/math/bVector.h"
#include "sim/SimConnection.h"
#include "world/WorldConnPackets.h"

namespace WorldConn {

// Service key of the world connection ("WORLD").
constexpr unsigned int kServiceKey = 0x998c21c0u;

// At the start of a world load: creates the server (no connection may live).
void InitServices();
// When the world unloads: deletes the server (every connection gone).
void RestoreServices();
// Once a frame: every body connection, then every effect connection.
void UpdateServices(float dt);

class Server {
public:
    // A body's shared record, render axes.
    struct Body {
        bMatrix4 matrix;
        bVector3 velocity;      // m/s
        bVector3 acceleration;  // m/s²
        float time;             // seconds serviced without a break
        int refcount;
    };

    Server() = default;
    // Every body must have been unlocked.
    virtual ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;
    // The renderer's frame counter.
    virtual unsigned int GetFrame() const;

    // The body of id, made on first use; one more count on it.
    Body* LockID(unsigned int id);
    // One count less; the body goes with its last count.
    void UnlockID(unsigned int id);

    xcore::xmap<unsigned int, Body*, _kCategoryIndex_Online, 0> mBodies;
};

extern Server* _Server;  // null outside a world

// A world-side reader of a body's record: while locked it holds one count
// on the body and points at its matrix, velocity and acceleration.
class Reference {
public:
    explicit Reference(unsigned int id = 0);
    ~Reference();
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    // Changes the body read (unlocking the old one), then locks.
    void Set(unsigned int id);
    void Lock();
    // Locks only once the world serves bodies (render connections open
    // before it may).
    void LockIfServed();
    void Unlock();
    bool IsLocked() const { return mMatrix != nullptr; }

    unsigned int mWorldID;
    const bMatrix4* mMatrix;
    const bVector3* mVelocity;
    const bVector3* mAcceleration;
};

// The one-shot servers registered by the world.
int World_UpdateBody(Sim::Packet* packet);
int World_OneShotEffect(Sim::Packet* packet);

}  // namespace WorldConn

// A body's connection: fetches the body's placement once a frame.
class WorldBodyConn : public Sim::Connection, public bTNode<WorldBodyConn> {
public:
    static Sim::Connection* Construct(const Sim::ConnectionData& data);
    explicit WorldBodyConn(const Sim::ConnectionData& data);
    ~WorldBodyConn() override;
    void OnClose() override { delete this; }
    int OnStatusCheck() override { return 1; }

    void Update(float dt);

    static inline bTList<WorldBodyConn> mList;
    static bool IsEmpty() { return mList.IsEmpty(); }

    unsigned int mID;
    WorldConn::Server::Body* mDest;
};
