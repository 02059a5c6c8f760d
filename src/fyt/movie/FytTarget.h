// A target: one independent movie player inside the runtime, with its own
// levels, action queue, timers and input, loader and linker. The runtime
// works on one at a time through the current simulation and render targets.
#pragma once

#include "fyt/FytInitParms.h"
#include "fyt/FytSharedPtr.h"
#include <cstdarg>

#include "fyt/FytInputTypes.h"
#include "fyt/scene/FytAnimationTarget.h"

class FytBCRenderTreeManager;
class FytCIH;
class FytFile;
class FytLinker;
class FytLoader;

class FytTarget {
public:
    // Takes the simulation lock and copies the sizes from the runtime's parameters.
    explicit FytTarget(const FytInitParmsT* params);
    explicit FytTarget(const FytTargetInitParams* params);
    ~FytTarget();
    FytTarget(const FytTarget&) = delete;
    FytTarget& operator=(const FytTarget&) = delete;

    void Shutdown();

    static FytTarget* GetTargetSim();
    static FytTarget* GetTarget() { return GetTargetSim(); }
    static FytTarget* GetTargetRender();

    FytTargetInitParams mInitParms;
    FytAnimationTarget* mpPool = nullptr;
    FytLoader* mpLoader = nullptr;
    FytLinker* mpLinker = nullptr;
    FytTarget* mpNext = nullptr;
    FytTarget* mpPrev = nullptr;
    FytBCRenderTreeManager* mpRTMgr = nullptr;

private:
    void Create();
};

extern FytTarget* gpDefaultTarget;
extern FytTarget* gpCurrentTargetSim;
extern FytTarget* gpCurrentTargetRender;
extern long nTargetsCreated;
// Whether the background colour of the current root movie has been sent.
extern bool gbBackgroundColorSet;

void* FytCreateTargetInstance(const FytTargetInitParams* params);
void FytDestroyTargetInstance(void* target);
void FytChangeSimTargetInstance(void* target);

// Shows a movie (without a ".swf" ending) in the clip at the target path.
void FytLoadAnimation(const char* baseName, const char* targetPath);
// Lists a movie to be read at the next update without showing it.
FytSharedPtr<FytFile> FytPreloadAnimation(const char* baseName);
void FytPreloadFilterSWFFile();
// The clip of level n, made when missing; null without a simulation target.
FytCIH* _FytGetAnimationAtLevel(long n);
void FytGetAnimationSize(int* width, int* height);

void FytTargetLoadAnimation(void* target, const char* baseName, const char* targetPath);
void FytTargetGetAnimationSize(void* target, int* width, int* height);
void FytTargetCompleteAnimationAsyncLoad(void* target, FytSharedPtr<FytFile> file, void* pFytData, void* pConstTable,
                                         void* pUserData);

// Each makes the target the simulation and render target for the call.
void FytUpdateTarget(void* target, unsigned deltaTime, FytAnimLevelE eAnimLevels);
void FytRenderTarget(void* target, unsigned long unused, FytAnimLevelE eAnimLevels);
void FytTargetAddToInputQueue(void* target, FytInputType type, FytInputState state, FytInputController controller);
void FytTargetAddToInputAnalogQueue(void* target, FytAnalogStickInfo info);
// The result text is cut to the buffer's size (see FytHostCalls.h).
void FytTargetCallFunctionV(void* target, const char* szName, char* returnBuffer, int returnBufferSize,
                            const char* objectPath, int argCount, va_list args);
void FytTargetCallFunctionVOpti(void* target, const char* szName, char* returnBuffer, int returnBufferSize,
                                const char* objectPath, int argCount, va_list args);
void FytTargetSetMousePosition(void* target, int x, int y);

// The simulation target's linker update (its loader first).
void FytSimLinkerUpdate();
