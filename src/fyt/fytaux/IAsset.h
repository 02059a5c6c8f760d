// A movie's asset package and its assets (the movie image, the constant
// file, textures and shapes), opened and loaded by the game, at once or on
// any thread later.
#pragma once

#include "fyt/fytaux/ITrackedObject.h"

namespace Qx::fytaux::runtime {

class IAsset;
class IAssetPackage;

class IAssetIdTable {
public:
    virtual ~IAssetIdTable() = default;
    virtual long GetScriptAssetId() const = 0;
    virtual long GetConstAssetId() const = 0;
    // The data asset (texture or geometry) of the runtime's character index.
    virtual long GetDataAssetId(long index) const = 0;
};

// Each LoadComplete may destroy the callback: the caller leaves it alone after.
class IAssetLoadedCallback : public ITrackedObject {
public:
    const char* GetObjectType() const override { return "IAssetLoadedCallback"; }
    // A result of 0 or more is success.
    virtual void LoadComplete(IAsset* asset, long result) = 0;
};

class IAssetPackageLoadedCallback : public ITrackedObject {
public:
    const char* GetObjectType() const override { return "IAssetPackageLoadedCallback"; }
    // A null package: the package failed to open.
    virtual void LoadComplete(IAssetPackage* package, long result) = 0;
};

class IAsset : public ITrackedObject {
public:
    const char* GetObjectType() const override { return "IAsset"; }
    virtual unsigned long GetSize() const = 0;
    virtual void* GetBuffer() const = 0;
    virtual long GetAssetID() const = 0;
    virtual IAssetPackage* GetAssetPackage() const = 0;
};

class IAssetPackage : public ITrackedObject {
public:
    const char* GetObjectType() const override { return "IAssetPackage"; }
    // Drops one holder's hold on the package.
    virtual void Release() = 0;
    // Calls the callback's LoadComplete exactly once; 0 or more is success.
    virtual long LoadAsset(long id, IAssetLoadedCallback* callback) = 0;
    // Loads at once; 0 or more is success and *out is set.
    virtual long LoadAsset(long id, IAsset** out) = 0;
    virtual void UnloadAsset(long) {}
    virtual long GetNumAssets() const = 0;
    // Valid while the package lives.
    virtual const IAssetIdTable* GetAssetIdTable() const = 0;
};

class IAssetPackageFactory : public ITrackedObject {
public:
    const char* GetObjectType() const override { return "IAssetPackageFactory"; }
    // Opens a movie's package by its base name and calls the callback's
    // LoadComplete exactly once (null package on failure); the callback then
    // owns itself.
    virtual void CreatePackage(const char* name, IAssetPackageLoadedCallback* callback) const = 0;
    virtual void AddSearchPath(const char* path) = 0;
    virtual void ClearSearchPaths() = 0;
};

}  // namespace Qx::fytaux::runtime
