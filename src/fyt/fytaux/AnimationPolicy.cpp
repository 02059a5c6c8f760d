/*
 * Duplicates a target's settings and passes the runtime's limits among them on to the parameters a
 * runtime target is created from. The copy takes the pointers as they stand, so both policies then
 * use the same factories. AnimationTargetImpl reads the limits in its constructor, before it
 * creates its runtime instance.
 */
#include "fyt/fytaux/AnimationPolicy.h"

#include "fyt/scene/FytAnimationTarget.h"

namespace Qx::fytaux::runtime {

// A null source leaves the defaults of the class. The list is kept by hand: a new field needs a
// line here, or copies keep its default.
AnimationPolicy::AnimationPolicy(const AnimationPolicy* other)
{
    if (!other) return;
    mpAssetPackageFactory = other->mpAssetPackageFactory;
    mpTextureFactory = other->mpTextureFactory;
    mpGeometryFactory = other->mpGeometryFactory;
    mpSoundFactory = other->mpSoundFactory;
    mpStringFactory = other->mpStringFactory;
    mpFontFactory = other->mpFontFactory;
    mpCustomControlFactory = other->mpCustomControlFactory;
    mpSavedInputs = other->mpSavedInputs;
    mpRenderPropertyStack = other->mpRenderPropertyStack;
    mbSimRenderRealTime = other->mbSimRenderRealTime;
    mbDisplaySimRenderTime = other->mbDisplaySimRenderTime;
    muDeltaTimeSimulation = other->muDeltaTimeSimulation;
    muDeltaTimeRender = other->muDeltaTimeRender;
    muMaxQueuedFrames = other->muMaxQueuedFrames;
    miMaxIntervalFunctions = other->miMaxIntervalFunctions;
    miMaxQueuedInputs = other->miMaxQueuedInputs;
    miListenerSetSize = other->miListenerSetSize;
    miInputSetSize = other->miInputSetSize;
    miButtonSetSize = other->miButtonSetSize;
    miActionPoolSize = other->miActionPoolSize;
    mpAssetMetrics = other->mpAssetMetrics;
}

// Only the six limits go over; the time steps are not among them.
void AnimationPolicy::ToFytInitParams(FytTargetInitParams* params) const
{
    if (!params) return;
    params->iMaxIntervalFunctions = miMaxIntervalFunctions;
    params->iMaxQueuedInputs = miMaxQueuedInputs;
    params->iListenerSetSize = miListenerSetSize;
    params->iInputSetSize = miInputSetSize;
    params->iButtonSetSize = miButtonSetSize;
    params->iActionPoolSize = miActionPoolSize;
}

}  // namespace Qx::fytaux::runtime
