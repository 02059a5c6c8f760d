// Start-up and shut-down of the runtime's update and render halves and of the
// part they share. The shared part comes up with whichever half starts first
// and goes down with whichever stops last; everything returns to its start
// state, so the runtime can be started again in the same process.
#include "fyt/FytRuntime.h"

#include "fyt/FytActionInterpreter.h"
#include "fyt/FytMemoryMetrics.h"
#include "fyt/FytPool.h"
#include "fyt/FytSavedInputs.h"
#include "fyt/FytUserFunctions.h"
#include "fyt/movie/FytTarget.h"
#include "fyt/render/FytMath.h"
#include "fyt/render/FytRenderList.h"
#include "fyt/render/FytRenderables.h"
#include "fyt/scene/FytAnimationTarget.h"
#include "fyt/script/FytScriptOps.h"
#include "fyt/value/FytBuiltIns.h"
#include "fyt/value/FytGC.h"
#include "fyt/value/FytPrimitives.h"
#include "fyt/value/FytStringPool.h"
#include "fyt/value/FytValueVector.h"

// The update and render flags say which half is up. Each half's shutdown reads the other's flag to
// decide whether the shared part may go too.
bool gbUpdateInitialized = false;
bool gbRenderInitialized = false;
bool gbCommonInitialized = false;
bool gbPrintZombieDump = false;
FytValueVector* gpZombieVector = nullptr;
FytSafeQueueFixed sFreeTextureQueue;
FytSafeQueueFixed sFreeCustomCtrlQueue;

namespace {

// This and the next size are repeated as starting maximums in
// FytHighwaterMemoryMetricsImpl::Initialize; change both places together, or the records no longer
// match the queues.
constexpr unsigned long kFreeTextureQueueSize = 1024;
constexpr unsigned long kFreeCustomCtrlQueueSize = 512;
constexpr unsigned long kClipStackSize = 128;

// Stands in when the host gives no sized free; the size is dropped.
void _passthruToMemFree(void* p, unsigned long) { gFytFuncs.pfnMemFree(p); }

FytHighwaterMemoryMetrics* Metrics(FytHighwaterMemoryMetrics::Type type)
{
    return FytHighwaterMemoryMetricsImpl::GetMetrics(type);
}

// Without a host callback DequeueAndFreeAll returns at once and the entries stay queued.
void FytFreeOutstandingTextures() { sFreeTextureQueue.DequeueAndFreeAll(gFytFuncs.pfnFreeTexture); }

}  // namespace

void FytInitializeGC() { FytGC::Initialize(); }

// The update half goes first so that the shared part is sized from the caller's params.
// FytRenderInitialize alone would use gFytInitParms as it stands.
void FytInitialize(const FytInitParmsT* params, bool createDefaultTarget)
{
    FytUpdateInitialize(params, createDefaultTarget);
    FytRenderInitialize();
}

void FytUpdateInitialize(const FytInitParmsT* params, bool createDefaultTarget)
{
    FytSimLock lock;
    const FytInitParmsT defaults;
    // Must come before the metrics are set up, because they read their maximums from
    // gFytInitParms.
    gFytInitParms = params ? *params : defaults;
    FytHighwaterMemoryMetricsImpl::Initialize();
    // Our scratch string is never unset: it is the empty string while idle.
    gbDefaultMouseWheelFlag = false;
    gbPrintZombieDump = gFytInitParms.bPrintZombieDump;
    if (!gFytFuncs.pfnMemFreeSize) gFytFuncs.pfnMemFreeSize = _passthruToMemFree;
    FytInitializeGC();
    // Skipped when the render half came up first; the string pool and the deferred vector then
    // keep the sizes they were given.
    if (!gbCommonInitialized) FytCommonInitialize(&gFytInitParms);
    gpZombieVector = gFytInitParms.iZombieVectorSize > 0 ? new FytValueVector(gFytInitParms.iZombieVectorSize) : nullptr;
    FytValueInitialize();
    gFytActionInterpreter.initialize(gFytInitParms);
    FytSavedInputCheckpointsCreate();
    gpDefaultTarget = gpCurrentTargetSim = gpCurrentTargetRender = nullptr;
    if (createDefaultTarget) {
        FytTargetInitParams targetParams;
        targetParams.CopyFytInitParms(&gFytInitParms);
        FytCreateTargetInstance(&targetParams);  // the first target is the default; it queues the filter movie
    }
    // Set last: the input entry points test this flag before they take the lock, so no input is
    // accepted until the target stands.
    gbUpdateInitialized = true;
}

void FytCommonInitialize(const FytInitParmsT* params)
{
    gbCommonInitialized = true;
    FytAnimationTarget::SetupStaticData(*params);
    StringPool::Initialize(params->iStringPoolSize);
    gpValuesToRelease = new FytValueVector(params->iDeferedVectorSize);
}

