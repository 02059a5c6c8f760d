// Text format records, their merge, and the script TextFormat members.
#include "fyt/render/FytTextFormat.h"

#include <cstring>

#include "fyt/FytPool.h"
#include "fyt/value/FytPrimitives.h"
#include "fyt/value/FytString.h"

// Keeps a text field's formatting in a small record, overlays one record on another, and lets
// scripts read and write it by member name. Unset fields hold a sentinel: -1 for size, colour,
// indent and margins, None for alignment, an empty font name, and 2 for the style word. The script
// object wraps one record: its lookup turns a sentinel into the undefined value, and its set
// converts the script value before storing it. MemberIndex resolves names for both paths. The
// merge passes over fields still at their sentinel.
static_assert(sizeof(TextFormat) == 32 && sizeof(FytTextFormat) == 64, "text format records");

namespace {

// 0: specified, clear; 1: specified, set; anything else: unspecified.
uint32_t StyleBits(int v, uint32_t specified, uint32_t bit)
{
    // Bold 1, italic 0 and underline -1 give 0x10001, 0x100000 and 0; with the starting 2 the
    // constructor stores 0x110003, so clear and unspecified stay distinct.
    if (v == 0) return specified;
    if (v == 1) return specified | bit;
    return 0;
}

bool TextIs(const QxStringC& text, const char* word) { return std::strcmp(text.c_str(), word) == 0; }

// The values index kNames in MemberIndex, so a new member needs the same position in both, and the
// last one must remain the bound of the search loop.
enum TextFormatMember {
    kMemberNone = 0,
    kAlign = 1,
    kBlockIndent,
    kBold,
    kBullet,
    kColor,
    kFont,
    kIndent,
    kItalic,
    kLeading,
    kLeftMargin,
    kRightMargin,
    kTabStops,
    kTarget,
    kSize,
    kUnderline,
    kUrl,
};

TextFormatMember MemberIndex(const QxStringC* name)
{
    static const char* const kNames[] = {nullptr,    "align",       "blockIndent", "bold",   "bullet", "color",
                                         "font",     "indent",      "italic",      "leading", "leftMargin",
                                         "rightMargin", "tabStops", "target",      "size",   "underline", "url"};
    if (!name) return kMemberNone;
    // Starts at 1 because entry 0 is null, which strcmp cannot take. The match is case-sensitive:
    // "leftmargin" is not found.
    for (int i = 1; i <= kUrl; ++i)
        if (std::strcmp(name->c_str(), kNames[i]) == 0) return static_cast<TextFormatMember>(i);
    return kMemberNone;
}

FytValue* StyleValue(uint32_t style, uint32_t specified, uint32_t bit)
{
    return (style & specified) ? FytBoolean::Create((style & bit) != 0) : gpUndefinedValue;
}

}  // namespace

FytStringAlignment FytAlignmentFromText(const QxStringC& text)
{
    if (TextIs(text, "left") || TextIs(text, "true")) return FytStringAlignment_Left;
    if (TextIs(text, "center")) return FytStringAlignment_Center;
    if (TextIs(text, "right")) return FytStringAlignment_Right;
    return FytStringAlignment_None;
}

// The unnamed parameters are accepted but not stored. Colour arrives unsigned, so 0xFFFFFFFF
// becomes -1 and counts as unset, while white, 0xFFFFFF, remains a real colour.
TextFormat::TextFormat(FytValue* font, float size, unsigned color, int bold, int italic, int underline, int, int,
                       FytValue* align, int leftMargin, int rightMargin, int indent, int)
    : fSize(size), nColor(static_cast<int32_t>(color)), nIndent(indent), nLeftMargin(leftMargin),
      nRightMargin(rightMargin)
{
    nFontStyle = kFytFontStyleUnset | StyleBits(bold, kFytBoldSpecified, kFytBold) |
                 StyleBits(italic, kFytItalicSpecified, kFytItalic) |
                 StyleBits(underline, kFytUnderlineSpecified, kFytUnderline);
    // A null or undefined font or alignment leaves the member at its default, which the merge
    // later treats as unset.
    if (font && font->getIsDefined()) font->toString(pFontName);
    if (align && align->getIsDefined()) {
        QxStringC text;
        align->toString(text);
        eAlignment = FytAlignmentFromText(text);
    }
}

TextFormat::TextFormat(const TextFormat* other) { copyTextFormatObj(other); }

void TextFormat::copyTextFormatObj(const TextFormat* other)
{
    if (!other) return;
    if (!other->pFontName.IsEmpty() && other->pFontName.Size() != 0) pFontName = other->pFontName;
    if (other->fSize != -1.0f) fSize = other->fSize;
    if (other->nColor != -1) nColor = other->nColor;
    if (other->eAlignment != FytStringAlignment_None) eAlignment = other->eAlignment;
    // Replaced, not combined: if this record holds bold (0x10003) and other holds italic
    // (0x100012), the result is 0x100012 and bold is unspecified again.
    if (other->nFontStyle != kFytFontStyleUnset) nFontStyle = other->nFontStyle;
    if (other->nIndent != -1) nIndent = other->nIndent;
    if (other->nLeftMargin != -1) nLeftMargin = other->nLeftMargin;
    if (other->nRightMargin != -1) nRightMargin = other->nRightMargin;
}

