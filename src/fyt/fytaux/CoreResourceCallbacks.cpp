// The core's host callbacks for a movie's resources: the movie load itself,
// then each shape's geometry and each bitmap's texture, made by the current
// target's factories from the movie's asset package, and freed again.
#include <cstdint>

#include "fyt/FytUserFunctions.h"
#include "fyt/fytaux/AnimationPackage.h"
#include "fyt/fytaux/AnimationTargetImpl.h"
#include "fyt/fytaux/CoreImpl.h"
#include "fyt/fytaux/IAsset.h"
#include "fyt/fytaux/ITexture.h"
#include "fyt/fytaux/TextureTables.h"
#include "fyt/movie/FytFile.h"
#include "fyt/movie/FytFilterMovie.h"

namespace Qx::fytaux::runtime {

namespace {

// The movie's package; null for a movie the runtime carries itself.
AnimationPackage* MoviePackage(void* userData)
{
    if (!userData || reinterpret_cast<uintptr_t>(userData) == kFytBuiltInMovieUserData) return nullptr;
    return static_cast<AnimationPackage*>(userData);
}

// The data asset of a character, loaded at once; null when it cannot be.
IAsset* LoadDataAsset(AnimationPackage* package, int nID)
{
    if (!package || !package->mpPackage || !package->mpAssetIdTable) return nullptr;
    IAsset* asset = nullptr;
    package->mpPackage->LoadAsset(package->mpAssetIdTable->GetDataAssetId(nID), &asset);
    return asset;
}

void FytCallbackLoadAnimation(const char* name, FytSharedPtr<FytFile> file)
{
    AnimationTargetImpl* target = CoreImpl::sSingleton ? CoreImpl::sSingleton->GetCurrentAnimationTarget() : nullptr;
    if (target) target->BeginLoadAnimation(name, file);
}

void FytCallbackFreeAnimation(void* userData)
{
    FYTAUX_DELETE(MoviePackage(userData), kFytAuxAllocatorCore);
}

void* FytCallbackLoadRenderingUnit(void* userData, int nID)
{
    AnimationPolicy* policy = CoreImpl::CurrentTargetPolicy();
    AnimationPackage* package = MoviePackage(userData);
    if (!policy || !policy->mpGeometryFactory || !package) return nullptr;
    IGeometry* geometry = policy->mpGeometryFactory->CreateGeometry(LoadDataAsset(package, nID));
    if (!geometry) return nullptr;
    geometry->SetPackageAsOwner(false);
    if (geometry->IsTextured()) geometry->SetTextureTable(package->mpTextureTable);
    return geometry;
}

void FytCallbackFreeRenderingUnit(void* geometry)
{
    FYTAUX_DELETE(static_cast<IGeometry*>(geometry), kFytAuxAllocatorCore);
}

// Not bound yet: the runtime binds it in every movie that uses it.
void* FytCallbackLoadTexture(void* userData, int nID)
{
    AnimationPolicy* policy = CoreImpl::CurrentTargetPolicy();
    AnimationPackage* package = MoviePackage(userData);
    if (!policy || !policy->mpTextureFactory || !package) return nullptr;
    ITexture* texture = policy->mpTextureFactory->CreateTexture(LoadDataAsset(package, nID));
    if (texture) texture->SetPackageAsOwner(false);
    return texture;
}

void FytCallbackFreeTexture(void* texture) { FYTAUX_DELETE(static_cast<ITexture*>(texture), kFytAuxAllocatorCore); }

void FytCallbackBindTexture(void* userData, int nID, void* texture)
{
    AnimationPackage* package = MoviePackage(userData);
    if (texture && package && package->mpTextureTable)
        package->mpTextureTable->SetTexture(nID, static_cast<const ITexture*>(texture));
}

}  // namespace

void SetupFytResourceCallbacks()
{
    FytUserFunctions& f = gFytFuncs;
    f.pfnLoadAnimation = FytCallbackLoadAnimation;
    f.pfnFreeAnimation = FytCallbackFreeAnimation;
    f.pfnLoadRenderingUnit = FytCallbackLoadRenderingUnit;
    f.pfnFreeRenderingUnit = FytCallbackFreeRenderingUnit;
    f.pfnLoadTexture = FytCallbackLoadTexture;
    f.pfnFreeTexture = FytCallbackFreeTexture;
    f.pfnBindTexture = FytCallbackBindTexture;
}

}  // namespace Qx::fytaux::runtime
