// The animation target the core makes: it buffers input and finished movie
// loads from any thread and hands them to its runtime target at the start of
// the next simulated frame, and carries the target's own name tables.
#pragma once

#include <cstdint>
#include <forward_list>

#include "core/thread/Mutex.h"
#include "fyt/FytSharedPtr.h"
#include "fyt/fytaux/CoreContainers.h"
#include "fyt/fytaux/FytAuxInputStore.h"
#include "fyt/fytaux/IAnimationTarget.h"

class FytFile;

namespace Qx::fytaux::runtime {

class AnimationPackage;
class AnimationPolicy;

// Five containers, five mutexes: the three name tables, the input list and the load list are each
// locked on their own, so a thread queueing input does not wait for a name lookup. The tick
// counters and the colour have no mutex.
class AnimationTargetImpl : public IAnimationTarget {
public:
    explicit AnimationTargetImpl(AnimationPolicy* policy);
    // Hands finished loads over before the runtime target goes.
    ~AnimationTargetImpl() override;

    void SimulateFrame(FytAnimLevelE levels) override;
    void RenderFrame(FytAnimLevelE levels) override;
    void LoadRootAnimation(const char* name) override;
    void LoadInternalAnimation(const char* name, const char* target) override;
    // C++ gives the callee no way to check the arguments after the ellipsis against paramCount, so
    // the caller must keep the two in step.
    void CallScriptFunction(const char* name, char* result, int resultSize, const char* thisObject, int paramCount,
                            ...) override;
    void CallScriptFunctionOpti(const char* name, char* result, int resultSize, const char* thisObject,
                                int paramCount, ...) override;
    // For callers that already hold a va_list. A list can be walked only once, so a caller that
    // needs it again must take a va_copy first.
    void CallScriptFunctionV(const char* name, char* result, int resultSize, const char* thisObject, int paramCount,
                             va_list args) override;
    void CallScriptFunctionOptiV(const char* name, char* result, int resultSize, const char* thisObject,
                                 int paramCount, va_list args) override;
    void UnloadRootAnimation() override;
    void UnloadInternalAnimation(const char* target) override;
    // Keeps the low 32 bits, so 0x1FF112233 is stored as 0xFF112233 where long has 64 bits. The
    // runtime also gets here, through FytCallbackSetBackgroundColour on the current target.
    void SetBackgroundColor(unsigned long colour) override { mColor = static_cast<uint32_t>(colour); }
    unsigned long GetBackgroundColor() override { return mColor; }
    void GetAnimationSize(long* width, long* height) override;
    void GarbageCollectNextFrame() override;
    bool IsRootAnimationLoaded() override;
    void AddAnimationSearchPath(const char* path) override;
    void ClearAnimationSearchPaths() override;
    void QueueKeyboardInput(long charcode, bool bPressed) override;
    void QueueMouseMoveInput(long xPosition, long yPosition) override;
    void QueueMouseWheelInput(long value, bool up) override;
    void QueueMouseButtonInput(bool bPressed) override;
    void QueueControllerInput(unsigned long eController, long code, bool bPressed) override;
    void QueueAnalogStickInput(unsigned long eController, ControllerInputSide side, float x, float y,
                               bool unused) override;
    void QueueAnalogTriggerInput(unsigned long eController, long code, float analogInput) override;
    // Custom events are dropped: the event is neither read nor freed, so it stays the caller's.
    void QueueCustomEvent(CustomEvent*) override {}
    void AddExternVariable(IExternValue* value) override;
    IExternValue* RemoveExternVariable(const char* name) override;
    void AddCommand(IFsCommand* command) override;
    IFsCommand* RemoveCommand(const char* name) override;
    void AddCustomControlFactory(const char* name, ICustomControlFactory* factory) override;
    ICustomControlFactory* RemoveCustomControlFactory(const char* name) override;
    void SetBaseMetrics(GatherMetrics*) override {}
    bool VerifyBaseMetrics() override { return true; }
    // Neither getter writes through its pointer, so the caller's variables keep what they held
    // before the call.
    void GetMetricFlags(unsigned long*) override {}
    void GetMetrics(GatherMetrics*) override {}

    IExternValue* GetExternVariable(const char* name);
    IFsCommand* GetCommand(const char* name);
    ICustomControlFactory* GetCustomControlFactory(const char* name);
    AnimationPolicy* GetPolicy() const { return mpPolicy; }
    // The step is always 16 ms, whatever the policy says.
    unsigned GetDeltaTimeSim() const { return 16; }
    // The same fixed step as the simulation: 1000 / 16 gives 62.5 steps a second.
    unsigned GetDeltaTimeRender() const { return 16; }

    // A movie load begins (the runtime asked for the file) and ends.
    void BeginLoadAnimation(const char* name, FytSharedPtr<FytFile>& file);
    // The load callbacks hold the file by FytSharedPtr, which keeps it alive until the answer
    // comes, but hold this target by bare pointer, so the target must outlive its pending loads.
    void CompleteAnimationAsyncLoad(FytSharedPtr<FytFile>& file, void* data, void* constTable, void* userData);
    // From any thread: a finished load for the next simulated frame.
    void QueueCompleteAnimationLoad(AnimationPackage* package);

private:
    void QueueInput(const FytAuxInputStore& input);
    void ProcessAnimLoads();
    void ProcessInputs();

    AnimationPolicy* mpPolicy;
    uint64_t muLastTickRender = 0;
    uint64_t muLastTickSim = 0;
    uint32_t mColor = 0;
    // The tables hold bare pointers and never delete them, so a registered object must outlive its
    // entry. The lock covers only the lookup, not the later use of the object found.
    NameTable<IExternValue> mExternValueTable;
    NameTable<IFsCommand> mCommandTable;
    NameTable<ICustomControlFactory> mCustomControlFactoryTable;
    // A singly linked list grows at its front: packages pushed there as A, B, C are walked as C,
    // B, A. The list owns its nodes, not the packages.
    std::forward_list<AnimationPackage*, CoreStdAllocator<AnimationPackage*>> mPendingCompletedAnimationLoads;
    // Destroying the vector frees only its array of pointers; each input record needs a delete of
    // its own.
    CoreVector<FytAuxInputStore*> mInputStoreList;
    // NameTable takes its lock as an argument, so every call on one table must pass the same
    // mutex, or two threads could change the map at once.
    Qx::Thread::Mutex mExternValueTableLock;
    Qx::Thread::Mutex mCommandTableLock;
    Qx::Thread::Mutex mCustomControlFactoryTableLock;
    Qx::Thread::Mutex mInputStoreListLock;
    Qx::Thread::Mutex mPendingCompletedAnimationLoadsLock;
    // Untyped, so each use must cast it back to the type it was stored as.
    void* mFytTargetInstance = nullptr;
};

}  // namespace Qx::fytaux::runtime
