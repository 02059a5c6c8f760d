// A movie load through the game's asset package: the package opened, its
// movie image and constant file loaded, and the pair handed to the runtime
// at the target's next simulated frame.
#include "fyt/fytaux/AnimationPackage.h"

#include "fyt/fytaux/AnimationPolicy.h"
#include "fyt/fytaux/AnimationTargetImpl.h"
#include "fyt/fytaux/AssetLoadCallbacks.h"
#include "fyt/fytaux/Core.h"
#include "fyt/fytaux/IGame.h"
#include "fyt/fytaux/NewDelete.h"
#include "fyt/fytaux/TextureTables.h"
#include "fyt/movie/FytFile.h"
#include "fyt/movie/FytMovieCheck.h"
#include "host/os/OSReport.h"

namespace Qx::fytaux::runtime {

namespace {

// A failed load is reported through the runtime-wide call, which takes the
// simulation lock and switches no target: it may come from a loading thread.
void FailMovieLoad(FytSharedPtr<FytFile>& file) { FytCompleteAnimationAsyncLoad(file, nullptr, nullptr, nullptr); }

}  // namespace

void AnimationPackage::CreateAnimationPackage(const char* name, FytSharedPtr<FytFile>& file,
                                              AnimationTargetImpl* target)
{
    AnimationPolicy* policy = target ? target->GetPolicy() : nullptr;
    IAssetPackageFactory* factory = policy ? policy->mpAssetPackageFactory : nullptr;
    if (!factory) return;
    auto* callback = FYTAUX_NEW("AssetPackageLoadedCallbackImpl") AssetPackageLoadedCallbackImpl(target, file);
    if (callback) factory->CreatePackage(name, callback);
}

AnimationPackage::AnimationPackage(IAssetPackage* package, IAsset* fytData, IAsset* constData,
                                   FytSharedPtr<FytFile> file)
    : mpPackage(package),
      mpFytData(fytData),
      mpConstData(constData),
      mFilePtr(file),
      mpTextureTable(FYTAUX_NEW("mpTextureTable") TextureTableImpl()),
      mpAssetIdTable(package ? package->GetAssetIdTable() : nullptr)
{
}

AnimationPackage::~AnimationPackage()
{
    FYTAUX_DELETE(mpTextureTable, kFytAuxAllocatorCore);
    mpTextureTable = nullptr;
    ReleaseConstData();
    FYTAUX_DELETE(mpFytData, kFytAuxAllocatorCore);
    mpFytData = nullptr;
    if (mpPackage) mpPackage->Release();
    mpPackage = nullptr;
    mFilePtr.reset();
}

void AnimationPackage::ReleaseConstData()
{
    FYTAUX_DELETE(mpConstData, kFytAuxAllocatorCore);
    mpConstData = nullptr;
}

bool AnimationPackage::HandOver(AnimationTargetImpl& target)
{
    if (!mFilePtr) return false;
    FytSharedPtr<FytFile> file = mFilePtr;
    void* image = mpFytData ? mpFytData->GetBuffer() : nullptr;
    void* constants = mpConstData ? mpConstData->GetBuffer() : nullptr;
    if (!image || !constants) {
        target.CompleteAnimationAsyncLoad(file, nullptr, nullptr, nullptr);
        return false;
    }
    // The movie is outside data: checked whole before relocation writes to it.
    const FytMovieCheck check = FytCheckMovie(image, mpFytData->GetSize(), constants, mpConstData->GetSize(),
                                              file->GetName().c_str());
    if (!check.ok) {
        OSReport("%s\n", check.message);
        if (Core::spGame) Core::spGame->OnMovieRefused(file->GetName().c_str(), check.message);
        target.CompleteAnimationAsyncLoad(file, nullptr, nullptr, nullptr);
        return false;
    }
    target.CompleteAnimationAsyncLoad(file, image, constants, this);
    return file->mUserData == this;
}

void AssetPackageLoadedCallbackImpl::LoadComplete(IAssetPackage* package, long)
{
    const IAssetIdTable* ids = package ? package->GetAssetIdTable() : nullptr;
    auto* assets = ids ? FYTAUX_NEW("AssetLoadedCallbackImpl") AssetLoadedCallbackImpl(mpAnimTarget, ids, mpFilePtr)
                       : nullptr;
    if (assets) {
        const long scriptId = ids->GetScriptAssetId();
        const long constId = ids->GetConstAssetId();
        // The second answer may destroy the callback: nothing touches it after.
        package->LoadAsset(scriptId, assets);
        package->LoadAsset(constId, assets);
    } else {
        if (package) package->Release();
        FailMovieLoad(mpFilePtr);
    }
    FYTAUX_DELETE(this, kFytAuxAllocatorCore);
}

void AssetLoadedCallbackImpl::LoadComplete(IAsset* asset, long result)
{
    if (result >= 0 && asset) {
        const long id = asset->GetAssetID();
        if (id == mpIdTable->GetScriptAssetId() && !mpFytData)
            mpFytData = asset;
        else if (id == mpIdTable->GetConstAssetId() && !mpConstData)
            mpConstData = asset;
    }
    if (mnAssetsPendingLoad.Decrement() != 0) return;
    IAsset* held = mpFytData ? mpFytData : mpConstData;
    IAssetPackage* package = asset ? asset->GetAssetPackage() : held ? held->GetAssetPackage() : nullptr;
    if (result >= 0 && package) {
        auto* movie = FYTAUX_NEW("AssetLoadedCallbackImpl") AnimationPackage(package, mpFytData, mpConstData, mpFilePtr);
        if (movie) {
            mpAnimTarget->QueueCompleteAnimationLoad(movie);
            FYTAUX_DELETE(this, kFytAuxAllocatorCore);
            return;
        }
    }
    // Nothing is left to hold the assets that did arrive, nor the package.
    FYTAUX_DELETE(mpFytData, kFytAuxAllocatorCore);
    FYTAUX_DELETE(mpConstData, kFytAuxAllocatorCore);
    if (package) package->Release();
    FailMovieLoad(mpFilePtr);
    FYTAUX_DELETE(this, kFytAuxAllocatorCore);
}

}  // namespace Qx::fytaux::runtime
