// A car that can be put back on the road.
#pragma once

#include "core/com/UCOM.h"
#include "core/umath/UMathTypes.h"

// Defines the abstract contract for storing, querying and clearing a car's reset place, and for
// resetting the car.
class IResetable : public UCOM::IUnknown {
public:
    static const char* _IName() { return "IResetable"; }
    explicit IResetable(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~IResetable() override {}

    virtual bool HasResetPosition() = 0;
    // The reset can be refused, so check the result before relying on a new pose.
    virtual bool ResetVehicle(bool manual, float time) = 0;
    virtual void SetResetPosition(const UMath::Vector3& position, const UMath::Vector3& direction) = 0;
    virtual void ClearResetPosition() = 0;
};
