// The paint shop under the customer's pointer: where the brush is, which body
// region a stroke may touch, picking a colour or a region off the screen, and
// the stroke's life from press to release.
#include <cmath>

#include "frontend/FEManager.h"
#include "frontend/cFEng.h"
#include "frontend/feng/FEInput.h"
#include "frontend/feng/FEngine.h"
#include "menus/customize/CarCustomizeManager.h"
#include "render/DisplayFrame.h"
#include "render/PixelShaders.h"
#include "render/RenderEngine.h"
#include "render/RenderModule.h"
#include "render/layers/LayersAntiAliasing.h"

namespace {

// The pointer lives on a 640 x 480 screen; in widescreen that screen is shown
// 854 wide with 107 pixels of border on each side.
constexpr float kScreenWidth = 640.0f;
constexpr float kScreenHeight = 480.0f;
constexpr float kWideWidth = 854.0f;
constexpr int kWideBorder = 107;
constexpr unsigned short kEveryRegion = 0xFFF;
constexpr unsigned short kNoRegion = 0x2000;

// Player 1's front-end pointer when it points somewhere usable.
const FEMouse* ValidPointer()
{
    if (cFEng::mInstance == nullptr || cFEng::mInstance->mFEng == nullptr) return nullptr;
    const FEMouse& mouse = cFEng::mInstance->mFEng->Mouse[0];
    return mouse.bIsConnected && mouse.bIsEnabled && mouse.bIsPosValid ? &mouse : nullptr;
}

// A pointer position as a place on the screen's pictures, 0..1 each way.
void ScreenPlace(int x, int y, float* u, float* v)
{
    *u = eIsWidescreen() ? static_cast<float>(x + kWideBorder) / kWideWidth : static_cast<float>(x) / kScreenWidth;
    *v = static_cast<float>(y) / kScreenHeight;
}

// The pixel of the picking picture under a pointer position.
unsigned int PickPixel(int x, int y)
{
    float u = 0.0f, v = 0.0f;
    ScreenPlace(x, y, &u, &v);
    return Rendering::Engine::renderTexture(Rendering::eRT_CarPicking).PeekARGB(u, v);
}

// The colour shown under a pointer position. The picking picture holds one
// channel of region codes, a grey that has nothing to do with the paint, so
// while the front end draws its scene the colour comes from the scene's own
// full-colour tiles; without them, from the picking picture.
unsigned int ColourPixel(int x, int y)
{
    float u = 0.0f, v = 0.0f;
    ScreenPlace(x, y, &u, &v);
    const FEManager* fe = FEManager::mInstance;
    if (fe != nullptr && fe->mRequireWorld && u >= 0.0f && u < 1.0f && v >= 0.0f && v < 1.0f) {
        const int nx = Rendering::LayerFEAA::getNumRectX(), ny = Rendering::LayerFEAA::getNumRectY();
        const int ix = static_cast<int>(u * static_cast<float>(nx)), iy = static_cast<int>(v * static_cast<float>(ny));
        const Rendering::RenderTexture& tile = Rendering::Engine::renderTexture(Rendering::eRT_FEAA1 + iy * nx + ix);
        if (tile.mBuffer != nullptr)
            return tile.PeekARGB(u * static_cast<float>(nx) - static_cast<float>(ix),
                                 v * static_cast<float>(ny) - static_cast<float>(iy));
    }
    return PickPixel(x, y);
}

}  // namespace

bool CarCustomizeManager::PickColor(int x, int y, unsigned int* argbOut)
{
    if (argbOut != nullptr) *argbOut = ColourPixel(x, y) | 0xFF000000u;
    return true;
}

CAR_MASK_ID CarCustomizeManager::PickMask(int x, int y) { return ARGBToCarMaskID(PickPixel(x, y)); }

void CarCustomizeManager::SetMasking(bool on, unsigned short maskBits)
{
    if (PaintMaskingTexture != nullptr) ApplyCarMask(PaintMaskingTexture, on ? maskBits : kEveryRegion);
}

void CarCustomizeManager::EnableAutoMasking(bool on)
{
    mAutoMaskingEnabled = on;
    SetMasking(on, kEveryRegion);
}

void CarCustomizeManager::MaskRegionAt(int x, int y)
{
    mMaskId = PickMask(x, y);
    if (PaintMaskingTexture == nullptr) return;
    // Off the car a stroke touches nothing.
    ApplyCarMask(PaintMaskingTexture, mMaskId == CARMASKID_INVALID ? kNoRegion : static_cast<unsigned short>(1u << mMaskId));
}

void CarCustomizeManager::UpdatePaint()
{
    const FEMouse* pointer = ValidPointer();
    const int x = pointer != nullptr ? static_cast<int>(pointer->XPos) : 0;
    const int y = pointer != nullptr ? static_cast<int>(pointer->YPos) : 0;
    if (pointer != nullptr) {
        PaintMouseXPos = static_cast<u16>(
            eIsWidescreen() ? static_cast<int>(std::floor(kScreenWidth * static_cast<float>(x + kWideBorder) / kWideWidth)) : x);
        PaintMouseYPos = static_cast<u16>(y);
        PaintMouseRoll = static_cast<float>(2 * pointer->Roll);
    }
    mHighlightMaskId = CARMASKID_INVALID;

    if (mPainting || mPaintingDelay.IsSet()) {
        if (pointer == nullptr) return;
        if (mAutoMaskingEnabled && mPaintMode != ePaintType_Sticker && mMaskId == CARMASKID_INVALID) {
            // The stroke keeps to the region it began on.
            MaskRegionAt(x, y);
        } else if (mPaintMode == ePaintType_Sticker) {
            // A sticker is stamped once, however long the button is held.
            StopPaint();
        } else if (mPaintingDelay.IsSet()) {
            if (!mPaintingDelay.CountDown()) {
                mPainting = true;
                mPaintingDelay.Unset();
            }
        } else {
            OnPaint();
        }
        return;
    }
    // Without a usable pointer there is nothing under it to mask or highlight.
    if (pointer == nullptr) return;
    if (mAutoMaskingEnabled)
        MaskRegionAt(x, y);
    else
        mHighlightMaskId = PickMask(x, y);
}
