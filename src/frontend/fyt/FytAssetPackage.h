// A movie screen as the UI runtime loads it: one package per screen name,
// giving the movie (id -2), its constants (id -1) and its shapes (any other
// id) from the files under FRONTEND/FytScreens/, with the screen's texture
// pack loaded while the package lives.
#pragma once

#include "frontend/fyt/FytGeoFormat.h"
#include "fyt/fytaux/IAsset.h"

class FytShape;
class ResourceFile;

class FytAssetIdTable : public Qx::fytaux::runtime::IAssetIdTable {
public:
    long GetScriptAssetId() const override { return -2; }
    long GetConstAssetId() const override { return -1; }
    long GetDataAssetId(long id) const override { return id; }
};

// One loaded asset: a whole file, or a shape built from the shape file. It
// holds its package until it goes.
class FytAsset : public Qx::fytaux::runtime::IAsset {
public:
    // The asset owns `buffer`: file bytes (freed with delete[]), or a shape.
    FytAsset(unsigned long size, void* buffer, long id, Qx::fytaux::runtime::IAssetPackage* package,
             bool bufferIsShape = false);
    ~FytAsset() override;

    unsigned long GetSize() const override { return mBufferSize; }
    void* GetBuffer() const override { return mBufferBase; }
    long GetAssetID() const override { return mAssetId; }
    Qx::fytaux::runtime::IAssetPackage* GetAssetPackage() const override { return mPackage; }

    unsigned long mBufferSize;
    void* mBufferBase;
    long mAssetId;
    Qx::fytaux::runtime::IAssetPackage* mPackage;
    bool mBufferIsShape;
};

class FytAssetPackage : public Qx::fytaux::runtime::IAssetPackage {
public:
    // Keeps its own copy of the name; loads "<name>.bin" when the disc has it.
    bool Initialize(const char* name);

    // The package's creation is one holder and every asset it gave out one
    // more; the release that takes the count below zero unloads the
    // textures and destroys the package.
    void Release() override;
    long LoadAsset(long id, Qx::fytaux::runtime::IAssetLoadedCallback* callback) override;
    long LoadAsset(long id, Qx::fytaux::runtime::IAsset** out) override;
    long GetNumAssets() const override { return mRefCount; }
    const Qx::fytaux::runtime::IAssetIdTable* GetAssetIdTable() const override { return &mAssetIdTable; }

    // The last part of the screen name: it names the screen's textures.
    const char* GetScreenName() const;

    int mRefCount = 0;
    char mFileName[kFytMaxScreenName] = {};
    ResourceFile* mResourceFile = nullptr;
    bool mReportedShapeFile = false;  // a refused shape file is reported once
    static FytAssetIdTable mAssetIdTable;

private:
    ~FytAssetPackage() override = default;
    Qx::fytaux::runtime::IAsset* LoadFileAsset(long id, const char* extension);
    Qx::fytaux::runtime::IAsset* LoadShapeAsset(long id);
};

class FytAssetPackageFactory : public Qx::fytaux::runtime::IAssetPackageFactory {
public:
    FytAssetPackageFactory() { ClearSearchPaths(); }
    // Reports at once: the package and 0, or null and -1 for a refused name.
    void CreatePackage(const char* name, Qx::fytaux::runtime::IAssetPackageLoadedCallback* callback) const override;
    // Files are always found under FRONTEND/FytScreens/; the path is only checked.
    void AddSearchPath(const char* path) override;
    void ClearSearchPaths() override { mSearchDir[0] = '\0'; }
    // Told of every screen a movie loads, by its name; null but in runs that
    // log their road.
    static inline void (*sScreenHook)(const char* name) = nullptr;
    // Told of a screen whose movie (".fyt") or constants (".const") the disc
    // lacks; null while nothing listens.
    static inline void (*sMissingFileHook)(const char* screen, const char* extension) = nullptr;

    char mSearchDir[256];
};

// A screen name that scripts may give: shorter than 100 characters, with no
// "..", no backslash and no leading '/'.
bool FytIsSafeScreenName(const char* name);
