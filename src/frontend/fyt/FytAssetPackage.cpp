// Movie screens read from the disc: whole files for the movie and its
// constants, and for each shape the screen's shape file read, checked,
// relocated, searched and freed again.
#include "frontend/fyt/FytAssetPackage.h"

#include <cstdio>
#include <cstring>

#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "frontend/fyt/FytGeoFile.h"
#include "frontend/fyt/FytRendering.h"
#include "host/os/OSReport.h"
#include "main/ResourceFile.h"
#include "platform/file/PlenkFileSync.h"
#include "platform/gamefile/bFile.h"

using Qx::fytaux::runtime::IAsset;
using Qx::fytaux::runtime::IAssetLoadedCallback;
using Qx::fytaux::runtime::IAssetPackage;
using Qx::fytaux::runtime::IAssetPackageLoadedCallback;

// Serves a movie screen's files to the UI runtime as assets. The factory checks the screen name,
// creates a package and lets it load its textures, then hands it to the callback. LoadAsset
// compares the id with this shared table: the script and constant ids read whole files, any other
// id builds a shape from the shape file. Every asset given out holds its package through
// mRefCount, so the textures stay until the creator and the last asset have let go.
FytAssetIdTable FytAssetPackage::mAssetIdTable;

namespace {

// "FRONTEND/FytScreens/" + screen + extension; the screen name is bounded.
void FytScreenPath(char (&out)[160], const char* screen, const char* extension)
{
    // A name of at most 99 characters fits: 20 for the folder, 99, 6 for ".const" and the
    // terminator make 126 of 160.
    std::snprintf(out, sizeof(out), "%s%s%s", kFytScreensPath, screen, extension);
}

}  // namespace

// Null is tested first because the other tests read the string. A slash inside is allowed:
// "Menus/Main" passes, "/Main" and "../Main" do not.
bool FytIsSafeScreenName(const char* name)
{
    if (name == nullptr || std::strlen(name) >= kFytMaxScreenName) return false;
    return name[0] != '/' && std::strstr(name, "..") == nullptr && std::strchr(name, '\\') == nullptr;
}

FytAsset::FytAsset(unsigned long size, void* buffer, long id, IAssetPackage* package, bool bufferIsShape)
    : mBufferSize(size), mBufferBase(buffer), mAssetId(id), mPackage(package), mBufferIsShape(bufferIsShape)
{
}

FytAsset::~FytAsset()
{
    // The flag must match how the buffer was made: a shape needs its own destructor, file bytes
    // are an array.
    if (mBufferIsShape)
        delete static_cast<FytShape*>(mBufferBase);
    else
        delete[] static_cast<char*>(mBufferBase);
    // Comes last, as this may be the release that destroys the package.
    if (mPackage != nullptr) mPackage->Release();
}

bool FytAssetPackage::Initialize(const char* name)
{
    std::snprintf(mFileName, sizeof(mFileName), "%s", name != nullptr ? name : "");
    char path[160];
    FytScreenPath(path, mFileName, ".bin");
    if (FILE_exists(path)) {
        mResourceFile = LoadResourceFile(path, RESOURCE_FILE_FRONTEND, 0, _kCategoryIndex_FE, 128, 0, nullptr, nullptr);
        // Waits for the textures, so that they are loaded before the package is handed out.
        WaitForResourceLoadingComplete();
    }
    return true;
}

// "Menus/Main" gives "Main". The result points into mFileName and lasts as long as the package.
const char* FytAssetPackage::GetScreenName() const
{
    const char* slash = std::strrchr(mFileName, '/');
    return slash != nullptr ? slash + 1 : mFileName;
}

void FytAssetPackage::Release()
{
    // The count starts at 0 for the creator alone. With two assets out it is 2, and the three
    // releases take it to 1, 0 and -1, where the package goes; the caller must not touch it
    // afterwards.
    if (--mRefCount >= 0) return;
    if (mResourceFile != nullptr) UnloadResourceFile(mResourceFile);
    mResourceFile = nullptr;
    delete this;
}

