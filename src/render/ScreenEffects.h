// Full-screen fades, the screen flash and face pixelation.
// Interim: the flash keeps its state; nothing is drawn.
#pragma once

#include "render/FacePixelation.h"
#include "render/FullScreenFade.h"

namespace FlashFX {
void Init();
void Shutdown();
// A player's screen flash. Interim: it counts the flashes asked for.
struct Flash {
    void TriggerFlash() { ++mTriggers; }
    // Interim: the frame's call to draw the flash is counted.
    void Render() { ++mRenders; }
    int mTriggers = 0;
    int mRenders = 0;
};
// The flash of a player (0..3), or null out of range.
Flash* Get(int player);
}
