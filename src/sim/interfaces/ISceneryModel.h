// A scenery prop's model: its scene transform, spawner and wake-ups.
#pragma once

#include "core/com/UCOM.h"
#include "core/umath/UMathTypes.h"

// Defines the abstract contract for a scenery prop's model, tying it back to the scene and the
// spawner it came from. It is separate from IModel, so code holding one has to obtain the other by
// query.
class ISceneryModel : public UCOM::IUnknown {
public:
    static const char* _IName() { return "ISceneryModel"; }
    explicit ISceneryModel(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~ISceneryModel() override {}

    virtual void GetSceneryTransform(UMath::Matrix4& transform) const = 0;
    virtual void RestoreScene() = 0;
    virtual unsigned int GetSpawnerID() const = 0;
    virtual unsigned int GetOverrideInfoNumber() const = 0;
    virtual void WakeUp() = 0;
    virtual int GetWakeCount() const = 0;
};
