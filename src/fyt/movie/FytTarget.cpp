// Targets: their creation, selection and destruction, the per-target forms of
// the public calls, and the calls that put movies on levels.
#include "fyt/movie/FytTarget.h"

#include <new>

#include "fyt/FytActionInterpreter.h"
#include "fyt/FytHostCalls.h"
#include "fyt/FytPool.h"
#include "fyt/FytRuntime.h"
#include "fyt/movie/FytFile.h"
#include "fyt/movie/FytFilterMovie.h"
#include "fyt/movie/FytMovieFormat.h"
#include "fyt/render/FytRenderList.h"
#include "fyt/render/FytRenderItem.h"
#include "fyt/render/FytRenderTreeManager.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/scene/FytCharacterInst.h"

// Head of the linked list of targets; the others are reached through mpNext.
FytTarget* gpDefaultTarget = nullptr;
FytTarget* gpCurrentTargetSim = nullptr;
FytTarget* gpCurrentTargetRender = nullptr;
// Raised by FytCreateTargetInstance and lowered by FytDestroyTargetInstance, so it falls as well
// as rises.
long nTargetsCreated = 0;
bool gbBackgroundColorSet = false;

// Builds an object in the non-collected pool and gives null when the pool has no block. Such
// objects must be released with FytPoolFree, not with delete.
template <class T, class... A> static T* FytPoolMake(A... args)
{
    void* block = gpNonGCPoolManager->Allocate(sizeof(T));
    return block ? new (block) T(args...) : nullptr;
}

// The pool is told the size again on release, so T must be the type the object was made with. The
// caller's pointer is nulled, which makes a second call on it do nothing.
template <class T> static void FytPoolFree(T*& p)
{
    if (!p) return;
    p->~T();
    gpNonGCPoolManager->Deallocate(p, sizeof(T));
    p = nullptr;
}

FytTarget::FytTarget(const FytInitParmsT* params)
{
    FytSimLock lock;
    mInitParms.CopyFytInitParms(params);
    Create();
}

FytTarget::FytTarget(const FytTargetInitParams* params) : mInitParms(*params) { Create(); }

// Runs after mInitParms is filled, since the animation target is built from its address. Any of
// the four can stay null when the pool is exhausted, so users of these members test them first.
void FytTarget::Create()
{
    mpPool = FytPoolMake<FytAnimationTarget>(&mInitParms);
    mpLoader = FytPoolMake<FytLoader>();
    mpLinker = FytPoolMake<FytLinker>();
    mpRTMgr = FytPoolMake<FytBCRenderTreeManager>();
}

FytTarget::~FytTarget() { Shutdown(); }

FytTarget* FytTarget::GetTargetSim() { return gpCurrentTargetSim; }
FytTarget* FytTarget::GetTargetRender() { return gpCurrentTargetRender; }

// Tears down the target's parts with this target current, rendering stopped and the interpreter
// marked as shutting down, then puts those states back. A repeated call, such as the destructor's
// after an explicit one, finds the parts null and skips them.
void FytTarget::Shutdown()
{
    FytSimLock lock;
    // Current first: a file freed by the stop leaves this target's loader
    // and render tree, although the target has left the chain.
    FytTarget* previous = gpCurrentTargetSim;
    gpCurrentTargetSim = gpCurrentTargetRender = this;
    // Remembered so that a render list already stopped by the caller stays stopped at the end.
    const bool wasStopped = FytRenderList::IsStopped();
    FytRenderList::Stop();
    FytActionInterpreter& in = gFytActionInterpreter;
    const bool wasShutDown = in.bShutDown;
    in.bShutDown = true;
    if (mpPool) {
        // The animation target gets its pre-destroy step and the removal list is cleaned while the
        // loader, linker and render tree still exist. It is itself the last part freed.
        mpPool->PreDestroy();
        FytAnimationTarget::CleanRemList();
    }
    FytUpdateZombieVector(true);
    // The render tree manager shuts down its rendering before its memory is returned.
    if (mpRTMgr) mpRTMgr->Render_Shutdown();
    FytPoolFree(mpRTMgr);
    FytPoolFree(mpLoader);
    FytPoolFree(mpLinker);
    FytPoolFree(mpPool);
    in.bShutDown = wasShutDown;
    FytRenderList::Stop();
    if (!wasStopped) FytRenderList::Restart();
    // If this target was the current one, it cannot be put back, so its successor takes over, or
    // null when it was the last. The target's own mpNext must therefore still be intact here.
    if (previous == this) previous = mpNext;
    gpCurrentTargetSim = gpCurrentTargetRender = previous;
}

