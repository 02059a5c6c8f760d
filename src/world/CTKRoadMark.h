// The takeover road mark: the road's tint in the colour of the racer who
// holds the world takeover. An owner change fades the old colour out to white
// and then the new colour in from white; the road layer reads the result as a
// constant colour of its texture combiner.
#pragma once

#include "host/gx/GXEnum.h"
#include "render/Color.h"

namespace CTK {

// Length of each half of the cross-fade, in seconds.
constexpr float fadeAnimTime = 0.5f;

class RoadMark {
public:
    enum eMode { eMode_Normal = 0, eMode_FadeIn = 1, eMode_FadeOut = 2 };

    // Steady white; binds the debug key H ("Road Color").
    RoadMark();

    void update(float dt);
    // Starts the cross-fade from the current colour to `colour`.
    void setColor(const Color& colour);
    // Steady white at once.
    void restart();
    // Hands the tint to the road layer: constant colour register 0, read by
    // combiner stage 2.
    void applyToRoadLayer() const;

    eMode mMode;
    float mFadeTime;
    Color mCurrColor;
    Color mPrevColor;
    _GXColor mShaderColor;
};

// Debug: cycles the road mark through red, green and blue (green first).
bool changeColor();

}  // namespace CTK
