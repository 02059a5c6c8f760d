// The animation target: its members, the frame loop, the action queue's run,
// the first ticks of new clips and the interval timers.
#include "fyt/scene/FytAnimationTarget.h"

#include <initializer_list>
#include <new>

#include "fyt/FytActionInterpreter.h"
#include "fyt/FytPool.h"
#include "fyt/FytRuntime.h"
#include "fyt/FytSavedInputs.h"
#include "fyt/movie/FytTarget.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/scene/FytCharacterInst.h"
#include "fyt/scene/FytClipEvents.h"
#include "fyt/script/FytIntervalTimer.h"
#include "fyt/script/FytScriptFunction.h"
#include "fyt/value/FytBuiltIns.h"
#include "fyt/value/FytPrimitives.h"

// Drives a movie's simulation: each update is cut into whole frames, and each frame runs interval
// timers, the display list, queued actions and then inputs. Queued entries run through the shared
// interpreter, and clips created on the way get their first tick after each entry. The new-clip,
// delayed-release and button lists are static, shared by all targets, and set up and torn down
// apart from them. Clips in the new-clip list and callbacks being called are held by a reference.
// On shutdown, PreDestroy empties the sets, timers and pointer entries before clearing the display
// list.
void FytTargetInitParams::CopyFytInitParms(const FytInitParmsT* p)
{
    iMaxIntervalFunctions = p->iMaxIntervalFunctions;
    iMaxQueuedInputs = p->iMaxQueuedInputs;
    iListenerSetSize = p->iListenerSetSize;
    iInputSetSize = p->iInputSetSize;
    iButtonSetSize = p->iButtonSetSize;
    iActionPoolSize = p->iActionPoolSize;
}

ButtonHitTestRecord* FytAnimationTarget::saButtonInstanceList = nullptr;
long FytAnimationTarget::siButtonInstanceListSize = 0;
long FytAnimationTarget::snBILCount = 0;
// Each entry below snNewInsts holds one reference or is null once ticked; siMaxNewMovieClips is
// the capacity of this list and of the delayed-release list.
FytCIH** FytAnimationTarget::sapNewInsts = nullptr;
long FytAnimationTarget::snNewInsts = 0;
long FytAnimationTarget::siMaxNewMovieClips = 0;
FytCIH** FytAnimationTarget::sapDelayedReleaseList = nullptr;
long FytAnimationTarget::snDelayedReleaseCount = 0;
int FytAnimationTarget::snXMousePos[kFytPointers] = {};
int FytAnimationTarget::snYMousePos[kFytPointers] = {};

static FytHighwaterMemoryMetrics* FytMetrics(FytHighwaterMemoryMetrics::Type type)
{
    return FytHighwaterMemoryMetricsImpl::GetMetrics(type);
}

// Clamps before narrowing: -5 becomes 0 and 70000 becomes 65535, where a bare cast would give
// 4464.
static uint16_t FytSetSize(int32_t n) { return static_cast<uint16_t>(n < 0 ? 0 : n > 0xFFFF ? 0xFFFF : n); }

// Null for a count of zero or less or a failed allocation; callers then set their stored size to 0
// so that loops over it do nothing. Each element is value-initialised, so plain pointers start
// null.
template <class T> static T* FytPoolArray(long n)
{
    if (n <= 0) return nullptr;
    void* block = gpNonGCPoolManager->Allocate(n * sizeof(T));
    if (!block) return nullptr;
    T* a = static_cast<T*>(block);
    for (long i = 0; i < n; ++i) new (&a[i]) T();
    return a;
}

// The count must be the one the array was allocated with, since it drives both the destructor
// calls and the size given back to the pool. The caller's pointer is nulled.
template <class T> static void FytPoolArrayFree(T*& a, long n)
{
    if (!a) return;
    for (long i = 0; i < n; ++i) a[i].~T();
    gpNonGCPoolManager->Deallocate(a, n * sizeof(T));
    a = nullptr;
}

