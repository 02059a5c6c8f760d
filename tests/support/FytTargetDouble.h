// A recording stand-in for the vector UI's animation target: it counts the
// frames simulated and drawn and the collections asked for, and keeps the
// controller input queued, so tests of the front end's host read what it
// asked of the runtime. ScopedFytTarget puts one in the integration's place.
#pragma once

#include <string>
#include <vector>

#include "frontend/fyt/FytIntegration.h"
#include "fyt/fytaux/IAnimationTarget.h"

class RecordingFytTarget : public Qx::fytaux::runtime::IAnimationTarget {
public:
    void SimulateFrame(FytAnimLevelE) override { ++simulated; }
    void RenderFrame(FytAnimLevelE) override { ++rendered; }
    void LoadRootAnimation(const char*) override {}
    void LoadInternalAnimation(const char*, const char*) override {}
    void CallScriptFunction(const char*, char*, int, const char*, int, ...) override {}
    void CallScriptFunctionOpti(const char*, char*, int, const char*, int, ...) override {}
    void CallScriptFunctionV(const char*, char*, int, const char*, int, va_list) override {}
    void CallScriptFunctionOptiV(const char*, char*, int, const char*, int, va_list) override {}
    void UnloadRootAnimation() override {}
    void UnloadInternalAnimation(const char*) override {}
    void SetBackgroundColor(unsigned long) override {}
    unsigned long GetBackgroundColor() override { return 0; }
    void GetAnimationSize(long* width, long* height) override { *width = *height = 0; }
    void GarbageCollectNextFrame() override { collections.push_back(simulated); }
    bool IsRootAnimationLoaded() override { return false; }
    void AddAnimationSearchPath(const char*) override {}
    void ClearAnimationSearchPaths() override {}
    void QueueKeyboardInput(long, bool) override {}
    void QueueMouseMoveInput(long, long) override {}
    void QueueMouseWheelInput(long, bool) override {}
    void QueueMouseButtonInput(bool) override {}
    // "controller code pressed|released"
    void QueueControllerInput(unsigned long controller, long code, bool pressed) override
    {
        inputs.push_back(std::to_string(controller) + " " + std::to_string(code) + (pressed ? " pressed" : " released"));
    }
    void QueueAnalogStickInput(unsigned long, Qx::fytaux::runtime::ControllerInputSide, float, float, bool) override {}
    void QueueAnalogTriggerInput(unsigned long, long, float) override {}
    void QueueCustomEvent(Qx::fytaux::runtime::CustomEvent*) override {}
    void AddExternVariable(Qx::fytaux::runtime::IExternValue*) override {}
    Qx::fytaux::runtime::IExternValue* RemoveExternVariable(const char*) override { return nullptr; }
    void AddCommand(Qx::fytaux::runtime::IFsCommand*) override {}
    Qx::fytaux::runtime::IFsCommand* RemoveCommand(const char*) override { return nullptr; }
    void AddCustomControlFactory(const char*, Qx::fytaux::runtime::ICustomControlFactory*) override {}
    Qx::fytaux::runtime::ICustomControlFactory* RemoveCustomControlFactory(const char*) override { return nullptr; }
    void SetBaseMetrics(Qx::fytaux::runtime::GatherMetrics*) override {}
    bool VerifyBaseMetrics() override { return true; }
    void GetMetricFlags(unsigned long*) override {}
    void GetMetrics(Qx::fytaux::runtime::GatherMetrics*) override {}

    int simulated = 0;
    int rendered = 0;
    std::vector<int> collections;  // the frames simulated before each request
    std::vector<std::string> inputs;
};

// The integration drives the recording target while the scope lives; its
// own target is back in place before it is released.
class ScopedFytTarget {
public:
    explicit ScopedFytTarget(FytIntegration* fyt) : mFyt(fyt), mSaved(fyt->mAnimationTarget)
    {
        fyt->mAnimationTarget = &target;
    }
    ~ScopedFytTarget() { mFyt->mAnimationTarget = mSaved; }
    ScopedFytTarget(const ScopedFytTarget&) = delete;
    ScopedFytTarget& operator=(const ScopedFytTarget&) = delete;

    RecordingFytTarget target;

private:
    FytIntegration* mFyt;
    Qx::fytaux::runtime::IAnimationTarget* mSaved;
};

// Releases the vector UI when one exists.
inline void ReleaseFytIntegration()
{
    if (FytIntegration::mFytIntegrationInst != nullptr) FytIntegration::Release();
}
