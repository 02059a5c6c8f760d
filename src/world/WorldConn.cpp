// The world connection server, its references, the body connections and the
// services the world registers with the simulation.
#include "world/WorldConn.h"

#include <cstring>

#include "core/CallLog.h"
#include "core/Korb.hpp"
#include "core/math/bCoordSys.h"
#include "core/memory/MemoryOperators.h"
#include "render/RenderServices.h"
#include "sim/SimServer.h"
#include "world/WorldEffectConn.h"

namespace WorldConn {

// Keeps one shared, reference-counted record per world id, and moves body placements from the
// simulation into it in render axes. A body connection locks its record when it opens, refreshes
// it in each UpdateServices and unlocks it when it closes; a Reference locks the same record and
// reads it through pointers. One-off packets write to a record without keeping it. InitServices
// must run before anything locks, and all connections and references must let go before
// RestoreServices deletes the server.
Server* _Server = nullptr;

namespace {

void Check(bool ok, const char* text, int line)
{
    if (!ok) bAssertFail(text, "WorldConn.cpp", line);
}

// These names match the ones given in the packets' SIM_PACKET_IDENTITY, so a change to either side
// must be made to both.
Sim::Connection::Prototype gBodyConn(UCrc32("WorldBodyConn"), WorldBodyConn::Construct);
Sim::Connection::Prototype gEffectConn(UCrc32("WorldEffectConn"), WorldEffectConn::Construct);
Sim::OneShot::Prototype gUpdateBody(UCrc32("World_UpdateBody"), World_UpdateBody);
Sim::OneShot::Prototype gOneShotEffect(UCrc32("World_OneShotEffect"), World_OneShotEffect);

}  // namespace

bMatrix4 ToRender(const UMath::Matrix4& m)
{
    bMatrix4 sim;
    // The raw copy relies on both matrix types having the same size and layout; only the
    // conversion after it changes axes.
    std::memcpy(static_cast<void*>(&sim), &m, sizeof sim);
    bMatrix4 out;
    bConvertFromVesk(out, sim);
    return out;
}

bVector3 ToRender(const UMath::Vector3& v)
{
    bVector3 out;
    bConvertFromVesk(out, bVector3(v.x, v.y, v.z));
    return out;
}

void InitServices()
{
    Check(WorldBodyConn::IsEmpty(), "WorldBodyConn::IsEmpty()", __LINE__);
    Check(WorldEffectConn::IsEmpty(), "WorldEffectConn::IsEmpty()", __LINE__);
    Check(_Server == nullptr, "WorldConn::_Server==NULL", __LINE__);
    _Server = new (kMemCategory_Online, "WorldConn Server", 0) Server;
    CallLog::Record("WorldConn::InitServices");
}

void RestoreServices()
{
    Check(WorldBodyConn::IsEmpty(), "WorldBodyConn::IsEmpty()", __LINE__);
    Check(WorldEffectConn::IsEmpty(), "WorldEffectConn::IsEmpty()", __LINE__);
    Check(_Server != nullptr, "WorldConn::_Server!=NULL", __LINE__);
    delete _Server;
    _Server = nullptr;
    CallLog::Record("WorldConn::RestoreServices");
}

void UpdateServices(float dt)
{
    // Bodies go first because an effect's Update reads its owner's matrix and velocity, which then
    // belong to this frame.
    for (WorldBodyConn* c = WorldBodyConn::mList.GetHead(); c != WorldBodyConn::mList.EndOfList();
         c = c->GetNext())
        c->Update(dt);
    for (WorldEffectConn* c = WorldEffectConn::mList.GetHead(); c != WorldEffectConn::mList.EndOfList();
         c = c->GetNext())
        c->Update(dt);
}

Server::~Server() { Check(mBodies.size() == 0, "mBodies.size()==0", __LINE__); }

unsigned int Server::GetFrame() const { return eFrameCounter; }

Server::Body* Server::LockID(unsigned int id)
{
    Check(id != 0, "WUID_IsValid(id)", __LINE__);
    auto it = mBodies.find(id);
    if (it != mBodies.end()) {
        // Records are allocated one by one and the map holds only pointers, so a pointer handed
        // out earlier stays good while other ids come and go.
        ++it->second->refcount;
        return it->second;
    }
    Body* body = new (kMemCategory_Online, "Server::LockID Body", 0) Body;
    body->matrix = ToRender(UMath::Matrix4::kIdentity);
    body->velocity = bVector3(0.0f, 0.0f, 0.0f);
    body->acceleration = bVector3(0.0f, 0.0f, 0.0f);
    body->time = 0.0f;
    body->refcount = 1;
    mBodies[id] = body;
    return body;
}

void Server::UnlockID(unsigned int id)
{
    Check(id != 0, "WUID_IsValid(id)", __LINE__);
    auto it = mBodies.find(id);
    Check(it != mBodies.end(), "iter != mBodies.end()", __LINE__);
    Check(it->second->refcount > 0, "iter->second->refcount>0", __LINE__);
    // With a connection and one Reference on a body the count is 2: the first unlock leaves 1 and
    // the record stays, the second reaches 0 and deletes it.
    if (--it->second->refcount == 0) {
        delete it->second;
        mBodies.erase(it);
    }
}

Reference::Reference(unsigned int id) : mWorldID(id), mMatrix(nullptr), mVelocity(nullptr), mAcceleration(nullptr)
{
    Lock();
}

Reference::~Reference() { Unlock(); }

void Reference::Set(unsigned int id)
{
    // Unlock needs the old id to find its record, so it must run before mWorldID changes. With the
    // same id the lock is kept, and Lock returns at once.
    if (id != mWorldID) {
        Unlock();
        mWorldID = id;
    }
    Lock();
}

void Reference::Lock()
{
    // A non-null mMatrix marks the lock as held, so repeated calls take only one count. Id 0 means
    // no body and leaves the pointers null.
    if (mMatrix != nullptr || mWorldID == 0) return;
    Check(_Server != nullptr, "_Server!=NULL", __LINE__);
    Server::Body* body = _Server->LockID(mWorldID);
    mMatrix = &body->matrix;
    mVelocity = &body->velocity;
    mAcceleration = &body->acceleration;
    Check(mMatrix != nullptr, "mMatrix!=NULL", __LINE__);
}

void Reference::LockIfServed()
{
    if (mMatrix == nullptr && mWorldID != 0 && _Server != nullptr) Lock();
}

void Reference::Unlock()
{
    if (mMatrix == nullptr || mWorldID == 0) return;
    // The server must still exist here, so a locked Reference has to be unlocked or destroyed
    // before RestoreServices.
    _Server->UnlockID(mWorldID);
    mMatrix = nullptr;
    mVelocity = nullptr;
    mAcceleration = nullptr;
}

int World_UpdateBody(Sim::Packet* packet)
{
    // Outside a world no body is held, so there is nothing to move.
    if (_Server == nullptr) return 0;
    const Pkt_Body_Send* send = Sim::Packet::Cast<Pkt_Body_Send>(packet);
    // A body nobody holds is made and deleted again: only held bodies move.
    Server::Body* body = _Server->LockID(send->mID);
    body->matrix = ToRender(send->mMatrix);
    body->velocity = bVector3(0.0f, 0.0f, 0.0f);
    body->acceleration = bVector3(0.0f, 0.0f, 0.0f);
    // The packet carries no motion. With time at 0 the next serviced frame does not turn the step
    // from this zero velocity into an acceleration.
    body->time = 0.0f;
    _Server->UnlockID(send->mID);
    return 0;
}

}  // namespace WorldConn

