// The auxiliary core: the one layer through which the game creates and drives
// the movie runtime. The game attaches itself, creates the core with the
// runtime's limits and a default policy, then creates animation targets.
#pragma once

#include <cstdint>

class FytValue;
class IFytHighwaterMemoryOverflowCallback;
struct FytInitParmsT;

namespace Qx::Allocator {
class ICoreAllocator;
}

namespace Qx::fytaux::runtime {

class AnimationPolicy;
class IAnimationTarget;
class ICustomControlFactory;
class IEffectFactory;
class IExternValue;
class IFsCommand;
class IGame;
class ITexture;

// The runtime's limits and pool sizes.
struct CoreInitParams {
    CoreInitParams();
    // Writes only the fields named here; the per-target limits come from
    // the animation policy.
    void ToFytInitParams(FytInitParmsT* params) const;

    int miMaxButtonInstances;
    int miMaxNewMovieClipsPerFrame;
    int miStackSize;
    int miCallStackDepth;
    int miDeferedVectorSize;
    int miStringPoolSize;
    int miRegArraySize;
    int miLookupArraySize;
    int miZombieVectorSize;
    bool mbDefaultMouseWheelFlag;
    bool mbPrintZombieDump;
    bool mbCustomControlUseZid;
    bool mbTraceStatementsEnabled;
    uint32_t miGCPoolSize;
    uint32_t miNonGCPoolSize;
    uint32_t miGCOverflowPoolSize;
    uint32_t miNonGCOverflowPoolSize;
    bool mbFytDebuggerEnabled;
    IFytHighwaterMemoryOverflowCallback* mpFytInternalMemoryOverflowCallback;
};

class Core {
public:
    virtual ~Core() = default;
    virtual IGame* GetGame() = 0;
    // A null policy selects the core's default one.
    virtual IAnimationTarget* CreateAnimationTarget(AnimationPolicy* policy) = 0;
    virtual void AddExternVariable(IExternValue* value) = 0;
    virtual void AddCommand(IFsCommand* command) = 0;
    virtual void SetSimulationThread() = 0;
    virtual void SetRenderThread() = 0;
    virtual void AddCustomControlFactory(const char* name, ICustomControlFactory* factory) = 0;
    // The removed factory, or null.
    virtual ICustomControlFactory* RemoveCustomControlFactory(const char* name) = 0;
    virtual void AddEffectFactory(const char* name, IEffectFactory* factory) = 0;
    virtual void RemoveEffectFactory(const char* name, IEffectFactory* factory) = 0;
    virtual void RenderRelease() = 0;
    virtual void OnUnloadCustomControl(FytValue* value) = 0;
    virtual void SetTraceOutputEnabled(bool enabled) = 0;
    virtual bool GetTraceOutputEnabled() = 0;
    // Destroys the textures queued by FreeTexture.
    virtual void ReleaseTextures() = 0;
    // Queues a texture to be destroyed by the next ReleaseTextures.
    virtual void FreeTexture(ITexture* texture) = 0;

    // Must come before CreateInstance: every allocation of the core goes
    // through the game's allocators.
    static void AttachGame(IGame* game);
    // A second call returns the first instance; its arguments are ignored.
    static Core* CreateInstance(const CoreInitParams* params, const AnimationPolicy* policy);
    static Core* GetInstance();
    // Shuts the runtime down and destroys the core; the targets go first.
    static void DeleteInstance();
    // Detaches the game, after DeleteInstance.
    static void Shutdown();
    static Qx::Allocator::ICoreAllocator* GetAllocator(unsigned long id);

    static IGame* spGame;
};

}  // namespace Qx::fytaux::runtime