FytAnimationTarget::FytAnimationTarget(const FytTargetInitParams* p)
    : miMaxIntervalTimers(p->iMaxIntervalFunctions > 0 ? p->iMaxIntervalFunctions : 0),
      miMaxQueuedInputs(p->iMaxQueuedInputs > 0 ? p->iMaxQueuedInputs : 0),
      mListenerSet(FytSetSize(p->iListenerSetSize), FytMetrics(FytHighwaterMemoryMetrics::TYPE_LISTENERSET)),
      mInputSet(FytSetSize(p->iInputSetSize), FytMetrics(FytHighwaterMemoryMetrics::TYPE_INPUTSET)),
      mButtonSet(FytSetSize(p->iButtonSetSize), FytMetrics(FytHighwaterMemoryMetrics::TYPE_BUTTONSET)),
      mMouseListenerSet(FytSetSize(p->iListenerSetSize), FytMetrics(FytHighwaterMemoryMetrics::TYPE_LISTENERSET))
{
    // The queue is built in pool memory, so the destructor has to call its destructor by hand
    // before giving the block back.
    if (void* q = gpNonGCPoolManager->Allocate(sizeof(FytActionQueueC)))
        mpFytActionPool = new (q) FytActionQueueC(p->iActionPoolSize);
    maIntervalTimers = FytPoolArray<FytIntervalTimer>(miMaxIntervalTimers);
    // With the count at 0, the timer loops, including the destructor's, never touch the null
    // array.
    if (!maIntervalTimers) miMaxIntervalTimers = 0;
    if (miMaxQueuedInputs > 0)
        maQueuedInputs = static_cast<uint32_t*>(gpNonGCPoolManager->Allocate(miMaxQueuedInputs * sizeof(uint32_t)));
    for (int i = 0; i < kFytPointers; ++i) {
        mpOnPress[i] = mpOnRollOver[i] = mpTopMostSprite[i] = mpDragMC[i] = gpUndefinedValue;
        mDragPos[i] = {0, 0, 0, 0, 0, 0};
        mpFocusButton[i] = nullptr;
        mpOnPressButton[i] = nullptr;
    }
    snBILCount = 0;
}

FytAnimationTarget::~FytAnimationTarget()
{
    if (maQueuedInputs) gpNonGCPoolManager->Deallocate(maQueuedInputs, miMaxQueuedInputs * sizeof(uint32_t));
    maQueuedInputs = nullptr;
    for (long i = 0; i < miMaxIntervalTimers; ++i) {
        // Each timer is cleared and its parameter array shut down while the timers still exist;
        // their storage goes afterwards.
        maIntervalTimers[i].Clear();
        maIntervalTimers[i].pParams.Shutdown();
    }
    FytPoolArrayFree(maIntervalTimers, miMaxIntervalTimers);
    if (mpFytActionPool) {
        mpFytActionPool->~FytActionQueueC();
        gpNonGCPoolManager->Deallocate(mpFytActionPool, sizeof(FytActionQueueC));
        mpFytActionPool = nullptr;
    }
    ReleasePointerEntries();
}

void FytAnimationTarget::ReleasePointerEntries()
{
    for (int i = 0; i < kFytPointers; ++i) {
        FytSafeRelease(mpOnPress[i]);
        FytSafeRelease(mpDragMC[i]);
        FytSafeRelease(mpFocusButton[i]);
        FytSafeRelease(mpOnPressButton[i]);
        // Nulling the entries matters because both PreDestroy and the destructor come here; the
        // second pass must not release the same clips again.
        mpOnPress[i] = mpDragMC[i] = mpOnPressButton[i] = nullptr;
        mpFocusButton[i] = nullptr;
    }
}

