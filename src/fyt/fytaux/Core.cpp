// The core's life: the game attached, the core and the runtime created with
// the game's limits, and both taken down again.
#include "fyt/fytaux/Core.h"

#include "fyt/FytInitParms.h"
#include "fyt/FytMemoryMetrics.h"
#include "fyt/FytRuntime.h"
#include "fyt/fytaux/CoreImpl.h"
#include "fyt/fytaux/IGame.h"

namespace Qx::fytaux::runtime {

// Not owned: Shutdown only clears it. The allocators are reached through this pointer, so it must
// be set before the first allocation and stay set until the last free.
IGame* Core::spGame = nullptr;

CoreInitParams::CoreInitParams()
{
    // Most limits are copied from the runtime's own defaults, so a change there carries over to
    // the core.
    const FytInitParmsT defaults;
    miMaxButtonInstances = defaults.iMaxButtonInstances;
    miMaxNewMovieClipsPerFrame = defaults.iMaxNewMovieClipsPerFrame;
    miStackSize = defaults.iStackSize;
    miCallStackDepth = defaults.iCallStackDepth;
    miDeferedVectorSize = defaults.iDeferedVectorSize;
    miStringPoolSize = defaults.iStringPoolSize;
    miRegArraySize = defaults.iRegArraySize;
    miLookupArraySize = defaults.iLookupArraySize;
    miZombieVectorSize = defaults.iZombieVectorSize;
    mbDefaultMouseWheelFlag = defaults.bDefaultMouseWheelFlag;
    mbPrintZombieDump = defaults.bPrintZombieDump;
    mbCustomControlUseZid = defaults.bCustomControlUseZid;
    mbTraceStatementsEnabled = false;
    // The pool sizes are not part of FytInitParmsT; CreateInstance passes them to
    // FytAllocatorInitialize. Each overflow pool is a quarter of its main pool: 16384 against
    // 65536.
    miGCPoolSize = 0x10000;
    miNonGCPoolSize = 0x10000;
    miGCOverflowPoolSize = 0x4000;
    miNonGCOverflowPoolSize = 0x4000;
    mbFytDebuggerEnabled = defaults.bFytDebuggerEnabled;
    mpFytInternalMemoryOverflowCallback = nullptr;
}

void CoreInitParams::ToFytInitParams(FytInitParmsT* params) const
{
    if (!params) return;
    params->iMaxButtonInstances = miMaxButtonInstances;
    params->iMaxNewMovieClipsPerFrame = miMaxNewMovieClipsPerFrame;
    params->iStackSize = miStackSize;
    params->iCallStackDepth = miCallStackDepth;
    params->iDeferedVectorSize = miDeferedVectorSize;
    params->iStringPoolSize = miStringPoolSize;
    params->iRegArraySize = miRegArraySize;
    params->iLookupArraySize = miLookupArraySize;
    params->iZombieVectorSize = miZombieVectorSize;
    params->bDefaultMouseWheelFlag = mbDefaultMouseWheelFlag;
    params->bPrintZombieDump = mbPrintZombieDump;
    params->bCustomControlUseZid = mbCustomControlUseZid;
    // The sense is inverted: with traces off, as by default, the runtime is told to skip the trace
    // bytecodes.
    params->bSkipTraceBytecodes = !mbTraceStatementsEnabled;
    params->bFytDebuggerEnabled = mbFytDebuggerEnabled;
}

void Core::AttachGame(IGame* game) { spGame = game; }

Core* Core::CreateInstance(const CoreInitParams* params, const AnimationPolicy* policy)
{
    const AnimationPolicy defaultPolicy;
    if (!policy) policy = &defaultPolicy;
    // Tested before the game, so an existing core is returned even after the game has been
    // detached.
    if (CoreImpl::sSingleton) return CoreImpl::sSingleton;
    // Without a game there is no memory to build anything in.
    if (!spGame) return nullptr;
    CoreImpl* core = FYTAUX_NEW("CoreImpl") CoreImpl(policy, spGame);
    if (!core) return nullptr;
    // Set before the runtime starts, because host callbacks such as the assertion handlers find
    // the core through sSingleton and do nothing while it is null.
    CoreImpl::sSingleton = core;

    const CoreInitParams defaults;
    if (!params) params = &defaults;
    // Fields that ToFytInitParams does not write keep the defaults they are constructed with.
    FytInitParmsT initParms;
    params->ToFytInitParams(&initParms);
    // The pools are set up before FytInitialize and taken down after FytShutdown, so they are
    // there for the runtime's whole life.
    FytAllocatorInitialize(params->miGCPoolSize, params->miGCOverflowPoolSize, params->miNonGCPoolSize,
                           params->miNonGCOverflowPoolSize);
    // A null leaves the handler already installed in place.
    if (params->mpFytInternalMemoryOverflowCallback)
        FytHighwaterMemoryMetrics::sOverflowCallback = params->mpFytInternalMemoryOverflowCallback;
    FytInitialize(&initParms, false);
    // FytCallbackDebugPrint tests this flag on each trace, apart from the bytecode flag given to
    // the runtime above.
    core->mbTraceStatementsEnabled = params->mbTraceStatementsEnabled;
    return core;
}

Core* Core::GetInstance() { return CoreImpl::sSingleton; }

void Core::DeleteInstance()
{
    CoreImpl* core = CoreImpl::sSingleton;
    if (!core) return;
    core->SimulationRelease();
    core->SimulationShutdown();
    FytShutdown(0);
    FytAllocatorShutdown();
    // The core goes after the runtime, and sSingleton is cleared last, so callbacks made during
    // FytShutdown still find the core.
    FYTAUX_DELETE(core, kFytAuxAllocatorCore);
    CoreImpl::sSingleton = nullptr;
}

void Core::Shutdown() { spGame = nullptr; }

// The game is looked up on each call, so the answer is null before AttachGame and after Shutdown.
Qx::Allocator::ICoreAllocator* Core::GetAllocator(unsigned long id) { return spGame ? spGame->GetAllocator(id) : nullptr; }

// A free function, so that the containers and the operators below can reach the allocators without
// the Core class.
Qx::Allocator::ICoreAllocator* FytAuxGetAllocator(unsigned int allocatorId) { return Core::GetAllocator(allocatorId); }

}  // namespace Qx::fytaux::runtime

// As this is noexcept, a null return makes the new expression yield null without running the
// constructor, so callers must test the pointer.
void* operator new(std::size_t size, const char* name, unsigned int allocatorId,
                   Qx::fytaux::runtime::FytAuxNewDeleteParam) noexcept
{
    Qx::Allocator::ICoreAllocator* allocator = Qx::fytaux::runtime::FytAuxGetAllocator(allocatorId);
    return allocator ? allocator->Alloc(size, name, 0) : nullptr;
}

// The language calls this form by itself only when a constructor throws in the matching new. It is
// told no size and passes 0. The allocatorId must be the one the block was allocated with.
void operator delete(void* block, const char*, unsigned int allocatorId, Qx::fytaux::runtime::FytAuxNewDeleteParam) noexcept
{
    if (Qx::Allocator::ICoreAllocator* allocator = Qx::fytaux::runtime::FytAuxGetAllocator(allocatorId))
        allocator->Free(block, 0);
}
