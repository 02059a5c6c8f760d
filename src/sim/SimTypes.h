// The simulation's shared vocabulary: opaque handles, the kernel enums, the
// task and service callbacks and the checked construction parameter.
#pragma once

#include "core/Korb.hpp"
#include "core/hash/UCrc32.h"
#include "events/EventHandles.h"

struct HSIMTASK__;
typedef HSIMTASK__* HSIMTASK;
struct HSIMPROFILE__;
typedef HSIMPROFILE__* HSIMPROFILE;  // profiling records are never made: always null

namespace Sim {

class Packet;
class Connection;

}  // namespace Sim

// An open service is its connection.
typedef Sim::Connection* HSIMSERVICE;

namespace Sim {

enum State { STATE_NONE = 0, STATE_INITIALIZING = 1, STATE_ACTIVE = 3, STATE_IDLE = 4 };
enum eUserMode { USER_SINGLE = 0, USER_SPLIT_SCREEN = 1, USER_ONLINE = 2 };
enum TaskMode { TASK_FRAME_FIXED = 0, TASK_FRAME_VARIABLE = 1 };

// Receives the runs of its tasks; the kernel ignores the answer.
class ITaskable {
public:
    virtual bool OnTask(HSIMTASK task, float dt) = 0;
};

// Receives the requests of its open services to fill a packet.
class IServiceable {
public:
    virtual bool OnService(HSIMSERVICE service, Packet* packet) = 0;
};

// How factory-made simulation objects receive their construction record:
// the key of the record's type name and the record, read back through As<T>.
struct Param {
    UCrc32 mType;
    const void* mSource;
    unsigned int pad;
    unsigned int pad1;

    Param() : mType(UCrc32::kNull), mSource(nullptr), pad(0), pad1(0) {}
    Param(UCrc32 type, const void* source) : mType(type), mSource(source), pad(0), pad1(0) {}
    // A record of type T (T::TypeName() names it).
    template <typename T>
    static Param Of(const T& record)
    {
        return Param(UCrc32(T::TypeName()), &record);
    }

    template <typename T>
    const T* As() const
    {
        if (mType != UCrc32(T::TypeName())) bAssertFailMsg("Sim::Param invalid type", "SimTypes.h", __LINE__);
        if (!mSource) bAssertFailMsg("Sim::Param NULL source", "SimTypes.h", __LINE__);
        return static_cast<const T*>(mSource);
    }
};
static_assert(sizeof(Param) == 16);

}  // namespace Sim
