// The start grid of a race: where each grid slot starts.
// Interim: slots are set by the race set-up or a test until the grid is
// built from the race's markers; an unset slot starts at the origin.
#pragma once

#include "core/umath/UMathTypes.h"

class GStartGrid {
public:
    static constexpr int kMaxSlots = 8;
    // The start position of grid slot index; the origin out of range.
    UMath::Vector3 GetGrid(int index) const
    {
        if (index < 0 || index >= kMaxSlots) return UMath::Vector3{0.0f, 0.0f, 0.0f};
        return mSlots[index];
    }
    UMath::Vector3 mSlots[kMaxSlots] = {};
    // Interim: the grid the race set-up places its racers on.
    static inline GStartGrid* sRaceGrid = nullptr;
};
