// One packaged screen as it sits in a loaded bundle: its chunk, its bytes
// (unpacked on demand when the chunk is compressed), its name hash and, while
// the engine has it loaded, the engine's package and the screen that drives it.
#pragma once

#include "core/chunk/bChunk.h"
#include "core/list/bList.hpp"

class FEObject;
class FEPackage;
class MenuScreen;
struct ScreenFactoryDatum;

// Chunk ids of packages in bundles.
constexpr unsigned int kFEngPackageChunk = 0x00030203u;            // the package's bytes
constexpr unsigned int kFEngCompressedPackageChunk = 0x00030210u;  // name hash + LZ container
// The largest package the front end unpacks.
constexpr unsigned int kMaxUnpackedPackageSize = 8u << 20;

class FEPackageData : public bTNode<FEPackageData> {
public:
    explicit FEPackageData(bChunk* chunk);
    virtual ~FEPackageData();
    FEPackageData(const FEPackageData&) = delete;
    FEPackageData& operator=(const FEPackageData&) = delete;

    // The package's bytes; a compressed package is unpacked into a copy that
    // lives until the record is deactivated. Null when it cannot be unpacked.
    // `name` only labels the allocation.
    void* GetDataChunk(const char* name);
    // Bytes of what GetDataChunk returns.
    unsigned long GetDataSize() const;
    // The package's name hash (FEHashUpper of its file name); 0 for a header not recognised.
    unsigned int GetNameHash() const;
    void Activate(FEPackage* package, int arg);
    void UnActivate();
    void Close();
    void NotificationMessage(unsigned long msg, FEObject* obj, unsigned long param, unsigned long package);

    // Whether a compressed chunk's name hash and container can be trusted;
    // reports the reason naming the package hash when not.
    static bool IsSoundCompressedChunk(bChunk* chunk);

    int LastKnownControlMask = 0;
    int bWasSetupForHotchunk = 0;
    void* DataChunk = nullptr;
    bChunk* MyChunk;
    MenuScreen* pScreen = nullptr;
    FEPackage* pPackage = nullptr;
    short IsPermanent = 0;
    short IsVisible = 1;
    ScreenFactoryDatum* CreateData = nullptr;
    int mArg = 0;

    static int mInScreenConstructor;

private:
    void FreeUnpackedCopy();
};

// The loading screen's package (null until one is set).
const char* GetLoadingScreenPackageName();
// Stores a copy of the name (null forgets it); an empty name is refused.
void SetLoadingScreenPackageName(const char* name);
