// The start grid: where the racer with a given start index is placed at the
// start of a race, and which way it faces. No state: each placement takes
// the start index, the two outputs (simulation coordinates) and the race's
// start marker (or null), and answers whether it produced a placement.
#pragma once

#include "core/umath/UMathTypes.h"

class GRuntimeInstance;

class GStartGrid {
public:
    // A drag race's grid first (in drag races), then a position the
    // racer's character forces, then the grid along the road from the start
    // marker, and finally the default grid.
    static bool GetGrid(int index, UMath::Vector3& position, UMath::Vector3& direction, GRuntimeInstance* startMarker);
    // Four cars side by side 4 m apart, rows 40 m apart.
    static bool GetDrag(int index, UMath::Vector3& position, UMath::Vector3& direction, GRuntimeInstance* startMarker);
    static bool GetForced(int index, UMath::Vector3& position, UMath::Vector3& direction, GRuntimeInstance* startMarker);
    static bool GetNav(int index, UMath::Vector3& position, UMath::Vector3& direction, GRuntimeInstance* startMarker);
    // The distance along the road and the lateral offset of a start index
    // on a start marker's grid: staggered pairs for 0 or 2 cars a row (whose
    // offsets are from the navigator's lane), otherwise rows of that many
    // cars split about the road's middle.
    static void GetNavSlot(int index, int numCarsPerRow, float rowGap, float width, float& back, float& side);
    // Pairs 40 m apart, each row 20 m further to the side than the last.
    static bool GetDefault(int index, UMath::Vector3& position, UMath::Vector3& direction, GRuntimeInstance* startMarker);
};
