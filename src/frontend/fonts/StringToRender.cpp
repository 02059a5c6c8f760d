// The text a packaged screen's String shows.
#include "frontend/feng/FEString.h"
#include "frontend/fonts/FEngFont.h"
#include "frontend/localization/Localization.h"

namespace {
constexpr unsigned long kStringLiteral = 0x2;
// Shown for a String whose label has no text but which has its own.
constexpr unsigned int kUntranslatedStringHash = 0x136E857Fu;
}  // namespace

void FEngFont::GetStringToRender(short* out, FEString* string, int max)
{
    if (max <= 0) return;
    short text[2048];
    const bool literal = (string->Flags & kStringLiteral) != 0;
    bool found = !literal && GetLocalizedWideString(text, 2048, static_cast<unsigned int>(string->LabelHash));
    if (!found) {
        const short* own = string->string.GetString();
        int n = 0;
        for (; own != nullptr && own[n] != 0 && n < 2047; ++n) text[n] = own[n];
        text[n] = 0;
        if (n > 0 && !literal) GetLocalizedWideString(text, 2048, kUntranslatedStringHash);
    }
    int n = 0;
    for (; n < max - 1 && text[n] != 0; ++n) out[n] = text[n];
    out[n] = 0;
}
