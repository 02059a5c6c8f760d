// Full-screen fades, the screen flash and face pixelation.
// Interim: the fade target and state are kept; nothing is drawn.
#pragma once

#include "core/umath/UMathTypes.h"

class FullScreenFade {
public:
    static constexpr int kNumViews = 11;
    static void Init();
    static void Shutdown();
    // The fade of a view, or null without fades or out of range.
    static FullScreenFade* Get(int view);
    // Fades to the colour over duration seconds and holds it.
    void FadeScreenTo(UMath::Vector3 colour, float duration, float hold);
    // Starts at one colour and fades to another over duration seconds, then holds it.
    void FadeScreenFromTo(UMath::Vector3 from, UMath::Vector3 to, float duration, float hold);
    // Back to the normal picture (255, 255, 255) with no fade under way.
    void Clear();

    UMath::Vector3 mFrom = {255.0f, 255.0f, 255.0f};
    UMath::Vector3 mColour = {0.0f, 0.0f, 0.0f};
    float mDuration = 0.0f;
    float mHold = 0.0f;
};

namespace FlashFX {
void Init();
void Shutdown();
// A player's screen flash. Interim: it counts the flashes asked for.
struct Flash {
    void TriggerFlash() { ++mTriggers; }
    int mTriggers = 0;
};
// The flash of a player (0..3), or null out of range.
Flash* Get(int player);
}

class FacePixelation {
public:
    static inline bool mPixelationOn = false;
    static void SetDimensions(float width, float height)
    {
        sWidth = width;
        sHeight = height;
    }
    static inline float sWidth = 0.0f;
    static inline float sHeight = 0.0f;
};