long FytAssetPackage::LoadAsset(long id, IAsset** out)
{
    IAsset* asset = nullptr;
    if (id == mAssetIdTable.GetScriptAssetId()) {
        asset = LoadFileAsset(id, ".fyt");
    } else if (id == mAssetIdTable.GetConstAssetId()) {
        asset = LoadFileAsset(id, ".const");
    } else {
        asset = LoadShapeAsset(id);
        // A shape request always succeeds: a missing shape draws nothing.
        if (asset == nullptr) asset = new (kMemCategory_FE_Fyt, "Fyt Asset NULL", 0) FytAsset(0, nullptr, id, this);
    }
    // Only a request that gave an asset holds the package: nothing would
    // release the hold of one that failed.
    if (asset != nullptr) ++mRefCount;
    if (out != nullptr) *out = asset;
    return asset != nullptr ? 0 : -1;
}

long FytAssetPackage::LoadAsset(long id, IAssetLoadedCallback* callback)
{
    IAsset* asset = nullptr;
    const long result = LoadAsset(id, &asset);
    // The callback runs before this returns, and on failure it gets a null asset with -1.
    if (callback != nullptr) callback->LoadComplete(asset, result);
    return result;
}

IAsset* FytAssetPackage::LoadFileAsset(long id, const char* extension)
{
    char path[160];
    FytScreenPath(path, mFileName, extension);
    void* data = nullptr;
    int size = 0;
    if (bFileExists(path)) data = bGetFile(path, &size, 1, _kCategoryIndex_FE, 128, 0);
    if (data == nullptr) {
        if (FytAssetPackageFactory::sMissingFileHook != nullptr) FytAssetPackageFactory::sMissingFileHook(mFileName, extension);
        return nullptr;
    }
    IAsset* asset = new (kMemCategory_FE_Fyt, "Fyt Asset Fyt/Const", 0)
        FytAsset(static_cast<unsigned long>(size), data, id, this);
    // The asset takes over the bytes; if it could not be created, they are still ours to free.
    if (asset == nullptr) delete[] static_cast<char*>(data);
    return asset;
}

IAsset* FytAssetPackage::LoadShapeAsset(long id)
{
    char path[160];
    FytScreenPath(path, mFileName, ".geo");
    if (!bFileExists(path)) return nullptr;
    int size = 0;
    void* data = bGetFile(path, &size, 0, _kCategoryIndex_FE, 128, 0);
    if (data == nullptr) return nullptr;
    IAsset* asset = nullptr;
    const char* reason = nullptr;
    // Relocation must succeed before the search, which reads the file through its relocated form.
    if (!FytGeoRelocate(data, static_cast<unsigned long>(size), &reason)) {
        if (!mReportedShapeFile) OSReport("FytAssetPackage: shape file \"%s\" refused: %s\n", path, reason);
        mReportedShapeFile = true;
    } else if (const tFytGeoFileShape* record = FytGeoFindShape(static_cast<const tFytGeoFile*>(data), id)) {
        FytShape* shape = new (kMemCategory_FE_Fyt, "Fyt Shape", 0) FytShape(record, GetScreenName());
        if (shape != nullptr) asset = new (kMemCategory_FE_Fyt, "Fyt Asset Shape", 0) FytAsset(16, shape, id, this, true);
        // Without an asset to own it, the shape is freed here; on success the asset's destructor
        // does that.
        if (asset == nullptr) delete shape;
    }
    delete[] static_cast<char*>(data);
    return asset;
}

void FytAssetPackageFactory::CreatePackage(const char* name, IAssetPackageLoadedCallback* callback) const
{
    FytAssetPackage* package = nullptr;
    if (!FytIsSafeScreenName(name))
        OSReport("FytAssetPackageFactory: screen name \"%.120s\" refused\n", name != nullptr ? name : "");
    else
        package = new (kMemCategory_FE_Fyt, "FytAssetPackage", 0) FytAssetPackage;
    // The package is initialised before the hook and the callback, so the callback can ask for
    // assets at once.
    if (package != nullptr) package->Initialize(name);
    if (package != nullptr && sScreenHook != nullptr) sScreenHook(name);
    if (callback != nullptr) callback->LoadComplete(package, package != nullptr ? 0 : -1);
}

void FytAssetPackageFactory::AddSearchPath(const char* path)
{
    bAssertMsg(path != nullptr && std::strlen(path) < sizeof(mSearchDir),
               "\"FytAssetPackageFactory::AddSearchPath --> The specified path is too long.\"");
}
