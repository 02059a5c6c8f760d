// The auxiliary core's one implementation: its name tables, the effects
// active while a frame draws, the textures waiting to be destroyed, the
// animation target current on each thread, and the host callback table.
#pragma once

#include "core/thread/Mutex.h"
#include "core/thread/ThreadLocalStorage.h"
#include "fyt/fytaux/AnimationPolicy.h"
#include "fyt/fytaux/BaseRenderParams.h"
#include "fyt/fytaux/Core.h"
#include "fyt/fytaux/CoreContainers.h"
#include "fyt/fytaux/IEffect.h"
#include "fyt/fytaux/IHostHooks.h"
#include "fyt/fytaux/UnloadQueue.h"
#include "platform/middleware/QvStopwatch.h"

namespace Qx::fytaux::runtime {

class AnimationTargetImpl;
class RenderMetrics;

class CoreImpl : public Core {
public:
    CoreImpl(const AnimationPolicy* policy, IGame* game);
    ~CoreImpl() override;

    IGame* GetGame() override { return mpGame; }
    IAnimationTarget* CreateAnimationTarget(AnimationPolicy* policy) override;
    void AddExternVariable(IExternValue* value) override;
    void AddCommand(IFsCommand* command) override;
    void SetSimulationThread() override {}
    void SetRenderThread() override {}
    void AddCustomControlFactory(const char* name, ICustomControlFactory* factory) override;
    ICustomControlFactory* RemoveCustomControlFactory(const char* name) override;
    void AddEffectFactory(const char* name, IEffectFactory* factory) override;
    void RemoveEffectFactory(const char* name, IEffectFactory* factory) override;
    void RenderRelease() override;
    void OnUnloadCustomControl(FytValue* value) override;
    void SetTraceOutputEnabled(bool enabled) override { mbTraceStatementsEnabled = enabled; }
    bool GetTraceOutputEnabled() override { return mbTraceStatementsEnabled; }
    void ReleaseTextures() override { mFreeTextureQueue.Unload(); }
    void FreeTexture(ITexture* texture) override { mFreeTextureQueue.Unload(texture, false); }

    // Both store the target in the calling thread's one slot.
    void SetCurrentAnimationTargetSimulation(AnimationTargetImpl* target);
    void SetCurrentAnimationTargetRender(AnimationTargetImpl* target);
    // The calling thread's current target, or null.
    AnimationTargetImpl* GetCurrentAnimationTarget();
    // The policy of the core's current target on this thread, or null
    // without a core or a current target.
    static AnimationPolicy* CurrentTargetPolicy();
    // A target being destroyed is current on no thread afterwards.
    void ForgetAnimationTarget(AnimationTargetImpl* target);
    void SimulationRelease();
    void SimulationShutdown();
    // The current target's entry first, then the core's own.
    IExternValue* LookupExternVariable(const char* name);
    IFsCommand* LookupFsCommand(const char* name);
    ICustomControlFactory* LookupCustomControlFactory(const char* name);
    // Fills 55 of the runtime's 61 host callbacks.
    void SetupFytCallbacks();

    AnimationPolicy mDefaultAnimationPolicy;
    IGame* mpGame;
    BaseRenderParams mBaseRenderParams;
    NameTable<IExternValue> mExternValueTable;
    NameTable<IFsCommand> mCommandTable;
    NameTable<ICustomControlFactory> mCustomControlFactoryTable;
    CoreVector<IEffectFactory*> mEffectFactoryTable;
    CoreVector<IEffect*> mEffectList;
    bool mbTraceStatementsEnabled = false;
    DeleteUnloadQueue mFreeTextureQueue;
    RenderMetrics* mpRenderMetrics;
    qv::core::timer::Stopwatch mRenderUnitTimer;
    qv::core::timer::Stopwatch mStringTimer;
    qv::core::timer::Stopwatch mCustCtrlTimer;
    Qx::Thread::Mutex mExternValueTableLock;
    Qx::Thread::Mutex mCommandTableLock;
    Qx::Thread::Mutex mCustomControlFactoryTableLock;
    Qx::Thread::Mutex mEffectFactoryTableLock;
    Qx::Thread::ThreadLocalStorage mtlspCurrentAnimationTarget;

    static CoreImpl* sSingleton;
};

// The handlers of each group of host callbacks, stored by SetupFytCallbacks.
void SetupFytDrawCallbacks();
void SetupFytResourceCallbacks();

}  // namespace Qx::fytaux::runtime
