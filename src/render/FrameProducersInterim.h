// Producers the display frame calls whose own work comes later: the pointers
// over the front end.
// Interim: each does nothing (the pointers keep what the frame set and
// count their draws) until its layer and producer are built.
#pragma once

#include "core/CoreTypes.h"
#include "core/math/bVector.h"
#include "render/ePoly.h"

class View;
class eView;

// Producers the display frame calls whose own work comes later: the pointers
// over the front end.

// One on-screen pointer of the front end.
class CMousePointer : public ePoly {
public:
    // Interim: counts its draws; the pointer picture comes with the
    // front-end primitives.
    void Render(eView* view, int playerId);
    u32 RenderMe = 1;
    u32 TextureHash = 0;
    float X = -1000.0f, Y = -1000.0f, Z = 0.0f;
    float W = 32.0f, H = 32.0f;
    float R = 0.0f;  // degrees
    float S = 1.0f;
    bool HasInteraction = false;
    int mRenders = 0;
};
extern CMousePointer cMousePoly[4];
