// Text effects a glyph font can be asked for: the record and its three
// ready-made settings. Nothing in the front end draws with them yet.
#pragma once

namespace PlenkFont {

enum EffectType {
    FF_EFFECT_NONE = 0,
    FF_NATIVE_RAISED = 1,
    FF_NATIVE_DEPRESSED = 2,
    FF_NATIVE_OUTLINE = 3,
    FF_NATIVE_DROPSHADOWL = 4,
    FF_NATIVE_DROPSHADOWR = 5,
    FF_NATIVE_ROTATE = 6,
    FF_EFFECT_SHARPEN = 7,
    FF_EFFECT_OUTLINE = 8,
    FF_EFFECT_DROPSHADOW = 9,
};

struct FontEffects {
    static constexpr unsigned int kOpaqueBlack = 0xFF000000u;  // ARGB

    constexpr FontEffects() {}
    constexpr FontEffects(EffectType effect, short thickness, unsigned int colour, short shadowX, short shadowY,
                          int tracking, float tighten)
        : mTighten(tighten), mTracking(tracking), mDrpShdX(shadowX), mDrpShdY(shadowY), mEffectThickness(thickness),
          mEffect(effect), mEffectColour(colour)
    {
    }

    float mTighten = 1.0f;
    int mTracking = 0;
    short mDrpShdX = 0;
    short mDrpShdY = 0;
    short mSmallCapsDiff = 0;
    short mEffectThickness = 0;
    EffectType mEffect = FF_EFFECT_NONE;
    unsigned int mEffectColour = kOpaqueBlack;
};

inline constexpr FontEffects FES_NO_EFFECT{};
inline constexpr FontEffects FES_OUTLINE{FF_EFFECT_OUTLINE, 0, FontEffects::kOpaqueBlack, 0, 0, 0, 1.0f};
inline constexpr FontEffects FES_DROPSHADOW{FF_EFFECT_DROPSHADOW, 0, FontEffects::kOpaqueBlack, 1, 1, 0, 1.0f};

}  // namespace PlenkFont
