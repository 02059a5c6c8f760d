// Fonts and strings of the vector UI: the text resolved, measured and wrapped
// once, then drawn glyph by glyph through the front-end font.
#include "frontend/fyt/FytStringImpl.h"

#include <cstring>

#include "core/ConsoleArith.h"
#include "core/Korb.hpp"
#include "core/math/bMatrix.h"
#include "core/memory/MemoryOperators.h"
#include "frontend/feng/FEHash.h"
#include "frontend/fonts/FEngFont.h"
#include "frontend/fonts/FrontEndString.h"
#include "frontend/localization/Localization.h"
#include "frontend/localization/WideString.h"
#include "fyt/fytaux/BaseRenderParams.h"
#include "fyt/render/FytMath.h"
#include "fyt/render/FytTextFormat.h"
#include "render/TexturePack.h"
#include "render/eMath.h"

using namespace Qx::fytaux::runtime;

namespace {

// A movie's texts come from the game (the localised texts the command
// translators hand it among them) in the language files' packed form:
// widened byte by byte, a Japanese code would show as Latin letters. ASCII
// is its own packed form; without a table each byte stays itself.
void FytUnpackText(WideString& out, const char* text)
{
    if (pWideCharHistogram == nullptr) {
        out = text;
        return;
    }
    // A character takes one byte or two, so the bytes bound the characters.
    const unsigned long length = std::strlen(text);
    // The room counts the closing zero as well. A text of two 2-byte codes has 4 bytes, so it gets
    // room for 5 characters and uses 3.
    short* own = out.AllocateString(length + 1);
    PackedStringToWideString(reinterpret_cast<unsigned short*>(own), static_cast<int>(length + 1), text);
}

// The text a string shows: a "~key" with a localised text gives that text,
// any other text (a key without one included) shows as it is, unpacked.
void FytResolveText(WideString& out, const char* text)
{
    // The hash leaves out the tilde: "~abc" is looked up as "abc". `text` must not be null here,
    // which the constructor checks before it calls.
    if (text[0] == '~' && DoesStringExist(bStringHash(text + 1))) {
        // One buffer serves every call, so its text holds only until the next one and is copied
        // into `out` before the return.
        static short sLocalised[FEFont::kMaxStringCharacters];
        // Emptied first, so that a lookup which writes nothing gives an empty text and not the one
        // left from the call before.
        sLocalised[0] = 0;
        GetLocalizedWideString(sLocalised, FEFont::kMaxStringCharacters, bStringHash(text + 1));
        // The last place is forced to zero so that the length count below stops inside the buffer
        // even when a text fills it.
        sLocalised[FEFont::kMaxStringCharacters - 1] = 0;
        short* own = out.AllocateString(WideString::GetStringLength(sLocalised) + 1);
        WideString::StrCopy(own, sLocalised);
        return;
    }
    FytUnpackText(out, text);
}

bool FytIsZero(const bVector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

void FytTranslation(bMatrix4& m, const bVector3& v)
{
    eCreateTranslationMatrix(&m, &v);
}

}  // namespace

IFont* FytFontFactory::GetFont(const FytAllocateStringParameters* params) const
{
    if (params == nullptr || params->szFontName == nullptr) return nullptr;
    FEFont* font = FindFEFont(FEHashUpper(params->szFontName));
    if (font == nullptr) font = FindFEFont(FEHashUpper("_zylcondensed"));
    return font;
}

IString* FytStringFactory::CreateString(FytAllocateStringParameters* params, IFont* font) const
{
    // The cast gives null for a null font and for an IFont of another class alike, so both end in
    // no string.
    auto* feFont = dynamic_cast<FEFont*>(font);
    if (feFont == nullptr || params == nullptr) return nullptr;
    return new (kMemCategory_FE_Fyt, "FytStringImpl", 0) FytStringImpl(*params, feFont);
}

// The order matters: the text is resolved, then measured, then wrapped or cut, and only then are
// the measures written to `params` and the draw data set up. The early return leaves
// mStringPosData null, which Render takes as nothing to draw.
FytStringImpl::FytStringImpl(FytAllocateStringParameters& params, FEFont* font)
    : FytRendering(params.nColour), mFont(font), Alignment(params.eAlignment), FontHeight(params.fFontHeight)
{
    bAssert(params.szString);
    mString = new (kMemCategory_FE_Fyt, "FrontEndString", 0) FrontEndString;
    if (mString == nullptr || params.szString == nullptr) return;
    FytResolveText(mString->string, params.szString);
    mString->Flags |= kFrontEndStringTextChanged;
    if (mString->string.mpsString == nullptr) mString->string = "";

    // The height is kept in the font, not in the text, so it has to be set before the measures
    // below. Render sets it again, since another string with the same font may have changed it in
    // between.
    mFont->Height = FontHeight;
    mTextBoxWidth = params.x1 - params.x0;
    mTextBoxHeight = params.y1 - params.y0;
    const int leading = FloatToInt32Sat(mFont->fLeadingScale);
    short* text = mString->string.mpsString;
    float width = mFont->GetTextWidth(text, mString->Flags);
    const float height = mFont->GetTextHeight(text, leading, mString->Flags, 0, false);

    if (params.bMultiline) {
        NumLines = cMultiLineString::CreateLineMarkersInPlace(&mString->string, mTextBoxWidth, mFont, FontHeight);
        MaxVisibleLines = NumLines;
        // The box takes the height of the text as wrapped, so it is measured again once the line
        // markers are in.
        mTextBoxHeight = mFont->GetTextHeight(text, leading, mString->Flags, 0, false);
        if (width > mTextBoxWidth) width = mTextBoxWidth;
    } else {
        // A box with an alignment takes the text's own width, while one without keeps its width
        // and the text is cut. A text 250 wide in a box of 200 gives a box of 250 in the first
        // case and a text of at most 200 in the second.
        if (params.eBoxAlignment != FytStringAlignment_None)
            mTextBoxWidth = width;
        else
            width = FixSingleLine(text, mTextBoxWidth);
        bAssert(NumLines == 1);
        LineOffsets = new (kMemCategory_FE_Fyt, "WideString", 0) WideString*[1];
        if (LineOffsets != nullptr) LineOffsets[0] = LineBuffer;
        MaxVisibleLines = 1;
    }

    params.nMaxScroll = static_cast<uint32_t>(MaxVisibleLines);
    params.fTextWidth = mTextBoxWidth;
    params.fTextHeight = height;
    params.fStrLen = width;
    // Only the right and bottom edges move, the corner x0, y0 stays: with x0 at 10 and a width of
    // 250, x1 becomes 260.
    if (params.eBoxAlignment != FytStringAlignment_None) {
        params.x1 = params.x0 + mTextBoxWidth;
        params.y1 = params.y0 + mTextBoxHeight;
    }

    mStringPosData = new (kMemCategory_FE_Fyt, "StringObjData", 0) StringObjData;
    if (mStringPosData != nullptr) {
        mStringPosData->Pivot = bVector3(0.0f, 0.0f, 0.0f);
        // Only the position differs from rest: with no pivot, no turn and a size of 1,
        // MakeRenderMatrix gives a plain move to the box's corner.
        mStringPosData->Pos = bVector3(params.x0, params.y0, 1.0f);
        mStringPosData->Rot = bQuaternion(0.0f, 0.0f, 0.0f, 1.0f);
        mStringPosData->Size = bVector3(1.0f, 1.0f, 1.0f);
    }

    const int boxWidth = FloatToInt32Sat(mTextBoxWidth);
    // A negative width made unsigned would become a huge limit, so it counts as 0.
    mString->MaxWidth = boxWidth > 0 ? static_cast<unsigned long>(boxWidth) : 0;
    mString->Leading = leading;
    // The low bits hold the alignment and 0x10 is added for text that may wrap, so wrapped text on
    // the right has 0x12. Render reads the 0x10 bit to leave such text unsqueezed.
    mString->Format = Alignment == FytStringAlignment_Right ? 2 : Alignment == FytStringAlignment_Center ? 1 : 0;
    if (params.bWordWrap || params.bMultiline) mString->Format |= 0x10;
}

FytStringImpl::~FytStringImpl()
{
    delete LineBuffer;
    // Only the array is freed here: its single entry is LineBuffer itself, already deleted above.
    delete[] LineOffsets;
    delete mStringPosData;
    delete mString;
}

void FytStringImpl::DecRefCount()
{
    // The count starts at 0, so an owner must call IncRefCount first. On a fresh string this would
    // give -1 and delete nothing.
    if (--mRefCount == 0) delete this;
}

const short* FytStringImpl::Text() const { return mString != nullptr ? mString->string.mpsString : nullptr; }

float FytStringImpl::FixSingleLine(short* text, float limit) const
{
    float width = 0.0f;
    for (short* p = text; p != nullptr && *p != 0; ++p) {
        // The character before goes along with each one, with 0 for the first, where p[-1] would
        // lie outside the text.
        const float next = width + mFont->GetCharacterWidth(*p, p > text ? p[-1] : 0, 0);
        // With a limit of 100 and widths 40, 40 and 30, the third would reach 110, so it is
        // overwritten with the end and 80 is returned. A character that ends exactly on the limit
        // stays.
        if (next > limit) {
            *p = 0;
            return width;
        }
        width = next;
    }
    return width;
}

// Each step is multiplied on the right of `out`, so steps act on a point in the order written, and
// those that would change nothing are skipped.
void FytStringImpl::MakeRenderMatrix(const StringObjData& data, bMatrix4& out)
{
    eIdentity(&out);
    bMatrix4 step;
    if (data.Size.x != 1.0f || data.Size.y != 1.0f || data.Size.z != 1.0f) {
        eIdentity(&step);
        step.v0.x = data.Size.x;
        step.v1.y = data.Size.y;
        step.v2.z = data.Size.z;
        eMulMatrix(&out, &out, &step);
    }
    // The scale has already acted, so the pivot is in scaled units: with Size.x 2 and Pivot.x 10,
    // a point at 5 goes to 10, then to 0 for the turn, then back to 10.
    const bool pivot = !FytIsZero(data.Pivot);
    if (pivot) {
        FytTranslation(step, bVector3(-data.Pivot.x, -data.Pivot.y, -data.Pivot.z));
        eMulMatrix(&out, &out, &step);
    }
    if (data.Rot.x != 0.0f || data.Rot.y != 0.0f || data.Rot.z != 0.0f || data.Rot.w != 1.0f) {
        data.Rot.GetMatrix(&step);
        eMulMatrix(&out, &out, &step);
    }
    if (pivot) {
        FytTranslation(step, data.Pivot);
        eMulMatrix(&out, &out, &step);
    }
    FytTranslation(step, data.Pos);
    eMulMatrix(&out, &out, &step);
}

void FytStringImpl::Render(const BaseRenderParams& params)
{
    const short* text = Text();
    if (mFont == nullptr || text == nullptr || text[0] == 0 || mStringPosData == nullptr) return;
    // Nothing is drawn while the font's texture cannot be found.
    if (GetTextureInfo(mFont->TextureHash, 0, 0) == nullptr) return;
    const unsigned int colour = TransformedColour(params);
    bMatrix4 local, movie, L;
    MakeRenderMatrix(*mStringPosData, local);
    ConvertFytMatrix(movie, static_cast<const FytMath::Mat44_t*>(params.GetMatrix()));
    // The text's own placing acts first and the movie's transform after it.
    eMulMatrix(&L, &local, &movie);
    mFont->Height = FontHeight;
    const float width = mFont->GetLineWidth(text, mString->Flags, 0, false);
    // Text that may wrap is left out, and the test against 0 keeps the division below from a zero
    // width.
    if (width > mTextBoxWidth && (mString->Format & 0x10) == 0 && width > 0.0f) {
        // Squeezed into its box, never cut: the glyphs narrow from the text's origin.
        bMatrix4 squeeze;
        eIdentity(&squeeze);
        squeeze.v0.x = mTextBoxWidth / width;
        // On the left, the squeeze acts before the text is placed. On the right it would shift the
        // text's position too.
        eMulMatrix(&L, &squeeze, &L);
    }
    mFont->RenderString(colour, mString, &L, MaxVisibleLines, params.meMaskOper, params.muMaskDepth);
}
