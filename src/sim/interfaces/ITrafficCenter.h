// A point that traffic is placed around (the body a camera follows); every
// centre is listed while it lives.
#pragma once

#include "core/umath/UMathTypes.h"
#include "core/utl/UListable.h"

class ITrafficCenter : public UTL::Collections::Listable<ITrafficCenter, 8> {
public:
    // The followed body's transform and linear velocity; false when it follows none.
    virtual bool GetTrafficBasis(UMath::Matrix4& basis, UMath::Vector3& velocity) = 0;
    virtual ~ITrafficCenter() {}
};
