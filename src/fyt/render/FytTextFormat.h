// Text formats: the record that carries a dynamic text field's formatting,
// the script TextFormat object around it, and the layout record exchanged
// with the host's string allocator.
#pragma once

#include <cstdint>

#include "fyt/movie/FytMovieFormat.h"
#include "fyt/value/FytObject.h"
#include "fyt/value/QxString.h"

// Style bits of nFontStyle; a record starts from kFytFontStyleUnset.
constexpr uint32_t kFytFontStyleUnset = 2;
constexpr uint32_t kFytBoldSpecified = 0x00010000u;
constexpr uint32_t kFytBold = 0x00000001u;
constexpr uint32_t kFytItalicSpecified = 0x00100000u;
constexpr uint32_t kFytItalic = 0x00000010u;
constexpr uint32_t kFytUnderlineSpecified = 0x01000000u;
constexpr uint32_t kFytUnderline = 0x00000100u;

struct TextFormat {
    TextFormat() = default;
    TextFormat(FytValue* font, float size, unsigned color, int bold, int italic, int underline, int url, int target,
               FytValue* align, int leftMargin, int rightMargin, int indent, int leading);
    explicit TextFormat(const TextFormat* other);

    // Overlays the members of other that are set (the style word whole).
    void copyTextFormatObj(const TextFormat* other);

    // Owned by text items: from the non-collected pool.
    static void* operator new(std::size_t size) noexcept;
    static void* operator new(std::size_t, void* where) noexcept { return where; }
    static void operator delete(void* p, std::size_t size);
    static void operator delete(void*, void*) noexcept {}

    QxStringC pFontName;
    float fSize = -1.0f;
    int32_t nColor = -1;
    FytStringAlignment eAlignment = FytStringAlignment_None;
    uint32_t nFontStyle = kFytFontStyleUnset;
    int32_t nIndent = -1;
    int32_t nLeftMargin = -1;
    int32_t nRightMargin = -1;
};

// The script TextFormat object.
class FytTextFormat : public FytObject {
public:
    FytTextFormat(FytValue* font, float size, unsigned color, int bold, int italic, int underline, int url, int target,
                  FytValue* align, int leftMargin, int rightMargin, int indent, int leading);
    explicit FytTextFormat(const TextFormat* format);
    ~FytTextFormat() override {}

    FytValue* objectMemberLookup(FytValue* self, const QxStringC* name) const override;
    int objectMemberSet(FytValue* self, const QxStringC* name, FytValue* value) override;

    TextFormat mTextFormat;
};

// The alignment word of a script text: "left" or "true", "center", "right";
// anything else is none.
FytStringAlignment FytAlignmentFromText(const QxStringC& text);

struct FytAllocateStringParameters {
    char* szFontName;
    float x0, y0, x1, y1;
    FytStringAlignment eAlignment;
    FytStringAlignment eBoxAlignment;
    int bMultiline;
    int bWordWrap;
    uint32_t nColour;
    uint32_t nBackColor;
    uint32_t nBorderColor;
    int bBackground;
    int bBorder;
    float fFontHeight;
    uint32_t nLineOffset;
    int* pnNumLines;
    char* szString;
    uint32_t eFlags;
    uint32_t nFontStyle;
    int32_t nIndent, nLeftMargin, nRightMargin;
    float fTextWidth, fTextHeight;
    float fStrLen;
    uint32_t nMaxScroll;
    void* pCurrString;
};
