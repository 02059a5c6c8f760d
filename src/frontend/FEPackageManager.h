// The registry of packaged screens: one record per package chunk of the
// loaded bundles. The engine asks it for package bytes by name; it activates
// records as the engine loads packages, routes the engine's messages to their
// screens and sends every active screen the per-frame tick.
#pragma once

#include "core/chunk/bChunk.h"
#include "core/list/bList.hpp"
#include "frontend/FEPackageData.h"

class FEObject;
class FEPackage;
class MenuScreen;

class FEPackageManager {
public:
    static constexpr unsigned long kTickMessage = 0xC98356BAu;
    static constexpr unsigned long kErrorTickMessage = 0xD0678849u;
    // Sent only to packages that take input.
    static constexpr unsigned long kInputMessage = 0x9803F6E2u;

    static FEPackageManager* mInstance;
    static void Init();
    static FEPackageManager* Get() { return mInstance; }

    FEPackageManager() = default;
    virtual ~FEPackageManager();
    FEPackageManager(const FEPackageManager&) = delete;
    FEPackageManager& operator=(const FEPackageManager&) = delete;

    void Loader(bChunk* chunk, bool hotChunking);
    void UnLoader(bChunk* chunk, bool hotChunking);
    // A found record moves to the front of the list.
    FEPackageData* FindFEPackageData(const char* name);
    FEPackageData* FindFEPackageData(bChunk* chunk);
    FEPackage* FindPackage(const char* name);
    MenuScreen* FindScreen(const char* name);
    // The package's bytes (unpacked when compressed) and their count; null for an unknown name.
    void* GetPackageData(const char* name, unsigned long& size);
    static const char* GetBasePkgName(const char* path);
    bool SetPackageDataArg(const char* name, const int arg);
    void SetPermanent(const char* name, int permanent);
    bool SetUseIdleList(const char* name, bool use);
    bool GetVisibility(const char* name);
    void PackageWasLoaded(FEPackage* package);
    void PackageWillBeUnloaded(FEPackage* package);
    void NotificationMessage(unsigned long msg, FEObject* obj, unsigned long param, unsigned long package);
    void NotifySoundMessage(unsigned long msg, FEObject* obj, unsigned long param, unsigned long package);
    void BroadcastMessage(unsigned long msg);
    void Tick() { BroadcastMessage(kTickMessage); }
    void ErrorTick() { BroadcastMessage(kErrorTickMessage); }
    void CloseAllPackages(int force);
    unsigned int GetActiveScreensChecksum();
    // Whether a screen's constructor is running.
    static bool InScreenConstructor() { return FEPackageData::mInScreenConstructor > 0; }

    bTList<FEPackageData> ScreenList;

private:
    FEPackageData* FindActive(const FEPackage* package);
};

// The chunk loaders of packages: they claim exactly the two package chunk ids.
int LoaderFEngPackage(bChunk* chunk);
int UnloaderFEngPackage(bChunk* chunk);
// The checksum of the active screens, for the input replay log.
unsigned int FEngGetActiveScreensChecksum();
