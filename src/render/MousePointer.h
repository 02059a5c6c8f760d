// The on-screen pointers of the front end, one a player, and the quad that
// stamps one texture onto another.
#pragma once

#include "core/CoreTypes.h"
#include "render/ePoly.h"

class eView;
struct TextureInfo;

class CMousePointer : public ePoly {
public:
    // Draws the pointer (its own texture while customising, else the
    // player's "WII_POINTER_P<n>") at its place, turned by R and sized by S.
    void Render(eView* view, int playerId);
    u32 RenderMe = 1;
    u32 TextureHash = 0;
    float X = -1000.0f, Y = -1000.0f, Z = 0.0f;
    float W = 32.0f, H = 32.0f;
    float R = 0.0f;  // degrees
    float S = 1.0f;
    bool HasInteraction = false;
};
extern CMousePointer cMousePoly[4];

// A quad over the whole of `texture`, with `gradient` (when given) on map 1,
// drawn through the flailer view in that drawing mode, all corners `color`.
// The quad is `width` x `height` pixels; 0 gives the texture's own size.
void StampTexture(TextureInfo* texture, TextureInfo* gradient, int use_previous_data, unsigned int color, int width = 0,
                  int height = 0);
