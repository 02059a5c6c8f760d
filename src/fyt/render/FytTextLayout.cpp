// Laying a dynamic text field out: the runtime fills the allocation record,
// the host breaks and measures the text, the answers are stored back.
#include <cstring>

#include "fyt/FytUserFunctions.h"
#include "fyt/render/FytRenderItem.h"
#include "fyt/render/FytRenderables.h"
#include "fyt/render/FytTextFormat.h"
#include "fyt/scene/FytCIH.h"

namespace {

// Lays out a dynamic text field once, until its laid-out flag is cleared. Empty text gets a shared
// handle and never reaches the host. Otherwise the field's box, style and text go into a record,
// the host callback may change that record in place, and box, scroll limit and measures are read
// back from it. The font name comes from the field's own format first, then from the movie's
// character table if the id is in range and names a font.
const char* FytFieldFontName(const FytRenderItemDynamicText* item)
{
    const TextFormat* format = item->mpMyTextFormat;
    if (format && format->pFontName.Size() != 0) return format->pFontName.c_str();
    const FytCharacter* text = item->GetCharacter();
    const FytCharacterAnimation* movie = text ? text->pParentAnim : nullptr;
    if (!movie || item->mnFontID < 0 || item->mnFontID >= movie->nCharacters) return nullptr;
    const FytCharacter* font = movie->apCharacters[item->mnFontID];
    if (!font || font->eType != FytCharacterType_Font) return nullptr;
    return reinterpret_cast<const FytCharacterFont*>(font)->szName;
}

}  // namespace

void FytLayOutDynamicText(FytRenderItemDynamicText* item, FytTextMeasures* measures, float* x)
{
    // Bit 0 marks a finished layout; both exits below set it, so changed text is laid out again
    // only after it is cleared.
    if (item->meFlags & 1) return;
    item->SetZID(nullptr);  // the old host string goes once no buffer draws it
    const bool selfSizing = item->GetBoxAlignment() != FytStringAlignment_None;
    FytRect& box = item->mrBounds;
    if (item->mTextValue.Size() == 0) {
        item->SetZID(FytCIH::sEmptyAssetString);
        if (selfSizing) {
            box.fBottom = box.fTop + 4.0f;
            // With word wrap the width is kept, since it decides where lines break.
            if (!item->GetWordWrap()) box.fRight = box.fLeft + 4.0f;
        }
        *measures = FytTextMeasures();
        item->meFlags |= 1;
        return;
    }
    const TextFormat* format = item->mpMyTextFormat;
    FytAllocateStringParameters p;
    std::memset(&p, 0, sizeof(p));
    p.szFontName = const_cast<char*>(FytFieldFontName(item));
    p.x0 = box.fLeft;
    p.y0 = box.fTop;
    p.x1 = box.fRight;
    p.y1 = box.fBottom;
    p.eAlignment = item->GetAlignment();
    p.eBoxAlignment = item->GetBoxAlignment();
    p.bMultiline = item->GetMultiline();
    p.bWordWrap = item->GetWordWrap();
    // A format colour has no alpha, so full alpha is added: 0x112233 becomes 0xFF112233.
    p.nColour = format && format->nColor != -1 ? 0xFF000000u | static_cast<uint32_t>(format->nColor) : item->mnColour;
    p.nBackColor = item->GetBackColor();
    p.nBorderColor = item->GetBorderColor();
    p.bBackground = item->GetBackground();
    p.bBorder = item->GetBorder();
    p.fFontHeight = item->mfFontSize;
    p.nLineOffset = static_cast<uint32_t>(item->mnScroll);
    p.szString = const_cast<char*>(item->mTextValue.c_str());
    p.eFlags = item->meFlags;
    p.nFontStyle = format && format->nFontStyle != kFytFontStyleUnset ? format->nFontStyle : 0;
    p.nIndent = format ? format->nIndent : -1;
    p.nLeftMargin = format ? format->nLeftMargin : -1;
    p.nRightMargin = format ? format->nRightMargin : -1;
    p.pCurrString = nullptr;

    // Without a callback the record keeps the old box and zero measures, and the handle is null.
    void* handle = gFytFuncs.pfnAllocateString ? gFytFuncs.pfnAllocateString(&p) : nullptr;
    item->SetZID(handle);
    // Must run before box is overwritten, as it needs the old width. Shrinking from 100 to 60
    // moves x right by 20 when centred and by 40 when right-aligned.
    if (selfSizing && x) {
        const float oldWidth = box.fRight - box.fLeft, newWidth = p.x1 - p.x0;
        if (item->GetBoxAlignment() == FytStringAlignment_Center)
            *x -= (newWidth - oldWidth) * 0.5f;
        else if (item->GetBoxAlignment() == FytStringAlignment_Right)
            *x += oldWidth - newWidth;
    }
    box = {p.x0, p.y0, p.x1, p.y1};
    measures->nMaxScroll = p.nMaxScroll;
    // The lower bound comes last and wins: a limit of 0 still leaves the scroll at 1.
    if (item->mnScroll > static_cast<int32_t>(p.nMaxScroll)) item->mnScroll = static_cast<int32_t>(p.nMaxScroll);
    if (item->mnScroll < 1) item->mnScroll = 1;
    measures->fTextWidth = p.fTextWidth;
    measures->fTextHeight = p.fTextHeight;
    measures->fLength = p.fStrLen;
    item->meFlags |= 1;
}
