// Full-screen fades and the screen flash (interim; see ScreenEffects.h).
#include "render/ScreenEffects.h"

namespace {
FullScreenFade* sFades = nullptr;
}

void FullScreenFade::Init()
{
    if (sFades == nullptr) sFades = new FullScreenFade[kNumViews];
}

void FullScreenFade::Shutdown()
{
    delete[] sFades;
    sFades = nullptr;
}

FullScreenFade* FullScreenFade::Get(int view)
{
    if (sFades == nullptr || view < 0 || view >= kNumViews) return nullptr;
    return &sFades[view];
}

void FullScreenFade::FadeScreenTo(UMath::Vector3 colour, float duration, float hold)
{
    mColour = colour;
    mDuration = duration;
    mHold = hold;
}

void FullScreenFade::FadeScreenFromTo(UMath::Vector3 from, UMath::Vector3 to, float duration, float hold)
{
    mFrom = from;
    FadeScreenTo(to, duration, hold);
}

void FullScreenFade::Clear()
{
    mFrom = {255.0f, 255.0f, 255.0f};
    mColour = mFrom;
    mDuration = 0.0f;
    mHold = 0.0f;
}

void FlashFX::Init() {}
void FlashFX::Shutdown() {}

FlashFX::Flash* FlashFX::Get(int player)
{
    static Flash flashes[4];
    return player >= 0 && player < 4 ? &flashes[player] : nullptr;
}