void FytRenderInitialize()
{
    FytSimLock lock;
    if (!gbCommonInitialized) FytCommonInitialize(&gFytInitParms);
    FytMath::ClipStackInit(kClipStackSize);
    gbRenderInitialized = true;
    sFreeTextureQueue.Initialize(kFreeTextureQueueSize, &gFytFreeTextureMutex,
                                 Metrics(FytHighwaterMemoryMetrics::TYPE_FREETEXTURES));
    gpTextureFreeQueue = &sFreeTextureQueue;
    sFreeCustomCtrlQueue.Initialize(kFreeCustomCtrlQueueSize, &gFytFreeCustCtrlMutex,
                                    Metrics(FytHighwaterMemoryMetrics::TYPE_FREECUSTCTRLS));
    FytRenderableCustomControl::spFreeQueue = &sFreeCustomCtrlQueue;
    FytRenderList::Initialize();
}

// With both halves up, the update half leaves the shared part alone because the render flag is
// still set. FytRenderShutdown then finds the update flag cleared and takes the shared part down.
void FytShutdown(int quiet)
{
    FytUpdateShutdown(quiet);
    FytRenderShutdown();
    gbCommonInitialized = false;
}

void FytUpdateShutdown(int quiet)
{
    FytSimLock lock;
    FytActionInterpreter& in = gFytActionInterpreter;
    FytRenderList::Stop();
    in.bShutDown = true;
    // Cleared early, so that host input is refused during the rest of the teardown.
    gbUpdateInitialized = false;
    CleanAllNativeFunctions();
    // Whatever target was current, the steps below run with the default one, or with null if there
    // is none.
    gpCurrentTargetSim = gpCurrentTargetRender = gpDefaultTarget;
    if (gpDefaultTarget && gpDefaultTarget->mpPool) {
        gpDefaultTarget->mpPool->PreDestroy();
        FytAnimationTarget::CleanRemList();
    }
    FytValueShutdown(quiet);
    FytUpdateZombieVector(true);
    FytSavedInputCheckpointsDestroy();
    FytGC::CleanAll();
    // Only the waiting values are released here. The vector itself belongs to the shared part and
    // is deleted in FytCommonShutdown.
    if (gpValuesToRelease) gpValuesToRelease->ReleaseValues();
    delete gpZombieVector;
    gpZombieVector = nullptr;
    in.shutdown();
    FYT_PROFILE_Shutdown();
    // If the render half is still up, the shared part stays and FytRenderShutdown takes it down
    // later.
    if (!gbRenderInitialized) FytCommonShutdown();
}

void FytRenderShutdown()
{
    FytSimLock lock;
    FytRenderList::Stop();
    gbRenderInitialized = false;
    FytMath::ClipStackShutdown();
    if (!gbUpdateInitialized) FytCommonShutdown();
    // The queues are drained after the shared part is down, so whatever destroying the default
    // target still hands over is freed as well. Draining earlier would leave those entries to be
    // dropped by Uninitialize.
    FytFreeOutstandingCustomControls();
    FytFreeOutstandingTextures();
    // The published pointers are cleared before the buffers behind them are given back.
    gpTextureFreeQueue = nullptr;
    FytRenderableCustomControl::spFreeQueue = nullptr;
    sFreeTextureQueue.Uninitialize();
    sFreeCustomCtrlQueue.Uninitialize();
}

void FytCommonShutdown()
{
    FytAnimationTarget::CleanupStaticData();
    if (gpDefaultTarget) FytDestroyTargetInstance(gpDefaultTarget);
    gpDefaultTarget = gpCurrentTargetSim = gpCurrentTargetRender = nullptr;
    FytRenderList::Shutdown();
    FytValueShutdownRemaining();
    gstrTempString.Clear();
    StringPool::Teardown();
    // Catches values that were queued after FytUpdateShutdown last emptied the vector, before the
    // vector is deleted.
    if (gpValuesToRelease) gpValuesToRelease->ReleaseValues();
    delete gpValuesToRelease;
    gpValuesToRelease = nullptr;
    FytInteger::ClearPool();
    FytFloat::ClearPool();
    StringPool::ClearTemporaryPool();
    gbCommonInitialized = false;
    // What the frames counted goes too, so a new start plays as the first did.
    gnCurTick = 0;
    nSwfVersion = 0;
    gbBackgroundColorSet = false;
    gbGarbageCollectThisFrame = false;
}

void FytFreeOutstandingCustomControls()
{
    if (gFytFuncs.pfnDestroyCustomControlZid) sFreeCustomCtrlQueue.DequeueAndFreeAll(gFytFuncs.pfnDestroyCustomControlZid);
}