void FytAnimationTarget::SetupStaticData(const FytInitParmsT& params)
{
    siMaxNewMovieClips = params.iMaxNewMovieClipsPerFrame > 0 ? params.iMaxNewMovieClipsPerFrame : 0;
    sapNewInsts = FytPoolArray<FytCIH*>(siMaxNewMovieClips);
    sapDelayedReleaseList = FytPoolArray<FytCIH*>(siMaxNewMovieClips);
    // The two arrays share one capacity, so if either is missing it drops to 0 and AddNewInstance
    // refuses every clip.
    if (!sapNewInsts || !sapDelayedReleaseList) siMaxNewMovieClips = 0;
    for (long i = 0; i < siMaxNewMovieClips; ++i) sapNewInsts[i] = sapDelayedReleaseList[i] = nullptr;
    snNewInsts = snDelayedReleaseCount = 0;
    siButtonInstanceListSize = params.iMaxButtonInstances > 0 ? params.iMaxButtonInstances : 0;
    saButtonInstanceList = FytPoolArray<ButtonHitTestRecord>(siButtonInstanceListSize);
    if (!saButtonInstanceList) siButtonInstanceListSize = 0;
    snBILCount = 0;
}

void FytAnimationTarget::CleanupStaticData()
{
    // Clips still waiting for their first tick hold a reference from AddNewInstance, which must be
    // released before the array goes.
    for (long i = 0; i < snNewInsts; ++i) FytSafeRelease(sapNewInsts[i]);
    snNewInsts = 0;
    ClearButtonInstanceList();
    const long n = siMaxNewMovieClips;
    if (sapNewInsts) gpNonGCPoolManager->Deallocate(sapNewInsts, n * sizeof(FytCIH*));
    if (sapDelayedReleaseList) gpNonGCPoolManager->Deallocate(sapDelayedReleaseList, n * sizeof(FytCIH*));
    sapNewInsts = sapDelayedReleaseList = nullptr;
    siMaxNewMovieClips = snDelayedReleaseCount = 0;
    FytPoolArrayFree(saButtonInstanceList, siButtonInstanceListSize);
    siButtonInstanceListSize = 0;
}

void FytAnimationTarget::PreDestroy()
{
    // Walks the whole capacity and tests each slot, as at can return null for one.
    for (uint16_t i = 0; i < mButtonSet.mnMaxElements; ++i)
        if (FytValue* v = mButtonSet.at(i)) mButtonSet.remove(v);
    for (long i = 0; i < miMaxIntervalTimers; ++i)
        if (maIntervalTimers[i].bValid) CancelTimer(maIntervalTimers[i]);
    for (FytValueSet<FytValue>* set : {&mListenerSet, &mMouseListenerSet})
        for (uint16_t i = 0; i < set->mnMaxElements; ++i)
            if (FytValue* v = set->at(i)) set->remove(v);
    ClearButtonInstanceList();
    // The clips these hold must go with the display, before removed clips are forced out.
    ReleasePointerEntries();
    mDisplayList.clear(false);
}

// ---- the frame loop

// The loaded movie on the first root entry, or null.
static FytCharacterAnimationInst* FytRootMovie(const FytDisplayList& levels)
{
    FytCIH* first = levels.getState() ? levels.getState()->pHead : nullptr;
    // Only the first entry counts: if it is not a loaded movie, _tick returns false and no timers
    // or actions run.
    if (!first || !first->IsAnimationInst()) return nullptr;
    return static_cast<FytCharacterAnimationInst*>(first->GetCharacterInst());
}

FytCharacterAnimationInst* FytAnimationTarget::GetRootMovie() const { return FytRootMovie(mDisplayList); }

