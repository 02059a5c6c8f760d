// The background load of one asset, made for the package interface.
#include "fyt/fytaux/TaskAsyncLoad.h"

#include "core/thread/ThreadTime.h"
#include "fyt/fytaux/NewDelete.h"

namespace Qx::fytaux::runtime {

namespace {

// Together with the sleep length below, this caps the destructor's wait at about five seconds.
constexpr int kFinishWaits = 500;
constexpr Qx::Thread::ThreadTime kFinishWaitMs = 10;

}  // namespace

template <class Package> void TaskAsyncLoad<Package>::TaskAsyncLoadCB::LoadComplete(IAsset* asset, long)
{
    // The asset is stored before the counter is raised, because a poller reads mpAsset as soon as
    // IsFinished() turns true.
    mpParent->mpAsset = asset;
    mpParent->mbIsFinished.Increment();
}

template <class Package> TaskAsyncLoad<Package>::~TaskAsyncLoad()
{
    // If the task had already finished, its asset is left alone: it belongs to whoever took it
    // through GetOutput.
    if (!IsFinished()) {
        for (int i = 0; i < kFinishWaits && !IsFinished(); ++i) Qx::Thread::ThreadSleep(kFinishWaitMs);
        // Nobody will take an asset that came this late.
        if (IsFinished()) FYTAUX_DELETE(mpAsset, kFytAuxAllocatorCore);
    }
    FYTAUX_DELETE(mpCB, kFytAuxAllocatorCore);
}

template <class Package> void* TaskAsyncLoad<Package>::GetOutput(bool& final)
{
    if (!IsFinished()) return nullptr;
    final = false;
    return mpAsset;
}

template <class Package> void TaskAsyncLoad<Package>::Process(void*)
{
    // A set mpCB doubles as the mark that loading has started.
    if (mpCB || !mpPackage) return;
    mpCB = FYTAUX_NEW("TaskAsyncLoadCB") TaskAsyncLoadCB(this);
    if (mpCB) mpPackage->LoadAsset(mnID, mpCB);
}

template class TaskAsyncLoad<IAssetPackage>;

}  // namespace Qx::fytaux::runtime
