// Track parameters: the world's own values read from the "Bloom" parameter
// map at the players' cameras, blended over 20 m as they move.
#pragma once

#include "world/ParameterMaps.h"

class View;

class TrackParameters {
public:
    static ParameterAccessorBlendByDistance msParameters;
    // Last in each world service: captures at every local player's camera.
    static void update();
    // Field 0 of the "Bloom" set; 0.0 without a "Bloom" layer. The view is not used.
    static float bloomIntensity(View* view);
};

// The x and y of the view camera's current position; returns 1.
int GetXYviewCar(View* view, float& x, float& y);
