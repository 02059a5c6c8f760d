// Loads one asset of a package in the background; the task can be polled
// until the asset has arrived.
#pragma once

#include "core/thread/AtomicInt.h"
#include "fyt/fytaux/IAsset.h"
#include "fyt/fytaux/TaskList.h"

namespace Qx::fytaux::runtime {

template <class Package> class TaskAsyncLoad : public ITask {
public:
    class TaskAsyncLoadCB : public IAssetLoadedCallback {
    public:
        explicit TaskAsyncLoadCB(TaskAsyncLoad* parent) : mpParent(parent) {}
        // Whatever the result, the asset (or null) is the task's output.
        void LoadComplete(IAsset* asset, long result) override;
        TaskAsyncLoad* mpParent;
    };

    TaskAsyncLoad(Package* package, long id) : mbIsFinished(0), mpPackage(package), mnID(id) {}
    // An unfinished task is waited for (at most 500 sleeps of 10 ms); an
    // asset that arrives during the wait is destroyed.
    ~TaskAsyncLoad() override;
    TaskAsyncLoad(const TaskAsyncLoad&) = delete;
    TaskAsyncLoad& operator=(const TaskAsyncLoad&) = delete;

    bool IsFinished() override { return mbIsFinished.GetValue() != 0; }
    void* GetOutput(bool& final) override;
    // The first call asks the package for the asset; later calls do nothing.
    void Process(void* context) override;

    Qx::Thread::AtomicInt<long> mbIsFinished;
    IAsset* mpAsset = nullptr;
    Package* mpPackage;
    long mnID;
    TaskAsyncLoadCB* mpCB = nullptr;
};

extern template class TaskAsyncLoad<IAssetPackage>;

}  // namespace Qx::fytaux::runtime
