// The two steps of a movie load that the game completes, at once or later on
// any thread: its asset package opened, then its two assets loaded.
#pragma once

#include "core/thread/AtomicInt.h"
#include "fyt/FytSharedPtr.h"
#include "fyt/movie/FytFile.h"
#include "fyt/fytaux/IAsset.h"


namespace Qx::fytaux::runtime {

class AnimationTargetImpl;

// Destroys itself in LoadComplete.
class AssetPackageLoadedCallbackImpl : public IAssetPackageLoadedCallback {
public:
    AssetPackageLoadedCallbackImpl(AnimationTargetImpl* target, FytSharedPtr<FytFile>& file)
        : mpAnimTarget(target), mpFilePtr(file)
    {
    }
    // A null package fails the load at once; otherwise both assets are asked for.
    void LoadComplete(IAssetPackage* package, long result) override;

    AnimationTargetImpl* mpAnimTarget;
    FytSharedPtr<FytFile> mpFilePtr;
};

// Waits for the movie image and the constant file; destroys itself with the
// second answer.
class AssetLoadedCallbackImpl : public IAssetLoadedCallback {
public:
    AssetLoadedCallbackImpl(AnimationTargetImpl* target, const IAssetIdTable* idTable, FytSharedPtr<FytFile>& file)
        : mpFilePtr(file), mpAnimTarget(target), mpIdTable(idTable), mnAssetsPendingLoad(2)
    {
    }
    void LoadComplete(IAsset* asset, long result) override;

    IAsset* mpFytData = nullptr;
    IAsset* mpConstData = nullptr;
    FytSharedPtr<FytFile> mpFilePtr;
    AnimationTargetImpl* mpAnimTarget;
    const IAssetIdTable* mpIdTable;
    Qx::Thread::AtomicInt<long> mnAssetsPendingLoad;
};

}  // namespace Qx::fytaux::runtime
