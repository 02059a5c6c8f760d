/*
 * Builds and tears down the two pool managers under the simulation lock and layers
 * size-remembering allocations over the plain one. Around that sit small services: lock wrappers,
 * text-to-float conversion, the collector's request flag and root walk, and the clean-up of native
 * functions. FytAllocatorInitialize has to come before the allocation helpers, which go straight
 * through gpNonGCPoolManager.
 */
#include "fyt/FytRuntime.h"

#include <cstdlib>
#include <new>

#include "fyt/FytPool.h"
#include "fyt/FytUserFunctions.h"
#include "fyt/movie/FytFile.h"
#include "fyt/movie/FytTarget.h"
#include "fyt/value/FytArray.h"
#include "fyt/value/FytDate.h"
#include "fyt/value/FytError.h"
#include "fyt/value/FytGlobalObjects.h"
#include "fyt/value/FytLoadVars.h"
#include "fyt/value/FytMovieClipLoader.h"
#include "fyt/value/FytScriptColour.h"
#include "fyt/value/FytSound.h"
#include "fyt/value/FytXml.h"
#include "fyt/value/FytBuiltIns.h"
#include "fyt/value/FytNativeHash.h"
#include "fyt/value/FytExtObject.h"
#include "fyt/value/FytString.h"

bool gbGarbageCollectThisFrame = false;

long nSwfVersion = 0;
unsigned gnCurTick = 0;

void FytUpdateLock() { gFytSimThreadMutex.Lock(); }
void FytUpdateUnlock() { gFytSimThreadMutex.Unlock(); }

void FytAllocatorInitialize(unsigned long gcPoolSize, unsigned long gcOverflowSize, unsigned long poolSize,
                            unsigned long overflowSize)
{
    FytSimLock lock;
    FytValueGC_PoolManager::StaticInitialize();
    // The plain pool serves sizes from 4 to 256 bytes, links free blocks through word 0 and stores
    // no block size, so callers must supply the size on every free.
    if (void* m = gFytFuncs.pfnMemAllocPerm(sizeof(RUZUR_PoolManager)))
        gpNonGCPoolManager = new (m) RUZUR_PoolManager(poolSize, overflowSize, 4, 256, 0, false, 0, true);
    if (void* m = gFytFuncs.pfnMemAlloc(sizeof(FytValueGC_PoolManager)))
        gpGCPoolManager = new (m) FytValueGC_PoolManager(gcPoolSize, gcOverflowSize);
    FYT_PROFILE_Init();
}

void FytAllocatorShutdown()
{
    FytSimLock lock;
    if (gpNonGCPoolManager) {
        // Placement new built the manager in host memory, so destruction and freeing are separate
        // steps.
        gpNonGCPoolManager->~RUZUR_PoolManager();
        gFytFuncs.pfnMemFree(gpNonGCPoolManager);
        gpNonGCPoolManager = nullptr;
    }
    if (gpGCPoolManager) {
        gpGCPoolManager->~FytValueGC_PoolManager();
        if (gFytFuncs.pfnMemFreeSize) gFytFuncs.pfnMemFreeSize(gpGCPoolManager, sizeof(FytValueGC_PoolManager));
        else gFytFuncs.pfnMemFree(gpGCPoolManager);
        gpGCPoolManager = nullptr;
    }
}

void* FytNonGCAllocSaveSize(unsigned long size)
{
    // For size 20 the pool is asked for 24 bytes: word 0 keeps the 20 and the caller gets the
    // address just after it.
    auto* block = static_cast<uint32_t*>(gpNonGCPoolManager->Allocate(size + 4));
    if (!block) return nullptr;
    block[0] = size;
    return block + 1;
}

void FytNonGCFreeSavedSize(void* p)
{
    if (!p) return;
    uint32_t* block = static_cast<uint32_t*>(p) - 1;
    // A stored 20 gives back 24, matching what was allocated.
    gpNonGCPoolManager->Deallocate(block, block[0] + 4);
}

// The console's atof reads decimal numbers only: "0x10" is 0.
float Fyt_atoff(const char* text)
{
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    if (*p == '+' || *p == '-') ++p;
    // Blanks and a sign were skipped only for this test, so "-0x10" is also 0; atof gets the whole
    // text.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) return 0.0f;
    return static_cast<float>(std::atof(text));
}

long FytGetSwfVersion() { return nSwfVersion; }

// Only raises the flag; nothing is collected during this call.
void FytPartialGarbageCollection() { gbGarbageCollectThisFrame = true; }

void FytRegisterGlobalReferences()
{
    for (FytTarget* t = gpDefaultTarget; t; t = t->mpNext)
        if (t->mpPool) t->mpPool->RegisterReferences();
    FytLoaderRegisterReferences();
    if (gpObjRegistrationHash) gpObjRegistrationHash->RegisterReferences(nullptr);
}

void CleanAllNativeFunctions()
{
    FytArray::CleanNativeFunctions();
    FytDate::CleanNativeFunctions();
    FytMathObj::CleanNativeFunctions();
    FytKey::CleanNativeFunctions();
    FytLoadVars::CleanNativeFunctions();
    FytSound::CleanNativeFunctions();
    FytScriptColour::CleanNativeFunctions();
    FytXml::CleanNativeFunctions();
    FytXmlNode::CleanNativeFunctions();
    FytCIH::CleanNativeFunctions();
    FytString::CleanNativeFunctions();
    FytError::CleanNativeFunctions();
    FytMovieClipLoader::CleanNativeFunctions();
    FytStage::CleanNativeFunctions();
    FytUtil::CleanNativeFunctions();
}
