// A unit of background work that produces one object.
#pragma once

namespace Qx::fytaux::runtime {

class ITask {
public:
    virtual ~ITask() = default;
    virtual bool IsFinished() = 0;
    // The produced object, or null while not finished; the caller takes it.
    virtual void* GetOutput(bool& final) = 0;
    virtual void Process(void* context) = 0;
};

}  // namespace Qx::fytaux::runtime