Sim::Connection* WorldBodyConn::Construct(const Sim::ConnectionData& data)
{
    // Outside a world there is no record to fill: no connection.
    if (WorldConn::_Server == nullptr) return nullptr;
    return new (kMemCategory_Online, "WorldBodyConn", 0) WorldBodyConn(data);
}

WorldBodyConn::WorldBodyConn(const Sim::ConnectionData& data) : Sim::Connection(data)
{
    mList.AddTail(this);
    WorldConn::Check(WorldConn::_Server != nullptr, "_Server!=NULL", __LINE__);
    const WorldConn::Pkt_Body_Open* open = Sim::Packet::Cast<WorldConn::Pkt_Body_Open>(data.pkt);
    mID = open->mID;
    mDest = WorldConn::_Server->LockID(mID);
    WorldConn::Check(mDest != nullptr, "mDest!=NULL", __LINE__);
    // Only the matrix comes from the opening packet; velocity and acceleration keep what the
    // record already had, which is zero for a new one.
    mDest->matrix = WorldConn::ToRender(open->mMatrix);
}

WorldBodyConn::~WorldBodyConn()
{
    WorldConn::_Server->UnlockID(mID);
    Remove();
}

void WorldBodyConn::Update(float dt)
{
    WorldConn::Pkt_Body_Service packet;
    // When the body does not answer, its last matrix and velocity stay readable. Resetting time
    // makes the next serviced frame start afresh, without an acceleration across the gap.
    if (!Service(&packet)) {
        mDest->acceleration = bVector3(0.0f, 0.0f, 0.0f);
        mDest->time = 0.0f;
        return;
    }
    const bVector3 old = mDest->velocity;
    mDest->matrix = WorldConn::ToRender(packet.mMatrix);
    mDest->velocity = WorldConn::ToRender(packet.mVelocity);
    // The first serviced frame has no earlier velocity to compare with.
    if (mDest->time > 0.0f) {
        // A velocity going from 10 to 10.4 m/s along x with a dt of 0.02 s gives 20 m/s².
        mDest->acceleration = bVector3((mDest->velocity.x - old.x) / dt, (mDest->velocity.y - old.y) / dt,
                                       (mDest->velocity.z - old.z) / dt);
    }
    mDest->time += dt;
}