// Returns whether at least one frame ran. Time short of a frame is carried over: with 33 ms
// frames, 50 ms elapsed and 20 ms left over, 70 ms runs two frames and keeps 4 ms.
bool FytAnimationTarget::_tick(unsigned long elapsedMs, FytAnimLevelE levels)
{
    FytCharacterAnimationInst* movie = FytRootMovie(mDisplayList);
    const auto* main = movie ? reinterpret_cast<const FytCharacterAnimation*>(movie->GetCharacterConst()) : nullptr;
    if (!main) return false;
    // Read once, so every frame of this update has the same length even if the root movie is
    // replaced on the way.
    const unsigned long frameLength = main->nMillisecondsPerFrame;
    unsigned long time = elapsedMs + movie->mnLeftoverTime;
    bool ran = false;
    // A movie of no frame length runs one frame per update and keeps no time.
    while (time >= frameLength) {
        TickIntervalTimers(static_cast<long>(frameLength));
        mDisplayList.tick(levels, true);
        RunActions();
        ProcessInputs();
        FytSimLinkerUpdate();
        gnCurTick += static_cast<unsigned>(frameLength);
        // For a frame length of 0 the loop condition always holds, as time is unsigned, so the
        // break below is what ends the loop.
        time = frameLength ? time - frameLength : 0;
        ran = true;
        // Scripts run during the frame may replace or remove the root movie, so the old pointer
        // must not be used again. The leftover time goes to the movie found here; if there is
        // none, the post-frame walk is skipped.
        movie = FytRootMovie(mDisplayList);
        if (!movie) return true;
        // While inputs are recorded, each update is one frame of the record.
        if (frameLength == 0 || gbSavedInputsEnabled) break;
    }
    movie->mnLeftoverTime = time;
    FytCIHPostFrameWalk(&mDisplayList, levels);
    return ran;
}

// ---- the action queue's run

void FytRunClipStream(const unsigned char* stream, FytCIH* clip)
{
    if (!stream) return;
    FytCIH* root = clip ? clip->GetRootAnimation() : nullptr;
    FytActionInterpreter& in = gFytActionInterpreter;
    FytActionSetup setup;
    // The token and setup must go back to CleanupAfterExecution after the stream has run; the two
    // calls form a pair.
    void* token = in.PrepareForExecution(&setup);
    in.runStream(stream, clip, -1, root ? root->GetCharacterInst() : nullptr);
    in.CleanupAfterExecution(token, &setup);
}

static bool FytActionStillApplies(const FytAction& a)
{
    const FytCIH* clip = a.pCIH;
    if (!clip || !clip->getIsDefined() || clip->IsLevelInst() || clip->GetCIHState() == FytCIH::LoadPending)
        return false;
    // A marker of 0 or more runs whatever frame the clip is on now.
    if (a.nFrame >= 0) return true;
    const FytCharacterSpriteInstBase* sprite = clip->GetSpriteInstBase();
    // A negative marker ties the action to its frame: one queued with -5 runs only while the clip
    // is on frame 5, and is dropped if the clip has moved on.
    return sprite && a.nFrame == -sprite->mnFrame;
}

