// The in-race bundle loader: see FEBundleStateManager.h.
#include "frontend/flows/FEBundleStateManager.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "core/Korb.hpp"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "frontend/cFEng.h"
#include "main/ResourceFile.h"

namespace {
constexpr unsigned int kBundleAlignment = 128;
constexpr int kEventErrorScreenDismissed = 1;
}  // namespace

// The name is copied, terminator included (a 4-letter name takes 5 bytes), because loading waits
// for Start. The latest loader takes over spInstance.
FEBundleStateManager::FEBundleStateManager(FEStateManager* parent, const char* pBundle, int trackStreamingSize)
    : FEStateManager(parent), mTrackStreamingSize(trackStreamingSize)
{
    bAssertMsg(spInstance == nullptr, "Already an instance of FEBundleStateManager created at %x",
               static_cast<unsigned int>(reinterpret_cast<std::uintptr_t>(spInstance)));
    spInstance = this;
    const size_t size = std::strlen(pBundle) + 1;
    mpBundleFileName = static_cast<char*>(operator new(size, kMemCategory_FE, "FEBundleStateManager Filename", 0));
    if (mpBundleFileName != nullptr) std::memcpy(mpBundleFileName, pBundle, size);
}

FEBundleStateManager::~FEBundleStateManager()
{
    // Unloading finishes a load still running, whose callback must not reach
    // a loader being destroyed.
    if (spInstance == this) spInstance = nullptr;
    if (mpBundle != nullptr) {
        UnloadResourceFile(mpBundle);
        mpBundle = nullptr;
        // The packages' resources may have lived in the bundle: look them up again.
        if (cFEng::Get() != nullptr) cFEng::Get()->MakeLoadedPackagesDirty();
    }
    // A next flow never handed over is still the loader's.
    if (mCurState != BUNDLE_STATE_RUNNING) delete mpNextStateManager;
    operator delete(mpBundleFileName);
}

void FEBundleStateManager::Start() { ChangeState(BUNDLE_STATE_LOADING); }

void FEBundleStateManager::HandleStateChange()
{
    if (mCurState != BUNDLE_STATE_LOADING || mpBundleFileName == nullptr) return;
    if (mTrackStreamingSize != 0) {
        mpBundle = CreateResourceFile(mpBundleFileName, RESOURCE_FILE_TRACK, 0, _kCategoryIndex_FE, kBundleAlignment, 0, 0, 0);
        mpBundle->BeginLoading(BundleLoaderCallback, nullptr);
    } else {
        mpBundle = LoadResourceFile(mpBundleFileName, RESOURCE_FILE_INGAME, 0, _kCategoryIndex_FE, kBundleAlignment, 0,
                                    BundleLoaderCallback, nullptr, 0, 0);
    }
    // Freeing and clearing the name makes the load a one-time step: entering the loading state
    // again finds null and returns.
    operator delete(mpBundleFileName);
    mpBundleFileName = nullptr;
}

// The load is started with a null parameter, so the loader is found through spInstance. The
// destructor clears that before unloading, and a completion arriving then stops at the null test.
// An error screen holds the next flow back until HandleEvent.
void FEBundleStateManager::BundleLoaderCallback(void*)
{
    FEBundleStateManager* loader = spInstance;
    if (loader == nullptr) return;
    if (loader->mpNextStateManager == nullptr) {
        bAssertMsg(false, "ERROR: You need to call SetNextManager before pushing the bundle state manager!\n");
        return;
    }
    if (cFEng::Get() != nullptr && cFEng::Get()->IsErrorState()) {
        if (loader->mCurState != BUNDLE_STATE_WAIT_ERROR) loader->ChangeState(BUNDLE_STATE_WAIT_ERROR);
        return;
    }
    loader->RunNextManager();
}

// The state is set first because ownership and exits hang on it: the destructor deletes
// mpNextStateManager unless the state is running, and HandleChildFlowDone ignores a child that
// ends in another state. mpNextStateManager itself keeps pointing at the child.
void FEBundleStateManager::RunNextManager()
{
    ChangeState(BUNDLE_STATE_RUNNING);
    mChildManager = mpNextStateManager;
    StartChildManager();
}

void FEBundleStateManager::HandleEvent(int event)
{
    // A dismissal while the bundle is still loading is ignored here; the load's completion makes
    // its own check of the error state.
    if (event == kEventErrorScreenDismissed && mCurState == BUNDLE_STATE_WAIT_ERROR) RunNextManager();
}

void FEBundleStateManager::HandleChildFlowDone(int exitPoint)
{
    // The child's exit point is passed on unchanged, so the parent receives the child's result.
    if (mCurState == BUNDLE_STATE_RUNNING) Exit(exitPoint, false);
}
