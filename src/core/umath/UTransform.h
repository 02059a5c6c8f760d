// UTransform: a matrix held as a transform.
#pragma once

#include "core/umath/UMathTypes.h"

class UTransform {
public:
    explicit UTransform(const UMath::Matrix4& m) : fTransform(m) {}

    UMath::Matrix4 fTransform;
};
