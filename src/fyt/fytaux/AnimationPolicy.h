// Per-target settings: the game's factories a target uses and the runtime
// target's limits.
#pragma once

#include <cstdint>

#include "fyt/fytaux/ITrackedObject.h"

struct FytTargetInitParams;

namespace Qx::fytaux::runtime {

class IAssetPackageFactory;
class ITextureFactory;
class IGeometryFactory;
class ISoundFactory;
class StringFactory;
class IFontFactory;
class ICustomControlFactory;
class ISavedInputs;
class IRenderPropertyStack;
class IAssetMetrics;

// Holds its factories by plain pointer and deletes none of them, so they must outlive the policies
// and targets that use them.
class AnimationPolicy : public ITrackedObject {
public:
    AnimationPolicy() = default;
    // Copies every field.
    explicit AnimationPolicy(const AnimationPolicy* other);
    const char* GetObjectType() const override { return "AnimationPolicy"; }

    void ToFytInitParams(FytTargetInitParams* params) const;

    // May be null: no package is then opened, and the target's search path calls do nothing.
    IAssetPackageFactory* mpAssetPackageFactory = nullptr;
    ITextureFactory* mpTextureFactory = nullptr;
    IGeometryFactory* mpGeometryFactory = nullptr;
    ISoundFactory* mpSoundFactory = nullptr;
    StringFactory* mpStringFactory = nullptr;
    IFontFactory* mpFontFactory = nullptr;
    ICustomControlFactory* mpCustomControlFactory = nullptr;
    // Looked at when a target is constructed; one that is saving is not also asked whether it
    // plays.
    ISavedInputs* mpSavedInputs = nullptr;
    IRenderPropertyStack* mpRenderPropertyStack = nullptr;
    bool mbSimRenderRealTime = true;
    bool mbDisplaySimRenderTime = false;
    uint32_t muDeltaTimeSimulation = 16;
    uint32_t muDeltaTimeRender = 16;
    uint32_t muMaxQueuedFrames = 1;
    // This limit and the five after it reach the runtime through ToFytInitParams. Changing them in
    // a policy does not by itself alter a target already constructed.
    int miMaxIntervalFunctions = 64;
    int miMaxQueuedInputs = 64;
    int miListenerSetSize = 64;
    int miInputSetSize = 512;
    int miButtonSetSize = 512;
    int miActionPoolSize = 256;
    IAssetMetrics* mpAssetMetrics = nullptr;
};

}  // namespace Qx::fytaux::runtime
