// Base of every simulation object: its interface list, its task and service
// callbacks and the counts of tasks and services it still holds.
#pragma once

#include "core/com/UCOM.h"
#include "core/utl/UListable.h"
#include "sim/SimTypes.h"

namespace Sim {

class Object : public UCOM::Object,
               public IServiceable,
               public ITaskable,
               public UTL::Collections::Countable<Object> {
public:
    // Reserves room for `interfaces` interfaces in the interface list.
    explicit Object(unsigned int interfaces);
    // Asserts that every task is removed and every service closed.
    virtual ~Object();

    bool OnService(HSIMSERVICE service, Packet* packet) override;
    bool OnTask(HSIMTASK task, float dt) override;

    // Counted wrappers of the kernel's task and service calls, with this
    // object as the handler.
    HSIMTASK AddTask(int schedule, float rate, float offset, TaskMode mode);
    void RemoveTask(HSIMTASK task);
    void ModifyTask(HSIMTASK task, float rate);
    HSIMSERVICE OpenService(UCrc32 server, Packet* packet);
    void CloseService(HSIMSERVICE service);
    int CheckService(HSIMSERVICE service);

    unsigned int GetTaskCount() const { return mTaskCount; }
    unsigned int GetServiceCount() const { return mServiceCount; }

private:
    unsigned int mTaskCount;
    unsigned int mServiceCount;
};

// The kernel's task registry (the stepping module) and service calls (the
// service module) that the wrappers above reach.
HSIMTASK AddTask(int schedule, float rate, ITaskable* handler, float offset, TaskMode mode);
void RemoveTask(HSIMTASK task, ITaskable* handler);
void ModifyTask(HSIMTASK task, float rate);
HSIMSERVICE OpenService(UCrc32 server, Packet* packet, IServiceable* client);
void CloseService(HSIMSERVICE service);
int CheckService(HSIMSERVICE service);

}  // namespace Sim
