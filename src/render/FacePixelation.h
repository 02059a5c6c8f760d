// The face-pixelation settings the cinematics switch on and size.
#pragma once

#include "core/math/bVector.h"

class FacePixelation {
public:
    static void SetDimensions(float width, float height)
    {
        mWidth = width;
        mHeight = height;
    }
    static inline bVector3 mWorldPos{0.0f, 0.0f, 0.0f};
    static inline float mWidth = 16.0f;
    static inline float mHeight = 16.0f;
    static inline bool mPixelationOn = false;
};
