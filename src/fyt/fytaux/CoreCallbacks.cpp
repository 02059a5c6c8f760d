// The core's host callbacks for memory, assertions, traces, saved inputs,
// commands, variables and the stage, and the table they are stored in. Sound,
// files, clocks and byte counts are answered with nothing: the game has none
// of them for its movies.
#include <cstdarg>

#include "fyt/FytUserFunctions.h"
#include "fyt/fytaux/AnimationTargetImpl.h"
#include "fyt/fytaux/CoreImpl.h"
#include "fyt/fytaux/IGame.h"
#include "fyt/value/FytExtObject.h"
#include "fyt/value/FytValue.h"

namespace Qx::fytaux::runtime {

namespace {

// Shared by both allocation callbacks, which differ only in the flag they pass on. The answer is
// null while no game is attached.
void* RuntimeAlloc(unsigned long size, unsigned int flags)
{
    Qx::Allocator::ICoreAllocator* allocator = Core::GetAllocator(kFytAuxAllocatorRuntime);
    return allocator ? allocator->Alloc(size, "Core::FytCallbackMemAlloc", flags) : nullptr;
}

void* FytCallbackMemAlloc(unsigned long size) { return RuntimeAlloc(size, 0); }
void* FytCallbackMemAllocPerm(unsigned long size) { return RuntimeAlloc(size, 1); }

// Must use the same allocator id as RuntimeAlloc, since a block has to return to the allocator it
// came from. With no game attached nothing is freed, so the runtime must be shut down before
// Core::Shutdown.
void FytCallbackMemFreeSize(void* p, unsigned long size)
{
    if (Qx::Allocator::ICoreAllocator* allocator = Core::GetAllocator(kFytAuxAllocatorRuntime))
        allocator->Free(p, size);
}

// The runtime gives no size here, so 0 is passed on.
void FytCallbackMemFree(void* p) { FytCallbackMemFreeSize(p, 0); }

// Goes through the core's own game pointer rather than Core::spGame, so an assertion raised while
// no core exists is dropped.
void FytCallbackAssertFail(const char* expression, const char* file, unsigned line)
{
    if (CoreImpl* core = CoreImpl::sSingleton)
        if (core->mpGame) core->mpGame->OnAssertFail(expression, file, line);
}

void FytCallbackAssertFailMsg(const char* expression, const char* message, const char* file, unsigned line)
{
    if (CoreImpl* core = CoreImpl::sSingleton)
        if (core->mpGame) core->mpGame->OnAssertFailMsg(expression, message, file, line);
}

// The colour belongs to whichever target is current at the time of the call; with no core or no
// current target it is dropped.
void FytCallbackSetBackgroundColour(unsigned colour)
{
    if (AnimationTargetImpl* target = CoreImpl::sSingleton ? CoreImpl::sSingleton->GetCurrentAnimationTarget() : nullptr)
        target->SetBackgroundColor(colour);
}

void FytCallbackDebugPrint(const char* format, ...)
{
    CoreImpl* core = CoreImpl::sSingleton;
    // Tested before the argument list is opened, so a disabled trace costs only these checks.
    if (!core || !core->mbTraceStatementsEnabled || !Core::spGame) return;
    va_list args;
    va_start(args, format);
    // The game gets a pointer to a list that ends with this call, so it must read the arguments
    // before returning and must not keep the pointer.
    Core::spGame->OnScriptTrace(format, &args);
    va_end(args);
}

// Recording is optional: without a policy for the current target, or without a recorder in it, the
// input is dropped.
void FytCallbackDebugAddSavedInput(FytSavedInputRecord* record, int size)
{
    AnimationPolicy* policy = CoreImpl::CurrentTargetPolicy();
    if (policy && policy->mpSavedInputs) policy->mpSavedInputs->AddSavedInput(record, size);
}

void FytCallbackDebugSetScreenGrabPending(const char*) {}
void FytCallbackFreeConstantTable(void*) {}

void FytCallbackCommand(const char* command, const char* parameters)
{
    if (!CoreImpl::sSingleton) return;
    // An unknown command is ignored. A known one runs to its end before this callback returns, so
    // a slow Execute holds up the runtime.
    if (IFsCommand* found = CoreImpl::sSingleton->LookupFsCommand(command)) found->Execute(parameters);
}

// Nothing from outside sets script variables: every load answers empty.
FytValue* FytCallbackLoadVariables(const char*) { return FytValueFactory::CreateString(""); }
FytValue* FytCallbackLoadVariablesNULL() { return FytValueFactory::CreateString(""); }

void FytCallbackSetExternVariable(const char* name, const char* text)
{
    if (!CoreImpl::sSingleton) return;
    // The value always arrives as a string, so 42 set by a script reaches the game as the text
    // "42". The value is created only once the variable is found, so an unknown name creates
    // nothing.
    if (IExternValue* value = CoreImpl::sSingleton->LookupExternVariable(name))
        value->SetValue(FytValueFactory::CreateString(text));
}

FytValue* FytCallbackGetExternVariable(const char* name)
{
    IExternValue* value = CoreImpl::sSingleton ? CoreImpl::sSingleton->LookupExternVariable(name) : nullptr;
    // An unknown name answers with an undefined value rather than a null pointer.
    return value ? value->GetValue() : FytValueFactory::CreateUndefined();
}

// Sounds load as null, and the free and start callbacks below ignore their handle, so that null is
// never followed.
void* FytCallbackLoadSound(void*, int, const char*) { return nullptr; }
void FytCallbackFreeSound(void*) {}
void FytCallbackStartSound(void*, const char*) {}
void FytCallbackStartSoundStream(void*, int) {}
void FytCallbackSetVertexMatrix(FytMath::Mat44_t*) {}
void FytCallbackSetColourTransform(FytCXForm*) {}
int FytCallbackPointHitTest(float, float, void*) { return 0; }
// The clock structure is left unwritten.
void FytCallbackGetRealTimeClock(FytSysClock*, bool) {}
// Total and loaded are both 0, so a progress ratio taken from them would be 0 / 0.
int FytCallbackGetBytesTotal(const char*, FytGetBytesEnum) { return 0; }
int FytCallbackGetBytesLoaded(const char*, FytGetBytesEnum) { return 0; }

// Asks the attached game directly, so no core is needed; without a game both sizes are 0.
float FytCallbackGetStageHeight() { return Core::spGame ? Core::spGame->GetStageHeight() : 0.0f; }
float FytCallbackGetStageWidth() { return Core::spGame ? Core::spGame->GetStageWidth() : 0.0f; }

void FytCallbackSavedInputsDone(bool, const char*) {}

// Push and pop each look up the current target's policy when called. A pair must therefore run
// under the same target, or one stack keeps an entry and another loses one.
void FytCallbackPushRenderFlags(const char* name)
{
    AnimationPolicy* policy = CoreImpl::CurrentTargetPolicy();
    if (policy && policy->mpRenderPropertyStack) policy->mpRenderPropertyStack->Push(name);
}

void FytCallbackPopRenderFlags(const char* name)
{
    AnimationPolicy* policy = CoreImpl::CurrentTargetPolicy();
    if (policy && policy->mpRenderPropertyStack) policy->mpRenderPropertyStack->Pop(name);
}

// No file ever opens: the handle is null, and write and close ignore what they are given.
void* FytCallbackSyncOpenFile(const char*) { return nullptr; }
void FytCallbackSyncWriteToFile(void*, unsigned, void*, unsigned) {}
void FytCallbackSyncCloseFile(void*) {}
// Time stands at 0, so a difference between two readings is 0 too.
unsigned FytCallbackGetCurrentTime() { return 0; }

}  // namespace

// The callbacks above are local to this source file, so this table is the runtime's way to them
// and must be filled before the runtime first calls one. The table is global, not one for each
// core.
void CoreImpl::SetupFytCallbacks()
{
    FytUserFunctions& f = gFytFuncs;
    f.pfnMemAlloc = FytCallbackMemAlloc;
    f.pfnMemAllocPerm = FytCallbackMemAllocPerm;
    f.pfnMemFree = FytCallbackMemFree;
    f.pfnMemFreeSize = FytCallbackMemFreeSize;
    f.pfnAssertFail = FytCallbackAssertFail;
    f.pfnAssertFailMsg = FytCallbackAssertFailMsg;
    f.pfnSetBackgroundColour = FytCallbackSetBackgroundColour;
    f.pfnDebugPrint = FytCallbackDebugPrint;
    f.pfnDebugAddSavedInput = FytCallbackDebugAddSavedInput;
    f.pfnDebugSetScreenGrabPending = FytCallbackDebugSetScreenGrabPending;
    f.pfnFreeConstantTable = FytCallbackFreeConstantTable;
    f.pfnCommand = FytCallbackCommand;
    f.pfnLoadVariables = FytCallbackLoadVariables;
    f.pfnLoadVariablesNULL = FytCallbackLoadVariablesNULL;
    f.pfnSetExternVariable = FytCallbackSetExternVariable;
    f.pfnGetExternVariable = FytCallbackGetExternVariable;
    f.pfnLoadSound = FytCallbackLoadSound;
    f.pfnFreeSound = FytCallbackFreeSound;
    f.pfnStartSound = FytCallbackStartSound;
    f.pfnStartSoundStream = FytCallbackStartSoundStream;
    f.pfnSetVertexMatrix = FytCallbackSetVertexMatrix;
    f.pfnSetColourTransform = FytCallbackSetColourTransform;
    f.pfnPointHitTest = FytCallbackPointHitTest;
    f.pfnGetRealTimeClock = FytCallbackGetRealTimeClock;
    f.pfnGetBytesTotal = FytCallbackGetBytesTotal;
    f.pfnGetBytesLoaded = FytCallbackGetBytesLoaded;
    f.pfnGetStageHeight = FytCallbackGetStageHeight;
    f.pfnGetStageWidth = FytCallbackGetStageWidth;
    f.pfnPlaySavedInputsDone = FytCallbackSavedInputsDone;
    f.pfnPushRenderFlags = FytCallbackPushRenderFlags;
    f.pfnPopRenderFlags = FytCallbackPopRenderFlags;
    f.pfnSyncOpenFile = FytCallbackSyncOpenFile;
    f.pfnSyncWriteToFile = FytCallbackSyncWriteToFile;
    f.pfnSyncCloseFile = FytCallbackSyncCloseFile;
    f.pfnGetCurrentTime = FytCallbackGetCurrentTime;
    // The drawing and resource entries are filled by these two methods.
    SetupFytDrawCallbacks();
    SetupFytResourceCallbacks();
}

}  // namespace Qx::fytaux::runtime
