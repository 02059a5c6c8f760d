// Effects and custom controls: drawing the game does in place of, or around,
// the default drawing of a clip.
#pragma once

#include "fyt/fytaux/BaseRenderParams.h"

class FytValue;
struct FytEffectData;
struct FytRenderInfo;

namespace Qx::fytaux::runtime {

class IGeometry;
class IString;

class ICustomControl {
public:
    virtual ~ICustomControl() = default;
    // The clip's placeholder geometry gives the bounds to fill.
    virtual void Render(BaseRenderParams& params, IGeometry* geometry) = 0;
};

// Each Render answer true when the effect drew the item itself.
class IEffect {
public:
    virtual ~IEffect() = default;
    virtual bool RenderGeometry(BaseRenderParams& params, IGeometry* geometry, const FytRenderInfo* info) = 0;
    virtual bool RenderString(BaseRenderParams& params, IString* string, const FytRenderInfo* info) = 0;
    virtual bool RenderCustomControl(BaseRenderParams& params, IGeometry* geometry, ICustomControl* control,
                                     const FytRenderInfo* info) = 0;
    virtual void Apply(const FytRenderInfo* info) = 0;
    virtual void Unapply(const FytRenderInfo* info) = 0;
};

class IEffectFactory {
public:
    virtual ~IEffectFactory() = default;
    // Null: this factory does not handle the data.
    virtual IEffect* CreateEffect(const FytEffectData& data, IEffect* previous) = 0;
    virtual void RenderRelease() = 0;
    virtual void SimulationRelease() = 0;
};

class ICustomControlFactory {
public:
    virtual ~ICustomControlFactory() = default;
    // May give `previous` back to reuse it; null: no control.
    virtual ICustomControl* CreateCustomControl(FytValue* clip, ICustomControl* previous) = 0;
    virtual void RenderRelease() = 0;
    virtual void SimulationRelease() = 0;
    virtual void OnUnload(FytValue* clip) = 0;
};

}  // namespace Qx::fytaux::runtime