void FytAnimationTarget::RunEntry(FytActionPool* p)
{
    FytActionInterpreter& in = gFytActionInterpreter;
    // Set before the type is looked at, so the interpreter holds the input this entry was queued
    // with.
    in.input = p->input;
    if (p->eActionType == FAT_ACTION) {
        if (!FytActionStillApplies(p->action)) return;
        FytRunClipStream(p->action.pBlock, p->action.pCIH);
        TickNewInsts();
        return;
    }
    if (p->eActionType != FAT_FUNCTION) return;
    // This points into the ring. The call can lead to RemoveActionFor, which shifts entries, so
    // neither f nor p is read after it.
    FytFunction& f = p->function;
    in.thisStack.push(f.pContext);
    FytActionSetup setup;
    void* token = in.PrepareForExecution(&setup);
    const uint32_t input = p->input;
    // The input word packs the kind in bits 0-1, the controller in bits 2-9, the state in bits
    // 10-16 and a value from bit 17 up.
    const uint32_t controller = (input >> 2) & 0xFF;
    const uint32_t state = (input >> 10) & 0x7F;
    int pushed = 0;
    // Pointer listeners get the wheel amount and the clip under the pointer.
    if ((input & 3) == 1 && controller >= kFytPointerController0 && controller < kFytPointerController0 + kFytPointers &&
        f.nParams >= 1 && (state & 7)) {
        constexpr uint32_t kWheelDown = 4;
        // The clip is pushed first so that the wheel amount ends on top as the first argument. A
        // handler with one parameter gets just the amount.
        if (f.nParams >= 2) {
            in.stackPush(mpTopMostSprite[controller - kFytPointerController0]);
            ++pushed;
        }
        const int32_t type = static_cast<int32_t>(input >> 17);
        // An input value of 3 arrives as -3 for wheel down and as 3 for the other states.
        in.stackPush(FytInteger::Create(state == kWheelDown ? -type : type));
        ++pushed;
    }
    // The call takes only the arguments pushed here, never values below them.
    in.callFunction(f.pContext, f.pFuncDef, pushed, nullptr, nullptr, false);
    in.CleanupAfterExecution(token, &setup);
    // Balances the push above; an early return between the two would leave a stale object on the
    // stack.
    in.thisStack.pop();
    TickNewInsts();
}

void FytAnimationTarget::RunActions()
{
    CleanRemList();
    FytActionQueueC* q = mpFytActionPool;
    FytActionInterpreter& in = gFytActionInterpreter;
    // The end is read again on each pass, so work that an entry adds at the back runs in the same
    // call. Finished entries keep their slots until ClearActions, so the capacity has to cover
    // everything queued during one run.
    for (FytActionPool* p = q ? q->mpStartDeque : nullptr; p && p != q->mpEndDeque;) {
        // Marks the running entry so that RemoveActionFor leaves it alone.
        q->mpCurDeque = p;
        const long height = in.stackCount();
        RunEntry(p);
        // What the entry left on the data stack goes.
        in.stackSafePop(in.stackCount() - height);
        // Read back rather than reusing p, because a removal during the run may have shifted this
        // entry to another slot.
        p = q->mpCurDeque;
        // If the entry cleared the queue, start equals end and nothing is live, so the run stops
        // instead of stepping through dead slots.
        if (!q->IsLive(p)) break;
        p = q->Next(p);
    }
    TickNewInsts();
    if (q) q->ClearActions();
    CleanRemList();
}

bool FytAnimationTarget::AddNewInstance(FytCIH* clip)
{
    // False means the clip was not listed and no reference was taken. The count falls back to 0
    // only at the end of TickNewInsts, so clips already ticked in a running pass still use up
    // room.
    if (!clip || snNewInsts >= siMaxNewMovieClips) return false;
    clip->AddRef();
    sapNewInsts[snNewInsts++] = clip;
    return true;
}

void FytAnimationTarget::TickNewInsts()
{
    // A first tick may create more clips: they join the list and are ticked in this pass.
    for (long i = 0; i < snNewInsts; ++i) {
        FytCIH* clip = sapNewInsts[i];
        if (!clip) continue;
        if (clip->GetKind() == FytCharacterType_Button) {
            auto* button = static_cast<FytCharacterButtonInst*>(clip->GetCharacterInst());
            // A button has no first frame to run; it goes to its up state, unless something has
            // already given it one.
            if (button->mnState == FytCharacterButtonInst::FytCharacterButtonRecordState_None)
                clip->gotoState(FytCharacterButtonInst::FytCharacterButtonRecordState_Up);
        } else if (clip->IsSpriteInst() && clip->GetSpriteInstBase()->mnFrame == -1) {
            // Frame -1 means the sprite has not ticked yet, so one that has already advanced is
            // not ticked twice.
            clip->tick();
        }
        // Emptied before the release, so nothing that the release sets off can find the clip here.
        sapNewInsts[i] = nullptr;
        clip->Release();
    }
    snNewInsts = 0;
}

