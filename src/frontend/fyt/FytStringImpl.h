// Text fields of the vector UI movies, laid out and drawn with the front
// end's fonts: "~key" texts are localised, a box that does not grow cuts a
// single line, a line too wide for its box is squeezed into it.
#pragma once

#include "core/math/bVector.h"
#include "frontend/feng/FEMath.h"
#include "frontend/fyt/FytRendering.h"
#include "fyt/fytaux/IString.h"
#include "fyt/movie/FytMovieFormat.h"

class FEFont;
class WideString;
struct FrontEndString;

class FytFontFactory : public Qx::fytaux::runtime::IFontFactory {
public:
    // The font of that name, else "_zylcondensed"; null without a name or either font.
    Qx::fytaux::runtime::IFont* GetFont(const FytAllocateStringParameters* params) const override;
};

class FytStringFactory : public Qx::fytaux::runtime::StringFactory {
public:
    explicit FytStringFactory(FytFontFactory* fonts) : mFontFactory(fonts) {}
    // Null without a font.
    Qx::fytaux::runtime::IString* CreateString(FytAllocateStringParameters* params,
                                               Qx::fytaux::runtime::IFont* font) const override;

    FytFontFactory* mFontFactory;
};

class FytStringImpl : public Qx::fytaux::runtime::IString, public FytRendering {
public:
    struct StringObjData {
        bVector3 Pivot;
        bVector3 Pos;
        bQuaternion Rot;
        bVector3 Size;
    };

    // Lays the text out once, writing its measures back into `params`.
    FytStringImpl(FytAllocateStringParameters& params, FEFont* font);
    ~FytStringImpl() override;
    FytStringImpl(const FytStringImpl&) = delete;
    FytStringImpl& operator=(const FytStringImpl&) = delete;

    void Render(const Qx::fytaux::runtime::BaseRenderParams& params) override;
    void IncRefCount() override { ++mRefCount; }
    // Destroys the string when the count goes from 1 to 0.
    void DecRefCount() override;

    // Cuts `text` before the first character that takes its width past
    // `limit`; the width of what is left.
    float FixSingleLine(short* text, float limit) const;
    // Scale, then rotation about the pivot, then the move to the position.
    static void MakeRenderMatrix(const StringObjData& data, bMatrix4& out);
    const short* Text() const;

    FEFont* mFont;
    StringObjData* mStringPosData = nullptr;
    FrontEndString* mString = nullptr;
    FERect TextPos = {0.0f, 0.0f, 0.0f, 0.0f};
    FytStringAlignment Alignment;
    float FontHeight;
    float mTextBoxHeight = 0.0f;
    float mTextBoxWidth = 0.0f;
    int MaxVisibleLines = 0;
    int NumLines = 1;
    WideString** LineOffsets = nullptr;
    WideString* LineBuffer = nullptr;
    int mRefCount = 0;
};

// Set on a text whose characters changed since it was last drawn.
constexpr unsigned long kFrontEndStringTextChanged = 0x400000;
