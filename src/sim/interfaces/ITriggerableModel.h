// A model that carries a world trigger.
#pragma once

#include "core/com/UCOM.h"
#include "core/umath/UMathTypes.h"

class ITriggerableModel : public UCOM::IUnknown {
public:
    static const char* _IName() { return "ITriggerableModel"; }
    explicit ITriggerableModel(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~ITriggerableModel() override {}

    // The transform is a required argument even when enable is false, so a caller that switches
    // the trigger off must still supply a matrix.
    virtual void PlaceTrigger(const UMath::Matrix4& transform, bool enable) = 0;
};