// ---- interval timers

void FytAnimationTarget::CancelTimer(FytIntervalTimer& timer) { timer.Clear(); }

// The clip a timer's callback was defined in, or null.
static FytCIH* FytCallbackClip(const FytValue* callback)
{
    if (!callback || !callback->isScriptFunction()) return nullptr;
    return static_cast<const FytScriptFunctionBase*>(callback)->mpCIH;
}

void FytAnimationTarget::TickIntervalTimers(long ms)
{
    FytActionInterpreter& in = gFytActionInterpreter;
    for (long i = 0; i < miMaxIntervalTimers; ++i) {
        FytIntervalTimer& t = maIntervalTimers[i];
        if (!t.bValid) continue;
        // A timer fires only below zero and at most once per call. With 10 ms left, a 33 ms frame
        // takes it to -23 and it fires; an interval of 100 then leaves 77, so the overrun is not
        // lost.
        t.fCurTime -= static_cast<float>(ms);
        if (t.fCurTime >= 0.0f) continue;
        FytValue* callback = t.pCBFunction;
        FytCIH* owner = FytCallbackClip(callback);
        const bool native = callback && callback->isNativeFunction();
        // A script callback needs its defining clip alive and not a level; otherwise its timer is
        // cancelled. A native callback has no such clip and needs only to exist.
        if (!callback || (!native && (!owner || !owner->getIsDefined() || owner->IsLevelInst()))) {
            CancelTimer(t);
            continue;
        }
        // The timer's own context wins, then the clip the callback was defined in; a native
        // callback without a context gets the undefined value.
        FytValue* self = t.pContext && t.pContext != gpUndefinedValue ? t.pContext : owner;
        if (!self) self = gpUndefinedValue;
        // The callback may cancel its own timer, so both objects are held until the call and the
        // stack clean-up are done.
        self->AddRef();
        callback->AddRef();
        FytActionSetup setup;
        void* token = in.PrepareForExecution(&setup);
        const int n = t.pParams.GetCount();
        for (int k = 0; k < n; ++k) in.stackPush(t.pParams.at(k));  // the first argument ends on top
        // Rearmed before the call, and t is not touched afterwards, so whatever the callback does
        // to this timer stands.
        t.fCurTime += t.fInterval;
        // The height without the arguments: if two were pushed and the count is 7, this is 5, and
        // anything above 5 after the call is popped.
        const long height = in.stackCount() - n;
        in.callFunction(self, callback, n, nullptr, nullptr, false);
        in.CleanupAfterExecution(token, &setup);
        in.stackSafePop(in.stackCount() - height);
        callback->Release();
        self->Release();
    }
}

void FytAnimationTarget::RemoveTimerFunctions(FytCIH* clip)
{
    if (!clip || !clip->GetCharacterInst()) return;
    for (long i = 0; i < miMaxIntervalTimers; ++i) {
        FytIntervalTimer& t = maIntervalTimers[i];
        if (!t.bValid || !t.pCBFunction || !t.pCBFunction->isScriptFunction()) continue;
        const FytCIH* owner = FytCallbackClip(t.pCBFunction);
        const FytCharacterInst* inst = owner ? owner->GetCharacterInst() : nullptr;
        // Compares character instances rather than clip pointers. A timer whose defining clip or
        // its instance is gone is cancelled too, whichever clip was passed in.
        if (!inst || inst == clip->GetCharacterInst()) CancelTimer(t);
    }
}

// ---- the current target

FytAnimationTarget* FytSimAnimationTarget()
{
    FytTarget* t = FytTarget::GetTargetSim();
    // Null when no target is current, so callers must check.
    return t ? t->mpPool : nullptr;
}

FytDisplayList* FytTargetRootDisplayList()
{
    FytAnimationTarget* a = FytSimAnimationTarget();
    return a ? &a->mDisplayList : nullptr;
}
