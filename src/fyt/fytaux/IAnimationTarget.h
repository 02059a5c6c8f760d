// The game's handle on one movie player target: the root movie on _level0
// and the levels above it, its input, its script calls and its own tables of
// game variables, commands and custom controls.
#pragma once

#include <cstdarg>

#include "fyt/FytInitParms.h"
#include "fyt/fytaux/ITrackedObject.h"

namespace Qx::fytaux::runtime {

class ICustomControlFactory;
class IExternValue;
class IFsCommand;

// 0 selects the left analog stick, any other value the right one.
typedef int ControllerInputSide;
// No contents here: their operations on a target do nothing.
struct CustomEvent;
struct GatherMetrics;

class IAnimationTarget : public ITrackedObject {
public:
    const char* GetObjectType() const override { return "IAnimationTarget"; }

    // One frame of the levels in the mask, with the fixed 16 ms step.
    virtual void SimulateFrame(FytAnimLevelE levels) = 0;
    virtual void RenderFrame(FytAnimLevelE levels) = 0;
    virtual void LoadRootAnimation(const char* name) = 0;
    virtual void LoadInternalAnimation(const char* name, const char* target) = 0;
    // Each writes the function's result as text into `result`, at most
    // `resultSize` bytes with the terminator; a null result drops it. The
    // plain forms take texts, the Opti forms FytValue pointers.
    virtual void CallScriptFunction(const char* name, char* result, int resultSize, const char* thisObject,
                                    int paramCount, ...) = 0;
    virtual void CallScriptFunctionOpti(const char* name, char* result, int resultSize, const char* thisObject,
                                        int paramCount, ...) = 0;
    virtual void CallScriptFunctionV(const char* name, char* result, int resultSize, const char* thisObject,
                                     int paramCount, va_list args) = 0;
    virtual void CallScriptFunctionOptiV(const char* name, char* result, int resultSize, const char* thisObject,
                                         int paramCount, va_list args) = 0;
    virtual void UnloadRootAnimation() = 0;
    virtual void UnloadInternalAnimation(const char* target) = 0;
    virtual void SetBackgroundColor(unsigned long colour) = 0;
    virtual unsigned long GetBackgroundColor() = 0;
    virtual void GetAnimationSize(long* width, long* height) = 0;
    virtual void GarbageCollectNextFrame() = 0;
    // True once the root movie has a size in both dimensions.
    virtual bool IsRootAnimationLoaded() = 0;
    virtual void AddAnimationSearchPath(const char* path) = 0;
    virtual void ClearAnimationSearchPaths() = 0;
    // Input may come from any thread; it reaches the movies at the start of
    // the next simulated frame, in the order queued.
    virtual void QueueKeyboardInput(long charcode, bool bPressed) = 0;
    virtual void QueueMouseMoveInput(long xPosition, long yPosition) = 0;
    virtual void QueueMouseWheelInput(long value, bool up) = 0;
    virtual void QueueMouseButtonInput(bool bPressed) = 0;
    virtual void QueueControllerInput(unsigned long eController, long code, bool bPressed) = 0;
    virtual void QueueAnalogStickInput(unsigned long eController, ControllerInputSide side, float x, float y,
                                       bool unused) = 0;
    virtual void QueueAnalogTriggerInput(unsigned long eController, long code, float analogInput) = 0;
    virtual void QueueCustomEvent(CustomEvent* event) = 0;
    // The target's own entries hide the core's of the same name.
    virtual void AddExternVariable(IExternValue* value) = 0;
    virtual IExternValue* RemoveExternVariable(const char* name) = 0;
    virtual void AddCommand(IFsCommand* command) = 0;
    virtual IFsCommand* RemoveCommand(const char* name) = 0;
    virtual void AddCustomControlFactory(const char* name, ICustomControlFactory* factory) = 0;
    virtual ICustomControlFactory* RemoveCustomControlFactory(const char* name) = 0;
    virtual void SetBaseMetrics(GatherMetrics* metrics) = 0;
    virtual bool VerifyBaseMetrics() = 0;
    virtual void GetMetricFlags(unsigned long* flags) = 0;
    virtual void GetMetrics(GatherMetrics* metrics) = 0;
};

}  // namespace Qx::fytaux::runtime