void* TextFormat::operator new(std::size_t size) noexcept
{
    // Null when there is no pool. As the operator is noexcept, the new expression then yields null
    // without running the constructor, so callers must check the result.
    return gpNonGCPoolManager ? gpNonGCPoolManager->Allocate(static_cast<uint32_t>(size)) : nullptr;
}

void TextFormat::operator delete(void* p, std::size_t size)
{
    if (p) gpNonGCPoolManager->Deallocate(p, static_cast<uint32_t>(size));
}

FytTextFormat::FytTextFormat(FytValue* font, float size, unsigned color, int bold, int italic, int underline, int url,
                             int target, FytValue* align, int leftMargin, int rightMargin, int indent, int leading)
    : FytObject(FytVFT_TextFormat, 8),
      mTextFormat(font, size, color, bold, italic, underline, url, target, align, leftMargin, rightMargin, indent,
                  leading)
{
}

FytTextFormat::FytTextFormat(const TextFormat* format) : FytObject(FytVFT_TextFormat, 8), mTextFormat(format) {}

FytValue* FytTextFormat::objectMemberLookup(FytValue* self, const QxStringC* name) const
{
    const TextFormat& f = mTextFormat;
    switch (MemberIndex(name)) {
    case kAlign:
        switch (f.eAlignment) {
        case FytStringAlignment_Left: return FytString::Create("left");
        case FytStringAlignment_Right: return FytString::Create("right");
        case FytStringAlignment_Center: return FytString::Create("center");
        default: return gpUndefinedValue;
        }
    case kBold: return StyleValue(f.nFontStyle, kFytBoldSpecified, kFytBold);
    case kItalic: return StyleValue(f.nFontStyle, kFytItalicSpecified, kFytItalic);
    case kUnderline: return StyleValue(f.nFontStyle, kFytUnderlineSpecified, kFytUnderline);
    // The test for -1 must come before the mask, which would turn the sentinel into white. The
    // mask also drops high bits: 0xFF112233 reads as 0x112233.
    case kColor: return f.nColor == -1 ? gpUndefinedValue : FytInteger::Create(f.nColor & 0xFFFFFF);
    case kFont: return f.pFontName.Size() == 0 ? gpUndefinedValue : FytString::Create(f.pFontName.c_str());
    case kIndent: return f.nIndent == -1 ? gpUndefinedValue : FytInteger::Create(f.nIndent);
    case kLeftMargin: return f.nLeftMargin == -1 ? gpUndefinedValue : FytInteger::Create(f.nLeftMargin);
    case kRightMargin: return f.nRightMargin == -1 ? gpUndefinedValue : FytInteger::Create(f.nRightMargin);
    case kSize: return f.fSize == -1.0f ? gpUndefinedValue : FytFloat::Create(f.fSize);
    // Names that MemberIndex knows but the record does not store, such as url or leading, also go
    // to the base object.
    default: return FytObject::objectMemberLookup(self, name);
    }
}

int FytTextFormat::objectMemberSet(FytValue*, const QxStringC* name, FytValue* value)
{
    TextFormat& f = mTextFormat;
    QxStringC text;
    const TextFormatMember member = MemberIndex(name);
    if (member == kMemberNone) return 0;
    // A null value leaves the text empty, so a null font clears the name and it reads as
    // undefined, whereas a null colour or margin stores 0, a set value.
    if (value) value->toString(text);
    switch (member) {
    case kAlign:
        // An unknown word keeps the current alignment; only "false" and "none" clear it.
        if (TextIs(text, "false") || TextIs(text, "none"))
            f.eAlignment = FytStringAlignment_None;
        else if (FytAlignmentFromText(text) != FytStringAlignment_None)
            f.eAlignment = FytAlignmentFromText(text);
        break;
    case kBold:
        // The style members differ on words other than "true" and "false": bold ignores them,
        // italic drops its set bit but keeps its specified bit as it was, and underline becomes
        // specified with its set bit flipped.
        if (TextIs(text, "true")) f.nFontStyle |= kFytBoldSpecified | kFytBold;
        if (TextIs(text, "false")) f.nFontStyle = (f.nFontStyle | kFytBoldSpecified) & ~kFytBold;
        break;
    case kItalic:
        if (TextIs(text, "true"))
            f.nFontStyle |= kFytItalicSpecified | kFytItalic;
        else if (TextIs(text, "false"))
            f.nFontStyle = (f.nFontStyle | kFytItalicSpecified) & ~kFytItalic;
        else
            f.nFontStyle &= ~kFytItalic;
        break;
    case kUnderline:
        if (TextIs(text, "true"))
            f.nFontStyle |= kFytUnderlineSpecified | kFytUnderline;
        else if (TextIs(text, "false"))
            f.nFontStyle = (f.nFontStyle | kFytUnderlineSpecified) & ~kFytUnderline;
        else
            f.nFontStyle = (f.nFontStyle | kFytUnderlineSpecified) ^ kFytUnderline;
        break;
    case kColor: f.nColor = value ? value->toInteger() & 0xFFFFFF : 0; break;
    case kFont: f.pFontName = text; break;
    case kIndent: f.nIndent = value ? value->toInteger() : 0; break;
    case kLeftMargin: f.nLeftMargin = value ? value->toInteger() : 0; break;
    case kRightMargin: f.nRightMargin = value ? value->toInteger() : 0; break;
    case kSize: f.fSize = value ? value->toFloat() : 0.0f; break;
    default: break;  // taken, nothing stored
    }
    // Tells the caller the name was recognised, even where nothing was stored; 0 above means an
    // unknown name.
    return 1;
}
