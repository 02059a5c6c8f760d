// The takeover road mark's cross-fade.
#include "world/CTKRoadMark.h"

#include "host/gx/GX.h"
#include "platform/input/KeyboardManager.h"
#include "world/CTKManager.h"

namespace CTK {

// Turns a takeover colour into the constant colour the road layer reads. setColor stores the old
// and new colours and starts a fade-out; update steps the fade through white to the new colour and
// packs the result into mShaderColor, which applyToRoadLayer hands on unchanged. A new colour
// therefore shows only after the next update.
RoadMark::RoadMark() : mMode(eMode_Normal), mFadeTime(0.0f), mShaderColor{255, 255, 255, 255}
{
    KeyboardManager::AddFunction(KeyboardManager::eKey_H, "Road Color", changeColor,
                                 KeyboardManager::eKeyboardMode_Rendering);
}

void RoadMark::update(float dt)
{
    Color colour = Color::white;
    if (mMode == eMode_Normal) {
        mFadeTime = 0.0f;
        colour = mCurrColor;
    } else {
        // Each half lasts fadeAnimTime, so at 0.25 s t is 0.5 and the colour lies midway between
        // its two ends. A dt of 0 repeats the colour.
        mFadeTime += dt;
        float t = mFadeTime / fadeAnimTime;
        if (mMode == eMode_FadeIn) {
            if (t > 1.0f) {
                t = 1.0f;
                mMode = eMode_Normal;
            }
            colour = Color::white + (mCurrColor - Color::white) * t;
        } else if (mMode == eMode_FadeOut) {
            if (t > 1.0f) {
                // The clamp makes this update land on exact white before the fade-in starts.
                t = 1.0f;
                mMode = eMode_FadeIn;
                mFadeTime = 0.0f;
            }
            colour = mPrevColor + (Color::white - mPrevColor) * t;
        }
    }
    const u32 packed = Color::convertToGX(colour);  // 0xRRGGBBAA
    mShaderColor = {u8(packed >> 24), u8(packed >> 16), u8(packed >> 8), u8(packed)};
}

void RoadMark::setColor(const Color& colour)
{
    mPrevColor = mCurrColor;
    mCurrColor = colour;
    mMode = eMode_FadeOut;
}

// mShaderColor keeps the old tint until the next update repacks it.
void RoadMark::restart()
{
    mMode = eMode_Normal;
    mFadeTime = 0.0f;
    mCurrColor = Color::white;
    mPrevColor = Color::white;
}

void RoadMark::applyToRoadLayer() const
{
    GXSetTevKColor(GX_KCOLOR0, mShaderColor);
    GXSetTevKColorSel(GX_TEVSTAGE2, GX_TEV_KCSEL_K0);
}

bool changeColor()
{
    static int counter = 0;
    static const Color kColours[3] = {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1)};
    ++counter;
    Manager::instance()->roadMark().setColor(kColours[counter % 3]);
    return true;
}

}  // namespace CTK
