// Measuring packaged screens' Strings for the geometry of the script interface.
#include "frontend/FEngTextMeasure.h"

#include <cmath>

#include "frontend/feng/FEString.h"
#include "frontend/fonts/FEngFont.h"
#include "frontend/localization/Localization.h"

namespace {
// Works out the size and offsets of a String's text: finds its font, picks the localised or stored
// text, measures it, applies the object's scale and derives the offsets from the scaled result.
constexpr unsigned long kMeasureLiteral = 0x2;
constexpr int kLocalizedCharacters = 2048;
}  // namespace

bool FEngMeasureText(const FEString* string, bool localised, FETextMeasure how, bool absoluteSize, FETextExtent& out)
{
    const FEngFont* font = FindFont(static_cast<unsigned int>(string->Handle));
    // Leaves out untouched on failure. The data must be large enough for FEObjData because Size is
    // read from it below.
    if (font == nullptr || string->DataSize < sizeof(FEObjData)) return false;
    static const short kEmpty[1] = {0};
    short localisedText[kLocalizedCharacters];
    const short* text = string->string.GetString();
    if (text == nullptr) text = kEmpty;
    // If the literal flag is set or the lookup fails, the stored text is measured.
    if (localised && !(string->Flags & kMeasureLiteral) &&
        GetLocalizedWideString(localisedText, kLocalizedCharacters, static_cast<unsigned int>(string->LabelHash)))
        text = localisedText;
    const int leading = static_cast<int>(string->Leading);
    float width, height;
    if (how == kMeasureLayout) {
        width = font->GetTextWidth(text, string->Flags);
        height = font->GetTextHeight(text, leading, string->Flags, string->MaxWidth, (string->Format & kFormatWordWrap) != 0);
    } else {
        // Here the text is measured without its flags, width limit or word wrap.
        width = font->GetTextWidth(text, 0);
        height = font->GetTextHeight(text, leading, 0, 0, false);
    }
    const FEVector3& size = string->GetObjData()->Size;
    // A width of 100 with size.x at -1.5 gives -150, or 150 when absolute size is asked for.
    width *= absoluteSize ? std::fabs(size.x) : size.x;
    height *= absoluteSize ? std::fabs(size.y) : size.y;
    out.width = width;
    out.height = height;
    out.xOffset = FEngFont::CalculateXOffset(static_cast<unsigned int>(string->Format), width);
    out.yOffset = FontMetrics::CalculateYOffset(static_cast<unsigned int>(string->Format), height);
    return true;
}
