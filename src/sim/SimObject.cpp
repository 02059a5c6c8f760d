// Base of every simulation object.
#include "sim/SimObject.h"

namespace Sim {

// Wraps the kernel's task and service calls with this object as handler and counts what it holds.
// Only non-null handles are counted, so each must be given back once through the same object for
// the counts to return to zero.
Object::Object(unsigned int interfaces) : UCOM::Object(interfaces), mTaskCount(0), mServiceCount(0) {}

Object::~Object()
{
    // Derived destructors have already run, so they are the last place to give handles back.
    if (mServiceCount != 0) bAssertFail("mServiceCount==0", "SimObject.cpp", __LINE__);
    if (mTaskCount != 0) bAssertFail("mTaskCount==0", "SimObject.cpp", __LINE__);
}

bool Object::OnService(HSIMSERVICE, Packet*) { return false; }
bool Object::OnTask(HSIMTASK, float) { return false; }

HSIMTASK Object::AddTask(int schedule, float rate, float offset, TaskMode mode)
{
    HSIMTASK task = Sim::AddTask(schedule, rate, this, offset, mode);
    if (task) ++mTaskCount;
    return task;
}

void Object::RemoveTask(HSIMTASK task)
{
    // A null handle was never counted; taking it off would wrap an unsigned count of 0.
    if (!task) return;
    --mTaskCount;
    Sim::RemoveTask(task, this);
}

void Object::ModifyTask(HSIMTASK task, float rate) { Sim::ModifyTask(task, rate); }

HSIMSERVICE Object::OpenService(UCrc32 server, Packet* packet)
{
    HSIMSERVICE service = Sim::OpenService(server, packet, this);
    if (service) ++mServiceCount;
    return service;
}

void Object::CloseService(HSIMSERVICE service)
{
    if (!service) return;
    --mServiceCount;
    Sim::CloseService(service);
}

int Object::CheckService(HSIMSERVICE service) { return Sim::CheckService(service); }

}  // namespace Sim
