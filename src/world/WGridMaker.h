// The world grid builder, which starts building around a start position.
// Interim: only the start position is kept.
#pragma once

#include "core/umath/UMathTypes.h"

class WGridMaker {
public:
    static inline WGridMaker* fgGridMaker = nullptr;  // null when none
    void SetStartPos(const UMath::Vector3& position) { mStartPos = position; }
    UMath::Vector3 mStartPos = {0.0f, 0.0f, 0.0f};
};
