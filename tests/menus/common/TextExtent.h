// Texts of the demo's packages measured as the game lays them out: the demo
// font under a name of its own, and the screen x a laid-out string spans.
#pragma once

#include <algorithm>
#include <utility>

#include "frontend/feng/FEObject.h"
#include "frontend/feng/FEString.h"
#include "frontend/fonts/FEngFont.h"
#include "lib/GlyphFontWriter.h"

// Half the width of the frame every text keeps inside (90 % of the 640
// units the packages are laid out in), from the centre.
constexpr float kSafeFrameHalfWidth = 288.0f;

// The demo font, under `name` beside a fixture's own fonts, to measure
// texts as the game draws them.
inline GlyphFontWriter::FontSource MeasuringFont(const char* name)
{
    GlyphFontWriter::FontSource source = GlyphFontWriter::DemoFont(ZYL_DEMO_DATA_DIR);
    source.name = name;
    return source;
}

// The left and right screen x (0 at the centre) of a string as laid out,
// its place under `group` (the group's place added; null for a top-level one).
inline std::pair<float, float> Extent(const FEngFont& font, const FEObject* group, const FEObject* object)
{
    const FEString* string = dynamic_cast<const FEString*>(object);
    if (string == nullptr) return {0.0f, 0.0f};
    FEngGlyphPlacement glyphs[256];
    const int n = font.LayoutString(string->string.GetString(), string, glyphs, 256);
    const float x = (group != nullptr ? group->GetObjData()->Pos.x : 0.0f) + object->GetObjData()->Pos.x;
    float left = 1e9f, right = -1e9f;
    for (int i = 0; i < n; ++i) {
        left = std::min(left, x + glyphs[i].x);
        right = std::max(right, x + glyphs[i].x + font.GetCharacterWidth(static_cast<short>(glyphs[i].code), 0, string->Flags));
    }
    return {left, right};
}
