// A prop that can be picked up and placed again; the number of live ones is counted.
#pragma once

#include "core/com/UCOM.h"
#include "core/umath/UMathTypes.h"
#include "core/utl/UListable.h"

class IPlaceableScenery : public UCOM::IUnknown, public UTL::Collections::Countable<IPlaceableScenery> {
public:
    static const char* _IName() { return "IPlaceableScenery"; }
    explicit IPlaceableScenery(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~IPlaceableScenery() override {}

    virtual void PickUp() = 0;
    virtual bool Place(const UMath::Matrix4& transform, bool snapToGround) = 0;
    virtual void Destroy() = 0;
};