// Returns the new target as an opaque handle, or null when the pool has no room. The first target
// becomes the default and current one; later ones join the end of the list and leave the current
// targets as they are.
void* FytCreateTargetInstance(const FytTargetInitParams* params)
{
    FytSimLock lock;
    ++nTargetsCreated;
    FytTarget* target = FytPoolMake<FytTarget>(params);
    if (!target) return nullptr;
    if (!gpDefaultTarget) {
        gpDefaultTarget = gpCurrentTargetSim = gpCurrentTargetRender = target;
        // Needs gpDefaultTarget to be set already, because the preload works on that target. It
        // runs just for a target created when the list is empty.
        FytPreloadFilterSWFFile();
        return target;
    }
    FytTarget* last = gpDefaultTarget;
    while (last->mpNext) last = last->mpNext;
    last->mpNext = target;
    target->mpPrev = last;
    return target;
}

void FytDestroyTargetInstance(void* handle)
{
    auto* target = static_cast<FytTarget*>(handle);
    if (!target) return;
    --nTargetsCreated;
    // Every global that names this target moves to its successor before the memory goes. With A, B
    // and C in the list, destroying B links A to C; destroying A makes B the default.
    if (gpCurrentTargetSim == target) gpCurrentTargetSim = target->mpNext;
    if (gpCurrentTargetRender == target) gpCurrentTargetRender = target->mpNext;
    if (gpDefaultTarget == target) gpDefaultTarget = target->mpNext;
    if (target->mpPrev) target->mpPrev->mpNext = target->mpNext;
    if (target->mpNext) target->mpNext->mpPrev = target->mpPrev;
    // Frees through the destructor, which runs Shutdown, so the target is already out of the list
    // by then. Its own mpNext is not cleared by the unlinking.
    FytPoolFree(target);
}

// Changes just the simulation target; the render target stays. A null handle leaves no simulation
// target, and the calls that test for one then do nothing.
void FytChangeSimTargetInstance(void* handle) { gpCurrentTargetSim = static_cast<FytTarget*>(handle); }

// ---- movies on levels

void FytLoadAnimation(const char* baseName, const char* targetPath)
{
    FytSimLock lock;
    // Cleared before the checks below, so it is reset even when the load does not go ahead.
    gbBackgroundColorSet = false;
    FytTarget* target = FytTarget::GetTargetSim();
    if (!target || !target->mpLinker || !baseName) return;
    QxStringC name(baseName);
    // With the ending removed, "menu.swf" and "menu" ask for the same movie.
    name.EndWithRemoveIgnoreCase(".swf");
    target->mpLinker->Load(name, QxStringC(targetPath ? targetPath : ""), nullptr);
}

FytSharedPtr<FytFile> FytPreloadAnimation(const char* baseName)
{
    FytSimLock lock;
    FytTarget* target = FytTarget::GetTargetSim();
    if (!target || !target->mpLoader || !baseName) return FytSharedPtr<FytFile>();
    return target->mpLoader->Load(baseName);
}

// Puts the built-in filter movie on level 24 of the default target. Its data comes from arrays in
// the program, so the load is completed here at once instead of waiting for the host.
void FytPreloadFilterSWFFile()
{
    FytTarget* target = gpDefaultTarget;
    if (!target || !target->mpLinker) return;
    FytTarget* previous = gpCurrentTargetSim;
    // The linker and completion calls work on the current simulation target, so the default one is
    // made current around them and the old one put back at the end.
    gpCurrentTargetSim = target;
    target->mpLinker->Load(QxStringC(kFytFilterMovieName), QxStringC("_level24"), nullptr);
    FytFile* file = target->mpLoader->findFile(kFytFilterMovieName);
    // Just a file still in the queue is completed; one already past that state is left alone, so
    // its data is not handed over twice.
    if (file && file->GetState() == FytFile::Queued) {
        file->setState(FytFile::WaitingForData);
        FytCompleteAnimationAsyncLoad(FytSharedPtr<FytFile>(file), g_arrFiltersFytFile, g_arrFiltersConstFile,
                                      reinterpret_cast<void*>(kFytBuiltInMovieUserData));
    }
    gpCurrentTargetSim = previous;
}

FytCIH* _FytGetAnimationAtLevel(long n)
{
    FytSimLock lock;
    FytDisplayList* levels = FytTargetRootDisplayList();
    FytDisplayListState* state = levels ? levels->getState() : nullptr;
    if (!state) return nullptr;
    // A level's number is its clip's depth, so the search compares depths along the root list.
    for (FytCIH* c = state->pHead; c; c = c->mpNext) {
        const FytCharacterInst* inst = c->GetCharacterInst();
        if (inst && inst->GetDepth() == n) return c;
    }
    // The depth is stored in 16 bits, so this test must come before the narrowing cast below. A
    // level that is turned down gives null and makes no clip.
    if (!FytDepthFits(n)) return nullptr;
    auto* clip = new FytCIH(nullptr, nullptr);
    if (!clip) return nullptr;
    if (clip->GetCharacterInst()) clip->GetCharacterInst()->SetDepth(static_cast<int16_t>(n));
    clip->setGCRoot(1);  // a level is a root
    state->insert(static_cast<int>(n), clip);
    return clip;
}

// Takes the size from the first clip in the root list. Without a root list the outputs are not
// written; if the first clip is missing or is not a movie, they become 0. Either pointer may be
// null.
void FytGetAnimationSize(int* width, int* height)
{
    FytSimLock lock;
    FytDisplayList* levels = FytTargetRootDisplayList();
    if (!levels || !levels->getState()) return;
    const FytCIH* first = levels->getState()->pHead;
    const FytCharacter* c = first && first->IsAnimationInst() ? first->GetCharacterInst()->GetCharacterConst() : nullptr;
    const auto* main = reinterpret_cast<const FytCharacterAnimation*>(c);
    if (width) *width = main ? static_cast<int>(main->nWidth) : 0;
    if (height) *height = main ? static_cast<int>(main->nHeight) : 0;
}

void FytSimLinkerUpdate()
{
    FytTarget* target = FytTarget::GetTargetSim();
    if (target && target->mpLinker) target->mpLinker->Update();
}

// ---- per-target forms

namespace {

// Makes the target both current targets for the scope, then restores the simulation target.
class FytTargetSwitch {
public:
    explicit FytTargetSwitch(void* target) : mPrevious(gpCurrentTargetSim)
    {
        gpCurrentTargetSim = gpCurrentTargetRender = static_cast<FytTarget*>(target);
    }
    ~FytTargetSwitch() { gpCurrentTargetSim = gpCurrentTargetRender = mPrevious; }
    // A copy would run the destructor a second time and put the old target back at the wrong
    // moment.
    FytTargetSwitch(const FytTargetSwitch&) = delete;
    FytTargetSwitch& operator=(const FytTargetSwitch&) = delete;

private:
    FytTarget* mPrevious;
};

}  // namespace

void FytTargetLoadAnimation(void* target, const char* baseName, const char* targetPath)
{
    FytTargetSwitch use(target);
    FytLoadAnimation(baseName, targetPath);
}

void FytTargetGetAnimationSize(void* target, int* width, int* height)
{
    FytTargetSwitch use(target);
    FytGetAnimationSize(width, height);
}

void FytTargetCompleteAnimationAsyncLoad(void* target, FytSharedPtr<FytFile> file, void* pFytData, void* pConstTable,
                                         void* pUserData)
{
    FytTargetSwitch use(target);
    FytCompleteAnimationAsyncLoad(file, pFytData, pConstTable, pUserData);
}

void FytUpdateTarget(void* target, unsigned deltaTime, FytAnimLevelE eAnimLevels)
{
    FytTargetSwitch use(target);
    FytUpdate(deltaTime, eAnimLevels);
}

void FytRenderTarget(void* target, unsigned long unused, FytAnimLevelE eAnimLevels)
{
    // The render thread's call puts back the render target it found.
    FytTarget* previous = gpCurrentTargetRender;
    gpCurrentTargetSim = gpCurrentTargetRender = static_cast<FytTarget*>(target);
    FytRender(unused, eAnimLevels);
    gpCurrentTargetSim = gpCurrentTargetRender = previous;
}

void FytTargetAddToInputQueue(void* target, FytInputType type, FytInputState state, FytInputController controller)
{
    FytTargetSwitch use(target);
    FytAddToInputQueue(type, state, controller);
}

void FytTargetAddToInputAnalogQueue(void* target, FytAnalogStickInfo info)
{
    FytTargetSwitch use(target);
    FytAddToInputAnalogQueue(info);
}

void FytTargetCallFunctionV(void* target, const char* szName, char* returnBuffer, int returnBufferSize,
                            const char* objectPath, int argCount, va_list args)
{
    FytTargetSwitch use(target);
    FytCallFunctionV(szName, returnBuffer, returnBufferSize, objectPath, argCount, args);
}

void FytTargetCallFunctionVOpti(void* target, const char* szName, char* returnBuffer, int returnBufferSize,
                                const char* objectPath, int argCount, va_list args)
{
    FytTargetSwitch use(target);
    FytCallFunctionVOpti(szName, returnBuffer, returnBufferSize, objectPath, argCount, args);
}

void FytTargetSetMousePosition(void* target, int, int)
{
    // Nothing runs between the switch and the switch back.
    FytTargetSwitch use(target);
}
